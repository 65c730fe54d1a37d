// The handheld-style configuration menu on the emulated keypad: row 8 skipped, values
// kept or discarded, the window-pattern preview and its restore, the colour editor's
// clamps and hold steps, the command swap, the prompt's inverted option, the hidden
// colours. What the player sees of it: config_menu_hh_picture_test.cpp.
#include "menus/config_menu_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "store/buttons.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "handheld_keypad.h"
#include "hh_resource_builder.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/window_layer.h"

namespace config_menu_hh_test {

namespace {

// One bit per key, so keys held together are or-ed: the hidden sequence ends on kUp | kRight, 64 +
// 16 = 80.
constexpr uint32_t kA = 1, kB = 2, kSelect = 4, kRight = 16, kLeft = 32, kUp = 64, kDown = 128, kR = 256;

// Steps the menu frame by frame and reads its fields between key presses, so a test can also set a
// field such as rowCursor directly.
class ConfigHhTest : public HandheldMenuTest<cConfigMenu_Hh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        // The settings outlive a single test, so the language word is kept here and put back in
        // TearDown. The tests run with language 1 unless they write the word themselves, as the
        // prompt test does.
        language_ = AppGetSettings()->words[SettingsBlock::kLanguageWord];
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = 1;
    }
    void TearDown() override {
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = language_;
        HandheldMenuTest::TearDown();
    }
    // Builds the menu and runs one frame without keys, after which it stands on page 1 or, with
    // prompt 1, in the prompt state. The new menu is constructed before menu_ lets go of an old
    // one, so a test that opens twice must reset menu_ in between.
    void Open(int prompt = 0) {
        menu_ = std::make_unique<cConfigMenu_Hh>(prompt);
        Frame(0);
    }
    int32_t language_ = 0;
};

TEST_F(ConfigHhTest, RowEightIsSkippedAndValuesAreKeptOnlyWithA) {
    Open();
    ASSERT_EQ(M().stateWord, kCfgPage1);
    // The cursor starts on row 0, so seven presses reach row 7, the last row of page 1.
    for (int i = 0; i < 7; ++i) Press(kDown);
    EXPECT_EQ(M().rowCursor, 7);
    Press(kDown);
    EXPECT_EQ(M().rowCursor, 9) << "row 8 is never reached";
    while (M().stateWord == kCfgSlide) Frame(0);
    EXPECT_EQ(M().stateWord, kCfgPage2);
    // This is background 0's vertical scroll register, read once the slide state has ended.
    EXPECT_EQ(EmuMapRead16(0x04000012), 96) << "the page slid by 12 x 8 pixels";
    // The skip holds upwards too: from row 9 the cursor goes straight to 7.
    Press(kUp);
    EXPECT_EQ(M().rowCursor, 7);
    while (M().stateWord == kCfgSlide) Frame(0);
    EXPECT_EQ(M().stateWord, kCfgPage1);

    // Row 1 (six values) wraps; B discards, A keeps.
    M().rowCursor = 1;
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgEditPage1);
    Press(kLeft);
    // Editing changes only value; options takes it over on A. Left from 0 gives 5, the last of six
    // values, and the cursor moves to 104 + 100 = 204.
    EXPECT_EQ(M().value, 5) << "wraps below 0";
    EXPECT_EQ(M().cursorX, 104 + 20 * 5);
    Press(kB);
    EXPECT_EQ(M().options[kMenuOptBattleSpeed], 0);
    // Editing starts again from the kept 0, not the discarded 5, so two presses of Right give 2.
    Press(kA);
    Press(kRight);
    Press(kRight);
    Press(kA);
    EXPECT_EQ(M().options[kMenuOptBattleSpeed], 2);
    EXPECT_EQ(M().stateWord, kCfgPage1);

    // B leaves to the main menu and the copy is stored.
    Press(kB);
    EXPECT_EQ(last_, 0x02010000u);
    // The menu works on its own copy of the options; the game data is checked only after B has
    // left the menu.
    EXPECT_EQ(MenuGameData::Get()->GetOption(kMenuOptBattleSpeed), 2);
}

