// The shop menu over host frames and the real shop screen: opening with the shop
// number, the record and its title table, the display set-up, the shop-open flag while
// it runs, and the two ways out (the shop's back tap, countdown timer 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/shop_menu.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "support/shop_screens.h"
#include "menu_frame_driver.h"

namespace shop_menu_test {
namespace {

// Whether the brightness overlay is switched on: a half-dark brightness is drawn over.
bool BrightnessOverlayOn() {
    const bool hadFades = GfxGetFadeManager() != nullptr;
    GfxCreateFadeObjects();  // the overlay layer
    if (!hadFades) GfxDestroyFadeManager();
    GfxSetBrightnessRegister(8);
    GfxDrawBrightnessOverlay();
    const bool on = GfxWasBrightnessOverlayDrawn() != 0;
    GfxSetBrightnessRegister(0);
    GfxDrawBrightnessOverlay();
    return on;
}

// What each host frame found of the shop screen.
struct Seen {
    uint32_t number;
    const cShopMenu* record;
    int activeFlag;
    bool overlayOn;
};
std::vector<Seen> g_seen;
int g_backAfter = 3;  // frames with the shop up before a finger takes the back tap
bool g_tappedBack = false;
std::vector<uint8_t> g_titlesSeen;
bool g_hadTitles = false;

void ShopFrame() {
    const cUiFlbShop* shop = shopscreens::OpenShop();
    if (shop == nullptr) return;
    g_seen.push_back({shop->shopNumber, shop->shopRecord, MenuShopActiveFlag, BrightnessOverlayOn()});
    const uint8_t* titles = shop->shopRecord != nullptr ? shop->shopRecord->TitleTable() : nullptr;
    g_hadTitles = titles != nullptr;
    g_titlesSeen.assign(titles, titles != nullptr ? titles + 60 : titles);
    if (static_cast<int>(g_seen.size()) >= g_backAfter) g_tappedBack = shopscreens::TapBack();
}

class ShopMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        MenuSetShopTitleTable(nullptr, 0);
        g_seen.clear();
        g_backAfter = 3;
        g_tappedBack = false;
        g_titlesSeen.clear();
        g_hadTitles = false;
        AppSetKeyInputMode(0);
        SetFrameAction(ShopFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        MenuSetShopTitleTable(nullptr, 0);
        MenuFrameTest::TearDown();
    }
    shopscreens::Screens screens_;
};

TEST_F(ShopMenuTest, OpensTheShopSetsTheDisplayUpAndLeavesOnTheShopsResult) {
    std::memset(EmuMemory::Vram(), 0x5A, EmuMemory::Size(EmuRegion::Vram));
    std::memset(EmuMemory::Palette(), 0x5A, EmuMemory::Size(EmuRegion::Palette));
    EXPECT_EQ(MenuRunShop(0x0E1234), 0x02000000u);

    ASSERT_GE(g_seen.size(), 3u) << "the shop stays until its back tap";
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.number, 0x34u) << "the operand's low byte";
        EXPECT_NE(s.record, nullptr) << "the menu gave the shop its record before the first frame";
        EXPECT_EQ(s.record, g_seen.front().record);
        EXPECT_EQ(s.activeFlag, 1);
        EXPECT_FALSE(s.overlayOn) << "the shop is drawn without the brightness overlay";
    }
    EXPECT_EQ(shopscreens::OpenShop(), nullptr) << "the shop screen was closed";
    EXPECT_TRUE(BrightnessOverlayOn()) << "the field gets its brightness overlay back";
    EXPECT_EQ(MenuShopActiveFlag, 0);
    // The nine display records went out at the first frame wait.
    EXPECT_EQ(EmuMapRead16(0x04000000), 0x1740);
    EXPECT_EQ(EmuMapRead16(0x04000008), 0x0F49);
    EXPECT_EQ(EmuMapRead16(0x04000050), 0x00C4);
    for (uint32_t reg : {0x04000010u, 0x04000012u, 0x04000014u, 0x04000016u, 0x04000054u, 0x0400004Cu})
        EXPECT_EQ(EmuMapRead16(reg), 0) << std::hex << reg;
    const uint8_t* vram = EmuMemory::Vram();
    EXPECT_EQ(std::count(vram, vram + EmuMemory::Size(EmuRegion::Vram), 0), EmuMemory::Size(EmuRegion::Vram));
    const uint8_t* palette = EmuMemory::Palette();
    EXPECT_EQ(std::count(palette, palette + EmuMemory::Size(EmuRegion::Palette), 0),
              EmuMemory::Size(EmuRegion::Palette));
}

TEST_F(ShopMenuTest, TheEndOfCountdownTimerZeroFadesOutAndLeavesWithoutAResult) {
    EmuMapWrite8(0x02001188, 0x10);  // timer 0 running, at 0
    EmuMapWrite16(0x02001189, 0);
    g_backAfter = 5000;  // a shop that stayed would still be closed, late
    EXPECT_EQ(MenuRunShop(0x0E0002), 0x02000000u);
    EXPECT_FALSE(g_tappedBack) << "the shop left without its close request";
    EXPECT_FALSE(g_seen.empty());
    EXPECT_EQ(shopscreens::OpenShop(), nullptr);
    EXPECT_GE(HostFrames(), 1 + 16) << "the first frame, then the fade";
    EXPECT_EQ(MenuShopActiveFlag, 0);
    EXPECT_TRUE(BrightnessOverlayOn());
}

TEST_F(ShopMenuTest, TheRecordGivesTheShopTheRegisteredTitleTable) {
    uint8_t titles[60] = {};
    for (int k = 0; k < 5; ++k) titles[12 * k] = static_cast<uint8_t>(10 + k);
    g_backAfter = 1;
    MenuRunShop(0x0E0000);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_FALSE(g_hadTitles) << "none registered: no title";

    EXPECT_EQ(MenuSetShopTitleTable(titles, 4), 0) << "a table of five entries only";
    EXPECT_EQ(MenuSetShopTitleTable(titles, 5), 1);
    titles[0] = 99;  // the table was copied
    MenuRunShop(0x0E0000);
    ASSERT_TRUE(g_hadTitles);
    EXPECT_EQ(g_titlesSeen[0], 10);
    EXPECT_EQ(g_titlesSeen[48], 14);
}

TEST_F(ShopMenuTest, TheDispatcherRunsTheShopForId14) {
    MenuDispatch(14, 0x1207);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().number, 0x07u);
    EXPECT_EQ(shopscreens::OpenShop(), nullptr);
}

}  // namespace
}  // namespace shop_menu_test
