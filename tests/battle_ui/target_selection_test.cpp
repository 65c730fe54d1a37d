/*
 * Drives BCmdIssueCommand and checks what it leaves in the command ring, the character's command
 * memory, the ready queue and the slot's menu. A command normally reaches the ring at once, but
 * for two characters a single-target roulette is parked in a delayed entry of the target
 * selection, and repeated UpdateDelayedTargets calls step it, let it rest and then push it. Busy
 * graphics drop a command, while the control byte and auto-battle rewrite it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/wram.h"
#include "ui/tap_group.h"

namespace target_selection_test {

using battleram::RingRecord;

constexpr uint32_t kControlBytes = 0x020032B8;

class IssueCommand : public battletree::TreeTest {
protected:
    // The slots must be ready before the battle starts and a frame runs, because that frame fills
    // the queue the tests begin with. Records and pending calls left by the start are then
    // discarded, so each test sees only its own. Control byte 255 leaves a command as issued.
    void SetUp() override {
        TreeTest::SetUp();
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            SetCombatantFlags(s, 0x0F);
            SetCommandList(s, 0, 0, 0, 0);
            SetB(kControlBytes + 2 * s, 255);
        }
        SetCharacter(2, 7);  // a character whose single-target roulette waits
        BattleGfxBusyWord = 0;
        StartBattle();
        Frame();  // the ready slots join the queue
        TakeRecords();
        PendingReset();
    }
    // The busy word and the auto-battle option are set outside the battle tree, so they are put
    // back here to keep them from reaching the next test.
    void TearDown() override {
        BattleGfxBusyWord = 0;
        Options().SetAutoBattle(false);
        TreeTest::TearDown();
    }
    static std::deque<int32_t>& Queue() { return Tree().model->readyQueue; }
    static cBattleCommand::cCharMenu& M(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    // Commands are remembered by character, not by slot, so the slot is translated first.
    static BCmdCommandRecord Remembered(int slot) { return BCmdRememberedCommand(BCmdSlotCharacter(slot)); }
};

TEST_F(IssueCommand, PushesRemembersAndLeavesTheQueue) {
    ASSERT_EQ(Queue(), (std::deque<int32_t>{0, 1, 2, 3}));
    // A list mode other than 0 makes the return to the command list visible after the command.
    M(1).SetMode(2);
    M(1).SetRememberedFlags({1, 0, 0, 0});
    BCmdIssueCommand(1, 0, 1, 2, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{1, 2, 9, 0x100, 0, 0}}));
    EXPECT_EQ(Remembered(1), (BCmdCommandRecord{2, 9, 0x100, 0, 0}));
    EXPECT_EQ(Options().GetCommandMemoryFlags(BCmdSlotCharacter(1))[0], 1);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{0, 2, 3}));
    EXPECT_EQ(Tree().model->charMenus[1]->model->listMode, 0) << "back to the command list";
    EXPECT_EQ(Tree().model->charMenus[1]->model->commandIssued, 1);

    // push 0: remembered but not put into the ring.
    BCmdIssueCommand(0, 0, 2, 0, 0, 0x100, 0, 0);
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_EQ(Remembered(2).command, 0);
}

// After the command the acting menu's list group points at the remembered row when the
// cursor-memory option is on, else at entry 0's place.
TEST_F(IssueCommand, TheListCursorGoesToTheRememberedRowOnlyWithCursorMemory) {
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    constexpr int kSlot1Group = 12;
    const uint8_t config = wram::kConfigByte1.Get();
    for (bool memory : {true, false}) {
        // Bit 0x40 is the cursor-memory option. Both values are forced, so the result does not
        // depend on the configuration found at the start.
        wram::kConfigByte1.Set(static_cast<uint8_t>(memory ? config | 0x40 : config & ~0x40));
        const cBattleCommand::cCommandButton& third = *M(1).model->ButtonAt(2);
        mgr->FocusTap(third.view->handle, third.view->tapId);  // the player touches the third command
        mgr->UnfocusTap(third.view->handle, third.view->tapId);
        // Row 3 differs from the remembered row 2, so a cursor that was never moved cannot pass
        // the check with memory on.
        groups->SetGroupCursor(kSlot1Group, 3);
        ASSERT_EQ(groups->GetGroupCursor(kSlot1Group), 3);
        BCmdIssueCommand(1, 0, 1, 0, 0, 0x100, 0, 0);
        EXPECT_EQ(groups->GetGroupCursor(kSlot1Group), memory ? 2 : M(1).PositionOf(0)) << memory;
    }
    wram::kConfigByte1.Set(config);
}

TEST_F(IssueCommand, DroppedWhileGraphicsAreBusy) {
    // Queue() returns a reference to the live queue, so a copy is needed to compare with
    // afterwards.
    const std::deque<int32_t> queue = Queue();
    const BCmdCommandRecord before = Remembered(0);
    BattleGfxBusyWord = 1;
    BCmdIssueCommand(1, 1, 0, 2, 9, 0x100, 0, 0);
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_EQ(Remembered(0), before);
    EXPECT_EQ(Queue(), queue);
}

TEST_F(IssueCommand, ControlByteAndAutoBattleRewriteTheCommand) {
    // Control value 4, stored shifted left by one, turns command 2 into 14 but keeps argument 9
    // and target 0x100.
    SetB(kControlBytes + 2 * 3, 4 << 1);
    BCmdIssueCommand(1, 0, 3, 2, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 14, 9, 0x100, 0, 0}}));

    // Back to 255, so that only auto-battle can change the second command. Slot 3's own bit is 1
    // << 3 = 0x08.
    SetB(kControlBytes + 2 * 3, 255);
    Options().SetAutoBattle(true);
    BCmdIssueCommand(1, 0, 3, 14, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 14, 255, 0x08, 0, 0}})) << "own bit, argument 255";
}

TEST_F(IssueCommand, SingleTargetRouletteWaitsOnlyForItsTwoCharacters) {
    struct Case {
        int character;
        int entry;  // -1: pushed at once
    } const cases[] = {{3, -1}, {7, 0}, {12, 1}};
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    // The character pushed at once comes first, while both delayed entries are still free; the
    // later cases each arm one, and nothing in the loop steps them on. Mask 0x100 is stored as
    // target 4 because combatants 0-3 are the party.
    for (const Case& c : cases) {
        SetCharacter(0, c.character);
        BCmdIssueCommand(1, 0, 0, 12, 1, 0x100, 0, 0);
        const auto records = TakeRecords();
        if (c.entry < 0) {
            EXPECT_EQ(records, (std::vector<RingRecord>{{0, 12, 1, 0x100, 0, 0}})) << c.character;
            EXPECT_EQ(target.DelayedSlot(0), -1);
            EXPECT_EQ(target.DelayedSlot(1), -1);
        } else {
            EXPECT_TRUE(records.empty()) << c.character;
            EXPECT_EQ(target.DelayedSlot(c.entry), 0) << c.character;
            EXPECT_EQ(target.delayed[static_cast<size_t>(c.entry)].target, 4) << "monster 0";
            EXPECT_EQ(target.delayed[static_cast<size_t>(c.entry)].state, 0) << "armed";
        }
        EXPECT_EQ(Remembered(0).command, 12) << c.character;
    }
    // Two targets, or auto-battle: pushed for everyone.
    SetCharacter(0, 7);
    BCmdIssueCommand(1, 0, 0, 12, 1, 0x300, 0, 0);
    EXPECT_EQ(TakeRecords().size(), 1u);
    Options().SetAutoBattle(true);
    BCmdIssueCommand(1, 0, 0, 12, 1, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords().size(), 1u);
}

TEST_F(IssueCommand, DelayedRouletteStepsSlowsDownAndPushesAfterResting) {
    // Three monsters give the roulette somewhere to step. Slot 2 holds character 7 from SetUp, so
    // its command waits in entry 0.
    for (int m = 0; m < 3; ++m) PlantMonster(m, 20 + m, 40 * m);
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    BCmdIssueCommand(1, 0, 2, 12, 1, 0x100, 0, 0);  // one target: monster 0
    EXPECT_TRUE(TakeRecords().empty()) << "nothing queued at confirmation";
    const auto& d = target.delayed[0];
    EXPECT_EQ(target.DelayedSlot(0), 2);
    EXPECT_TRUE(M(2).IsSlotBlocked()) << "the slot waits for its roulette";

    target.UpdateDelayedTargets();
    EXPECT_EQ(d.current, 4) << "the cursor starts on the chosen monster";
    std::vector<int> steps;
    int frames = 0;
    // The counter is read before the update that may change it, so each step is logged with the
    // value that caused it. The last entry is the change from state 1, running, to state 2,
    // resting. The frame limit ends the loop if that never comes.
    while (d.state == 1 && frames < 200) {
        const int before = d.counter, current = d.current;
        target.UpdateDelayedTargets();
        if (d.current != current || d.state == 2) steps.push_back(before);
        ++frames;
    }
    EXPECT_EQ(steps, (std::vector<int>{3, 14, 23, 32, 41}));
    int rest = 0;
    std::vector<RingRecord> records;
    while (records.empty() && rest < 100) {
        target.UpdateDelayedTargets();
        records = TakeRecords();
        ++rest;
    }
    EXPECT_EQ(rest, 31) << "queued 31 frames after resting";
    ASSERT_EQ(records.size(), 1u);
    const int current = d.current;
    // The mask has party bits from 0 and monster bits from 8, so monster indexes, which start at
    // 4, shift by another 4: index 6 gives 1 << 10 = 0x400.
    EXPECT_EQ(records[0], (RingRecord{2, 12, 1, current < 4 ? 1 << current : 1 << (current + 4), 0, 0}));
    // The push and the release are separate updates: one more call is needed before the entry
    // reaches state 4 and gives up its slot.
    target.UpdateDelayedTargets();
    EXPECT_EQ(d.state, 4);
    EXPECT_EQ(target.DelayedSlot(0), -1);
}

TEST_F(IssueCommand, DelayedRouletteStopsWhenItsSlotIsNoLongerReady) {
    PlantMonster(0, 20, 40);
    SetCharacter(1, 12);
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    BCmdIssueCommand(1, 0, 1, 12, 1, 0x100, 0, 0);
    target.UpdateDelayedTargets();
    EXPECT_EQ(target.delayed[1].state, 1);
    SetCombatantFlags(1, 0x2F);  // flag 5: not ready
    target.UpdateDelayedTargets();
    EXPECT_EQ(target.delayed[1].state, 4);
    EXPECT_EQ(target.DelayedSlot(1), -1);
    // State 4 also ends a cancelled roulette. Eighty more updates run well past the 31-frame rest,
    // so a push still pending would show up.
    for (int i = 0; i < 80; ++i) target.UpdateDelayedTargets();
    EXPECT_TRUE(TakeRecords().empty());
}

}  // namespace target_selection_test
