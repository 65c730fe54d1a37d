// The configuration menus' texts: only the current value of a row is drawn in the normal
// colour, colour components are right-aligned two-digit numbers, the magic order preview,
// the help of each value, and every operation leaves the drawers on the menu canvas.
#include "menus/menu_string_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "menu_fixture.h"
#include "menu_text_drawing.h"

namespace menu_string_config_test {

namespace {

using Key = std::tuple<int64_t, int64_t, int64_t>;  // text id, x, y
using PageKey = std::tuple<int64_t, int64_t, int64_t, int64_t>;  // canvas, text id, x, y

class ConfigTextTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        canvases_.titleBar = title_;
        canvases_.help = help_;
        canvases_.confirmHint = confirm_;
        canvases_.backHint = back_;
        canvases_.pages[0] = page1_;
        canvases_.pages[1] = page2_;
        canvases_.magicOrder = magic_;
        canvases_.menu = menu_;
        strings_.SetCanvases(canvases_);
        PendingReset();
    }
    // The colour set in force at each drawn message, by (id, x, y), and the canvas.
    struct Drawn {
        int64_t colour;
        int64_t canvas;
    };
    static std::map<Key, Drawn> Messages() {
        std::map<Key, Drawn> out;
        int64_t colour = 0, canvas = 0;
        for (const PendingCallRecord& r : PendingCallLog()) {
            if (r.name == "cTDMsgMng::SetColor") colour = r.args[0];
            if (r.name == "cTDMsgMng::SetCanvas") canvas = r.args[0];
            if (r.name == "cTDMsgMng::DrawMessage") out[{r.args[0], r.args[1], r.args[2]}] = {colour, canvas};
        }
        return out;
    }
    // The colour of each message drawn into a page canvas.
    std::map<PageKey, int64_t> PageColours() const {
        std::map<PageKey, int64_t> out;
        int64_t colour = 0, canvas = 0;
        for (const PendingCallRecord& r : PendingCallLog()) {
            if (r.name == "cTDMsgMng::SetColor") colour = r.args[0];
            if (r.name == "cTDMsgMng::SetCanvas") canvas = r.args[0];
            if (r.name == "cTDMsgMng::DrawMessage" && (canvas == At(page1_) || canvas == At(page2_)))
                out[{canvas, r.args[0], r.args[1], r.args[2]}] = colour;
        }
        return out;
    }
    static int64_t At(const uint8_t* p) { return reinterpret_cast<intptr_t>(p); }

    uint8_t title_[1024] = {}, help_[2048] = {}, confirm_[1024] = {}, back_[1024] = {};
    uint8_t page1_[32] = {}, page2_[32] = {}, magic_[32] = {}, menu_[32] = {};
    MenuConfigCanvases canvases_;
    cMenuStringConfig strings_;
};

TEST_F(ConfigTextTest, OnlyTheCurrentValueOfARowIsDrawnNormal) {
    uint8_t options[kMenuOptionCount] = {};
    options[kMenuOptBattleSpeed] = 3;
    options[kMenuOptMagicOrder] = 4;
    options[kMenuOptWindowPattern] = 7;
    options[kMenuOptReequip] = 1;
    strings_.DrawPages(kMenuConfigTree, 1, options);
    const std::map<Key, Drawn> drawn = Messages();
    const std::map<PageKey, int64_t> pages = PageColours();
    const uint8_t* page = page1_;
    auto colourOf = [&](int id, int x, int y) {
        auto it = pages.find({At(page), id, x, y});
        return it == pages.end() ? int64_t{-1} : it->second;
    };
    // Row 1 (speed) at y 41: six values 20 pixels apart, "4" current.
    for (int v = 0; v < 6; ++v) EXPECT_EQ(colourOf(90 + v, 120 + 20 * v, 41), v == 3 ? 0 : 2) << v;
    EXPECT_EQ(colourOf(214, 24, 41), 1) << "row labels in the label colour";
    // Row 5 (reequip): the second value current.
    EXPECT_EQ(colourOf(72, 120, 77), 2);
    EXPECT_EQ(colourOf(74, 184, 77), 0);
    page = page2_;
    // Page 2: row 10 at y 41 with eight values 14 apart, the last current; rows 11-13 labels only.
    for (int v = 0; v < 8; ++v) EXPECT_EQ(colourOf(90 + v, 120 + 14 * v, 41), v == 7 ? 0 : 2) << v;
    EXPECT_EQ(colourOf(226, 24, 68), 1);
    EXPECT_EQ(colourOf(129, 120, 50), -1) << "no component labels on the page";
    // Magic order 4: Effect, Healing, Attack.
    EXPECT_EQ(drawn.count({125, 152, 12}), 1u);
    EXPECT_EQ(drawn.count({123, 152, 22}), 1u);
    EXPECT_EQ(drawn.count({124, 152, 32}), 1u);
    EXPECT_EQ(drawn.at({123, 152, 22}).canvas, At(magic_));
    // Title, the row's help and the two hints in their own canvases.
    EXPECT_EQ(drawn.at({6, 198, 0}).canvas, At(title_));
    EXPECT_EQ(drawn.at({214, 16, 0}).canvas, At(title_));
    EXPECT_EQ(drawn.at({181, 8, 0}).canvas, At(help_));
    EXPECT_EQ(drawn.at({213, 182, 1}).canvas, At(confirm_));
    EXPECT_EQ(drawn.at({225, 182, 1}).canvas, At(back_));

    // While editing, the value under edit is the one drawn normal.
    PendingReset();
    strings_.DrawRowEdit(kMenuConfigTree, 1, 0, options);
    const std::map<PageKey, int64_t> edit = PageColours();
    EXPECT_EQ(edit.at({At(page1_), 90, 120, 41}), 0);
    EXPECT_EQ(edit.at({At(page1_), 93, 180, 41}), 2);
    EXPECT_EQ(Messages().count({182, 8, 0}), 1u) << "the value's help";
}

