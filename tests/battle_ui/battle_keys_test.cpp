// The battle command interface played with the keyboard alone, as every player here plays
// it: the keys are held through the keyboard mapper and each frame runs the battle
// interface and the screens with their cursor groups, as the host frame does. The menus
// after a battle message, target selection in both confirm styles, the magic tabs, the
// equipment hands, the sword techniques, the special move, the slot reels and the tutorial
// page are each used and left by keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_sword.h"
#include "battle_ui/parts/battle_tutorial.h"
#include "battle_ui/parts/battle_views.h"
#include "game/battle_display/battle_frame_loop.h"
#include "support/held_keys.h"
#include "support/rom_image.h"
#include "ui/tap_group.h"
#include "wram/battle.h"
#include "support/item_rom_builder.h"

namespace battle_keys_test {

using battlekeys::BattleKeys;
using battlekeys::kCancel;
using battlekeys::kConfirm;
using battlekeys::kDown;
using battlekeys::kLeft;
using battlekeys::kRight;
using battlekeys::kUp;
using battlekeys::kControlBytes;
using battlekeys::kListGroup;
using battlekeys::kTabGroup;
using battlekeys::kHandGroup;

// After a battle message the waiting menu takes the arrows and the confirm again, in both
// layouts, also when its list was open as the message came. Entry 0 of the menu is attack,
// entry 1 magic.
class MessageThenKeys : public BattleKeys, public ::testing::WithParamInterface<int> {};

TEST_P(MessageThenKeys, TheWaitingMenuTakesTheConfirmAfterABattleMessage) {
    Start(GetParam());
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen ? "list open as the message came" : "menu waiting");
        if (listOpen) {
            Press(kDown);
            Press(kConfirm);
            ASSERT_TRUE(List().IsOpen()) << "confirm on magic opens the list";
        }
        BCmdRequestMessageWindow();
        Frames(3);
        BCmdClearMessageWindowRequest();
        Frames(3);
        ASSERT_FALSE(List().IsOpen());
        ASSERT_FALSE(Target().IsSelecting());

        const int entry = Tree().model->charMenus[0]->model->cursorEntry;
        Press(kConfirm);
        if (entry == 0) {
            EXPECT_TRUE(Target().IsSelecting()) << "attack chooses its target";
            EXPECT_EQ(Target().ActingSlot(), 0);
        } else {
            EXPECT_TRUE(List().IsOpen()) << "magic opens its list";
        }
        // Back to the menu for the next round.
        Press(kCancel, 12);
        if (List().IsOpen()) Press(kCancel, 12);
        ASSERT_FALSE(List().IsOpen());
        ASSERT_FALSE(Target().IsSelecting());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MessageThenKeys, ::testing::Values(0, 1));

// The cancel button backs out of target selection and the confirm button decides it, in
// both confirm styles (style 1 swaps the two keys).
class ConfirmStyle : public BattleKeys, public ::testing::WithParamInterface<int> {};

TEST_P(ConfirmStyle, CancelBacksOutAndConfirmDecides) {
    AppSetConfirmStyle(GetParam());
    const SDL_Scancode confirm = GetParam() == 2 ? kConfirm : kCancel;
    const SDL_Scancode cancel = GetParam() == 2 ? kCancel : kConfirm;
    Start(0);
    Press(confirm);
    ASSERT_TRUE(Target().IsSelecting()) << "attack chooses its target";
    Press(cancel, 12);
    EXPECT_FALSE(Target().IsSelecting()) << "cancel backs out";
    EXPECT_EQ(CurrentGroup(), 11) << "to the menu";
    Press(confirm);
    ASSERT_TRUE(Target().IsSelecting());
    Press(confirm, 12);
    EXPECT_EQ(TakeRecords().size(), 1u) << "confirm takes the target";
}

INSTANTIATE_TEST_SUITE_P(Styles, ConfirmStyle, ::testing::Values(1, 2));

