// The world map's frame interrupt: line and VBlank passes by state, and what each moves
// into the emulated machine.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_frame.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "wram/field.h"

namespace worldmap_frame_test {

namespace {

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

constexpr uint32_t kVram = 0x06000000;

class WorldMapFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        savedPpu_ = EmuPpuRegisters;
        savedWindow_ = EmuObjVramWindow;
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0xEE, kEmuVramSize);
        EmuClearObjVramWindow();
        SetW(0x02000044, 0x8000);
        SetW(0x02000046, 0x8000);
        for (uint32_t k = 0; k < 256; ++k) SetW(0x0200E000 + 2 * k, (k * 37 + 5) & 0x7FFF);
        for (uint32_t i = 0; i < 256; ++i) SetB(0x0200B750 + i, i ^ 0x5A);
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), savedVram_.size());
        EmuPpuRegisters = savedPpu_;
        EmuObjVramWindow = savedWindow_;
        PendingReset();
    }
    void Run(uint32_t line, uint32_t vblank) {
        SetB(0x02001504, line);
        SetB(0x02001500, vblank);
        WmRunFrameInterrupt();
    }
    std::vector<uint8_t> savedWram_, savedIram_, savedVram_;
    EmuPpuRegistersState savedPpu_{};
    EmuObjVramWindowState savedWindow_{};
};

TEST_F(WorldMapFrameTest, LinePassByState) {
    struct Case {
        uint32_t selector;
        uint8_t bgMode, irqLine, cgadsub;
    };
    // The counter port is never written, so state 3 always takes its first branch.
    const Case cases[] = {{0, 7, 0x11, 0x11}, {1, 7, 0x11, 0x11}, {2, 0x11, 0x11, 0x11}, {3, 7, 0x9C, 0x11},
                          {0x83, 7, 0x9C, 0x11}, {4, 0x11, 0x11, 0x11}, {5, 0x11, 0x11, 0x11}, {6, 0x11, 0x11, 0x11}};
    for (const Case& c : cases) {
        SetB(0x03007105, 0x11);
        SetB(0x03007209, 0x11);
        SetB(0x03007131, 0x11);
        SetB(0x0300713D, 0);
        Run(c.selector, 6);
        EXPECT_EQ(B(0x03007105), c.bgMode) << c.selector;
        EXPECT_EQ(B(0x03007209), c.irqLine) << c.selector;
        EXPECT_EQ(B(0x03007131), c.cgadsub) << c.selector;
    }
}

TEST_F(WorldMapFrameTest, VBlankPassBlocksByState) {
    struct Case {
        uint32_t selector;
        uint8_t brightness, hdmaFlags, destination;
        uint8_t tick, playFrames, inidisp, hdma;
        bool palette, writeBack;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1, 0x80, 0xF2, true, true},  {1, 9, 3, 0, 1, 1, 0x09, 0xFE, true, true},
        {1, 9, 1, 2, 1, 1, 0x09, 0xF6, true, false}, {3, 9, 2, 2, 1, 1, 0x09, 0xFA, true, false},
        {2, 0, 3, 2, 1, 1, 0x80, 0xF0, true, true},  {4, 0, 3, 0, 0, 1, 0x00, 0x77, true, false},
        {5, 0, 0, 0, 1, 0, 0x80, 0xF2, true, false}, {6, 0, 0, 0, 0, 0, 0x55, 0x77, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        SetB(0x02000023, c.brightness);
        SetB(0x020000E9, c.hdmaFlags);
        SetW(0x02001F64, c.destination);
        SetB(0x03007100, 0x55);
        SetB(0x0300720C, 0x77);
        wram::kPlayTimeClockFrames.Set(0);
        Run(6, c.selector);
        EXPECT_EQ(B(0x02000024), c.tick) << c.selector;
        EXPECT_EQ(wram::kPlayTimeClockFrames.Get(), c.playFrames) << c.selector;
        EXPECT_EQ(B(0x03007100), c.inidisp) << c.selector;
        EXPECT_EQ(B(0x0300720C), c.hdma) << c.selector;
        bool palette = true;
        for (uint32_t k = 0; k < 256; ++k) palette &= W(0x02021E00 + 2 * k) == W(0x0200E000 + 2 * k);
        EXPECT_EQ(palette, c.palette) << c.selector;
        bool writtenBack = true;
        for (uint32_t i = 0; i < 128; ++i) {
            writtenBack &= B(kVram + 0x5100 + i) == B(0x0200B750 + i);
            writtenBack &= B(kVram + 0x5500 + i) == B(0x0200B7D0 + i);
        }
        EXPECT_EQ(writtenBack, c.writeBack) << c.selector;
        std::memset(EmuMemory::WorkRam() + 0x21E00, 0, 512);
    }
}

