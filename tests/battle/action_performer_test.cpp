// The action performer: its order of steps and resets, the display script appenders, the
// reaction pass, the idle monster bits and the combatants brought in or taken out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixture.h"
#include "battle_ui/battle_cmd.h"
#include "display_script_watch.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "native/random_table.h"


namespace battletest::action_performer_test {
namespace {

constexpr uint32_t kScriptOffset = 0x02003A72, kStaged = 0x02003A28;
constexpr uint32_t kFollowUpHead = 0x020032CD, kRecordedAttacker = 0x020032E0, kReactionBlock = 0x02003269;
constexpr uint32_t kForced = 0x02003A56, kOpenTargets = 0x020033FE, kPassEnabled = 0x0200341A;
constexpr uint32_t kTargetMask = 0x020000B8, kFlags2 = 0x020000B1, kAttackFlags1 = 0x020011A2;

class ActionPerformer : public ActionTest {};

struct Seen {
    uint16_t savedPower = 0xAAAA;
    uint8_t b0 = 0, b2 = 0, b3 = 0, b4 = 0, bd = 0, a89 = 0, ec9 = 0, a8e = 0, repeat = 0, flagAtPlay = 1;
    std::vector<uint8_t> slots;
    std::vector<uint8_t> records;  // the action records' counters and target words
};
// The action records' state that each action starts from zero: the script and record
// offsets, the repeat counter, the display word and the two target words.
constexpr uint32_t kRecordState[] = {0x02003A72, 0x02003A70, 0x02003A32, 0x02003A33, 0x02003A34, 0x02003A35,
                                     0x02003A30, 0x02003A31, 0x02003A4E, 0x02003A4F};
Seen g_seen;

// The state the command's action ends with, seen at the play of its display script.
void SeeAtPlay() {
    g_seen = {};
    g_seen.savedPower = BtlActSavedPowerFlag;
    g_seen.b0 = EmuMapRead8(0x020000B0), g_seen.b2 = EmuMapRead8(0x020000B2), g_seen.b3 = EmuMapRead8(0x020000B3), g_seen.b4 = EmuMapRead8(0x020000B4);
    g_seen.bd = EmuMapRead8(0x020000BD), g_seen.a89 = EmuMapRead8(0x02003A89), g_seen.ec9 = EmuMapRead8(0x02003EC9), g_seen.a8e = EmuMapRead8(0x02003A8E);
    g_seen.repeat = EmuMapRead8(0x02003405);
    for (uint32_t i = 0; i < 16; ++i) g_seen.slots.push_back(EmuMapRead8(0x02003410 + i));
    for (uint32_t a : kRecordState) g_seen.records.push_back(EmuMapRead8(a));
    g_seen.flagAtPlay = static_cast<uint8_t>(BCmdTestActionFlag());
}

TEST_F(ActionPerformer, RunsTheCommandAfterTheResetsAndEndsPlaysAndRefreshesInOrder) {
    SetB(0x020000B0, 0x01);
    for (uint32_t a : {0x020000B2u, 0x020000B3u, 0x020000B4u}) SetB(a, 0);
    for (uint32_t a : {0x020000BDu, 0x02003A89u, 0x02003EC9u, 0x02003A8Eu}) SetB(a, 9);
    for (uint32_t i = 0; i < 16; ++i) SetB(0x02003410 + i, i);
    SetB(0x02003405, 3);
    SetW(0x02002F4C, 0);  // nobody to take out or bring in
    SetW(0x02002F4E, 0);
    // The quiet command only names its actor (Y) in the script; what else the action's
    // script and play find is what the resets left.
    SetB(0x020000B5, 4);
    SetW(0x02003A2A, 0x00AB);
    for (uint32_t a : kRecordState) SetB(a, 0x5A);
    BtlActSavedPowerFlag = 7;
    BCmdSetActionFlag();  // left by the action before
    EmuSetX(6);
    EmuFlags |= 1;
    battletest::DisplayScriptWatch::Start(SeeAtPlay);
    BtlActPerformAction();

    // The display plays the script last, after the command was dispatched.
    EXPECT_EQ(battletest::DisplayScriptWatch::Plays(), 1);
    EXPECT_EQ(g_seen.flagAtPlay, 0) << "the command was dispatched before the play";
    std::vector<uint8_t> records(std::size(kRecordState), 0);
    records[0] = 8;  // the script offset past the actor's record and the end record
    EXPECT_EQ(g_seen.records, records) << "the records reset before the command";
    EXPECT_EQ(g_seen.savedPower, 0);
    EXPECT_EQ(g_seen.b0, 0x11);
    EXPECT_EQ(g_seen.b2, 0xFF);
    EXPECT_EQ(g_seen.b3, 0xFF);
    EXPECT_EQ(g_seen.b4, 6);
    EXPECT_EQ(g_seen.bd | g_seen.a89 | g_seen.ec9 | g_seen.a8e, 0);
    EXPECT_EQ(g_seen.slots, std::vector<uint8_t>(16, 0xFF));
    EXPECT_EQ(g_seen.repeat, 0xFF) << "a repeat count left by an earlier action";
    EXPECT_EQ(B(0x02003417), 0xFF);
    EXPECT_EQ(EmuGetX(), 6);
    EXPECT_TRUE(EmuFlags & 1);
    ASSERT_EQ(Script().size(), 2u);
    EXPECT_EQ(Script()[0], (ScriptRecord{0x0E, 3, 0x00AB})) << "Y = the actor at the command";
    EXPECT_EQ(Script()[1].command, 0xFF);
    EXPECT_TRUE(ActionRecords().empty()) << "no attack, no action record";
}

// Commands without a handler and numbers above 51 run no handler; the action still ends
// its script with one end record and plays it.
TEST_F(ActionPerformer, ACommandWithoutHandlerStillEndsAndPlaysAnEmptyScript) {
    for (uint8_t command : {18, 31, 40, 49, 50, 51, 52, 127, 128, 255}) {
        Fresh();
        SetW(0x02002F4C, 0);
        SetW(0x02002F4E, 0);
        SetB(kScriptOffset, 0);
        SetB(0x02002D6E, 0x33);
        SetB(0x020000B5, command);
        EmuSetX(0xFF);  // an action of the global queue
        BCmdSetActionFlag();
        battletest::DisplayScriptWatch::Start();
        BtlActPerformAction();
        EXPECT_EQ(BCmdTestActionFlag(), 0) << int(command) << ": dispatched all the same";
        EXPECT_EQ(battletest::DisplayScriptWatch::Plays(), 1) << int(command);
        ASSERT_EQ(Script().size(), 1u) << int(command);
        EXPECT_EQ(Script()[0].command, 0xFF);
        EXPECT_EQ(EmuGetX(), 0xFF);
    }
}

TEST_F(ActionPerformer, AppendersKeepTheirRegistersAndAdvanceTheOffsetByFour) {
    SetB(kScriptOffset, 8);
    SetW(kStaged, 0x0503);
    SetW(kStaged + 2, 0xBEEF);
    CallUnderContract(BtlActQueueDisplayEntry, {}, Contract().Keeps(kA | kX | kY | kCarry));
    EXPECT_EQ(W(0x02002D6E + 8), 0x0503);
    EXPECT_EQ(W(0x02002D6E + 10), 0xBEEF);
    EXPECT_EQ(B(kScriptOffset), 12);

    SetB(kScriptOffset, 0);
    CallUnderContract(BtlActQueueDisplayWord, Regs(0x2A14), Contract().Reads(kA).Keeps(kA | kX | kY | kCarry));
    CallUnderContract(BtlActQueueDisplayByte, Regs(0x0009), Contract().Reads(kALo).Keeps(kA | kX | kY | kCarry));
    CallUnderContract(BtlActQueueDisplayWordKeepFlags, Regs(0x0106), Contract().Reads(kA).Keeps(kA | kX | kY | kCarry));
    EXPECT_EQ(B(kScriptOffset), 12);
    const std::vector<ScriptRecord> want{{0x14, 0x2A, 0xBEEF}, {0x09, 0x2A, 0xBEEF}, {0x06, 0x01, 0xBEEF}};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Script()[i], want[i]) << i << " (the byte appender repeats the first parameter)";
}

// A 65th record would wrap the one-byte offset and write over the start of the script.
TEST_F(ActionPerformer, TheScriptKeepsSixtyThreeRecordsAndItsEndRecord) {
    for (uint32_t i = 0; i < 70; ++i) {
        EmuSetA(0x0100 * (i & 0x3F) | 0x06);
        BtlActQueueDisplayWord();
    }
    EXPECT_EQ(BtlActGetDroppedDisplayRecords(), 7u);
    EmuSetA(0xFF);
    BtlActQueueDisplayByte();
    const std::vector<ScriptRecord> script = Script();
    ASSERT_EQ(script.size(), 64u);
    for (uint32_t i = 0; i < 63; ++i) EXPECT_EQ(script[i].first, i) << i;
    EXPECT_EQ(script[63].command, 0xFF);
    // A second end record lands on the first, never on the start.
    BtlActQueueDisplayByte();
    EXPECT_EQ(B(0x02002D6E), 0x06);
    EXPECT_EQ(B(kScriptOffset), 252);
}

// ---- reactions --------------------------------------------------------------------------

class Reactions : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Begin();
    }
    void Begin() {
        Fresh();
        SetB(0x02003A7B, 0x33);  // the argument byte left by earlier queueing
        SetB(kPassEnabled, 1);
    }
    // Combatant x present, allowed to react, its attacker recorded as `recorded`.
    static void Target(uint32_t x, uint8_t recorded) {
        SetCombatant(x, {});
        SetB(kReactionBlock + x, 0);
        SetB(kRecordedAttacker + x, recorded);
    }
};

