// The turn runner: one action a call, placeholders, replays, the suspending command, the
// re-targeting and status rules of the entry loader, the command records and the end of a
// turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_harness_support.h"
#include "display_script_watch.h"
#include "battle_ui/battle_cmd.h"
#include "monster_data_support.h"
#include "common/pending_call.h"
#include "game/battle/main_loop.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "render/battle_effect_state.h"
#include "support/monster_meshes.h"
#include "support/rom_image.h"

namespace turn_runner_test {

constexpr int kEffectUnderway = 1;

namespace {

using battletest::ListCommands;
using battletest::OwnBit;
using battletest::PlantList;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kActionHeads = 0x020032CC;
constexpr uint32_t kCommandTable = 0x0862A5D8;
constexpr uint8_t kPerforming = 0x10;  // the performer's own bit of 0x020000B0
// Command 4 while the actor's status does not enable it: it only names the actor, so the
// turn's own rules are all that acts on the combatant.
constexpr uint8_t kQuietCommand = 0x04;

// The action in hand as each perform left it for its display script's play. The performer
// is real; every action it performs dispatches its command, which clears the manager's
// action flag, and then plays its script once; the play sets the flag again, so a play
// after a cleared flag is a performed action's (the end of a turn plays one of its own).
struct Performed {
    uint8_t x, command, argument, entryByte;
    uint16_t targets;
    uint8_t flags;      // the actor's flag byte
    uint16_t requests;  // and its update requests, which the performer's state update then takes
};
std::vector<Performed> g_performed;
uint8_t g_requestsOnPerform = 0;  // 0x2003A46 bits a perform sets
uint8_t g_flagsOnPerform = 0;     // flag-byte bits a perform sets
uint8_t g_actor = 0;              // the combatant whose turn runs: the performer's actor
void Perform() {
    const uint32_t x = g_actor;
    g_performed.push_back({static_cast<uint8_t>(x), EmuMapRead8(0x020000B5), EmuMapRead8(0x020000B6),
                           EmuMapRead8(0x02003A4C), EmuMapRead16(0x020000B8), EmuMapRead8(0x02003AA0 + x),
                           EmuMapRead16(0x02003204 + x)});
    EmuMapWrite8(0x02003A46, EmuMapRead8(0x02003A46) | g_requestsOnPerform);
    EmuMapWrite8(0x02003AA0 + x, EmuMapRead8(0x02003AA0 + x) | g_flagsOnPerform);
}

struct ScriptChoice {
    uint8_t d6e = 0, d72 = 0;
};
ScriptChoice g_endScript;
void SeePlay() {
    g_endScript = {EmuMapRead8(0x02002D6E), EmuMapRead8(0x02002D72)};
    if (BCmdTestActionFlag() != 0) return;
    BCmdSetActionFlag();
    Perform();
}

class TurnRunner : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_performed.clear();
        ArmTurnEnd();
        g_requestsOnPerform = g_flagsOnPerform = 0;
        g_endScript = {};
        Watch();
        SetB(0x02003406, 0xFF);
        SetB(0x02003404, 0xFF);
        SetW(0x02002F4C, 0);  // nobody for the performer to take out or bring in
        SetW(0x02002F4E, 0);
        // No update requests beyond those a turn makes: the performer's state update
        // carries them out.
        for (uint32_t x = 0; x <= 18; x += 2) SetW(0x02003204 + x, 0);
        for (uint16_t& m : BCmdPushedTargetMasks) m = 0;
    }
    static void Watch() {
        BCmdSetActionFlag();
        battletest::DisplayScriptWatch::Start(SeePlay);
    }
    static void Turn(uint32_t x) {
        g_actor = static_cast<uint8_t>(x);
        EmuSetX(x);
        BtlRunCombatantTurn();
        EXPECT_EQ(EmuGetX() & 0xFF, x) << "X kept";
    }
    // The end of a turn resets the battle's image state, the effect number with it.
    static void ArmTurnEnd() { NBtlSetEffectType(kEffectUnderway); }
    static bool Ended() { return BattleEffectState.effectType == -1; }
};

