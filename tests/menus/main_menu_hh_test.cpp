// The handheld-style main menu on the keypad: the frame protocol of its step (first
// answer, start-up registers, end words, the countdown timer), the commands and their
// refusals, the remembered cursors, the row change and the order swap, the all-members
// pick, the dispatcher's choice between it and the touch menu, and what its runner puts
// on the emulated picture.
#include "menus/main_menu_hh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/sprite_objects.h"
#include "handheld_keypad.h"
#include "hh_picture.h"
#include "menu_text_font.h"
#include "support/main_menu_answer.h"

namespace main_menu_hh_test {

namespace {

constexpr uint32_t kA = 1, kB = 2, kLeft = 32, kUp = 64, kDown = 128;
constexpr uint32_t kDispcnt = 0x04000000, kBg0cnt = 0x04000008, kBldcnt = 0x04000050;
constexpr uint32_t kWin0v = 0x04000044, kWin1v = 0x04000046;
constexpr uint32_t kRequestOperand = 0x02000201;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kCommandLabelGlyph = 200;  // label of command i: glyph 200 + i
constexpr int kLabels[9] = {1, 2, 3, 4, 5, 40, 6, 161, 7};

class MainMenuHhTest : public HandheldMenuTest<cMainMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[22] = 2;  // a command of the abilities list
            Join(c, c);
        }
        menu_text_font::Strings texts;
        for (int i = 0; i < 9; ++i) texts[kLabels[i]] = {kCommandLabelGlyph + i};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    }
    void TearDown() override {
        HandheldMenuTest::TearDown();
        menu_text_font::UnregisterText();
    }
    void Open() {
        menu_ = std::make_unique<cMainMenuHh>();
        Frame(0);
    }
    // The colour set of the label glyph of command i, -1 when it is not drawn.
    static int LabelColour(int i) {
        for (const menu_text_font::Drawn& d : menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21))
            if (d.code == static_cast<int>(kCommandLabelGlyph) + i && d.x == 168 && d.y == 8 * i + 6) return d.colourSet;
        return -1;
    }
    const cAobAnmSys::Object& Obj(int e) { return M().sprites->objects[e]; }
    static bool BackRow(int c) { return (*BlockAt(592 + c) & 0x20) != 0; }
    static int PositionOf(int c) { return *BlockAt(592 + c) >> 3 & 3; }
};

TEST_F(MainMenuHhTest, TheFirstStepSetsTheScreenUpAndAnswersRunning) {
    cInterrupt* before = cInterrupt::Current();
    Open();
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(cInterrupt::Current(), &M());
    // The start-up list reached the registers at a VBlank of the first step.
    EXPECT_EQ(Io16(kDispcnt), 0x1540);
    EXPECT_EQ(Io16(kBg0cnt), 0x0F49);
    EXPECT_EQ(Io16(kBldcnt), 0x00C4);
    EXPECT_EQ(M().stateWord, kMainCommands);
    EXPECT_EQ(M().CommandCursor(), 0) << "the cursor memory starts cleared";
    EXPECT_EQ(LabelColour(0), 0);
    // Party figures: position 0 in the front row at x 4; the empty position 3 hidden.
    EXPECT_EQ(Obj(26).used, 1);
    EXPECT_EQ(Obj(26).x, 4);
    EXPECT_EQ(Obj(27).y, 38 + 6);
    EXPECT_EQ(Obj(29).used, 0);

    Press(kB);
    EXPECT_EQ(last_, 0x02000000u) << "B closes the menu system";
    EXPECT_EQ(cInterrupt::Current(), before) << "the previous interrupt object is current again";
}

TEST_F(MainMenuHhTest, TheSaveCommandIsGreyedAndRefusedWithoutTheRequestBit) {
    Open();
    EXPECT_EQ(LabelColour(8), 2);
    Press(kUp);
    ASSERT_EQ(M().CommandCursor(), 8) << "Up on the first command wraps to the last";
    Press(kA);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(M().stateWord, kMainCommands);
    Press(kDown);
    EXPECT_EQ(M().CommandCursor(), 0) << "Down on the last command wraps to the first";
    EXPECT_EQ(Obj(5).y, 6);
}

TEST_F(MainMenuHhTest, WithTheRequestBitTheSaveCommandLeavesWithId10) {
    EmuMapWrite8(kRequestOperand, 0x80);
    Open();
    EXPECT_EQ(LabelColour(8), 0);
    Script({kUp, kA});
    EXPECT_EQ(last_, 0x020A0000u);
}

