// The message window driver, update by update, with scripted input (the emulated A key)
// and the field-window screens read from the pending log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "../support/field_win_screens.h"
#include "../support/navigation_screens.h"
#include "mes_test_support.h"
#include "ui/mes_line_buffer.h"
#include "ui/ui_icons.h"

namespace mes_window_test {

namespace {

using mes_test::MesTest;

class MesWindowTest : public MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        savedMode_ = EmuScreenMode;
        EmuScreenMode = 1;  // field
        EmuKeyState = {};
        UiMesWindowInit();
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        UiMesWindowSetNames(0, 0);
        UiMesWindowSetAmount(0);
    }
    void TearDown() override {
        EmuKeyState = {};
        EmuScreenMode = savedMode_;
        UiMesWindowClose();
        MesTest::TearDown();
    }
    static int Update(bool press = false) {
        EmuKeyState.newOrRepeated = press ? 1 : 0;
        const int answer = UiMesWindowUpdate(0);
        EmuKeyState.newOrRepeated = 0;
        return answer;
    }
    // Updates until the answer is not 1 (at most `limit` updates); answers the last one.
    static int RunOut(int limit = 400) {
        int answer = 1;
        for (int i = 0; i < limit && answer == 1; ++i) answer = Update();
        return answer;
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.push_back(UiMesLineBufferGet(i));
        return out;
    }
    uint8_t savedMode_ = 0;
};

TEST_F(MesWindowTest, OneCharacterPerUpdate) {
    UiMesWindowOpen(10, 0, 0, 0);  // "Hi!"
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "H");
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "Hi");
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "Hi!");
    EXPECT_EQ(Update(), 0);  // finished: no wait at the end without the open flag
    EXPECT_STREQ(UiMesLineBufferGet(1), " ");
    EXPECT_EQ(UiMesWindowShownCode(), 0xC8B5);
}

TEST_F(MesWindowTest, WaitCodeHoldsSixtyUpdates) {
    UiMesWindowOpen(11, 0, 0, 0);  // "A" {wait 60} "B"
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(Update(), 1);  // the wait code
    EXPECT_EQ(UiMesWindowShownCode(), 0xC3A7);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(Update(true), 1) << i;  // input does not cut it short
        ASSERT_STREQ(UiMesLineBufferGet(0), "A") << i;
    }
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "AB");
}

TEST_F(MesWindowTest, ATimedWaitWithoutChoicesAnswers1UntilItEndsOrAnAdvanceCutsItShort) {
    UiMesWindowOpen(17, 0, 0, 0);  // "A" {timed wait of 1 x 15 frames} "B"
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(Update(), 1);  // the wait code
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Update(), 1) << i;
        ASSERT_STREQ(UiMesLineBufferGet(0), "A") << i;
    }
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "AB");

    UiMesWindowOpen(17, 0, 0, 0);
    Update();
    Update();
    EXPECT_EQ(Update(true), 1);  // outside battle an advance ends the wait at once
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "AB");
}

TEST_F(MesWindowTest, ThreeLinePageWaitsAtItsThirdLineFeed) {
    fieldwin::Screens screens;
    UiMesWindowOpen(12, 0, 0, 0);  // L1 .. L4, three lines a page
    UiFieldWinBegin(0);
    UiFieldWinSetupPage();
    UiMesWindowSkip();
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(UiMesWindowIsWaiting(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"L1", "L2", "L3", " "}));
    EXPECT_EQ(UiMesWindowGetLineCount(), 2);
    PendingReset();
    navscreens::OpenIconAndHint(screens.folder);
    EXPECT_EQ(Update(), 1);  // no input: still waiting, the frame is shown
    EXPECT_EQ(UiMesWindowIsWaiting(), 1);
    EXPECT_TRUE(screens.Shown("UI_COMMON_ANIME_CUR_PAGE_00"));
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1) << "no next page yet";
    EXPECT_EQ(Update(true), 1);  // the player goes on: a fresh page from line 0
    EXPECT_EQ(UiMesWindowIsWaiting(), 0);
    EXPECT_EQ(UiFieldMenuIconIsActive(), 0) << "the next page was set up: the icon hides";
    EXPECT_FALSE(screens.Shown("UI_COMMON_ANIME_CUR_PAGE_00"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{" ", " ", " ", " "}));
    EXPECT_EQ(UiMesWindowShownCode(), 0xC3AA);
    EXPECT_EQ(Update(), 0);
    EXPECT_STREQ(UiMesLineBufferGet(0), "L4");
}

TEST_F(MesWindowTest, FaceIndentsTheText) {
    fieldwin::Screens screens;
    UiMesWindowOpen(13, 0, 0, 0);
    UiFieldWinBegin(0);
    UiFieldWinSetupPage();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Update(), 1);
    // Face 0 was asked for: its picture is loaded (and missing here).
    EXPECT_NE(testing::internal::GetCapturedStderr().find(UiFacePathL(0)), std::string::npos);
    int x = 0, y = 0;
    UiMesWindowPen(&x, &y);
    EXPECT_EQ(x, 40);  // no font loaded: the typed letter is 0 wide
    EXPECT_STREQ(UiMesLineBufferGet(0), "F");
}

TEST_F(MesWindowTest, ItemNameInsertedThenTheOuterMessageGoesOn) {
    UiMesWindowSetNames(5, 0);
    UiMesWindowOpen(14, 0, 0, 0);  // "Get " {item} "!": game id 4563 reads "Potion"
    UiMesWindowSkip();
    EXPECT_EQ(RunOut(), 0);
    EXPECT_STREQ(UiMesLineBufferGet(0), "Get Potion!");
}

