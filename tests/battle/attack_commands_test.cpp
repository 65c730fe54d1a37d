// Commands that prepare an attack and hand it to the resolution, on the action's targets
// or on the actor alone.
//
// Most cases hold the resolution at its attacker gate (an attack with a split power is not
// made by an attacker with bit 11 of its first status word): every repeat then only shows
// display command 14 naming the attacker, so the attack as the command prepared it stays
// to be read, and the number of those records counts the repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/command_handlers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletest::attack_commands_test {
namespace {

constexpr uint32_t kFlags0 = 0x020000B0, kFlagsB2 = 0x020000B2, kFlagsB3 = 0x020000B3;
constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kArgument2 = 0x020000B7;
constexpr uint32_t kMask = 0x020000B8, kTargetMode = 0x020000BB, kWeaponDisplay = 0x020000BD;
constexpr uint32_t kClass = 0x020011A1, kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4;
constexpr uint32_t kSplit = 0x020011A5, kPower = 0x020011A6, kEffect = 0x020011A9;
constexpr uint32_t kStatusA = 0x020011AA, kStatusB = 0x020011AC, kLevel = 0x020011AE, kMultiplier = 0x020011AF;
constexpr uint32_t kBackground = 0x020011E2;
constexpr uint32_t kPerformedCommand = 0x02003A7C, kPerformedArgument = 0x02003A7D;
constexpr uint32_t kNameKind = 0x02003412, kClosing = 0x02003401, kTurnControl = 0x02003A46;
constexpr uint32_t kRepeatCounter = 0x02003A70, kRepeatGrants = 0x02003A8E, kMonsterCount = 0x02003A77;
constexpr uint32_t kFlag = 0x02003AA0, kFlag2 = 0x02003AA1, kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8;
constexpr uint32_t kUpdateRequest = 0x02003204, kKind = 0x020032E1, kLastKind = 0x02003A6F;
constexpr uint32_t kSlotPower = 0x02003B68, kSlotModel = 0x02003CA8, kBoostBits = 0x02003C44;
constexpr uint32_t kCounter = 0x02003E24, kScale = 0x02003B40, kMaxHp = 0x02003C1C;

constexpr uint32_t kCommandRecords = 0x0862A5D8;  // two bytes per command: the second is its target mode
constexpr uint32_t kAttackRecords = 0x0862BC34;   // 14 bytes each
constexpr uint32_t kUntabledRecord = 0xEE;        // the record of a command without its own
constexpr uint32_t kMatches = 0x0862AAB8, kChanges = 0x0862ABB0;

constexpr uint8_t kShowActor = 0x0E, kShowName = 0x01;

class AttackCommands : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Ready();
    }

    // A case from the start: every combatant present with its own bit, the per-action
    // bytes as an action starts them, and monsters left to face.
    void Start() {
        Fresh();
        Ready();
    }

    static void Ready() {
        SetOwnBits();
        for (uint32_t x = 0; x <= 18; x += 2) SetB(kFlag + x, 0x01);
        SetB(kFlagsB2, 0xFF);
        SetB(kFlagsB3, 0xFF);
        SetB(0x02003A72, 0);
        SetB(kMonsterCount, 2);
    }

    // The attack record `n` gets a split power, and the attacker `x` the status that holds
    // such an attack back.
    void Hold(uint32_t x, uint32_t record = kUntabledRecord) {
        PlantRom(kAttackRecords + 14 * record, {{5, 1}});
        SetW(kStatus1 + x, 0x0800);
    }

    // The queue entry of `command` performed by `y`.
    static void Run(uint8_t command, uint32_t y, uint8_t argument = 0, uint16_t mask = 0) {
        SetB(kPerformedCommand, command);
        RunCommand(command, y, argument, mask & 0xFF, mask >> 8);
    }

    // The display script's records before its end, as (command, first parameter).
    static std::vector<std::pair<uint8_t, uint8_t>> Shown() {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const ScriptRecord& r : Script())
            if (r.command != 0xFF) out.emplace_back(r.command, r.first);
        return out;
    }

    // The repeats of a held attack by attacker x.
    static int HeldRepeats(uint32_t x) {
        int n = 0;
        for (const auto& [command, first] : Shown()) n += command == kShowActor && first == x / 2;
        return n;
    }
};