TEST_F(MainMenuHhTest, TheCursorMemoryReopensOnTheRememberedCommandAndPosition) {
    *BlockAt(1870) |= 0x40;  // cursor memory on
    EmuMapWrite8(0x02000232, 4);
    EmuMapWrite8(0x02000233, 2);
    Open();
    EXPECT_EQ(M().CommandCursor(), 4);
    EXPECT_EQ(Obj(5).y, 8 * 4 + 6);
    Press(kA);
    ASSERT_EQ(M().stateWord, kMainPickMember);
    EXPECT_EQ(M().memberCursor, 2);
    Press(kUp);
    Press(kA);
    EXPECT_EQ(last_, 0x02060001u) << "status menu for position 1";
    MenuGameData::Release();
    EXPECT_EQ(EmuMapRead8(0x02000232), 4);
    EXPECT_EQ(EmuMapRead8(0x02000233), 1);
}

TEST_F(MainMenuHhTest, ThePickSkipsEmptyPositionsAndBGoesBackToTheCommands) {
    Open();
    Script({kDown, kA});
    ASSERT_EQ(M().stateWord, kMainPickMember);
    EXPECT_EQ(M().memberCursor, 0);
    EXPECT_EQ(Obj(5).player.playFlags & cAobAnmSys::kBlink, cAobAnmSys::kBlink);
    Press(kUp);
    EXPECT_EQ(M().memberCursor, 2) << "position 3 is empty";
    Press(kB);
    EXPECT_EQ(M().stateWord, kMainCommands);
    Frame(0);
    EXPECT_EQ(Obj(6).used, 0);
    EXPECT_EQ(Obj(5).player.playFlags & cAobAnmSys::kBlink, 0);
}

struct ActorCase {
    int actor;
    bool equip, accessory;
};

TEST_F(MainMenuHhTest, RecordByte0DecidesTheEquipAndAccessoryMenus) {
    for (const ActorCase& c : {ActorCase{5, true, true}, ActorCase{13, false, true}, ActorCase{14, false, false}}) {
        RecordOf(1)[0] = static_cast<uint8_t>(c.actor);
        for (int command : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "actor " << c.actor << ", command " << command);
            last_ = 0;
            Open();
            for (int i = 0; i < command; ++i) Press(kDown);
            Script({kA, kDown, kA});
            const bool opens = command == 2 ? c.equip : c.accessory;
            if (opens) {
                EXPECT_EQ(last_, static_cast<uint32_t>((command + 2) << 16 | 0x02000001));
            } else {
                EXPECT_FALSE(Ended());
                EXPECT_EQ(M().stateWord, kMainPickMember);
            }
            menu_.reset();
        }
    }
}

TEST_F(MainMenuHhTest, TheAllMembersPickLeavesWithId4AndOperand4) {
    Open();
    Script({kDown, kDown, kDown, kA, kLeft});
    EXPECT_EQ(M().allMembers, 1);
    EXPECT_EQ(Obj(8).used, 1);
    EXPECT_EQ(Obj(9).used, 0) << "position 3 is empty";
    Press(kA);
    EXPECT_EQ(last_, 0x02040004u);
}

TEST_F(MainMenuHhTest, TheSamePositionTwiceFlipsOnlyThatRowAfterAFiveFrameSlide) {
    Open();
    Press(kLeft);
    ASSERT_EQ(M().stateWord, kMainPickOrder);
    EXPECT_EQ(M().CommandCursor(), 5);
    Press(kDown);  // position 1
    Press(kA);
    EXPECT_EQ(M().pickPhase, 1);
    EXPECT_EQ(Obj(7).y, 38 + 14);
    Frame(kA);
    ASSERT_EQ(M().stateWord, kMainRowChange);
    std::vector<int> xs;
    for (int n = 0; n < 5; ++n) {
        EXPECT_FALSE(BackRow(1));
        Frame(0);
        xs.push_back(Obj(27).x);
    }
    EXPECT_EQ(xs, (std::vector<int>{4, 6, 8, 10, 12}));
    EXPECT_TRUE(BackRow(1));
    EXPECT_FALSE(BackRow(0));
    EXPECT_FALSE(BackRow(2));
    EXPECT_EQ(M().stateWord, kMainPickOrder);
}

