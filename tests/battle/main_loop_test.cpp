// The battle's main loop: entry and exit, the passes in their order of priority, the
// follow-up gate and the dispatch on the outcome check's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_harness_support.h"
#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/main_loop.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "native/battle_native.h"
#include "native/battle_window_hooks.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "render/battle_state.h"
#include "render/field_sprites.h"
#include "battle_ui/battle_command.h"

namespace main_loop_test {

namespace {

using battletest::PlantList;
using battletest::PlantRing;
using Strings = std::vector<std::string>;

class MainLoop : public battletest::BattleHarnessTest {
protected:
    // The pending calls of the run with one of the given names, in order.
    static Strings CallsOf(std::initializer_list<const char*> names) {
        Strings out;
        for (const std::string& c : Calls())
            for (const char* n : names)
                if (c == n || c.rfind(std::string(n) + "(", 0) == 0) out.push_back(c);
        return out;
    }
};

// Command 4 while the actor's status does not enable it: it only names the actor and
// calls on no neighbour.
constexpr uint8_t kQuietCommand = 0x04;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

struct PreparedView {
    bool seen = false;
    bool statusBytesZero = true, noneBytesFF = true, boostZero = true;
    uint8_t record2 = 0, record3 = 0, dataBank = 0;
    uint16_t x = 0, y = 0;
};
PreparedView g_prepared;

void SeePreparation() {
    PreparedView& v = g_prepared;
    if (v.seen) return;
    v.seen = true;
    for (uint32_t i = 0; i < 0x60; ++i)
        if (EmuMapRead8(0x02003EE4 + i) != (i == 0x40 || i == 0x44 ? 0x12 : 0)) v.statusBytesZero = false;
    // The first two are the first formation number, which the set-up's formation resolve keeps.
    for (uint32_t i = 2; i < 0x10; ++i)
        if (EmuMapRead8(0x02003ED4 + i) != 0xFF) v.noneBytesFF = false;
    for (uint8_t b : BtlActBoostFlags)
        if (b != 0) v.boostZero = false;
    v.record2 = EmuMapRead8(0x02003F24);
    v.record3 = EmuMapRead8(0x02003F28);
    v.dataBank = DataBank();
    v.x = EmuGetX();
    v.y = EmuGetY();
}

// The touch interface's mode at each battle frame.
std::vector<int> g_modeAtFrames;
std::vector<int> ModesSeen() {
    std::vector<int> modes;
    for (int m : g_modeAtFrames)
        if (modes.empty() || modes.back() != m) modes.push_back(m);
    return modes;
}

TEST_F(MainLoop, EntryPreparesOnceAndTheExitGivesTheCallerItsStatusBack) {
    for (uint32_t i = 0; i < 0x60; ++i) SetB(0x02003EE4 + i, 0x5A);
    for (uint32_t i = 0; i < 0x10; ++i) SetB(0x02003ED4 + i, 0);
    for (uint8_t& b : BtlActBoostFlags) b = 7;
    // The display's start resets the tile images itself: the tag is set once it has run.
    // The first frame follows the set-up: the preparation's places are as it left them
    // (the harness puts the rest back as the test planted it).
    OnFrame([](int) {
        if (!g_prepared.seen) SeePreparation();
        g_modeAtFrames.push_back(BCmdManagerGet()->mode);
        GfxSetObjBlockTag(0, 5);
    });
    g_prepared = {};
    g_modeAtFrames.clear();
    EmuFlags = 1;  // the caller's carry
    EmuSetX(0x1234);
    EmuSetY(0x5678);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x20;
    SetB(0x02003EB4, 0x5A);  // an event byte for the outcome check's write-back
    const uint32_t s = EmuStackPointer;

    RunBattle();

    // The set-up ends by starting the display (command 0); the outcome check ends the
    // battle after the first pass.
    EXPECT_EQ(CallsOf({"BGfxRunCommand"}), (Strings{"BGfxRunCommand(0)", "BGfxRunCommand(1)", "BGfxRunCommand(9)"}));
    EXPECT_EQ(ModesSeen(), std::vector<int>{2}) << "the rounds run in mode 2";
    EXPECT_EQ(BCmdManagerGet()->mode, 0) << "and the battle leaves it at 0";
    EXPECT_EQ(framesRun, 1);
    ASSERT_TRUE(g_prepared.seen);
    EXPECT_TRUE(g_prepared.statusBytesZero) << "96 bytes from 0x2003EE4 zero, the two record commands 0x12";
    EXPECT_TRUE(g_prepared.noneBytesFF);
    EXPECT_TRUE(g_prepared.boostZero);
    EXPECT_EQ(g_prepared.record2, 0x12);
    EXPECT_EQ(g_prepared.record3, 0x12);
    EXPECT_EQ(g_prepared.dataBank, 0x7E);
    EXPECT_LT(g_prepared.x, 0x100) << "index registers 8 bits wide";
    EXPECT_LT(g_prepared.y, 0x100);

    EXPECT_EQ(EmuStackPointer, s);
    EXPECT_EQ(EmuFlags, 1u) << "the caller's status comes back";
    EXPECT_EQ(DataBank(), 0) << "as the display's close leaves it: the caller's bank does not come back";
    EXPECT_EQ(EmuGetX() >> 8, 0);
    EXPECT_EQ(EmuGetY() >> 8, 0);
    EXPECT_NE(GfxGetObjBlockTag(0), 5) << "tile images reset at the end";
}

// The offset of character n's current HP (byte 9 of its 37-byte record) from the clamp's
// base, as the stat rule hands it over in X: above 255 from character 7 on.
uint16_t ClampOffset(uint32_t n) { return static_cast<uint16_t>(35 + 37 * n); }
uint32_t CurrentHp(uint32_t n) { return 0x02001600 + 37 * n + 9; }

// A native routine that reads X through the width bits gets the whole 16-bit offset, in
// a battle frame and after the battle: the battle's 8-bit indexes do not cut it.
TEST_F(MainLoop, NativesReadTheWholeXInAndAfterTheBattle) {
    for (uint32_t n : {0u, 6u, 7u}) {
        SetW(CurrentHp(n), 900);      // current HP above
        SetW(CurrentHp(n) + 2, 500);  // the maximum
        SetW(CurrentHp(n) + 4, 90);   // current MP above
        SetW(CurrentHp(n) + 6, 50);   // the maximum
    }
    OnFrame([](int pass) {
        if (pass != 1) return;
        const uint16_t x = EmuGetX();
        EmuSetX(ClampOffset(7));
        emu::CallNative(NBtlClampCurrentValues);
        EmuSetX(x);
    });

    RunBattle();

    EXPECT_EQ(W(CurrentHp(7)), 500) << "clamped in the battle frame";
    EXPECT_EQ(W(CurrentHp(7) + 4), 50);
    EmuSetX(ClampOffset(6));
    emu::CallNative(NBtlClampCurrentValues);
    EXPECT_EQ(W(CurrentHp(6)), 500) << "clamped after the battle";
    EXPECT_EQ(W(CurrentHp(6) + 4), 50);
    EXPECT_EQ(W(CurrentHp(0)), 900) << "character 0's record is nobody else's";
    EXPECT_EQ(W(CurrentHp(0) + 2), 500);
    EXPECT_EQ(W(CurrentHp(0) + 4), 90);
}

// What the last battle's effects and scripts left in the native display state does not
// reach the next battle: no object-window strip, BG1 keeps its size bits.
TEST_F(MainLoop, ABattleStartsWithoutTheLastBattlesStripAndBg1Flag) {
    WindowStrip = {1, 5, 0, 1};  // the fixed form, shown until a stop opcode
    BattleEffectBg1SizeFlag = 1;
    int stripDrawn = -1, bg1Flag = -1;
    OnFrame([&](int pass) {
        if (pass != 1) return;
        stripDrawn = NBtlDrawWindowStrip(16);
        bg1Flag = BattleEffectBg1SizeFlag;
    });
    RunBattle();
    EXPECT_EQ(stripDrawn, 0);
    EXPECT_EQ(bg1Flag, 0);
    WindowStrip = {};
    BattleEffectBg1SizeFlag = 0;
}

TEST_F(MainLoop, EveryPassDrawsOnAndEndsASpentSpecialCount) {
    struct Case {
        uint8_t count, after;
    };
    for (const Case c : {Case{0, 0xFF}, Case{1, 1}, Case{0x80, 0x80}}) {
        SetB(0x020000BE, 0xFE);
        SetB(0x02003402, c.count);
        GoOnUntilPass(3);
        RunBattle();
        EXPECT_EQ(framesRun, 3);
        EXPECT_EQ(B(0x020000BE), 0x01) << "three passes from 0xFE";
        EXPECT_EQ(B(0x02003402), c.after) << int{c.count};
    }
}

// One of every kind of work at once: the passes take them one a pass, highest first, and
// the outcome check comes only when the queue, the cancel request and the follow-ups are
// done.
TEST_F(MainLoop, PassesTakeOneUnitOfWorkInOrderOfPriority) {
    PlantList(0x0200340A, {{127, kQuietCommand}});                 // global queue
    SetB(0x02003A46, 0x04);                                // party cancel request
    SetB(0x02003A74, 0x01);                                //   for member 0
    SetB(0x02003AA0, 0x01);                                //   who is present
    SetB(0x02003407, 8);                                   // pending follow-up of monster 8
    PlantList(0x020032CD + 8, {{126, 0x12}});  // a command without a handler
    PlantRing(0x02003920, 0x02003A69, {0x8A, 10});         // ring C: a struck entry, then 10
    PlantList(0x020032CD + 10, {{125, 0x21}});
    SetB(0x020000B0, 0x20);                                // roster refresh request
    PlantRing(0x02003720, 0x02003A65, {2});                // ring A
    PlantRing(0x02003820, 0x02003A67, {12});               // ring B
    PlantList(0x020032CC + 12, {{124, kQuietCommand, 0, 0x0001}});
    SetB(0x02003AA0 + 12, 0x01);
    GoOnUntilPass(10);
    // Fallen monsters, once the actions before have been performed: each performer drops
    // idle monsters' bits itself.
    OnFrame([](int pass) {
        if (pass != 6) return;
        EmuMapWrite8(0x02003A3A, 0x03);
        EmuMapWrite8(0x02002F2F, 0x01);
    });

    RunBattle();

    // A turn's end plays the end-of-turn display script.
    const Strings endOfTurn = {"BGfxRunCommand(4)"};
    auto withEnd = [&](Strings s) {
        s.insert(s.end(), endOfTurn.begin(), endOfTurn.end());
        return s;
    };
    ASSERT_EQ(passes.size(), 10u);
    // A performed action shows as the performer with its actor and the play of its display
    // script (graphics command 4); the quiet command calls on nothing in between.
    EXPECT_EQ(passes[0].work, (Strings{"BtlActPerformAction(255)", "BGfxRunCommand(4)"}))
        << "X as the item slot step left it";
    EXPECT_EQ(passes[1].work, Strings{}) << "the cancel queues a global action";
    EXPECT_EQ(passes[2].work, (Strings{"BtlActPerformAction(255)", "BGfxRunCommand(4)"}))
        << "which comes before the follow-ups";
    EXPECT_EQ(passes[3].work, withEnd({"BtlActPerformAction(8)", "BGfxRunCommand(4)"}));
    EXPECT_EQ(passes[4].work, withEnd({"BtlActPerformAction(10)", "BGfxRunCommand(4)"}));
    EXPECT_EQ(passes[5].work, Strings{}) << "the monster set clean-up ends the pass";
    EXPECT_EQ(B(0x02002F2F), 0);
    // From pass 7 on the outcome check runs (it calls on no neighbour while it lets the
    // battle go on); in pass 10 it ends the battle.
    EXPECT_EQ(passes[6].work, (Strings{"BGfxRunCommand(6)", "BGfxRunCommand(4)"}))
        << "the roster refresh, the outcome check, and member 2's turn start shows its command";
    EXPECT_EQ(passes[7].work, withEnd({"BtlActPerformAction(12)", "BGfxRunCommand(4)"}));
    EXPECT_EQ(passes[8].work, (Strings{"BGfxRunCommand(6)"})) << "a turn step asks for the roster refresh";
    EXPECT_EQ(passes[9].work, Strings{});
    EXPECT_EQ(B(0x0200340A), 0xFF);
    EXPECT_EQ(B(0x02003A68), B(0x02003A69)) << "ring C read through its struck entry";
    EXPECT_EQ(B(0x02003A95), 0) << "the idle pass marks it";
}

// A turn step names its combatant's slot (index / 2) to the renderer as the acting slot
// (the member whose suppressed status bits an effect's end gives back); a turn start, a
// global action and an idle pass leave it as it was. The display's start empties it.
TEST_F(MainLoop, TurnStepsNameTheActingSlotToTheRenderer) {
    static std::vector<int> seen;
    seen.clear();
    GfxSetSuppressedMember(3);
    SetB(0x02003406, 4);  // member 2's turn goes on
    PlantList(0x020032CC + 4, {{123, kQuietCommand, 0, 0x0004}});
    SetB(0x02003AA0 + 4, 0x01);
    PlantRing(0x02003820, 0x02003A67, {12});  // then monster 12's
    PlantList(0x020032CC + 12, {{124, kQuietCommand, 0, 0x0001}});
    SetB(0x02003AA0 + 12, 0x01);
    PlantRing(0x02003720, 0x02003A65, {0});  // a turn start first
    GoOnUntilPass(5);
    OnFrame([](int) { seen.push_back(GfxGetSuppressedMember()); });

    RunBattle();

    ASSERT_EQ(passes.size(), 5u);
    EXPECT_TRUE(passes[1].Did("BtlActPerformAction(4)"));
    EXPECT_TRUE(passes[2].Did("BtlActPerformAction(12)"));
    // Seen at each pass's frame: what the passes before it left.
    EXPECT_EQ(seen, (std::vector<int>{-1, -1, 2, 6, 6}));
    EXPECT_EQ(GfxGetSuppressedMember(), 6) << "the exit leaves it";
    GfxSetSuppressedMember(-1);
}

TEST_F(MainLoop, GlobalActionsRunWithTheXThePartyStepsLeave) {
    for (const bool redraw : {false, true}) {
        PlantList(0x0200340A, {{127, 0x26}, {126, 0x29}});
        SetB(0x02003A58, redraw ? 0x02 : 0);
        RunBattle();
        ASSERT_GE(passes.size(), 2u);
        // A global action names no combatant: the X it runs with (254 after the redraw) shows
        // in no memory the action touches.
        EXPECT_TRUE(passes[0].Did("BtlActPerformAction(255)")) << redraw;
        EXPECT_TRUE(passes[1].Did("BtlActPerformAction(255)"));
        EXPECT_EQ(B(0x0200340A), 0xFF);
        EXPECT_EQ(B(0x02003184 + 127), 0xFF) << "entries freed";
    }
}

// The formation is remembered by the set-up, after the preparation; the first frame stands
// in for it here.
TEST_F(MainLoop, TheFollowUpGateDropsARingCombatantAndHoldsAPendingOne) {
    SetB(0x02003A74, 0);
    PlantRing(0x02003920, 0x02003A69, {8});
    PlantList(0x020032CD + 8, {{127, 0x12}});
    OnFrame([](int pass) {
        if (pass == 1) EmuMapWrite16(0x02003ED4, 0x0180);
        if (pass == 2) EmuMapWrite8(0x02003A74, 0x01);
    });
    RunBattle();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].work, Strings{}) << "taken from the ring and dropped";
    EXPECT_EQ(passes[1].work, Strings{}) << "the outcome check ends the battle";
    EXPECT_EQ(B(0x020032CD + 8), 127) << "its follow-up never ran";

