// The per-target special effects that roll for something of the target's: a drawn value,
// an item or money, a link to a monster, the monster's own choice as the follow-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace special_effects_a_takes_test {
namespace {

using namespace battletest;

// Plants stats, items, statuses and draws in emulated memory, runs one special effect or its roll,
// and reads the outcome back from these addresses. The effects take the attacker in X and the
// target in Y and answer through shared bytes: the message, the skip and missed words, the return
// set and the attacker's reserved item. The roll answers in the carry flag instead. Looped effect
// tests call Fresh and then Prepare in each pass, and a forced draw comes after both.
constexpr uint32_t kEffect = 0x020011A9, kHitSet = 0x020000A4, kB4 = 0x020000B4, kB7 = 0x020000B7;
constexpr uint32_t kSkip = 0x02003A48, kMissed = 0x02003A5A, kMessage = 0x02003401;
constexpr uint32_t kShown = 0x02002F35, kShownAmount = 0x02002F38, kShownFlag = 0x02002F3A;
constexpr uint32_t kStaged = 0x02003A28, kReturnSet = 0x02003A8C, kLinkHolders = 0x02002F54;
constexpr uint32_t kFollowUp = 0x02003400, kStatsOverride = 0x02003417, kGold = 0x02001860;
constexpr uint32_t kDrawTable = 0x0862B23C, kFollowUpTable = 0x085F78EE;
constexpr uint32_t kLists = 0x0200205E;
// Per combatant (+ index).
constexpr uint32_t kStat = 0x02003B18, kOptions = 0x02003C45, kRecordFlags = 0x02003C80, kDrawByte = 0x02003C94;
// Combatant indexes are even, so two byte fields can share one word: kItems + 10 and kItems + 11
// are both items of combatant 10, and kLinkedMonster and kLinkedMember are neighbours in the same
// way.
constexpr uint32_t kItems = 0x02003308, kHitValue = 0x02003D48, kReserved = 0x020032F4, kPurse = 0x02003D98;
constexpr uint32_t kLinkedMonster = 0x020032B8, kLinkedMember = 0x020032B9, kFlags2 = 0x02003AA1;
constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8, kAdd1 = 0x02003DD4, kMonsterId = 0x02001FF9;

class SpecialEffectTake : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    // Loops repeat this after Fresh, because SetUp runs once per test, not once per case. The
    // 0x5555 markers sit in the hit values of targets 10 and 4: a failed take zeroes the low byte,
    // a successful one leaves 0x55.
    static void Prepare() {
        SetB(kReturnSet, 0);
        SetB(kLinkHolders, 0);
        SetW(kHitValue + 10, 0x5555);
        SetW(kHitValue + 4, 0x5555);
    }
    static void Run(uint8_t effect, uint32_t attacker, uint32_t target) {
        SetB(kEffect, effect);
        EmuSetX(attacker);
        EmuSetY(target);
        BtlActRunSpecialEffectA();
    }
    // The skip word must equal the target's bit exactly, so another combatant left out as well
    // would fail the check; the missed word may hold more bits. Member 4 owns 0x0004 and monster
    // 10 owns 0x0200.
    static bool LeftOut(uint32_t y) { return W(kSkip) == OwnBit(y) && (W(kMissed) & OwnBit(y)); }
    static void Roll(uint32_t x, uint32_t y, bool reduced) {
        EmuSetX(x);
        EmuSetY(y);
        if (reduced)
            emu::Sec();
        else
            emu::Clc();
        BtlActRollAgainstTarget();
    }
};

// ---- the roll of stat against stat -----------------------------------------------------------

