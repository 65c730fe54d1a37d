// The touch item menu run through its runner over layouts of its screens, with the
// player's finger and keys reaching it through host frames: the confirm that wakes the pad
// after a touch, and the confirms after it, leave the list the finger chose; an empty Rare
// page shows no help line; Select and Start switch pages after a character panel is left;
// the wagered item tells the colosseum whether the opponent is the character.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/interrupt.h"
#include "menus/item_menu.h"
#include "menus/item_screen.h"
#include "screens/common_item.h"
#include "store/inventory.h"
#include "store/menu_game_data.h"
#include "support/rom_image.h"
#include "list_player_input.h"
#include "menu_run_beats.h"
#include "touch_menu_fixture.h"

namespace item_menu_run_test {

namespace {

namespace keys = listinput::keys;
using menurun::Beats;
using screenlayout::Instance;
using screenlayout::Names;

constexpr int kFingerRow = 216;
constexpr uint32_t kItems = 0x0862CC64;  // the item records, 30 bytes each
constexpr const char* kHelp = "MES_LT_h_itm2_mes_Ins0000";
// The keyboard slots of the tab-switch keys (the third and fourth face buttons).
constexpr int kSwitchToRare = 2, kSwitchToUse = 3;

cItemMenu* Menu() { return dynamic_cast<cItemMenu*>(cInterrupt::Current()); }
cUiFlbFieldMenuItem* Screen() { return Menu()->ItemScreen(); }

class ItemMenuRunTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        Join(0, 0);
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        AppSetInventoryEntry(0, 1, 2);
        *BlockAt(2234) = 0x05;  // rare items 0 and 2

        // The tabs in a row of their own, clear of every other tap.
        std::vector<Instance> screen = {{"TAP_Ins0010", 100, 280, 30, 20}, {"TAP_Ins0011", 140, 280, 30, 20},
                                        {"TAP_Ins0012", 180, 280, 30, 20}, {"TAP_Ins0020", 220, 280, 30, 20},
                                        {"TAP_Ins0021", 260, 280, 30, 20}};
        for (const Instance& named :
             Names({"COMMON_Common_anime_Btn_006_On_Ins0001", "COMMON_Common_Bg_Ins0000", "COMMON_Common_Item_Ins0000",
                    "COMMON_Common_ItemInfo_Ins0000", "COMMON_Common_CharaSelect_Ins0000",
                    "COMMON_Common_CharaSelect_Ins0001", "MES_CC_hcamp_str_table1_Ins0000", "MES_LT_h_itm2_mes_Ins0000",
                    "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002", "AREA_Ins0000",
                    "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001", "IMG_Scrollbar_00_Ins0000"}))
            screen.push_back(named);
        std::vector<Instance> places;
        for (int p = 0; p < 4; ++p) places.push_back({"TAP_Ins000" + std::to_string(p), 40 * p, 200, 30, 30});
        Layouts({{cUiFlbFieldMenuItem::kScreenId, screen},
                 {UiGetBackgroundScreenId(), {}},
                 {183, {}},
                 {cUiFlbCommonItem::kScreenId, Names({"AREA_Ins0000", "MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000"})},
                 {cUiFlbCommonItem::kCursorScreenId, {}},
                 {cUiFlbCommonItemInfo::kScreenId, Names({"MES_RC_num_Ins0004", "MES_RC_num_Ins0005"})},
                 {cUiFlbCommonCharaSelect::kScreenId, places},
                 {cUiFlbCommonCharaSelectStatus::kScreenId, {}},
                 {kFingerRow, {}}});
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
        Beats::Step(20);
    }

    static void Then(std::function<void()> beat) { Beats::Then(std::move(beat)); }
    static void Frames(int n) { Beats::Frames(n); }
    // A key held for one frame, and frames for the menu to act on it.
    static void Press(int key, int after = 3) {
        Then([key] { listinput::HoldKeys({key}); });
        Frames(after);
    }
    // A finger on a tab of the screen: down in one frame, lifted in the next.
    static void TapTab(int index) {
        for (touch_test::Ev ev : {touch_test::Ev::kDown, touch_test::Ev::kUp})
            Then([index, ev] {
                ASSERT_TRUE(listinput::FingerOnTap(Screen()->handle, Screen()->TapId(index), ev)) << "tab " << index;
            });
        Then([] { touch_test::ClearTouches(); });
    }
    // The list the menu shows: its state and the tab whose picture is lit.
    static void ExpectRareList(const char* when) {
        EXPECT_EQ(Menu()->StateWord(), kItemMenuRareList) << when;
        EXPECT_TRUE(Visible(Screen(), "IMG_Btn_006_Ac_Ins0002")) << when;
        EXPECT_FALSE(Visible(Screen(), "IMG_Btn_006_Ac_Ins0000")) << when;
        EXPECT_EQ(Screen()->ItemList()->GetListKind(), 1) << when;
    }

    RomImageSandbox rom_;
};

