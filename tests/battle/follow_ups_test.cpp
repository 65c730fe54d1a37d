// Global-queue actions, follow-up queues with their script entries, and the reaction
// script's normal and restricted runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_harness_support.h"
#include "battle_ui/battle_cmd.h"
#include "display_script_watch.h"
#include "monster_data_support.h"
#include "common/pending_call.h"
#include "game/battle/main_loop.h"
#include "machine/cpu_ops.h"
#include "render/battle_effect_state.h"

namespace follow_ups_test {

constexpr int kEffectUnderway = 1;

namespace {

using battletest::ListCommands;
using battletest::OwnBit;
using battletest::PlantList;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFollowUpHeads = 0x020032CD;
constexpr uint32_t kActionHeads = 0x020032CC;
constexpr uint8_t kQuietCommand = 0x04;  // only names its actor in the display script

// The actor and its update requests as the play of the action's display script finds them:
// the performer's own state update takes the requests afterwards.
struct Performance {
    uint8_t actor;
    uint16_t requests;
    uint8_t named;     // the actor (Y) halved, as the quiet command names it in the script, or 0xFF
    uint8_t command;   // the action variables as the command loop takes them
    uint16_t targets;
};
std::vector<Performance> g_performances;
uint8_t g_actor;  // the X a test enters with, which the performer takes as its actor
// Every action the real performer performs dispatches its command, which clears the
// manager's action flag, and then plays its display script once; the watch sets the flag
// again at each play, so a play after a cleared flag is a performed action's.
void SeePerformance() {
    if (BCmdTestActionFlag() != 0) return;
    BCmdSetActionFlag();
    const uint32_t y = g_actor;
    const uint8_t named = EmuMapRead8(0x02002D6E) == 0x0E ? EmuMapRead8(0x02002D6F) : 0xFF;
    g_performances.push_back({static_cast<uint8_t>(y), EmuMapRead16(0x02003204 + y), named, EmuMapRead8(0x020000B5),
                              EmuMapRead16(0x020000B8)});
}

class FollowUps : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_performances.clear();
        ArmTurnEnd();
        Watch();
        SetB(0x02003404, 0xFF);  // no special combatant
        SetB(0x02003407, 0x05);
        SetB(0x02003A77, 1);     // a monster counts
        SetW(0x02002F4C, 0);     // nobody for the performer to take out or bring in
        SetW(0x02002F4E, 0);
    }
    static void Watch() {
        BCmdSetActionFlag();
        battletest::DisplayScriptWatch::Start(SeePerformance);
    }
    static void Run(void (*routine)(), uint32_t x) {
        g_actor = static_cast<uint8_t>(x);
        EmuSetX(x);
        routine();
    }
    // The end of a turn resets the battle's image state, the effect number with it.
    static void ArmTurnEnd() { NBtlSetEffectType(kEffectUnderway); }
    static bool EndedTurn() { return BattleEffectState.effectType == -1; }
    // Actions the real performer performed.
    static int Performed() { return static_cast<int>(g_performances.size()); }
    // Combatant x's reaction script from its start, with no pause section.
    void PlantReactionScript(uint32_t x, const std::string& text) {
        data_.Script(0x0100, text);
        SetW(0x02003268 + x, 0x0100);
        SetW(0x02003D20 + x, 0);
        SetB(0x02003241 + x, 0xFF);
    }
    battletest::MonsterData data_;
};

TEST_F(FollowUps, ScriptEntriesRunAndTheFirstOrdinaryEntryIsTakenInOneCall) {
    PlantList(kFollowUpHeads + 8, {{127, 0x1F}, {126, 0x1F}, {125, 0x20}});
    PlantReactionScript(8, "cmd21 07 03\nend\nstop");  // queues one follow-up, command 0x21
    Run(BtlRunFollowUps, 8);
    EXPECT_EQ(Performed(), 1);
    EXPECT_EQ(ListCommands(kFollowUpHeads + 8), Bytes{0x21})
        << "the gate lets one run through, and the script's entry waits behind";
    EXPECT_EQ(B(0x02003407), 8) << "pending for the next pass";
    EXPECT_FALSE(EndedTurn());
    EXPECT_EQ(EmuGetX(), 8);
    EXPECT_EQ(B(0x020000B1) & 0x01, 0x01);
}