// Magic: cancel on the list goes up to the tabs, right and confirm take the next tab (the
// summon tab among them), and cancel on the tabs closes the list.
TEST_F(BattleKeys, CancelLeadsFromTheMagicListToItsTabsWhereTheKeysChooseOne) {
    SetW(wram::kDisplayCurrentMp.address, 50);
    SetW(wram::kDisplayMaximumMp.address, 50);
    SetSpell(0, 1, 3, 0, 0x01, 1);   // tab 0
    SetSpell(0, 2, 30, 0, 0x01, 1);  // tab 2
    Start(0);
    Press(kDown);
    Press(kConfirm);
    ASSERT_TRUE(List().IsOpen());
    ASSERT_EQ(List().magicTab, 0);
    ASSERT_EQ(CurrentGroup(), kListGroup);

    Press(kCancel, 12);
    ASSERT_TRUE(List().IsOpen()) << "cancel on the list goes to the tabs";
    EXPECT_EQ(CurrentGroup(), kTabGroup);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kTabGroup), 0) << "the finger starts on the tab shown";

    for (const int tab : {1, 2, 3}) {
        Press(kRight);
        Press(kConfirm);
        EXPECT_EQ(List().magicTab, tab);
        EXPECT_EQ(CurrentGroup(), kListGroup) << "the chosen tab's list takes the keys";
        Press(kCancel, 12);
        ASSERT_EQ(CurrentGroup(), kTabGroup);
    }
    Press(kCancel, 12);
    EXPECT_FALSE(List().IsOpen()) << "cancel on the tabs closes the list";
    EXPECT_EQ(CurrentGroup(), 11) << "the menu has the keys again";
}

// On the tabs the directions walk the strip and the keys stay there: Right, Right and the
// confirm take the third tab, Left, Left and the confirm the first, and only the confirm
// hands the keys to the chosen tab's list. Tab 1's first two spells can be chosen, so a key
// that slipped into its list would choose one.
TEST_F(BattleKeys, MovesAlongTheMagicTabsKeepTheKeysOnTheTabs) {
    SetW(wram::kDisplayCurrentMp.address, 50);
    SetW(wram::kDisplayMaximumMp.address, 50);
    SetSpell(0, 1, 3, 0, 0x01, 1);   // tab 0
    SetSpell(0, 2, 45, 0, 0x01, 1);  // tab 1, first row
    SetSpell(0, 3, 46, 0, 0x01, 1);  // tab 1, second row
    SetSpell(0, 4, 30, 0, 0x01, 1);  // tab 2
    Start(0);
    Press(kDown);
    Press(kConfirm);
    ASSERT_TRUE(List().IsOpen());
    ASSERT_EQ(List().magicTab, 0);
    cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    for (int round = 0; round < 2; ++round) {
        for (const auto& [key, tab] : {std::pair{kRight, 2}, std::pair{kLeft, 0}}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", to tab " << tab);
            Press(kCancel, 12);
            ASSERT_EQ(CurrentGroup(), kTabGroup);
            Press(key);
            EXPECT_EQ(CurrentGroup(), kTabGroup) << "one step keeps the keys on the tabs";
            EXPECT_EQ(List().magicTab, 1) << "the tab under the finger shows";
            Press(key);
            EXPECT_EQ(CurrentGroup(), kTabGroup);
            EXPECT_EQ(groups.GetGroupCursor(kTabGroup), tab);
            EXPECT_EQ(List().magicTab, tab);
            Press(kConfirm);
            EXPECT_EQ(List().magicTab, tab);
            EXPECT_EQ(CurrentGroup(), kListGroup) << "the confirm hands the keys to the tab's list";
            EXPECT_TRUE(List().IsOpen());
            EXPECT_FALSE(Target().IsSelecting()) << "the confirm took a tab, not a spell";
        }
    }
}

// Equipment: the same way from the list up to the two hands. The confirm on the second hand
// chooses the hand and leaves the item it holds.
TEST_F(BattleKeys, CancelLeadsFromTheEquipmentListToTheHands) {
    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    const uint8_t held[5] = {0x20, 0, 0x43, 1, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5), std::memcpy(BCmdHandItemB(s), none, 5);
    std::memcpy(BCmdHandItemB(0), held, 5);
    Start(0);
    Press(kDown);
    Press(kDown);
    Press(kConfirm);
    ASSERT_TRUE(List().IsOpen());
    ASSERT_EQ(List().kind, 6);
    ASSERT_EQ(List().hand, 0);

    Press(kCancel, 12);
    ASSERT_EQ(CurrentGroup(), kHandGroup);
    Press(kRight);
    EXPECT_EQ(CurrentGroup(), kHandGroup) << "the step keeps the keys on the hands";
    Press(kConfirm);
    EXPECT_EQ(List().hand, 1) << "the second hand";
    EXPECT_EQ(CurrentGroup(), kListGroup);
    EXPECT_EQ(std::vector<uint8_t>(BCmdHandItemB(0), BCmdHandItemB(0) + 5), std::vector<uint8_t>(held, held + 5))
        << "the confirm chose the hand, not a candidate";
    Press(kCancel, 12);
    Press(kLeft);
    Press(kConfirm);
    EXPECT_EQ(List().hand, 0);
    Press(kCancel, 12);
    Press(kCancel, 12);
    EXPECT_FALSE(List().IsOpen());
}

