// The touch shop: buy entry states, the two-tap purchase, the number selector's caps, the
// prices, the sale list's size and its cursor after a sale, the character row and the
// notice line, all over the shop screen with its widgets built headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "common_widget_fixture.h"
#include "../menus/list_player_input.h"
#include "../ui/mes_test_support.h"
#include "store/buttons.h"
#include "menus/shop_menu.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/screen_hooks.h"
#include "screens/shop_screen.h"
#include "screens/shop_widgets.h"
#include "support/navigation_screens.h"
#include "support/rom_image.h"
#include "support/field_buttons_screens.h"
#include "support/shop_screens.h"
#include "support/screen_quads.h"
#include "support/shown_label.h"
#include "ui/tap_group.h"

namespace shop_test {

namespace {

using screenlayout::Instance;
using screenlayout::Names;

constexpr uint32_t kItems = 0x0862CC64;
constexpr uint32_t kShops = 0x0862A000;
constexpr int kShop = 3;

using shopscreens::N;

class ShopTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (int c = 0; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;  // no actor anywhere yet
        Layouts(shopscreens::LayoutRows());
        SetGold(1000);
    }
    void TearDown() override {
        if (shop_ != nullptr) shop_->Release();
        shop_ = nullptr;
        WidgetTest::TearDown();
    }

    static void SetGold(uint32_t gold) {
        for (int i = 0; i < 3; ++i) BlockAt(608)[i] = static_cast<uint8_t>(gold >> 8 * i);
    }
    static uint32_t Gold() { return BlockAt(608)[0] | BlockAt(608)[1] << 8 | BlockAt(608)[2] << 16; }
    // An item record: kind byte, wearer mask, rating, base price.
    static void Item(int id, int kind, int price, int mask = 0, int rating = 0) {
        const uint32_t at = kItems + 30 * id;
        RomImageSandbox::At(at) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(at + 1) = static_cast<uint8_t>(mask);
        RomImageSandbox::At(at + 2) = static_cast<uint8_t>(mask >> 8);
        RomImageSandbox::At(at + 20) = static_cast<uint8_t>(rating);
        RomImageSandbox::At(at + 28) = static_cast<uint8_t>(price);
        RomImageSandbox::At(at + 29) = static_cast<uint8_t>(price >> 8);
    }
    static void Shop(int kind, std::initializer_list<int> items) {
        RomImageSandbox::At(kShops + 9 * kShop) = static_cast<uint8_t>(kind);
        int i = 0;
        for (int item : items) RomImageSandbox::At(kShops + 9 * kShop + 1 + i++) = static_cast<uint8_t>(item);
        for (; i < 8; ++i) RomImageSandbox::At(kShops + 9 * kShop + 1 + i) = 0xFF;
    }
    // Character c present with an actor, in the party at a position.
    static void Member(int c, int actor, int position = -1) {
        BlockAt(37 * c)[0] = static_cast<uint8_t>(actor);
        BlockAt(37 * c)[1] = static_cast<uint8_t>(actor);
        for (int k = 31; k < 37; ++k) BlockAt(37 * c)[k] = 0xFF;
        uint8_t* mask = EmuMemory::WorkRam() + (0x02001EDC - kEmuWorkRamBase);
        mask[c / 8] |= static_cast<uint8_t>(1 << (c % 8));
        if (position >= 0) BlockAt(592 + c)[0] = static_cast<uint8_t>(0x40 | position << 3);
    }

    // The shop as its hooks make it: created, numbered, built, first update run.
    cUiFlbShop* Open() {
        const int h = UiCreateScreen(cUiFlbShop::kScreenId, -1, nullptr, 0x818002);
        shop_ = dynamic_cast<cUiFlbShop*>(UiGetScreen(h));
        if (shop_ == nullptr) return nullptr;
        shop_->shopNumber = kShop;
        shop_->Init();
        shop_->Update();
        return shop_;
    }
    // Two taps on a buy entry, as a finger would make them.
    void TapBuy(int entry) {
        cUiFlbCommonBuyItem* list = shop_->BuyList();
        list->OnTapDown(list->taps[entry]);
        list->OnTapDecide(list->taps[entry]);
    }
    cUiFlbCommonNumselect* Selector() { return shop_->NumberSelector(shop_->mode); }
    // A press of a pad button and the frames after it.
    static void Press(uint32_t button) {
        listinput::Pad(button);
        for (int i = 0; i < 10; ++i) UiUpdateScreens();
    }

    RomImageSandbox rom_;
    cUiFlbShop* shop_ = nullptr;
};

TEST_F(ShopTest, BuyEntriesTakeTheirStatesInOrderAndEmptyEntriesShowNothing) {
    Item(10, 0x00, 5000); // kind 0, held: already held comes before too dear
    Item(11, 0x01, 5000); // too dear
    Item(12, 0x01, 10);   // 99 held
    Item(13, 0x02, 10);   // buyable
    Item(14, 0x00, 2000); // kind 0 not held, too dear
    Shop(0, {10, 11, 12, 13, 14});
    AppSetInventoryEntry(0, 10, 1);
    AppSetInventoryEntry(1, 12, 99);
    SetGold(1000);
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonBuyItem* list = shop_->BuyList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shop_->mode, 0) << "the first update shows the Buy tab";

    const uint8_t want[5] = {kUiBuyHeld, kUiBuyTooDear, kUiBuyFull, kUiBuyable, kUiBuyTooDear};
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(list->state[e], want[e]) << e;
        EXPECT_GT(list->taps[e], 0) << e;
        EXPECT_EQ(list->TapSound(list->taps[e], 1), want[e] == kUiBuyable ? 356 : 358) << e;
    }
    for (int e = 5; e < 8; ++e) {
        EXPECT_EQ(list->taps[e], -1) << "no tap for an empty entry";
        EXPECT_FALSE(Visible(list, N("IMG_Btn_010_Df", e).c_str()));
        EXPECT_FALSE(Visible(list, N("MES_LC_h_itm_mes", e).c_str()));
    }
    // The pad cursor moves over the five filled entries only.
    cTapGroupCtrl::cTapGroup* group = UiGetTapGroupCtrl()->Group(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetEntryCount(), 5);

    // Tapping a held kind-0 item shows notice 5 and never arms it.
    TapBuy(0);
    TapBuy(0);
    EXPECT_EQ(shop_->shownNotice, kUiShopOnlyOne);
    EXPECT_FALSE(UiShopNumberEntry);
    EXPECT_NE(list->press[0], 2);
    TapBuy(1);
    EXPECT_EQ(shop_->shownNotice, kUiShopNoMoney);
    TapBuy(2);
    EXPECT_EQ(shop_->shownNotice, kUiShopCannotCarry);
}