using Shows = std::vector<std::pair<uint8_t, uint8_t>>;

// ---- the short handlers ------------------------------------------------------------------

TEST_F(AttackCommands, ShortHandlersPrepareTheirAttackOnTheTargetsOrTheActor) {
    constexpr uint16_t kGiven = 0x0300;
    constexpr uint32_t y = 4;
    struct Case {
        uint8_t command;
        uint32_t record;  // the attack record the targeting loads
        bool onSelf;
    };
    const Case cases[] = {
        {17, kUntabledRecord, false}, {20, kUntabledRecord, true}, {21, kUntabledRecord, true},
        {25, 256 + 0x33, false},      {26, 0x2E, false},           {27, 0x82, false},
        {28, kUntabledRecord, false}, {45, kUntabledRecord, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command));
        Start();
        Hold(y, c.record);
        PlantRom(kAttackRecords + 14 * c.record, {{2, 0xFF}, {6, 0x40}});
        PlantRom(kCommandRecords, {{2u * c.command + 1, 0x3C}});
        SetB(kFlag2 + y, 0x31);
        Run(c.command, y, 0x33, kGiven);

        EXPECT_EQ(W(kMask), c.onSelf ? OwnBit(y) : kGiven);
        EXPECT_EQ(HeldRepeats(y), 1);
        switch (c.command) {
            case 17:
                EXPECT_EQ(B(kEffect), 0xA8);
                EXPECT_EQ(B(kFlags1), 0xFE);
                EXPECT_EQ(B(kTargetMode), 0x40);
                break;
            case 20: EXPECT_EQ(B(kFlag2 + y), 0x11); break;
            case 21: EXPECT_EQ(B(kFlag2 + y), 0x33); break;
            case 25:
            case 26:
            case 27:
                EXPECT_EQ(B(kNameKind), c.command == 25 ? 2 : 5);
                EXPECT_EQ(Shown().front(), (std::pair<uint8_t, uint8_t>{kShowName, B(kNameKind)}));
                EXPECT_EQ(B(kArgument), c.command == 25 ? 0x33 : c.record);
                EXPECT_EQ(B(kTargetMode), 0x3C);
                break;
            case 28:
                EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
                EXPECT_EQ(B(kEffect), 0xA0);
                break;
            case 45:
                EXPECT_EQ(B(kFlag2 + y), 0x21);
                EXPECT_EQ(B(kLevel), 0);
                EXPECT_EQ(B(kMultiplier), 0x10);
                EXPECT_EQ(B(kPower), 0x10);
                EXPECT_EQ(B(kFlags1), 0x28);
                EXPECT_EQ(B(kFlags2), 2);
                EXPECT_EQ(B(kFlags3) & 0x02, 0x02);
                EXPECT_EQ(B(kTurnControl) & 0x02, 0x02);
                EXPECT_EQ(B(kFlagsB2) & 0x80, 0);
                EXPECT_EQ(B(kCommand), 0x12);
                break;
        }
    }
}

TEST_F(AttackCommands, Command24NamesTheAttackOnlyForAMonster) {
    for (uint32_t y : {6u, 8u, 18u}) {
        SCOPED_TRACE(testing::Message() << "actor " << y);
        Start();
        Hold(y);
        PlantRom(kAttackRecords + 14 * kUntabledRecord, {{2, 0x01}, {6, 0xFF}});
        Run(24, y, 0, 0x0001);
        EXPECT_EQ(B(kPower), 0) << "the power wraps";
        EXPECT_EQ(B(kFlags1), 0x61);
        EXPECT_EQ(B(kEffect), 0xA2);
        if (y >= 8) {
            EXPECT_EQ(B(kNameKind), 5);
            EXPECT_EQ(Shown(), (Shows{{kShowName, 5}, {kShowActor, y / 2}}));
        } else {
            EXPECT_EQ(B(kNameKind), 0xFF);
            EXPECT_EQ(Shown(), (Shows{{kShowActor, y / 2}}));
        }
    }
}

