// The touch equip menu run through its runner over layouts of its screens, with the
// player's finger and keys reaching it through host frames: what the parameter panel shows
// from the opening on, as a candidate is equipped by two taps on its row and as the
// optimum and remove-all buttons are tapped; the panel's place cursor, gone once the B key
// has taken the pad back to the command buttons; the list cursor, kept from slot to slot
// on the page the list shows; and the pad on the places as L and R change the member.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/equip_menu.h"
#include "menus/equip_screen.h"
#include "menus/interrupt.h"
#include "store/inventory.h"
#include "store/menu_game_data.h"
#include "support/rom_image.h"
#include "list_player_input.h"
#include "menu_run_beats.h"
#include "touch_menu_fixture.h"
#include "ui/flb_shape.h"

namespace equip_menu_run_test {

namespace {

namespace keys = listinput::keys;
using menurun::Beats;
using screenlayout::Names;
using screenlayout::Numbered;

constexpr uint32_t kItems = 0x0862CC64;
constexpr int kSword = 10, kBlade = 11, kHelmet = 30;
constexpr int kSwordRating = 20, kBladeRating = 30, kHelmetRating = 3;
constexpr int kFlashRow = 222;   // the places' release flash

cEquipMenu* Menu() { return dynamic_cast<cEquipMenu*>(cInterrupt::Current()); }

// Whether the information panel marks a place (its highlight or its finger shown).
bool PlaceMarked(int place) {
    const cUiFlbCommonCharaInfoEqu* panel = Menu()->EquipScreen()->CharaInfoPanel();
    return UiIsScreenShown(panel->highlights[place]) != 0 || UiIsScreenShown(panel->fingers[place]) != 0;
}

// Values the beats share.
int g_sword = 0;  // the list index of the sword's candidate

class EquipMenuRunTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        RecordOf(0)[1] = 0;
        std::memset(RecordOf(0) + 31, 255, 6);
        Join(0, 0);
        RomImageSandbox::At(0x08710984) = 0x01;  // the optimum's mask of character 0
        Item(kSword, 1, kSwordRating);
        Item(kBlade, 1, kBladeRating);
        Item(kHelmet, 4, kHelmetRating);
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        AppSetInventoryEntry(0, kSword, 1);
        AppSetInventoryEntry(1, kBlade, 1);
        AppSetInventoryEntry(2, kHelmet, 1);

        std::vector<screenlayout::Instance> parameter =
            screenlayout::Joined({Numbered("MES_RC_num_def_Ins", 0, 8), Numbered("MES_RC_num_cha_Ins", 0, 8),
                                  Numbered("MES_CC_hcamp_str_table829_Ins", 0, 8)});
        Layouts({{cUiFlbFieldMenuEqu::kScreenId,
                  Names({"TAP_Ins0000", "TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0000", "COMMON_Common_anime_Btn_006_On_Ins0001",
                         "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                         "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002",
                         "IMG_Btn_024_Off_Ins0000", "MES_CC_hcamp_str_table3_Ins0000", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Parameter_Ins0000", "COMMON_Common_Equ_Ins0000",
                         "COMMON_Common_CharaInfo_Equ_Ins0000", "SCISSOR_Ins0100", "SCISSOR_Ins0101",
                         "MES_LT_h_itm2_mes_Ins0000", "AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000",
                         "SCISSOR_Ins0001", "IMG_Scrollbar_00_Ins0000"})},
                 {UiGetBackgroundScreenId(), {}},
                 {183, {}},
                 {203, {}},
                 {cUiFlbCommonParameter::kScreenId, parameter},
                 {cUiFlbCommonEqu::kScreenId,
                  Names({"AREA_Ins0000", "MES_LC_h_itm_mes_Ins0000", "MES_RC_num_Ins0000"})},
                 {cUiFlbCommonEqu::kCursorScreenId, {}},
                 {cUiFlbCommonEqu::kFingerScreenId, {}},
                 {cUiFlbCommonCharaInfoEqu::kScreenId,
                  screenlayout::Joined({Numbered("TAP_Ins", 30, 35), Numbered("MES_LC_h_itm_mes_Ins", 0, 5),
                                        Numbered("COMMON_Common_anime_Btn_008_On_Ins", 0, 5),
                                        Numbered("COMMON_Common_anime_Cur_S_Ins", 0, 5),
                                        Numbered("COMMON_Common_anime_Btn_008_Re_Ins", 0, 5)})},
                 {kFlashRow, {}}});
        Beats::Reset();
        AppSetConfirmStyle(2);
        SetFrameAction(&OnFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        Beats::End();
        listinput::HoldKeys({});
        touch_test::ClearTouches();
        AppSetConfirmStyle(-1);
        MenuTouchTest::TearDown();
    }

