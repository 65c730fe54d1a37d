// The configuration menus' texts: only the current value of a row is drawn in the normal
// colour, colour components are two-digit numbers beside their labels, the magic order
// preview, the help of each value, and every operation leaves the drawers on the menu canvas.
#include "menus/menu_string_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "menu_fixture.h"
#include "menu_text_font.h"
#include "store/settings.h"

namespace menu_string_config_test {

namespace {

using menu_text_font::Drawn;
using Spot = std::tuple<int, int, int>;  // glyph code, x, y

// Text ids drawn as one glyph of the same code.
menu_text_font::Strings TextsAsGlyphs() {
    menu_text_font::Strings out;
    for (int id = 1; id < 300; ++id) out[id] = {static_cast<uint32_t>(id)};
    return out;
}

// Exposes the label drawer, to see which canvas it is left on.
class ProbedConfigText : public cMenuStringConfig {
public:
    void Mark(int id) { drawer1_.DrawMessage(id, 0, 0); }
};

class ConfigTextTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(menu_text_font::RegisterTestText(TextsAsGlyphs()));
        strings_ = std::make_unique<ProbedConfigText>();
        strings_->Init(menu_.data(), 30, 2);
        canvases_.titleBar = title_.data();
        canvases_.help = help_.data();
        canvases_.confirmHint = confirm_.data();
        canvases_.backHint = back_.data();
        canvases_.pages[0] = page1_.data();
        canvases_.pages[1] = page2_.data();
        canvases_.magicOrder = magic_.data();
        canvases_.menu = menu_.data();
        strings_->SetCanvases(canvases_);
    }
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    static std::vector<uint8_t> Canvas(int rows) { return std::vector<uint8_t>(32u * 32u * static_cast<unsigned>(rows)); }
    // The colour set of each glyph of a canvas by (code, x, y).
    static std::map<Spot, int> Glyphs(const std::vector<uint8_t>& canvas) {
        std::map<Spot, int> out;
        for (const Drawn& d : menu_text_font::ScanGlyphs(canvas.data(), 32, static_cast<int>(canvas.size() / 1024)))
            out[{d.code, d.x, d.y}] = d.colourSet;
        return out;
    }
    static int ColourAt(const std::map<Spot, int>& glyphs, int code, int x, int y) {
        auto it = glyphs.find({code, x, y});
        return it == glyphs.end() ? -1 : it->second;
    }
    static bool HasCode(const std::vector<uint8_t>& canvas, int code) {
        for (const Drawn& d : menu_text_font::ScanGlyphs(canvas.data(), 32, static_cast<int>(canvas.size() / 1024)))
            if (d.code == code) return true;
        return false;
    }
    void ClearAll() {
        for (std::vector<uint8_t>* c : {&title_, &help_, &confirm_, &back_, &page1_, &page2_, &magic_, &menu_})
            c->assign(c->size(), 0);
    }

    std::vector<uint8_t> title_ = Canvas(1), help_ = Canvas(2), confirm_ = Canvas(1), back_ = Canvas(1);
    std::vector<uint8_t> page1_ = Canvas(15), page2_ = Canvas(15), magic_ = Canvas(15), menu_ = Canvas(21);
    MenuConfigCanvases canvases_;
    std::unique_ptr<ProbedConfigText> strings_;
};

TEST_F(ConfigTextTest, OnlyTheCurrentValueOfARowIsDrawnNormal) {
    uint8_t options[kMenuOptionCount] = {};
    options[kMenuOptBattleSpeed] = 3;
    options[kMenuOptMagicOrder] = 4;
    options[kMenuOptWindowPattern] = 7;
    options[kMenuOptReequip] = 1;
    strings_->DrawPages(kMenuConfigTree, 1, options);
    std::map<Spot, int> page = Glyphs(page1_);
    // Row 1 (speed) at y 41: six values 20 pixels apart, "4" current.
    for (int v = 0; v < 6; ++v) EXPECT_EQ(ColourAt(page, 90 + v, 120 + 20 * v, 41), v == 3 ? 0 : 2) << v;
    EXPECT_EQ(ColourAt(page, 214, 24, 41), 1) << "row labels in the label colour";
    // Row 5 (reequip): the second value current.
    EXPECT_EQ(ColourAt(page, 72, 120, 77), 2);
    EXPECT_EQ(ColourAt(page, 74, 184, 77), 0);
    page = Glyphs(page2_);
    // Page 2: row 10 at y 41 with eight values 14 apart, the last current; rows 11-13 labels only.
    for (int v = 0; v < 8; ++v) EXPECT_EQ(ColourAt(page, 90 + v, 120 + 14 * v, 41), v == 7 ? 0 : 2) << v;
    EXPECT_EQ(ColourAt(page, 226, 24, 68), 1);
    EXPECT_FALSE(HasCode(page2_, 129)) << "no component labels on the page";
    // Magic order 4: Effect, Healing, Attack.
    const std::map<Spot, int> magic = Glyphs(magic_);
    EXPECT_EQ(magic.count({125, 152, 12}), 1u);
    EXPECT_EQ(magic.count({123, 152, 22}), 1u);
    EXPECT_EQ(magic.count({124, 152, 32}), 1u);
    // Title, the row's help and the two hints in their own canvases.
    EXPECT_TRUE(HasCode(title_, 6));
    EXPECT_EQ(ColourAt(Glyphs(title_), 214, 16, 0), 0);
    EXPECT_EQ(Glyphs(help_).count({181, 8, 0}), 1u);
    EXPECT_EQ(Glyphs(confirm_).count({213, 182, 1}), 1u);
    EXPECT_EQ(Glyphs(back_).count({225, 182, 1}), 1u);
    EXPECT_TRUE(menu_text_font::ScanGlyphs(menu_.data(), 32, 21).empty()) << "nothing on the menu canvas";

    // While editing, the value under edit is the one drawn normal.
    ClearAll();
    strings_->DrawRowEdit(kMenuConfigTree, 1, 0, options);
    page = Glyphs(page1_);
    EXPECT_EQ(ColourAt(page, 90, 120, 41), 0);
    EXPECT_EQ(ColourAt(page, 93, 180, 41), 2);
    EXPECT_EQ(Glyphs(help_).count({182, 8, 0}), 1u) << "the value's help";
}

