// The once-per-repeat special-effect table: its entry's registers, which values run a
// member, and what each member changes in the staged attack.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "native/random_table.h"
#include "special_effects_b_support.h"

namespace special_effects_b_test {
namespace {

using namespace effectbtest;
using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::MemoryDiff;
using battletest::Regs;

using SecondTable = EffectBTest;

// The values 0x00-0xB6 without a member in this table (each plus 1 as well).
const std::vector<uint8_t> kEmpty = {0x00, 0x06, 0x08, 0x10, 0x1A, 0x20, 0x24, 0x28, 0x2E, 0x3E, 0x40, 0x42,
                                     0x44, 0x46, 0x48, 0x4A, 0x4C, 0x56, 0x5A, 0x5C, 0x5E, 0x68, 0x6A, 0x6E,
                                     0x70, 0x72, 0x74, 0x76, 0x78, 0x7C, 0x7E, 0x80, 0x8A, 0x8C, 0x8E, 0x90,
                                     0x9C, 0x9E, 0xA4, 0xA6, 0xA8, 0xAA, 0xAC, 0xAE, 0xB6};

// Bit 0 is masked off before the search, so a value and the odd one above it get the same answer:
// 0x07 & 0xFE is 0x06, which is listed, while 0x05 gives 0x04, which is not. Values from 0xB8 are
// answered first because the list stops at 0xB6.
bool IsEmpty(uint32_t value) {
    if (value >= 0xB8) return true;
    for (const uint8_t e : kEmpty)
        if (e == (value & 0xFE)) return true;
    return false;
}

constexpr int kNoDraw = -1;

struct Row {
    const char* what;
    uint8_t value;
    int draw;  // the next random byte, or kNoDraw when the member draws nothing
    // Runs before the snapshot, so its writes do not count as changes, but the row's before values
    // must then be the ones it wrote: the 0x6C row that stores 0x80 in kFlags2 expects 0x80 to 0
    // there. It cannot set kEffect, which the loop writes afterwards.
    void (*prepare)();
    // The full list, compared for equality: a byte that changes without being listed fails the row
    // just like a listed one that stays. Word entries give the whole word even where one half
    // stays, as in 0x0103 to 0x0003.
    std::vector<Change> changes;
    uint32_t y = kAttacker;  // Y as the member leaves it
    uint32_t attacker = kAttacker;
};

constexpr uint32_t kRecord = kWorkAreaChange + kSlotRecords + 5;  // party member 2's first slot

// One row per member, and more where a condition decides; every other byte stays.
const Row kRows[] = {
    {"no effect", 0x00, kNoDraw, nullptr, {}},
    {"0x02 even draw: the take for every target", 0x02, 0x10, nullptr,
     {Byte(kCommand, 0, 6), Byte(kEffect, 0x02, 0xA4)}},
    {"0x02 with a command kept", 0x02, 0x10, [] { EmuMapWrite8(kCommand, 3); }, {Byte(kEffect, 0x02, 0xA4)}},
    {"0x02 odd draw", 0x02, 0x11, nullptr, {}},
    {"0x04", 0x04, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x20), Byte(kActionFlags, 0, 0x02)}},
    {"0x0A", 0x0A, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x08), Byte(kFlags3, 0, 0x02)}},
    {"0x0C", 0x0C, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x08), Byte(kFlags2, 0, 0x80), Byte(kFlags3, 0, 0x02)}},
    {"0x0E: 12 + 5 MP", 0x0E, 0x0D, nullptr,
     {Word(kScratch, 0, 17), Word(kMp + kAttacker, 500, 483), Byte(kActionFlagsB3, 0xFF, 0xFD)}},
    {"0x12: dice 2 and 5", 0x12, 0x41, nullptr,
     {Byte(kCommand, 0, 0x26), Byte(kArgument, 0x11, 0x0F), Byte(kArgument2, 0x22, 0x41), Word(kScratch, 0, 100),
      Byte(kFlags3, 0, 0x20), Word(kAmount, 0x1234, 100), Byte(kModifier, 0xFF, 0)}},
    {"0x14: missing HP + 1", 0x14, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x20), Word(kAmount, 0x1234, 0x1234 + 771)}},
    {"0x16 below 0x80: follow-up 0x65", 0x16, 0x7F, nullptr,
     {Byte(kPower, 0x0B, 0), Byte(kFollowUp, 0xFF, 0x65), Byte(kRepeatCounter, 1, 2)}},
    {"0x16 from 0x80", 0x16, 0x80, nullptr, {}},
    {"0x18", 0x18, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x20), Byte(kFlags3, 0, 0x01)}},
    {"0x1C at HP 1230: the first slot breaks", 0x1C, 0x00, nullptr,
     {Byte(kBreakCounter + 1, 0xFF, 0), Word(kScratch, 0, 5), Byte(kSlotPower + kAttacker, 0x30, 0),
      Byte(kMessage, 0xFF, 0x44), Byte(kRecord, 0x17, 0xFF), Byte(kRecord + 1, 0x66, 0xFF), Byte(kRecord + 3, 0x66, 0)}},
    {"0x1E: 28 + 5 MP", 0x1E, 0x0D, nullptr,
     {Word(kScratch, 0, 33), Word(kMp + kAttacker, 500, 467), Byte(kActionFlagsB3, 0xFF, 0xFD)}},
    {"0x22: the absorbing pool", 0x22, kNoDraw, nullptr, {Word(kAbsorbPool, 0, 1230)}},
    {"0x26: monster 8's status drops it", 0x26, kNoDraw, nullptr,
     {Word(kTargeted, 0x0103, 0x0003), Word(kHit, 0x0103, 0x0003), Byte(kTurnControl, 0, 0x10)}},
    {"0x2A: 1230 HP over 2 others", 0x2A, kNoDraw, nullptr,
     {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kHit, 0x0103, 0x0101), Word(kAmount, 0x1234, 615)}},
    {"0x2C: the attacker leaves", 0x2C, kNoDraw, nullptr,
     {Word(kTargeted, 0x0103, 0x0101), Word(kHit, 0x0103, 0x0101), Byte(kRemoved, 0, 0x02), Byte(kNote + kAttacker, 0, 1),
      Byte(kAdd1 + kAttacker, 0, 0x80), Byte(kAdd2 + kAttacker + 1, 0, 0x20), Word(kHp + kAttacker, 1230, 0),
      Word(kMp + kAttacker, 500, 0)}},
    {"0x30: the end request", 0x30, kNoDraw, nullptr, {Byte(kEndRequest, 0, 2)}},
    {"0x34", 0x34, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 1000)}},
    {"0x36", 0x36, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 1230)}},
    {"0x38: only combatant 0 has the status", 0x38, kNoDraw, nullptr, {Word(kHit, 0x0103, 0x0001)}},
    {"0x3A: 1234567", 0x3A, kNoDraw, nullptr, {Byte(kHitRate, 2, 7)}},
    {"0x3C: 0x0203FF / 11", 0x3C, kNoDraw, nullptr, {Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 0x2EE8)}},
    {"0x4E by a party member", 0x4E, kNoDraw, nullptr, {Byte(kCommand, 0, 0x22), Byte(kRecordFlags, 0, 0x10)}},
    {"0x4E by a monster", 0x4E, kNoDraw, nullptr, {}, 8, 8},
    {"0x50 on one target", 0x50, 0x00, [] { EmuMapWrite16(kHit, 0x0100); },
     {Word(kScratch, 0, 0x0100), Word(kDrawn, 0, 0x0100), Word(kDrawn + 2, 0, 0x0100), Word(kDrawn + 4, 0, 0x0100),
      Word(kDrawn + 6, 0, 0x0100)},
     0xFE},
    {"0x58", 0x58, kNoDraw, nullptr, {Byte(kRepeatCount, 0xFF, 7), Word(kExtraSet, 0, 0x0002)}},
    {"0x64", 0x64, kNoDraw, nullptr, {Byte(kTargeting, 0, 0x40), Byte(kEffect, 0x64, 0), Byte(kRepeatCounter, 1, 3)}},
    {"0x66: combatant 0 is stricken", 0x66, kNoDraw, nullptr,
     {Byte(kRecordFlags, 0, 0x10), Byte(kRecordActor, 0, 1), Word(kTargeted, 0x0103, 1), Word(kHit, 0x0103, 1),
      Word(kMask, 0x0103, 1)}},
    {"0x6C to MP", 0x6C, kNoDraw, nullptr, {Byte(kFlags2, 0, 0x80), Byte(kCommand, 0, 0x12)}},
    {"0x6C back to HP", 0x6C, kNoDraw, [] { EmuMapWrite8(kFlags2, 0x80); },
     {Byte(kFlags2, 0x80, 0), Byte(kPower, 0x0B, 0x02), Byte(kRepeatCounter, 1, 2)}},
    {"0x7A: missing HP", 0x7A, kNoDraw, nullptr, {Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 770)}},
    {"0x82", 0x82, kNoDraw, nullptr, {Word(kAmount, 0x1234, 0x091A)}},
    {"0x82 on 0xFFFF", 0x82, kNoDraw, [] { EmuMapWrite16(kAmount, 0xFFFF); }, {Word(kAmount, 0xFFFF, 0x7FFF)}},
    {"0x84", 0x84, kNoDraw, nullptr, {Word(kAmount, 0x1234, 0x048D)}},
    {"0x84 on 7", 0x84, kNoDraw, [] { EmuMapWrite16(kAmount, 7); }, {Word(kAmount, 7, 1)}},
    {"0x86: the special turn", 0x86, kNoDraw, nullptr, {Byte(kSpecialCount, 0xFF, 2), Byte(kSpecialCombatant, 0xFF, 2)}},
    {"0x86 with a special turn set", 0x86, kNoDraw, [] { EmuMapWrite8(kSpecialCount, 1); }, {Word(kMissed, 0, 0x0002)}},
    {"0x88: linked to combatant 0", 0x88, kNoDraw, nullptr,
     {Byte(kRecordFlags, 0, 0x10), Byte(kRecordActor, 0, 1), Word(kTargeted, 0x0103, 1), Word(kHit, 0x0103, 1),
      Word(kMask, 0x0103, 1), Byte(kFlags3, 0, 0x20)}},
    {"0x92: a random follow-up", 0x92, 0x00, nullptr, {Byte(kFollowUp, 0xFF, 54), Byte(kRepeatCounter, 1, 2)}},
    {"0x94", 0x94, 0x07, nullptr, {Byte(kArgument, 0x11, 0x7D), Byte(kRepeatCount, 0xFF, 3), Word(kExtraSet, 0, 2)}},
    {"0x96 without battle flag 0x04", 0x96, kNoDraw, nullptr, {}},
    {"0x96 with it", 0x96, kNoDraw, [] { EmuMapWrite8(kBattleFlags2, 0x04); },
     {Byte(kEffect, 0x96, 0), Word(kHit, 0x0103, 0), Byte(kMessage, 0xFF, 9)}},
    {"0x98", 0x98, kNoDraw, [] { EmuMapWrite8(kFlags2, 0xFF); }, {Byte(kFlags2, 0xFF, 0x7F)}},
    {"0x9A: the end request", 0x9A, kNoDraw, nullptr, {Byte(kEndRequest, 0, 2)}},
    {"0xA0 keeps at 149", 0xA0, 149, nullptr, {}},
    {"0xA0 misses all at 150", 0xA0, 150, nullptr, {Word(kHit, 0x0103, 0)}},
    {"0xA2: 300 of the party's money", 0xA2, kNoDraw, nullptr,
     {Long(kMoney, 1234567, 1234267), Word(kScratch, 0, 0xD687), Word(kProduct, 0, 600), Word(kPartial, 0, 2),
      Word(kAmount, 0x1234, 200)}},
    {"0xB0", 0xB0, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 2000)}},
    {"0xB2", 0xB2, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 9999)}},
    {"0xB4", 0xB4, kNoDraw, nullptr, {Byte(kFlags1, 0, 0x60), Byte(kModifier, 0xFF, 0), Word(kAmount, 0x1234, 1)}},
};

