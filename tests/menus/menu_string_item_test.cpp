// The item menus' texts: the rare list from its flags, which held items look usable
// under the request flags, and the handheld-style wager summary and command bar.
#include "menus/menu_string_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/memory_map.h"
#include "menu_fixture.h"
#include "menu_text_drawing.h"
#include "menus/rom_views.h"
#include "support/rom_image.h"

namespace menu_string_item_test {

namespace {

constexpr uint32_t kItems = 0x0862CC64;

class ItemTextTest : public MenuTest {
protected:
    void TearDown() override {
        menu_text_drawing::UnregisterBlocks();
        MenuTest::TearDown();
    }
    static void ItemByte0(int id, int value) { RomImageSandbox::At(kItems + 30u * static_cast<uint32_t>(id)) = static_cast<uint8_t>(value); }
    static void RequestFlags(int flags) { EmuMapWrite8(0x02000201, static_cast<uint8_t>(flags)); }
    static std::vector<std::vector<int64_t>> Args(const char* name) { return menu_text_drawing::DrawerCalls(name); }

    RomImageSandbox rom_;
};

TEST_F(ItemTextTest, RareListHoldsTheSetFlagsInOrder) {
    cMenuStringItem strings;
    strings.BuildRareList();
    EXPECT_EQ(strings.RareCount(), 0);
    EXPECT_EQ(strings.RareRows(), 0);
    EXPECT_EQ(strings.RareList()[0], 255);

    // Flags 2, 5, 29 and 9: four items in increasing order, two rows of three.
    MenuGameData::Release();
    *BlockAt(2234) = 0x24;
    *BlockAt(2235) = 0x02;
    *BlockAt(2237) = 0x20;
    strings.BuildRareList();
    EXPECT_EQ(strings.RareCount(), 4);
    EXPECT_EQ(strings.RareRows(), 2);
    EXPECT_EQ(std::vector<int>(strings.RareList(), strings.RareList() + 5), (std::vector<int>{2, 5, 9, 29, 255}));
}

TEST_F(ItemTextTest, UsableLookFollowsKindAndRequestFlags) {
    ItemByte0(10, 0x01);   // a weapon
    ItemByte0(11, 0x05);   // an accessory
    ItemByte0(12, 0x06);   // another kind without the use bit
    ItemByte0(240, 0x40);  // usable in the field
    ItemByte0(253, 0x40);
    ItemByte0(246, 0x40);
    ItemByte0(247, 0x40);
    struct Case {
        int item, flags;
        bool usable;
    } const cases[] = {
        {10, 0, true},     {11, 0, true},     {12, 0, false},    {240, 0, true},
        {253, 0, false},   {253, 0x02, true}, {253, 0x80, false}, {247, 0, false},
        {247, 0x80, true}, {246, 0x02, false}, {246, 0x82, true},
    };
    for (const Case& c : cases) {
        RequestFlags(c.flags);
        EXPECT_EQ(cMenuStringItem::LooksUsable(c.item), c.usable) << c.item << " flags " << c.flags;
    }
}

TEST_F(ItemTextTest, WagerSummaryAndCommandBarAreDrawnAtTheirPlaces) {
    ASSERT_TRUE(menu_text_drawing::RegisterTinyBlocks());
    Join(1, 0);
    cMenuStringItem strings;
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    strings.Init(tiles.data(), 30, 2);

    PendingReset();
    strings.DrawWagerSummary(0, 3, 20, 255);
    EXPECT_EQ(Args("cTDMsgMng::DrawMessage"),
              (std::vector<std::vector<int64_t>>{{298, 8, 4}, {20 + 378, 128, 4}, {264, 120, 116}, {1042, 60, 104}}));
    EXPECT_EQ(Args("cTDMsgMng::SetAlignment"), (std::vector<std::vector<int64_t>>{{2}, {0}}));
    // The member's name at (168, 104); the one party name at (28, 148).
    const auto glyphs = Args("cTDMsgMng::DrawGlyph");
    ASSERT_EQ(glyphs.size(), 12u);
    EXPECT_EQ(glyphs[0][1], 168);
    EXPECT_EQ(glyphs[6][1], 28);
    EXPECT_EQ(glyphs[6][2], 148);

    // A character opponent: character 3's name at (36, 104).
    PendingReset();
    strings.DrawWagerSummary(0, -1, 20, 21);
    EXPECT_EQ(Args("cTDMsgMng::DrawMessage").size(), 3u);
    EXPECT_EQ(Args("cTDMsgMng::DrawGlyph")[0][1], 36);

    // The command bar: header right-aligned at (204, 8), children 48 pixels apart, then
    // the drawer goes back to the menu's canvas.
    const MenuParamNode children[3] = {{45, nullptr}, {46, nullptr}, {47, nullptr}};
    const MenuParamNode node(1, children);
    std::vector<uint8_t> bar(32 * 4 * 32);
    PendingReset();
    strings.DrawCommandBar(&node, 3, bar.data());
    EXPECT_EQ(Args("cTDMsgMng::DrawMessage"),
              (std::vector<std::vector<int64_t>>{{1, 204, 8}, {45, 20, 8}, {46, 68, 8}, {47, 116, 8}}));
    const auto canvases = Args("cTDMsgMng::SetCanvas");
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0][0], reinterpret_cast<intptr_t>(bar.data()));
    EXPECT_EQ(canvases[1][0], reinterpret_cast<intptr_t>(tiles.data()));
    EXPECT_EQ(canvases[1][2], 21);
}

}  // namespace

}  // namespace menu_string_item_test
