// The battle frame wait and its twin: the hold byte, the kept index registers, the member
// counters with their tile rows, the battle masks and the steps only one twin runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace frame_loop_wait_test {

using Wait = frame_loop_harness::FrameLoopTest;

constexpr uint32_t kHold = 0x0200E9C4;
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr uint32_t kLastStepFrame = 0x02003A6C;
constexpr uint32_t kStepCounter = 0x02003A3E;
constexpr uint32_t kPhase = 0x0200E9B0;
constexpr uint32_t kCounters = 0x0200202A;
constexpr uint32_t kUpperGlyphs = 0x0201BE00, kLowerGlyphs = 0x0201C000;
constexpr uint32_t kUpperRows = 0x0201C200, kLowerRows = 0x0201C300;

// Digit glyphs whose bytes tell the digit and the half: upper 0x10 + d, lower 0x20 + d.
void PlantGlyphs() {
    for (uint32_t d = 0; d < 10; ++d)
        for (uint32_t i = 0; i < 32; ++i) {
            EmuMapWrite8(kUpperGlyphs + 32 * d + i, 0x10 + d);
            EmuMapWrite8(kLowerGlyphs + 32 * d + i, 0x20 + d);
        }
}

// The 64-byte tile row as its two glyphs' first bytes, checking each glyph is whole.
std::vector<uint8_t> RowGlyphs(uint32_t row) {
    std::vector<uint8_t> out;
    for (uint32_t g = 0; g < 2; ++g) {
        const uint8_t first = EmuMapRead8(row + 32 * g);
        for (uint32_t i = 1; i < 32; ++i)
            if (EmuMapRead8(row + 32 * g + i) != first) return {};
        out.push_back(first);
    }
    return out;
}

TEST_F(Wait, TheHoldByteKeepsTheBattleLogicStill) {
    for (const uint8_t hold : {0x00, 0x03}) {
        SetB(kHold, hold);
        SetB(kFrameCounter, 0x10);
        SetB(kLastStepFrame, 0x80);
        SetW(kStepCounter, 0);
        EmuSetA(0x4242);
        EmuSetX(0x1234);
        EmuSetY(0x5678);
        frames = 0;
        const uint32_t stack = EmuStackPointer;
        BGfxWaitFrame();
        EXPECT_EQ(EmuStackPointer, stack);
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(W(kStepCounter), hold != 0 ? 0 : 1) << int(hold);
        if (hold != 0) { EXPECT_EQ(EmuGetA() & 0xFF, hold); }
        EXPECT_EQ(EmuGetX(), 0x1234u);
        EXPECT_EQ(EmuGetY(), 0x5678u);
    }
}

// The full twin also copies the party's display values into their records, brings one
// figure sheet up to date (the rotation moves on) and follows the monsters' vanishing mask.
TEST_F(Wait, TheTwinsRunTheirOwnPartySteps) {
    constexpr uint32_t kDisplayValues = 0x02002E78, kFigureRecordStatus = 0x02002EAE + 7;
    constexpr uint32_t kSheetRotation = 0x02007B4B;
    constexpr uint32_t kPresentMonsters = 0x02002F44, kVanishMask = 0x0200E9BB;
    SetW(kDisplayValues, 0x1234);
    SetW(kFigureRecordStatus, 0);
    SetB(kSheetRotation, 0);
    SetB(kPresentMonsters, 0x0F);
    SetB(kVanishMask, 0);
    SetB(kHold, 1);
    EmuSetX(0x1234);
    EmuSetY(0x5678);
    BGfxWaitFrame();
    EXPECT_EQ(W(kFigureRecordStatus), 0);
    EXPECT_EQ(B(kSheetRotation), 0);
    EXPECT_EQ(B(kVanishMask), 0);
    BGfxWaitFrameFull();
    EXPECT_EQ(W(kFigureRecordStatus), 0x1234);
    EXPECT_EQ(B(kSheetRotation), 1);
    EXPECT_EQ(B(kVanishMask), 0xF0);
    EXPECT_EQ(EmuGetX(), 0x1234u);
    EXPECT_EQ(EmuGetY(), 0x5678u);
    EXPECT_EQ(frames, 2);
}

TEST_F(Wait, CountersShowOneSlotEveryFourthPhase) {
    PlantGlyphs();
    struct Case {
        uint8_t phase, next;
        int slot;  // -1: none looked at
    };
    for (const Case c : {Case{0x05, 0x06, -1}, Case{0x08, 0x09, 2}, Case{0xFF, 0x00, -1}, Case{0x0C, 0x0D, 3}}) {
        Fill(kUpperRows, 0x200, 0x77);
        for (uint32_t s = 0; s < 4; ++s) SetB(kCounters + s, 13);
        SetB(kPhase, c.phase);
        BGfxUpdateMemberCounters();
        EXPECT_EQ(B(kPhase), c.next);
        for (uint32_t s = 0; s < 4; ++s) {
            const bool drawn = static_cast<int>(s) == c.slot;
            EXPECT_EQ(RowGlyphs(kUpperRows + 64 * s), drawn ? std::vector<uint8_t>({0x11, 0x12}) : std::vector<uint8_t>({0x77, 0x77}))
                << int(c.phase) << " slot " << s;
        }
    }
}

TEST_F(Wait, CounterRowsHoldTheDigitsOfTheCounterLessOne) {
    PlantGlyphs();
    struct Case {
        uint8_t counter;
        std::vector<uint8_t> upper, lower;
    };
    const std::vector<Case> cases = {
        {35, {0x13, 0x14}, {0x24, 0x23}},
        {1, {0x10, 0x10}, {0x20, 0x20}},
        {100, {0x19, 0x19}, {0x29, 0x29}},
        {200, {0x19, 0x19}, {0x29, 0x29}},  // past the glyph tables: shown as 99
        {0, {0x00, 0x00}, {0x00, 0x00}},    // nothing shown: both rows cleared
    };
    for (const Case& c : cases) {
        Fill(kUpperRows, 0x200, 0x77);
        SetB(kCounters + 1, c.counter);
        SetB(kPhase, 0x04);
        EmuSetA(0);
        BGfxUpdateMemberCounters();
        EXPECT_EQ(RowGlyphs(0x0201C240), c.upper) << int(c.counter);
        EXPECT_EQ(RowGlyphs(0x0201C340), c.lower) << int(c.counter);
        EXPECT_EQ(RowGlyphs(0x0201C200), std::vector<uint8_t>({0x77, 0x77})) << "slot 0 untouched";
        EXPECT_EQ(RowGlyphs(0x0201C280), std::vector<uint8_t>({0x77, 0x77})) << "slot 2 untouched";
    }
}

TEST_F(Wait, MasksTakeBitZeroOfEachPartyAndMonsterByte) {
    const uint8_t party[4] = {1, 0, 1, 1};
    for (uint32_t s = 0; s < 4; ++s) SetB(0x02007AE3 + s, party[s] | 0x10);
    // Monster k: equal low bits set its bit.
    const uint8_t a[6] = {0, 1, 1, 0, 3, 2}, b[6] = {0, 1, 0, 1, 1, 2};
    for (uint32_t k = 0; k < 6; ++k) {
        SetB(0x020080C7 + 2 * k, a[k]);
        SetB(0x02006151 + 2 * k, b[k]);
    }
    SetB(0x02002F50, 0xFF);
    SetB(0x02002F51, 0xFF);
    BGfxBuildBattleMasks();
    EXPECT_EQ(B(0x02002F50), 0x0D);
    EXPECT_EQ(B(0x02002F51), 0b110011);
}

}  // namespace frame_loop_wait_test