TEST_F(SecondTable, EachMemberChangesWhatItsRowStates) {
    // The expected figures follow from the staged values. In the 0x2A row the attacker's bit
    // 0x0002 leaves the hit set, 0x0103 to 0x0101, and 1230 HP over the two bits left is 615. In
    // the 0x3C row 0x0203FF is 132095, and 132095 / 11 with the rest dropped is 12008, 0x2EE8.
    for (const Row& row : kRows) {
        for (const uint8_t value : {row.value, static_cast<uint8_t>(row.value + 1)}) {
            SCOPED_TRACE(testing::Message() << row.what << " (value " << std::hex << int(value) << ")");
            Restage();
            if (row.prepare) row.prepare();
            // Run is called without this step further down and still runs its value, so it sets
            // the byte itself; writing it here first keeps that write out of the diff.
            SetB(kEffect, value);
            if (row.draw != kNoDraw) ForceNextRandom(static_cast<uint8_t>(row.draw));
            // Read after the draw is forced, since forcing one places the index just before the
            // wanted byte.
            const uint8_t index = B(kRandomIndex);
            std::vector<Change> changes = row.changes;
            // The effect byte is the value run; a row states the change of the even one.
            for (Change& c : changes)
                if (c.address == kEffect) c.before = value;
            const MemoryDiff diff;
            const uint32_t y = Run(value, row.attacker);
            EXPECT_EQ(ChangesSince(diff), Bytes(changes));
            EXPECT_EQ(y, row.y);
            // Rows that draw do not list the index among their changes, so the diff cannot show an
            // unwanted draw; it takes this separate comparison.
            if (row.draw == kNoDraw) { EXPECT_EQ(B(kRandomIndex), index); }
        }
    }
}

