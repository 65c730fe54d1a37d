// The item menus' texts: the rare list from its flags, which held items look usable
// under the request flags, and the handheld-style wager summary and command bar.
#include "menus/menu_string_item.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/memory_map.h"
#include "menu_fixture.h"
#include "menu_text_font.h"
#include "store/rom_views.h"
#include "support/rom_image.h"

namespace menu_string_item_test {

namespace {

constexpr uint32_t kItems = 0x0862CC64;

class ItemTextTest : public MenuTest {
protected:
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    static void ItemByte0(int id, int value) { RomImageSandbox::At(kItems + 30u * static_cast<uint32_t>(id)) = static_cast<uint8_t>(value); }
    static void RequestFlags(int flags) { EmuMapWrite8(0x02000201, static_cast<uint8_t>(flags)); }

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
    using menu_text_font::Drawn;
    ASSERT_TRUE(menu_text_font::RegisterTestText(
        {{298, {70}}, {20 + 378, {71}}, {264, {72}}, {1042, {73}}, {1, {80}}, {45, {81}}, {46, {82}}, {47, {83}}}));
    Join(1, 0);
    RecordOf(1)[2] = 'D';
    RecordOf(3)[2] = 'E';
    const int d = static_cast<int>(menu_text_font::kAsciiBase) + 'D' - 32;
    cMenuStringItem strings;
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    strings.Init(tiles.data(), 30, 2);
    auto scan = [&](const std::vector<uint8_t>& t, int rows) { return menu_text_font::ScanGlyphs(t.data(), 32, rows); };

    // The prize and item names, the centred caption and opponent, the member's name at
    // (168, 104) and the party's names from (28, 148).
    strings.DrawWagerSummary(0, 3, 20, 255);
    EXPECT_EQ(scan(tiles, 21), (std::vector<Drawn>{{8, 4, 70, 0},
                                                   {128, 4, 71, 0},
                                                   {58, 104, 73, 0},
                                                   {168, 104, d, 0},
                                                   {118, 116, 72, 0},
                                                   {28, 148, d, 0}}));

    // A character opponent: character 3's name at (36, 104), left-aligned.
    tiles.assign(tiles.size(), 0);
    strings.DrawWagerSummary(0, -1, 20, 21);
    EXPECT_EQ(scan(tiles, 21)[1], (Drawn{36, 104, d + 1, 0}));

    // The command bar: the header centred at (204, 8) in the label colours, children 48
    // pixels apart; then the drawer is back on the menu's canvas.
    const MenuParamNode children[3] = {{45, nullptr}, {46, nullptr}, {47, nullptr}};
    const MenuParamNode node(1, children);
    std::vector<uint8_t> bar(32 * 4 * 32);
    tiles.assign(tiles.size(), 0);
    strings.DrawCommandBar(&node, 3, bar.data());
    EXPECT_EQ(scan(bar, 4), (std::vector<Drawn>{{20, 8, 81, 0}, {68, 8, 82, 0}, {116, 8, 83, 0}, {202, 8, 80, 1}}));
    strings.DrawWagerSummary(0, 3, 20, 255);
    EXPECT_EQ(scan(bar, 4).size(), 4u);
    EXPECT_EQ(scan(tiles, 21).size(), 6u);
}

}  // namespace

}  // namespace menu_string_item_test