TEST_F(TurnRunner, TwoQueuedActionsTakeTwoCallsAndTheSecondEndsTheTurn) {
    constexpr uint32_t x = 4;
    SetB(0x02003AA0 + x, 0x29);  // present, bits 3 and 5 from the frame step
    SetW(0x02003204 + x, 0);
    SetB(0x02003219 + x, 0);
    // Two quiet commands, told apart by their arguments: they leave the action in hand as
    // the turn gave it to the performer until its play.
    PlantList(kActionHeads + x, {{127, kQuietCommand, 0, 0x0100, 3}, {126, kQuietCommand, 1, 0x0200}});
    BCmdPushedTargetMasks[2] = 0x0400;

    Turn(x);
    ASSERT_EQ(g_performed.size(), 1u);
    EXPECT_EQ(g_performed[0].command, kQuietCommand);
    EXPECT_EQ(g_performed[0].argument, 0);
    EXPECT_EQ(g_performed[0].entryByte, 3);
    EXPECT_EQ(B(0x02003406), x) << "the turn goes on next pass";
    EXPECT_EQ(g_performed[0].flags, 0x41) << "bits 3 and 5 cleared, 6 set";
    EXPECT_EQ(g_performed[0].requests, 0x8004);
    EXPECT_EQ(B(0x020000B0) & ~kPerforming, 0xA0);
    EXPECT_FALSE(Ended());

    SetB(0x02003AA0 + x, 0x01);  // the state update lets it act again
    Turn(x);
    ASSERT_EQ(g_performed.size(), 2u);
    EXPECT_EQ(g_performed[1].command, kQuietCommand);
    EXPECT_EQ(g_performed[1].argument, 1);
    EXPECT_EQ(B(0x02003406) & 0x80, 0x80);
    EXPECT_EQ(B(kActionHeads + x), 0xFF);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(g_endScript.d6e, 0x0D) << "the end-of-turn script through command 4";
    EXPECT_EQ(g_endScript.d72, 0xFF);
    EXPECT_EQ(B(0x02003219 + x), 1) << "the gauge starts again";
    EXPECT_EQ(B(0x0200322C + x), 0xFF);
    EXPECT_EQ(B(0x02003AB5 + x), 0);
    EXPECT_EQ(B(0x020000B0) & ~kPerforming, 0x20) << "no turn in progress";
    EXPECT_EQ(BCmdPushedTargetMasks[2], 0);
}

TEST_F(TurnRunner, Bit4OfTheRequestsEndsTheTurnWithActionsLeft) {
    constexpr uint32_t x = 10;
    SetB(0x02003AA0 + x, 0x01);
    PlantList(kActionHeads + x, {{127, kQuietCommand}, {126, 0x06}});
    g_requestsOnPerform = 0x10;
    Turn(x);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ListCommands(kActionHeads + x), Bytes{0x06});
    EXPECT_EQ(B(0x02003A46), 0);
    EXPECT_EQ(B(0x02003406) & 0x80, 0x80);
}

// The end of a turn leaves every monster picture a fresh white cell, whatever effect
// tinted or swung it, and pictures that are not loaded without a mesh.
TEST_F(TurnRunner, TheEndOfATurnGivesEveryLoadedMonsterPictureAFreshCell) {
    for (int slot : {4, 9}) monster_meshes::TintedPicture(slot);
    GfxReleaseTextureSlot(6);
    SetB(0x02003AA0 + 8, 0x01);
    PlantList(kActionHeads + 8, {{127, kQuietCommand}});
    Turn(8);
    ASSERT_TRUE(Ended());
    for (int slot : {4, 9}) {
        EXPECT_TRUE(monster_meshes::IsFreshWhiteCell(slot)) << slot;
        GfxReleaseTextureSlot(slot);
    }
    EXPECT_FALSE(GfxHasSlotMesh(6)) << "an empty slot gets no mesh";
}

TEST_F(TurnRunner, TheTurnGaugeRestartsUnlessTheActionHeldIt) {
    struct Case {
        uint8_t gauge, flagsOnPerform, after;
    };
    for (const Case c : {Case{0, 0, 1}, Case{0xFF, 0, 0xFF}, Case{0x10, 0, 0x11}, Case{0, 0x08, 0}}) {
        SetB(0x02003AA0 + 8, 0x01);
        SetB(0x02003219 + 8, c.gauge);
        PlantList(kActionHeads + 8, {{127, kQuietCommand}});
        g_flagsOnPerform = c.flagsOnPerform;
        Turn(8);
        EXPECT_EQ(B(0x02003219 + 8), c.after) << int{c.gauge} << "/" << int{c.flagsOnPerform};
    }
}