TEST_F(AttackCommands, Command30ShowsItsWordAfterTheAttack) {
    constexpr uint32_t y = 12;
    Hold(y, 0x40);
    PlantRom(kCommandRecords, {{2u * 0x0C + 1, 0x2C}});
    Run(30, y, 0x40, 0x0002);
    EXPECT_EQ(B(kCommand), 0x0C);
    EXPECT_EQ(B(kTargetMode), 0x2C) << "targeted as command 12";
    EXPECT_EQ(Shown(), (Shows{{kShowName, 0}, {kShowActor, y / 2}, {0x06, 0x21}}));
}

// ---- the weapon attack -------------------------------------------------------------------

TEST_F(AttackCommands, Command22DrawsForTheHandOnlyWithBothWeapons) {
    constexpr uint32_t y = 2;
    struct Case {
        uint8_t first, second, random;
        uint8_t power;  // of the hand taken
        int draws;
    };
    const Case cases[] = {
        {0x11, 0x22, 0x01, 0x22, 1},  // a set carry takes the second hand
        {0x11, 0x22, 0x02, 0x11, 1},
        {0x00, 0x22, 0x02, 0x22, 0},  // a draw would have taken the first
        {0x11, 0x00, 0x01, 0x11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << "/" << int(c.second) << " r " << int(c.random));
        Start();
        Hold(y);
        SetB(kSlotPower + y, c.first);
        SetB(kSlotPower + y + 1, c.second);
        ForceNextRandom(c.random);
        Run(22, y, 0x00, 0x0100);
        EXPECT_EQ(Draws(), c.draws);
        EXPECT_EQ(BtlActSavedPowerFlag, 1);
        EXPECT_EQ(BtlActSavedPower, c.power);
        EXPECT_EQ(B(kPower), c.power);
        EXPECT_EQ(HeldRepeats(y), 1);
    }
}

TEST_F(AttackCommands, Command22SetsUpTheSwing) {
    struct Case {
        uint8_t firstModel, secondModel, display;
    };
    // The weapon display byte goes up by one, or becomes 2 for a weapon of models
    // 0x1D to 0x24 in either hand.
    for (const Case& c : {Case{0x1C, 0x25, 4}, Case{0x1D, 0x00, 2}, Case{0x00, 0x24, 2}}) {
        SCOPED_TRACE(testing::Message() << int(c.firstModel) << "/" << int(c.secondModel));
        constexpr uint32_t y = 6;
        Start();
        Hold(y);
        SetB(kSlotPower + y, 0x30);
        SetB(kSlotModel + y, c.firstModel);
        SetB(kSlotModel + y + 1, c.secondModel);
        SetB(kWeaponDisplay, 3);
        SetB(kStatus2 + y + 1, 0xFF);
        SetB(kFlagsB3, 0xDF);
        Run(22, y, 0x00, 0x0100);
        EXPECT_EQ(B(kWeaponDisplay), c.display);
        EXPECT_EQ(B(kFlags3), 0x20);
        EXPECT_EQ(B(kFlagsB3) & 0x20, 0x20);
        EXPECT_EQ(B(kStatus2 + y + 1), 0xDF) << "no longer marked as taken out";
        EXPECT_EQ(W(kMask), 0x0100);
    }
}

