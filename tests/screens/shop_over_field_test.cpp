// A shop that a talk opens over the field's overlays, played by keys as the player meets
// it: idle field frames put up the menu icon, the navigation hint, the dash shoes and the
// party-change button; a talk starts while the field still holds them up, its first
// command opens the shop; the shop is used and left by keys, and the field goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "../game/field_frame_test_support.h"
#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "screens/field_buttons.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/screen_hooks.h"
#include "screens/shop_screen.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/menu_game_data.h"
#include "store/param_record.h"
#include "support/field_buttons_screens.h"
#include "support/item_rom_builder.h"
#include "support/memory_snapshot.h"
#include "support/navigation_screens.h"
#include "support/rom_image.h"
#include "support/shop_screens.h"
#include "ui/tap_group.h"
#include "wram/field.h"

namespace shop_over_field_test {

namespace {

using fieldbuttons::Buttons;

constexpr int kShop = 3;
constexpr uint32_t kShopRecords = 0x0862A000;  // 9 bytes a shop: its kind, then 8 items
constexpr int kHeld = 19;                      // held 3 times, base price 10: sold for 5
constexpr int kOffered = 20;
constexpr uint32_t kGold = 0x02001860;  // 3 bytes
constexpr uint32_t kCharacters = 0x02001600;
constexpr uint32_t kPartyList = 0x020007FB;  // the active party's object list
constexpr uint8_t kTalking = 0x18;          // a script offset: an event runs
constexpr const char* kDashIcon = "NULL_Ico_Dashoes_01_Ins0000";

constexpr uint32_t Object(uint32_t n) { return 0x02000867 + 41 * n; }

class ShopOverFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        MenuGameData::Release();
        cMobileAdditionalParam::GetInstance()->Reset();
        UiResetFieldNavigationState();
        UiResetScreenHookState();
        navscreens::WriteLayouts(screens.folder);
        ASSERT_TRUE(screenlayout::WriteRows(screens.folder, shopscreens::LayoutRows()));
        InputDevicesGet()->Keyboard().State().Clear();
        AppCreateInputObjects();  // the host's, which keep the key-input mode
        AppSetKeyInputMode(0);
        UiFlags = 0;
        FldIconHoldFrames = FldMapJustLoaded = FldAutoSaveArmed = 0;

        // The field: map 5, no event, party 1's leader (object 2) on a tile, party 2's
        // object 3 on the map too, the party switch and the dash shoes on offer.
        wram::kFieldMapNumber.Set(5);
        wram::kEventAddressHigh.Set(0xFA);
        field_frame_test::PlaceLeader(4, 4);
        for (uint32_t n : {2u, 3u}) {
            EmuMapWrite8(Object(n), static_cast<uint8_t>(0x40 | (n - 1)));
            EmuMapWrite16(Object(n) + 38, 5);  // both on this map
        }
        wram::kCurrentParty.Set(1);
        wram::kEventFlags456.Set(0x40);
        UiDashShoesSetAvailable(1);

        // The shop offers item 20; the player holds three of item 19 and 100 gold.
        for (int c = 0; c < 16; ++c) EmuMapWrite8(kCharacters + 37 * c, 0xFF);
        itemrom::ItemRecord().Kind(2).Word(28, 10).Plant(kHeld);
        itemrom::ItemRecord().Kind(2).Word(28, 30).Plant(kOffered);
        RomImageSandbox::At(kShopRecords + 9 * kShop) = 0;
        for (int i = 0; i < 8; ++i) RomImageSandbox::At(kShopRecords + 9 * kShop + 1 + i) = i == 0 ? kOffered : 0xFF;
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        AppSetInventoryEntry(0, kHeld, 3);
        for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(kGold + i, i == 0 ? 100 : 0);
    }
    void TearDown() override {
        *const_cast<ButtonState*>(AppGetButtonState()) = ButtonState{};
        AppSetKeyInputMode(0);
        InputDevicesGet()->Keyboard().State().Clear();
        UiShopClose();
        if (cTapGroupCtrl* ctrl = Groups()) ctrl->DeleteAllGroups();
        UiResetScreenHookState();
        UiFlags = 0;
        FldIconHoldFrames = 0;
        MenuGameData::Release();
        cMobileAdditionalParam::GetInstance()->Reset();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
    }