TEST_F(TurnRunner, APlaceholderIsReplacedInTheSameCallByTheScriptOrARandomAttack) {
    struct Case {
        const char* what;
        uint8_t allRandom, pairC, status1High;
        bool random;
    };
    const Case cases[] = {
        {"script", 0, 0xFF, 0x00, false},
        {"every placeholder random", 1, 0xFF, 0x00, true},
        {"another's partner", 0, 0x7F, 0x00, true},
        {"status bit 12", 0, 0xFF, 0x10, true},
        {"status bit 13", 0, 0xFF, 0x20, true},
    };
    // The turn script queues command 0x20; the monster's four attack choices are attack
    // 0x05, which its random attack queues as command 2.
    battletest::MonsterData data;
    data.Script(0x0100, "cmd20 07 01 00\nend\nstop");
    constexpr uint16_t kId = 0x0040;
    for (uint32_t i = 0; i < 4; ++i) RomImageSandbox::At(0x08726B86 + 4 * kId + i) = 0x05;
    for (const Case& c : cases) {
        PendingReset();
        ArmTurnEnd();
        Watch();
        g_performed.clear();
        SetB(0x02003AA0 + 12, 0x01);
        SetW(0x02001FF9 + 12, kId);
        SetB(0x02003A97, c.allRandom);
        SetB(0x02003395 + 12, c.pairC);
        SetW(0x02003EE4 + 12, c.status1High << 8);
        SetW(0x02003254 + 12, 0x0100);
        SetW(0x02003D0C + 12, 0);
        SetB(0x02003240 + 12, 0xFF);
        PlantList(kActionHeads + 12, {{127, 0x1F}});
        Turn(12);
        ASSERT_EQ(g_performed.size(), 1u) << c.what;
        // Under status bit 12 the random attack is the forced attack 0xEE, command 0.
        const bool forced = (c.status1High & 0x10) != 0;
        EXPECT_EQ(g_performed[0].command, !c.random ? 0x20 : forced ? 0x00 : 0x02)
            << c.what << ": the random attack or the script's action";
        // The forced attack's command rewrites the argument before the play.
        if (!forced) {
            EXPECT_EQ(g_performed[0].argument, !c.random ? 0x07 : 0x05) << c.what;
        }
        EXPECT_EQ(B(0x02003184 + 127), 0xFF) << c.what << ": the placeholder is freed";
    }
}

TEST_F(TurnRunner, APlaceholderThatQueuesNothingPerformsTheReplayCommandAndEndsTheTurn) {
    battletest::MonsterData data;
    data.Script(0x0100, "end\nstop");  // a turn script that queues nothing
    SetW(0x02003254 + 12, 0x0100);
    SetW(0x02003D0C + 12, 0);
    SetB(0x02003240 + 12, 0xFF);
    SetB(0x02003AA0 + 12, 0x01);
    PlantList(kActionHeads + 12, {{127, 0x1F}});
    Turn(12);
    ASSERT_EQ(g_performed.size(), 1u);
    EXPECT_EQ(g_performed[0].command, 0x12);
    EXPECT_TRUE(Ended());
}