// Every value from 0 to 255 on the staged attack: the listed empty values and 0xB8 up
// change nothing; an odd value does exactly what the even value below it does.
TEST_F(SecondTable, ValuesWithoutMemberChangeNothingAndOddValuesRunTheEvenMember) {
    // Results of the pass before. The loop goes up by one from 0, so at an odd value these hold
    // what the even value below it did; another order or step would compare unrelated members.
    std::vector<ByteChange> even;
    uint32_t evenY = 0;
    for (uint32_t value = 0; value < 256; ++value) {
        SCOPED_TRACE(testing::Message() << "value " << std::hex << value);
        Restage();
        SetB(kEffect, value);
        // The same byte for both passes of a pair, so that a member that draws takes the same path
        // twice: 0x10 is even, so 0x02 and 0x03 both go on to write the effect byte.
        ForceNextRandom(0x10);
        const uint8_t index = B(kRandomIndex);
        const MemoryDiff diff;
        const uint32_t y = Run(static_cast<uint8_t>(value));
        std::vector<ByteChange> changes = diff.Changes();
        // The effect byte was set to the value run: compare it as the even one.
        for (ByteChange& c : changes)
            if (c.address == kEffect) c.before &= 0xFE;
        // An even value with a member meets neither branch: it has nothing to compare with here
        // and only supplies the reference for the odd value after it.
        if (IsEmpty(value)) {
            EXPECT_EQ(changes, std::vector<ByteChange>{});
            EXPECT_EQ(y, kAttacker);
            EXPECT_EQ(B(kRandomIndex), index);
        } else if (value & 1) {
            EXPECT_EQ(changes, even);
            EXPECT_EQ(y, evenY);
        }
        even = changes;
        evenY = y;
    }
}