TEST_F(AttackCommands, Command22AddsOneToThreeRepeatsForAWeaponThatStrikesAgain) {
    constexpr uint32_t y = 0;
    struct Case {
        uint8_t boost, random;
        int repeats;
    };
    const Case cases[] = {{0x80, 0x0F, 4}, {0x80, 0x10, 3}, {0x80, 0x3F, 3}, {0x80, 0x40, 2}, {0x80, 0xFF, 2}, {0x7F, 0x00, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << int(c.boost) << " r " << int(c.random));
        Start();
        Hold(y);
        SetB(kSlotPower + y, 0x30);
        SetB(kBoostBits + y, c.boost);
        SetB(kRepeatGrants, 5);
        ForceNextRandom(c.random);
        Run(22, y, 0x00, 0x0100);
        EXPECT_EQ(HeldRepeats(y), c.repeats);
        EXPECT_EQ(B(kRepeatGrants), c.boost & 0x80 ? 4 : 5);
        EXPECT_EQ(Draws(), c.boost & 0x80 ? 1 : 0);
    }
}

TEST_F(AttackCommands, TheWeaponRangeMarksModels1DTo24) {
    for (const auto& [model, marked] : {std::pair<uint8_t, bool>{0x1C, false}, {0x1D, true}, {0x20, true}, {0x24, true}, {0x25, false}}) {
        SCOPED_TRACE(testing::Message() << "model " << int(model));
        SetB(kWeaponDisplay, 7);
        const After after =
            CallUnderContract(BtlActMarkWeaponRange, Regs(0x5500 | model), Contract().Reads(kALo).Keeps(kAHi | kX | kY | kCarry));
        EXPECT_EQ(after.regs.a & 0xFF, marked ? 2 : model);
        EXPECT_EQ(B(kWeaponDisplay), marked ? 2 : 7);
    }
}

// ---- the background change ------------------------------------------------------------------

TEST_F(AttackCommands, Command19GoesOnAsCommand2WhenTheBackgroundAlreadyMatches) {
    // The combatant's kind is still to be taken from the last one chosen.
    constexpr uint32_t y = 10;
    SetB(kLastKind, 0x07);
    SetB(kBackground, 0x21);
    PlantRom(kMatches, {{0x21, 0x07}});
    Hold(y, 0x44);
    ForceNextRandom(0x01);
    Run(19, y, 0x44);
    EXPECT_EQ(Draws(), 0);
    EXPECT_EQ(B(kKind + y), 0x07);
    EXPECT_EQ(B(kStatus2 + y) & 0x01, 0x01);
    EXPECT_EQ(B(kArgument2), 0xFF);
    EXPECT_EQ(B(kBackground), 0x21);
    EXPECT_EQ(B(kClosing), 0xFF);
    EXPECT_NE(B(kCommand), 0x20);
}

TEST_F(AttackCommands, Command19ChangesTheBackgroundOrResolvesOnTheActor) {
    constexpr uint32_t y = 12;
    for (const uint8_t random : {0x01, 0x02}) {
        SCOPED_TRACE(testing::Message() << "r " << int(random));
        Start();
        SetB(kKind + y, 0x05);
        SetB(kBackground, 0x21);
        PlantRom(kMatches, {{0x21, 0x07}});
        PlantRom(kChanges, {{0x05, 0x33}});
        Hold(y, 0x44);
        Hold(y);  // the actor's own attack has the record of an untabled command
        ForceNextRandom(random);
        Run(19, y, 0x44, 0x0001);
        EXPECT_EQ(Draws(), 1);
        if (random & 1) {
            EXPECT_EQ(B(kArgument2), 0x33);
            EXPECT_EQ(B(kBackground), 0x33);
            EXPECT_EQ(B(kStatus2 + y) & 0x01, 0x01);
            EXPECT_NE(B(kCommand), 0x20);
        } else {
            EXPECT_EQ(B(kArgument2), 0xFF);
            EXPECT_EQ(B(kBackground), 0x21);
            EXPECT_EQ(B(kStatus2 + y) & 0x01, 0);
            EXPECT_EQ(B(kCommand), 0x20);
            EXPECT_EQ(B(kClosing), 6);
            EXPECT_EQ(W(kMask), OwnBit(y));
            EXPECT_EQ(HeldRepeats(y), 1);
        }
    }
}

// ---- the attack on the actor from its maximum HP ---------------------------------------------

