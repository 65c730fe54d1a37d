// Display-register conversion: the shadow built from hand-set console register mirrors,
// per screen mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "support/memory_snapshot.h"

namespace display_regs_test {

namespace {

namespace S = EmuDisplayShadow;

// Console register mirrors ($21xx at internal RAM 0x03007100 + low byte).
void Reg(uint32_t reg, uint8_t value) { EmuMapWrite8(0x03007100 + (reg & 0xFF), value); }

// Each test runs on zeroed emulated memory and known globals. The conversion reads its input from
// process-wide state, so a value left by one test would change the expected numbers of the next.
class DisplayRegsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The snapshot has to be taken before the memset and has to reach at least as far as it,
        // because TearDown copies back exactly as many bytes as were saved here.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        savedRegs_ = EmuPpuRegisters;
        savedDefaults_ = EmuDisplayDefaults;
        savedApplied_ = EmuFixedColorApplied;
        savedCgadsub_ = EmuRememberedCgadsub;
        // Scrolls and centre start at 0 and the matrix at identity: 256 is 1.0 in 8.8 fixed point.
        // A test that sets none of these still converts a valid affine layer.
        EmuPpuRegisters = {{}, 256, 0, 0, 256, 0, 0};
        EmuDisplayDefaults = {};
        EmuFixedColorApplied = 0;
        EmuRememberedCgadsub = 0;
        EmuScreenMode = kScreenModeNone;
        S::Clear();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuPpuRegisters = savedRegs_;
        EmuDisplayDefaults = savedDefaults_;
        EmuFixedColorApplied = savedApplied_;
        EmuRememberedCgadsub = savedCgadsub_;
        // The shadow is emptied rather than restored, so the next user starts from zeros, not from
        // this test's last conversion.
        S::Clear();
    }

    MemorySnapshot saved_;
    EmuPpuRegistersState savedRegs_{};
    EmuDisplayDefaultsState savedDefaults_{};
    uint8_t savedApplied_ = 0, savedCgadsub_ = 0;
};

// The last valid halfword starts at byte 84, so the shadow ends after byte 85. An access that
// would cross that end is dropped whole and a crossing read gives 0.
TEST_F(DisplayRegsTest, ShadowAccessorsStayInsideTheShadow) {
    S::Write16(84, 0xBEEF);
    EXPECT_EQ(S::Read16(84), 0xBEEF);
    S::Write16(85, 0x1111);  // would reach byte 86
    S::Write32(83, 0x22222222);
    // A partly stored write would show here: 0xBEEF puts 0xBE in byte 85, and half of the write at
    // 85 would turn the value into 0x11EF.
    EXPECT_EQ(S::Read16(84), 0xBEEF);
    EXPECT_EQ(S::Read16(85), 0);
    EXPECT_EQ(S::Read32(83), 0u);
    EXPECT_EQ(EmuHostPtr(S::Address()), S::Host());
}

// In mode 1 the main and sub screen masks are ORed, layer bits 0-2 move to bits 9-11 and the
// object bit 4 to bit 12. Row one: 0x13 | 0x04 = 0x17, so 0x0E00 + 0x1000 = 0x1E00. The extra bits
// land in the high byte, 0x20 giving 0x2000. Other modes give a fixed 0x1401 whatever the masks
// and extra bits hold; screen mode 1 still adds 0x8000.
TEST_F(DisplayRegsTest, DisplayControlByBackgroundModeAndScreenMode) {
    struct Case {
        uint8_t bgmode, tm, ts, extra, screenMode;
        uint16_t want;
    };
    const Case cases[] = {
        {0x01, 0x13, 0x04, 0x00, 0, 0x1E00},  // layers 1, 2, 3 and objects
        {0x09, 0x01, 0x00, 0x00, 0, 0x0200},  // the layer-3 priority bit keeps mode 1
        {0x01, 0x13, 0x04, 0x20, 0, 0x3E00},  // extra bits
        {0x01, 0x13, 0x04, 0x00, 1, 0x9E00},  // field: bit 15
        {0x07, 0x17, 0x00, 0x20, 0, 0x1401},  // any other mode: mode 1 with layer 2 and objects
        {0x07, 0x00, 0x00, 0x00, 1, 0x9401},
        {0x03, 0x1F, 0x1F, 0x00, 6, 0x1401},
    };
    for (const Case& c : cases) {
        Reg(0x2105, c.bgmode);
        Reg(0x212C, c.tm);
        Reg(0x212D, c.ts);
        EmuDisplayDefaults.dispcntExtraBits = c.extra;
        EmuScreenMode = c.screenMode;
        EmuConvertPpuRegisters();
        EXPECT_EQ(S::Read16(kShadowDispcnt), c.want) << std::hex << int{c.bgmode} << " mode " << std::dec << int{c.screenMode};
    }
}