TEST_F(ShopTest, TwoTapsOpenTheSelectorAndAConfirmedPurchaseTakesTheMoney) {
    Item(19, 0x02, 1);
    Item(20, 0x02, 30);
    Shop(0, {19, 20});
    SetGold(200);
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonBuyItem* list = shop_->BuyList();
    EXPECT_EQ(list->press[0], 1) << "the first update selects entry 0";
    TapBuy(1);
    EXPECT_FALSE(UiShopNumberEntry) << "the first tap only selects";
    EXPECT_EQ(shop_->selected, 1);
    TapBuy(1);
    ASSERT_TRUE(UiShopNumberEntry);
    EXPECT_EQ(list->flags & kUiScreenShown, 0u) << "the list hides under the selector";
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 5);

    cUiFlbCommonNumselect* selector = Selector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->count, 1);
    EXPECT_EQ(selector->unitPrice, 30);
    for (int i = 0; i < 9; ++i) selector->Step(0);
    EXPECT_EQ(selector->count, 6) << "200 buys six at 30";
    EXPECT_EQ(shop_->shownNotice, kUiShopNoMoney);
    for (int i = 0; i < 10; ++i) selector->Step(1);
    EXPECT_EQ(selector->count, 1) << "never below 1";
    selector->Step(0);
    selector->Step(0);
    selector->OnTapDecide(selector->confirmTap);
    EXPECT_EQ(Gold(), 200u - 90u);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(20), 3);
    EXPECT_FALSE(UiShopNumberEntry);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 1) << "the pad focus returns to the buy list";
    EXPECT_NE(list->flags & kUiScreenShown, 0u);
}

// The number selector by keys alone: confirm on a buy entry opens it, Right counts up and
// Left down (each press decides the arrow's tap once its press time is over), Up and Down
// move between confirm and cancel, and confirm buys the count.
TEST_F(ShopTest, TheNumberSelectorTakesTheArrowsByWhatTheyName) {
    Item(19, 0x02, 10);
    Shop(0, {19});
    SetGold(200);
    ASSERT_NE(Open(), nullptr);
    listinput::Pad(kButtonConfirm);
    ASSERT_TRUE(UiShopNumberEntry) << "confirm on the buy entry opens the selector";
    cUiFlbCommonNumselect* selector = Selector();
    ASSERT_NE(selector, nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    Press(kButtonRight);
    Press(kButtonRight);
    EXPECT_EQ(selector->count, 3);
    Press(kButtonLeft);
    EXPECT_EQ(selector->count, 2);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 5);
    EXPECT_EQ(ctrl->GetGroupCursor(5), 0) << "the cursor starts on confirm";
    Press(kButtonDown);
    EXPECT_EQ(ctrl->GetGroupCursor(5), 1) << "down reaches cancel";
    EXPECT_EQ(selector->count, 2) << "up and down leave the count alone";
    Press(kButtonUp);
    EXPECT_EQ(ctrl->GetGroupCursor(5), 0);
    Press(kButtonConfirm);
    EXPECT_FALSE(UiShopNumberEntry);
    EXPECT_EQ(Gold(), 180u);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(19), 2);
}

// The tabs by keys alone: B lets the list go for the tab line, Down reaches Sell, confirm
// opens it, and B from the tab line leaves the shop.
TEST_F(ShopTest, KeysAloneReachTheSellTabAndLeaveTheShop) {
    Item(19, 0x02, 10);
    Shop(0, {19});
    AppSetInventoryEntry(0, 19, 1);
    AppCreateInputObjects();  // the host's, which keep the key-input mode
    ASSERT_NE(Open(), nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    ASSERT_TRUE(AppIsKeyInputMode());
    if (UiShopNumberEntry) Press(kButtonCancel);
    ASSERT_FALSE(UiShopNumberEntry);
    Press(kButtonCancel);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 2) << "B lets the list go for the tabs";
    ASSERT_EQ(ctrl->GetGroupCursor(2), 0);
    Press(kButtonDown);
    EXPECT_EQ(ctrl->GetGroupCursor(2), 1) << "down reaches the Sell tab";
    Press(kButtonConfirm);
    EXPECT_EQ(shop_->mode, 1);
    EXPECT_EQ(shop_->closeRequest, 0);
    Press(kButtonCancel);
    ASSERT_EQ(ctrl->GetCurrentGroup(), 2);
    Press(kButtonCancel);
    EXPECT_EQ(shop_->closeRequest, 1) << "B from the tabs leaves";
    AppSetKeyInputMode(0);
}

// With nothing to sell the keys stay on the tab line, and one B leaves the shop: once in
// a shop entered with an empty inventory, and again in the next shop, after the player
// sold the last item there.
TEST_F(ShopTest, OneBFromTheTabsLeavesWhenNothingCanBeSold) {
    Item(19, 0x02, 10);
    Shop(0, {19});
    SetGold(0);
    AppCreateInputObjects();  // the host's, which keep the key-input mode
    cTapGroupCtrl* ctrl = nullptr;
    // Enters the shop by its hooks and goes to the Sell tab by keys.
    auto enterSell = [&]() -> cUiFlbShop* {
        UiShopOpen(kShop);
        auto* shop = dynamic_cast<cUiFlbShop*>(UiGetScreen(UiShopHandle()));
        if (shop == nullptr) return nullptr;
        ctrl = UiGetTapGroupCtrl();
        Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
        if (UiShopNumberEntry) Press(kButtonCancel);
        Press(kButtonCancel);  // the list lets go for the tabs
        Press(kButtonDown);
        Press(kButtonConfirm);
        return shop;
    };

    cUiFlbShop* shop = enterSell();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(AppIsKeyInputMode());
    EXPECT_EQ(shop->mode, 1);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 2) << "an empty sale list leaves the keys on the tabs";
    EXPECT_EQ(ctrl->GetGroupCursor(2), 1) << "on the Sell tab";
    EXPECT_EQ(UiShopGetResult(), 0);
    Press(kButtonCancel);
    EXPECT_EQ(UiShopGetResult(), 1) << "one B leaves";
    UiShopClose();

    AppSetInventoryEntry(4, 19, 1);
    shop = enterSell();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0) << "the keys go to the item";
    EXPECT_EQ(ctrl->GetGroupCursor(0), 4);
    Press(kButtonConfirm);
    ASSERT_TRUE(UiShopNumberEntry);
    Press(kButtonConfirm);  // sell the one held
    EXPECT_FALSE(UiShopNumberEntry);
    EXPECT_EQ(Gold(), 5u);
    EXPECT_EQ(AppGetInventoryItem(4), kMenuEmptyItem);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 2) << "nothing left to sell: the keys are on the tabs";
    EXPECT_EQ(UiShopGetResult(), 0);
    Press(kButtonCancel);
    EXPECT_EQ(UiShopGetResult(), 1) << "one B leaves";
    UiShopClose();
    AppSetKeyInputMode(0);
}

