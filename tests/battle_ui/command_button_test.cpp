/*
 * Exercises battle command buttons at three levels: free functions for tap style and label text, a
 * single button driven through its model, control and view, and buttons looked up in the menus of
 * a started battle. The first fixture starts a battle, then drops its records and ready queue, so
 * that a test sees what its own decisions cause. Results are read from ring records, the target
 * selection, the ready queue and the sound channels. Taking records also removes them, which is
 * what separates one decision from the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "game/battle_display/battle_frame_loop.h"
#include "sound/sound_bridge.h"

namespace command_button_test {

using Button = cBattleCommand::cCommandButton;
using battleram::RingRecord;

// One byte per slot at a stride of two, so slot 3's byte is at 0x020032BE.
constexpr uint32_t kControlBytes = 0x020032B8;

TEST(CommandButtonStyle, TapStyleByModeScopeAndSide) {
    struct Case {
        // Style 0 is a button and 1 a toggle. Rows that differ in one input show what matters: {1,
        // 1, 0} gives 0 and {1, 1, 3} gives 1, so there the side alone decides.
        int mode, scope, side, style;
    } const cases[] = {
        {0, 0, 0, 0}, {4, 0, 0, 0},                // commands and sub-list: buttons
        {1, 0, 0, 1}, {1, 1, 0, 0}, {1, 1, 3, 1},  // a side attack's half of the party toggles
        {2, 0, 0, 1}, {2, 2, 0, 0}, {2, 1, 2, 1},  // a pincer group toggles
        {3, 1, 2, 1}, {3, 3, 2, 0},
        {5, 0, 0, 1}, {5, 1, 3, 0}, {5, 4, 0, 1},
        {6, 0, 0, -1},                              // above 5: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(BCmdTapStyleFor(c.mode, c.scope, c.side), c.style) << c.mode << "/" << c.scope << "/" << c.side;
}

// A message reader that gives `longText` cut to the buffer, as the message manager does,
// even in the middle of a character.
std::string longText;
// `size` counts the terminator and must be at least 1, because size - 1 is cast to an unsigned
// type. A 64-byte buffer receives at most 63 bytes of text, and the cut is not reported.
void ReadCut(int, char* buffer, int size) {
    const size_t n = std::min(longText.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, longText.data(), n);
    buffer[n] = '\0';
}

TEST(CommandButtonLabel, TextIsReadWholeAndCutOnCharacters) {
    longText.clear();
    for (int i = 0; i < 40; ++i) longText += "\xE3\x81\x82";  // 120 bytes of three-byte characters
    EXPECT_EQ(BCmdMessageText(1, ReadCut), longText) << "longer than 64 bytes: read whole";

    longText.clear();
    // The exact limit is left open: 6000 bytes go in, and the result must be a prefix of at least
    // 4000 bytes.
    for (int i = 0; i < 2000; ++i) longText += "\xE3\x81\x82";  // beyond the longest label read
    const std::string text = BCmdMessageText(1, ReadCut);
    // The prefix comparison alone would accept a split character; a remainder here would reveal
    // one.
    EXPECT_EQ(text.size() % 3, 0u) << "no character cut in two";
    EXPECT_EQ(text, longText.substr(0, text.size()));
    EXPECT_GE(text.size(), 4000u);

    longText = "Fight";
    EXPECT_EQ(BCmdMessageText(1, ReadCut), "Fight");

    // A four-byte character (leads 0xF0 to 0xF7) is kept whole or dropped whole.
    longText = "Ab\xF1\x80\x80\x80";
    EXPECT_EQ(BCmdMessageText(1, ReadCut), longText);
    // The lead byte announces four bytes but only three are present, as after a cut, so all three
    // are dropped.
    longText = "Ab\xF1\x80\x80";
    EXPECT_EQ(BCmdMessageText(1, ReadCut), "Ab");
}

class CommandButton : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            SetCombatantFlags(s, 0x0F);
            SetB(kControlBytes + 2 * s, 255);
        }
        // This word is global, and a nonzero value keeps a tap from deciding, so it is cleared
        // here and again in TearDown.
        BattleGfxBusyWord = 0;
        StartBattle();
        TakeRecords();
        Tree().model->readyQueue.clear();
        // Built on slot 1's menu, which is why the tests expect slot 1 in records and as the
        // acting slot. The fixture owns the button and deletes it before the tree is torn down.
        button = new Button(Tree().model->charMenus[1]);
    }
    void TearDown() override {
        delete button;
        BattleGfxBusyWord = 0;
        TreeTest::TearDown();
    }
    Button* button = nullptr;
};

TEST_F(CommandButton, EntriesTakeIconAndLabel) {
    Button::cModel& m = *button->model;
    struct Case {
        // Labels do not follow one offset: 21 gives 6171 (6150 more), 30 gives 6182 (6152 more),
        // and 240 gives 6150 itself.
        int command, icon, label;
    } const cases[] = {{21, 4, 6171}, {30, 5, 6182}, {1, 3, 6151}, {240, 8, 6150}};
    for (const Case& c : cases) {
        m.SetCommand(c.command, 3, 0x41);
        EXPECT_EQ(m.kind, Button::kCommand);
        EXPECT_EQ(m.icon, c.icon) << c.command;
        EXPECT_EQ(m.label, c.label) << c.command;
        EXPECT_EQ(m.value, 3);
        EXPECT_EQ(m.targeting, 0x41);
    }
    // The two arguments go different ways: 2 becomes the target index, while 5 selects the label,
    // 6091.
    m.SetPartyMember(2, 5);
    EXPECT_EQ(m.kind, Button::kPartyMember);
    EXPECT_EQ(m.label, 6086 + 5);
    EXPECT_EQ(m.icon, 7);
    EXPECT_EQ(m.targetIndex, 2);
    m.SetMonster(3, 40);
    EXPECT_EQ(m.kind, Button::kMonster);
    EXPECT_EQ(m.label, 6844 + 40);
    EXPECT_EQ(m.targetIndex, 3);
    m.SetSubEntry(101, 0, 0x2E);
    EXPECT_EQ(m.kind, Button::kSubListSpell);
    EXPECT_EQ(m.label, 6472 + 101);
    EXPECT_EQ(m.targeting, 0x2E);
}

TEST_F(CommandButton, DecideDispatchesByCommand) {
    Button::cModel& m = *button->model;
    m.SetCommand(21, 0, 0);
    button->control->Decide();
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{1, 21, 0, 0, 0, 0}})) << "defend is issued at once";

    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    m.SetCommand(14, 0, 0x41);
    button->control->Decide();
    EXPECT_EQ(target.PendingCommand(), 14);
    EXPECT_EQ(target.Rule(), 3) << "target selection started with the entry's target byte";
    EXPECT_EQ(target.current, 0) << "no default target and no monster: the first free member";
    EXPECT_TRUE(TakeRecords().empty());
    // Ends the selection so that the next Decide starts from an idle one.
    target.End();

    // Commands 3, 4 and 11 start on the acting slot, whatever their target byte.
    for (const auto& [command, targeting] : {std::pair{3, 0x00}, std::pair{4, 0x41}, std::pair{11, 0x41}}) {
        SCOPED_TRACE(command);
        m.SetCommand(command, 0, targeting);
        button->control->Decide();
        EXPECT_TRUE(target.IsSelecting());
        EXPECT_EQ(target.PendingCommand(), command);
        EXPECT_EQ(target.ActingSlot(), 1);
        // Command 14 with the same target byte 0x41 started on member 0 above, so the command
        // number makes the difference.
        EXPECT_EQ(target.current, 1) << "the acting slot as default target";
        target.End();
    }

    // A sub-list spell is issued under a command that is not its own number: entry 30 becomes
    // command 2 with argument 30.
    m.SetSubEntry(30, 0, 0x21);
    button->control->Decide();
    EXPECT_EQ(target.PendingCommand(), 2);
    EXPECT_EQ(target.argument, 30);
}

TEST_F(CommandButton, OnlyTheMemberButtonActsForASlotNotReady) {
    Button::cModel& m = *button->model;
    SetCombatantFlags(1, 0x07);  // flag 3 clear: not ready
    m.SetCommand(21, 0, 0);
    button->control->Decide();
    EXPECT_TRUE(TakeRecords().empty());

    // Slots 0 and 1 must be unready before the frame runs, or they would join the queue as well.
    SetReady(0, false), SetReady(1, false);
    Frame();  // the ready slots queue themselves
    ASSERT_EQ(Tree().model->readyQueue, (std::deque<int32_t>{2, 3}));
    m.SetCommand(240, 0, 0);
    button->control->Decide();
    // The front of the queue moves to the back, {2, 3} to {3, 2}, although the button's own slot 1
    // is not ready.
    EXPECT_EQ(Tree().model->readyQueue, (std::deque<int32_t>{3, 2})) << "the next ready member takes the list";
}

TEST_F(CommandButton, ADecideSoundsOnlyForAReadySlotWithIdleGraphics) {
    button->model->SetCommand(21, 0, 0);
    const struct {
        bool ready, busy, enabled;
        int sound;  // 0: none
    } cases[] = {
        {true, false, true, 356}, {true, false, false, 358}, {false, false, true, 0}, {true, true, true, 0},
        {true, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ready << c.busy << c.enabled);
        // A channel keeps the id of its last sound, so without the reset an earlier case could
        // satisfy or spoil this one.
        SndResetChannels();
        SetCombatantFlags(1, c.ready ? 0x0F : 0x07);
        BattleGfxBusyWord = c.busy ? 1 : 0;
        button->view->SetEnabled(c.enabled);
        // Enters through the tap event, where the tests above call Decide directly.
        button->control->tapEvent.OnTapDecide(0);
        // Both ids are checked in each case, so a wrong sound fails as surely as a missing one;
        // with 0 expected, neither may be present.
        for (int id : {356, 358}) {
            const SoundChannel* channel = SndChannelOfSound(id);
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(channel->soundId == id, c.sound == id) << id;
        }
        TakeRecords();
    }
}

// The New layout's member button shows its own icon, where the other buttons show their
// command's icon and label.
class NewLayoutButtons : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        Options().SetCommandLayout(1);
        PlantReadyParty();
        for (int s = 0; s < 4; ++s) SetCommandList(s, 0, 0, 0, 0);
        BattleGfxBusyWord = 0;
        StartBattle();
        Frame();
    }
};

TEST_F(NewLayoutButtons, TheMemberButtonShowsItsIconInsteadOfALabel) {
    constexpr const char* kMemberIcon = "IMG_Ico_BattleCom_Menber_00_Ins0000";
    constexpr const char* kFightIcon = "IMG_Ico_BattleCom_Fight_00_Ins0000";
    constexpr const char* kLabel = "MES_LC_h_com_mes_Ins0000";
    // Inside this fixture the name means the inherited lookup by slot and command, not the fixture
    // class above.
    const Button* member = CommandButton(0, 240);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(battletree::InstanceVisible(member->view->handle, kMemberIcon));
    EXPECT_FALSE(battletree::InstanceVisible(member->view->handle, kLabel));
    EXPECT_FALSE(battletree::InstanceVisible(member->view->handle, kFightIcon));
    // The ordinary button must give the opposite answer for each of the same three instances.
    const Button* fight = CommandButton(0, 0);
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(battletree::InstanceVisible(fight->view->handle, kFightIcon));
    EXPECT_TRUE(battletree::InstanceVisible(fight->view->handle, kLabel));
    EXPECT_FALSE(battletree::InstanceVisible(fight->view->handle, kMemberIcon));
}

}  // namespace command_button_test