// Layers 1-3 become backgrounds 1-3, while background 0 gets the fixed screen base 30. Priorities
// are indexed by handheld background, not by console layer.
TEST_F(DisplayRegsTest, BackgroundControlsInModeOne) {
    Reg(0x2105, 0x01);
    Reg(0x2106, 0x37);  // size 3, mosaic on layers 1-3
    // The console base sits in bits 2-7 in 2 KB steps, so 0x48 >> 2 = 18. With size 1 in bits
    // 14-15 that makes the high byte 0x52 of the expected 0x5246.
    Reg(0x2107, 0x49);  // layer 1: base 0x48, size 1
    Reg(0x2108, 0x52);  // layer 2: base 0x50, size 2
    Reg(0x2109, 0x5D);  // layer 3: base 0x5C, size 1
    // Console character bases count 8 KB and handheld ones 16 KB, so each nibble is halved: 2, 4
    // and 6 become 1, 2 and 3.
    Reg(0x210B, 0x42);  // characters: layer 1 at 2, layer 2 at 4
    Reg(0x210C, 0x06);  // layer 3 at 6
    EmuDisplayDefaults.bgPriority[0] = 1;
    EmuDisplayDefaults.bgPriority[1] = 2;
    EmuDisplayDefaults.bgPriority[2] = 3;
    EmuDisplayDefaults.bgPriority[3] = 0;
    EmuConvertPpuRegisters();
    EXPECT_EQ(S::Read16(kShadowBg0Cnt), 0x5E45);  // screen base 30, mosaic, characters 1
    EXPECT_EQ(S::Read16(kShadowBg1Cnt), 0x5246);
    EXPECT_EQ(S::Read16(kShadowBg2Cnt), 0x944B);
    EXPECT_EQ(S::Read16(kShadowBg3Cnt), 0x574C);
    // 51 is 0x33: the one console size nibble, 3, is used for both the horizontal and the vertical
    // mosaic.
    EXPECT_EQ(S::Read16(kShadowMosaic), 51);
}

// 0xE087 reads as size 3, wrap-around, 256 colours, character base 1 and priority 3. Mosaic bit 0
// adds 0x40, which gives 0xE0C7; the size nibble and the layer mask do not matter here.
TEST_F(DisplayRegsTest, OtherModesShowTheAffineLayerAndKeepLayerThree) {
    struct Case {
        uint8_t bgmode, mosaic, tm;
        uint16_t bg2cnt;
    };
    const Case cases[] = {{0x07, 0x00, 0x00, 0xE087}, {0x07, 0x00, 0x1F, 0xE087}, {0x07, 0x01, 0x00, 0xE0C7}, {0x02, 0xF1, 0x11, 0xE0C7}};
    for (const Case& c : cases) {
        // Planted before each conversion so that a write to this control, even of 0, would be
        // noticed.
        S::Write16(kShadowBg3Cnt, 0xABCD);
        Reg(0x2105, c.bgmode);
        Reg(0x2106, c.mosaic);
        Reg(0x212C, c.tm);
        EmuConvertPpuRegisters();
        EXPECT_EQ(S::Read16(kShadowDispcnt), 0x1401);
        EXPECT_EQ(S::Read16(kShadowBg2Cnt), c.bg2cnt) << int{c.bgmode} << " " << int{c.mosaic};
        EXPECT_EQ(S::Read16(kShadowBg3Cnt), 0xABCD);
    }
}

// The usual offsets 8 and 32 centre a 240x160 picture in a 256x224 one: (256 - 240) / 2 and (224 -
// 160) / 2. Some screen modes use another cut, such as 48 lines down.
TEST_F(DisplayRegsTest, ScrollsMoveTheHandheldPictureIntoTheConsolePicture) {
    struct Case {
        uint8_t screenMode;
        uint16_t h, v;  // added
    };
    const Case cases[] = {{0, 8, 32}, {1, 8, 32}, {6, 8, 32}, {3, 8, 48}, {4, 8, 48},
                          {9, 8, 48}, {12, 8, 48}, {7, 0, 8}, {16, 8, 32}};
    // The eight values differ, so a swapped background or axis cannot pass: scroll[2] is 0x302 and
    // scroll[3] is 0x403.
    for (uint32_t i = 0; i < 8; ++i) EmuPpuRegisters.scroll[i] = static_cast<uint16_t>(0x100 * (i + 1) + i);
    // With 32 added the sum is 0x1001C, which has to be stored as 0x001C. The casts in the
    // expectations drop the same carry.
    EmuPpuRegisters.scroll[7] = 0xFFFC;  // wraps in 16 bits
    for (const Case& c : cases) {
        EmuScreenMode = c.screenMode;
        EmuConvertPpuRegisters();
        for (uint32_t bg = 0; bg < 4; ++bg) {
            EXPECT_EQ(S::Read16(kShadowScroll + 4 * bg), static_cast<uint16_t>(EmuPpuRegisters.scroll[2 * bg] + c.h))
                << int{c.screenMode} << " bg " << bg;
            EXPECT_EQ(S::Read16(kShadowScroll + 4 * bg + 2), static_cast<uint16_t>(EmuPpuRegisters.scroll[2 * bg + 1] + c.v))
                << int{c.screenMode} << " bg " << bg;
        }
    }
}

