// The handheld-style name entry menu on the keypad: a character stored at the last name
// position wraps the cursor, the grid scrolls a page when the cursor leaves the visible
// rows, Start stores the name, blank bytes are not drawn, the default name with its
// sound, and record numbers that do not exist.
#include "menus/name_entry_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "store/buttons.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "handheld_keypad.h"
#include "menu_text_font.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "support/main_menu_answer.h"

namespace name_entry_menu_test {

namespace {

constexpr uint32_t kA = 1, kB = 2, kSelect = 4, kStart = 8, kRight = 16, kLeft = 32, kDown = 128;

class NameEntryTest : public HandheldMenuTest<cVorarMenu> {
protected:
    static uint8_t* NameRecord(int n) { return BlockAt(1784 + 6 * n); }
    void Open(int n) {
        menu_ = std::make_unique<cVorarMenu>(0xF0000u | static_cast<uint32_t>(n));
        Frame(0);
    }
};

TEST_F(NameEntryTest, ACharacterAtTheLastPositionWrapsTheCursorAndStartStores) {
    const uint8_t before[6] = {130, 131, 132, 133, 134, 135};
    std::memcpy(NameRecord(2), before, 6);
    Open(2);
    ASSERT_EQ(M().stateWord, kVorarEditName);
    EXPECT_EQ(std::memcmp(M().name, before, 6), 0);
    Press(kLeft);
    EXPECT_EQ(M().nameCursor, 5) << "wraps to the last position";
    EXPECT_EQ(M().cursorX, 80 + 12 * 5);
    Press(kA);
    ASSERT_EQ(M().stateWord, kVorarChooseChar);
    Press(kRight);
    Press(kRight);
    Press(kDown);
    EXPECT_EQ(M().gridCursor, 9);
    EXPECT_EQ(M().cursorX, 4 + 32 * 2);
    EXPECT_EQ(M().cursorY, 66 + 14);
    Press(kA);
    EXPECT_EQ(M().name[5], 128 + 9);
    EXPECT_EQ(M().nameCursor, 0);
    EXPECT_EQ(M().stateWord, kVorarEditName);
    EXPECT_EQ(NameRecord(2)[5], 135) << "nothing stored before Start";
    Press(kStart);
    EXPECT_EQ(last_, 0x02010000u);
    EXPECT_EQ(NameRecord(2)[5], 128 + 9);
    EXPECT_EQ(NameRecord(2)[0], 130);
}

TEST_F(NameEntryTest, LeavingTheVisibleRowsScrollsAPage) {
    Open(0);
    Press(kA);
    for (int i = 0; i < 3; ++i) Press(kDown);
    EXPECT_EQ(M().gridCursor, 21);
    EXPECT_EQ(M().firstRow, 0);
    Frame(kDown);
    ASSERT_EQ(M().stateWord, kVorarScroll);
    int frames = 0;
    while (M().stateWord == kVorarScroll && frames < 50) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 8) << "four rows of 14 pixels at 7 pixels a frame";
    EXPECT_EQ(M().firstRow, 4) << "rows 4-7 are shown";
    EXPECT_EQ(M().gridCursor, 28);
    EXPECT_EQ(EmuMapRead16(0x04000012), 56);
    EXPECT_EQ(M().cursorY, 66);
    // B returns to the name, Start in the grid stores too.
    Press(kB);
    EXPECT_EQ(M().stateWord, kVorarEditName);
    Press(kA);
    Press(kStart);
    EXPECT_EQ(last_, 0x02010000u);
}

TEST_F(NameEntryTest, BlankBytesAreNotDrawnAndSelectPutsTheDefaultName) {
    using menu_text_font::kNameSetBase;
    // Record 1's default name: name characters 3 and 0, then one outside the name set.
    ASSERT_TRUE(menu_text_font::RegisterTestText({{5094, {kNameSetBase + 3, kNameSetBase, 7}}}));
    const uint8_t stored[6] = {140, 0x6F, 141, 0x6F, 0x6F, 142};
    std::memcpy(NameRecord(1), stored, 6);
    // Name characters are drawn in the first language only; the test text has one.
    MenuGameData::Get()->SetOption(kMenuOptMessageScript, 0);
    const int32_t language = AppGetSettings()->words[SettingsBlock::kLanguageWord];
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 0;
    Open(1);
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = language;
    std::vector<std::pair<int, int>> drawn;  // x, code on the name line
    for (const menu_text_font::Drawn& d : menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21))
        if (d.y == 28) drawn.push_back({d.x, d.code});
    const std::vector<std::pair<int, int>> named = {
        {88, kNameSetBase + 12}, {112, kNameSetBase + 13}, {148, kNameSetBase + 14}};
    EXPECT_EQ(drawn, named) << "the blank positions stay empty";
    Press(kRight);
    Press(kSelect);
    menu_text_font::UnregisterText();
    const uint8_t defaultName[6] = {128 + 3, 128, 239, 239, 239, 239};
    EXPECT_EQ(std::memcmp(M().name, defaultName, 6), 0);
    EXPECT_EQ(M().nameCursor, 0);
}

TEST_F(NameEntryTest, TheHeaderTextsStandAtTheirPlaces) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{cMenuStringVorar::kHeaderText, {20}}, {222, {22}}, {227, {21}}}));
    Open(0);
    const std::vector<menu_text_font::Drawn> drawn = menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21);
    menu_text_font::UnregisterText();
    auto has = [&](menu_text_font::Drawn g) { return std::find(drawn.begin(), drawn.end(), g) != drawn.end(); };
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const menu_text_font::Drawn& g) {
        return g.code == 20 && g.y == 24 && g.x < 38 && g.colourSet == 1;
    })) << "the header, ending at 38 on line 24";
    EXPECT_TRUE(has({88, 6, 20, 1})) << "and again at the top";
    EXPECT_TRUE(has({184, 17, 22, 0}));
    EXPECT_TRUE(has({184, 37, 21, 0}));
}

TEST_F(NameEntryTest, TheDrawnTextsReachTheCharacterBlockOfTheTextLayer) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{cMenuStringVorar::kHeaderText, {20}}, {222, {22}}, {227, {21}}}));
    Open(0);
    Frame(0);
    // The text layer shows character block 2 of video memory.
    const std::vector<menu_text_font::Drawn> shown = menu_text_font::ScanGlyphs(EmuMemory::Vram() + 2 * 0x4000, 32, 21);
    menu_text_font::UnregisterText();
    EXPECT_NE(std::find(shown.begin(), shown.end(), menu_text_font::Drawn{88, 6, 20, 1}), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), menu_text_font::Drawn{184, 17, 22, 0}), shown.end());
}

TEST_F(NameEntryTest, ARecordNumberBeyondTheEightEndsWritingNothing) {
    uint8_t after[64];
    std::memset(BlockAt(1784), 0x55, 64);
    Open(8);
    EXPECT_EQ(last_, 0x02010000u);
    std::memcpy(after, BlockAt(1784), 64);
    for (uint8_t b : after) EXPECT_EQ(b, 0x55);
    menu_.reset();
    // Through the dispatcher: the name entry leaves for the main menu.
    mainmenuanswer::MainMenuAnswer main(nullptr, false);
    SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
    PendingReset();
    MenuUseTouchUi = 1;
    MenuDispatch(15, 0x1234);
    SetFrameAction(nullptr);
    EXPECT_EQ(main.Openings(), 1);
}

}  // namespace

}  // namespace name_entry_menu_test