TEST_F(ShopTest, TheSelectorCapsAtWhatCanBeCarried) {
    Item(21, 0x02, 1);
    Shop(0, {21});
    AppSetInventoryEntry(5, 21, 97);
    ASSERT_NE(Open(), nullptr);
    shop_->Decide(0);
    cUiFlbCommonNumselect* selector = Selector();
    ASSERT_NE(selector, nullptr);
    for (int i = 0; i < 5; ++i) selector->Step(0);
    EXPECT_EQ(selector->count, 2);
    EXPECT_EQ(shop_->shownNotice, kUiShopCannotCarry);

    // With 99 held the first increment gives 0, and confirming 0 does nothing.
    AppSetInventoryEntry(5, 21, 99);
    selector->count = 1;
    selector->Step(0);
    EXPECT_EQ(selector->count, 0);
    const uint32_t gold = Gold();
    selector->OnTapDecide(selector->confirmTap);
    EXPECT_TRUE(UiShopNumberEntry) << "a count of 0 confirms nothing";
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(AppGetInventoryCount(5), 99);

    // Room for two but money for one: at the cap the money decides.
    AppSetInventoryEntry(5, 21, 97);
    SetGold(1);
    selector->count = 1;
    selector->Step(0);
    EXPECT_EQ(selector->count, 1);
    EXPECT_EQ(shop_->shownNotice, kUiShopNoMoney);
}

TEST_F(ShopTest, HoldingAnArrowRepeatsEverySixthUpdateAfterTwenty) {
    Item(23, 0x02, 1);
    Shop(0, {23});
    ASSERT_NE(Open(), nullptr);
    shop_->Decide(0);
    cUiFlbCommonNumselect* selector = Selector();
    ASSERT_NE(selector, nullptr);
    selector->OnTapDown(selector->incrementTap);
    for (int i = 0; i < 19; ++i) selector->Update();
    EXPECT_EQ(selector->count, 1) << "no repeat while the hold counts up to 20";
    for (int i = 0; i < 6; ++i) selector->Update();
    EXPECT_EQ(selector->count, 2);
    for (int i = 0; i < 12; ++i) selector->Update();
    EXPECT_EQ(selector->count, 4);
    selector->OnTapUp(selector->incrementTap);
    for (int i = 0; i < 30; ++i) selector->Update();
    EXPECT_EQ(selector->count, 4) << "released: no more steps";
}

TEST_F(ShopTest, APurchaseThatCannotBeCarriedTakesNoMoney) {
    Item(22, 0x02, 10);
    Shop(0, {22});
    SetGold(500);
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, 100 + p % 100, 1);
    ASSERT_NE(Open(), nullptr);
    shop_->Decide(0);
    Selector()->OnTapDecide(Selector()->confirmTap);
    EXPECT_EQ(Gold(), 500u);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(22), 0);
    EXPECT_EQ(shop_->shownNotice, kUiShopCannotCarry);
}

TEST_F(ShopTest, PricesAndWornCounts) {
    Item(30, 0x01, 101);
    Member(0, 4, 1);  // actor 4 at the first occupied position
    Member(1, 7, 2);
    struct Case {
        int kind, base, want;
    } const cases[] = {{0x30, 101, 50}, {0x37, 101, 50}, {0x38, 101, 101}, {0x10, 101, 101}, {0x00, 7, 7}};
    for (const Case& c : cases) {
        Shop(c.kind, {30});
        MenuGameData::Release();
        EXPECT_EQ(cUiFlbShop::BuyPrice(kShop, c.base), c.want) << std::hex << c.kind;
    }
    // Another character first: full price.
    BlockAt(592 + 0)[0] = 0x40 | 3 << 3;
    Shop(0x30, {30});
    MenuGameData::Release();
    EXPECT_EQ(cUiFlbShop::BuyPrice(kShop, 101), 101);
    EXPECT_EQ(cUiFlbShop::SellPrice(101), 50);

    // Worn: six places of present characters only.
    BlockAt(31)[0] = 30;
    BlockAt(36)[0] = 30;
    BlockAt(37 + 33)[0] = 30;
    BlockAt(37 * 5 + 31)[0] = 30;  // character 5 is not present
    EXPECT_EQ(cUiFlbShop::CountWorn(30), 3);
    EXPECT_EQ(cUiFlbShop::CountWorn(kMenuEmptyItem), 0);
}

TEST_F(ShopTest, SaleListSize) {
    struct Case {
        int position, rows;
    } const cases[] = {{-1, 6}, {0, 6}, {9, 6}, {10, 7}, {100, 37}, {279, 96}, {280, 96}, {287, 96}};
    for (const Case& c : cases) {
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        if (c.position >= 0) AppSetInventoryEntry(c.position, 40, 1);
        EXPECT_EQ(UiSaleListRows(), c.rows) << c.position;
    }
    // One item at 0: 18 entries, the item's row takes input, 9 to 17 are hidden.
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    AppSetInventoryEntry(0, 40, 3);
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonItem* list = shop_->SellList()->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount, 18);
    auto row = [list](int i) { return list->RowScreen(UiListSlotOf(list, i)); };
    ASSERT_NE(row(0), nullptr);
    EXPECT_NE(row(0)->flags & kUiScreenInput, 0u);
    for (int i = 1; i < 18; ++i) EXPECT_EQ(row(i)->flags & kUiScreenInput, 0u) << i;
    EXPECT_EQ(row(12)->flags & kUiScreenShown, 0u);
}

