// The shop menu over host frames and the (pending) shop hooks: opening with the shop
// number, the record and its title table, the display set-up, the shop-open flag while
// it runs, and the two ways out (a shop result, countdown timer 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/shop_menu.h"
#include "menu_frame_driver.h"

namespace shop_menu_test {
namespace {

std::vector<int64_t> ArgsOf(const char* name) {
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name == name) return r.args;
    return {};
}

std::vector<int> g_flagWhilePolled;
void NoteFlag() { g_flagWhilePolled.push_back(MenuShopActiveFlag); }

std::vector<uint8_t> g_titlesSeen;
bool g_hadTitles = false;
void ReadRecord() {
    const auto* menu = reinterpret_cast<const cShopMenu*>(static_cast<intptr_t>(PendingCallLog().back().args.at(0)));
    const uint8_t* titles = menu != nullptr ? menu->TitleTable() : nullptr;
    g_hadTitles = titles != nullptr;
    g_titlesSeen.assign(titles, titles != nullptr ? titles + 60 : titles);
}

class ShopMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        MenuSetShopTitleTable(nullptr, 0);
        g_flagWhilePolled.clear();
        g_titlesSeen.clear();
        g_hadTitles = false;
    }
    void TearDown() override {
        MenuSetShopTitleTable(nullptr, 0);
        MenuFrameTest::TearDown();
    }
    static std::vector<std::string> HookCalls() {
        std::vector<std::string> names;
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name.rfind("UiShop", 0) == 0 && (names.empty() || names.back() != r.name)) names.push_back(r.name);
        return names;
    }
};

TEST_F(ShopMenuTest, OpensTheShopSetsTheDisplayUpAndLeavesOnTheShopsResult) {
    std::memset(EmuMemory::Vram(), 0x5A, EmuMemory::Size(EmuRegion::Vram));
    std::memset(EmuMemory::Palette(), 0x5A, EmuMemory::Size(EmuRegion::Palette));
    PendingSetAnswerAfter("UiShopGetResult", 1, 3);
    PendingSetAction("UiShopGetResult", NoteFlag);
    EXPECT_EQ(MenuRunShop(0x0E1234), 0x02000000u);

    EXPECT_EQ(ArgsOf("UiShopOpen"), std::vector<int64_t>{0x34}) << "the operand's low byte";
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"UiShopOpen", "UiShopSetData", "UiShopHandle", "UiShopGetResult",
                                                      "UiShopClose"}));
    EXPECT_EQ(g_flagWhilePolled, (std::vector<int>{1, 1, 1, 1}));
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
    EXPECT_EQ(MenuRunShop(0x0E0002), 0x02000000u);
    EXPECT_EQ(PendingCallCount("UiShopGetResult"), 0) << "the shop is not asked";
    EXPECT_EQ(PendingCallCount("UiShopClose"), 1);
    EXPECT_GE(HostFrames(), 1 + 16) << "the first frame, then the fade";
    EXPECT_EQ(MenuShopActiveFlag, 0);
}

TEST_F(ShopMenuTest, TheRecordGivesTheShopTheRegisteredTitleTable) {
    uint8_t titles[60] = {};
    for (int k = 0; k < 5; ++k) titles[12 * k] = static_cast<uint8_t>(10 + k);
    PendingSetAnswer("UiShopGetResult", 1);
    PendingSetAction("UiShopSetData", ReadRecord);
    MenuRunShop(0x0E0000);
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
    PendingSetAnswer("UiShopGetResult", 1);
    MenuDispatch(14, 0x1207);
    ASSERT_GE(PendingCallCount("UiShopOpen"), 1);
    EXPECT_EQ(ArgsOf("UiShopOpen"), std::vector<int64_t>{0x07});
    EXPECT_EQ(PendingCallCount("UiShopClose"), 1);
}

}  // namespace
}  // namespace shop_menu_test