TEST_F(TurnRunner, TheReplayCommandPerformsTheRecordedActions) {
    struct Case {
        const char* what;
        uint16_t record2;
        uint16_t record3;
        uint8_t command;
        uint16_t targets;
        bool second;
    };
    const Case cases[] = {
        {"record 1", 0x0012, 0x0012, 0x05, 0x0100, false},
        {"record 1, then record 2", 0x2217, 0x0012, 0x05, 0x0100, true},
        {"record 3", 0x2217, 0x0016, 0x16, 0x0800, false},
    };
    for (const Case& c : cases) {
        PendingReset();
        ArmTurnEnd();
        Watch();
        g_performed.clear();
        SetB(0x02003AA0, 0x01);
        SetW(0x02003F20, 0x0A05);
        SetW(0x02003F22, 0x0100);
        SetW(0x02003F24, c.record2);
        SetW(0x02003F26, 0x0400);
        SetW(0x02003F28, c.record3);
        SetW(0x02003F2A, 0x0800);
        SetW(0x02003F2C, OwnBit(0));  // suspended already, as the turn start leaves a 0x16
        SetB(0x020000B1, 0);
        // Queued any other way, record 2 (argument 0x22: entry 1 of member 0's list) would
        // wait by its list entry's byte 3.
        SetB(0x02003084 + 0x22, 1);
        SetW(0x0200302C, 0x5000);
        SetB(0x02005000 + 4 + 3, 0x07);
        PlantList(kActionHeads, {{127, 0x12}});
        Turn(0);
        ASSERT_EQ(g_performed.size(), 1u) << c.what;
        EXPECT_EQ(g_performed[0].command, c.command) << c.what;
        if (c.second) {
            ASSERT_EQ(ListCommands(kActionHeads), Bytes{0x17}) << c.what << ": record 2 queued behind";
            const uint8_t e = B(kActionHeads);
            EXPECT_EQ(W(0x02003420 + 2 * e), 0x2217) << c.what;
            EXPECT_EQ(W(0x02003520 + 2 * e), 0x0400) << c.what;
            EXPECT_EQ(B(0x02003620 + 2 * e), 0) << c.what << ": entry byte 0, not the list's 7";
            EXPECT_EQ(B(0x020000B1) & 0x40, 0) << c.what << ": the one-shot wait 0 used up";
            EXPECT_EQ(B(0x02003406), 0) << c.what << ": the turn goes on";
        } else {
            EXPECT_EQ(B(kActionHeads), 0xFF) << c.what;
        }
    }
}

TEST_F(TurnRunner, ASuspendingCommandParksTheCombatantOnceAndIsPerformedOnTheNextCall) {
    constexpr uint32_t x = 8;
    SetB(0x02003AA0 + x, 0x21);
    SetB(0x02003AB5 + x, 0x30);
    PlantList(kActionHeads + x, {{127, 0x16, 0, 0x0001}});
    Turn(x);
    EXPECT_TRUE(g_performed.empty());
    EXPECT_EQ(W(0x02003F2C), OwnBit(x));
    EXPECT_EQ(B(0x02003AA0 + x), 0x09) << "flag bit 3 set, bit 5 cleared";
    EXPECT_EQ(B(0x02003AB5 + x), 0);
    EXPECT_EQ(B(0x02003720), x) << "sent through ring A";
    EXPECT_EQ(B(0x02003A65), 1);
    EXPECT_EQ(ListCommands(kActionHeads + x), Bytes{0x16}) << "the entry waits";
    EXPECT_FALSE(Ended());

    Turn(x);
    ASSERT_EQ(g_performed.size(), 1u);
    EXPECT_EQ(g_performed[0].command, 0x16);
    EXPECT_EQ(W(0x02003F2C), 0);
    EXPECT_TRUE(Ended());
}

TEST_F(TurnRunner, AHeldCombatantHandsOverWithoutTakingItsAction) {
    SetB(0x02003AA0 + 6, 0x11);
    PlantList(kActionHeads + 6, {{127, 0x05}, {126, 0x06}});
    Turn(6);
    EXPECT_TRUE(g_performed.empty());
    EXPECT_EQ(B(0x02003AA1 + 6) & 0x80, 0x80);
    EXPECT_EQ(ListCommands(kActionHeads + 6), (Bytes{0x05, 0x06}));
    EXPECT_FALSE(Ended());
}

TEST_F(TurnRunner, TheSpecialCombatantsLastActionCountsItsTurns) {
    struct Case {
        uint8_t special, count, countAfter, specialAfter;
    };
    for (const Case c : {Case{8, 2, 1, 8}, Case{8, 1, 0, 0xFF}, Case{10, 1, 1, 10}}) {
        SetB(0x02003AA0 + 8, 0x01);
        SetB(0x02003404, c.special);
        SetB(0x02003402, c.count);
        PlantList(kActionHeads + 8, {{127, kQuietCommand}});
        Turn(8);
        EXPECT_EQ(B(0x02003402), c.countAfter) << int{c.special} << "/" << int{c.count};
        EXPECT_EQ(B(0x02003404), c.specialAfter);
    }
}

