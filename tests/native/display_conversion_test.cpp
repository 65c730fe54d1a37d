// The field's display-register conversion: the blend control as a table, the conversion of
// all-zero and of set registers, default priorities, the layer-2-to-3 copy, the refresh
// and restore, the window effect choice and the window end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/event_effects.h"
#include "support/memory_snapshot.h"

namespace display_conversion_test {

namespace {

namespace S = EmuDisplayShadow;

// Each test runs on zeroed console memory with a cleared display shadow, and TearDown puts the
// real state back. A test sets registers or work-RAM bytes, calls an NFld function and reads the
// shadow registers, the line tables or the display modes. Much of that state lives in globals
// beside the arena, so one more global changed by a test needs a saved copy or its own reset.
class DisplayConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memcpy(shadow_, S::Host(), kEmuDisplayShadowSize);
        lines_ = EmuLineTables;
        modes_ = FieldDisplayModes;
        defaults_ = EmuDisplayDefaults;
        ppu_ = EmuPpuRegisters;
        fixed_ = EmuFixedColorApplied;
        remembered_ = EmuRememberedCgadsub;
        std::memset(g_emuArena, 0, kEmuMemorySize);
        // Comes after the wipe and after lines_ is filled, so the set-up starts on cleared memory
        // and TearDown can undo it.
        EmuInitLineTables();
        S::Clear();
        EmuDisplayDefaults.dispcntExtraBits = 0;
        EmuFixedColorApplied = 0;
        for (uint16_t& w : EmuPpuRegisters.scroll) w = 0;
        GfxStopEventEffect();
        PendingReset();
    }
    void TearDown() override {
        // Stopped before the snapshots go back, so that whatever the stop changes is overwritten
        // by the restored state.
        GfxStopEventEffect();
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        std::memcpy(S::Host(), shadow_, kEmuDisplayShadowSize);
        EmuLineTables = lines_;
        FieldDisplayModes = modes_;
        EmuDisplayDefaults = defaults_;
        EmuPpuRegisters = ppu_;
        EmuFixedColorApplied = fixed_;
        EmuRememberedCgadsub = remembered_;
        // These flags have no saved copy; leaving them at 0 undoes the 1s that the window-end test
        // writes.
        for (uint8_t& f : MessageWindowFlags) f = 0;
    }
    MemorySnapshot saved_;
    uint8_t shadow_[kEmuDisplayShadowSize]{};
    EmuLineTablesState lines_{};
    FieldDisplayModesState modes_{};
    EmuDisplayDefaultsState defaults_{};
    EmuPpuRegistersState ppu_{};
    uint8_t fixed_ = 0, remembered_ = 0;
};