TEST_F(ShopTest, SellingTheLastOfASlotMovesTheCursorOnAndTheLastOfAllToTheTabs) {
    Item(40, 0x02, 21);
    Item(41, 0x02, 8);
    Shop(0, {40});
    AppSetInventoryEntry(2, 40, 2);
    AppSetInventoryEntry(7, 41, 1);
    SetGold(0);
    ASSERT_NE(Open(), nullptr);
    shop_->OnTapDecide(shop_->sellTap);
    ASSERT_EQ(shop_->mode, 1);
    EXPECT_EQ(shop_->shownNotice, kUiShopSellWhat);
    cUiFlbCommonSellItem* sale = shop_->SellList();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ctrl->SelectGroup(0, 2);
    shop_->selected = 2;
    shop_->Decide(2);
    cUiFlbCommonNumselect* selector = Selector();
    for (int i = 0; i < 4; ++i) selector->Step(0);
    EXPECT_EQ(selector->count, 2) << "capped at the slot's count";
    selector->OnTapDecide(selector->confirmTap);
    EXPECT_EQ(Gold(), 20u) << "half of 21, rounded down, per item";
    EXPECT_EQ(AppGetInventoryItem(2), kMenuEmptyItem);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    EXPECT_EQ(ctrl->GetGroupCursor(0), 7) << "the first slot that still holds items";
    EXPECT_EQ(shop_->selected, 7);

    shop_->Decide(7);
    Selector()->OnTapDecide(Selector()->confirmTap);
    EXPECT_EQ(Gold(), 24u);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 2) << "nothing left to sell: the tabs";
    EXPECT_EQ(sale->FirstSellable(), -1);
}

TEST_F(ShopTest, BackClosesInTouchModeUnlessASelectorIsOpen) {
    Item(50, 0x02, 1);
    Shop(0, {50});
    ASSERT_NE(Open(), nullptr);
    AppSetKeyInputMode(0);
    shop_->Decide(0);
    shop_->OnTapDecide(shop_->backTap);
    EXPECT_EQ(shop_->closeRequest, 0);
    EXPECT_FALSE(UiShopNumberEntry) << "back cancels the number entry";
    shop_->OnTapDecide(shop_->backTap);
    EXPECT_EQ(shop_->closeRequest, 1);
}

TEST_F(ShopTest, TheNoticeOfAProgrammaticSelectionIsSwallowedAndTheTimerBringsOneBack) {
    Item(60, 0x02, 1);
    Item(61, 0x02, 5000);
    Shop(0, {60, 61});
    ASSERT_NE(Open(), nullptr);
    // The end of a number entry selects the entry again by program: its notice (3, too
    // dear) is swallowed and the tab's notice stays.
    shop_->selected = 1;
    shop_->Decide(1);
    EXPECT_EQ(shop_->shownNotice, kUiShopHowMany);
    shop_->OnTapDecide(shop_->backTap);
    EXPECT_EQ(shop_->shownNotice, kUiShopWelcome);
    EXPECT_EQ(shop_->BuyList()->state[1], kUiBuyTooDear);
    // A tap on it afterwards is no programmatic selection.
    shop_->BuyList()->OnTapDown(shop_->BuyList()->taps[1]);
    EXPECT_EQ(shop_->shownNotice, kUiShopNoMoney);
    // The widget's timer brings notice 0 back after its frames.
    shop_->SetNoticeTimer(kUiShopWelcome, 3);
    for (int i = 0; i < 3; ++i) shop_->Update();
    EXPECT_EQ(shop_->shownNotice, kUiShopNoMoney);
    shop_->Update();
    EXPECT_EQ(shop_->shownNotice, kUiShopWelcome);
}

TEST_F(ShopTest, TheTitleComesFromTheShopMenusTableByKind) {
    Shop(0x13, {});
    ASSERT_NE(Open(), nullptr);
    static const uint8_t titles[36] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    cShopMenu record(0x13);
    record.optionTree = const_cast<uint8_t*>(titles);  // the menu's parameter record
    ASSERT_EQ(record.TitleTable(), titles);
    shop_->SetShopRecord(&record);
    EXPECT_EQ(shop_->shopRecord, &record);
    shop_->SetShopRecord(nullptr);  // no record: no title
    EXPECT_EQ(shop_->shopRecord, nullptr);
}

TEST_F(ShopTest, CharacterRowPositionsAndComparisons) {
    Member(0, 0);
    Member(2, 2);  // character 1 is absent: character 2 takes position 1
    Member(3, 3, 0);
    for (int c : {0, 2, 3}) BlockAt(37 * c)[1] = static_cast<uint8_t>(c);
    Item(70, 0x02, 1, 0x0005, 20);  // body armour, worn by characters 0 and 2
    Item(71, 0x02, 1, 0, 10);
    Item(72, 0x02, 1, 0, 30);
    Item(73, 0x05, 1, 0x0001, 5);   // an accessory
    Shop(0, {70, 73});
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonCharaList* row = shop_->CharaList();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PositionOf(0), 0);
    EXPECT_EQ(row->PositionOf(1), -1);
    EXPECT_EQ(row->PositionOf(2), 1);
    EXPECT_EQ(row->PositionOf(3), 2);
    EXPECT_TRUE(Visible(row, "IMG_Ico_Party_00_Ins0002")) << "character 3 is in the party";
    EXPECT_FALSE(Visible(row, "IMG_Ico_Party_00_Ins0000"));

    // Body armour compares with place 3.
    struct Case {
        int worn, want;
    } const cases[] = {{0xFF, kUiEquipBetter}, {71, kUiEquipBetter}, {72, kUiEquipWorse}, {70, kUiEquipWorn}};
    for (const Case& c : cases) {
        BlockAt(37 * 2 + 34)[0] = static_cast<uint8_t>(c.worn);
        EXPECT_EQ(UiShopCompareEquip(2, 70), c.want) << c.worn;
    }
    Item(74, 0x02, 1, 0, 20);  // same rating, another name: equal
    BlockAt(37 * 2 + 34)[0] = 74;
    EXPECT_EQ(UiShopCompareEquip(2, 70), kUiEquipEqual);
    row->ShowEntry(0);
    EXPECT_TRUE(Visible(row, "IMG_Ico_Status_Equal_00_Ins0001"));
    EXPECT_FALSE(Visible(row, "IMG_Ico_Status_Equal_00_Ins0000"));

    // A face loops its animation only for an item its character can wear.
    auto faceLoops = [row](int position, int character) {
        cUiFlbBase* face = UiGetScreen(row->faces[position]);
        CFlb* layout = face != nullptr ? face->Layout() : nullptr;
        if (layout == nullptr) return -1;
        char name[48];
        std::snprintf(name, sizeof name, "IMG_Common_anime_chara_%02d_Ins0000", character);
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        if (object == nullptr || object->owningTimeline == nullptr) return -1;
        return (object->owningTimeline->flags & CFlbPlayer::kLoop) != 0 ? 1 : 0;
    };
    EXPECT_EQ(faceLoops(1, 2), 1);
    EXPECT_EQ(faceLoops(2, 3), 0);

    // An accessory not worn shows neither arrow nor mark; worn shows the worn mark.
    row->ShowEntry(1);
    EXPECT_EQ(faceLoops(1, 2), 0) << "character 2 cannot wear the accessory";
    EXPECT_FALSE(Visible(UiGetScreen(row->arrows[0]), "IMG_Ico_Status_Up_00_Ins0000"));
    EXPECT_FALSE(Visible(row, "IMG_Ico_Equip_00_Ins0000"));
    BlockAt(35)[0] = 73;
    row->ShowEntry(1);
    EXPECT_TRUE(Visible(row, "IMG_Ico_Equip_00_Ins0000"));
}