TEST_F(TurnRunner, ARetargetedTurnActionLosesItsTargetsOrTakesThePushedOnes) {
    struct Case {
        const char* what;
        uint8_t retarget, command;
        uint16_t pushed, expected;
    };
    const Case cases[] = {
        {"not marked", 0x00, 0x05, 0x0400, 0x0100},
        {"not marked, command 1, pushed mask", 0x00, 0x01, 0x0400, 0x0100},
        {"marked", 0x02, 0x05, 0x0400, 0x0000},
        {"marked, command 1, pushed mask", 0x02, 0x01, 0x0400, 0x0400},
        {"marked, command 1, nothing pushed", 0x02, 0x01, 0x0000, 0x0000},
        {"marked, command from 0x1D", 0x02, 0x1D, 0x0400, 0x0100},
    };
    for (const Case& c : cases) {
        g_performed.clear();
        // Absent: nothing performs the action, so the targets in hand are the loader's.
        SetB(0x02003AA0 + 2, 0x00);
        SetB(0x02003A4A, c.retarget | 0x01);
        // The other slots' pushed masks differ, so reading the wrong slot shows.
        BCmdPushedTargetMasks[0] = 0x0200;
        BCmdPushedTargetMasks[1] = c.pushed;
        BCmdPushedTargetMasks[2] = 0x0800;
        PlantList(kActionHeads + 2, {{127, c.command, 0, 0x0100}});
        Turn(2);
        EXPECT_TRUE(g_performed.empty()) << c.what;
        EXPECT_EQ(W(0x020000B8), c.expected) << c.what;
        EXPECT_EQ(B(0x02003A4A), c.command < 0x1D ? 0x01 : (c.retarget | 0x01)) << c.what;
        EXPECT_EQ(BCmdPushedTargetMasks[1], 0) << c.what << ": the turn's end forgets the pushed mask";
    }
}

TEST_F(TurnRunner, StatusBit5TurnsAnOrdinaryCommandIntoOnePlainAttackAtRandom) {
    RomImageSandbox rom;
    RomImageSandbox::At(kCommandTable + 2 * 0x07) = 0x04;  // command 7 stays usable
    SetB(0x02003A41, 0x03);  // the monsters counted on the party's side
    SetW(0x02003EE4 + 8, 0x0020);
    for (const uint8_t command : {0x05, 0x07, 0x1E}) {
        PlantList(kActionHeads + 8, {{127, command, 0x33, 0x0F03, 9}});
        EmuSetX(8);
        emu::LoadImm<8>(emu::kY, 254);
        emu::Sec();
        BtlLoadQueuedAction();
        EXPECT_EQ(EmuGetA(), command) << "A holds the queued command";
        EXPECT_EQ(EmuGetX(), 8);
        EXPECT_EQ(EmuGetY(), 254);
        if (command == 0x05) {
            EXPECT_EQ(W(0x020000B5), 0) << "command 0, argument 0";
            EXPECT_EQ(W(0x02003A7C), 0);
            EXPECT_EQ(B(0x02003A4C), 0);
            const uint16_t t = W(0x020000B8);
            EXPECT_TRUE(t != 0 && (t & (t - 1)) == 0 && (t & ~0x0303) == 0) << std::hex << t;
        } else {
            EXPECT_EQ(W(0x020000B5), 0x3300 | command);
            EXPECT_EQ(W(0x020000B8), 0x0F03);
            EXPECT_EQ(B(0x02003A4C), 9);
        }
    }
}