TEST_F(MesWindowTest, AFifthMessageIsRefused) {
    UiMesWindowSetNames(6, 0);  // game id 4564 inserts itself again and again
    UiMesWindowOpen(20, 0, 0, 0);
    UiMesWindowSkip();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunOut(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("four messages are open"), std::string::npos);
    EXPECT_STREQ(UiMesLineBufferGet(0), "RRR");
}

TEST_F(MesWindowTest, PageRecordsOfAFieldText) {
    // {face} A / B {wait} / C {no face} {wait} / D {end}
    UiMesWindowOpen(16, 0, 0, 0);
    int count = 0;
    UiMesPageRecordGet(0, &count);
    ASSERT_EQ(count, 3);
    const std::vector<std::vector<int>> expected = {{0, 1, 2, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        const uint8_t* r = UiMesPageRecordGet(i, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3]}), expected[size_t(i)]) << i;
    }
    EXPECT_EQ(UiMesPageRecordGet(3, nullptr), nullptr);
    UiMesWindowOpen(3300, 0, 0, 0);  // a game text: no records
    UiMesPageRecordGet(0, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(MesWindowTest, TwoChoicesAnswerTwoPlusTheChoice) {
    fieldwin::Screens screens;
    UiMesWindowOpen(15, 0, 0, 1);  // "Go?" {choice} "Yes" {choice} "No", waits at its end
    int answer = RunOut(20);
    UiFieldWinBegin(0);
    UiFieldWinSetupPage();
    UiFieldWinFillPage();
    EXPECT_EQ(answer, 1);  // nothing chosen yet: it keeps waiting
    EXPECT_STREQ(UiMesLineBufferGet(0), "Go?");
    EXPECT_STREQ(UiMesExtraLineGet(1), "Yes");
    EXPECT_STREQ(UiMesExtraLineGet(2), "No");
    EXPECT_STREQ(UiMesExtraLineGet(3), " ");
    EXPECT_EQ(Update(true), 1);  // an advance without a choice does not end it
    EXPECT_TRUE(screens.Shown("UI_COMMON_ANIME_BTN_017_ON")) << "the choice cursor";
    ASSERT_TRUE(screens.TapChoice(6, 1));
    EXPECT_EQ(Update(), 3);
    EXPECT_EQ(UiMesWindowGetState() & 0x40, 0x40);
}

TEST_F(MesWindowTest, AmountNumbersAndIdBases) {
    UiMesWindowSetAmount(250);
    UiMesWindowOpen(19, 0, 0, 0);
    UiMesWindowSkip();
    EXPECT_EQ(RunOut(), 0);
    EXPECT_STREQ(UiMesLineBufferGet(0), "250 gil");

    UiMesWindowSetIndex(7);
    UiMesWindowSetKind(2);
    EXPECT_EQ(UiMesLineOffset(), 3685 + 7);
    UiMesWindowSetKind(19);
    EXPECT_EQ(UiMesLineOffset(), 5581 + 7);
    UiMesWindowSetKind(20);
    EXPECT_EQ(UiMesLineOffset(), 5613 + 7);
    UiMesWindowSetKind(21);  // the battle's centred kind shares kind 13's texts
    EXPECT_EQ(UiMesLineOffset(), 5093 + 7);
    UiMesWindowSetKind(22);  // outside the table: base 0
    EXPECT_EQ(UiMesLineOffset(), 7);
    UiMesWindowSetKind(0xFFFF);
    EXPECT_EQ(UiMesLineOffset(), 7);

    char digits[20];
    struct Case {
        const char* format;
        int value;
        const char* text;
    } cases[] = {{nullptr, 0, "0"},        {nullptr, 1234, "1234"}, {"0\x05", 42, "00042"},
                 {"%0\x03", 7, "007"},     {"0\x02", 12345, "12345"},
                 {"0\x7F", 1, "0000000000000000001"}};  // a width cut to the 20 bytes
    for (const Case& c : cases) {
        UiMesFormatNumber(digits, c.format, c.value);
        EXPECT_STREQ(digits, c.text);
    }
}

TEST_F(MesWindowTest, LongLinesDropWhatDoesNotFit) {
    UiMesWindowOpen(18, 0, 0, 0);  // 170 letters on one line
    UiMesWindowSkip();
    EXPECT_EQ(RunOut(), 0);
    EXPECT_EQ(std::string(UiMesLineBufferGet(0)), std::string(126, 'X'));
}

TEST_F(MesWindowTest, MapTilesAndClose) {
    UiMesWindowOpen(10, 0x02010000, 0x120, 0);
    EXPECT_EQ(EmuMapRead16(0x02010000), 0x120u);
    EXPECT_EQ(EmuMapRead16(0x02010000 + 2 * (31 + 32 * 7)), 0x120u + 31 + 32 * 7);
    EXPECT_EQ(EmuMapRead16(0x02010000 + 2 * 256), 0u);
    EXPECT_EQ(Update(), 1);
    UiMesWindowClose();
    EXPECT_EQ(Update(), 0);
}

TEST_F(MesWindowTest, BattleAdvanceNeedsTheHeldKey) {
    fieldwin::Screens screens;
    navscreens::OpenIconAndHint(screens.folder);
    EmuScreenMode = 6;
    UiMesWindowOpen(12, 0, 0, 0);
    UiFieldWinBegin(0);  // pages a field window could move through
    UiMesWindowSkip();
    // In battle a line feed is a page break after the message-speed wait (speed 0: 40).
    EXPECT_EQ(Update(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "L1");
    EXPECT_EQ(UiMesWindowGetState() & 0x20, 0x20);
    int updates = 0;
    while (UiMesWindowGetState() & 0x20) {
        Update();
        ASSERT_LT(++updates, 100);
    }
    EXPECT_EQ(updates, 41);
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1);  // battle windows turn no field-window pages
}

}  // namespace

}  // namespace mes_window_test
