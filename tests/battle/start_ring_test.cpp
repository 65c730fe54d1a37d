// The start of a turn from ring A: held combatants, and the first command a party member
// shows at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_harness_support.h"
#include "display_script_watch.h"
#include "monster_data_support.h"
#include "common/pending_call.h"
#include "game/battle/main_loop.h"
#include "machine/cpu_ops.h"

namespace start_ring_test {

namespace {

using battletest::OwnBit;
using battletest::PlantList;

constexpr uint32_t kActionHeads = 0x020032CC;

// What the display bytes held at the moment the script started. They are copied then because the
// rest of the turn start may change them before the test looks; shown stays false when no script
// starts.
struct Shown {
    bool shown = false;
    uint8_t script = 0, command = 0, end = 0;
    uint16_t targets = 0;
};
// The watch calls a plain function, so the result has to be global; it outlives a test and is
// therefore reset in SetUp and again for each case.
Shown g_shown;
void SeeShown() {
    g_shown = {true, EmuMapRead8(0x02002D6E), EmuMapRead8(0x02002D6F), EmuMapRead8(0x02002D72),
               EmuMapRead16(0x020000B8)};
}

class ReadyTurnStart : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_shown = {};
        battletest::DisplayScriptWatch::Start(SeeShown);
    }
    static void Start(uint32_t x) {
        EmuSetX(x);
        BtlStartReadyTurn();
        EXPECT_EQ(EmuGetX(), x) << "X kept";
    }
};

TEST_F(ReadyTurnStart, AHeldCombatantOnlyAsksToBeHandedOver) {
    for (const uint8_t hold : {0x10, 0x40}) {
        PendingReset();
        SetB(0x02003AA0 + 2, hold | 0x01);
        // The hold adds bit 0x80, the hand-over request, to the 0x01 already here. The queued
        // command 0x05 is one a party member would show, so the silence comes from the hold bit
        // alone.
        SetB(0x02003AA1 + 2, 0x01);
        SetB(0x02003E4C + 2, 0x05);
        PlantList(kActionHeads + 2, {{127, 0x05}});
        Start(2);
        EXPECT_EQ(B(0x02003AA1 + 2), 0x81) << int{hold};
        EXPECT_EQ(B(0x02003E4C + 2) & 0x05, 0x05) << "no turn started";
        EXPECT_FALSE(g_shown.shown);
    }
}