TEST_F(FollowUps, AQueueOfScriptEntriesOnlyIsEmptiedWithoutEndingTheTurn) {
    PlantList(kFollowUpHeads + 8, {{127, 0x1F}, {126, 0x1F}});
    PlantReactionScript(8, "end\nstop");
    Run(BtlRunFollowUps, 8);
    EXPECT_EQ(B(kFollowUpHeads + 8), 0xFF);
    EXPECT_EQ(Performed(), 0);
    EXPECT_FALSE(EndedTurn());
    EXPECT_EQ(B(0x02003407), 0x82) << "rotated right with bit 7 set: nothing pending";
}

TEST_F(FollowUps, APartyMembersOrdinaryFollowUpIsDroppedByItsSideAndHold) {
    struct Case {
        uint32_t x;
        uint8_t command, escaped, opposing, monsters, flags;
        bool performed;
    };
    const Case cases[] = {
        {2, 0x05, 0x02, 0x00, 1, 0x01, false},  // escaped
        {2, 0x05, 0x02, 0x02, 1, 0x01, false},  // escaped wins over the other side
        {2, 0x05, 0x00, 0x02, 0, 0x51, true},   // on the monsters' side
        {2, 0x05, 0x00, 0x00, 0, 0x01, false},  // no monster counts
        {2, 0x05, 0x00, 0x00, 1, 0x11, false},  // held (bit 4)
        {2, 0x05, 0x00, 0x00, 1, 0x41, false},  // held (bit 6)
        {2, 0x05, 0x00, 0x00, 1, 0x01, true},
        {2, 0x1E, 0x02, 0x00, 0, 0x51, true},   // from 0x1E always
        {10, 0x05, 0x00, 0x00, 0, 0x51, true},  // a monster's always
    };
    for (const Case& c : cases) {
        PendingReset();
        ArmTurnEnd();
        Watch();
        g_performances.clear();
        PlantList(kFollowUpHeads + c.x, {{127, c.command}});
        SetB(0x02003A39, c.escaped);
        SetB(0x02003A40, c.opposing);
        SetB(0x02003A77, c.monsters);
        SetB(0x02003AA0 + c.x, c.flags);
        SetB(0x02003204 + c.x, 0);
        SetB(0x020000B0, 0);
        Run(BtlRunFollowUps, c.x);
        const std::string where = std::to_string(c.x) + "/" + std::to_string(c.command);
        EXPECT_EQ(Performed(), c.performed ? 1 : 0) << where;
        if (c.performed) {
            ASSERT_EQ(g_performances.size(), 1u) << where;
            EXPECT_EQ(g_performances[0].actor, c.x) << where;
            EXPECT_EQ(g_performances[0].requests & 0xFF, 0x04) << where << ": gauge rate request";
        } else {
            EXPECT_EQ(B(0x02003204 + c.x), 0) << where << ": no gauge rate request";
        }
        EXPECT_EQ(B(kFollowUpHeads + c.x), 0xFF) << where;
        EXPECT_EQ(B(0x02003184 + 127), 0xFF) << where << ": entry freed";
        EXPECT_TRUE(EndedTurn()) << where;
    }
}

TEST_F(FollowUps, ATurnInProgressIsNotEndedByAnEmptiedQueue) {
    PlantList(kFollowUpHeads + 8, {{127, 0x20}});
    SetB(0x020000B0, 0x80);
    Run(BtlRunFollowUps, 8);
    EXPECT_EQ(Performed(), 1);
    EXPECT_FALSE(EndedTurn());
}