TEST_F(ConfigTextTest, ComponentsAreTwoDigitNumbersBesideTheirLabels) {
    strings_->DrawComponents(kMenuConfigTree, 11, static_cast<uint16_t>(31 | 5 << 5 | 0 << 10));
    std::map<int, std::vector<int>> rows;  // y -> codes in reading order
    for (const Drawn& d : menu_text_font::ScanGlyphs(menu_.data(), 32, 21)) rows[d.y].push_back(d.code);
    EXPECT_EQ(rows[48], (std::vector<int>{129, '3', '1'}));
    EXPECT_EQ(rows[72], (std::vector<int>{130, ' ', '5'}));
    EXPECT_EQ(rows[96], (std::vector<int>{131, ' ', '0'}));
    EXPECT_EQ(Glyphs(menu_).count({129, 32, 48}), 1u);
    EXPECT_EQ(Glyphs(menu_).count({'3', 48, 48}), 1u);
}

TEST_F(ConfigTextTest, EveryOperationLeavesTheMenuCanvas) {
    uint8_t options[kMenuOptionCount] = {};
    const std::vector<void (*)(cMenuStringConfig&, uint8_t*)> operations = {
        [](cMenuStringConfig& s, uint8_t* o) { s.DrawPages(kMenuConfigTree, 9, o); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawTitle(kMenuConfigTree, 0); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawHelp(200); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawMagicOrder(2); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawColourEditor(kMenuConfigTree, 12, 0x7FFF, true); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawValueHelp(kMenuConfigTree, 3, 1); },
        [](cMenuStringConfig& s, uint8_t*) { s.DrawPrompt(1); },
    };
    constexpr int kMark = 299;
    for (size_t i = 0; i < operations.size(); ++i) {
        ClearAll();
        operations[i](*strings_, options);
        strings_->Mark(kMark);
        EXPECT_TRUE(HasCode(menu_, kMark)) << "operation " << i;
    }
}

// The command set-up: the row's three choices along the top, then each member's name in
// its corner of the 2 x 2 grid.
TEST_F(ConfigTextTest, CommandSetupPutsEachMemberInItsCornerOfTheGrid) {
    for (int c = 0; c < 4; ++c) {
        Join(c, c);
        std::memset(RecordOf(c) + 2, 0, 6);
        RecordOf(c)[2] = static_cast<uint8_t>('A' + c);
        std::memset(RecordOf(c) + 22, 255, 4);  // no commands
    }
    int32_t& languageWord = AppGetSettings()->words[SettingsBlock::kLanguageWord];
    const int32_t language = languageWord;
    languageWord = 0;
    strings_->DrawCommandSetup(kMenuConfigTree, kMenuConfigCommandRow);
    languageWord = language;
    const int a = static_cast<int>(menu_text_font::kAsciiBase) + 'A' - 32;
    EXPECT_EQ(menu_text_font::ScanGlyphs(menu_.data(), 32, 21),
              (std::vector<Drawn>{{16, 32, 107, 0}, {88, 32, 108, 0}, {160, 32, 109, 0}, {40, 54, a, 0},
                                  {160, 54, a + 1, 0}, {40, 110, a + 2, 0}, {160, 110, a + 3, 0}}));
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
    // Each row's label and value labels.
    const std::vector<std::vector<int>> labels = {
        {86, 87, 88},   {214, 90, 91, 92, 93, 94, 95}, {215, 90, 91, 92, 93, 94, 95}, {101, 102, 103},
        {216, 105, 106}, {113, 72, 74},  {110, 111, 112}, {217, 105, 106}, {218, 219, 220},
        {221, 90, 91, 92, 93, 94, 95}, {269, 90, 91, 92, 93, 94, 95, 96, 97}, {270, 129, 130, 131},
        {271, 129, 130, 131}, {226}};
    for (int row = 0; row < kMenuConfigRows; ++row) {
        const MenuConfigRowInfo& info = kMenuConfigTree.rows[row];
        std::vector<int> got = {info.label};
        for (int v = 0; v < info.valueCount; ++v) got.push_back(info.values[v]);
        EXPECT_EQ(got, labels[static_cast<size_t>(row)]) << row;
    }
}

}  // namespace

}  // namespace menu_string_config_test
