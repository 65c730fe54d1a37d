// The tile-text drawing that the handheld-style special and status menus use, read back
// from the text tiles with the test font: a spell pair by usability (with the learning
// value of a partly learned spell), the phantom-beast row of owned beasts, the command
// rows, and the clear of 3 KB of video memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "menu_fixture.h"
#include "menu_text_font.h"
#include "menus/handheld_menu.h"
#include "menus/special_menu_texts.h"
#include "menus/status_menu.h"
#include "store/rom_views.h"
#include "support/rom_image.h"

namespace special_texts_hh_test {

namespace {

using menu_text_font::Drawn;

constexpr uint32_t kSpells = 0x0862BC34;
constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr uint32_t kBeastBits = 0x02039000;
constexpr uint32_t kMenuOperand = 0x02000201;

class SpecialTextsHhTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        EmuSaveContext();
        menu_text_font::Strings texts;
        for (int s : {45, 46, 47, 48}) texts[SpellDataRef(s).GetNameMessageId()] = {static_cast<uint32_t>(155 + s)};
        texts[61] = {210};
        for (int b : {3, 4, 5}) texts[PhantomBeastDataRef(b).GetNameMessageId()] = {static_cast<uint32_t>(220 + b)};
        for (int c : {5, 9}) texts[MenuCommandNameId(c)] = {static_cast<uint32_t>(230 + c)};
        texts[1994] = {250};  // the field message of spell 44
        texts[1950 + 47] = {251};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        uint8_t* r = RecordOf(0);
        std::memset(r, 0, kMenuRecordSize);
        Put16(r + 9, 100);
        Put16(r + 11, 200);
        Put16(r + 13, 50);
        Put16(r + 15, 99);
        r[22] = 2;
        r[23] = r[24] = r[25] = 255;
        r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        Join(0, 0);
        EmuMapWrite8(kMenuOperand, 0x02);
    }
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    std::vector<Drawn> Glyphs() const { return menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21); }
    bool Shows(uint32_t code, int x, int y, int set = -1) const {
        for (const Drawn& d : Glyphs())
            if (static_cast<uint32_t>(d.code) == code && d.x == x && d.y == y && (set < 0 || d.colourSet == set)) return true;
        return false;
    }

    RomImageSandbox rom_;
};

TEST_F(SpecialTextsHhTest, ASpellPairIsColouredByUsabilityWithTheLearningValueOfAPartlyLearnedSpell) {
    for (int s : {45, 46}) {
        RomImageSandbox::At(kSpells + 14 * s + 3) = 1;
        RomImageSandbox::At(kSpells + 14 * s + 5) = s == 45 ? 5 : 99;  // 46 costs too much now
    }
    *BlockAt(617 + 45) = 255;
    *BlockAt(617 + 46) = 255;
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    cMenuStringSpecial strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.BuildMagicOrder(0);
    strings.DrawSpellPair(0, 1, 0);  // places 0 and 1 on the row above the window
    EXPECT_TRUE(Shows(200, 20, 64, 0));
    EXPECT_TRUE(Shows(201, 140, 64, 2)) << "learned, not usable now";

    *BlockAt(617 + 47) = 37;
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.DrawSpellPair(0, 1, 0);
    strings.DrawSpellPair(0, 2, 0);  // places 2 and 3: 47 partly learned, 48 not at all
    EXPECT_TRUE(Shows(202, 20, 76, 4));
    EXPECT_TRUE(Shows(210, 104, 76)) << "the label after the value";
    bool value = false;
    for (const Drawn& d : Glyphs()) value = value || (d.y == 76 && d.x >= 92 && d.x < 104);
    EXPECT_TRUE(value) << "the value, two digits at x + 72";
    for (const Drawn& d : Glyphs()) EXPECT_NE(d.code, 203) << "a spell not learned is not drawn";
}

TEST_F(SpecialTextsHhTest, TheBeastRowDrawsOwnedBeastsOnlyMarkedByTheMask) {
    // Order places 0, 1, 2 hold beasts 3, 4, 5 (a beast's order entry is its place + 1);
    // beasts 3 and 5 are owned.
    for (int i = 0; i < 3; ++i) RomImageSandbox::At(kBeastOrder + 3 + i) = static_cast<uint8_t>(1 + i);
    EmuMapWrite8(kBeastBits, 1 << 3 | 1 << 5);
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    cMenuStringSpecial strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.DrawSummonRow(2, 0, 1u << 5);  // places 3 (row - 1) to 5: no beast there
    strings.DrawSummonRow(0, 1, 1u << 5);  // direction above 0: places 15 (row + 5) to 17
    EXPECT_TRUE(Glyphs().empty());
    strings.DrawSummonRow(1, -1, 1u << 5);  // places 0-2 at line (1 mod 4) - 1 = 0
    EXPECT_TRUE(Shows(223, 16, 64, 0));
    EXPECT_TRUE(Shows(225, 16 + 152, 64, 2)) << "marked by the mask";
    for (const Drawn& d : Glyphs()) EXPECT_NE(d.code, 224) << "beast 4 is not owned";
}

TEST_F(SpecialTextsHhTest, CommandRowsStartAtTheFirstGivenEntry) {
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    cMenuStringStatus strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    const uint8_t list[3] = {9, 5, 9};
    strings.DrawCommandRows(0, 1, list, 3);
    EXPECT_TRUE(Shows(235, 24, 8));
    EXPECT_TRUE(Shows(239, 24, 16));
    EXPECT_EQ(Glyphs().size(), 2u);
}

TEST_F(SpecialTextsHhTest, TheTargetRefreshShowsTheFieldMessageOfTheSpellOfTheShownKind) {
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    cMenuStringSpecial strings;
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.BuildMagicOrder(0);
    strings.RefreshTargets(0, 20, 2);  // kind 2, position 20: spell 44
    EXPECT_TRUE(Shows(250, 160, 64));
    std::memset(MenuHandheldTextTiles(), 0, kMenuTextBufferSize);
    strings.ShowTargets(0, 2, 1);  // kind 1, position 2: spell 47
    EXPECT_TRUE(Shows(251, 160, 64));
}

TEST_F(SpecialTextsHhTest, TheVideoClearTakesThreeKilobytesFrom5C00) {
    std::memset(EmuMemory::Vram() + 0x5BFC, 0xAB, 0xC08);
    MenuClearVram5C00();
    for (uint32_t i = 0; i < 0xC00; ++i) ASSERT_EQ(EmuMemory::Vram()[0x5C00 + i], 0) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x5BFF], 0xAB);
    EXPECT_EQ(EmuMemory::Vram()[0x6800], 0xAB);
}

}  // namespace

}  // namespace special_texts_hh_test
