// The steps around each repeat: the follow-up roll and its start, the attack's name entry,
// the redirection to marked combatants and the self knock-out mark.
#include <gtest/gtest.h>

#include <cstdint>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"

namespace battletest::attack_follow_ups_test {
namespace {

// Each test plants bytes in emulated work RAM, puts a combatant in X, calls one battle routine and
// reads the RAM back. The routines hand state to each other: the roll leaves a pending attack
// number that the start of the repeat consumes, and bits of the byte at kB2 record what has been
// done. Rows of a case table call Fresh first, so bits left by one row cannot decide the next.
constexpr uint32_t kPending = 0x02003400, kFollowUpByte = 0x02003A89, kRepeatCounter = 0x02003A70;
constexpr uint32_t kB2 = 0x020000B2, kCommand = 0x020000B5, kArgument = 0x020000B6, kMask = 0x020000B8;
constexpr uint32_t kTargeting = 0x020000BA, kTargetMode = 0x020000BB;
constexpr uint32_t kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4, kSplitPower = 0x020011A5;
constexpr uint32_t kPower = 0x020011A6, kFlags4 = 0x020011A7, kEffect = 0x020011A9, kStatusA = 0x020011AA;
constexpr uint32_t kNameKind = 0x02003412, kTargetMemory = 0x02003414, kScript = 0x02002D6E;
constexpr uint32_t kMarks = 0x02003E4C, kKnockOutMark = 0x02003205;

class AttackFollowUps : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        SetOwnBits();
    }
};

// The roll succeeds when the drawn byte is below 0x40: 0x3F pends, 0x40 does not. The byte 0x45
// leaves 5 pending, its value without bit 6, while 0x85 is not even rolled for. Command 0x16 draws
// only with its repeat counter at 0; command 0x02 also draws at 3.
TEST_F(AttackFollowUps, TheRollPendsAFollowUpWithChance64In256) {
    struct Case {
        uint8_t command, counter, followUp, drawn;
        bool draws, pends;
    } const cases[] = {
        {0x16, 1, 0x45, 0x00, false, false},  // the repeated weapon command waits for its last repeat
        {0x16, 0, 0x45, 0x3F, true, true},    {0x02, 3, 0x45, 0x3F, true, true},
        {0x02, 0, 0x45, 0x40, true, false},   {0x02, 0, 0x85, 0x00, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " counter " << int(c.counter) << " r " << int(c.drawn));
        Fresh();
        SetB(kCommand, c.command);
        SetB(kRepeatCounter, c.counter);
        SetB(kFollowUpByte, c.followUp);
        SetB(kPending, 0xFF);
        SetB(kB2, 0xFF);
        ForceNextRandom(c.drawn);
        BtlActRollFollowUpAttack();
        EXPECT_EQ(Draws(), c.draws ? 1 : 0);
        EXPECT_EQ(B(kPending), c.pends ? 0x05 : 0xFF);
        EXPECT_EQ(B(kRepeatCounter), c.counter + (c.pends ? 1 : 0));
        // Success clears bit 4 (0xFF to 0xEF), the bit by which BtlActStartFollowUpAction chooses
        // between new and kept targets.
        EXPECT_EQ(B(kB2), c.pends ? 0xEF : 0xFF);
    }
}