TEST_F(ReadyTurnStart, APartyMembersFirstOrdinaryCommandIsShownWithItsTargets) {
    struct Case {
        const char* what;
        uint32_t x;
        int command;  // -1: nothing queued
        uint8_t requests;
        // In these cases a party member shows a command below 0x1E, with 0x16 also needing bit
        // 0x80 in its requests, and a monster shows only the requested 0x16. Recording is narrower
        // than showing: it needs a party member and a requested 0x16.
        bool shown, records;
    };
    const Case cases[] = {
        {"party member", 0, 0x05, 0x00, true, false},
        {"monster", 8, 0x05, 0x00, false, false},
        {"from 0x1E", 0, 0x1E, 0x00, false, false},
        {"nothing queued, a script that queues nothing", 0, -1, 0x00, false, false},
        {"0x16 not requested", 0, 0x16, 0x00, false, false},
        {"0x16, party member", 2, 0x16, 0x80, true, true},
        {"0x16, monster", 10, 0x16, 0x80, true, false},
    };
    // A member with nothing queued would choose a command at its turn start; one that runs
    // a turn script of its own which queues nothing still has nothing queued.
    battletest::MonsterData data;
    data.Script(0x0100, "end\nstop");
    for (const Case& c : cases) {
        PendingReset();
        battletest::DisplayScriptWatch::Start(SeeShown);
        g_shown = {};
        SetB(0x02003AA0 + c.x, 0x01);
        SetB(0x02003AA1 + c.x, 0x80);
        SetB(0x02003205 + c.x, c.requests);
        SetW(0x02003EF8 + c.x, 0);
        // Starting values that make a write visible: 0x0012 gives way to 0x0016 and 0 to the
        // targets when the command is recorded, and the 0x0100 in the third word must survive when
        // the combatant's own bit is added.
        SetW(0x02003F28, 0x0012);
        SetW(0x02003F2A, 0);
        SetW(0x02003F2C, 0x0100);
        // Cleared for each case, or a command and targets left by the case before could pass for
        // this one's.
        SetB(0x02002D6F, 0);
        SetW(0x020000B8, 0);
        SetB(0x02003E4C + c.x, 0x05);  // turn flag bits the turn start clears
        if (c.command < 0) {
            SetW(0x02003254 + c.x, 0x0100);
            SetW(0x02003D0C + c.x, 0);
            SetB(0x02003240 + c.x, 0xFF);
        }
        // The second action has other targets, 0x0C00, so a turn start that merged the queue would
        // show 0x0F00 instead of 0x0300.
        if (c.command < 0)
            PlantList(kActionHeads + c.x, {});
        else
            PlantList(kActionHeads + c.x, {{127, static_cast<uint8_t>(c.command), 0, 0x0300}, {126, 0x05, 0, 0x0C00}});

        Start(c.x);

        EXPECT_EQ(B(0x02003E4C + c.x) & 0x05, 0) << c.what << ": the turn started";
        EXPECT_EQ(B(0x02003AA1 + c.x), 0x01) << c.what << ": hand-over request cleared, ring bit set";
        EXPECT_EQ(g_shown.shown, c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(g_shown.script, 0x0C) << c.what;
            EXPECT_EQ(g_shown.command, c.command) << c.what;
            EXPECT_EQ(g_shown.end, 0xFF) << c.what;
            EXPECT_EQ(g_shown.targets, 0x0300) << c.what << ": the first action's targets only";
            EXPECT_EQ(W(0x02003A32), 0x10) << c.what << ": one record from a fresh queue";
        }
        // The command byte is written for a command below 0x1E even when nothing is shown, as for
        // the monster's 0x05.
        if (c.command >= 0 && c.command < 0x1E) { EXPECT_EQ(B(0x02002D6F), c.command) << c.what; }
        // A requested 0x16 suspends party member and monster alike: the own bit joins the word at
        // 0x02003F2C, and 0x2000 goes into the word at 0x02003EF8 + X.
        const bool suspends = c.command == 0x16 && c.requests != 0;
        EXPECT_EQ(W(0x02003F28), c.records ? 0x0016 : 0x0012) << c.what;
        EXPECT_EQ(W(0x02003F2A), c.records ? 0x0300 : 0) << c.what;
        EXPECT_EQ(W(0x02003F2C), suspends ? (0x0100 | OwnBit(c.x)) : 0x0100) << c.what;
        EXPECT_EQ(W(0x02003EF8 + c.x), suspends ? 0x2000 : 0) << c.what;
    }
}

TEST_F(ReadyTurnStart, ResettingTheActionRecordsKeepsEveryRegister) {
    // Nonzero values go in first, so that a byte or word left out of the reset shows. The contract
    // names no register as read and keeps A, X, Y and the carry, so a caller need not save them
    // around the reset.
    SetB(0x02003A72, 1);
    SetB(0x02003A70, 2);
    SetW(0x02003A32, 0x30);
    SetW(0x02003A34, 4);
    SetW(0x02003A30, 5);
    SetW(0x02003A4E, 6);
    battletest::CallUnderContract(BtlResetActionRecords, battletest::Regs(),
                                  battletest::Contract().Keeps(battletest::kA | battletest::kX | battletest::kY |
                                                               battletest::kCarry));
    for (const uint32_t a : {0x02003A72u, 0x02003A70u}) EXPECT_EQ(B(a), 0) << std::hex << a;
    for (const uint32_t a : {0x02003A32u, 0x02003A34u, 0x02003A30u, 0x02003A4Eu}) EXPECT_EQ(W(a), 0) << std::hex << a;
}

}  // namespace

}  // namespace start_ring_test