// The entry keeps X and the flags it was entered with and its stack balanced; A is not
// given back, and Y is what the member leaves.
TEST_F(SecondTable, TheEntryKeepsXAndTheCarryAndLeavesYToTheMember) {
    struct Case {
        uint8_t value;
        bool carry;
        uint16_t y;
    } const cases[] = {{0x00, false, kAttacker}, {0x00, true, kAttacker}, {0x84, true, kAttacker}, {0x50, false, 0xFE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << int(c.value) << " carry " << c.carry);
        Restage();
        SetB(kEffect, c.value);
        ForceNextRandom(0);
        // The attacker goes in through X, with A and Y at 0. Y still comes back as kAttacker for
        // value 0x00, so the entry itself copies X to Y whether or not a member runs, and with A
        // at 0 the value run has to come from the effect byte.
        const After after = CallUnderContract(BtlActRunSpecialEffectB, Regs(0, kAttacker, 0, c.carry),
                                              Contract().Reads(battletest::kXLo | battletest::kCarry)
                                                  .Keeps(battletest::kXLo | battletest::kCarry)
                                                  .Undefined(battletest::kA));
        EXPECT_EQ(after.regs.y, c.y);
    }
}

// 0x96 with its flag clear leaves the effect byte, so that every target then gets the
// per-target member 0x96; 0x02 and 0x64 rewrite it.
TEST_F(SecondTable, SomeMembersChooseWhatThePerTargetTableRuns) {
    Run(0x96);
    EXPECT_EQ(B(kEffect), 0x96);
    Restage();
    // An even draw is needed: with an odd one the member changes nothing and the effect byte would
    // stay 0x03.
    ForceNextRandom(0x10);
    Run(0x03);
    EXPECT_EQ(B(kEffect), 0xA4);
    Restage();
    Run(0x65);
    EXPECT_EQ(B(kEffect), 0);
}