TEST_F(AttackCommands, Command34CounterStepsByTwoUpTo14) {
    constexpr uint32_t y = 14;
    for (const auto& [counter, next] : {std::pair<uint8_t, uint8_t>{0, 2}, {2, 4}, {12, 14}, {13, 14}, {14, 14}}) {
        SCOPED_TRACE(testing::Message() << "counter " << int(counter));
        Start();
        Hold(y);
        SetB(kCounter + y, counter);
        Run(34, y, 0x04);
        EXPECT_EQ(B(kCounter + y), next);
        EXPECT_EQ(B(kWeaponDisplay), counter);
        EXPECT_EQ(B(kClass), 8);
        EXPECT_EQ(B(kFlags3) & 0x01, 0) << "argument bit 1 clear";
    }
    // Without bit 2 of the argument the counter stays; bit 1 gives attack flag 0.
    Start();
    Hold(y);
    SetB(kCounter + y, 6);
    PlantRom(kAttackRecords + 14 * kUntabledRecord, {{1, 0x44}});
    Run(34, y, 0x02);
    EXPECT_EQ(B(kCounter + y), 6);
    EXPECT_EQ(B(kClass), 0x44);
    EXPECT_EQ(B(kFlags3) & 0x01, 1);
    EXPECT_EQ(B(kFlags1), 0x68);
    EXPECT_EQ(B(kCommand), 0x12);
    EXPECT_EQ(B(kFlagsB3) & 0x10, 0);
    EXPECT_EQ(W(kMask), OwnBit(y));
    EXPECT_EQ(HeldRepeats(y), 1);
}

TEST_F(AttackCommands, Command34PowerIsAQuarterOfTheScaledHpPlusTwoUpTo255) {
    constexpr uint32_t y = 2;
    struct Case {
        uint16_t maxHp;
        uint8_t scale, power;
    };
    // q = (maximum HP x scale / 256) / 4; power q + 2 below q = 0xFE, else 0xFF.
    const Case cases[] = {{0, 0x80, 2}, {9999, 0, 2}, {0x7E0, 0x80, 0xFE}, {0x7E8, 0x80, 0xFF}, {0x7F0, 0x80, 0xFF}, {9999, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHp << " x " << int(c.scale));
        Start();
        Hold(y);
        SetW(kMaxHp + y, c.maxHp);
        SetB(kScale + y, c.scale);
        Run(34, y, 0x00);
        EXPECT_EQ(B(kPower), c.power);
    }
}

TEST_F(AttackCommands, Command34EndsEarlyWithoutMonstersOrWhileHeld) {
    constexpr uint32_t y = 4;
    // No monster to face: nothing at all.
    SetB(kMonsterCount, 0);
    SetB(kFlag2 + y, 0x10);
    const MemoryDiff before;
    Run(34, y, 0x04);
    EXPECT_EQ(before.Changes(), (std::vector<ByteChange>{{kCommand, 0, 34}, {kArgument, 0, 4}, {kPerformedCommand, 0, 34}}));

    // Held by bit 4 of its flags: only the second flag byte's bit 4 goes.
    Start();
    SetB(kFlag + y, 0x11);
    SetB(kFlag2 + y, 0x13);
    SetB(kPerformedCommand, 34);
    SetB(kCommand, 34);
    SetB(kArgument, 4);
    const MemoryDiff held;
    RunCommand(34, y, 4, 0);
    EXPECT_EQ(held.Changes(), (std::vector<ByteChange>{{kFlag2 + y, 0x13, 0x03}}));
}

// ---- a combatant's attack on itself -----------------------------------------------------------