TEST_F(FollowUps, AReactionScriptRunsRestrictedUnlessItIsAFirstMarkedRunOrNoOtherIsSpecial) {
    constexpr uint32_t x = 10;
    const uint16_t own = OwnBit(x);
    // The slot handed to the run: the script at 0x0100, a pause in section 0 that resumes
    // at the second attack. A normal run queues both attacks and ends at the script's end;
    // a restricted run skips every attack.
    // Outside the follow-up runner the run queues on the combatant's own action list.
    data_.Script(0x0100, "atk 01\npause\natk 02\nend\nstop");
    struct Case {
        const char* what;
        uint16_t marked, ranOnce;
        uint8_t special;
        uint16_t preview1, preview2;
        uint8_t pairC;
        bool restricted;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0xFF, 0, 0, 0xFF, false},
        {"another is special", 0, 0, 12, 0, 0, 0xFF, true},
        {"itself special", 0, 0, x, 0, 0, 0xFF, false},
        {"marked, first run", own, 0, 12, 0, 0, 0xFF, false},
        {"marked, ran once", own, own, 0xFF, 0, 0, 0xFF, true},
        {"coming status 0x1000", 0, 0, 0xFF, 0x1000, 0, 0xFF, true},
        {"coming status 0x0200", 0, 0, 0xFF, 0, 0x0200, 0xFF, true},
        {"another's partner", 0, 0, 0xFF, 0, 0, 0x7F, true},
    };
    for (const Case& c : cases) {
        PendingReset();
        ArmTurnEnd();
        SetB(kActionHeads + x, 0xFF);
        SetW(0x020033FC, 0xFFFF);
        SetW(0x020033FE, c.ranOnce);
        SetW(0x02003A56, c.marked);
        SetB(0x02003404, c.special);
        SetW(0x02003E60 + x, c.preview1);
        SetW(0x02003E74 + x, c.preview2);
        SetB(0x02003395 + x, c.pairC);
        SetW(0x02003268 + x, 0x0100);
        SetW(0x02003D20 + x, 0x0102);  // the resume point: the second attack
        SetB(0x02003241 + x, 0x00);    // paused in section 0
        SetB(0x02003242 + x, 0x55);
        Run(BtlRunScriptTurn, x);
        EXPECT_EQ(W(0x02003A98), c.restricted ? 0xFFFF : 0) << c.what;
        EXPECT_EQ(ListCommands(kActionHeads + x), c.restricted ? Bytes{} : (Bytes{0x02, 0x02}))
            << c.what << ": the script from its pointer, resumed at the slot's resume point";
        EXPECT_EQ(W(0x02003D20 + x), 0x0102) << c.what;
        EXPECT_EQ(B(0x02003241 + x), 0xFF) << c.what << ": the section reached, the script's end";
        EXPECT_EQ(W(0x020033FC), 0xFFFF & ~own) << c.what;
        EXPECT_EQ(W(0x02003A56), 0) << c.what;
        EXPECT_EQ(W(0x020033FE), c.marked | c.ranOnce) << c.what;
    }

    // Without its pause the script stops at it: the resume point and section come back.
    SetB(kActionHeads + x, 0xFF);
    SetW(0x020033FC, 0xFFFF);
    SetW(0x020033FE, 0);
    SetB(0x02003404, 0xFF);
    SetW(0x02003E60 + x, 0);
    SetW(0x02003E74 + x, 0);
    SetB(0x02003395 + x, 0xFF);
    SetW(0x02003D20 + x, 0);
    SetB(0x02003241 + x, 0xFF);
    Run(BtlRunScriptTurn, x);
    EXPECT_EQ(ListCommands(kActionHeads + x), Bytes{0x02});
    EXPECT_EQ(W(0x02003D20 + x), 0x0102) << "where the script stopped";
    EXPECT_EQ(B(0x02003241 + x), 0x00) << "the section reached";

    SetB(kActionHeads + x, 0xFF);
    Run(BtlRunScriptTurn, x);
    EXPECT_EQ(ListCommands(kActionHeads + x), Bytes{}) << "one run until the gate opens again";
}

TEST_F(FollowUps, TheReactionScriptKeepsXAndTheStatus) {
    PlantReactionScript(10, "atk 01\nend\nstop");
    // X comes back as its byte with a high byte of 0, as the script run gives it back.
    const battletest::After after = battletest::CallUnderContract(
        BtlRunScriptTurn, battletest::Regs(0, 10),
        battletest::Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo | battletest::kCarry).Undefined(battletest::kA | battletest::kY));
    EXPECT_EQ(after.regs.x, 10);
}

TEST_F(FollowUps, AGlobalActionLeavesTheQueueHeadOnTheNextEntry) {
    for (const bool two : {false, true}) {
        PendingReset();
        ArmTurnEnd();
        Watch();
        g_performances.clear();
        if (two)
            PlantList(0x0200340A, {{127, kQuietCommand, 0, 0x0D}, {126, 0x29}});
        else
            PlantList(0x0200340A, {{127, kQuietCommand, 0, 0x0D}});
        SetB(0x020000B1, 0);
        EmuSetX(0x33);
        emu::LoadImm<8>(emu::kA, 127);
        BtlRunGlobalQueueAction();
        EXPECT_EQ(B(0x0200340A), two ? 126 : 0xFF);
        EXPECT_EQ(B(0x02003184 + 127), 0xFF);
        EXPECT_EQ(B(0x020000B1), 0x01);
        ASSERT_EQ(g_performances.size(), 1u);
        EXPECT_EQ(g_performances[0].command, kQuietCommand);
        EXPECT_EQ(g_performances[0].named, 0x33 >> 1) << "X as the pass left it";
    }
}

}  // namespace

}  // namespace follow_ups_test