    static void OnFrame() {
        FinishFade();
        if (Menu() == nullptr) return;
        listinput::HoldKeys({});
        Beats::Step(50);
    }
    static void Item(int id, int kind, int rating) {
        const uint32_t r = kItems + 30u * static_cast<uint32_t>(id);
        RomImageSandbox::At(r) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(r + 1) = 0x01;  // character 0
        RomImageSandbox::At(r + 20) = static_cast<uint8_t>(rating);
    }

    static void Then(std::function<void()> beat) { Beats::Then(std::move(beat)); }
    // The player's finger on the list row of a list index: put down for the next frame
    // (press) or lifted there (the list reads each in its own update).
    static void Row(int index, bool press) {
        cUiFlbCommonEqu* list = Menu()->EquipScreen()->EquipList();
        const UiListRow* row = list->GetRow(list->RowOfIndex(index, false));
        ASSERT_NE(row, nullptr) << "no row shows index " << index;
        ASSERT_TRUE(listinput::FingerOnTap(row->handle, row->tapId, press ? touch_test::Ev::kDown : touch_test::Ev::kUp));
    }
    // A finger on a button of the screen: down in one frame, lifted in the next.
    static void TapButton(int index) {
        for (touch_test::Ev ev : {touch_test::Ev::kDown, touch_test::Ev::kUp})
            Then([index, ev] {
                cUiFlbFieldMenuEqu* screen = Menu()->EquipScreen();
                ASSERT_TRUE(listinput::FingerOnTap(screen->handle, screen->TapId(index), ev)) << "button " << index;
            });
    }
    // B pressed: its passive tap decides the back button once its press time is over.
    static void PressBack() {
        Then([] { listinput::HoldKeys({keys::kBack}); });
        for (int frame = 0; frame < 11; ++frame) Then([] {});
    }
    // The list index of the candidate holding an item.
    static int IndexOf(int item) {
        for (int i = 0; i < Menu()->CandidateCount(); ++i)
            if (Menu()->Candidates()[i].item == item) return i + 1;
        return 0;
    }

    // The nine current values the panel shows.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        const cUiFlbCommonParameter* panel = Menu()->EquipScreen()->ParameterPanel();
        for (int n = 0; n < 9; ++n) {
            const std::string name = "MES_RC_num_def_Ins000" + std::to_string(n);
            const CFlbShapeRecord* record = panel != nullptr ? panel->FindInstance(name.c_str()) : nullptr;
            texts.push_back(record != nullptr ? record->instanceName + FlbMesLabelStart(record->instanceName) : "(none)");
        }
        return texts;
    }
    // Whether the panel shows its preview column (its battle power's).
    static bool PreviewShown() { return Visible(Menu()->EquipScreen()->ParameterPanel(), "MES_RC_num_cha_Ins0004"); }
    // The preview column of a member whose stats are all 0 bare: a weapon's rating on the
    // battle power, a helmet's on the defense (-1: that value not previewed).
    static void ExpectPreview(const char* when, int battlePower, int defense) {
        const cUiFlbCommonParameter* panel = Menu()->EquipScreen()->ParameterPanel();
        ASSERT_TRUE(PreviewShown()) << when;
        int n = 4;
        for (int want : {battlePower, defense}) {
            const std::string name = "MES_RC_num_cha_Ins000" + std::to_string(n++);
            const CFlbShapeRecord* record = panel->FindInstance(name.c_str());
            ASSERT_NE(record, nullptr) << name;
            const std::string text = record->instanceName + FlbMesLabelStart(record->instanceName);
            if (want >= 0) {
                EXPECT_EQ(text, std::to_string(want)) << when << ": " << name;
            } else {
                EXPECT_EQ(text, "0") << when << ": " << name;
            }
        }
    }
    // The nine values the panel shows for a member whose stats are all 0 bare, with a
    // weapon's rating on the battle power and a helmet's on the defense (stat 5).
    static void ExpectCurrent(const char* when, int battlePower, int defense) {
        const std::vector<std::string> expected = {"0", "0", "0", "0", std::to_string(battlePower), std::to_string(defense),
                                                   "0", "0", "0"};
        EXPECT_EQ(Shown(), expected) << when;
    }

