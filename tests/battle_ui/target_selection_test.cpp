#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"

namespace target_selection_test {

using battleram::RingRecord;

constexpr uint32_t kControlBytes = 0x020032B8;

class IssueCommand : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            SetCombatantFlags(s, 0x0F);
            SetCommandList(s, 0, 0, 0, 0);
            SetB(kControlBytes + 2 * s, 255);
        }
        BattleGfxBusyWord = 0;
        StartBattle();
        TakeRecords();
        Queue().clear();
        PendingReset();
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        Options().SetAutoBattle(false);
        TreeTest::TearDown();
    }
    static std::deque<int32_t>& Queue() { return Tree().model->readyQueue; }
    static BCmdCommandRecord Remembered(int slot) { return BCmdRememberedCommand(BCmdSlotCharacter(slot)); }
};

TEST_F(IssueCommand, PushesRemembersAndLeavesTheQueue) {
    Queue() = {1, 2};
    Tree().model->charMenus[1]->model->listMode = 2;
    Tree().model->charMenus[1]->model->rememberedFlags = {1, 0, 0, 0};
    BCmdIssueCommand(1, 0, 1, 2, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{1, 2, 9, 0x100, 0, 0}}));
    EXPECT_EQ(Remembered(1), (BCmdCommandRecord{2, 9, 0x100, 0, 0}));
    EXPECT_EQ(Options().GetCommandMemoryFlags(BCmdSlotCharacter(1))[0], 1);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{2}));
    EXPECT_EQ(Tree().model->charMenus[1]->model->listMode, 0) << "back to the command list";
    EXPECT_EQ(Tree().model->charMenus[1]->model->commandIssued, 1);

    // push 0: remembered but not put into the ring.
    BCmdIssueCommand(0, 0, 2, 0, 0, 0x100, 0, 0);
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_EQ(Remembered(2).command, 0);
}

TEST_F(IssueCommand, DroppedWhileGraphicsAreBusy) {
    Queue() = {0};
    const BCmdCommandRecord before = Remembered(0);
    BattleGfxBusyWord = 1;
    BCmdIssueCommand(1, 1, 0, 2, 9, 0x100, 0, 0);
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_EQ(Remembered(0), before);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{0}));
}

TEST_F(IssueCommand, ControlByteAndAutoBattleRewriteTheCommand) {
    SetB(kControlBytes + 2 * 3, 4 << 1);
    BCmdIssueCommand(1, 0, 3, 2, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 14, 9, 0x100, 0, 0}}));

    SetB(kControlBytes + 2 * 3, 255);
    Options().SetAutoBattle(true);
    BCmdIssueCommand(1, 0, 3, 14, 9, 0x100, 0, 0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 14, 255, 0x08, 0, 0}})) << "own bit, argument 255";
}

TEST_F(IssueCommand, SingleTargetRouletteWaitsOnlyForItsTwoCharacters) {
    struct Case {
        int character;
        int entry;  // -1: pushed at once
    } const cases[] = {{7, 0}, {12, 1}, {3, -1}};
    for (const Case& c : cases) {
        PendingReset();
        SetCharacter(0, c.character);
        BCmdIssueCommand(1, 0, 0, 12, 1, 0x100, 0, 0);
        const auto records = TakeRecords();
        if (c.entry < 0) {
            EXPECT_EQ(records, (std::vector<RingRecord>{{0, 12, 1, 0x100, 0, 0}})) << c.character;
            EXPECT_EQ(PendingCallCount("cSelectTarget::ArmDelayedRoulette"), 0);
        } else {
            EXPECT_TRUE(records.empty()) << c.character;
            EXPECT_EQ(PendingCallCount("cSelectTarget::ArmDelayedRoulette"), 1) << c.character;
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

}  // namespace target_selection_test