// The low byte of a result holds the first blend targets, with 0x40 for alpha blending, and the
// high byte the second targets. Layer 1 stands for hardware BG0 and BG1 (0x03), layer 2 for BG0
// and BG2 (0x05), layer 3 for BG3 (0x08); objects are 0x10 and the backdrop is 0x20. So 0x2043
// blends BG0 and BG1 over the backdrop.
TEST(BlendControl, Table) {
    struct Case {
        uint32_t c, m, s, result;
    } const cases[] = {
        {0x04, 0x13, 0x04, 0x3748},  // BG3 on the sub screen only: first BG3, second main + backdrop
        {0x00, 0x00, 0x00, 0x0000},  // nothing blends
        {0x01, 0x01, 0x00, 0x2043},  // BG1 with the backdrop: BG3 absent, unswapped
        {0x02, 0x13, 0x00, 0x3345},  // BG2 over main: second keeps the objects, swapped order
        {0x04, 0x03, 0x00, 0x0867},  // BG3 against BG1, BG2 and the backdrop: BG3 first, unswapped
        {0xC4, 0x00, 0x04, 0x2048},  // subtract bits ignored; second (backdrop alone) is 0x20: swapped
        {0x3F, 0x01, 0x02, 0x3B45},  // sub BG2 first; second = c minus it; no BG3: swapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(NFldComputeBlendControl(c.c, c.m, c.s), c.result) << std::hex << c.c << " " << c.m << " " << c.s;
}

TEST_F(DisplayConversionTest, AllZeroRegistersGiveTheBareDisplay) {
    FieldDisplayModes.fieldLayerPriority[0] = FieldDisplayModes.fieldLayerPriority[1] = 0;
    FieldDisplayModes.fieldLayerPriority[2] = FieldDisplayModes.fieldLayerPriority[3] = 0;
    NFldConvertFieldDisplay();
    // No layer is on, so just the object-window bit (15) is left.
    EXPECT_EQ(S::Read16(kShadowDispcnt), 0x8000);
    EXPECT_EQ(S::Read16(kShadowBldCnt), 0);
    EXPECT_EQ(S::Read16(kShadowBldAlpha), 0x1010);
    EXPECT_EQ(S::Read16(kShadowWinIn), 0x00FF);
    EXPECT_EQ(S::Read16(kShadowWinOut), 0x2F3F);
    EXPECT_EQ(S::Read16(kShadowWin0V), 0x00FF);
    EXPECT_EQ(S::Read16(kShadowBg0Cnt), 30 << 8);
    // The offsets centre the 240x160 screen in the 256x224 picture: (256 - 240) / 2 = 8 and (224 -
    // 160) / 2 = 0x20.
    EXPECT_EQ(S::Read16(kShadowScroll), 8);
    EXPECT_EQ(S::Read16(kShadowScroll + 2), 0x20);
}

TEST_F(DisplayConversionTest, RegisterFieldsPrioritiesScrollsAndWindows) {
    ppu::kTm.Set(0x13);
    ppu::kTs.Set(0x04);
    ppu::kCgadsub.Set(0x84);
    ppu::kMosaic.Set(0x35);  // size 3, layers 1 and 3
    ppu::kBg12Nba.Set(0x52);
    ppu::kBg34Nba.Set(0x06);
    ppu::kBg1Sc.Set(0x49);
    ppu::kBg2Sc.Set(0x52);
    ppu::kBg3Sc.Set(0x5F);
    ppu::kW12Sel.Set(0x44);  // windows of layers 1 and 2 enabled
    ppu::kW34Sel.Set(0x00);
    ppu::kWObjSel.Set(0x40);
    ppu::kWh3.Set(0x9C);
    EmuDisplayDefaults.dispcntExtraBits = 1;
    // The entries are x, y pairs for four backgrounds. Distinct values expose a swapped axis or
    // background: BG2 has 0x403 and 0x503.
    for (uint32_t k = 0; k < 8; ++k) EmuPpuRegisters.scroll[k] = static_cast<uint16_t>(0x100 * k + 3);
    NFldSetDefaultLayerPriorities();  // from the work-RAM copies, all 0: BG3 priority 3
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[0], 2);
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[1], 2);
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[2], 3);
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1);
    NFldConvertFieldDisplay();
    // Main 0x13 and sub 0x04 together give 0x17. Layers 1 to 3 move up one bit to make room for
    // BG0 (0x0E), objects stay at 0x10, BG0 comes from dispcntExtraBits (0x01), and 0x80 is the
    // object window.
    EXPECT_EQ(S::Read16(kShadowDispcnt), (0x0E | 0x10 | 0x01 | 0x80) << 8);
    EXPECT_EQ(S::Read16(kShadowMosaic), 0x33);
    // Layer 1 in numbers: priority 2, tile nibble 2 halved to block 1, mosaic from bit 0 of 0x35,
    // map block 0x49 >> 2 = 0x12 and size 0x49 & 3 = 1. Layer 2's odd nibble 5 rounds down to
    // block 2.
    EXPECT_EQ(S::Read16(kShadowBg1Cnt), 2 | 1 << 2 | 1 << 6 | 0x12 << 8 | 1 << 14);
    // BG0 borrows layer 1's tile block, mosaic and size but has its own priority 1 and the fixed
    // map block 30.
    EXPECT_EQ(S::Read16(kShadowBg0Cnt), 1 | 1 << 2 | 1 << 6 | 30 << 8 | 1 << 14);
    EXPECT_EQ(S::Read16(kShadowBg2Cnt), 2 | 2 << 2 | 0x14 << 8 | 2 << 14);
    EXPECT_EQ(S::Read16(kShadowBg3Cnt), 3 | 3 << 2 | 1 << 6 | 0x17 << 8 | 3 << 14);
    EXPECT_EQ(S::Read16(kShadowBldCnt), 0x3748);
    // CGADSUB 0x84 gives weights of 8 each; with bit 7 clear, as in the override below, they are
    // 16.
    EXPECT_EQ(S::Read16(kShadowBldAlpha), 0x0808);
    for (uint32_t bg = 0; bg < 4; ++bg) {
        EXPECT_EQ(S::Read16(kShadowScroll + 4 * bg), 0x200 * bg + 3 + 8);
        EXPECT_EQ(S::Read16(kShadowScroll + 4 * bg + 2), 0x200 * bg + 0x100 + 3 + 0x20);
    }
    // Layers 1 and 2 clear bits 0 and 1, and the colour window (0x40) clears bit 5. The layers
    // keep their own bit order here, without the shift seen in the display control.
    EXPECT_EQ(S::Read16(kShadowWinIn), 0xFF & ~0x23);
    EXPECT_EQ(S::Read16(kShadowWin1H), 0x9C);
    // The window of layer 3 and the first object window.
    ppu::kW12Sel.Set(0x00);
    ppu::kW34Sel.Set(0x04);
    ppu::kWObjSel.Set(0x04);
    NFldConvertFieldDisplay();
    EXPECT_EQ(S::Read16(kShadowWinIn), 0xFF & ~0x14);
    // The colour-maths override replaces CGADSUB while it is set.
    EmuFixedColorApplied = 1;
    EmuRememberedCgadsub = 0x04;
    NFldConvertFieldDisplay();
    EXPECT_EQ(S::Read16(kShadowBldAlpha), 0x1010);
    EmuRememberedCgadsub = 0x03;  // BG1 and BG2 on a main screen without BG3
    NFldConvertFieldDisplay();
    EXPECT_EQ(S::Read16(kShadowBldCnt), NFldComputeBlendControl(0x03, 0x13, 0x04));
}