    SetB(0x02003A74, 0);
    SetB(0x02003407, 8);
    OnFrame([](int pass) {
        if (pass == 1) EmuMapWrite16(0x02003ED4, 0x0180);
        if (pass == 3) EmuMapWrite8(0x02003A74, 0x01);
    });
    RunBattle();
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].work, Strings{});
    EXPECT_EQ(passes[1].work, Strings{}) << "held, and nothing else runs";
    EXPECT_TRUE(passes[2].Did("BtlActPerformAction(8)")) << "its follow-up performed";
    EXPECT_EQ(B(0x020032CD + 8), 0xFF);

    EmuSetX(0x1234);
    SetW(0x02003ED4, 0);
    BtlPrepareBattleVariables();
    EXPECT_EQ(EmuGetX(), 0xFF) << "the preparation's loops end at 0xFF, 8 bits wide";
    EXPECT_EQ(W(0x02003ED4), 0xFFFF);
}

// A victory in a chained formation answers 4; the call with argument 1 readies the
// combatants for the next formation (graphics command 12) with the X that the answer 4
// left, and answers 2; a victory over the last formation gives the results. The set-up of
// the chain's first formation (471) opens the chain; each later one starts the display
// with the stage script (command 4) in place of command 0.
TEST_F(MainLoop, AnswerFourAsksAgainWithArgumentOne) {
    for (uint16_t& m : BCmdPushedTargetMasks) m = 0xFFFF;
    SetW(0x020011E0, 0x01D7);
    SetB(0x02003A74, 0x01);
    SetB(0x02003A77, 0);
    g_modeAtFrames.clear();
    OnFrame([](int) { g_modeAtFrames.push_back(BCmdManagerGet()->mode); });
    RunBattle();
    // Command 4 also shows the battle's messages, so only the order around it is checked
    // here: each set-up after command 12 put the planted state back, or no victory would follow.
    EXPECT_EQ(CallsOf({"BGfxRunCommand(0)", "BGfxRunCommand(12)"}),
              (Strings{"BGfxRunCommand(0)", "BGfxRunCommand(12)", "BGfxRunCommand(12)", "BGfxRunCommand(12)"}));
    // Every formation's rounds run in mode 2 (the outcome check's own tests see the mode
    // go to 0 before each next formation).
    EXPECT_EQ(ModesSeen(), std::vector<int>{2});
    EXPECT_EQ(BCmdManagerGet()->mode, 0);
    EXPECT_EQ(W(0x020011E0), 0x0202);
    EXPECT_EQ(B(0x02003EE0), 0) << "the chain stays open through the set-ups";
    EXPECT_EQ(B(0x02003EE1), 0x8F);
    EXPECT_EQ(framesRun, 4 + 4 * 32) << "four passes, and the 32 frames of each of the four close-outs";
    EXPECT_EQ(BCmdPushedTargetMasks[0], 0) << "X = 0 reached the first call with argument 1";
    EXPECT_EQ(BCmdPushedTargetMasks[1], 0);
    EXPECT_EQ(BCmdPushedTargetMasks[2], 0) << "X = 4 reached the third";
    EXPECT_EQ(BCmdPushedTargetMasks[3], 0xFFFF);
}