TEST_F(ConfigHhTest, ThePatternPreviewShowsAtOnceAndBRestoresTheStoredPattern) {
    MenuGameData* data = MenuGameData::Get();
    data->SetOption(kMenuOptWindowPattern, 2);
    // Each colour carries its pattern and index, such as 0x302 for colour 2 of pattern 3, so a
    // mix-up of sets or entries shows in the value.
    for (int k = 0; k < 7; ++k) {
        data->SetWindowSetColour(2, k, static_cast<uint16_t>(0x200 + k));
        data->SetWindowSetColour(3, k, static_cast<uint16_t>(0x300 + k));
    }
    // Keep answers the address of the registered bytes, so comparing pointers later tells which
    // style the window layer is using.
    const uint8_t* style2 = hh_resource_builder::Keep("window_style_2", hh_resource_builder::TileSet(4));
    const uint8_t* style3 = hh_resource_builder::Keep("window_style_3", hh_resource_builder::TileSet(4));
    Open();
    EXPECT_EQ(M().palette[1], 0x200);
    EXPECT_EQ(M().windowLayer->windowTiles.data, style2);
    Press(kR);
    ASSERT_EQ(M().stateWord, kCfgPage2);
    Press(kDown);
    ASSERT_EQ(M().rowCursor, 10);
    Press(kA);
    Press(kRight);
    EXPECT_EQ(M().value, 3);
    EXPECT_EQ(M().windowLayer->windowTiles.data, style3) << "the previewed style's tiles go up at once";
    // The palette buffer holds pattern 3's colours.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(M().palette[1 + k], 0x300 + k) << k;
    Press(kB);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(M().palette[1 + k], 0x200 + k) << k;
    EXPECT_EQ(M().windowLayer->windowTiles.data, style2);
    EXPECT_EQ(M().options[kMenuOptWindowPattern], 2);
    EXPECT_EQ(M().stateWord, kCfgPage2);
    // The window layer points straight into the registered tiles, so the menu goes before they are
    // unregistered.
    menu_.reset();
    for (const char* n : {"window_style_2", "window_style_3"}) MenuRegisterProgramData(n, nullptr, 0);
}

TEST_F(ConfigHhTest, TouchPatternsPastTheEightSetsTakeTheFirstSet) {
    MenuGameData* data = MenuGameData::Get();
    for (int k = 0; k < 7; ++k) data->SetWindowSetColour(0, k, static_cast<uint16_t>(0x100 + k));
    // Pattern 9 has no colour set of its own, the sets being 0 to 7, so palette entries 1 to 7
    // must come from set 0.
    data->SetOption(kMenuOptWindowPattern, 9);
    Open();
    for (int k = 0; k < 7; ++k) EXPECT_EQ(M().palette[1 + k], 0x100 + k) << k;
}

TEST_F(ConfigHhTest, ComponentsClampAndHoldingStepsGrowEverySixteenFrames) {
    Open();
    Press(kR);
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(M().rowCursor, 11);
    // Cleared before the editor opens, so that the low component starts at 0, which the Left check
    // and previous = 0 rely on. The address is palette entry 0x1E2 / 2 = 241.
    EmuMapWrite16(0x050001E2, 0);  // the text colour on screen
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgColour);
    Press(kLeft);
    EXPECT_EQ(M().editBuffer[0] & 31, 0) << "Left at 0 stays 0";

    // Hold Right: changes on the press and on each repeat, by 1, then 2 from 16 frames,
    // 4 from 32, 8 from 48, up to 31.
    int frames = 0, changes = 0;
    int previous = 0;
    int steps[8] = {};
    // The frame limit ends the loop should the component never reach 31; the check after it then
    // fails.
    while ((M().editBuffer[0] & 31) < 31 && frames < 200) {
        Frame(kRight);
        const int now = M().editBuffer[0] & 31;
        if (now != previous) {
            // Only the first eight changes are kept. The three checked below take the component
            // from 0 to 1, 2 and 4.
            if (changes < 8) steps[changes] = now - previous;
            ++changes;
            previous = now;
        }
        ++frames;
    }
    EXPECT_EQ(M().editBuffer[0] & 31, 31);
    EXPECT_EQ(EmuMapRead16(0x050001E2) & 31, 31) << "written live into the palette";
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[1], 1) << "first repeat after 14 frames";
    EXPECT_EQ(steps[2], 2) << "at 18 frames of holding";
    Frame(kRight);
    EXPECT_EQ(M().editBuffer[0] & 31, 31) << "Right at 31 stays 31";

    // A stores the colour into the game data and its palette entry.
    Frame(0);
    Press(kA);
    EXPECT_EQ(M().stateWord, kCfgPage2);
    EXPECT_EQ(MenuGameData::Get()->GetTextColour() & 31, 31);
    EXPECT_EQ(M().palette[241] & 31, 31);
}