TEST_F(Reactions, ACombatantReactsToItsRecordedAttacker) {
    struct Case {
        const char* name;
        uint8_t recorded;
        bool forced, fromQueue, enabled;
        std::vector<QueuedAction> want;
        bool openCleared;
    };
    const Case cases[] = {
        {"attacker 2", 0x81, false, false, true, {{0x1F, 0x33, 0x0002}}, true},
        {"attacker 2 from a queue", 0x81, false, true, true, {}, true},
        {"forced, from a queue", 0x81, true, true, true, {{0x1F, 0x33, 0x0002}}, true},
        {"itself", 0x84, false, false, true, {}, false},
        {"itself, forced", 0x84, true, false, true, {{0x1F, 0x33, 0x0000}}, false},
        {"not recorded this action", 0x01, false, false, true, {}, false},
        {"number 10 names no combatant", 0x8A, false, false, true, {}, false},
        {"number 0x7F of the set-up's fill", 0xFF, false, false, true, {}, false},
        {"pass disabled, forced", 0x81, true, false, false, {}, false},
    };
    for (const Case& c : cases) {
        Begin();
        Target(8, c.recorded);
        SetW(kForced, c.forced ? 0x0100 : 0);
        SetB(kFlags2, c.fromQueue ? 1 : 0);
        SetB(kPassEnabled, c.enabled ? 1 : 0);
        BtlActQueueReactions();
        EXPECT_EQ(OwnActions(8), c.want) << c.name;
        EXPECT_EQ(W(kOpenTargets), c.openCleared ? 0xFEFF : 0xFFFF) << c.name;
    }
}

