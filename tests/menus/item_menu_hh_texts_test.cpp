// The handheld-style item menu's texts: rows with their greying, rare items, detail
// pages and the handheld item texts.
#include "menus/item_menu_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "item_menu_hh_fixture.h"
#include "menu_text_font.h"
#include "store/rom_views.h"

namespace item_menu_hh_texts_test {

namespace {

using namespace item_menu_hh_fixture;

// ---------------------------------------------------------------------------- texts

TEST_F(ItemMenuHhTest, RowsSkipEmptyCountsAndGreyWhatCannotBeUsedHere) {
    // Items 240 and 12 differ only in bit 0x40 (0x46 against 0x06), so that bit alone accounts for
    // the grey of item 12. Items 253 and 246 carry it too and turn grey for another reason, the
    // request bits.
    Item(240, 0x46);
    Item(12, 0x06);  // no field-use bit
    Item(253, 0x46);
    Item(246, 0x46);
    // Entries fill two columns, x 16 and x 132, with rows 10 pixels apart: entry 2 lands at (16,
    // 42). The empty entry 3 keeps its place, so entry 4 is at (16, 52) and does not move up.
    AppSetInventoryEntry(0, 240, 3);
    AppSetInventoryEntry(1, 12, 1);
    AppSetInventoryEntry(2, 253, 1);
    AppSetInventoryEntry(3, 241, 0);  // count 0: nothing at all
    AppSetInventoryEntry(4, 246, 1);
    cMenuStringItemHh strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawRows(cMenuStringItemHh::kUseMode, 0, 0);
    const std::vector<Drawn> use = Text();
    // Colour 0 is a normal row and colour 2 a greyed one.
    EXPECT_EQ(ColourAt(use, NameGlyph(240), 16, 32), 0);
    EXPECT_EQ(ColourAt(use, NameGlyph(12), 132, 32), 2);
    EXPECT_EQ(ColourAt(use, NameGlyph(253), 16, 42), 2) << "without request bit 0x02";
    EXPECT_FALSE(Has(use, NameGlyph(241)));
    EXPECT_EQ(ColourAt(use, NameGlyph(246), 16, 52), 2) << "without request bit 0x80";
    EXPECT_EQ(ColourAt(use, 9, 96, 32), 0);

    // 0x82 sets 0x80 and 0x02 together, which frees both items in one pass.
    EmuMapWrite8(kRequestOperand, 0x82);
    // Without this clearing the old glyphs would stay: item 253 now goes to y 52, where item 246
    // was drawn before.
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawRows(cMenuStringItemHh::kUseMode, 0, 2);  // phase 2: ten pixels lower
    EXPECT_EQ(ColourAt(Text(), NameGlyph(253), 16, 52), 0);
    EXPECT_EQ(ColourAt(Text(), NameGlyph(246), 16, 62), 0);
    EmuMapWrite8(kRequestOperand, 0);
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawRows(cMenuStringItemHh::kWagerMode, 0, 0);
    EXPECT_EQ(ColourAt(Text(), NameGlyph(12), 132, 32), 0) << "the wager list greys nothing";
}

TEST_F(ItemMenuHhTest, RareItemsListOwnedOnesAndAnEmptyListDrawsNothing) {
    // One glyph per message, so each text that is drawn shows up as a single entry.
    menu_text_font::RegisterTestText({{MenuLevelTextMessageId(4), {40}}, {MenuMessageId1870(4), {41}}});
    cMenuStringItemHh strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 32 * 32 * 5);
    strings.BuildRareList();
    strings.DrawRareScreen(0, nullptr);
    EXPECT_TRUE(Text().empty());
    EXPECT_TRUE(Header().empty());
    *BlockAt(2234) = 0x10;  // rare item 4
    MenuGameData::Release();
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.BuildRareList();
    // Neither canvas needs clearing, as the first pass left both empty. The whole lists are
    // compared below, so one extra glyph fails the test.
    strings.DrawRareScreen(0, nullptr);
    EXPECT_EQ(Text(), (std::vector<Drawn>{{16, 32, 40, 0}}));
    EXPECT_EQ(Header(), (std::vector<Drawn>{{8, 24, 41, 0}}));
}

TEST_F(ItemMenuHhTest, DetailPagesShowSymbolsUsersAndTheNoValueMark) {
    menu_text_font::RegisterTestText({{275, {275}}, {5669, {1837, 77, 78}}, {253, {253}}});
    cMenuStringItemHh strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    // All four items get the same bytes, so only the id decides whether glyph 275 appears. Item 29
    // must come last: it stays in inventory entry 0 for the page 6 checks.
    for (int id : {28, 81, 82, 29}) {
        SCOPED_TRACE(id);
        Item(id, 0x01);
        ItemByte(id, 20, 7);
        AppSetInventoryEntry(0, id, 1);
        std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
        strings.DrawDetailPage7(nullptr, 0, nullptr);
        // ColourAt is negative when the glyph is not at that place.
        EXPECT_EQ(ColourAt(Text(), 275, 204, 34) >= 0, id != 29);
    }
    // Page 6 of a weapon: label 253, then the set bits of byte 15 from bit 7 as symbols
    // 12 pixels apart (symbol 0 is the font's special code 21).
    ItemByte(29, 15, 0xA0);
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawDetailPage6(0, nullptr);
    const std::vector<Drawn> page = Text();
    EXPECT_EQ(ColourAt(page, 253, 6, 30), 1);
    EXPECT_GE(ColourAt(page, 21, 6, 38), 0);
    // 0xA0 has bits 7 and 5 set, which are symbols 0 and 2. Symbol 2 takes the third glyph of
    // message 5669, 78, and stands at 6 + 12 = 18: clear bits leave no gap.
    EXPECT_GE(ColourAt(page, 78, 18, 38), 0);
}

// Given no canvas of its own, the list screen draws the command labels into the header
// canvas; the use screen puts the item's menu text under its name, at (160, 64).
TEST_F(ItemMenuHhTest, TheListScreenDrawsTheHeaderAndTheUseScreenTheMenuText) {
    menu_text_font::RegisterTestText({{45, {345}}, {46, {346}}, {47, {347}}, {ItemDataRef(240).GetMenuMessageId(), {330}}});
    // The tree is built from the leaves up, as each parent is given the array of its children.
    const MenuParamNode commands[3] = {{45, nullptr}, {46, nullptr}, {47, nullptr}};
    const MenuParamNode header[1] = {{1, commands}};
    const MenuParamNode root(0, header);
    AppSetInventoryEntry(0, 240, 1);
    cMenuStringItemHh strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 2 * 32 * 32);
    strings.DrawListScreen(&root, 0, 0, 0, nullptr);
    const std::vector<Drawn> bar = Header();
    EXPECT_EQ(ColourAt(bar, 345, 20, 8), 0);
    EXPECT_EQ(ColourAt(bar, 346, 68, 8), 0);
    EXPECT_EQ(ColourAt(bar, 347, 116, 8), 0);
    // Cleared so that glyph 330 can only come from the use screen.
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawUseScreen(nullptr, 0);
    EXPECT_EQ(ColourAt(Text(), 330, 160, 64), 0);
}

TEST_F(ItemMenuHhTest, HandheldItemTextsTakeTheirIdRanges) {
    // The cases stand on both sides of each step in the offset from id to message: 1742 up to id
    // 238, 1741 at 239 and 249, 1739 at 250 and 251, 1737 at 252 and 270. Neighbouring ranges
    // therefore share messages, as ids 238 and 239 do with 1980.
    const std::pair<int, int> cases[] = {{0, 1742}, {238, 1980}, {239, 1980}, {249, 1990}, {250, 1989}, {251, 1990}, {252, 1989}, {270, 2007}};
    for (const auto& [id, message] : cases) EXPECT_EQ(ItemDataRef(id).GetMenuMessageId(), message) << id;
}

}  // namespace

}  // namespace item_menu_hh_texts_test