TEST_F(ConfigHhTest, SelectResetsAndTheHiddenSequenceGivesItsColours) {
    Open();
    Press(kR);
    for (int i = 0; i < 3; ++i) Press(kDown);
    ASSERT_EQ(M().rowCursor, 12);
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgColour);
    // The empty frame after each key makes the repeated Up and Down count as separate presses. The
    // last step needs both keys in the same frame.
    for (uint32_t keys : {kUp, 0u, kUp, 0u, kDown, 0u, kDown, 0u, kLeft, 0u, kRight, 0u, kLeft, 0u, kRight, 0u,
                          kUp | kRight, 0u})
        Frame(keys);
    EXPECT_EQ(M().hiddenProgress, cConfigMenu_Hh::kHiddenSequenceLength);
    // With the sequence complete, A loads the hidden colours instead of closing the editor as it
    // does for the text colour.
    Press(kA);
    EXPECT_EQ(M().stateWord, kCfgColour) << "the editor stays open";
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(M().editBuffer[k], kConfigHhHiddenColours[k]);
        EXPECT_EQ(EmuMapRead16(0x05000002 + 2 * k), kConfigHhHiddenColours[k]);
    }
    // Read after A, so the later comparison speaks for Select alone.
    const uint16_t stored = MenuGameData::Get()->GetWindowSetColour(0, 0);
    Press(kSelect);
    EXPECT_EQ(M().editBuffer[0], 0) << "the ROM's colours of the pattern (an empty image here)";
    EXPECT_EQ(MenuGameData::Get()->GetWindowSetColour(0, 0), stored) << "nothing stored yet";
    Press(kB);
    EXPECT_EQ(M().stateWord, kCfgPage2);
}

TEST_F(ConfigHhTest, SwappingACommandWithItselfOnlyUnmarks) {
    Join(0, 0);
    uint8_t* record = RecordOf(0);
    // Bytes 22 to 25 of the record are the four commands; distinct values make a swap visible.
    for (int c = 0; c < 4; ++c) record[22 + c] = static_cast<uint8_t>(10 + c);
    Open();
    M().rowCursor = 3;
    Press(kA);
    Press(kRight);
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgCommandSetup);
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgMember);
    Press(kRight);  // position 1 is empty
    Press(kA);
    EXPECT_EQ(M().stateWord, kCfgMember) << "an empty position is refused";
    Press(kLeft);
    Press(kA);
    ASSERT_EQ(M().stateWord, kCfgCommandOrder);
    Press(kA);
    // The mark is the command's number plus one: 1 is command 0, and 0 means none is marked.
    EXPECT_EQ(M().marked, 1);
    Press(kA);
    EXPECT_EQ(M().marked, 0);
    EXPECT_EQ(record[22], 10);
    Press(kA);
    Press(kUp);  // wraps to command 3
    EXPECT_EQ(M().cursorX, 24);
    EXPECT_EQ(M().cursorY, 66 + 8 * 3);
    Press(kA);
    // With command 0 marked and the cursor on command 3, A exchanges the two: 10, 11, 12, 13
    // becomes 13, 11, 12, 10.
    EXPECT_EQ(record[22], 13);
    EXPECT_EQ(record[25], 10);
    Press(kB);
    EXPECT_EQ(M().stateWord, kCfgMember);
}

TEST_F(ConfigHhTest, ThePromptStoresTheMessageOptionInvertedForTheFirstLanguage) {
    struct Case {
        int language;
        uint32_t keys;
        int stored;
        uint16_t result;
    } const cases[] = {{0, kA, 1, 0}, {0, kDown, 0, 0}, {1, kA, 0, 0}, {1, kDown, 1, 0}, {1, kB, 0, 255}};
    // A takes the first choice, and the kDown cases take the second. The first choice stores 1 in
    // language 0 but 0 in language 1. B leaves the option alone and answers 255.
    for (const Case& c : cases) {
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = c.language;
        MenuGameData::Get()->SetOption(kMenuOptMessageScript, 0);
        // Any value but 0 would do: it lets the check below see that a confirmed choice clears the
        // byte.
        EmuMapWrite8(0x0200021F, 7);
        Open(1);
        ASSERT_EQ(M().stateWord, kCfgPrompt);
        if (c.keys == kDown) {
            Press(kDown);
            Press(kA);
        } else {
            Press(c.keys);
        }
        EXPECT_EQ(last_, 0x02FF0000u) << c.language;
        EXPECT_EQ(MenuGameData::Get()->GetOption(kMenuOptMessageScript), c.stored) << c.language << " " << c.keys;
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), c.result);
        if (c.keys != kB) {
            EXPECT_EQ(EmuMapRead8(0x0200021F), 0);
        }
        menu_.reset();
    }
}

}  // namespace

}  // namespace config_menu_hh_test