// The character row hides its face and arrow anchors once; as the pad moves over the buy
// entries, the faces and the arrows come and go in their own screens, drawn where the
// hidden anchors lie, and the anchors stay hidden.
TEST_F(ShopTest, TheCharacterRowKeepsItsAnchorsHiddenUnderItsFacesAndArrows) {
    // Faces and arrows with their pictures at their own origin, so that each draws at the
    // corner of its anchor; the row's anchors at places of their own.
    std::vector<std::pair<int, std::vector<Instance>>> rows;
    for (int c = 0; c < 14; ++c) {
        char picture[48];
        std::snprintf(picture, sizeof picture, "IMG_Common_anime_chara_%02d_Ins0000", c);
        rows.push_back({153 + c, {{"TAP_Ins0000", 0, 0}, {picture, 0, 0}}});
    }
    rows.push_back({167, {{"TAP_Ins0000", 0, 0}, {"IMG_Ico_Status_Up_00_Ins0000", 0, 0},
                          {"IMG_Ico_Status_Down_00_Ins0000", 0, 0}}});
    std::vector<Instance> row;
    for (int p = 0; p < 14; ++p) {
        row.push_back({N("COMMON_Common_anime_character", p), 30 * p, 40});
        row.push_back({N("COMMON_Common_anime_StatusUpDown", p), 30 * p + 5, 60});
        for (const char* stem : {"IMG_Ico_Equip_00", "IMG_Ico_Status_Equal_00", "IMG_Ico_Party_00"})
            row.push_back({N(stem, p), 30 * p, 80});
    }
    rows.push_back({cUiFlbCommonCharaList::kScreenId, row});
    Layouts(rows);
    Member(0, 0);
    Member(1, 1);
    Item(60, 0x02, 1, 0x0003, 20);  // body armour for characters 0 and 1
    Item(61, 0x02, 1, 0x0001, 30);  // and one for character 0 alone
    Shop(0, {60, 61});
    AppCreateInputObjects();
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonCharaList* chara = shop_->CharaList();
    ASSERT_NE(chara, nullptr);
    auto anchorCorner = [chara](const std::string& name) {
        int left = 0, top = 0, right = 0, bottom = 0;
        EXPECT_TRUE(chara->GetInstanceBounds(name.c_str(), &left, &top, &right, &bottom)) << name;
        return std::make_pair(left, top);
    };
    // After each frame: both anchors of both positions hidden, both faces drawn at their
    // anchors, and an up arrow (the body bare) exactly where an item fits.
    auto expectRow = [&](const char* when, bool secondFits) {
        SCOPED_TRACE(when);
        for (int p = 0; p < 2; ++p) {
            const std::string face = N("COMMON_Common_anime_character", p), arrow = N("COMMON_Common_anime_StatusUpDown", p);
            EXPECT_FALSE(Visible(chara, face.c_str())) << face;
            EXPECT_FALSE(Visible(chara, arrow.c_str())) << arrow;
            using Corners = std::vector<std::pair<int, int>>;
            const Corners faceAt = {anchorCorner(face)};
            EXPECT_EQ(screenquads::DrawnQuads(chara->faces[p]), faceAt) << "face " << p;
            const bool fits = p == 0 || secondFits;
            const Corners arrowAt = fits ? Corners{anchorCorner(arrow)} : Corners{};
            EXPECT_EQ(screenquads::DrawnQuads(chara->arrows[p]), arrowAt) << "arrow " << p;
        }
    };
    for (int i = 0; i < 5; ++i) UiUpdateScreens();  // the opening frames
    expectRow("on opening", true);
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    if (UiShopNumberEntry) Press(kButtonCancel);
    ASSERT_TRUE(AppIsKeyInputMode());
    Press(kButtonRight);
    ASSERT_EQ(shop_->selected, 1) << "the second entry";
    expectRow("on the second entry", false);
    Press(kButtonLeft);
    ASSERT_EQ(shop_->selected, 0);
    expectRow("back on the first", true);
    AppSetKeyInputMode(0);
}

TEST_F(ShopTest, HandItemsCompareWithTheRightHand) {
    Member(0, 0);
    // Weapons (kind byte 0x01) and shields (0x03) of several ratings; item 89 shares the
    // name message of none.
    Item(80, 0x01, 1, 1, 10);
    Item(81, 0x01, 1, 1, 20);
    Item(82, 0x01, 1, 1, 15);  // offered weapon
    Item(83, 0x03, 1, 1, 12);  // offered shield
    Item(84, 0x03, 1, 1, 12);  // a worn shield (not weapon-like)
    Item(85, 0x01, 1, 1, 10);
    struct Case {
        int first, second, offered, want;
    } const cases[] = {
        {81, 80, 82, kUiEquipBetter},   // both hands: the lower-rated second hand (10)
        {80, 81, 82, kUiEquipBetter},   // the same with the hands exchanged
        {80, 85, 80, kUiEquipWorn},     // a tie takes the first hand, the same item
        {85, 80, 80, kUiEquipEqual},    // a tie takes the first hand, another name
        {0xFF, 81, 82, kUiEquipWorse},  // only the second hand holds a weapon
        {81, 0xFF, 82, kUiEquipWorse},  // only the first
        {84, 0xFF, 82, kUiEquipBetter}, // no weapon in either hand
        {81, 80, 83, kUiEquipBetter},   // a shield against two weapons
        {81, 84, 83, kUiEquipEqual},    // a shield: the second hand, the first being a weapon
        {84, 81, 83, kUiEquipEqual},    // otherwise the first hand
    };
    for (const Case& c : cases) {
        BlockAt(31)[0] = static_cast<uint8_t>(c.first);
        BlockAt(32)[0] = static_cast<uint8_t>(c.second);
        EXPECT_EQ(UiShopCompareEquip(0, c.offered), c.want) << c.first << " " << c.second << " " << c.offered;
    }
}