// The pending number is split into command and argument: 54 gives command 0x19 with argument 0 and
// 80 gives 80 - 54 = 26, while 5 goes to command 0x02 unchanged.
TEST_F(AttackFollowUps, APendingFollowUpBecomesTheAttackOfTheRepeat) {
    struct Case {
        uint8_t pending, command, argument;
    } const cases[] = {{54, 0x19, 0}, {80, 0x19, 26}, {5, 0x02, 5}};
    for (const Case& c : cases) {
        for (const bool keepTargets : {false, true}) {
            SCOPED_TRACE(testing::Message() << "attack " << int(c.pending) << " keep " << keepTargets);
            Fresh();
            SetB(kPending, c.pending);
            // The two values differ in bit 4 alone, which decides the targets. Bit 1 starts clear
            // in both, so the check below proves it gets set.
            SetB(kB2, keepTargets ? 0xFD : 0xED);
            SetW(kTargetMemory, 0xFFFF);
            EmuSetX(4);
            BtlActStartFollowUpAction();
            EXPECT_EQ(B(kCommand), c.command);
            EXPECT_EQ(B(kArgument), c.argument);
            EXPECT_EQ(B(kPending), 0xFF);
            EXPECT_EQ(B(kSplitPower), 0);
            EXPECT_EQ(B(kB2) & 0x02, 0x02);
            EXPECT_EQ(B(kFlags2) & 0x02, 0x02);
            if (keepTargets) {
                // Clearing bit 7 of this byte opens the target memory, so the repeat recalls the
                // earlier targets.
                EXPECT_EQ(B(kTargetMemory + 1), 0);
                EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
            } else {
                EXPECT_EQ(B(kTargetMemory + 1), 0xFF);
                EXPECT_EQ(B(kFlags2) & 0x0C, 0);
                EXPECT_EQ(B(kTargeting) & 0x0C, 0x0C);
                EXPECT_EQ(B(kTargetMode), 0x40);
            }
        }
    }
    // Nothing pending: nothing changes.
    Fresh();
    SetB(kPending, 0xFF);
    SetB(kCommand, 0x33);
    BtlActStartFollowUpAction();
    EXPECT_EQ(B(kCommand), 0x33);
}