// A magic tab (an equipment hand) left while scrolled down comes back as it was left: the
// cursor on the entry the keys went to and the rows shown those the keys scrolled to (down
// to row 8 and up to row 6: rows 6-8 shown, the cursor on the first of them), also frames
// later and on the second visit.
class ScrolledStrip : public BattleKeys, public ::testing::WithParamInterface<int> {};

TEST_P(ScrolledStrip, AListLeftWhileScrolledComesBackShowingItsCursor) {
    const bool magic = GetParam() == 0;
    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5), std::memcpy(BCmdHandItemB(s), none, 5);
    SetW(wram::kDisplayCurrentMp.address, 99);
    SetW(wram::kDisplayMaximumMp.address, 99);
    // Tab 0 full (26 spells), one spell on tab 1; 30 items, each a candidate for a hand.
    for (int i = 0; i < 26; ++i) SetSpell(0, 1 + i, i < 24 ? i : 54 + i - 24, 0, 0x01, 1);
    SetSpell(0, 27, 45, 0, 0x01, 1);
    for (int n = 0; n < 30; ++n) Item(n, 1 + n);
    Start(0);
    Press(kDown);
    if (!magic) Press(kDown);
    Press(kConfirm);
    ASSERT_TRUE(List().IsOpen());
    ASSERT_EQ(List().kind, GetParam());
    for (int i = 0; i < 8; ++i) Press(kDown);
    Press(kUp);
    Press(kUp);
    const cUiFlbCommonMultiFlickItem& list = *List().list;
    const int entry = list.cursorIndex;
    ASSERT_EQ(entry / 3, 6) << "row 6";
    const int top = list.topRow;
    ASSERT_EQ(top, 6) << "rows 6-8 shown";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Press(kCancel, 12);
        Press(kRight);
        Press(kConfirm);
        ASSERT_EQ(magic ? List().magicTab : List().hand, 1);
        Press(kCancel, 12);
        Press(kLeft);
        Press(kConfirm);
        ASSERT_EQ(magic ? List().magicTab : List().hand, 0);
        ASSERT_EQ(CurrentGroup(), kListGroup);
        Frames(10);
        EXPECT_EQ(list.cursorIndex, entry);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kListGroup), entry);
        EXPECT_EQ(list.topRow, top) << "scrolled as it was left";
    }
}

INSTANTIATE_TEST_SUITE_P(MagicAndEquipment, ScrolledStrip, ::testing::Values(0, 6));

// The list's cursor always lies on a row the list shows, where the pad's finger points
// and the confirm takes it: on an item list whose first usable item is row 4 (below the three
// rows shown) each time it opens, and on the equipment list after an item went into an empty
// hand from row 8 (the cursor goes to the empty entry of row 0), for each hand. The list
// scrolls as the arrows scroll it: no further than the cursor's row needs.
TEST_F(BattleKeys, TheListCursorStaysOnARowTheListShows) {
    const auto expectShown = [](int entry, int top) {
        const cUiFlbCommonMultiFlickItem& list = *List().list;
        EXPECT_EQ(list.cursorIndex, entry);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(kListGroup), entry) << "the pad's cursor";
        EXPECT_EQ(list.topRow, top) << "the cursor's row is shown";
    };
    // Items 1-30 in entries 0-29; only item 13 (entry 12) is for use in battle.
    itemrom::ItemRecord().Byte(0, 0x20).Plant(13);
    SetCommandList(0, 3, 1, 0, 0);
    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5), std::memcpy(BCmdHandItemB(s), none, 5);
    for (int n = 0; n < 30; ++n) Item(n, 1 + n);
    Start(0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "item list, opening " << round);
        if (round == 0) ChooseFourthEntry();
        else Press(kConfirm);  // the menu's cursor stayed on the fourth entry
        ASSERT_EQ(List().kind, 2);
        Frames(10);
        expectShown(12, 2);  // rows 2-4 shown
        Press(kCancel, 12);
        ASSERT_FALSE(List().IsOpen());
    }
    // The equipment list: the empty entry first, then items 1-30.
    Press(kUp);
    Press(kConfirm);
    ASSERT_EQ(List().kind, 6);
    for (const int hand : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "hand " << hand);
        if (hand == 1) {
            Press(kCancel, 12);
            Press(kRight);
            Press(kConfirm);
            ASSERT_EQ(List().hand, 1);
        }
        for (int i = 0; i < 8; ++i) Press(kDown);
        ASSERT_EQ(List().list->cursorIndex, 24);
        Press(kConfirm);
        const uint8_t* held = hand == 0 ? BCmdHandItemA(0) : BCmdHandItemB(0);
        EXPECT_NE(held[0], 0xFF) << "the item went into the hand";
        Frames(10);
        expectShown(0, 0);
    }
}