TEST_F(ShopTest, TheHooksOpenTheNumberedShopPollItsCloseRequestAndReleaseIt) {
    Item(90, 0x02, 1);
    Shop(0x13, {90});
    navscreens::OpenIconAndHint(folder);
    ASSERT_NE(UiFieldMenuIconHandle(), 0);
    ASSERT_NE(UiNaviHintGetState(), 0);
    EXPECT_EQ(UiShopHandle(), -1);
    EXPECT_EQ(UiShopGetResult(), 0);

    UiShopOpen(kShop);
    const int handle = UiShopHandle();
    auto* shop = dynamic_cast<cUiFlbShop*>(UiGetScreen(handle));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopNumber, static_cast<uint32_t>(kShop));
    EXPECT_NE(shop->SellList(), nullptr) << "the shop was built";
    EXPECT_EQ(UiFieldMenuIconHandle(), 0) << "the menu icon closes under the shop";
    EXPECT_EQ(UiNaviHintGetState(), 0) << "so does the hint";
    UiShopOpen(kShop + 1);
    EXPECT_EQ(UiShopHandle(), handle) << "an open shop stays";
    EXPECT_EQ(shop->shopNumber, static_cast<uint32_t>(kShop));

    static const uint8_t titles[60] = {};
    cShopMenu record(kShop);
    record.optionTree = const_cast<uint8_t*>(titles);
    UiShopSetData(&record);
    EXPECT_EQ(shop->shopRecord, &record);

    shop->Update();
    AppSetKeyInputMode(0);
    EXPECT_EQ(UiShopGetResult(), 0);
    mgr->DecideTap(handle, shop->backTap);
    EXPECT_EQ(UiShopGetResult(), 1) << "back closes the shop in touch mode";

    const int saleList = shop->sellItemHandle;
    UiShopClose();
    EXPECT_EQ(UiGetScreen(handle), nullptr);
    EXPECT_EQ(UiGetScreen(saleList), nullptr) << "released before it went";
    EXPECT_EQ(UiShopHandle(), -1);
    EXPECT_EQ(UiShopGetResult(), 0);
    UiShopClose();  // closed: nothing
    UiResetFieldNavigationState();
}


// The shop by keys with the message data registered, so that the help lines, the
// selector's item name and the notice line carry the labels of their messages (every
// message of the fixture data without a label of its own is labelled "L" and its
// four-digit index).
class ShopKeysTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        AppCreateInputObjects();  // the host's, which keep the key-input mode
    }
    void TearDown() override {
        AppSetKeyInputMode(0);
        ShopTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }

    static std::string Label(int id) {
        char text[8];
        std::snprintf(text, sizeof text, "L%04d", id);
        return text;
    }
    // An item's name and help messages.
    static std::string NameOf(int item) { return Label(item + 378); }
    static std::string HelpOf(int item) { return Label(item + 1529); }
    static std::string TextOf(const cUiFlbBase* screen, const char* name) {
        return fieldbuttons::Buttons::TextOf(screen, name);
    }

    // A shop selling item 19 (price 10) to a party without gold that holds one each of
    // items 40, 41 and 42 (prices 8, 12, 16) in three slots; opened, and walked by keys
    // from the buy list to the tab line with the cursor on the Sell tab.
    void OpenOnTheTabsWithItemsToSell(int slot40, int slot41, int slot42) {
        Item(19, 0x02, 10);
        Item(40, 0x02, 8);
        Item(41, 0x02, 12);
        Item(42, 0x02, 16);
        Shop(0, {19});
        SetGold(0);
        AppSetInventoryEntry(slot40, 40, 1);
        AppSetInventoryEntry(slot41, 41, 1);
        AppSetInventoryEntry(slot42, 42, 1);
        ASSERT_NE(Open(), nullptr);
        ASSERT_NE(shop_->SellList()->List(), nullptr);
        Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
        if (UiShopNumberEntry) Press(kButtonCancel);
        Press(kButtonCancel);
        Press(kButtonDown);
    }

    // The buy entry whose tap the drawn finger points at: -1 when no finger is drawn, -2
    // when it points at no entry.
    int BuyFingerAt() const {
        cUiFlbCommonBuyItem* list = shop_->BuyList();
        auto* group = dynamic_cast<cTapGroupFinger*>(UiGetTapGroupCtrl()->Group(1));
        if (list == nullptr || group == nullptr) return -1;
        const auto drawn = screenquads::DrawnQuads(group->fingerScreen);
        if (drawn.size() != 1) return -1;
        for (int e = 0; e < cUiFlbCommonBuyItem::kEntries; ++e) {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (list->taps[e] < 0 || !UiGetTapBounds(list->handle, list->taps[e], &left, &top, &right, &bottom)) continue;
            if (drawn[0] == std::make_pair(left, (top + bottom) / 2)) return e;
        }
        return -2;
    }
    // The buy entry whose name is drawn in the selection's colour, -1 when none is, -2
    // when more than one is.
    int BuyHighlighted() const {
        int found = -1;
        for (int e = 0; e < cUiFlbCommonBuyItem::kEntries; ++e) {
            if (shownlabel::ShownColour(shop_->BuyList(), N("MES_LC_h_itm_mes", e).c_str()) != kUiRaisedColour) continue;
            found = found == -1 ? e : -2;
        }
        return found;
    }
    // Whether the sale list's window shows slot n with the item's name in its row.
    testing::AssertionResult SaleWindowShows(int n, int item) const {
        cUiFlbCommonItem* list = shop_->SellList()->List();
        if (list == nullptr) return testing::AssertionFailure() << "no sale list";
        const int row = n / cUiFlbCommonSellItem::kColumns;
        if (row < list->topRow || row >= list->topRow + cUiFlbCommonSellItem::kVisibleRows)
            return testing::AssertionFailure() << "row " << row << " lies outside the window from row " << list->topRow;
        const cUiFlbBase* screen = list->RowScreen(UiListSlotOf(list, n));
        if (screen == nullptr || (screen->flags & kUiScreenShown) == 0)
            return testing::AssertionFailure() << "no shown row holds slot " << n;
        const std::string name = TextOf(screen, "MES_LC_h_itm_mes_Ins0000");
        if (name != NameOf(item)) return testing::AssertionFailure() << "slot " << n << "'s row shows " << name;
        return testing::AssertionSuccess();
    }
};

