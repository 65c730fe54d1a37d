// The line offset table opcodes (curves from the ROM run lengths, the one-line scroll, the
// clears, the circle window's left edges) and the window shape centre on the slot's
// sprite, run from assembled scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/line_table_opcodes_fixture.h"
#include "support/rom_image.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace line_window_opcodes_test {

using namespace anim_command_driver;

constexpr uint32_t kSlot = 0x0A0;  // slot 10
constexpr uint32_t kScript = 0x2000;
constexpr uint32_t kTableA = 0x020043F6;
constexpr uint32_t kTableB = 0x02004AF6;
constexpr uint32_t kRunLengths = 0x08620666;
constexpr uint32_t kLines = 151;

uint32_t First(uint32_t table, uint32_t k) { return table + 4 * k; }
uint32_t Second(uint32_t table, uint32_t k) { return table + 4 * k + 2; }

class LineWindowOpcodes : public line_table_opcodes_fixture::LineTableOpcodeTest {
protected:
    LineWindowOpcodes() : LineTableOpcodeTest(kSlot, kScript) {}
    void PlantRunLengths(const std::vector<uint8_t>& lengths) {
        for (size_t i = 0; i < lengths.size(); ++i) RomImageSandbox::At(kRunLengths + static_cast<uint32_t>(i)) = lengths[i];
    }
    // Every word of a table's 152 entries (the one behind it too) given a distinct value.
    void Mark(uint32_t table) {
        for (uint32_t x = 0; x < 4 * (kLines + 1); x += 2) SetW(table + x, 0x3000 + x);
    }
    RomImageSandbox rom_;
};

// The curve steps down one a line and one more at each new run and at the middle line; the
// second half walks the run lengths back.
TEST_F(LineWindowOpcodes, CurveStepsDownWithTheRunLengthsAndMirrorsThem) {
    struct Line { uint32_t k; uint16_t below; };  // value = start - below
    struct Case { const char* name; std::vector<uint8_t> lengths; std::vector<Line> lines; };
    const Case cases[] = {
        {"all 0: one run a half", {0, 0, 0}, {{0, 0}, {74, 74}, {75, 76}, {76, 77}, {150, 151}}},
        {"all 1: a new run every line", std::vector<uint8_t>(80, 1), {{0, 0}, {1, 2}, {2, 4}, {74, 148}}},
        {"40, 50: walked back after the middle",
         {40, 50},
         {{0, 0}, {39, 39}, {40, 41}, {74, 75}, {75, 77}, {124, 126}, {125, 128}, {150, 153}}},
    };
    for (const Case& c : cases) {
        PlantRunLengths(c.lengths);
        Mark(kTableB);
        SetW(wram::kEffectLayer2ReferenceY.address, 0x0500);
        SetW(wram::kEffectLayer2ScreenY.address, 0x0100);
        Run({"op 20"});
        for (const Line& l : c.lines)
            EXPECT_EQ(W(Second(kTableB, l.k)), 0x0400 - l.below) << c.name << ", line " << l.k;
        EXPECT_EQ(W(First(kTableB, 7)), 0x3000 + 28) << c.name << ": first words kept";
        EXPECT_EQ(W(Second(kTableB, kLines)), 0x3000 + 4 * kLines + 2) << c.name << ": the word behind kept";
        EXPECT_EQ(PointerOffset(), kScript + 2) << c.name;
    }
}

TEST_F(LineWindowOpcodes, CurveOfTableATakesItsOwnStartAndWrapsBelowZero) {
    PlantRunLengths({0, 0});
    Mark(kTableB);
    SetW(wram::kEffectLayer1ReferenceY.address, 0x0010);
    SetW(wram::kTargetShiftY.address, 0x0010);  // start 0
    Run({"op 22"});
    EXPECT_EQ(W(Second(kTableA, 0)), 0x0000);
    EXPECT_EQ(W(Second(kTableA, 1)), 0xFFFF);
    EXPECT_EQ(W(Second(kTableA, 150)), 0x10000 - 151);
    EXPECT_EQ(W(Second(kTableB, 0)), 0x3002) << "table B untouched";
}