    RomImageSandbox rom_;
};

TEST_F(EquipMenuRunTest, TheCurrentValuesShowOnOpeningAndFollowEveryChange) {
    Then([] { ExpectCurrent("on opening", 0, 0); });
    // Two taps on the sword's row: the first shows it, the second equips it.
    Then([] { g_sword = IndexOf(kSword); });
    // The list takes a press in the frame after the finger went down and the release in
    // the frame after that.
    Then([] { Row(g_sword, true); });
    Then([] { Row(g_sword, false); });
    Then([] {});
    Then([] {
        EXPECT_TRUE(PreviewShown()) << "the first tap previews the sword";
        Row(g_sword, true);
    });
    Then([] { Row(g_sword, false); });
    Then([] {});
    Then([] {
        ASSERT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), kSword);
        ExpectCurrent("after the equip", kSwordRating, 0);
        EXPECT_FALSE(PreviewShown()) << "the row under the cursor is the sword now worn: nothing to compare";
    });
    TapButton(2);  // optimum: the blade and the helmet
    Then([] {
        ASSERT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), kBlade);
        ASSERT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip2(), kHelmet);
        ExpectCurrent("after the optimum", kBladeRating, kHelmetRating);
    });
    TapButton(3);  // remove all
    Then([] {
        ASSERT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), kMenuEmptyItem);
        ExpectCurrent("after remove-all", 0, 0);
    });
    TapButton(0);  // back to the main menu
    EXPECT_EQ(MenuRunEquip(0x40000), 0x02010000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// With the pad in use, the back tap (B's) steps back from the list to the places and on to
// the command buttons; there the panel shows no place cursor.
TEST_F(EquipMenuRunTest, BackOnTheCommandButtonsThePanelHidesItsPlaceCursor) {
    Then([] {});
    Then([] { EXPECT_TRUE(PlaceMarked(0)) << "the first slot's place is marked"; });
    Then([] { listinput::HoldKeys({keys::kUp}); });  // the first press wakes the pad
    Then([] {});
    Then([] { ASSERT_EQ(AppIsKeyInputMode(), 1); });
    PressBack();
    PressBack();
    Then([] { ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kButtonGroup); });
    Then([] { EXPECT_FALSE(PlaceMarked(0)) << "on the command buttons"; });
    PressBack();  // from the command buttons B leaves
    EXPECT_EQ(MenuRunEquip(0x40000), 0x02010000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The list cursor as the player sees it: the indexes of the rows the list highlights.
std::vector<int> HighlightedRows() {
    cUiFlbCommonEqu* list = Menu()->EquipScreen()->EquipList();
    std::vector<int> shown;
    for (int slot = 0; slot < list->RowCount(); ++slot) {
        const UiListRow* row = list->GetRow(slot);
        const int index = list->IndexOfRow(slot);
        if (row != nullptr && row->state == kUiRowHighlighted && index >= 0 && index < list->itemCount)
            shown.push_back(index);
    }
    return shown;
}

// The pad on the list moves its cursor; B takes the pad to the places, where the arrows
// open the list of each place they reach: the list keeps its cursor, or, when the list is
// shorter, puts it on its last row, and the panel previews the candidate under it.
TEST_F(EquipMenuRunTest, AnotherSlotKeepsTheListCursor) {
    static int s_second = 0;  // the candidate on list index 2 of a hand's list
    Then([] {});
    // The first press wakes the pad and moves the cursor a row down: index 2.
    Then([] { listinput::HoldKeys({keys::kDown}); });
    Then([] {});
    Then([] {
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kListGroup);
        ASSERT_EQ(Menu()->CandidateCount(), 2) << "the sword and the blade";
        s_second = Menu()->Candidates()[1].item;
        EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
        ExpectPreview("on the list", s_second == kSword ? kSwordRating : kBladeRating, -1);
    });
    PressBack();  // onto the places, at the first hand: its list opens again
    Then([] {
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbCommonCharaInfoEqu::kPlaceGroup);
        ExpectPreview("the first hand again", s_second == kSword ? kSwordRating : kBladeRating, -1);
        listinput::HoldKeys({keys::kDown});  // the second hand: the same two weapons
    });
    Then([] {});
    Then([] {
        ASSERT_TRUE(PlaceMarked(2)) << "the second hand's place";
        ASSERT_EQ(Menu()->CandidateCount(), 2);
        ExpectPreview("the second hand", Menu()->Candidates()[1].item == kSword ? kSwordRating : kBladeRating, -1);
        listinput::HoldKeys({keys::kUp});
    });
    Then([] {});
    Then([] {
        ASSERT_TRUE(PlaceMarked(0)) << "the first hand's place";
        listinput::HoldKeys({keys::kRight});  // the head: the helmet alone, rows 0 and 1
    });
    Then([] {});
    Then([] {
        ASSERT_TRUE(PlaceMarked(1)) << "the head's place";
        ASSERT_EQ(Menu()->CandidateCount(), 1);
        ExpectPreview("past the end: the last row, the helmet's", -1, kHelmetRating);
        listinput::HoldKeys({keys::kConfirm});  // into the list
    });
    Then([] {});
    Then([] {
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kListGroup);
        EXPECT_EQ(HighlightedRows().size(), 1u) << "one row under the cursor";
    });
    Then([] { EmuMapWrite8(menurun::kTimer0, 0x10); });
    EXPECT_EQ(MenuRunEquip(0x40000) & 0x7F0000u, 0u) << "the timer left the menu system";
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// With the pad, a slot other than the first chosen on the places: B from its list, and the
// Equip button from the command buttons, bring the pad back onto that slot's place, and the
// slot stays the one the player chose: its place marked and its list (the two weapons, not
// the helmet) shown, every time.
TEST_F(EquipMenuRunTest, ThePadComesBackToTheChosenSlot) {
    static const auto expectSecondHand = [](const char* when) {
        ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbCommonCharaInfoEqu::kPlaceGroup) << when;
        EXPECT_EQ(Menu()->EquipSlot(), 1) << when;
        EXPECT_TRUE(PlaceMarked(2)) << when << ": the second hand's place";
        EXPECT_FALSE(PlaceMarked(1)) << when << ": the head's place";
        EXPECT_EQ(Menu()->CandidateCount(), 2) << when << ": the sword and the blade";
        EXPECT_EQ(Menu()->EquipScreen()->EquipList()->itemCount, 3) << when << ": the remove row and two weapons";
    };
    Then([] {});
    Then([] { listinput::HoldKeys({keys::kUp}); });  // the first press wakes the pad
    Then([] {});
    PressBack();  // onto the places, at the first hand
    Then([] { listinput::HoldKeys({keys::kDown}); });  // the second hand
    Then([] {});
    Then([] { expectSecondHand("chosen on the places"); });
    for (const char* when : {"B from its list", "B from its list again"}) {
        Then([] { listinput::HoldKeys({keys::kConfirm}); });  // into the list
        Then([] {});
        Then([] { ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kListGroup); });
        PressBack();
        Then([when] { expectSecondHand(when); });
    }
    PressBack();  // onto the command buttons, at Equip
    Then([] { ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kButtonGroup); });
    Then([] { listinput::HoldKeys({keys::kConfirm}); });  // Equip
    for (int frame = 0; frame < 11; ++frame) Then([] {});
    Then([] { expectSecondHand("Equip from the command buttons"); });
    Then([] { EmuMapWrite8(menurun::kTimer0, 0x10); });
    EXPECT_EQ(MenuRunEquip(0x40000) & 0x7F0000u, 0u) << "the timer left the menu system";
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The pad cursor on a short list wraps within the candidates: with three candidates
// (four rows in two columns) up from the remove row goes to the last row of its column
// and down from there comes back; the row the player sees highlighted is the one the
// confirm key equips.
TEST_F(EquipMenuRunTest, ThePadWrapsWithinTheCandidatesOfAShortList) {
    constexpr int kAxe = 12;
    Item(kAxe, 1, 25);
    AppSetInventoryEntry(3, kAxe, 1);
    static int s_wanted = 0;
    static const auto press = [](int key, int index, const char* when) {
        Then([key] { listinput::HoldKeys({key}); });
        Then([] {});
        Then([index, when] {
            EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuEqu::kListGroup), index) << when;
            EXPECT_EQ(HighlightedRows(), std::vector<int>{index}) << when;
        });
    };
    Then([] {
        ASSERT_EQ(Menu()->CandidateCount(), 3);
        ASSERT_EQ(Menu()->EquipScreen()->EquipList()->itemCount, 4);
    });
    press(keys::kUp, 2, "up from the remove row (the press also wakes the pad)");
    press(keys::kDown, 0, "down from the last row");
    press(keys::kUp, 2, "up from the remove row again");
    press(keys::kRight, 3, "right");
    press(keys::kDown, 1, "down from the last row's second column");
    press(keys::kUp, 3, "up from the first row's second column");
    Then([] {
        s_wanted = Menu()->Candidates()[2].item;
        listinput::HoldKeys({keys::kConfirm});
    });
    Then([] {});
    Then([] { EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), s_wanted) << "the highlighted candidate is worn"; });
    Then([] { EmuMapWrite8(menurun::kTimer0, 0x10); });
    EXPECT_EQ(MenuRunEquip(0x40000) & 0x7F0000u, 0u) << "the timer left the menu system";
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// A long hand list with the pad down it: B onto the places, and the arrows from one hand's
// place to the other's, open the hand's list with the kept cursor on the page the list
// shows and the panel previewing its candidate; the confirm takes the pad into the list at
// its first entry, which the list then shows under its cursor, also when B and the confirm
// come again. Twice, one hand after the other: from row 20, then from row 4, the first row
// past the first page.
TEST_F(EquipMenuRunTest, TheKeptListCursorStaysOnThePageOfTheListShown) {
    constexpr int kMore = 50;  // weapons beyond the two of every run, each rated apart
    for (int k = 0; k < kMore; ++k) {
        Item(100 + k, 1, 40 + k);
        AppSetInventoryEntry(3 + k, 100 + k, 1);
    }
    static const auto rating = [](int item) {
        return item == kSword ? kSwordRating : item == kBlade ? kBladeRating : 40 + (item - 100);
    };
    // The list shows the row of `index` on its page, a row screen holding it; in the list
    // that row is highlighted under the pad, and a candidate's row is previewed.
    static const auto expectShown = [](int index, bool inList, const char* when) {
        cUiFlbCommonEqu* list = Menu()->EquipScreen()->EquipList();
        const int row = index / 2;
        EXPECT_LE(list->topRow, row) << when << ": the cursor's row lies above the rows shown";
        EXPECT_GT(list->topRow + 4, row) << when << ": the cursor's row lies below the rows shown";
        EXPECT_GE(list->RowOfIndex(index, false), 0) << when << ": no row screen holds the cursor's candidate";
        EXPECT_EQ(list->cursorIndex, index) << when;
        if (inList) {
            EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuEqu::kListGroup), index) << when;
            EXPECT_EQ(HighlightedRows(), std::vector<int>{index}) << when;
        }
        if (index > 0) ExpectPreview(when, rating(Menu()->Candidates()[index - 1].item), -1);
    };
    static const auto downTo = [](int index) {
        for (int n = 0; n < index / 2; ++n) {
            Then([] { listinput::HoldKeys({keys::kDown}); });
            Then([] {});
        }
        Then([index] {
            ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kListGroup);
            ASSERT_EQ(Menu()->CandidateCount(), kMore + 2);
            expectShown(index, true, "down the list");
        });
    };
    static const auto intoTheList = [](const char* when) {
        Then([] { listinput::HoldKeys({keys::kConfirm}); });
        Then([] {});
        Then([] {});
        Then([when] {
            ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuEqu::kListGroup);
            expectShown(0, true, when);
        });
    };
    Then([] {});
    downTo(40);  // the first press wakes the pad and moves a row too
    // Up past the page's first row (17): the list moves by the one row the pad crossed, and
    // down again past its last row the same way.
    for (int key : {keys::kUp, keys::kDown}) {
        for (int n = 0; n < 4; ++n) {
            Then([key] { listinput::HoldKeys({key}); });
            Then([] {});
        }
        Then([key] {
            cUiFlbCommonEqu* list = Menu()->EquipScreen()->EquipList();
            const int index = key == keys::kUp ? 32 : 40;
            ASSERT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(cUiFlbFieldMenuEqu::kListGroup), index);
            EXPECT_EQ(list->topRow, key == keys::kUp ? 16 : 17) << "the pad's row first on the page, or last";
            expectShown(index, true, key == keys::kUp ? "up past the page" : "down again");
        });
    }
    for (int round = 0; round < 2; ++round) {
        static int s_kept = 0;
        Then([round] { s_kept = round == 0 ? 40 : 8; });
        PressBack();  // onto the places: the hand's list is opened again
        Then([round] {
            ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbCommonCharaInfoEqu::kPlaceGroup);
            expectShown(s_kept, false, round == 0 ? "B onto the first hand" : "B onto the second hand");
            listinput::HoldKeys({round == 0 ? keys::kDown : keys::kUp});  // the other hand
        });
        Then([] {});
        Then([round] {
            ASSERT_TRUE(PlaceMarked(round == 0 ? 2 : 0)) << "the other hand's place";
            ASSERT_EQ(Menu()->CandidateCount(), kMore + 2);
            expectShown(s_kept, false, "the other hand");
        });
        intoTheList("into the list: its first entry");
        PressBack();
        Then([] { expectShown(0, false, "B onto the places from the first entry"); });
        intoTheList("into the list again");
        downTo(round == 0 ? 8 : 40);
    }
    Then([] { EmuMapWrite8(menurun::kTimer0, 0x10); });
    EXPECT_EQ(MenuRunEquip(0x40000) & 0x7F0000u, 0u) << "the timer left the menu system";
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// A long candidate list has fewer row screens than candidates: each row the list shows
// carries the count of its own candidate, never that of one a ring of rows further on.
TEST_F(EquipMenuRunTest, EachCandidateRowShowsItsOwnCountWhenTheListOutgrowsItsRows) {
    constexpr int kMore = 50;  // weapons beyond the two of every run, each held a different number of times
    for (int k = 0; k < kMore; ++k) {
        Item(100 + k, 1, 5);
        AppSetInventoryEntry(3 + k, 100 + k, 1 + k);
    }
    Then([] {});
    Then([] {
        const int count = Menu()->CandidateCount();
        ASSERT_GE(count, kMore + 2);
        cUiFlbCommonEqu* list = Menu()->EquipScreen()->EquipList();
        ASSERT_LT(list->RowCount(), count) << "the list re-uses its rows";
        int checked = 0;
        for (int slot = 0; slot < list->RowCount(); ++slot) {
            const int index = list->IndexOfRow(slot);
            if (index < 1 || index > count) continue;
            const cUiFlbBase* row = list->RowScreen(slot);
            ASSERT_NE(row, nullptr);
            const CFlbShapeRecord* number = row->FindInstance("MES_RC_num_Ins0000");
            ASSERT_NE(number, nullptr);
            const int position = Menu()->Candidates()[index - 1].word & 0x7FFF;
            EXPECT_EQ(number->instanceName + FlbMesLabelStart(number->instanceName),
                      std::to_string(InventorySlotRef(position).GetCount()))
                << "the row of candidate " << index;
            ++checked;
        }
        EXPECT_GT(checked, 30);
    });
    TapButton(0);
    EXPECT_EQ(MenuRunEquip(0x40000), 0x02010000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// Character entry 13, whose accessories alone can change, stands at party position 1. With
// the pad on the places at the first hand, R goes to that member: the first accessory's
// place is marked and the pad stands on it, so Down reaches the second accessory. L goes
// back, the pad is taken to the body's place, and L again (past the empty positions) goes
// to the member once more, with the same result.
TEST_F(EquipMenuRunTest, TheShoulderKeysToTheAccessoryOnlyMemberPutThePadOnItsFirstAccessory) {
    RecordOf(13)[0] = 13;
    RecordOf(13)[1] = 13;
    std::memset(RecordOf(13) + 31, 255, 6);
    Join(13, 1);
    // An arrow moves the pad at once; a shoulder key's passive tap decides once its press
    // time is over, as B's does.
    static const auto press = [](int key) {
        Then([key] { listinput::HoldKeys({key}); });
        const int after = key == keys::kL || key == keys::kR ? 11 : 2;
        for (int frame = 0; frame < after; ++frame) Then([] {});
    };
    static const auto expectOnPlace = [](int position, int slot, const char* when) {
        cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
        EXPECT_EQ(Menu()->EquipPosition(), position) << when;
        EXPECT_EQ(Menu()->EquipSlot(), slot) << when;
        EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbCommonCharaInfoEqu::kPlaceGroup) << when;
        // The group's entries run in slot order.
        EXPECT_EQ(ctrl->GetGroupCursor(cUiFlbCommonCharaInfoEqu::kPlaceGroup), slot) << when;
        constexpr int kPlaceOfSlot[6] = {0, 2, 1, 3, 4, 5};
        for (int place = 0; place < 6; ++place)
            EXPECT_EQ(PlaceMarked(place), place == kPlaceOfSlot[slot]) << when << ": place " << place;
    };
    Then([] {});
    press(keys::kUp);  // wakes the pad
    PressBack();       // onto the places, at the first hand
    Then([] { expectOnPlace(0, 0, "on the places"); });
    press(keys::kR);
    Then([] { expectOnPlace(1, 4, "R to the member"); });
    press(keys::kDown);
    Then([] { expectOnPlace(1, 5, "Down from the first accessory"); });
    press(keys::kL);
    Then([] { expectOnPlace(0, 5, "L back"); });
    press(keys::kLeft);
    Then([] { expectOnPlace(0, 3, "Left to the body"); });
    press(keys::kL);
    Then([] { expectOnPlace(1, 4, "L to the member"); });
    press(keys::kDown);
    Then([] { expectOnPlace(1, 5, "Down from the first accessory again"); });
    Then([] { EmuMapWrite8(menurun::kTimer0, 0x10); });
    EXPECT_EQ(MenuRunEquip(0x40000) & 0x7F0000u, 0u) << "the timer left the menu system";
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

}  // namespace

}  // namespace equip_menu_run_test