// End request 12 answers 2; member 0, present and marked to stay, keeps its statuses. A
// status word written during the first set-up's battle survives the second set-up: the
// one-time preparation, which clears it, does not run again.
TEST_F(MainLoop, AnswerTwoSetsTheBattleUpAgainWithoutThePreparation) {
    SetB(0x02003AA0, 0x01);
    SetB(0x02003205, 0x04);
    g_modeAtFrames.clear();
    OnFrame([](int pass) {
        g_modeAtFrames.push_back(BCmdManagerGet()->mode);
        if (pass != 1) return;
        EmuMapWrite16(0x02003EE4, 0x1234);
        EmuMapWrite8(0x02003A6E, 12);
    });
    RunBattle();
    EXPECT_EQ(CallsOf({"BGfxRunCommand(0)"}), (Strings{"BGfxRunCommand(0)", "BGfxRunCommand(0)"}));
    EXPECT_EQ(ModesSeen(), std::vector<int>{2}) << "both set-ups lead into rounds in mode 2";
    EXPECT_EQ(BCmdManagerGet()->mode, 0);
    EXPECT_EQ(W(0x02003EE4), 0x1234);
}

struct GatesSeen {
    uint16_t gate1, gate2;
    uint8_t flags, hold;
    std::vector<uint16_t> queued;
};
GatesSeen g_gates;