    static cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }
    static uint32_t Gold() { return EmuMapRead8(kGold) | EmuMapRead8(kGold + 1) << 8 | EmuMapRead8(kGold + 2) << 16; }

    // The host frame: the buttons newly pressed in it, the screens' update with the key
    // groups, and the hooks every drawn frame calls.
    static void HostFrame(uint32_t pressed = 0) {
        auto* buttons = const_cast<ButtonState*>(AppGetButtonState());
        *buttons = ButtonState{pressed, pressed, 0, pressed};
        UiUpdateScreens();
        UiNaviHintReopen();
        UiPartyChangeUpdate();
        *buttons = ButtonState{};
    }
    // A field frame: the field loop's overlay work in its order, then the host frame.
    static void FieldFrame(uint32_t pressed = 0) {
        FldUpdatePartyChange();
        FldUpdateFieldIcons();
        HostFrame(pressed);
    }
    // A key on the field, and the frames after it (a key button decides its tap when its
    // press time is over).
    static void FieldPress(uint32_t button) {
        FieldFrame(button);
        for (int i = 0; i < 12; ++i) FieldFrame();
    }
    // A key in the shop: the menu waits its frames, the field's code does not run.
    static void ShopPress(uint32_t button) {
        HostFrame();
        HostFrame(button);
        for (int i = 0; i < 10; ++i) HostFrame();
    }

    // A talk begins: one field frame with the event running (the overlays are held up a
    // few frames), then its first command opens the shop as the shop menu does.
    static cUiFlbShop* Talk() {
        wram::kEventAddressLow.Set(kTalking);
        FieldFrame();
        UiShopOpen(kShop);
        return dynamic_cast<cUiFlbShop*>(UiGetScreen(UiShopHandle()));
    }
    // The keys wake on the buy list (a first confirm may already open its selector).
    static void WakeKeys() {
        ShopPress(kButtonConfirm);
        if (UiShopNumberEntry) ShopPress(kButtonCancel);
    }
    // B lets go of the list, B leaves; the shop menu closes the shop and the talk ends.
    static void Leave() {
        ShopPress(kButtonCancel);
        ShopPress(kButtonCancel);
        EXPECT_EQ(UiShopGetResult(), 1) << "B from the tab line leaves the shop";
        UiShopClose();
        wram::kEventAddressLow.Set(0);
    }
    // The map load a party switch asks for, taken as the field loop takes it: the fade
    // has run, the new leader heads the active list.
    static void TakeMapLoad() {
        wram::kMapLoadPending.Set(0);
        wram::kFadeControl.Set(0);
        wram::kActiveLeader.Set(EmuMapRead16(kPartyList));
    }

    RomImageSandbox rom_;
    Buttons screens;

private:
    MemorySnapshot wram_;
};

// The hint's close leaves the tab line the shop made its own: B from the buy list gives
// the keys to the tabs, Down and A take the Sell tab, and the held item is sold by keys.
// Two talks, two shops.
TEST_F(ShopOverFieldTest, AShopATalkOpensOverTheHintSellsFromItsTabLineByKeys) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit);
        FieldFrame();
        FieldFrame();
        ASSERT_NE(UiNaviHintGetState(), 0) << "the hint is up";
        ASSERT_NE(Groups()->Group(2), nullptr) << "with its key";
        cUiFlbShop* shop = Talk();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(UiNaviHintGetState(), 0) << "the hint closes under the shop";

        WakeKeys();
        ShopPress(kButtonCancel);
        ASSERT_NE(Groups()->Group(2), nullptr) << "the tab line";
        EXPECT_EQ(Groups()->GetCurrentGroup(), 2) << "has the keys";
        ShopPress(kButtonDown);
        EXPECT_EQ(Groups()->GetGroupCursor(2), 1) << "on the Sell tab";
        ShopPress(kButtonConfirm);
        EXPECT_EQ(shop->mode, 1);
        EXPECT_TRUE(Buttons::Visible(shop, "IMG_Win_Shop_01_Ins0000")) << "the Sell tab's window";
        EXPECT_EQ(Groups()->GetCurrentGroup(), 0) << "the keys on the item held";
        ShopPress(kButtonConfirm);
        ASSERT_TRUE(UiShopNumberEntry);
        ShopPress(kButtonConfirm);
        EXPECT_EQ(Gold(), 100u + 5u * visit) << "one sold";
        EXPECT_EQ(AppGetInventoryCount(0), 3 - visit);
        Leave();
    }
}

// The shop takes every key group away when it comes and when it goes, while the dash shoes
// and the party-change button stay up on the field: back on the field, B toggles the dash
// and L changes the party at once, without a step first. Two talks, two shops.
TEST_F(ShopOverFieldTest, AfterAShopATalkOpensOverTheFieldButtonsBAndLWorkAtOnce) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit);
        FieldFrame();
        FieldFrame();
        ASSERT_NE(screens.Dash(), nullptr);
        ASSERT_TRUE(screens.Dash()->ButtonShown());
        ASSERT_NE(screens.Party(), nullptr);
        ASSERT_EQ(screens.Party()->ImagesOn(), 1) << "the party change is offered";
        ASSERT_NE(Talk(), nullptr);
        WakeKeys();
        Leave();

        FieldFrame();  // the talk is over
        cUiFlbFieldDashoes* dash = screens.Dash();
        ASSERT_NE(dash, nullptr) << "the dash shoes stayed up";
        ASSERT_TRUE(dash->ButtonShown());
        const int dashOn = UiDashShoesIsOn();
        FieldPress(kButtonCancel);
        EXPECT_NE(UiDashShoesIsOn(), dashOn) << "B toggles the dash";
        EXPECT_EQ(Buttons::Visible(dash, kDashIcon), UiDashShoesIsOn() != 0) << "and its icon shows it";

        const uint8_t party = wram::kCurrentParty.Get();
        FieldPress(kButtonLeftShoulder);
        EXPECT_NE(wram::kCurrentParty.Get(), party) << "L changes the party";
        EXPECT_EQ(wram::kMapLoadPending.Get(), 1) << "and asks for the map load";
        TakeMapLoad();
    }
}

}  // namespace

}  // namespace shop_over_field_test