// The rows follow X = (((h1 + 8) & 0x3FF) + E - h1) x 256 - pa x 124 - pb x 80, and Y = ((v1 + 32)
// + F - v1) x 256 - pc x 124 - pd x 80. In row one h1 + 8 is 0x400 and masks to 0, so X differs by
// 1024 pixels from an unmasked sum. Row three has a negative pb, which adds 64 x 80 to X.
TEST_F(DisplayRegsTest, AffineOriginFromCentreAndLayerOneScroll) {
    struct Case {
        int16_t pa, pb, pc, pd, e, f;
        uint16_t h1, v1;
        int32_t x, y;
    };
    const Case cases[] = {
        // Identity: BG2X = ((h1 + 8) & 0x3FF + E - h1) x 256 - 31744.
        {256, 0, 0, 256, 100, 50, 0x3F8, 10, (0 + 100 - 0x3F8) * 256 - 31744, ((50 - 10) + 42) * 256 - 256 * 80},
        {256, 0, 0, 256, 0, 0, 0, 0, 8 * 256 - 31744, 32 * 256 - 20480},
        {128, -64, 32, 512, -20, 300, 40, 500, (48 + (-20 - 40)) * 256 - 128 * 124 + 64 * 80,
         ((300 - 500) + 532) * 256 - 32 * 124 - 512 * 80},
    };
    for (const Case& c : cases) {
        EmuPpuRegisters.pa = c.pa;
        EmuPpuRegisters.pb = c.pb;
        EmuPpuRegisters.pc = c.pc;
        EmuPpuRegisters.pd = c.pd;
        EmuPpuRegisters.centreX = c.e;
        EmuPpuRegisters.centreY = c.f;
        // Entries 2 and 3 are the scroll pair that also feeds background 1; the affine origin is
        // taken from them.
        EmuPpuRegisters.scroll[2] = c.h1;
        EmuPpuRegisters.scroll[3] = c.v1;
        EmuConvertPpuRegisters();
        EXPECT_EQ(S::Read16(kShadowBg2Pa), static_cast<uint16_t>(c.pa));
        EXPECT_EQ(S::Read16(kShadowBg2Pb), static_cast<uint16_t>(c.pb));
        EXPECT_EQ(S::Read16(kShadowBg2Pc), static_cast<uint16_t>(c.pc));
        EXPECT_EQ(S::Read16(kShadowBg2Pd), static_cast<uint16_t>(c.pd));
        EXPECT_EQ(static_cast<int32_t>(S::Read32(kShadowBg2X)), c.x) << c.e;
        EXPECT_EQ(static_cast<int32_t>(S::Read32(kShadowBg2Y)), c.y) << c.f;
    }
}

// Bits 2 and 6 of the selection bytes each remove one target from the inside mask 0x00FF. With all
// five in use, 0x37 goes and 0x00C8 stays. The last row sets the bits around them, and bit 6 of
// w34, and removes nothing.
TEST_F(DisplayRegsTest, WindowRegisters) {
    struct Case {
        uint8_t w12, w34, wobj, screenMode;
        uint16_t winin, winout;
    };
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0, 0x00FF, 0},      {0x40, 0x00, 0x00, 0, 0x00FD, 0}, {0x04, 0x00, 0x00, 0, 0x00FE, 0},
        {0x00, 0x00, 0x40, 0, 0x00DF, 0},      {0x00, 0x00, 0x04, 0, 0x00EF, 0}, {0x00, 0x04, 0x00, 0, 0x00FB, 0},
        {0x44, 0x04, 0x44, 1, 0x00C8, 0x2F3F}, {0xBB, 0xFB, 0xBB, 1, 0x00FF, 0x2F3F},
    };
    Reg(0x2129, 0x3C);
    for (const Case& c : cases) {
        Reg(0x2123, c.w12);
        Reg(0x2124, c.w34);
        Reg(0x2125, c.wobj);
        EmuScreenMode = c.screenMode;
        EmuConvertPpuRegisters();
        EXPECT_EQ(S::Read16(kShadowWinIn), c.winin) << std::hex << int{c.w12} << " " << int{c.w34} << " " << int{c.wobj};
        EXPECT_EQ(S::Read16(kShadowWinOut), c.winout);
        // The left edge is 0 and the right edge comes from $2129, so window 1 spans columns 0 to
        // 59 in every row.
        EXPECT_EQ(S::Read16(kShadowWin1H), 0x003C);
        EXPECT_EQ(S::Read16(kShadowWin0V), 0x00FF);
        EXPECT_EQ(S::Read16(kShadowWin1V), 0x00FF);
    }
}

