// The command loop and its table, the standard attack of a command, and the commands that
// only show something.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "action_fixture.h"
#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"


namespace battletest::command_loop_test {
namespace {

constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kTargetMask = 0x020000B8;
constexpr uint32_t kStagedParam2 = 0x02003A2A;
constexpr uint32_t kCommandRecords = 0x0862A5D8, kTargetMode = 0x020000BB;  // a command's second byte: its mode
constexpr uint32_t kAttackRecords = 0x0862BC34;                              // 14 bytes each

class CommandLoop : public ActionTest {};

TEST_F(CommandLoop, AFreshEntryClearsTheNativeWordsAndTheActionFlag) {
    // Command 34 of a held actor only clears bit 4 of its second flag byte.
    SetB(0x02003A77, 1);
    SetB(0x02003AA0 + 4, 0x11);
    SetB(0x02003AA1 + 4, 0x10);
    BtlActSavedPowerFlag = 1;
    BtlActSavedTargetMask = 0x0300;
    BCmdSetActionFlag();  // an item taken by the command before
    EmuSetX(2 * 34);
    EmuSetY(4);
    BtlActRunCommand();
    EXPECT_EQ(BtlActSavedPowerFlag, 0);
    EXPECT_EQ(BtlActSavedTargetMask, 0);
    EXPECT_EQ(BCmdTestActionFlag(), 0) << "the dispatch lets the new command take an item";
    EXPECT_EQ(B(0x02003AA1 + 4), 0x00);
}

// Commands 13 and 14 send the action on to the command of its attack number; the words
// an attack of theirs saved stay.
TEST_F(CommandLoop, ARedispatchTakesTheArgumentsCommandAndKeepsTheNativeWords) {
    SetB(kArgument, 0x8C);  // an attack of command 12's range
    BtlActSavedPowerFlag = 1;
    BtlActSavedTargetMask = 0x0300;
    BCmdSetActionFlag();
    EmuSetY(8);
    BtlActRedispatchByArgument();
    EXPECT_EQ(B(kCommand), 12);
    EXPECT_EQ(BtlActSavedPowerFlag, 1);
    EXPECT_EQ(BtlActSavedTargetMask, 0x0300);
    EXPECT_EQ(BCmdTestActionFlag(), 0) << "dispatched again";
    EXPECT_EQ(EmuGetY(), 8);
    EXPECT_EQ(B(0x02003412), 0) << "the handler of the argument's command: command 12's plain attack";
}

TEST_F(CommandLoop, TheStandardAttackTargetsLoadsTheActorsStatsAndResolves) {
    struct Case {
        uint8_t command, flags1;
        uint8_t wantLevel, wantSplit;
    };
    // Level byte 0x2003B2C for a physical attack, 0x2003B41 else; split power cleared
    // only for command 15.
    for (const Case& c : {Case{15, 0x01, 0x31, 0}, Case{2, 0x00, 0x41, 0x77}, Case{25, 0x01, 0x31, 0x77}}) {
        Fresh();
        SetB(kCommand, c.command);
        SetB(kArgument, 0x2E);
        // The attack record the targeting loads: record 0x2E, of the upper half for the
        // remapped command 25.
        const uint32_t record = kAttackRecords + 14u * (c.command == 25 ? 0x12E : 0x2E);
        PlantRom(record, {{2, c.flags1}, {5, 0x77}});
        SetB(0x02003A89, 5);
        SetStat(0x02003B2C, 4, 0x31);
        SetStat(0x02003B41, 4, 0x41);
        SetStat(0x02003B18, 4, 0x18);
        SetStat(0x02003B18, 6, 0x66);
        SetB(0x02003417, 0xFF);
        PlantRom(kCommandRecords, {{2u * c.command + 1, static_cast<uint8_t>(0x30 + c.command)}});
        SetB(kTargetMode, 0);
        EmuSetY(4);
        EmuSetA(0x0005);
        BtlActRunCommandAttack();
        EXPECT_EQ(B(0x02003412), 5);
        EXPECT_EQ(B(kTargetMode), 0x30 + c.command) << "the targeting set up for the action's command";
        // Resolving the attack itself is the attack resolution's own test.
        EXPECT_EQ(B(0x020011AE), c.wantLevel) << int(c.command);
        EXPECT_EQ(B(0x020011AF), 0x18);
        EXPECT_EQ(B(0x02003A89), 0);
        EXPECT_EQ(B(0x020011A5), c.wantSplit) << int(c.command);
    }
    // The plain form names nothing, and an override takes another combatant's multiplier.
    Fresh();
    SetB(0x02003417, 6);
    SetStat(0x02003B18, 6, 0x66);
    EmuSetY(4);
    EmuSetA(0x0009);
    BtlActRunCommandAttackPlain();
    EXPECT_EQ(B(0x02003412), 0);
    EXPECT_EQ(B(0x020011AF), 0x66);
}

TEST_F(CommandLoop, TheWeaponPowerAttackAddsBothSlotsUpTo255) {
    struct Case {
        uint8_t first, second, want;
    };
    for (const Case& c : {Case{0x10, 0x20, 0x30}, Case{0x80, 0x7F, 0xFF}, Case{0x80, 0x80, 0xFF}, Case{0xFF, 0xFF, 0xFF}}) {
        Fresh();
        SetB(0x02003A7C, 0x06);
        PlantRom(kCommandRecords, {{2u * 0x06 + 1, 0x36}});
        SetB(kTargetMode, 0);
        SetB(0x020011A9, 0x44);
        SetStat(0x02003B68, 10, c.first);
        SetStat(0x02003B68, 11, c.second);
        SetStat(0x02003B18, 10, 0x18);
        SetStat(0x02003B2C, 10, 0x2C);
        EmuSetX(10);
        BtlActPrepareWeaponPowerAttack();
        EXPECT_EQ(B(0x020011A6), c.want) << int(c.first) << "+" << int(c.second);
        EXPECT_EQ(B(0x020011AF), 0x18);
        EXPECT_EQ(B(0x020011AE), 0x2C);
        EXPECT_EQ(B(0x020011A4) & 0x20, 0x20);
        EXPECT_EQ(B(0x020011A9), 0);
        EXPECT_EQ(B(kTargetMode), 0x36) << "targeting for the performed entry's command";
    }
}

// ---- commands that only show something ------------------------------------------------------

TEST_F(CommandLoop, DisplayCommandsAppendOneRecord) {
    struct Case {
        uint8_t command;
        ScriptRecord want;
    };
    const Case cases[] = {
        {33, {0x10, 0x21, 0x1200}}, {35, {0x0F, 0x21, 0x1234}}, {37, {0x02, 0x21, 0x1200}},
        {43, {0x14, 0x21, 0x0305}}, {44, {0x0E, 9, 0x1234}},
    };
    for (const Case& c : cases) {
        Fresh();
        SetB(kCommand, c.command);
        SetB(kArgument, 0x21);
        SetW(kTargetMask, 0x0305);
        SetB(0x02003A7D, 18);
        SetW(kStagedParam2, 0x1234);
        EmuSetX(2 * c.command);
        EmuSetY(6);
        BtlActRunCommand();
        EXPECT_EQ(B(0x02003A72), 4) << int(c.command);
        EXPECT_EQ(Script()[0], c.want) << int(c.command);
    }
}

TEST_F(CommandLoop, ACommandWithoutHandlerChangesNothing) {
    for (uint8_t command : {18, 31, 40, 49, 50, 51}) {
        Fresh();
        SetB(kCommand, command);
        BCmdSetActionFlag();
        const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        EmuSetX(2 * command);
        BtlActRunCommand();
        EXPECT_EQ(0, std::memcmp(before.data(), EmuMemory::WorkRam(), before.size())) << int(command);
        EXPECT_EQ(BCmdTestActionFlag(), 0) << int(command) << ": dispatched all the same";
    }
}

TEST_F(CommandLoop, TheActorDisplayNamesTheActor) {
    SetW(kStagedParam2, 0x00AB);
    CallUnderContract(BtlActQueueActorDisplay, Regs(0, 0, 18), Contract().Reads(kYLo).Keeps(kX | kY | kCarry).Undefined(kA));
    EXPECT_EQ(Script()[0], (ScriptRecord{0x0E, 9, 0x00AB}));
}

}  // namespace
}  // namespace battletest::command_loop_test