TEST_F(TurnRunner, ThePartysPerformedActionsAreRecordedForReplay) {
    RomImageSandbox rom;
    RomImageSandbox::At(kCommandTable + 2 * 0x05) = 0x02;
    RomImageSandbox::At(kCommandTable + 2 * 0x17) = 0x02;
    RomImageSandbox::At(kCommandTable + 2 * 0x1E) = 0x02;
    struct Case {
        const char* what;
        uint32_t x;
        uint16_t action;
        uint16_t record1, record2, record3;
    };
    const Case cases[] = {
        {"recorded", 0, 0x0905, 0x0905, 0x0212, 0x0012},
        {"0x17 beside record 1", 2, 0x0917, 0x0101, 0x0917, 0x0012},
        {"not recorded", 0, 0x0906, 0x0101, 0x0202, 0x0016},
        {"from 0x1E", 0, 0x091E, 0x0101, 0x0202, 0x0016},
        {"a monster", 8, 0x0905, 0x0101, 0x0202, 0x0016},
    };
    for (const Case& c : cases) {
        SetW(0x02003F20, 0x0101);
        SetW(0x02003F24, 0x0202);
        SetW(0x02003F28, 0x0016);
        SetW(0x02003F22, 0);
        SetW(0x02003F26, 0);
        SetW(0x02003A7C, c.action);
        SetW(0x02003A30, 0x0300);
        battletest::CallUnderContract(BtlRecordPartyAction, battletest::Regs(0, c.x),
                                      battletest::Contract()
                                          .Reads(battletest::kXLo)
                                          .Keeps(battletest::kXLo | battletest::kCarry)
                                          .Undefined(battletest::kA | battletest::kY));
        EXPECT_EQ(W(0x02003F20), c.record1) << c.what;
        EXPECT_EQ(W(0x02003F24), c.record2) << c.what;
        EXPECT_EQ(W(0x02003F28), c.record3) << c.what;
        if (c.record1 == c.action) { EXPECT_EQ(W(0x02003F22), 0x0300) << c.what; }
        if (c.record2 == c.action) { EXPECT_EQ(W(0x02003F26), 0x0300) << c.what; }
    }
}

TEST_F(TurnRunner, DroppingAHeadFreesItAndKeepsTheIndexes) {
    PlantList(kActionHeads + 8, {{127, 0x05}, {126, 0x06}});
    PlantList(kActionHeads + 9, {{125, 0x07}});
    const auto contract = battletest::Contract()
                              .Reads(battletest::kXLo)
                              .Keeps(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                              .Undefined(battletest::kA | battletest::kXHi | battletest::kYHi);
    battletest::CallUnderContract(BtlDropActionQueueHead, battletest::Regs(0, 8), contract);
    EXPECT_EQ(ListCommands(kActionHeads + 8), Bytes{0x06});
    EXPECT_EQ(B(0x02003184 + 127), 0xFF);
    EmuSetX(8);
    BtlDropFollowUpHead();
    EXPECT_EQ(B(kActionHeads + 9), 0xFF) << "the follow-up queue's one entry";
    EXPECT_EQ(EmuGetX(), 8);
    battletest::CallUnderContract(BtlDropActionQueueHead, battletest::Regs(0, 9), contract);
    EXPECT_EQ(B(kActionHeads + 9), 0xFF) << "an empty list stays empty";
}

}  // namespace

namespace {

TEST_F(TurnRunner, LoadingAnEntryAnswersItsCommandAndKeepsTheIndexes) {
    PlantList(kActionHeads + 6, {{90, 0x05, 0x21, 0x0102, 4}});
    SetB(0x02003A4A, 0x08);
    for (const bool turnAction : {false, true}) {
        SetB(0x02003A4A, 0x08);
        const battletest::After after = battletest::CallUnderContract(
            BtlLoadQueuedAction, battletest::Regs(0, 6, 180, turnAction),
            battletest::Contract()
                .Reads(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                .Keeps(battletest::kX | battletest::kY)
                .Undefined(battletest::kCarry));
        EXPECT_EQ(after.regs.a, 0x0005) << turnAction;
        EXPECT_EQ(W(0x020000B5), 0x2105) << turnAction;
        EXPECT_EQ(W(0x02003A7C), 0x2105) << turnAction;
        EXPECT_EQ(W(0x020000B8), turnAction ? 0 : 0x0102) << "a turn action of a re-targeted member loses its targets";
        EXPECT_EQ(B(0x02003A4C), 4) << turnAction;
        EXPECT_EQ(B(0x02003A4A), turnAction ? 0 : 0x08) << turnAction;
    }
}

}  // namespace

}  // namespace turn_runner_test