// The Rare tab chosen by finger; then confirm, which wakes the pad, and confirm again with
// the pad in the list: the rare list stays, the Use tab that the Select/Start switch points
// at is not decided.
TEST_F(ItemMenuRunTest, ConfirmAfterATouchKeepsTheListTheFingerChose) {
    Frames(4);
    Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList); });
    TapTab(3);
    Frames(3);
    Then([] {
        ExpectRareList("after the finger");
        ASSERT_EQ(AppIsKeyInputMode(), 0);
    });
    for (int press = 1; press <= 2; ++press) {
        Then([] { listinput::HoldKeys({keys::kConfirm}); });
        Frames(3);
        Then([press] {
            const std::string when = "after confirm " + std::to_string(press);
            EXPECT_EQ(AppIsKeyInputMode(), 1) << when;
            ExpectRareList(when.c_str());
            EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cUiFlbFieldMenuItem::kListGroup) << when;
        });
    }
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The Use list shows the help of the item under its cursor; Select takes it to the Rare
// page, which shows the help of its first entry, or no help line when no rare item is held;
// Start brings the Use list and its help back. Twice in each menu run.
TEST_F(ItemMenuRunTest, TheRarePageShowsTheHelpOfItsEntryOrNoneWhenEmpty) {
    const struct {
        uint8_t flags;
        int count;
        bool help;
    } cases[] = {{0x00, 0, false}, {0x05, 2, true}};
    for (const auto& c : cases) {
        *BlockAt(2234) = c.flags;
        Frames(4);
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string when = "rare items " + std::to_string(c.count) + ", pass " + std::to_string(pass);
            Then([when] {
                ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList) << when;
                EXPECT_TRUE(Visible(Screen(), kHelp)) << when;
            });
            Press(kSwitchToRare);
            Then([c, when] {
                ExpectRareList(when.c_str());
                EXPECT_EQ(Screen()->ItemList()->itemCount, c.count) << when;
                EXPECT_EQ(Menu()->Position(), 0) << when;
                EXPECT_EQ(Visible(Screen(), kHelp), c.help) << when;
            });
            Press(kSwitchToUse);
        }
        EXPECT_EQ(MenuRunItem(0), 0x02000000u);
        EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
        // The timer that ended this run stops for the next.
        EmuMapWrite8(menurun::kTimer0, 0);
        Beats::extra = 0;
    }
}

// A potion decided with the pad opens the character panel; Back closes it unused. Then
// Select takes the menu to the Rare page and Start back to the Use list. Twice, so that
// the second panel opens from a Use list reached by Start.
TEST_F(ItemMenuRunTest, SelectAndStartSwitchPagesAfterATargetChoiceLeftWithBack) {
    RomImageSandbox::At(kItems + 30u * 232) = 0x46;  // usable in the field
    AppSetInventoryEntry(0, 232, 3);
    Frames(4);
    for (int pass = 1; pass <= 2; ++pass) {
        // The first confirm of the run wakes the pad; the one after decides the potion.
        for (int press = 0; press < 2; ++press) {
            Then([] {
                if (Menu()->StateWord() != kItemMenuTarget) listinput::HoldKeys({keys::kConfirm});
            });
            Frames(3);
        }
        Then([pass] { ASSERT_EQ(Menu()->StateWord(), kItemMenuTarget) << "pass " << pass; });
        Press(keys::kBack);
        Then([pass] {
            ASSERT_EQ(Menu()->StateWord(), kItemMenuUseList) << "pass " << pass;
            EXPECT_EQ(AppGetInventoryCount(0), 3) << "nothing was used";
        });
        Press(kSwitchToRare);
        Then([pass] { ExpectRareList(("Select, pass " + std::to_string(pass)).c_str()); });
        Press(kSwitchToUse);
        Then([pass] {
            EXPECT_EQ(Menu()->StateWord(), kItemMenuUseList) << "Start, pass " << pass;
            EXPECT_TRUE(Visible(Screen(), "IMG_Btn_006_Ac_Ins0000")) << "Start, pass " << pass;
        });
    }
    EXPECT_EQ(MenuRunItem(0), 0x02000000u);
    EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
}

// The wager list with the pad: the item right of the first is chosen with confirm. Item 41
// with the game-state bit set asks the colosseum for the character opponent, though its
// record names a monster; an item whose record names opponent 41 does not. Each in a run of
// its own, the first pass and the second.
TEST_F(ItemMenuRunTest, TheWageredItemDecidesWhetherTheOpponentIsTheCharacter) {
    constexpr uint32_t kColosseum = 0x0862A618;  // the colosseum records, 4 bytes each
    constexpr uint32_t kRequestOperand = 0x02000201;
    const struct {
        int item, opponent;
        bool asked;
    } cases[] = {{41, 12, true}, {40, 41, false}};
    *BlockAt(2237) = 0x80;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " against opponent " << c.opponent);
        RomImageSandbox::At(kColosseum + 4u * c.item) = static_cast<uint8_t>(c.opponent);
        AppSetInventoryEntry(1, c.item, 1);
        EmuMapWrite8(kRequestOperand, 0);
        AppSetKeyInputMode(0);
        Frames(4);
        Then([] { ASSERT_EQ(Menu()->StateWord(), kItemMenuWager); });
        Press(keys::kRight);  // the list has the pad in the wager: the press that wakes it moves
        Then([] { ASSERT_EQ(Screen()->ItemList()->cursorIndex, 1); });
        Press(keys::kConfirm);
        EXPECT_EQ(MenuRunItem(1), 0x020C0000u) << "on to the challenger";
        EXPECT_EQ(Beats::next, Beats::list.size()) << "the menu left before the run's end";
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), c.item);
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(2), c.opponent);
        EXPECT_EQ(EmuMapRead8(kRequestOperand), c.asked ? 1 : 0);
        Beats::Reset();
    }
}

}  // namespace

}  // namespace item_menu_run_test