// Layer 3 comes to the front (0) in two situations: it is blended and stands on the sub screen but
// not on the main one, or no colour maths is set and the battleBg byte is 0x80. The last case
// shows that colour maths on layer 1 overrules that byte.
TEST_F(DisplayConversionTest, DefaultPrioritiesAndTheLayerCopy) {
    struct Case {
        uint8_t cgadsub, tm, ts, battleBg;
        uint8_t bg3;
    } const cases[] = {{0x04, 0x13, 0x04, 0, 0}, {0x04, 0x04, 0x04, 0, 3}, {0, 0, 0, 0x80, 0}, {0, 0, 0, 0, 3},
                       {0x01, 0x01, 0x00, 0x80, 3}};
    for (const Case& c : cases) {
        EmuMapWrite8(0x0200004E, c.cgadsub);
        EmuMapWrite8(0x02000051, c.tm);
        EmuMapWrite8(0x02000052, c.ts);
        EmuMapWrite8(0x02000522, c.battleBg);
        NFldSetDefaultLayerPriorities();
        EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[2], c.bg3) << int{c.cgadsub} << " " << int{c.tm};
    }
    ppu::kTm.Set(0x13);
    ppu::kTs.Set(0x05);
    ppu::kCgadsub.Set(0x22);
    ppu::kW12Sel.Set(0xA3);
    ppu::kW34Sel.Set(0x5C);
    ppu::kBg12Nba.Set(0x74);
    ppu::kBg34Nba.Set(0x96);
    ppu::kBg2Sc.Set(0x4B);
    NFldCopyLayer2ToLayer3();
    // Layer 2's fields move into layer 3's place: its main-screen bit turns 0x13 into 0x17, the
    // high nibble A of W12SEL becomes the low nibble of W34SEL, and tile nibble 7 replaces 6. The
    // sub screen and the colour maths are cleared outright, layer 1's sub-screen bit included.
    EXPECT_EQ(ppu::kTm.Get(), 0x17);
    EXPECT_EQ(ppu::kTs.Get(), 0);
    EXPECT_EQ(ppu::kCgadsub.Get(), 0);
    EXPECT_EQ(ppu::kW34Sel.Get(), 0x5A);
    EXPECT_EQ(ppu::kBg34Nba.Get(), 0x97);
    // The size bits of 0x4B (3) join a fixed map base: 0x7C | 3 = 0x7F.
    EXPECT_EQ(ppu::kBg3Sc.Get(), 0x7F);
}