// The low byte of each word shows its source: 0x21 is the argument, 0x07 the command, 0x44 the
// byte at 0x02003A7D. Kind 7 gives 0x55, the argument plus the attacker's 0x34; kind 6 shows both
// attacker bytes.
TEST_F(AttackFollowUps, TheNameEntryShowsTheValueOfItsKindOncePerAction) {
    struct Case {
        uint8_t kind;
        ScriptRecord entry;
    } const cases[] = {
        {0, {1, 0, 0x9921}}, {1, {1, 1, 0x0044}}, {2, {1, 2, 0x9921}},    {3, {1, 3, 0x9901}}, {4, {1, 4, 0x9921}},
        {5, {1, 5, 0x9907}}, {6, {0x11, 0x12, 0x9934}}, {7, {1, 0, 0x9955}}, {8, {1, 0, 0x9944}}, {9, {1, 9, 0x9901}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Fresh();
        SetB(kB2, 0xFF);
        SetB(kNameKind, c.kind);
        SetB(kCommand, 0x07);
        SetB(kArgument, 0x21);
        SetB(0x02003A7D, 0x44);
        SetB(0x020033A8 + 10, 0x12);
        SetB(0x020033A9 + 10, 0x34);
        // This 0x99 turns up as the high byte of each word except that of kind 1, where it is
        // zero.
        SetB(0x02003A2B, 0x99);
        SetB(0x02003A72, 0);
        SetB(kFlags1, 0xFF);
        EmuSetX(10);
        BtlActQueueAttackName();
        EXPECT_EQ(EmuGetX(), 10);
        EXPECT_EQ(B(0x02003A72), 4);
        EXPECT_EQ((ScriptRecord{B(kScript), B(kScript + 1), static_cast<uint16_t>(W(kScript + 2))}), c.entry);
        if (c.kind == 7) {
            EXPECT_EQ(B(0x02003A46) & 0x02, 0x02);
            EXPECT_EQ(B(kFlags1), 0xFD);
            EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
        }
        // The second name of the action queues nothing.
        BtlActQueueAttackName();
        EXPECT_EQ(B(0x02003A72), 4);
    }
    Fresh();
    SetB(kB2, 0xFF);
    SetB(kNameKind, 0xFF);
    SetB(0x02003A72, 0);
    BtlActQueueAttackName();
    EXPECT_EQ(B(0x02003A72), 0);
    // Bit 0 is used up even when kind 0xFF queues no entry.
    EXPECT_EQ(B(kB2), 0xFE);
}

// kSplitPower holds the total and each target gets the whole quotient: 100 / 3 = 33, the remainder
// lost. The mask bit is X / 2 up to X = 6 and X / 2 + 4 from 8 on, so 18, 14 and 2 give 0x2000 +
// 0x0800 + 0x0002 = 0x2802.
TEST_F(AttackFollowUps, RedirectionDividesThePowerAmongTheMarkedCombatants) {
    struct Case {
        std::vector<uint32_t> marked;
        uint16_t mask;
        uint8_t power;
    } const cases[] = {{{18, 14, 2}, 0x2802, 33}, {{6}, 0x0008, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask);
        Fresh();
        for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
        for (const uint32_t x : c.marked) SetB(kMarks + x, x == 2 ? 0x02 : 0x06);
        SetCombatant(16, {.status1 = 0x0080});
        // Marked but left out by status 0x0080; if it counted, the first case would give 100 / 4 =
        // 25.
        SetB(kMarks + 16, 0x04);
        SetB(kFlags2, 0x08);
        SetB(kSplitPower, 100);
        SetW(kStatusA, 0xFFFF);
        SetB(kFlags4, 0xFF);
        SetB(kEffect, 0x10);
        SetB(kB2, 0xFF);
        SetW(kMask, 0x0100);
        SetW(kTargetMemory, 0xFFFF);
        EmuSetX(4);
        BtlActRedirectToMarkedTargets();
        EXPECT_EQ(EmuGetX(), 4);
        EXPECT_EQ(W(kMask), c.mask);
        EXPECT_EQ(W(0x02003A30), 0x0100);  // the old targets are remembered
        EXPECT_EQ(B(kPower), c.power);
        EXPECT_EQ(W(kStatusA), 0);
        EXPECT_EQ(B(kFlags1), 0x60);
        EXPECT_EQ(B(kFlags2), 0x82);
        EXPECT_EQ(B(kFlags3), 0x21);
        EXPECT_EQ(B(kFlags4), 0xFC);
        EXPECT_EQ(B(kEffect), 0);
        EXPECT_EQ(B(kTargeting), 4);
        EXPECT_EQ(W(kTargetMemory), 0);
        EXPECT_EQ(B(kB2), 0xBF);
        // Bit 2 of every mark is used up, also of the combatant left out; bit 1 stays.
        for (const uint32_t x : c.marked) EXPECT_EQ(B(kMarks + x), 0x02) << x;
        EXPECT_EQ(B(kMarks + 16), 0);
    }
}

// Combatant 12 is present but shut out by its status, and 8 is absent. With no taker the mask,
// power and flags must stay untouched, yet the mark of 12 is still used up.
TEST_F(AttackFollowUps, WithNobodyToTakeItTheAttackStays) {
    for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
    SetCombatant(12, {.status2 = 0x0200});
    SetB(kMarks + 12, 0x04);
    SetCombatant(8, {.present = false});
    SetB(kMarks + 8, 0x04);
    SetB(kFlags2, 0x08);
    SetB(kPower, 77);
    SetW(kMask, 0x0100);
    EmuSetX(4);
    BtlActRedirectToMarkedTargets();
    EXPECT_EQ(W(kMask), 0x0100);
    EXPECT_EQ(B(kPower), 77);
    EXPECT_EQ(B(kFlags2), 0x08);
    EXPECT_EQ(B(kMarks + 12), 0);
    EXPECT_EQ(B(kMarks + 8), 0x04);  // not present: not looked at
    // Without bit 3 of the attack no mark is looked at.
    SetB(kFlags2, 0);
    SetB(kMarks + 12, 0x04);
    BtlActRedirectToMarkedTargets();
    EXPECT_EQ(B(kMarks + 12), 0x04);
}

// Bit 2 of the combatant's byte records that the mark was taken. The flag byte is zeroed between
// the calls, so a second 0x40 could only come from the second call.
TEST_F(AttackFollowUps, TheSelfKnockOutMarkIsUsedOnce) {
    SetB(kKnockOutMark + 6, 0x00);
    SetB(kFlags2, 0);
    EmuSetX(6);
    BtlActTakeSelfKnockOutMark();
    EXPECT_EQ(B(kKnockOutMark + 6), 0x04);
    EXPECT_EQ(B(kFlags2), 0x40);
    SetB(kFlags2, 0);
    BtlActTakeSelfKnockOutMark();
    EXPECT_EQ(B(kFlags2), 0);
}

}  // namespace
}  // namespace battletest::attack_follow_ups_test