// Back on the Buy tab after the Sell tab was taken again from the tab line, the finger,
// the highlight, the detail panel, the number selector and the purchase all name
// the same entry: the one the player left the Buy tab on. Twice: from the first entry
// with the sale cursor on slot 1, then from the second with it on slot 9.
TEST_F(ShopKeysTest, BuyBuysWhatTheFingerAndTheSelectorShowAfterTheSellTabTakenAgain) {
    Item(20, 0x02, 10);
    Item(21, 0x02, 30);
    Item(40, 0x02, 8);
    Shop(0, {20, 21});
    SetGold(1000);
    AppSetInventoryEntry(0, 40, 1);
    AppSetInventoryEntry(1, 40, 1);
    AppSetInventoryEntry(9, 40, 1);
    ASSERT_NE(Open(), nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    if (UiShopNumberEntry) Press(kButtonCancel);
    ASSERT_TRUE(AppIsKeyInputMode());
    ASSERT_FALSE(UiShopNumberEntry);

    struct Round {
        int entry, item, price, rights;  // the buy entry left from; Right presses to the sale slot
    } const rounds[] = {{0, 20, 10, 1}, {1, 21, 30, 2}};
    uint32_t gold = 1000;
    for (const Round& r : rounds) {
        SCOPED_TRACE(testing::Message() << "from entry " << r.entry);
        if (r.entry == 1) Press(kButtonRight);
        ASSERT_EQ(BuyFingerAt(), r.entry);
        Press(kButtonCancel);  // the list lets go for the tabs
        Press(kButtonDown);
        Press(kButtonConfirm);  // Sell
        ASSERT_EQ(shop_->mode, 1);
        for (int i = 0; i < r.rights; ++i) Press(kButtonRight);
        Press(kButtonCancel);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 2);
        Press(kButtonConfirm);  // the Sell tab again
        ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
        Press(kButtonCancel);
        Press(kButtonUp);
        Press(kButtonConfirm);  // Buy
        ASSERT_EQ(shop_->mode, 0);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 1);
        EXPECT_EQ(BuyFingerAt(), r.entry) << "the finger";
        EXPECT_EQ(BuyHighlighted(), r.entry) << "the highlight";
        EXPECT_EQ(TextOf(shop_->BuyDetail(), "MES_LT_h_itm2_mes_Ins0000"), HelpOf(r.item)) << "the detail panel";
        Press(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        EXPECT_EQ(TextOf(Selector(), "MES_LC_h_itm_mes_Ins0000"), NameOf(r.item)) << "the selector";
        Press(kButtonConfirm);
        ASSERT_FALSE(UiShopNumberEntry);
        gold -= r.price;
        EXPECT_EQ(Gold(), gold) << "one bought at its price";
        EXPECT_EQ(MenuGameData::Get()->GetItemCount(r.item), 1);
    }
}

// After the last sale the keys wait on the tab line; A on the Sell tab there shows the
// tab again and keeps the buy selection, so that Buy then offers and sells the entry the
// player left the Buy tab on. Twice: the item held at slot 9 sold, then the one just
// bought.
TEST_F(ShopKeysTest, TheSellTabTakenAgainAfterTheLastSaleKeepsTheBuySelection) {
    Item(20, 0x02, 10);
    Item(21, 0x02, 30);
    Item(40, 0x02, 8);
    Shop(0, {20, 21});
    SetGold(1000);
    AppSetInventoryEntry(9, 40, 1);
    ASSERT_NE(Open(), nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    if (UiShopNumberEntry) Press(kButtonCancel);
    ASSERT_FALSE(UiShopNumberEntry);
    Press(kButtonRight);
    ASSERT_EQ(BuyFingerAt(), 1);

    uint32_t gold = 1000;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Press(kButtonCancel);
        Press(kButtonDown);
        Press(kButtonConfirm);  // Sell: the keys on the only item held
        ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
        Press(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        Press(kButtonConfirm);  // sold: nothing left
        gold += round == 0 ? 4 : 15;
        ASSERT_EQ(Gold(), gold);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 2) << "the keys wait on the tabs";
        Press(kButtonConfirm);  // the Sell tab again
        EXPECT_EQ(shop_->mode, 1);
        Press(kButtonUp);
        Press(kButtonConfirm);  // Buy
        ASSERT_EQ(shop_->mode, 0);
        EXPECT_EQ(BuyFingerAt(), 1) << "the finger";
        EXPECT_EQ(BuyHighlighted(), 1) << "the highlight";
        EXPECT_EQ(TextOf(shop_->BuyDetail(), "MES_LT_h_itm2_mes_Ins0000"), HelpOf(21)) << "the detail panel";
        Press(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        EXPECT_EQ(TextOf(Selector(), "MES_LC_h_itm_mes_Ins0000"), NameOf(21)) << "the selector";
        Press(kButtonConfirm);
        gold -= 30;
        EXPECT_EQ(Gold(), gold) << "one bought at its price";
        EXPECT_EQ(MenuGameData::Get()->GetItemCount(21), 1);
    }
}

// Selling the last of a slot by keys moves the cursor to the first slot still held, and
// the detail panel shows that slot's item with the finger, the highlight and the next
// sale. Twice: slot 2 sold out, then slot 7.
TEST_F(ShopKeysTest, AfterTheLastOfASlotIsSoldTheDetailPanelShowsTheSlotTheCursorMovedTo) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheTabsWithItemsToSell(2, 7, 9));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cUiFlbCommonItem* list = shop_->SellList()->List();
    Press(kButtonConfirm);  // Sell: the keys on slot 2
    ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
    ASSERT_EQ(ctrl->GetGroupCursor(0), 2);
    ASSERT_EQ(TextOf(shop_->SellDetail(), "MES_LT_h_itm2_mes_Ins0000"), HelpOf(40));

    struct Sale {
        int slot, next, nextItem;
        uint32_t gold;
    } const sales[] = {{2, 7, 41, 4}, {7, 9, 42, 10}};
    for (const Sale& s : sales) {
        SCOPED_TRACE(testing::Message() << "slot " << s.slot << " sold out");
        Press(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        Press(kButtonConfirm);
        ASSERT_FALSE(UiShopNumberEntry);
        EXPECT_EQ(Gold(), s.gold);
        EXPECT_EQ(AppGetInventoryItem(s.slot), kMenuEmptyItem);
        EXPECT_EQ(ctrl->GetGroupCursor(0), s.next) << "the finger";
        EXPECT_EQ(list->cursorIndex, s.next) << "the highlight";
        EXPECT_EQ(TextOf(shop_->SellDetail(), "MES_LT_h_itm2_mes_Ins0000"), HelpOf(s.nextItem)) << "the detail panel";
    }
    Press(kButtonConfirm);
    ASSERT_TRUE(UiShopNumberEntry);
    EXPECT_EQ(TextOf(Selector(), "MES_LC_h_itm_mes_Ins0000"), NameOf(42)) << "the next sale is slot 9's";
}

