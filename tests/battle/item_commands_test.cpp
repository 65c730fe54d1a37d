// Commands that use an item, attack by number, act on the actor itself or hand the
// action on: each is run through the command loop with the real targeting, parameter
// loading and attack resolution, and observed in what it leaves in work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"

namespace item_commands_test {
namespace {

using battletest::ActionTest;
using battletest::Combatant;
using battletest::QueuedAction;
using battletest::ScriptRecord;

// Action variables and per-action places.
constexpr uint32_t kFlagsB1 = 0x020000B1, kFlagsB2 = 0x020000B2, kFlagsB3 = 0x020000B3;
constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kTargetingFlags = 0x020000BA, kBD = 0x020000BD;
constexpr uint32_t kPerformedCommand = 0x02003A7C, kPerformedArgument = 0x02003A7D;
constexpr uint32_t kAttackNumber = 0x02003410, kNameKind = 0x02003412, kStatsOverride = 0x02003417;
constexpr uint32_t kFollowUpAttack = 0x02003400;
// The attack data block.
constexpr uint32_t kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4, kSplitPower = 0x020011A5;
constexpr uint32_t kPower = 0x020011A6, kEffect = 0x020011A9, kStatusBHigh = 0x020011AD;
constexpr uint32_t kLevel = 0x020011AE, kMultiplier = 0x020011AF;
// Per combatant (+ X).
constexpr uint32_t kLevelByte = 0x02003B2C, kMagicLevelByte = 0x02003B41, kMultiplierByte = 0x02003B18;
constexpr uint32_t kCharacter = 0x02003ED8, kMode = 0x02003E4C, kStatus2High = 0x02003EF9;
constexpr uint32_t kPendingItem = 0x020032F4, kLinked = 0x020032B8, kModel = 0x020033A8, kModelFlag = 0x020033A9;
constexpr uint32_t kStatusSet1 = 0x0200331C, kFlag2 = 0x02003AA1;
// Battle-wide.
constexpr uint32_t kReturnSet = 0x02003A8C, kBattleEndFlags = 0x02003EBC, kLastBorrower = 0x02003A93;
constexpr uint32_t kTargetable = 0x02003A74, kAlsoTargetable = 0x02003A42;
// ROM: the commands' target modes (second byte of each two), the 14-byte attack records,
// the 30-byte item records.
constexpr uint32_t kCommandRecords = 0x0862A5D8, kAttackRecords14 = 0x0862BC34;
// OwnActions reads a list from its head at 0x020032CD + x; the global queue's head.
constexpr uint32_t kGlobalQueue = 0x0200340A - 0x020032CD;

// An action record's targeted set and attacker number.
uint16_t RecordTargets(const std::vector<uint8_t>& r) { return static_cast<uint16_t>(r[2] | r[3] << 8); }

class ItemCommands : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    // The per-action state as the performer starts it, and six combatants present, each
    // with its own level, magic level and multiplier bytes.
    void Prepare() {
        SetOwnBits();
        SetB(kFlagsB2, 0xFF);
        SetB(kFlagsB3, 0xFF);
        SetW(0x02003A78, 0xFFFF);
        SetW(kTargetable, 0x3F0F);
        for (uint32_t x : {0u, 2u, 4u, 6u, 8u, 10u}) {
            SetCombatant(x, Combatant{true, 0, 0, 500, 50});
            SetStat(kLevelByte, x, 0x10 + x);
            SetStat(kMagicLevelByte, x, 0x30 + x);
            SetStat(kMultiplierByte, x, 0x50 + x);
        }
    }
    void Reset() {
        Fresh();
        Prepare();
    }
    // Command `command` of actor y with its argument queued as performed, on `mask`; the
    // command's own target mode keeps a given mask whole.
    void Run(uint8_t command, uint32_t y, uint8_t argument, uint16_t mask = 0x0100) {
        PlantRom(kCommandRecords, {{2u * command + 1, 0x08}});
        SetB(kPerformedCommand, command);
        SetB(kPerformedArgument, argument);
        RunCommand(command, y, argument, mask & 0xFF, mask >> 8);
    }
    // The 14-byte attack record n: split power and power.
    void PlantAttack(uint32_t n, uint8_t splitPower, uint8_t power) {
        PlantRom(kAttackRecords14 + 14 * n, {{5, splitPower}, {6, power}});
    }
    static bool Shows(const ScriptRecord& want) {
        for (const ScriptRecord& r : Script())
            if (r == want) return true;
        return false;
    }
};

// ---- item commands ---------------------------------------------------------------------------

TEST_F(ItemCommands, AnItemBelowE6IsPerformedAsCommand2WithTheTargetingsAttack) {
    struct Case {
        uint8_t attackByte;  // byte 18 of the item record: bit 7 lets the pending entry go
        uint8_t wantPending;
    };
    for (const Case c : {Case{0x05, 0x44}, Case{0x85, 0xFF}}) {
        SCOPED_TRACE(testing::Message() << "attack byte " << int{c.attackByte});
        Reset();
        PlantAttackRecord(0x20, {{0, 1}, {14, 0x08}, {18, c.attackByte}});
        PlantAttack(0x05, 0x77, 0x0C);
        SetStat(kPendingItem, 2, 0x44);
        SetB(kReturnSet, 0x08);
        SetB(kTargetingFlags, 0xFF);
        Run(1, 2, 0x20);

        EXPECT_EQ(B(kCommand), 2);
        EXPECT_EQ(B(kArgument), 5) << "the attack number the targeting chose";
        EXPECT_EQ(B(kAttackNumber), 5);
        EXPECT_EQ(B(kNameKind), 1);
        EXPECT_EQ(B(kPendingItem + 2), c.wantPending);
        EXPECT_EQ(B(kFlagsB1) & 0x10, 0);
        EXPECT_EQ(B(kReturnSet), 0x0A);
        EXPECT_EQ(B(kPower), 0x0C);
        EXPECT_EQ(B(kSplitPower), 0);
        EXPECT_EQ(B(kFlags2) & 0x02, 0x02);
        EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
        EXPECT_EQ(B(kLevel), 0x30 + 2) << "the actor's magic level";
        EXPECT_EQ(B(kMultiplier), 0x50 + 2);
        EXPECT_TRUE(Shows({0x01, 0x01, 0x0020})) << "the item's name";
        ASSERT_EQ(ActionRecords().size(), 1u);
        EXPECT_EQ(ActionRecords()[0][1], 1) << "performed by the actor";
    }
}

// From 0xE6 (command 1) or for arguments off the list (commands 8 and 9) the targeting
// loads no attack: the item's own 30-byte record is the attack, limited to combatants
// that can be targeted unless it adds one of the statuses 0xC2.
TEST_F(ItemCommands, AnItemWithoutAttackResolvesItsOwnRecord) {
    struct Case {
        uint8_t command, argument, statusLow;
        bool withStats, limited;
    };
    const Case cases[] = {
        {1, 0xE6, 0x00, false, true},
        {1, 0xE6, 0x02, false, false},
        {1, 0xF0, 0x40, false, false},
        {8, 0xB0, 0x80, true, true},  // the record's statuses are not loaded with the stats
        {9, 0xB0, 0x00, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int{c.command} << " argument " << int{c.argument}
                                        << " status " << int{c.statusLow});
        Reset();
        PlantAttackRecord(c.argument, {{0, 1}, {14, 0x08}, {20, 0x21}, {21, c.statusLow}});
        SetW(kTargetable, 0x0101);
        SetW(kAlsoTargetable, 0x0002);
        SetStat(kPendingItem, 0, 0x44);
        // A party member's item command reads the record of the item chosen in its menu.
        if (c.command == 8) ActiveItemId = c.argument;
        Run(c.command, 0, c.argument, 0x0307);

        EXPECT_EQ(B(kCommand), c.command) << "the command stays";
        EXPECT_EQ(B(kPower), 0x21);
        EXPECT_EQ(B(kLevel), c.withStats ? 0x10 : 0);
        EXPECT_EQ(B(kMultiplier), c.withStats ? 0x50 : 0);
        EXPECT_EQ(B(kPendingItem), 0xFF) << "the targeting asked to keep nothing";
        EXPECT_EQ(B(kReturnSet), 0x01);
        EXPECT_EQ(B(kFlagsB3) & 0x04, c.limited ? 0 : 0x04);
        ASSERT_EQ(ActionRecords().size(), 1u);
        EXPECT_EQ(RecordTargets(ActionRecords()[0]), c.limited ? 0x0103 : 0x0307);
    }
}

TEST_F(ItemCommands, Command8MarksItsBoostAndCommand9ShiftsItsArgument) {
    Run(8, 0, 0xB0);
    EXPECT_EQ(B(kBD), 2);
    EXPECT_EQ(B(kFlagsB3) & 0x10, 0);

    struct Case {
        uint8_t argument, want;
    };
    for (const Case c : {Case{0xA3, 0x00}, Case{0x00, 0x5D}, Case{0xB0, 0x0D}}) {
        Reset();
        Run(9, 0, c.argument);
        EXPECT_EQ(B(kArgument), c.want) << int{c.argument};
    }
    // A listed argument loads its attack and performs it as command 9, without the boost.
    Reset();
    PlantAttack(0xA4 - 0x27, 0, 0x0E);
    SetB(kBD, 3);
    Run(9, 0, 0xA4);
    EXPECT_EQ(B(kCommand), 9);
    EXPECT_EQ(B(kArgument), 1);
    EXPECT_EQ(B(kAttackNumber), 0xA4 - 0x27);
    EXPECT_EQ(B(kPower), 0x0E);
    EXPECT_EQ(B(kBD), 0);
}

// ---- numbered attacks ---------------------------------------------------------------------

TEST_F(ItemCommands, Command2QueuesItsExtraActionOnceForCharacterZero) {
    struct Case {
        uint8_t command;
        uint32_t actor;
        uint8_t character, endFlags;
        bool queued;
    };
    const Case cases[] = {
        {2, 2, 0, 0x03, true}, {23, 2, 0, 0x02, true}, {15, 2, 0, 0x02, true},
        {2, 2, 0, 0x01, false}, {2, 2, 4, 0x02, false}, {2, 8, 0, 0x02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int{c.command} << " actor " << c.actor << " character "
                                        << int{c.character} << " flags " << int{c.endFlags});
        Reset();
        SetStat(kCharacter, c.actor, c.character);
        SetB(kBattleEndFlags, c.endFlags);
        Run(c.command, c.actor, 0x60, 0x0300);
        const uint8_t left = c.actor < 8 && c.character == 0 ? c.endFlags & ~0x02 : c.endFlags;
        EXPECT_EQ(B(kBattleEndFlags), left);
        const std::vector<QueuedAction> extra = {{0x23, 6, 0x0300}};
        EXPECT_EQ(OwnActions(kGlobalQueue), c.queued ? extra : std::vector<QueuedAction>());
        EXPECT_EQ(B(kNameKind), 0) << "the plain attack";
        // Once: the next command 2 finds the bit clear.
        Run(c.command, c.actor, 0x60, 0x0300);
        EXPECT_EQ(OwnActions(kGlobalQueue).size(), c.queued ? 1u : 0u);
    }
}

TEST_F(ItemCommands, Command7SubCode1AlternatesThePartyMode) {
    Run(7, 4, 0x56);
    EXPECT_EQ(B(kMode + 4) & 0x01, 0x01);
    EXPECT_EQ(B(kArgument), 0x80);
    EXPECT_EQ(B(kPower), 0);
    EXPECT_EQ(B(kFlags1) & 0x01, 0);
    EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
    EXPECT_EQ(B(kNameKind), 0xFF) << "no name";

    Reset();
    SetStat(kMode, 4, 0x81);
    Run(7, 4, 0x56);
    EXPECT_EQ(B(kMode + 4), 0x80);
    EXPECT_EQ(B(kArgument), 1);
    EXPECT_EQ(B(kNameKind), 4);

    // Other sub-codes leave the mode alone.
    Reset();
    Run(7, 4, 0x5C);
    EXPECT_EQ(B(kMode + 4), 0);
    EXPECT_EQ(B(kArgument), 7);
    EXPECT_EQ(B(kNameKind), 4);
    EXPECT_EQ(B(kLevel), 0x34) << "with the actor's stats";
}

TEST_F(ItemCommands, Command10NamesItsAttackOrShowsTheFixedMessage) {
    Run(10, 6, 0x60);
    EXPECT_EQ(B(kArgument), 3);
    EXPECT_EQ(B(kNameKind), 8);
    EXPECT_FALSE(Shows({0x02, 0x43, 0}));

    Reset();
    SetB(0x02003A2A, 0);
    SetB(0x02003A2B, 0);
    Run(10, 6, 0x80);
    EXPECT_EQ(B(kArgument), 0);
    EXPECT_EQ(B(kNameKind), 0xFF);
    EXPECT_EQ(B(kFlagsB3) & 0x01, 0);
    EXPECT_EQ(B(kMultiplier), 0x56);
    bool closing = false;
    for (const ScriptRecord& r : Script()) closing = closing || (r.command == 0x02 && r.first == 0x43);
    EXPECT_TRUE(closing) << "the closing display word with 0x43";
}

TEST_F(ItemCommands, Command15ChoosesItsNameByArgument) {
    struct Case {
        uint8_t argument, nameKind, argumentAfter;
        bool closing7;
    };
    // 0x36-0x50 are turned into argument - 0x36 under the targeting of command 25.
    const Case cases[] = {
        {0x94, 7, 0x94, false}, {0x40, 2, 0x0A, false}, {0x10, 2, 0x10, false},
        {0xFE, 0, 0xFE, true},  {0x60, 0, 0x60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "argument " << int{c.argument});
        Reset();
            PlantAttack(c.argument, 0x33, 1);
        PlantRom(kAttackRecords14 + 14 * (0x100 + 0x0A), {{5, 0x33}});
        Run(15, 2, c.argument);
        EXPECT_EQ(B(kNameKind), c.nameKind);
        EXPECT_EQ(B(kArgument), c.argumentAfter);
            EXPECT_EQ(B(kSplitPower), 0);
        bool closing = false;
        for (const ScriptRecord& r : Script()) closing = closing || (r.command == 0x02 && r.first == 7);
        EXPECT_EQ(closing, c.closing7);
    }
}

TEST_F(ItemCommands, Commands12And29PerformThePlainAttack) {
    for (uint8_t command : {12, 29}) {
        Reset();
        PlantAttack(0x8C, 0, 0x19);
        Run(command, 8, 0x8C);
        EXPECT_EQ(B(kNameKind), 0) << int{command};
        EXPECT_EQ(B(kPower), 0x19) << int{command};
        EXPECT_EQ(B(kLevel), 0x30 + 8) << int{command};
    }
}

// ---- self-targeted commands ---------------------------------------------------------------

TEST_F(ItemCommands, SelfTargetedCommandsPrepareTheQueuedCommandsAttack) {
    struct Case {
        uint8_t command, status2High;
        bool onSelf;
        uint8_t statusBHigh, flags3Bit2, effect, mode;
    };
    const Case cases[] = {
        {3, 0x00, true, 0x08, 0, 0, 0},
        {4, 0x08, true, 0x08, 0x04, 0, 0},
        {5, 0x00, false, 0x40, 0, 0xA4, 0},
        {11, 0x00, true, 0x40, 0, 0, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int{c.command});
        Reset();
        SetStat(kStatus2High, 10, c.status2High);
        PlantRom(kAttackRecords14 + 14 * 0xEE, {{13, 0x40}});
        Run(c.command, 10, 0x33, 0x000F);
        EXPECT_EQ(B(kStatusBHigh), c.statusBHigh);
        EXPECT_EQ(B(kFlags3) & 0x24, 0x20 | c.flags3Bit2);
        EXPECT_EQ(B(kEffect), c.effect);
        EXPECT_EQ(B(kMode + 10), c.mode);
        EXPECT_EQ(B(kLevel) | B(kMultiplier), 0) << "no attacker stats";
        ASSERT_EQ(ActionRecords().size(), 1u);
        EXPECT_EQ(RecordTargets(ActionRecords()[0]), c.onSelf ? 0x0200 : 0x000F);
    }
    // Command 4 that its actor's status does not enable only names the actor.
    Reset();
    Run(4, 10, 0x33);
    EXPECT_EQ(Script(), (std::vector<ScriptRecord>{{0x0E, 5, 0}, {0xFF, 0xFF, 0xFFFF}}));
    EXPECT_TRUE(ActionRecords().empty());
}

// ---- commands that hand the action on -------------------------------------------------

// Special-effect member 0xAA lets a monster target choose the follow-up: it
// leaves the target in 0x02003417 and the attack from its follow-up table in 0x02003400.
constexpr uint32_t kFollowUpTable = 0x085F78EE, kMonsterNumbers = 0x02001FF9;
constexpr uint8_t kChosenAttack = 0x8C;  // of command 12's range
TEST_F(ItemCommands, Command13PerformsTheFollowUpTheEffectLeavesWithTheFirstActorsStats) {
    constexpr uint32_t actor = 2, r = 10;
    SetW(kMonsterNumbers + r, 3);
    PlantRom(kFollowUpTable + 2 * 3, {{0, kChosenAttack}, {1, kChosenAttack}});
    SetStat(kMultiplierByte, r, B(kMultiplierByte + actor));  // the contest needs no draw
    SetStat(0x02003C81, r, 0x3C);
    SetStat(0x0200322D, r, 0x2D);
    PlantAttack(kChosenAttack, 0, 0x19);
    Run(13, actor, 0x40, 0x0200);

    EXPECT_EQ(B(kCommand), 12) << "the command of the chosen attack";
    EXPECT_EQ(B(kArgument), kChosenAttack);
    EXPECT_EQ(B(kFollowUpAttack), 0xFF);
    EXPECT_EQ(B(kStatsOverride), actor);
    EXPECT_EQ(B(0x02003C81 + actor), 0x3C);
    EXPECT_EQ(B(0x0200322D + actor), 0x2D);
    EXPECT_EQ(B(kMultiplier), 0x50 + actor) << "the first actor's stats";
    EXPECT_EQ(B(kPower), 0x19);
    ASSERT_EQ(ActionRecords().size(), 2u) << "the effect's attack, then the chosen one";
    bool named = false;
    for (const ScriptRecord& rec : Script()) named = named || (rec.command == 0x01 && rec.first == 0);
    EXPECT_TRUE(named) << "the chosen attack's name is queued";
}

TEST_F(ItemCommands, Command13WithoutAFollowUpPerformsOnlyItsEffect) {
    Run(13, 2, 0x40, 0x0200);
    EXPECT_EQ(B(kCommand), 13);
    EXPECT_EQ(B(kEffect), 0xAA);
    EXPECT_EQ(B(0x020000B7), 0xFF);
    EXPECT_EQ(B(kStatsOverride), 0xFF);
    EXPECT_EQ(ActionRecords().size(), 1u);
}

TEST_F(ItemCommands, Command14HandsTheActionToItsLinkedCombatantOnce) {
    SetStat(kStatus2High, 2, 0x10);
    SetStat(kLinked, 2, 10);
    PlantAttack(kChosenAttack, 0, 0x19);
    Run(14, 2, kChosenAttack, 0x0100);
    EXPECT_EQ(B(kCommand), 12);
    EXPECT_EQ(B(kLevel), 0x30 + 10) << "the linked combatant's stats";
    int shown = 0;
    for (const ScriptRecord& rec : Script()) shown += rec.command == 0x0E;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Script()[0], (ScriptRecord{0x0E, 1, 0}));
    ASSERT_EQ(ActionRecords().size(), 1u);
    EXPECT_EQ(ActionRecords()[0][1], 5) << "performed by the linked combatant";
}