TEST_F(DisplayConversionTest, RefreshTakesTheWorkRamCopiesAndFillsTheLineTables) {
    EmuMapWrite8(0x0200004E, 0x04);
    EmuMapWrite8(0x02000050, 0x22);
    EmuMapWrite8(0x02000052, 0x04);
    EmuMapWrite8(0x0200823C, 0x20);
    EmuMapWrite8(0x0200823D, 0x11);
    EmuMapWrite8(0x02000781, 1);  // the spotlight: all layers and windows
    for (uint32_t i = 0; i < 208; ++i) EmuMapWrite16(0x02008CBC + 2 * i, 0x1000 + i);
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    NFldRefreshFieldDisplay();
    EXPECT_EQ(ppu::kCgwsel.Get(), 0x22);
    EXPECT_EQ(ppu::kCgadsub.Get(), 0x04);
    EXPECT_EQ(EmuRememberedCgadsub, 0x04);
    EXPECT_EQ(ppu::kMosaic.Get(), 0x20);
    EXPECT_EQ(ppu::kBg1Sc.Get(), 0x11);
    // The map's display modes are refreshed: the default layer priorities (layer 0 at 1)
    // and layer 0's priority in its control register.
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1);
    EXPECT_EQ(S::Read16(kShadowBg0Cnt) & 3, 1);
    // The main-screen copy is 0, so this full value comes from the spotlight and not from the
    // converted registers.
    EXPECT_EQ(S::Read16(kShadowDispcnt), 0xBF00);
    // The line tables hold the shadow, then the spotlight's window copy.
    const uint32_t w = EmuLineTables.windowBuffer, b = EmuLineTables.scrollBuffer;
    EXPECT_EQ(EmuMapRead16(w + 24 * 10), 0x1000u + 32 + 10);
    EXPECT_EQ(EmuMapRead16(w + 24 * 10 + 8), 0x003Fu);
    EXPECT_EQ(EmuMapRead16(b + 24 * 10 + 8), S::Read16(kShadowScroll));
}

TEST_F(DisplayConversionTest, RestoreClearsTextVramOnlyForPages1To8) {
    // Page p clears the 0x400-byte block p - 1, counted down from 0x06009C00, so page 8 clears the
    // one at 0x06008000. Pages 0 and 9 lie just outside the range and must leave all eight blocks
    // alone.
    for (uint8_t page : {0, 1, 4, 8, 9}) {
        for (uint32_t a = 0x06008000; a < 0x0600A000; a += 2) EmuMapWrite16(a, 0x5555);
        EmuMapWrite8(0x020000CC, page);
        EmuMapWrite8(0x0200078A, 0x80);
        NFldRestoreFieldDisplay();
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t block = 0x06009C00 - 0x400 * k;
            EXPECT_EQ(EmuMapRead16(block + 0x3FE), page == k + 1 ? 0u : 0x5555u) << int{page} << " " << k;
        }
        EXPECT_NE(S::Read16(kShadowDispcnt), 0xBF00);
    }
    // 0x7F has every bit but 7 set, so it takes bit 7, not just a nonzero byte, to hold back the
    // full display.
    EmuMapWrite8(0x0200078A, 0x7F);
    NFldRestoreFieldDisplay();
    EXPECT_EQ(S::Read16(kShadowDispcnt), 0xBF00);

    // Scroll sources: BG0 follows BG1 (or BG2 without the layer-1 priority map); BG3
    // follows BG2 with separate maps.
    for (uint32_t k = 0; k < 8; ++k) EmuPpuRegisters.scroll[k] = static_cast<uint16_t>(k + 1);
    // The entries now read 1 to 8. With this off BG0 takes layer 2's pair, 5 and 6, and separate
    // maps give BG3 the same pair.
    FieldDisplayModes.layer1PriorityOn = 0;
    FieldDisplayModes.separatePriorityMaps = 1;
    NFldRestoreFieldDisplay();
    EXPECT_EQ(EmuPpuRegisters.scroll[0], 5);
    EXPECT_EQ(EmuPpuRegisters.scroll[1], 6);
    EXPECT_EQ(EmuPpuRegisters.scroll[6], 5);
    EXPECT_EQ(EmuPpuRegisters.scroll[7], 6);
}

