// The handheld-style special menu's texts: the magic order of every option, the help
// and cost lines on the header canvas, and the target panels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "menus/handheld_menu.h"
#include "special_menu_hh_fixture.h"

namespace special_menu_hh_texts_test {
namespace {

using namespace special_menu_hh_fixture;

// Checks what cMenuStringSpecialHh works out and draws, without running the menu around it: its
// table of spell places, and the glyphs it leaves on the text layer and the header canvas. SetUp
// blanks both surfaces, so glyphs read back are not leftovers.
class SpecialMenuHhTextsTest : public SpecialMenuHhTest {
protected:
    void SetUp() override {
        SpecialMenuHhTest::SetUp();
        std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
        std::memset(EmuMemory::Vram() + 0x4000, 0, 0x2800);
        strings_.Init(MenuHandheldTextTiles(), 15, 2);
    }
    cMenuStringSpecialHh strings_;
};

// The order as runs of {first place, first spell, count}.
struct SpellRun {
    int place, spell, count;
};

TEST_F(SpecialMenuHhTextsTest, EveryOptionOrdersItsGroupsWithAnEmptyRowBetween) {
    struct Case {
        int option;
        std::vector<SpellRun> runs;
    };
    // Places run two to a row: nine spells fill places 0 to 8, place 9 stays empty, 10 and 11 are
    // the empty row, and the next group starts at 12. Spells 54 to 56 join the group before them
    // without a gap.
    const std::vector<SpellRun> option0 = {{0, 45, 9}, {12, 0, 24}, {36, 54, 2}, {40, 24, 21}, {61, 56, 1}};
    const Case cases[] = {
        {0, option0},
        {2, {{0, 0, 24}, {24, 54, 2}, {28, 24, 21}, {49, 56, 1}, {52, 45, 9}}},
        {4, {{0, 24, 21}, {21, 56, 1}, {24, 45, 9}, {36, 0, 24}, {60, 54, 2}}},
        {6, option0},
        {7, option0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        strings_.BuildSpellOrder(c.option);
        // 255 marks a place without a spell, so the gaps and the tail after the last run are
        // checked too.
        std::vector<int> expected(66, 255);
        for (const SpellRun& r : c.runs)
            for (int k = 0; k < r.count; ++k) expected[r.place + k] = r.spell + k;
        for (int n = 0; n < 66; ++n) ASSERT_EQ(strings_.GetOrderEntry(n), expected[n]) << "place " << n;
    }
}

TEST_F(SpecialMenuHhTextsTest, HelpAndCostLinesLeaveTheTextLayerSelected) {
    // The target screen is drawn last, so its message 229 shows which layer is then selected.
    strings_.DrawHelpLine(272);
    strings_.DrawMpCost(0);
    strings_.DrawTargetScreen(0, 255);
    const auto canvas = Canvas();
    const std::optional<Drawn> help = Find(canvas, G(272));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->x, 8);
    EXPECT_EQ(help->y, 56);
    const std::optional<Drawn> label = Find(canvas, G(228));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->colourSet, 1);
    std::vector<Drawn> digits;
    // The cost label sits further left on this line; x 214 keeps it out.
    for (const Drawn& d : canvas)
        if (d.y == 66 && d.x >= 214) digits.push_back(d);
    ASSERT_EQ(digits.size(), 3u);
    const int blank = ' ', zero = '0';  // the number drawer's own glyphs
    EXPECT_EQ(digits[0].code, blank);
    EXPECT_EQ(digits[1].code, blank);
    EXPECT_EQ(digits[2].code, zero);
    EXPECT_TRUE(Find(Text(), G(229))) << "the next text lands on the text layer";
    EXPECT_FALSE(Find(canvas, G(229)));
}

TEST_F(SpecialMenuHhTextsTest, TargetPanelsDrawOnePositionOrAllFour) {
    RecordOf(1)[2] = 0;  // names are drawn from the record: no glyph needed
    strings_.DrawTargetPanels(1);
    const auto one = Text();
    ASSERT_FALSE(one.empty());
    for (const Drawn& d : one) EXPECT_TRUE(d.y >= 38 && d.y < 76) << d.y;
    // Otherwise position 1's old glyphs would mark row 1 by themselves.
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings_.DrawTargetPanels(4);
    bool rows[3] = {};
    // Panels are 38 lines high, so y 44 gives row 1; the bound keeps y 114 and beyond from
    // indexing past the flags.
    for (const Drawn& d : Text())
        if (d.y / 38 < 3) rows[d.y / 38] = true;
    EXPECT_TRUE(rows[0] && rows[1] && rows[2]);
}

}  // namespace
}  // namespace special_menu_hh_texts_test