TEST_F(Reactions, NoReactionWithAnActionListOrWhileAbsent) {
    Target(8, 0x81);
    SetB(kFollowUpHead + 8, 5);
    SetB(0x02003184 + 5, 5);
    Target(10, 0x81);
    SetCombatant(10, {.present = false});
    BtlActQueueReactions();
    EXPECT_EQ(OwnActions(8).size(), 1u) << "the entry already there";
    EXPECT_TRUE(OwnActions(10).empty());
}

// A member of character 8 or 12 with status bit 12 of its second word is no attacker for
// a target with bit 14 of its flag word.
TEST_F(Reactions, ACharacterEightOrTwelveAttackerWithTheStatusIsNotReactedTo) {
    for (int character : {8, 12, 9}) {
        Begin();
        SetMemberCharacter(1, character);
        Target(8, 0x81);
        SetB(0x02003AA1 + 8, 0x40);
        SetB(0x02003EF9 + 2, 0x10);
        BtlActQueueReactions();
        EXPECT_EQ(OwnActions(8).size(), character == 9 ? 1u : 0u) << character;
        EXPECT_EQ(W(kOpenTargets), character == 9 ? 0xFEFF : 0xFFFF) << character;
    }
}

TEST_F(Reactions, PartyRulesInOrder) {
    struct Case {
        const char* name;
        uint8_t recorded;  // member 2's attacker
        uint8_t mode, singledOut, suppressed, ability, random;
        uint16_t status1;
        bool physical;
        std::vector<QueuedAction> want;
        int draws;
    };
    const Case cases[] = {
        {"1: mode bit", 0x85, 0x01, 0xFF, 0, 0x02, 0x00, 0, true, {{7, 0x56, 0x0200}}, 0},
        {"magic attack", 0x85, 0x01, 0xFF, 0, 0x02, 0x00, 0, false, {}, 0},
        {"2: no monster in the mask", 0x80, 0x00, 0xFF, 0, 0x02, 0x00, 0, true, {}, 0},
        {"3: singled out, bits 01", 0x85, 0x00, 2, 0, 0x02, 0x01, 0, true, {{2, 0xFC, 0x0200}}, 1},
        {"3: singled out, bits 11", 0x85, 0x00, 2, 0, 0x02, 0x03, 0, true, {{2, 0xFD, 0x0200}}, 1},
        {"4: suppressed", 0x85, 0x00, 0xFF, 0x02, 0x02, 0x00, 0, true, {}, 0},
        {"4: no ability bit", 0x85, 0x00, 0xFF, 0, 0x01, 0x00, 0, true, {}, 0},
        {"5: draw of 0xC0", 0x85, 0x00, 0xFF, 0, 0x02, 0xC0, 0, true, {}, 1},
        {"6: a status that forbids it", 0x85, 0x00, 0xFF, 0, 0x02, 0xBF, 0x0002, true, {}, 1},
        {"7: fight back", 0x85, 0x00, 0xFF, 0, 0x02, 0xBF, 0x0001, true, {{0, 0, 0x0200}}, 1},
    };
    for (const Case& c : cases) {
        Begin();
        Target(2, c.recorded);
        SetB(kReactionBlock + 2, 0x80);  // no command 0x1F: the party rules decide
        SetW(0x02003EE4 + 2, c.status1);
        SetB(0x02003E4C + 2, c.mode);
        SetB(0x02003416, c.singledOut);
        SetB(0x02003419, c.suppressed);
        SetB(0x02003C58 + 2, c.ability);
        SetB(kAttackFlags1, c.physical ? 1 : 0);
        ForceNextRandom(c.random);
        BtlActQueueReactions();
        EXPECT_EQ(OwnActions(2), c.want) << c.name;
        EXPECT_EQ(Draws(), c.draws) << c.name;
    }
}