// Slot 0 chose a target; slot 1 opens its sword techniques (command 7), its special move
// (command 10) or its slot reels (command 15) from its fourth entry and backs out with
// cancel: the sub-window closes and slot 1's menu has the keys, whatever slot 0 has, with
// its cursor still on the fourth entry, where the confirm opens the sub-window again.
class BackOut : public BattleKeys, public ::testing::WithParamInterface<int> {};

TEST_P(BackOut, CancelLeavesTheSubWindowOfTheMenuThatOpenedIt) {
    SetB(battlesword::kLearnedTechniques, 0x0F);
    SetCommandList(1, 3, GetParam(), 0, 0);
    Start(0);
    Press(kConfirm);
    ASSERT_TRUE(Target().IsSelecting());
    ASSERT_EQ(Target().ActingSlot(), 0);
    Press(kConfirm);
    ASSERT_FALSE(Target().IsSelecting());
    ASSERT_EQ(TakeRecords().size(), 1u) << "slot 0's attack";
    SetCombatantFlags(0, 0x07);  // its command taken: slot 0 waits for its next turn
    Frames(3);
    ASSERT_EQ(Tree().model->QueueFront(), 1);
    // Slot 0's character now has a control sub-list.
    SetB(kControlBytes, 0x10);

    ChooseFourthEntry();
    ASSERT_TRUE(Palette().IsSubWindowOpen());
    ASSERT_EQ(Palette().OpenCommand(), GetParam());
    Press(kCancel, 12);
    EXPECT_FALSE(Palette().IsSubWindowOpen()) << "cancel closes it";
    EXPECT_EQ(CurrentGroup(), 12) << "slot 1's menu has the keys";
    EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(12), 3) << "on the fourth entry";
    EXPECT_EQ(Tree().model->charMenus[1]->model->cursorEntry, 3);
    Press(kConfirm);
    EXPECT_TRUE(Palette().IsSubWindowOpen()) << "the confirm opens it again";
    EXPECT_EQ(Palette().OpenCommand(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, BackOut, ::testing::Values(7, 10, 15));

// The special move is entered with the directions the keys name: up, down, up and confirm
// is move 0.
TEST_F(BattleKeys, TheSpecialMoveTakesTheDirectionsTheKeysName) {
    ASSERT_NO_FATAL_FAILURE(OpenSpecialMove());
    const cUiFlbBattleSpecialMove& move = *Palette().specialMove;
    EnterUpDownUp();
    ASSERT_EQ(move.length, 3);
    EXPECT_EQ(move.input[0].code, 6) << "up";
    EXPECT_EQ(move.input[1].code, 2) << "down";
    EXPECT_EQ(ConfirmSpecialMove(), (std::vector<battleram::RingRecord>{{0, 10, 0, 0x100, 0, 0}}))
        << "move 0 against the monsters";
}

// The tutorial page, up before any key was pressed in battle (key mode off), closes with
// the confirm.
TEST_F(BattleKeys, TheTutorialClosesWithTheConfirmOutsideKeyMode) {
    BCmdSetTutorialRequest(1);
    StartBattle();
    ASSERT_EQ(State(), 4);
    Frames(2);
    ASSERT_EQ(AppIsKeyInputMode(), 0) << "no key pressed yet";
    ASSERT_EQ(BCmdIsTutorialOpen(), 1);
    Press(kConfirm);
    EXPECT_EQ(ScreenNamed("UI_BATTLE_TUTORIAL"), nullptr);
    EXPECT_EQ(State(), 3) << "the rounds run";
}

}  // namespace battle_keys_test