// An empty sub-screen leaves both blend registers alone. Otherwise the colour-math bits give the
// first targets and the sub-screen bits the second ones. For 0x02 and 0x22 that is 0x24 with alpha
// mode 0x40 below, and backgrounds 0 and 2 above: 0x0564. Screen mode 5 darkens instead (0x00E4),
// takes no second target and keeps the old weights.
TEST_F(DisplayRegsTest, BlendingBySubScreenColourMathAndScreenMode) {
    // A marker no expected conversion produces, so an untouched register can be told from one that
    // was cleared to 0.
    constexpr uint16_t kKept = 0x7777;
    struct Case {
        uint8_t ts, cgadsub, screenMode, applied, remembered;
        uint16_t bldcnt, bldalpha;
    };
    const Case cases[] = {
        {0x00, 0x22, 0, 0, 0, kKept, kKept},      // no sub-screen: both kept
        {0x20, 0x22, 0, 0, 0, kKept, kKept},      // only bits 0-4 of the sub-screen count
        {0x02, 0x22, 0, 0, 0, 0x0564, 0x1F1F},    // layer 2 and backdrop over layer 1
        {0x02, 0x62, 0, 0, 0, 0x0564, 0x1F0C},    // half colour
        {0x02, 0x62, 1, 0, 0, 0x0564, 0x1F04},    {0x02, 0x22, 1, 0, 0, 0x0564, 0x1F1F},
        {0x02, 0x62, 6, 0, 0, 0x0564, 0x1F04},    {0x02, 0x22, 6, 0, 0, 0x0564, 0x1F1F},
        {0x02, 0x62, 2, 0, 0, 0x0564, 0x050A},    {0x02, 0x22, 2, 0, 0, 0x0564, 0x1010},
        {0x02, 0x62, 5, 0, 0, 0x00E4, kKept},     {0x02, 0x22, 5, 0, 0, 0x00E4, kKept},
        {0x02, 0x40, 5, 0, 0, 0x0000, kKept},     // mode 5 with nothing to blend: cleared
        {0x02, 0x22, 9, 0, 0, 0x0564, 0x1F1F},    {0x02, 0x62, 7, 0, 0, 0x0564, 0x1F0C},
        {0x02, 0x62, 3, 0, 0, 0x0564, 0x1F0C},
        {0x11, 0x90, 0, 0, 0, 0x1350, 0x1F1F},    // objects, subtract bit ignored
        {0x02, 0x40, 0, 0, 0, 0x0000, kKept},     // nothing to blend: control cleared
        {0x02, 0x00, 0, 1, 0x01, 0x0542, 0x1F1F}, // fixed colour applied: the remembered value
        {0x02, 0x01, 0, 0, 0x22, 0x0542, 0x1F1F}, // not applied: the register itself
    };
    for (const Case& c : cases) {
        S::Write16(kShadowBldCnt, kKept);
        S::Write16(kShadowBldAlpha, kKept);
        Reg(0x212D, c.ts);
        Reg(0x2131, c.cgadsub);
        EmuScreenMode = c.screenMode;
        // While the fixed colour is applied, the remembered byte replaces $2131. The last two rows
        // put the useful value in one source and a different one in the other, so reading the
        // wrong one changes the result.
        EmuFixedColorApplied = c.applied;
        EmuRememberedCgadsub = c.remembered;
        EmuConvertPpuRegisters();
        EXPECT_EQ(S::Read16(kShadowBldCnt), c.bldcnt)
            << std::hex << "ts " << int{c.ts} << " cgadsub " << int{c.cgadsub} << std::dec << " mode " << int{c.screenMode};
        EXPECT_EQ(S::Read16(kShadowBldAlpha), c.bldalpha)
            << std::hex << "ts " << int{c.ts} << " cgadsub " << int{c.cgadsub} << std::dec << " mode " << int{c.screenMode};
    }
}

}  // namespace

}  // namespace display_regs_test