// The scroll and centre the VBlank pass leaves are those of background 1, the mode-7
// layer: the display conversion turns them into its scroll registers and the affine
// origin, ((BG1HOFS & 0x3FF) + (centre - scroll)) x 256 - PA x 124 - PB x 80 (and the
// same for y with PC and PD), where BG1HOFS = scroll + 8 and BG1VOFS = scroll + 32.
TEST_F(WorldMapFrameTest, ScrollAndCentreGiveTheFloorLayersOrigin) {
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = kScreenModeWorldGround;
    EmuPpuRegisters.pa = 256;
    EmuPpuRegisters.pb = 0;
    EmuPpuRegisters.pc = 0;
    EmuPpuRegisters.pd = 256;
    SetW(0x0200007B, 0x80);
    SetW(0x0200007D, 0x70);

    // Ground view: the centre is the position moved by (+8, -2), wrapped at 12 bits; the
    // scroll is the centre less the focus, wrapped at 13 bits.
    SetW(0x02000034, 0xFFC);
    SetW(0x02000038, 0x001);
    Run(6, 2);
    EXPECT_EQ(EmuPpuRegisters.centreX, 0x004);
    EXPECT_EQ(EmuPpuRegisters.centreY, 0xFFF);
    EXPECT_EQ(W(0x02000077), 0x1F84);  // 0x004 - 0x80
    EXPECT_EQ(W(0x02000079), 0x0F8F);  // 0xFFF - 0x70
    EmuConvertPpuRegisters();
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowScroll + 4), 0x1F8C);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowScroll + 6), 0x0FAF);
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X)), (0x38C + (0x004 - 0x1F84)) * 256 - 256 * 124);
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y)), (0x70 + 0x3AF) * 256 - 256 * 80);

    // A flight view: the centre is the position itself.
    SetW(0x02000034, 0x500);
    SetW(0x02000038, 0x470);
    Run(6, 1);
    EXPECT_EQ(W(0x02000077), 0x480);
    EXPECT_EQ(W(0x02000079), 0x400);
    EmuConvertPpuRegisters();
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X)), (0x088 + 0x80) * 256 - 256 * 124);
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y)), (0x70 + 0x020) * 256 - 256 * 80);
    EmuScreenMode = mode;
}

TEST_F(WorldMapFrameTest, RailRideStateSetsItsMatrixAndNeverTicks) {
    SetW(0x0200003D, 0x0123);
    SetW(0x0200003F, 0x0045);
    SetW(0x02000041, 0xFF80);
    SetB(0x020000FA, 0xFF);
    SetB(0x020000FB, 0x12);
    Run(4, 4);
    EXPECT_EQ(EmuPpuRegisters.pa, 0x0123);
    EXPECT_EQ(EmuPpuRegisters.pb, 0x0045);
    EXPECT_EQ(EmuPpuRegisters.pc, -128);
    EXPECT_EQ(EmuPpuRegisters.pd, 0x0123);
    EXPECT_EQ(EmuPpuRegisters.centreX, 0x200);
    EXPECT_EQ(EmuPpuRegisters.centreY, 0x1E0);
    // Background 1's scroll, which the display conversion shows 8 and 32 further on.
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = kScreenModeWorldRailRide;
    EmuConvertPpuRegisters();
    EmuScreenMode = mode;
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowScroll + 4), 0x188);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowScroll + 6), 0x190);
    EXPECT_EQ(W(0x020000FA), 0x1200);
    EXPECT_EQ(B(0x03007209), 0x10);
    EXPECT_EQ(B(0x03007200), 0xB1);
    // With the tick up the map window is copied instead of the palette.
    for (uint32_t i = 0; i < 80; ++i) SetB(0x02019618 + i, i + 1);
    SetB(0x02000024, 1);
    Run(4, 4);
    for (uint32_t i = 0; i < 80; ++i) ASSERT_EQ(B(kVram + 0x0D18 + i), i + 1);
}

TEST_F(WorldMapFrameTest, TileMapStreamRowWinsAndColumnPairsBytes) {
    for (uint32_t i = 0; i < 256; ++i) SetB(0x02006D50 + i, i);
    for (uint32_t i = 0; i < 256; ++i) SetB(0x02006E50 + i, 255 - i);
    // Nothing pending: no map byte written.
    Run(6, 1);
    EXPECT_EQ(B(kVram + 0x1000), 0xEE);
    // A column pair.
    SetW(0x02000046, 0x0200);
    Run(6, 1);
    for (uint32_t i = 0; i < 128; ++i) {
        ASSERT_EQ(B(kVram + 0x0200 + 128 * i), 255 - i) << i;
        ASSERT_EQ(B(kVram + 0x0201 + 128 * i), 255 - (i + 128)) << i;
    }
    EXPECT_EQ(W(0x02000046), 0x0200);  // never cleared here
    // A row and a column: only the row.
    std::memset(EmuMemory::Vram(), 0xEE, 0x8000);
    SetW(0x02000044, 0x1000);
    Run(6, 1);
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(B(kVram + 0x1000 + i), i) << i;
    EXPECT_EQ(B(kVram + 0x1100), 0xEE);
    EXPECT_EQ(B(kVram + 0x0201), 0xEE);
    EXPECT_EQ(W(0x02000044), 0x1000);
}

TEST_F(WorldMapFrameTest, CallerRegistersComeBack) {
    EmuSetA(0xBEEF);
    EmuSetX(0x1234);
    EmuSetY(0x5678);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EmuFlags = 3;
    Run(1, 1);
    EXPECT_EQ(EmuGetA(), 0xBEEF);
    EXPECT_EQ(EmuGetX(), 0x1234);
    EXPECT_EQ(EmuGetY(), 0x5678);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(EmuFlags, 3u);
}

}  // namespace

}  // namespace worldmap_frame_test