TEST_F(MainMenuHhTest, TwoPositionsSwapInFortyFramesWithTheirRows) {
    *BlockAt(592 + 0) |= 0x20;  // character 0 in the back row
    Open();
    Script({kLeft, kA, kDown, kDown, kDown});
    ASSERT_EQ(M().memberCursor, 3) << "with a first pick the cursor may rest on an empty position";
    Frame(kA);
    ASSERT_EQ(M().stateWord, kMainOrderSwap);
    // Stand-ins for drawn pixels: the first summary tile of row 19 (position 3) and of
    // row 14 (position 2, not swapped).
    uint8_t* const rowOf3 = MenuHandheldTextTiles() + (19 * 32 + 5) * 32;
    uint8_t* const rowOf2 = MenuHandheldTextTiles() + (14 * 32 + 5) * 32;
    std::memset(rowOf3, 0x11, 32);
    std::memset(rowOf2, 0x11, 32);
    std::vector<uint16_t> win0, win1;
    for (int n = 0; n < 40; ++n) {
        Frame(0);
        win0.push_back(Io16(kWin0v));
        win1.push_back(Io16(kWin1v));
    }
    EXPECT_EQ(Io16(kDispcnt), 0x7540);
    // Closing from the edges, then opening: u = 0 (y 6-44), v = 3 (y 120-158).
    EXPECT_EQ(win0[0], 6 << 8 | 6);
    EXPECT_EQ(win1[0], 158 << 8 | 158);
    EXPECT_EQ(win0[19], 6 << 8 | 44);
    EXPECT_EQ(win1[19], 120 << 8 | 158);
    EXPECT_EQ(win0[20], 6 << 8 | 44);
    EXPECT_EQ(win0[39], 6 << 8 | 6);
    EXPECT_EQ(win1[39], 158 << 8 | 158);
    Frame(0);
    EXPECT_EQ(Io16(kDispcnt), 0x1540) << "windows off";
    EXPECT_EQ(M().stateWord, kMainPickOrder);
    EXPECT_EQ(std::count(rowOf3, rowOf3 + 32, 0), 32) << "the swapped positions' summary rows are cleared";
    EXPECT_EQ(std::count(rowOf2, rowOf2 + 32, 0x11), 32) << "another position's summary stays";
    EXPECT_EQ(PositionOf(0), 3);
    EXPECT_TRUE(BackRow(0)) << "the row travels with the member";
    EXPECT_EQ(M().memberCursor, 3);
    EXPECT_EQ(Obj(29).x, 12);
    EXPECT_EQ(Obj(26).used, 0) << "position 0 is empty now";
}

TEST_F(MainMenuHhTest, AnExpiredCountdownLeavesInTheSameFrameWithId0) {
    Open();
    Press(kDown);
    EmuMapWrite8(kTimer0, 0x10);  // active
    EmuMapWrite16(kTimer0 + 1, 1);
    Frame(kDown);
    EXPECT_EQ(last_, 0x02000000u);
}

TEST_F(MainMenuHhTest, TheDispatcherStartsTheVariantOnlyWithSwitchAndByteAt0) {
    // Countdown timer 0 has run out: either variant leaves at its first frame.
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    mainmenuanswer::MainMenuAnswer touchMenu(nullptr, false);
    SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
    for (int touchSwitch : {1, 0}) {
        for (int byte : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "switch " << touchSwitch << ", byte " << byte);
            MenuUseTouchUi = touchSwitch;
            MenuTouchUiByMenu[0] = static_cast<uint8_t>(byte);
            const int before = touchMenu.Openings();
            MenuDispatch(1, 0);
            EXPECT_EQ(touchMenu.Openings() - before, touchSwitch != 0 || byte != 0 ? 1 : 0);
        }
    }
    SetFrameAction(nullptr);
    MenuUseTouchUi = 1;
    MenuTouchUiByMenu[0] = 1;
}

class MainMenuHhRunPictureTest : public hh_picture::PictureTest<MainMenuHhTest> {};

// The menu as the dispatcher runs it, seen where the player looks: the nine command
// labels on the text layer, the main menu's window layout on the window layer darkened
// line by line from 0 at the top to 10 at the bottom (five lines a level, a third of the
// level a step), the command cursor beside the second command once Down has moved it,
// and after A the character cursor at the first party position.
TEST_F(MainMenuHhRunPictureTest, ItsRunnerShowsLabelsWindowAndCursorsOnThePicture) {
    using hh_picture::kSettle;
    using hh_picture::Script;
    using hh_picture::ShowsSprite;
    graphics_->UseLayouts({{1, "menu_main_asc"}});
    const uint32_t word = Run([](uint32_t) { return MenuRunMainHh(); }, 0,
                              {{0, kSettle}, {kDown, 4}, {kA, 4}, {kB, 4}, {kB, 4}});
    EXPECT_EQ(word, 0x02000000u) << "left with B";

    Script::At(1).Show();
    for (int i = 0; i < 9; ++i) {
        const int colourSet = i == 8 ? 2 : 0;  // the save command greyed: the request does not allow it
        EXPECT_TRUE(hh_picture::ShowsGlyph(168, 8 * i + 6, static_cast<int>(kCommandLabelGlyph) + i, colourSet));
    }
    for (int row : {0, 19}) EXPECT_TRUE(hh_picture::ShowsWindowRow(row, hh_picture::LayoutTile(1, row)));
    EXPECT_TRUE(ShowsSprite(152, 14, 20)) << "the cursor at the second command";
    EXPECT_TRUE(hh_picture::WindowDarkensDownward()) << "brightness down on the window layer";
    for (const auto& [line, level] :
         {std::pair{0, 0}, std::pair{14, 0}, std::pair{15, 1}, std::pair{80, 5}, std::pair{159, 10}})
        EXPECT_EQ(Script::At(1).Bldy(line), level) << "line " << line;

    Script::At(2).Show();
    EXPECT_TRUE(ShowsSprite(0, 18, 20)) << "the character cursor at position 0";
}

}  // namespace

}  // namespace main_menu_hh_test
