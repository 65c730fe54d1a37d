// The colour line opcodes: the table reset, the one-component wave with its rising level,
// the waves whose component changes every 32 lines, and the level's store, run from
// assembled scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/line_table_opcodes_fixture.h"
#include "wram/battle.h"

namespace colour_line_opcodes_test {

using namespace anim_command_driver;

constexpr uint32_t kSlot = 0x030;
constexpr uint32_t kScript = 0x5200;
constexpr uint32_t kLines = 151;

uint32_t Entry(uint32_t k) { return wram::kColourLineTable + 4 * k; }

class ColourLineOpcodes : public line_table_opcodes_fixture::LineTableOpcodeTest {
protected:
    ColourLineOpcodes() : LineTableOpcodeTest(kSlot, kScript) {}
    // Every byte of the 152 entries from the table's start marked with its own value.
    void MarkTable() {
        for (uint32_t x = 0; x < 4 * (kLines + 1); ++x) SetB(wram::kColourLineTable + x, 0x11 + x);
    }
    static uint8_t Mark(uint32_t x) { return static_cast<uint8_t>(0x11 + x); }
    static uint8_t Colour(uint32_t k) { return B(Entry(k) + 2); }
    // The wave's colour bytes of lines 1-150.
    static std::vector<uint8_t> Colours() {
        std::vector<uint8_t> out;
        for (uint32_t k = 1; k < kLines; ++k) out.push_back(Colour(k));
        return out;
    }
    // Only the colour bytes of lines 0-150 changed.
    void ExpectOnlyColourBytesWritten(const char* what) {
        for (uint32_t k = 0; k <= kLines; ++k)
            for (uint32_t b : {0u, 1u, 3u}) ASSERT_EQ(B(Entry(k) + b), Mark(4 * k + b)) << what << " line " << k;
        EXPECT_EQ(B(Entry(kLines) + 2), Mark(4 * kLines + 2)) << what << ": the entry behind kept";
    }
};

// The reset makes every line's colour neutral (0xE0) and leaves the settings bytes in front
// of each colour byte, the byte behind it and the entry past the table as they were.
TEST_F(ColourLineOpcodes, ResetMakesTheColourByteOfEveryLineNeutral) {
    MarkTable();
    Run({"op 37"});
    for (uint32_t k = 0; k < kLines; ++k) ASSERT_EQ(Colour(k), 0xE0) << "line " << k;
    ExpectOnlyColourBytesWritten("0x37");
    EXPECT_EQ(PointerOffset(), kScript + 2);
}

// Level 0, phase 0: the wave 0..15, 15..0 four times over in component 0x80, lines 129-150
// repeating lines 1-22.
TEST_F(ColourLineOpcodes, SingleComponentWaveRepeatsEvery32Lines) {
    MarkTable();
    Run({"op 39 00"});
    EXPECT_EQ(Colour(0), 0xE0);
    EXPECT_EQ(Colour(1), 0x80);
    EXPECT_EQ(Colour(16), 0x8F);
    EXPECT_EQ(Colour(17), 0x8F);
    EXPECT_EQ(Colour(32), 0x80);
    for (uint32_t k = 33; k < kLines; ++k) ASSERT_EQ(Colour(k), Colour(k - 32)) << "line " << k;
    EXPECT_EQ(Colour(150), Colour(22));
    EXPECT_EQ(wram::kColourLinePhase.Get(), 1);
    EXPECT_EQ(wram::kColourLineLevel.Get(), 0);
    ExpectOnlyColourBytesWritten("0x39");
    EXPECT_EQ(PointerOffset(), kScript + 3);
}

// The level is the sum of the stored level and the operand; a difference with bit 7 set
// shows as 0, and only bit 7 counts.
TEST_F(ColourLineOpcodes, SingleComponentLevelRisesAndCutsTheWave) {
    struct Case { uint8_t level, operand, phase; uint8_t line1, line16; uint8_t levelAfter; };
    const Case cases[] = {
        {0x10, 0x00, 0, 0x80, 0x80, 0x10},  // every difference negative
        {0x08, 0x08, 0, 0x80, 0x80, 0x10},  // the operand adds to the level
        {0x05, 0x00, 0, 0x80, 0x8A, 0x05},
        {0x90, 0x00, 0, 0xF0, 0x80 | 0x7F, 0x90},  // 0 - 0x90 = 0x70; 15 - 0x90 = 0x7F
        {0x00, 0x00, 0x23, 0x83, 0x8D, 0x00},  // the phase's low five bits: start at 3
    };
    for (const Case& c : cases) {
        PlaceScript(kScript, {0x00, 0x39, c.operand});
        SetPointer(kScript);
        wram::kColourLineLevel.Set(c.level);
        wram::kColourLinePhase.Set(c.phase);
        RunCommand0(kSlot);
        EXPECT_EQ(Colour(1), c.line1) << "level " << int(c.level) << " + " << int(c.operand);
        EXPECT_EQ(Colour(16), c.line16) << "level " << int(c.level) << " + " << int(c.operand);
        EXPECT_EQ(wram::kColourLineLevel.Get(), c.levelAfter);
        EXPECT_EQ(wram::kColourLinePhase.Get(), static_cast<uint8_t>(c.phase + 1));
    }
}

// Repeated runs move the wave on by a line each.
TEST_F(ColourLineOpcodes, EachWaveRunMovesTheWaveByOneLine) {
    for (const char* op : {"op 39 00", "op 33 00", "op 4B 00"}) {
        wram::kColourLinePhase.Set(0);
        wram::kColourLineLevel.Set(0);
        Run({op});
        const std::vector<uint8_t> first = Colours();
        wram::kColourLineLevel.Set(0);
        Run({op});
        const std::vector<uint8_t> second = Colours();
        for (uint32_t k = 0; k + 1 < 30; ++k) ASSERT_EQ(second[k] & 0x1F, first[k + 1] & 0x1F) << op << " line " << k + 1;
        EXPECT_EQ(wram::kColourLinePhase.Get(), 2) << op;
    }
}

// The component of the changing waves starts at the level's top bits and moves on at every
// wrap of the wave; the level and phase step by one.
TEST_F(ColourLineOpcodes, ComponentWavesChangeComponentAtEveryWrap) {
    struct Run_ { uint32_t from, to; uint8_t component; };
    struct Case { const char* name; const char* op; uint8_t level, phase; std::vector<Run_> runs; };
    const Case cases[] = {
        {"0x4B from component 1, phase 30", "op 4B 00", 0x20, 0x1E,
         {{1, 2, 0x60}, {3, 34, 0x20}, {35, 66, 0x60}, {131, 150, 0x20}}},
        {"0x33 from component 7", "op 33 00", 0xE0, 0x00, {{1, 32, 0x20}, {33, 64, 0x80}, {65, 96, 0x40}}},
        {"0x33 from component 0", "op 33 00", 0x00, 0x00,
         {{1, 32, 0x80}, {33, 64, 0x40}, {65, 96, 0x60}, {97, 128, 0x20}, {129, 150, 0xA0}}},
    };
    for (const Case& c : cases) {
        MarkTable();
        wram::kColourLineLevel.Set(c.level);
        wram::kColourLinePhase.Set(c.phase);
        Run({c.op});
        EXPECT_EQ(Colour(0), 0xE0) << c.name;
        for (const Run_& r : c.runs)
            for (uint32_t k = r.from; k <= r.to; ++k) ASSERT_EQ(Colour(k) & 0xE0, r.component) << c.name << " line " << k;
        EXPECT_EQ(wram::kColourLineLevel.Get(), static_cast<uint8_t>(c.level + 1)) << c.name;
        EXPECT_EQ(wram::kColourLinePhase.Get(), static_cast<uint8_t>(c.phase + 1)) << c.name;
        ExpectOnlyColourBytesWritten(c.name);
        EXPECT_EQ(PointerOffset(), kScript + 3) << c.name;
    }
}

// The operand is the level of the changing waves; the intensity rule is the one-component
// wave's.
TEST_F(ColourLineOpcodes, ComponentWaveLevelComesFromTheOperand) {
    wram::kColourLineLevel.Set(0x00);
    Run({"op 33 04"});
    EXPECT_EQ(Colour(1), 0x80);       // 0 - 4 cut to 0
    EXPECT_EQ(Colour(16), 0x80 | 11);  // 15 - 4
}

// 0x3A stores the level that 0x33 picks its first component from.
TEST_F(ColourLineOpcodes, StoredLevelPicksTheFirstComponent) {
    Run({"op 3A E0", "op 33 00"}, 2);
    EXPECT_EQ(Colour(1) & 0xE0, 0x20);
    EXPECT_EQ(Colour(33) & 0xE0, 0x80);
    EXPECT_EQ(wram::kColourLineLevel.Get(), 0xE1);
    EXPECT_EQ(PointerOffset(), kScript + 6);
}

}  // namespace colour_line_opcodes_test