TEST_F(AttackCommands, Command38MakesTheNamedCombatantAttackItself) {
    constexpr uint32_t x = 10, attack = 0x21;
    // An effect byte beyond both tables, so that no special effect runs.
    PlantRom(kAttackRecords + 14 * attack, {{5, 0x40}, {9, 0x5C}, {3, 0xFF}});
    PlantRom(kCommandRecords, {{2u * 2 + 1, 0x08}});
    SetB(kFlags0, 0xFF);
    SetW(0x02003A78, 0xFFFF);
    SetB(0x020011A8, 255);
    Run(38, 2, x, attack);
    EXPECT_EQ(B(kCommand), 2);
    EXPECT_EQ(B(kArgument), attack);
    EXPECT_EQ(B(kFlags0) & 0x10, 0);
    EXPECT_EQ(B(kFlags2), 2);
    EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
    EXPECT_EQ(B(kSplit), 0);
    const auto records = ActionRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], x / 2) << "the attacker";
    EXPECT_EQ(records[0][2] | records[0][3] << 8, OwnBit(x)) << "its only target";
}

TEST_F(AttackCommands, Command38WithAttack0DAsksForTheUpdateEvenWithoutMonsters) {
    constexpr uint32_t x = 6;
    SetB(kMonsterCount, 0);
    SetB(kUpdateRequest + x, 0x01);
    Run(38, 2, x, 0x0D);
    EXPECT_EQ(B(kUpdateRequest + x), 0x11);
    EXPECT_EQ(B(kArgument), 0x0D);
    EXPECT_EQ(B(kCommand), 38) << "no attack was set up";
    EXPECT_TRUE(ActionRecords().empty());
}

// The combatant comes from a monster script's byte and indexes the per-combatant arrays.
TEST_F(AttackCommands, Command38NamingNoCombatantDoesNothing) {
    for (const uint8_t named : {0x05, 0x14, 0xFE}) {
        SCOPED_TRACE(testing::Message() << "combatant " << int(named));
        Start();
        SetB(kPerformedCommand, 38);
        SetB(kCommand, 38);
        SetB(kArgument, named);
        SetB(kMask, 0x0D);
        const MemoryDiff before;
        RunCommand(38, 2, named, 0x0D);
        EXPECT_TRUE(before.Changes().empty());
    }
}

// ---- statuses added by the target mask's low bits --------------------------------------------

TEST_F(AttackCommands, Command41AddsAStatusPerLowMaskBitForTheEntrysCombatant) {
    constexpr uint32_t y = 0, x = 16;
    struct Case {
        uint8_t bits;
        bool statusBit;  // bit 7 of the actor's first status high byte
        uint8_t ab, ac, ad, command, argument;
    };
    const Case cases[] = {
        {0x01, false, 0x00, 0x10, 0x00, 0x12, 0x41}, {0x02, false, 0x00, 0x80, 0x00, 0x12, 0x41},
        {0x04, false, 0x00, 0x00, 0x02, 0x12, 0x41}, {0x08, false, 0x00, 0x00, 0x00, 0x12, 0x41},
        {0x08, true, 0x80, 0x00, 0x00, 0x02, 0x78},  {0xF0, true, 0x00, 0x00, 0x00, 0x12, 0x41},
        {0x0F, true, 0x80, 0x90, 0x02, 0x02, 0x78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << int(c.bits) << (c.statusBit ? " with status" : ""));
        Start();
        Hold(x);
        if (c.statusBit) SetB(kStatus1 + x + 1, 0x88);
        SetB(kPerformedArgument, x);
        SetB(kFlags0, 0xFF);
        Run(41, y, 0x41, c.bits);
        EXPECT_EQ(B(kStatusA + 1), c.ab);
        EXPECT_EQ(B(kStatusB), c.ac);
        EXPECT_EQ(B(kStatusB + 1), c.ad);
        EXPECT_EQ(B(kCommand), c.command);
        EXPECT_EQ(B(kArgument), c.argument);
        EXPECT_EQ(B(kFlags3) & 0x04, 0x04);
        EXPECT_EQ(B(kFlags0) & 0x10, 0);
        EXPECT_EQ(W(kMask), OwnBit(x)) << "the entry's combatant attacks itself";
        EXPECT_EQ(HeldRepeats(x), 1);
    }
}

}  // namespace
}  // namespace battletest::attack_commands_test
