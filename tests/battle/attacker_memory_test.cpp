// What a target remembers of its attackers, the self knock-out, the reserved display
// entry, the boost steps and the aligned-target marks.
#include "attack_resolution_support.h"
#include "machine/cpu_ops.h"

namespace {

using namespace resolvetest;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::IndexBefore;
using battletest::Regs;
using AttackerMemory = ResolutionTest;
using AlignedMarks = ResolutionTest;

// Checks how battle routines record who hit whom, scale damage, reserve display entries and mark
// aligned targets. Small helpers put the inputs in memory and registers, run one routine and,
// where a result is needed, return it; Boost and Mark also check which registers are kept. The
// last-attacker byte ties several tests together: it holds the attacker's offset halved, with bit
// 7 as a mark that protects it from being replaced freely. Tests therefore set that byte first,
// because its old value decides what happens.
uint16_t Boost(uint16_t a, uint8_t n) {
    EmuMapWrite8(kBoost, n);
    const auto after = CallUnderContract(BtlActApplyBoostSteps, Regs(a, 0, 0x33),
                                         Contract().Reads(battletest::kA).Keeps(battletest::kY).Undefined(battletest::kX | battletest::kCarry));
    return after.regs.a;
}

// Steps add up rather than compound: 1000 with 3 steps is 1000 + 3 * 500 = 2500. The half is
// rounded down first, so 3 with 2 steps is 3 + 1 + 1 = 5, and 50000 + 25000 stops at 65535.
TEST_F(AttackerMemory, BoostStepsAddHalfEachAndSaturate) {
    struct Case {
        uint16_t a;
        uint8_t n;
        uint16_t want;
    } const cases[] = {{1000, 3, 2500}, {40000, 1, 60000}, {50000, 1, 65535}, {3, 2, 5}, {1000, 0, 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(Boost(c.a, c.n), c.want) << c.a << " x" << int(c.n);
        EXPECT_EQ(B(kBoost), 0);
    }
    // With these two bits set the value passes through unchanged and the step count stays at 3
    // instead of being used up.
    SetB(kB3, 0x10);
    SetB(kFlags1, 0x20);
    EXPECT_EQ(Boost(1000, 3), 1000);
    EXPECT_EQ(B(kBoost), 3);
}

void Hit(uint32_t x, uint32_t y) {
    EmuSetX(x);
    EmuSetY(y);
    BtlActRecordHitOnTarget();
}

TEST_F(AttackerMemory, SecondHitKeepsTheFirstAttackerOnACoinToss) {
    SetB(0x02003A7C, 0x21);
    SetB(0x020011A1, 0x44);
    for (const uint8_t coin : {0, 1}) {
        SetB(kLastAttacker + 6, 0x05);  // unmarked: the first hit always notes
        // In both bytes 0xFF means none. The first hit has an attack but no item and the second
        // the reverse, so the pairs checked below must come from different hits.
        SetB(0x02003410, 0x30);
        SetB(0x02003411, 0xFF);
        Hit(10, 6);
        EXPECT_EQ(B(kLastAttacker + 6), 0x85);
        SetB(0x02003410, 0xFF);
        SetB(0x02003411, 0x12);
        // Find a draw whose bit 0 is the coin.
        uint8_t v = coin;
        // Sets the index so that the next byte drawn is v, here the coin itself.
        SetB(kRandomIndex, IndexBefore(v));
        const uint8_t before = B(kRandomIndex);
        Hit(14, 6);
        // The marked byte costs exactly one draw. The cast keeps the difference right when the
        // index wraps from 255 to 0.
        EXPECT_EQ(static_cast<uint8_t>(B(kRandomIndex) - before), 1);
        // Coin 1 lets attacker 14 take over (14 / 2 = 7, marked 0x87); coin 0 keeps attacker 10 as
        // 0x85.
        EXPECT_EQ(B(kLastAttacker + 6), coin ? 0x87 : 0x85);
        // The action pair and the class pair hold the last attacker; the attack pair the
        // last whose action had an attack number, the item pair the last with an item.
        EXPECT_EQ(B(0x02003290 + 6), 14);
        EXPECT_EQ(B(0x02003D48 + 6), 0x21);
        // Still the first attacker, whatever the coin said: the second hit had no attack number,
        // so it must not touch this pair.
        EXPECT_EQ(B(0x02003291 + 6), 10);
        EXPECT_EQ(B(0x02003D49 + 6), 0x30);
        EXPECT_EQ(B(0x020032A4 + 6), 14);
        EXPECT_EQ(B(0x02003D5C + 6), 0x12);
        EXPECT_EQ(B(0x020032A5 + 6), 14);
        EXPECT_EQ(B(0x02003D5D + 6), 0x44);
    }
}

// Attacker 12 would be noted as 6, so a byte still at 0x83 shows that the mark blocked the write.
TEST_F(AttackerMemory, NoteAttackerNeverOverwritesAMarkedByte) {
    SetB(kLastAttacker + 4, 0x83);
    EmuSetX(12);
    EmuSetY(4);
    emu::Clc();
    BtlActNoteAttacker();
    EXPECT_EQ(B(kLastAttacker + 4), 0x83);

    // Without the mark the byte is replaced, and with the carry clear on entry the new value is
    // 0x06, itself unmarked.
    SetB(kLastAttacker + 4, 0x03);
    emu::Clc();
    BtlActNoteAttacker();
    EXPECT_EQ(B(kLastAttacker + 4), 0x06);
    const uint8_t before = B(kRandomIndex);
    // The byte is unmarked at this point, so the random variant writes at once, adds the mark
    // (0x86) and must not use up a draw.
    BtlActNoteAttackerRandomly();
    EXPECT_EQ(B(kLastAttacker + 4), 0x86);
    EXPECT_EQ(B(kRandomIndex), before);
}

TEST_F(AttackerMemory, SelfKnockOut) {
    SetB(kLastAttacker + 10, 0);
    SetW(0x02003DD4 + 10, 0x0102);
    // X and Y name the same combatant, making it its own attacker; the note becomes 0x80 + 10 / 2
    // = 0x85.
    EmuSetX(10);
    EmuSetY(10);
    emu::Sec();
    BtlActMarkSelfKnockOut();
    EXPECT_EQ(B(kLastAttacker + 10), 0x85);
    // Only bit 7 of the low byte is added: 0x02 becomes 0x82 and the high byte stays 0x01. The new
    // low byte is also left in A.
    EXPECT_EQ(W(0x02003DD4 + 10), 0x0182);
    EXPECT_EQ(EmuGetA() & 0xFF, 0x82);
}

// An entry is four bytes. The old end offset 0x18 is saved as the reserved position, the end moves
// to 0x1C, and the words at 0xB4 and 0xB6 are copied to the saved position.
TEST_F(AttackerMemory, ReservedEntryIsTheOneAppended) {
    SetB(0x02003A72, 0x18);
    SetW(0x020000B4, 0x0C06);
    SetW(0x020000B6, 0x7755);
    CallUnderContract(BtlActReserveDisplayEntry, Regs(), Contract().Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
    EXPECT_EQ(B(0x02003A71), 0x18);
    EXPECT_EQ(B(0x02003A72), 0x1C);
    EXPECT_EQ(W(0x02002D6E + 0x18), 0x0C06);
    EXPECT_EQ(W(0x02002D6E + 0x1A), 0x7755);
}

// ---- aligned marks ----------------------------------------------------------------------------

struct Marks {
    uint16_t set;
    // Separate from the set: a monster in arrangement 3 returns with carry set although nobody is
    // marked.
    bool carry;
};

Marks Mark(uint32_t x, uint8_t arrangement, uint8_t party, uint8_t monsters, bool physical = true) {
    EmuMapWrite8(kFlags1, physical ? 0x01 : 0x00);
    EmuMapWrite8(0x0200201F, arrangement);
    EmuMapWrite8(0x02002F50, party);
    EmuMapWrite8(0x02002F51, monsters);
    // Cleared so that a call that marks nobody reads back as 0 and not as the previous row's
    // result.
    EmuMapWrite16(kAligned, 0);
    const auto after = CallUnderContract(BtlActMarkAlignedTargets, Regs(0, x, 0),
                                         Contract().Reads(battletest::kXLo).Keeps(battletest::kX).Undefined(battletest::kA | battletest::kY));
    return {EmuMapRead16(kAligned), after.regs.carry};
}

// Targets whose orientation bit equals the attacker's are marked. Members use bits 0 to 3 and
// monsters bits 8 to 13: with monsters 0x14 and an attacker whose bit is clear, the others are
// 0x3F - 0x14 = 0x2B, stored as 0x2B00. Attacker 8 is the first monster, so its own bit is 0x01 of
// the monsters byte.
TEST_F(AlignedMarks, OrientationRuleBothWays) {
    struct Case {
        uint32_t x;
        uint8_t arrangement, party, monsters;
        bool physical;
        uint16_t set;
        bool carry;
    } const cases[] = {
        {8, 2, 0x00, 0x00, true, 0x000F, true},   // nobody oriented: every member
        {8, 2, 0x05, 0x01, true, 0x0005, true},   // attacker oriented: the oriented members
        {8, 2, 0x05, 0x02, true, 0x000A, true},   // attacker not oriented: the others
        {0, 3, 0x01, 0x14, true, 0x1400, true},   // party attacker: monsters
        {0, 3, 0x00, 0x14, true, 0x2B00, true},
        {8, 3, 0x00, 0x00, true, 0, true},        // a monster only in arrangement 2
        {0, 2, 0x00, 0x00, true, 0, false},       // a member only in arrangement 3
        {8, 1, 0x00, 0x00, true, 0, false},
        {8, 2, 0x00, 0x00, false, 0, false},      // not physical
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attacker " << c.x << " arrangement " << int(c.arrangement) << " party "
                                        << int(c.party) << " monsters " << int(c.monsters));
        const Marks m = Mark(c.x, c.arrangement, c.party, c.monsters, c.physical);
        EXPECT_EQ(m.set, c.set);
        EXPECT_EQ(m.carry, c.carry);
    }
}

}  // namespace