// Singled out with bit 0 of the draw clear goes on to the other rules with a second draw.
TEST_F(Reactions, ASingledOutMemberWithoutTheCounterDrawGoesOnToTheOtherRules) {
    Target(2, 0x85);
    SetB(kReactionBlock + 2, 0x80);
    SetB(0x02003416, 2);
    SetB(0x02003419, 0);
    SetB(0x02003C58 + 2, 0x02);
    SetB(kAttackFlags1, 1);
    ForceNextRandom(0x02);
    const uint8_t second = RandomTable[static_cast<uint8_t>(IndexBefore(0x02) + 2)];
    BtlActQueueReactions();
    EXPECT_EQ(Draws(), 2);
    const std::vector<QueuedAction> fightBack{{0, 0, 0x0200}};
    EXPECT_EQ(OwnActions(2), second < 0xC0 ? fightBack : std::vector<QueuedAction>());
}

// ---- idle monsters, bring-in and take-out ---------------------------------------------------

TEST_F(ActionPerformer, AnIdleMonsterLosesItsShownBit) {
    struct Case {
        const char* name;
        bool checked;
        uint8_t status2High, mode, head;
        bool cleared;
    };
    const Case cases[] = {
        {"taken out", true, 0x20, 0, 3, true},    {"mode bit 7", true, 0, 0x80, 3, true},
        {"no action list", true, 0, 0, 0xFF, true}, {"busy", true, 0, 0, 3, false},
        {"not checked", false, 0x20, 0x80, 0xFF, false},
    };
    for (const Case& c : cases) {
        SetB(0x02002F2F, 0x3F);
        SetB(0x02003A3A, c.checked ? 0x02 : 0);
        SetB(0x02003EF9 + 10, c.status2High);
        SetB(0x02003E4C + 10, c.mode);
        SetB(kFollowUpHead + 10, c.head);
        for (uint32_t x : {8u, 12u, 14u, 16u, 18u}) SetB(kFollowUpHead + x, 3);
        BtlActDropIdleMonsterBits();
        EXPECT_EQ(B(0x02002F2F), c.cleared ? 0x3D : 0x3F) << c.name;
    }
}