TEST_F(DisplayConversionTest, WindowEffectChoice) {
    EmuMapWrite8(0x0200077B, 0x80);
    NFldSelectWindowEffects();
    EXPECT_EQ(S::Read16(kShadowDispcnt), 0xBF00);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_FALSE(GfxIsSpotlightEffect());

    EmuMapWrite8(0x0200077B, 0);
    EmuMapWrite8(0x02000521, 0x20);  // the beam starts the kind-5 effect once
    NFldSelectWindowEffects();
    EXPECT_TRUE(GfxIsSpotlightEffect());

    EmuMapWrite8(0x02000521, 0);
    EmuMapWrite8(0x02000568, 0x82);
    // Zeroed so that the 0 read back shows this choice leaves the display control alone.
    S::Write16(kShadowDispcnt, 0);
    NFldSelectWindowEffects();
    EXPECT_EQ(EmuLineTables.windowPresent, 2);
    EXPECT_FALSE(GfxIsSpotlightEffect());
    EXPECT_EQ(S::Read16(kShadowDispcnt), 0);
    EmuMapWrite8(0x02000568, 0x80);
    FieldTransitionState.active = 1;
    NFldSelectWindowEffects();
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    // The fixture keeps no copy of the transition state, so the test puts this back itself.
    FieldTransitionState.active = 0;
}

// On maps 307 and 312, with flag 637 set and 650 clear, the call leaves everything as it was. In
// the other rows it drops bit 0 of the scroll switches (0x0D to 0x0C), the display-control and
// window switches and the message flags.
TEST_F(DisplayConversionTest, WindowEndKeepsSomeMapsAndDropsTheMessageSwitches) {
    struct Case {
        uint16_t map;
        bool f637, f650;
        bool skipped;
    } const cases[] = {{307, true, false, true},  {312, true, false, true}, {311, true, false, false},
                       {310, true, true, false},  {308, false, false, false}};
    for (const Case& c : cases) {
        PendingReset();
        wram::kFieldMapNumber.Set(c.map);
        c.f637 ? EvtSetFlag(637) : EvtClearFlag(637);
        c.f650 ? EvtSetFlag(650) : EvtClearFlag(650);
        EmuLineTables.scrollPresent = 0x0D;
        EmuLineTables.dispcntPresent = 1;
        EmuLineTables.windowPresent = 1;
        MessageWindowFlags[0] = MessageWindowFlags[1] = MessageWindowFlags[2] = 1;
        FieldDisplayModes.fieldLayerPriority[3] = 9;
        NFldEndFieldWindow();
        // The refresh of the map's display modes sets the default layer priorities.
        EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], c.skipped ? 9 : 1) << c.map;
        EXPECT_EQ(EmuLineTables.scrollPresent, c.skipped ? 0x0D : 0x0C) << c.map;
        EXPECT_EQ(EmuLineTables.dispcntPresent, c.skipped ? 1 : 0);
        EXPECT_EQ(EmuLineTables.windowPresent, c.skipped ? 1 : 0);
        EXPECT_EQ(MessageWindowFlags[1], c.skipped ? 1 : 0);
    }
    // With the beam on the window switch stays.
    wram::kFieldMapNumber.Set(1);
    EmuMapWrite8(0x02000521, 0x20);
    EmuLineTables.windowPresent = 1;
    NFldEndFieldWindow();
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EvtClearFlag(637);
    EvtClearFlag(650);
}

}  // namespace

}  // namespace display_conversion_test