TEST_F(ConfigTextTest, ComponentsAreRightAlignedTwoDigitNumbers) {
    strings_.DrawComponents(kMenuConfigTree, 11, static_cast<uint16_t>(31 | 5 << 5 | 0 << 10));
    std::vector<std::vector<int64_t>> numbers = menu_text_drawing::DrawerCalls("cTDMsgMng::DrawNumber");
    ASSERT_EQ(numbers.size(), 3u);
    const int64_t want[3] = {31, 5, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(numbers[i][0], want[i]);
        EXPECT_EQ(numbers[i][1], 48);
        EXPECT_EQ(numbers[i][2], 48 + 24 * i);
        EXPECT_EQ(numbers[i][3], 2) << "two digits";
    }
    // Right alignment is in force at each number.
    int64_t alignment = -1;
    int checked = 0;
    for (const PendingCallRecord& r : PendingCallLog()) {
        if (r.name == "cTDMsgMng::SetAlignment") alignment = r.args[0];
        if (r.name == "cTDMsgMng::DrawNumber") {
            EXPECT_EQ(alignment, 2);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
    const std::map<Key, Drawn> drawn = Messages();
    EXPECT_EQ(drawn.count({129, 32, 48}), 1u);
    EXPECT_EQ(drawn.count({131, 32, 96}), 1u);
}

TEST_F(ConfigTextTest, EveryOperationLeavesTheMenuCanvas) {
    uint8_t options[kMenuOptionCount] = {};
    auto lastCanvas = [] {
        int64_t canvas = 0, rows = 0;
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name == "cTDMsgMng::SetCanvas") canvas = r.args[0], rows = r.args[2];
        return std::make_pair(canvas, rows);
    };
    const std::vector<void (*)(cMenuStringConfig&, uint8_t*)> operations = {
        [](cMenuStringConfig& s, uint8_t* o) { s.DrawPages(kMenuConfigTree, 9, o); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawTitle(kMenuConfigTree, 0); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawHelp(200); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawMagicOrder(2); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawColourEditor(kMenuConfigTree, 12, 0x7FFF, true); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawValueHelp(kMenuConfigTree, 3, 1); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawPrompt(1); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        PendingReset();
        operations[i](strings_, options);
        EXPECT_EQ(lastCanvas(), std::make_pair(At(menu_), int64_t{21})) << "operation " << i;
    }
}

TEST(ConfigTextTree, HelpOfEachValue) {
    struct Case {
        int row, value, help;
    } const cases[] = {{0, 0, 179}, {0, 1, 180}, {1, 4, 182}, {3, 1, 187}, {8, 0, 201},
                       {9, 2, 204}, {10, 5, 204}, {13, 0, 207}, {14, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(MenuConfigValueHelp(kMenuConfigTree, c.row, c.value), c.help) << c.row;
    // The value counts the pages draw.
    const int counts[kMenuConfigRows] = {2, 6, 6, 2, 2, 2, 2, 2, 2, 6, 8, 3, 3, 0};
    for (int row = 0; row < kMenuConfigRows; ++row) EXPECT_EQ(kMenuConfigTree.rows[row].valueCount, counts[row]);
}

}  // namespace

}  // namespace menu_string_config_test