// The member compares one random byte with 150 and clears the whole hit set from there on: 149
// leaves 0x0103 and 150 leaves 0, so 106 of the 256 bytes miss. Trying each byte fixes the border
// exactly.
TEST_F(SecondTable, MissEveryoneFromDraw150) {
    for (uint32_t draw = 0; draw < 256; ++draw) {
        Restage();
        ForceNextRandom(static_cast<uint8_t>(draw));
        Run(0xA0);
        EXPECT_EQ(W(kHit), draw < 150 ? 0x0103 : 0) << draw;
        EXPECT_EQ(Draws(), 1);
    }
}

// 0x52 draws twice: the first number's bits leave the party half, the second's the
// monster half.
TEST_F(SecondTable, HalfTheTargetsStay) {
    // A draw steps the index before it reads, so the forced 0xF1 is one past IndexBefore and the
    // second draw two past it. The cast wraps the sum back into the table: 254 + 2 reads entry 0.
    const uint8_t second = RandomTable[static_cast<uint8_t>(battletest::IndexBefore(0xF1) + 2)];
    ForceNextRandom(0xF1);
    Run(0x52);
    // Bits set in the drawn byte are taken out of the set: 0x03 & ~0xF1 is 0x02, so combatant 1
    // stays and combatant 0 goes.
    EXPECT_EQ(B(kHit), 0x02);
    // The monster half holds only bit 0 of the high byte, so one bit of the second draw decides
    // it. The 0x01 also cuts off the upper bits that ~ sets when second widens to int.
    EXPECT_EQ(B(kHit + 1), 0x01 & ~second);
    EXPECT_EQ(Draws(), 2);
}

// 0x50: four draws from the target set, each a member of it.
TEST_F(SecondTable, FourDrawsFromTheTargets) {
    // The hit set has three bits and there are four draws, so at least one target must come up
    // twice: a pick does not take its target out. The one-target row of kRows goes further and
    // expects 0x0100 in each of the four words.
    ForceNextRandom(0x00);
    // Y goes 6, 4, 2, 0 as the offset of the word written, and one more step of 2 gives -2, which
    // is 0xFE in eight bits. That ends the loop and is what stays in Y.
    EXPECT_EQ(Run(0x50), 0xFEu);
    // The first draw (Y = 6) takes the lowest bit for a draw of 0.
    EXPECT_EQ(W(kDrawn + 6), 0x0001);
    for (uint32_t y = 0; y < 8; y += 2) {
        const uint16_t pick = W(kDrawn + y);
        EXPECT_TRUE(pick == 0x0001 || pick == 0x0002 || pick == 0x0100) << y << ": " << pick;
    }
    EXPECT_EQ(Draws(), 4);
}

}  // namespace
}  // namespace special_effects_b_test