// 256 scrolls take 256 off every second word and nothing else; a clear then a scroll leaves
// 0xFFFF.
TEST_F(LineWindowOpcodes, ScrollStepsOnlyTheSecondWordsOfItsTable) {
    struct Case { const char* op; uint32_t table, other; };
    for (const Case& c : {Case{"op 1E", kTableB, kTableA}, Case{"op 23", kTableA, kTableB}}) {
        Mark(c.table);
        Mark(c.other);
        for (int i = 0; i < 256; ++i) Run({c.op});
        for (uint32_t k : {0u, 75u, 150u}) {
            EXPECT_EQ(W(Second(c.table, k)), (0x3000 + 4 * k + 2 - 256) & 0xFFFF) << c.op << " line " << k;
            EXPECT_EQ(W(First(c.table, k)), 0x3000 + 4 * k) << c.op << " line " << k;
            EXPECT_EQ(W(Second(c.other, k)), 0x3000 + 4 * k + 2) << c.op << " line " << k;
        }
        EXPECT_EQ(W(Second(c.table, kLines)), 0x3000 + 4 * kLines + 2) << c.op << ": the word behind kept";
    }
    struct Clear { const char* clear; const char* scroll; uint32_t table, other; };
    for (const Clear& c : {Clear{"op 24", "op 1E", kTableB, kTableA}, Clear{"op 25", "op 23", kTableA, kTableB}}) {
        Mark(c.table);
        Mark(c.other);
        Run({c.clear, c.scroll}, 2);
        for (uint32_t k = 0; k < kLines; ++k) {
            ASSERT_EQ(W(First(c.table, k)), 0) << c.clear << " line " << k;
            ASSERT_EQ(W(Second(c.table, k)), 0xFFFF) << c.clear << " line " << k;
        }
        EXPECT_EQ(W(First(c.table, kLines)), 0x3000 + 4 * kLines) << c.clear << ": 604 bytes only";
        EXPECT_EQ(W(Second(c.other, 3)), 0x3000 + 14) << c.clear << ": the other table kept";
    }
}

// The circle window of radius 76 about line 76, column 128: its left edges become table B's
// first words; the shape kind is given back.
TEST_F(LineWindowOpcodes, CircleWindowLeftEdgesFillTheFirstWordsOfTableB) {
    Mark(kTableB);
    wram::kEffectWindowMode.Set(5);
    Run({"op 1F"});
    EXPECT_EQ(wram::kEffectWindowMode.Get(), 5);
    EXPECT_EQ(wram::kShapeSize.Get(), 0x4C);
    EXPECT_EQ(wram::kShapeCentreX.Get(), 0x80);
    EXPECT_EQ(wram::kShapePlacement.Get(), 0x4C);
    for (uint32_t k = 0; k < kLines; ++k) {
        const uint32_t left = B(wram::kBattleWindowLineRecords + 4 * k + 2);
        ASSERT_EQ(W(First(kTableB, k)), left) << "line " << k;
        ASSERT_EQ(W(Second(kTableB, k)), 0x3000 + 4 * k + 2) << "line " << k;
    }
    EXPECT_EQ(W(First(kTableB, 76)), 0x80 - 76) << "widest at the centre line";
    EXPECT_GT(W(First(kTableB, 0)), 0x80u - 30);
    EXPECT_GT(W(First(kTableB, 150)), 0x80u - 30);
    EXPECT_EQ(W(First(kTableB, kLines)), 0x3000 + 4 * kLines) << "the entry behind kept";
}

TEST_F(LineWindowOpcodes, ShapeCentreIsTheSlotsSpritePosition) {
    SetW(wram::kAnimSlotX + kSlot, 0x0100);
    SetW(wram::kAnimSlotOffsetX + kSlot, 0xFFFE);
    SetW(wram::kAnimSlotY + kSlot, 0x0050);
    SetW(wram::kAnimSlotOffsetY + kSlot, 0x0133);
    SetW(wram::kAnimSlotX, 0x0777);  // slot 0 is not the running slot
    Run({"op 15"});
    EXPECT_EQ(wram::kShapeCentreX.Get(), 0xFE);
    EXPECT_EQ(wram::kShapePlacement.Get(), 0x83);
    EXPECT_EQ(W(0x02000022), 0x00FE);
    EXPECT_EQ(W(0x02000024), 0x0183);
    EXPECT_EQ(PointerOffset(), kScript + 2);
}

}  // namespace line_window_opcodes_test