TEST_F(SpecialEffectTake, TheRollComparesTheStatsAndKeepsXAndY) {
    struct Case {
        const char* what;
        uint8_t attacker, target;
        bool reduced;
        uint8_t draw;
        bool success;
        int draws;
    };
    // Below the target's stat, the rows fit a limit of attacker * 256 / target that the draw must
    // stay under. 20 against 40 gives 128, so 0x7F wins and 0x80 loses. The reduced form cuts 60
    // to 40 first: 30 * 256 / 40 is 192, and 0xBF (191) wins. A stat of 0 gives limit 0, which
    // even a draw of 0 is not under.
    const Case cases[] = {
        {"equal stats: no draw", 40, 40, false, 0xFF, true, 0},
        {"reduced form, target 1: no draw", 1, 1, true, 0xFF, true, 0},
        {"target 0: no draw", 0, 0, false, 0xFF, true, 0},
        {"half: draw below 128", 20, 40, false, 0x7F, true, 1},
        {"half: draw 128", 20, 40, false, 0x80, false, 1},
        {"reduced: 40 against 60 x 2/3", 30, 60, true, 0xBF, true, 1},
        {"no stat: never", 0, 40, false, 0x00, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetB(kStat + 4, c.attacker);
        SetB(kStat + 12, c.target);
        ForceNextRandom(c.draw);
        // Carry works both ways: set on entry it selects the reduced form, clear on return it
        // means success. A caller may go on using X and Y afterwards, but not A.
        const After after = CallUnderContract(
            BtlActRollAgainstTarget, Regs(0, 4, 12, c.reduced),
            Contract().Reads(kXLo | kYLo | kCarry).Keeps(kX | kY).Undefined(kA));
        EXPECT_EQ(after.regs.carry, !c.success);
        EXPECT_EQ(Draws() % 256, c.draws);
    }
}

// ---- the draw ---------------------------------------------------------------------------------

TEST_F(SpecialEffectTake, ADrawFromAPartyMemberMisses) {
    Run(0x24, 2, 4);
    EXPECT_TRUE(LeftOut(4));
    EXPECT_EQ(Draws(), 0);
}

TEST_F(SpecialEffectTake, ADrawShowsItsValueAndHandsItToTheAttackerByClassChance) {
    struct Case {
        const char* what;
        uint8_t drawByte;
        bool (*chance)(uint8_t);  // the third draw
        bool success;
    };
    // The draw byte packs the class in its top three bits and the group in the low five: 0x61 is
    // class 3, group 1. The class sets the limit for the third draw: 255 for class 0, 0x40 for
    // class 3, 0 for class 7.
    const Case cases[] = {
        {"class 0, group 31: 254 passes", 0x1F, [](uint8_t r) { return r == 0xFE; }, true},
        {"class 0 fails only on 255", 0x1F, [](uint8_t r) { return r == 0xFF; }, false},
        {"class 3 below 0x40", 0x61, [](uint8_t r) { return r == 0x3F; }, true},
        {"class 3 at 0x40", 0x61, [](uint8_t r) { return r == 0x40; }, false},
        {"class 7 never, not even on 0", 0xE0, [](uint8_t r) { return r == 0x00; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        const uint32_t group = c.drawByte & 0x1F;
        PlantRom(kDrawTable + 4 * group, {{0, 0xA0}, {1, 0xA1}, {2, 0xA2}, {3, 0xA3}});
        SetB(kDrawByte + 10, c.drawByte);
        SetW(kStaged + 2, 0x7766);
        SetB(0x02003A71, 0);  // the reserved entry, and one entry after it
        SetB(0x02003A72, 4);
        // The condition is on the third draw, the chance; the first two may be anything and are
        // read back from d to work out the entry. An odd first draw and an even second one pick
        // entry 2, value 0xA2.
        const std::vector<uint8_t> d = ForceDrawsWhere(3, [&](const std::vector<uint8_t>& next) { return c.chance(next[2]); });
        Run(0x24, 2, 10);
        // Two random bits pick one of the group's four entries.
        const uint8_t value = 0xA0 + (d[0] & 1) * 2 + (d[1] & 1);
        EXPECT_EQ(Draws(), 3);
        EXPECT_EQ(B(kShown), value);
        EXPECT_EQ(B(kShown + 1), 0);
        // The draw is shown whether or not it succeeds: the reserved entry rewritten with
        // 0x1D02, then the action's display words appended.
        const std::vector<ScriptRecord> script = Script();
        ASSERT_GE(script.size(), 2u);
        EXPECT_EQ(script[0], (ScriptRecord{0x02, 0x1D, 0x7766}));
        EXPECT_EQ(script[1].command, B(kB4));
        EXPECT_EQ(LeftOut(10), !c.success);
        // From here on the outcome counts: success stores the value with the attacker, adds the
        // attacker's bit to the return set and asks for status 0x80 on the target.
        EXPECT_EQ(B(kReserved + 2), c.success ? value : 0xFF);
        EXPECT_EQ(B(kReturnSet), c.success ? 0x02 : 0);
        EXPECT_EQ(B(kAdd1 + 10), c.success ? 0x80 : 0);
    }
}

// ---- the take --------------------------------------------------------------------------------

TEST_F(SpecialEffectTake, APartyMemberTakesAnItemOrFailsWithItsMessage) {
    struct Case {
        const char* what;
        uint8_t first, second;
        uint8_t attacker, target, options;
        int alreadyTaken;
        uint8_t pick;     // the draw that picks the item byte
        int percent;  // the percent roll's result; -1: no roll
        uint8_t message;
        uint8_t item;  // 0xFF: nothing taken
    };
    // The rows fit a chance of d = attacker + 50 - target. 100 against 140 gives 10, so 9 passes
    // and 10 fails; option value 1 doubles the limit to 20, so 19 passes. 100 against 151 gives -1
    // and fails outright, while 100 against 22 gives 128 and needs no roll. An attacker of 205
    // needs none either, even against 255. Message 1 means nothing to take, 2 a failure, 3 a
    // success.
    const Case cases[] = {
        {"no items", 0xFF, 0xFF, 100, 10, 0, 0, 0x80, -1, 1, 0xFF},
        {"strong attacker: no percent roll", 0x11, 0x22, 205, 255, 0, 0, 0x20, -1, 3, 0x22},
        {"first byte picked one time in eight", 0x11, 0x22, 205, 255, 0, 0, 0x1F, -1, 3, 0x11},
        {"the picked byte is empty", 0xFF, 0x22, 205, 255, 0, 0, 0x1F, -1, 2, 0xFF},
        {"target far stronger", 0x11, 0x22, 100, 151, 0, 0, 0x80, -1, 2, 0xFF},
        {"difference of 128 or more: no percent roll", 0x11, 0x22, 100, 22, 0, 0, 0x80, -1, 3, 0x22},
        {"d = 10: 9 of 100 passes", 0x11, 0x22, 100, 140, 0, 0, 0x80, 9, 3, 0x22},
        {"d = 10: 10 of 100 fails", 0x11, 0x22, 100, 140, 0, 0, 0x80, 10, 2, 0xFF},
        {"d = 10 doubled: 19 of 100 passes", 0x11, 0x22, 100, 140, 1, 0, 0x80, 19, 3, 0x22},
        {"second take in one command", 0x11, 0x22, 205, 255, 0, 1, 0x80, -1, 2, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetB(kItems + 10, c.first);
        SetB(kItems + 11, c.second);
        SetB(kStat + 2, c.attacker);
        SetB(kStat + 10, c.target);
        SetB(kOptions + 2, c.options);
        // The manager's action flag: set when this command already took an item.
        if (c.alreadyTaken)
            BCmdSetActionFlag();
        else
            BCmdClearActionFlag();
        // The percent roll comes first, scaled as draw * 100 / 256, so 24 and 25 both count as 9.
        // The draw after it picks the item, and 0x20 or more means the second byte. Without a
        // percent roll the pick is the first draw, so one forced value is enough.
        if (c.percent >= 0)
            ForceDrawsWhere(2, [&](const std::vector<uint8_t>& d) { return d[0] * 100 / 256 == c.percent && d[1] >= 0x20; });
        else
            ForceNextRandom(c.pick);
        Run(0xA4, 2, 10);
        EXPECT_EQ(B(kMessage), c.message);
        EXPECT_EQ(W(kSkip), 0);  // a failed take does not leave the target out
        EXPECT_EQ(BCmdTestActionFlag(), c.item != 0xFF || c.alreadyTaken ? 1 : 0) << "a take marks the command";
        if (c.item == 0xFF) {
            EXPECT_EQ(B(kHitValue + 10), 0);
            EXPECT_EQ(B(kItems + 10), c.first);
            EXPECT_EQ(B(kItems + 11), c.second);
            EXPECT_EQ(B(kReserved + 2), 0xFF);
        } else {
            EXPECT_EQ(B(kHitValue + 10), 0x55);
            EXPECT_EQ(B(kShown), c.item);
            EXPECT_EQ(B(kShown + 1), 0);
            EXPECT_EQ(B(kReserved + 2), c.item);
            EXPECT_EQ(B(kReturnSet), 0x02);
            // Both item bytes are emptied although one item was taken, which leaves the target in
            // the state of the "no items" case.
            EXPECT_EQ(W(kItems + 10), 0xFFFF);
        }
    }
}

// A monster takes money: the pending spender is answered as the party's purse would answer.
TEST_F(SpecialEffectTake, AMonsterTakesMoneyIntoItsPurse) {
    struct Case {
        const char* what;
        uint8_t draw;
        uint32_t gold;
        uint16_t purse;
        uint8_t message;
        uint16_t purseAfter, shown;
    };
    // Stat 1 asks for 276, more than the gold planted in any row, so a successful take gets all of
    // it. 0xFFF0 + 0x20 would overflow 16 bits; the purse stops at 0xFFFF while the shown amount
    // is still 0x20.
    const Case cases[] = {
        {"all of a smaller purse, capped", 0x00, 0x20, 0xFFF0, 0x3F, 0xFFFF, 0x20},
        {"some", 0x10, 0x30, 0x0100, 0x3F, 0x0130, 0x30},
        {"no money", 0x00, 0, 0x0100, 1, 0x0100, 0},
        {"one time in four it fails", 0xC0, 0x30, 0x0100, 2, 0x0100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetB(kStat + 12, 1);  // asks for 0x0114
        EmuMapWrite8(kGold, c.gold);
        EmuMapWrite8(kGold + 1, 0);
        EmuMapWrite8(kGold + 2, 0);
        SetW(kPurse + 12, c.purse);
        SetW(kShownAmount, 0);
        // The 0x77 makes the clearing visible: the flag must end at 0 even in the rows where no
        // money moves.
        SetB(kShownFlag, 0x77);
        ForceNextRandom(c.draw);
        Run(0xA4, 12, 4);
        EXPECT_EQ(B(kMessage), c.message);
        EXPECT_EQ(W(kPurse + 12), c.purseAfter);
        EXPECT_EQ(W(kShownAmount), c.shown);
        EXPECT_EQ(B(kShownFlag), 0);
        EXPECT_EQ(B(kHitValue + 4), c.message == 0x3F ? 0x55 : 0);
        EXPECT_EQ(W(kSkip), 0);
    }
}

// ---- the link -----------------------------------------------------------------------------------

TEST_F(SpecialEffectTake, ALinkIsRefusedWithMessage4BeforeAnyDraw) {
    struct Case {
        const char* what;
        uint32_t target;
        void (*set)();
    };
    // Each row breaks one condition alone; the first needs no setup because its target index is
    // enough. A refusal shows message 4, while a lost roll in the next test leaves the message at
    // 0xFF.
    const Case cases[] = {
        {"a party target", 4, nullptr},
        {"record bit 7", 10, [] { SetB(kRecordFlags + 10, 0x80); }},
        {"a first-word status", 10, [] { SetW(kStatus1 + 10, 0x0002); }},
        {"a second-word status", 10, [] { SetW(kStatus2 + 10, 0x0100); }},
        {"already linked", 10, [] { SetB(kLinkedMember + 10, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        if (c.set) c.set();
        SetB(0x020000BE, 0);
        Run(0xA6, 2, c.target);
        EXPECT_EQ(Draws(), 0);
        EXPECT_EQ(B(kMessage), 4);
        EXPECT_TRUE(LeftOut(c.target));
        EXPECT_EQ(B(kLinkedMonster + 2), 0xFF);
    }
}

TEST_F(SpecialEffectTake, ALinkWonByTheRollJoinsTheMemberToTheMonsterAndRebuildsItsList) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won);
        Fresh();
        Prepare();
        SetB(kStat + 2, 20);
        SetB(kStat + 10, 40);
        for (uint32_t i = 0; i < 48; ++i) SetB(kLists + i, 0x5A);
        // 20 against 40 puts the plain limit at 128, so 0x10 is clearly under it and 0xF0 clearly
        // over.
        ForceNextRandom(won ? 0x10 : 0xF0);
        Run(0xA6, 2, 10);
        EXPECT_EQ(LeftOut(10), !won);
        EXPECT_EQ(B(kMessage), 0xFF);
        EXPECT_EQ(B(kLinkedMonster + 2), won ? 10 : 0xFF);
        EXPECT_EQ(B(kLinkedMember + 10), won ? 2 : 0xFF);
        EXPECT_EQ(B(kLinkHolders), won ? 0x02 : 0);
        // Offset 3 is the high byte of member 2's second status word, so 0x10 here is bit 12 of
        // that word.
        EXPECT_EQ(B(kStatus2 + 3), won ? 0x10 : 0);
        EXPECT_EQ(B(kFlags2 + 10), won ? 0x40 : 0);
        // Member 2's twelve bytes were written; the other members' stay.
        bool written = false;
        for (uint32_t i = 12; i < 24; ++i) written = written || B(kLists + i) != 0x5A;
        EXPECT_EQ(written, won);
        EXPECT_EQ(B(kLists + 11), 0x5A);
        EXPECT_EQ(B(kLists + 24), 0x5A);
    }
}

// ---- the monster's own choice ------------------------------------------------------------------

TEST_F(SpecialEffectTake, AMonstersChoiceBecomesTheFollowUp) {
    struct Case {
        const char* what;
        uint16_t monster;
        uint8_t draw;
        uint32_t index;
    };
    // The table has two bytes per monster number, the rare choice first: 0x0012 doubles to 0x24,
    // and a draw of 0x40 or more adds 1. Doubling 0xFFFF within 16 bits gives 0xFFFE, so its
    // common choice is at 0xFFFF.
    const Case cases[] = {
        {"rare below 0x40", 0x0012, 0x3F, 0x24},
        {"common from 0x40", 0x0012, 0x40, 0x25},
        {"the last monster number stays in the image", 0xFFFF, 0xFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        // Equal stats win the roll without a draw, so the single draw counted below is the one
        // between rare and common.
        SetB(kStat + 2, 40);
        SetB(kStat + 14, 40);
        SetW(kMonsterId + 14, c.monster);
        PlantRom(kFollowUpTable + c.index, {{0, 0x9C}});
        ForceNextRandom(c.draw);
        Run(0xAA, 2, 14);
        EXPECT_EQ(Draws(), 1);
        EXPECT_EQ(B(kStatsOverride), 14);
        EXPECT_EQ(B(kB7), 3);
        EXPECT_EQ(B(kFollowUp), 0x9C);
        EXPECT_EQ(W(kSkip), 0);
    }
}

TEST_F(SpecialEffectTake, AMonstersChoiceMissesOnPartyTargetsRecordBit5AndALostRoll) {
    struct Case {
        const char* what;
        uint32_t target;
        uint8_t recordFlags, attackerStat, draw;
        uint8_t message;
    };
    // In the last row 20 against 40 gives limit 128, and 0x80 just loses. That also pins the plain
    // form of the roll: the reduced form would cut 40 to 26, raise the limit to 196 and let this
    // draw win.
    const Case cases[] = {
        {"party target", 4, 0, 40, 0, 0xFF},
        {"record bit 5", 14, 0x20, 40, 0, 4},
        {"lost roll", 14, 0, 20, 0x80, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetB(kStat + 2, c.attackerStat);
        SetB(kStat + c.target, 40);
        SetB(kRecordFlags + c.target, c.recordFlags);
        ForceNextRandom(c.draw);
        Run(0xAA, 2, c.target);
        EXPECT_TRUE(LeftOut(c.target));
        EXPECT_EQ(B(kMessage), c.message);
        EXPECT_EQ(B(kFollowUp), 0xFF);
        EXPECT_EQ(B(kStatsOverride), 0xFF);
    }
}

}  // namespace
}  // namespace special_effects_a_takes_test