// Items held only below the sale list's first screen: the Sell tab scrolls the list to
// the first of them and offers it, the finger, the highlight and the detail panel on it,
// and selling it moves on to the next one, scrolled to the same way. The tab taken from
// the Buy tab, then, after two sales, again from the tab line.
TEST_F(ShopKeysTest, TheSellTabOffersTheItemHeldBelowTheListsFirstScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheTabsWithItemsToSell(17, 20, 39));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cUiFlbCommonItem* list = shop_->SellList()->List();

    struct Step {
        const char* how;
        int slot, item;
        uint32_t gold;
    } const steps[] = {{"the Sell tab from Buy", 17, 40, 4}, {"after a sale", 20, 41, 10}, {"the Sell tab again", 39, 42, 18}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        if (s.slot == 17) {
            Press(kButtonConfirm);  // Sell
        } else if (s.slot == 39) {
            Press(kButtonCancel);  // the list lets go for the tabs
            ASSERT_EQ(ctrl->GetCurrentGroup(), 2);
            Press(kButtonConfirm);  // the Sell tab again
        }
        ASSERT_EQ(shop_->mode, 1);
        ASSERT_EQ(ctrl->GetCurrentGroup(), 0);
        EXPECT_EQ(ctrl->GetGroupCursor(0), s.slot) << "the finger";
        EXPECT_TRUE(SaleWindowShows(s.slot, s.item));
        EXPECT_EQ(list->cursorIndex, s.slot) << "the highlight";
        EXPECT_EQ(TextOf(shop_->SellDetail(), "MES_LT_h_itm2_mes_Ins0000"), HelpOf(s.item)) << "the detail panel";
        Press(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        EXPECT_EQ(TextOf(Selector(), "MES_LC_h_itm_mes_Ins0000"), NameOf(s.item)) << "the selector";
        Press(kButtonConfirm);
        ASSERT_FALSE(UiShopNumberEntry);
        EXPECT_EQ(Gold(), s.gold) << "sold at half its price";
        EXPECT_EQ(AppGetInventoryItem(s.slot), kMenuEmptyItem);
    }
    EXPECT_EQ(ctrl->GetCurrentGroup(), 2) << "nothing left to sell";
}

// The buy highlight is drawn on the entry it marks, in a layout whose buy list lies away
// from the shop's corner and whose entries stand in two columns: as the keys move it over
// the entries, after a purchase, and again after the Sell tab and back.
TEST_F(ShopKeysTest, TheBuyHighlightIsDrawnOnTheEntryItMarks) {
    std::vector<std::pair<int, std::vector<Instance>>> rows = shopscreens::LayoutRows();
    for (auto& row : rows) {
        if (row.first == cUiFlbShop::kScreenId) {
            for (Instance& i : row.second)
                if (i.name == "COMMON_Common_Buy_Item_Ins0000") i.x = 30, i.y = 70;
        } else if (row.first == cUiFlbCommonBuyItem::kScreenId) {
            row.second.clear();
            for (int e = 0; e < cUiFlbCommonBuyItem::kEntries; ++e) {
                const int x = 10 + 200 * (e % 2), y = 20 + 40 * (e / 2);
                row.second.push_back({N("TAP", e), x, y, 180, 30});
                row.second.push_back({N("IMG_Btn_010_Df", e), x, y});
                row.second.push_back({N("COMMON_Common_anime_Btn_010_On", e), x + 4, y + 2});
                row.second.push_back({N("MES_LC_h_itm_mes", e), x + 20, y});
                row.second.push_back({N("MES_RC_num_buy", e), x + 120, y});
                row.second.push_back({N("MES_LC_hcamp_str_table13", e + 1), x + 150, y});
            }
        } else if (row.first == 187) {
            row.second = {{"TAP_Ins0000", 0, 0}, {"IMG_Btn_010_On_Ins0000", 0, 0}};  // drawn at its place
        }
    }
    Layouts(rows);
    for (int item = 20; item < 24; ++item) Item(item, 0x02, 10);
    Shop(0, {20, 21, 22, 23});
    SetGold(1000);
    ASSERT_NE(Open(), nullptr);
    cUiFlbCommonBuyItem* list = shop_->BuyList();
    ASSERT_NE(list, nullptr);
    // Where the highlight is drawn, against where the entry's press effect lies.
    auto expectHighlightOn = [&](int entry) {
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(list->GetInstanceBounds(N("COMMON_Common_anime_Btn_010_On", entry).c_str(), &left, &top, &right, &bottom));
        ASSERT_EQ(shop_->selected, entry);
        EXPECT_EQ(BuyFingerAt(), entry) << "the finger";
        using Corners = std::vector<std::pair<int, int>>;
        EXPECT_EQ(screenquads::DrawnQuads(list->cursorScreen), (Corners{{left, top}})) << "the highlight of entry " << entry;
    };
    Press(kButtonConfirm);  // a key wakes the pad cursor on the buy list
    if (UiShopNumberEntry) Press(kButtonCancel);
    ASSERT_TRUE(AppIsKeyInputMode());

    expectHighlightOn(0);
    Press(kButtonRight);
    expectHighlightOn(1);
    Press(kButtonDown);
    expectHighlightOn(3);
    Press(kButtonConfirm);
    ASSERT_TRUE(UiShopNumberEntry);
    EXPECT_TRUE(screenquads::DrawnQuads(list->cursorScreen).empty()) << "no highlight under the number selector";
    Press(kButtonConfirm);  // one bought
    ASSERT_FALSE(UiShopNumberEntry);
    ASSERT_EQ(Gold(), 990u);
    expectHighlightOn(3);

    Press(kButtonCancel);  // the list lets go for the tabs
    EXPECT_TRUE(screenquads::DrawnQuads(list->cursorScreen).empty()) << "no highlight while the keys are on the tabs";
    Press(kButtonDown);
    Press(kButtonConfirm);  // Sell
    ASSERT_EQ(shop_->mode, 1);
    Press(kButtonCancel);
    Press(kButtonUp);
    Press(kButtonConfirm);  // Buy again
    ASSERT_EQ(shop_->mode, 0);
    expectHighlightOn(3);
    Press(kButtonLeft);
    expectHighlightOn(2);
    Press(kButtonUp);
    expectHighlightOn(0);
}

}  // namespace

}  // namespace shop_test
