// The video register opcodes: the shadow register bytes, the two picture unit registers,
// the rotation and scale steps and the line stretch ramp over the effect layer's line table,
// run from assembled scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/line_table_opcodes_fixture.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace video_register_opcodes_test {

using namespace anim_command_driver;

constexpr uint32_t kSlot = 0x050;
constexpr uint32_t kScript = 0x4100;
constexpr uint32_t kTable = 0x020043F6;  // entry k: first, second word at + 4k
constexpr uint32_t kLines = 151;

class VideoRegisterOpcodes : public line_table_opcodes_fixture::LineTableOpcodeTest {
protected:
    VideoRegisterOpcodes() : LineTableOpcodeTest(kSlot, kScript) {}
    // The 152 entries from the table's start (the one behind it too) marked.
    void MarkTable() {
        for (uint32_t x = 0; x < 4 * (kLines + 1); x += 2) SetW(kTable + x, 0x7000 + x);
    }
    static uint16_t Second(uint32_t k) { return W(kTable + 4 * k + 2); }
    static uint16_t First(uint32_t k) { return W(kTable + 4 * k); }
};

// The one-operand stores land their operand at their place and step over it; 0x38 and 0x40
// change bits of the mode byte.
TEST_F(VideoRegisterOpcodes, StoresAndModeBitsLandWhereTheyBelong) {
    struct Case { const char* line; uint32_t place; uint8_t before, after; uint32_t pointer; };
    const Case cases[] = {
        {"op 3E 13", wram::kBtlShadowMainLayers.address, 0x17, 0x13, kScript + 3},
        {"op 42 81", ppu::kM7Sel.address, 0x00, 0x81, kScript + 3},
        {"op 45 A3", ppu::kW12Sel.address, 0x00, 0xA3, kScript + 3},
        {"op 46 5C", wram::kBtlShadowBg1Map.address, 0x11, 0x5C, kScript + 3},
        {"op 38", wram::kBtlShadowBgMode.address, 0x01, 0x09, kScript + 2},
        {"op 40 01", wram::kBtlShadowBgMode.address, 0x0F, 0x09, kScript + 3},  // bits 3-7 kept
        {"op 40 0A", wram::kBtlShadowBgMode.address, 0x07, 0x0A, kScript + 3},  // high bits ORed in
        {"op 40 07", wram::kBtlShadowBgMode.address, 0xF1, 0xF7, kScript + 3},
    };
    for (const Case& c : cases) {
        SetB(c.place, c.before);
        Run({c.line});
        EXPECT_EQ(B(c.place), c.after) << c.line;
        EXPECT_EQ(PointerOffset(), c.pointer) << c.line;
    }
}

TEST_F(VideoRegisterOpcodes, TileBaseGoesToTheShadowItsCopyAndItsLowNibble) {
    Run({"op 47 35"});
    EXPECT_EQ(wram::kBattleBg12TileBase.Get(), 0x35);
    EXPECT_EQ(wram::kSavedTileBase.Get(), 0x35);
    EXPECT_EQ(wram::kBtlLayerScrollFromBack.Get(), 0x05);
    EXPECT_EQ(PointerOffset(), kScript + 3);
}

// Signed steps: 0xFF, 0x01, 0x80, 0x7F add -1, +1, -128, +127 to the diagonal terms and the
// centre; the off-diagonal terms stay.
TEST_F(VideoRegisterOpcodes, MatrixStepsAreSignedAndWrap) {
    wram::kBtlMode7MatrixA.Set(0x0000);
    wram::kBtlMode7MatrixB.Set(0x1111);
    wram::kBtlMode7MatrixC.Set(0x2222);
    wram::kBtlMode7MatrixD.Set(0xFFFF);
    wram::kBtlMode7ScaleA.Set(0x0050);
    wram::kBtlMode7ScaleB.Set(0x7FF0);
    Run({"op 41 FF 01 80 7F"});
    EXPECT_EQ(wram::kBtlMode7MatrixA.Get(), 0xFFFF);
    EXPECT_EQ(wram::kBtlMode7MatrixD.Get(), 0x0000);
    EXPECT_EQ(wram::kBtlMode7ScaleA.Get(), 0xFFD0);
    EXPECT_EQ(wram::kBtlMode7ScaleB.Get(), 0x806F);
    EXPECT_EQ(wram::kBtlMode7MatrixB.Get(), 0x1111);
    EXPECT_EQ(wram::kBtlMode7MatrixC.Get(), 0x2222);
    EXPECT_EQ(PointerOffset(), kScript + 6);
}

// 0x43 0 restarts the count at 128 and leaves the table; each ramp after it is a line shorter.
TEST_F(VideoRegisterOpcodes, LineStretchRampsOneLineShorterEachRun) {
    MarkTable();
    wram::kEffectLayer1OffsetX.Set(0x1234);
    wram::kEffectLayer1OffsetY.Set(0x0020);
    Run({"op 43 00"});
    EXPECT_EQ(wram::kLineStretchCount.Get(), 0x0080);
    EXPECT_EQ(Second(0), 0x7002) << "the table is left alone";
    Run({"op 43 01", "op 43 FF"}, 2);
    EXPECT_EQ(wram::kLineStretchCount.Get(), 126);
    // The second ramp: 127 lines, v + 127 down to v + 1.
    EXPECT_EQ(Second(0), 0x0020 + 127);
    EXPECT_EQ(Second(126), 0x0020 + 1);
    EXPECT_EQ(Second(127), 0x0020);
    EXPECT_EQ(Second(150), 0x0020);
    for (uint32_t k : {0u, 74u, 75u, 149u, 150u}) EXPECT_EQ(First(k), 0x1234) << "line " << k;
    EXPECT_EQ(W(kTable + 4 * kLines), 0x7000 + 4 * kLines) << "the entry behind kept";
    EXPECT_EQ(W(kTable + 4 * kLines + 2), 0x7000 + 4 * kLines + 2);
    EXPECT_EQ(PointerOffset(), kScript + 6);
}

// A count outside 1-150 writes lines 0-150 only, and the count steps on as always.
TEST_F(VideoRegisterOpcodes, LineStretchCountsOutsideTheTableStayInsideIt) {
    struct Case { uint16_t count; uint16_t line0, line150, after; };
    const Case cases[] = {
        {1, 0x0021, 0x0020, 0},                // one ramp line
        {150, 0x0020 + 150, 0x0020, 149},      // the last line flat
        {0, 0x0020, 0x0020, 0xFFFF},           // no ramp
        {0xFFFF, 0x001F, 0xFF89, 0xFFFE},  // the ramp fills the table, wrapping
        {300, 0x0020 + 300, 0x0020 + 150, 299},
    };
    for (const Case& c : cases) {
        MarkTable();
        wram::kEffectLayer1OffsetY.Set(0x0020);
        wram::kLineStretchCount.Set(c.count);
        Run({"op 43 01"});
        EXPECT_EQ(Second(0), c.line0) << "count " << c.count;
        EXPECT_EQ(Second(150), c.line150) << "count " << c.count;
        EXPECT_EQ(wram::kLineStretchCount.Get(), c.after) << "count " << c.count;
        EXPECT_EQ(W(kTable + 4 * kLines), 0x7000 + 4 * kLines) << "count " << c.count;
        EXPECT_EQ(W(kTable + 4 * kLines + 2), 0x7000 + 4 * kLines + 2) << "count " << c.count;
    }
}

}  // namespace video_register_opcodes_test