// What the first pass left, seen at the start of the second; the action a leaving
// character queued is taken out again, as it is no part of this test.
void SeeGatesAtPassTwo(int pass) {
    if (pass != 2) return;
    g_gates = {EmuMapRead16(0x020033FC), EmuMapRead16(0x020033FE), EmuMapRead8(0x020000B1), EmuMapRead8(0x02003A95), {}};
    const uint8_t head = EmuMapRead8(0x0200340A);
    if ((head & 0x80) == 0) g_gates.queued.push_back(EmuMapRead16(0x02003420 + 2u * head));
    EmuMapWrite8(0x0200340A, 0xFF);
}

// Answer 0 (the battle held open) lets the pass go on; answer 1 (character 11 leaves at a
// victory, queueing its action) starts a new pass at once.
TEST_F(MainLoop, AnswersThatGoOnOpenTheScriptGatesAndClearTheRunnerBit) {
    for (const bool goesOn : {true, false}) {
        SetW(0x020033FC, 0);
        SetW(0x020033FE, 0x0102);
        SetB(0x020000B1, 0x81);
        if (goesOn) {
            GoOnUntilPass(2);
            OnFrame(SeeGatesAtPassTwo);
        } else {
            SetB(0x0200300B, 0);       // character 11 in party slot 0
            SetB(0x020011E4, 0x01);    // armed
            SetB(0x02003A74, 0x01);
            SetB(0x02003A76, 2);
            SetB(0x02003A77, 0);
            SetB(0x02002F4E, 0);
            SetB(0x020000BE, static_cast<uint8_t>(battletest::IndexBefore(0) - 1));  // the pass draws on once
            OnFrame([](int pass) {
                if (pass == 1) EmuMapWrite8(0x02003A6E, 0);
                SeeGatesAtPassTwo(pass);
            });
        }
        RunBattle();
        EXPECT_EQ(g_gates.gate1, goesOn ? 0xFFFF : 0) << goesOn;
        EXPECT_EQ(g_gates.gate2, goesOn ? 0xFFFF : 0x0102) << goesOn;
        EXPECT_EQ(g_gates.flags, goesOn ? 0x80 : 0x81) << goesOn;
        if (goesOn) { EXPECT_EQ(g_gates.hold, 0) << "the idle pass marks it"; }
        EXPECT_EQ(g_gates.queued, goesOn ? std::vector<uint16_t>{} : std::vector<uint16_t>{0x1B23}) << goesOn;
    }
}

}  // namespace

}  // namespace main_loop_test