// Without the hand-over bit, or with a link byte that names no combatant, the actor
// performs effect 0xA6 itself.
TEST_F(ItemCommands, Command14OtherwisePerformsEffectA6) {
    struct Case {
        uint8_t status2High, linked;
    };
    for (const Case c : {Case{0x00, 10}, Case{0x10, 11}, Case{0x10, 20}, Case{0x10, 0xFF}}) {
        SCOPED_TRACE(testing::Message() << int{c.status2High} << "/" << int{c.linked});
        Reset();
        SetStat(kStatus2High, 2, c.status2High);
        SetStat(kLinked, 2, c.linked);
        SetB(kFlags1, 0xFF);
        Run(14, 2, kChosenAttack, 0x0100);
        EXPECT_EQ(B(kCommand), 14);
        EXPECT_EQ(B(kEffect), 0xA6);
        EXPECT_EQ(B(kFlags1) & 0x01, 0);
        EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
        for (const ScriptRecord& rec : Script()) EXPECT_NE(rec.command, 0x0E);
        ASSERT_EQ(ActionRecords().size(), 1u);
        EXPECT_EQ(ActionRecords()[0][1], 1);
    }
}

TEST_F(ItemCommands, Command16RunsTheArgumentsCommandUnderABorrowedModel) {
    constexpr uint32_t kModelBytes = 0x0871C238, kMaskWord = 0x02003C6C;
    struct Case {
        uint8_t ownModel, lastBorrower, wantModel;
    };
    // No earlier command 16 (0xFF) and a byte of 20 or more both lend combatant 0's model.
    for (const Case c : {Case{0xFF, 0xFF, 0x07}, Case{0xFF, 20, 0x07}, Case{0xFF, 4, 0x09}, Case{0x0B, 4, 0x0B}}) {
        SCOPED_TRACE(testing::Message() << int{c.ownModel} << "/" << int{c.lastBorrower});
        Reset();
        SetStat(kModel, 0, 0x07);
        SetStat(kModel, 4, 0x09);
        SetStat(kModel, 12, c.ownModel);
        SetStat(kModelFlag, 12, 0x55);
        SetB(kLastBorrower, c.lastBorrower);
        PlantRom(kModelBytes, {{c.wantModel, 0x3C}});
        // A status the mask word forbids, which the closing step takes away again.
        SetStat(kStatusSet1, 12, 0x00);
        SetStat(kStatusSet1 + 1, 12, 0x08);
        SetW(kMaskWord + 12, 0x0008);
        PlantAttack(kChosenAttack, 0, 0x19);
        Run(16, 12, kChosenAttack, 0x0001);

        EXPECT_EQ(B(kModel + 12), c.wantModel);
        EXPECT_EQ(B(kModelFlag + 12), c.ownModel == 0xFF ? 0 : 0x55);
        EXPECT_EQ(B(kLastBorrower), 12);
        EXPECT_EQ(B(kStatus2High + 12) & 0x01, 0x01);
        EXPECT_EQ(B(0x02003C81 + 12), 0x3C) << "the model's bytes";
        EXPECT_EQ(B(kStatusSet1 + 12) & 0x80, 0x80);
        EXPECT_EQ(B(kFlag2 + 12) & 0x04, 0x04);
        EXPECT_EQ(B(kCommand), 12) << "the nested command";
        EXPECT_EQ(B(kPower), 0x19);
        EXPECT_EQ(ActionRecords().size(), 1u);
        EXPECT_EQ(B(kStatusSet1 + 13), 0) << "status bits restored for the combatant the inner attack used";
    }
}

}  // namespace
}  // namespace item_commands_test