TEST_F(ActionPerformer, CombatantsAreBroughtInAndTakenOut) {
    SetW(0x02002F4E, 0x0202);  // monster 10 and member 2
    SetW(0x02002F4C, 0x0400);  // monster 12
    SetB(0x02002F2F, 0x04);
    SetW(0x02003EE4 + 10, 0x12FF);
    SetB(0x02003EF9 + 10, 0x21);
    SetB(0x02003EF9 + 12, 0x01);
    SetB(0x02003AA0 + 12, 0xFF);
    SetB(0x02003C80 + 10, 0x02);  // both brought-in combatants take an immediate turn
    SetB(0x02003C80 + 2, 0x02);
    SetB(0x02003219 + 10, 0x40), SetB(0x02003219 + 2, 0x40);
    SetB(0x02003AB5 + 10, 0), SetB(0x02003AB5 + 2, 0);
    const uint8_t ringStart = B(0x02003A65);
    BtlActBringInCombatants();
    BtlActTakeOutCombatants();
    EXPECT_EQ(W(0x02002F4E), 0);
    EXPECT_EQ(W(0x02002F4C), 0);
    EXPECT_EQ(B(0x02002F2F), 0x02);
    EXPECT_EQ(W(0x02003EE4 + 10), 0x121D);
    EXPECT_EQ(B(0x02003EF9 + 10), 0x01);
    EXPECT_EQ(B(0x02003EF9 + 12), 0x21);
    // Each brought-in combatant's immediate turn, highest index first: ring A gets it, its
    // gauges stand and it is marked as due.
    std::vector<int> ringA;
    for (uint8_t i = ringStart; i != B(0x02003A65); ++i) ringA.push_back(B(0x02003720 + i));
    EXPECT_EQ(ringA, (std::vector<int>{10, 2}));
    for (uint32_t x : {10u, 2u}) {
        EXPECT_EQ(B(0x02003219 + x), 0) << x;
        EXPECT_EQ(B(0x02003AB5 + x), 0xFF) << x;
        EXPECT_EQ(B(0x02003AA0 + x) & 0x08, 0x08) << x;
    }
    EXPECT_EQ(B(0x02003AA0 + 10) & 0x01, 0x01);  // the brought-in combatants are present
    EXPECT_EQ(B(0x02003AA0 + 2) & 0x01, 0x01);
    EXPECT_EQ(B(0x02003AA0 + 12), 0xFE);  // the taken-out monster is no longer present
}

}  // namespace
}  // namespace battletest::action_performer_test
