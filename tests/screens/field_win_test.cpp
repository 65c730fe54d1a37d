// The field message windows over headless layouts: page records to window types, the
// window cache, placement, cursors, choices from taps and the overlay icons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/mes_test_support.h"
#include "../support/field_win_screens.h"
#include "../ui/touch_support.h"
#include "../menus/list_player_input.h"
#include "common/pending_call.h"
#include "app/app.h"
#include "store/display.h"
#include "app/state_report.h"
#include "store/param_record.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "bridges/ui_bridges.h"
#include "machine/vblank.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/field_buttons.h"
#include "screens/field_win.h"
#include "screens/field_win_screens.h"
#include "ui/mes_line_buffer.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace field_win_test {

namespace {

constexpr EmuByte kFramedWindowByte{0x02000564};

int PortFlag(uint32_t flag) { return cMobileAdditionalParam::GetInstance()->Flags().TestEventFlag(flag); }
void ClearPortFlags() {
    for (uint32_t flag : {0x807Eu, 0x807Fu}) cMobileAdditionalParam::GetInstance()->Flags().SetEventFlag(flag, false);
}
constexpr EmuByte kPlacementByte{0x020000BC};
constexpr int kNoPagesText = 3262;  // the first game text past the field event texts

class FieldWinTest : public mes_test::MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        mgr = UiGetMgr();
        ASSERT_NE(mgr, nullptr);
        fieldwin::WriteLayouts(folder);
        savedMode_ = EmuScreenMode;
        EmuScreenMode = 1;
        EmuKeyState = {};
        // The page records stay from the last message opened (an earlier test's typed
        // message); a text past the field texts scans none, so the pages start empty.
        UiMesWindowOpen(kNoPagesText, 0, 0, 0);
        UiMesWindowClose();
        UiMesWindowInit();
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        kFramedWindowByte.Set(0);
        kPlacementByte.Set(1);
        ClearPortFlags();
    }
    void TearDown() override {
        UiFieldWinCloseAll();
        UiMesWindowClose();
        UiFieldMenuIconClose();
        UiNaviHintClose();
        UiResetFieldNavigationState();
        EmuScreenMode = savedMode_;
        touch_test::ClearTouches();
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
        kFramedWindowByte.Set(0);
        kPlacementByte.Set(0);
        ClearPortFlags();
        UiResetFieldButtonState();
        MesTest::TearDown();
    }

    // The navigation hint and the menu icon put up (layouts of their rows and effects).
    void OpenOverlay() {
        std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
        for (int row : {30, 31, 196, 197, 241}) rows.push_back({row, {}});
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
        UiNaviHintOpen();
        UiFieldMenuIconOpen();
        ASSERT_EQ(UiNaviHintGetState(), 1);
        ASSERT_EQ(UiFieldMenuIconIsActive(), 1);
    }

    // The live screens of a screen-table id string.
    std::vector<cUiFlbBase*> Screens(const char* id) const {
        std::vector<cUiFlbBase*> out;
        for (const auto& r : mgr->Records())
            if (r.screen != nullptr && std::strncmp(r.screen->idString, id, sizeof r.screen->idString - 1) == 0)
                out.push_back(r.screen);
        return out;
    }
    cUiFlbBase* Screen(const char* id) const {
        const auto all = Screens(id);
        return all.size() == 1 ? all.front() : nullptr;
    }
    static bool Shown(const cUiFlbBase* s) { return s != nullptr && (s->flags & kUiScreenShown) != 0; }

    // Opens a fixture message and types it out to its choices.
    static void Type(int id) {
        UiMesWindowOpen(id, 0, 0, 1);
        UiMesWindowSkip();
        for (int i = 0; i < 20; ++i) UiMesWindowUpdate(0);
    }
    static void Show(int message) {
        UiFieldWinBegin(message);
        UiFieldWinSetupPage();
        UiFieldWinFillPage();
        UiFieldWinSetChoiceTapSounds();
    }
    // One host frame of touch at (x, y) and the tap dispatch.
    void Frame(touch_test::Ev ev, float x, float y) {
        touch_test::Touch(ev, x, y);
        mgr->UpdateScreens();
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
    cUiMgr* mgr = nullptr;
    uint8_t savedMode_ = 0;
};

TEST(FieldWinTypes, PageRecordsToWindowTypes) {
    struct Case {
        FieldWinPage page;
        int type;
    } cases[] = {
        {{1, 0, 1, 2}, 0},  {{1, 0, 1, 3}, 3},  {{1, 0, 2, 2}, 4},  {{1, 0, 0, 2}, 6},   {{1, 0, 3, 0}, 7},
        {{1, 0, 0, 3}, 9},  {{1, 0, 4, 0}, 10}, {{1, 0, 0, 4}, 13}, {{1, 0, 0, 5}, 14},  {{1, 0, 0, 1}, 14},
        {{1, 0, 2, 4}, 14}, {{1, 1, 1, 2}, 2},  {{1, 1, 3, 0}, 8},  {{1, 1, 2, 2}, 12},  {{1, 1, 4, 0}, 12},
        {{0, 0, 1, 2}, 1},  {{0, 0, 2, 2}, 5},  {{0, 0, 3, 0}, 11}, {{0, 1, 0, 0}, 11},  {{0, 0, 1, 3}, -1},
        {{0, 0, 0, 2}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldWinTypeOfPage(c.page), c.type)
            << int(c.page.kind) << ' ' << int(c.page.face) << ' ' << int(c.page.lines) << ' ' << int(c.page.choices);
    }
}

TEST_F(FieldWinTest, NoPagesShowTheThreeLineWindowOrTheDirectFourLineWindow) {
    OpenOverlay();
    Show(100);
    cUiFlbBase* window = Screen("UI_COMMON_FIELD_WIN_3LINE");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Shown(window));
    EXPECT_NE(Screen("UI_COMMON_FIELD_WIN_MES"), nullptr);
    EXPECT_NE(Screen("UI_COMMON_ANIME_CUR_PAGE_00"), nullptr);
    EXPECT_FALSE(Shown(Screen("UI_COMMON_ANIME_CUR_PAGE_00")));
    EXPECT_TRUE(Screens("UI_COMMON_ANIME_BTN_017_ON").empty()) << "a page window has no choice cursor";
    EXPECT_EQ(UiNaviHintGetState(), 0) << "the window hides the hint";
    EXPECT_EQ(UiFieldMenuIconIsActive(), 0) << "and the menu icon";
    // Anchored at the frame's normal anchor.
    EXPECT_EQ(window->offsetX, 0);
    EXPECT_EQ(window->offsetY, 200);

    UiFieldWinShowFrame();
    EXPECT_TRUE(Shown(Screen("UI_COMMON_ANIME_CUR_PAGE_00")));
    UiFieldWinClose();
    EXPECT_EQ(Screen("UI_COMMON_FIELD_WIN_MES"), nullptr);
    EXPECT_EQ(Screen("UI_COMMON_ANIME_CUR_PAGE_00"), nullptr);
    EXPECT_FALSE(Shown(window));
    EXPECT_EQ(Screen("UI_COMMON_FIELD_WIN_3LINE"), window);  // cached

    kFramedWindowByte.Set(1);
    Show(100);
    EXPECT_TRUE(Shown(Screen("UI_COMMON_FIELD_WIN_4LINE_DIRECT")));
    EXPECT_EQ(Screen("UI_COMMON_ANIME_CUR_PAGE_00"), nullptr);  // the direct window has no page cursor
    EXPECT_EQ(Screen("UI_COMMON_FIELD_WIN_3LINE"), nullptr);  // replaced by another type than 7, 8, 10
    UiFieldWinClose();
    kFramedWindowByte.Set(0);
    Show(100);
    EXPECT_NE(Screen("UI_COMMON_FIELD_WIN_4LINE_DIRECT"), nullptr);  // kept when the new type is 7
}

// The state report of end-to-end runs names the field window on screen and counts the
// frames one was up, so that a message that comes and goes between two reports still shows.
TEST_F(FieldWinTest, TheStateReportNamesTheWindowOnScreenAndCountsItsFrames) {
    struct Seen {
        long now = -2, frames = -2, last = -2;
    };
    auto seen = [] {
        Seen s;
        const std::string text = AppStateReportText(0);
        const size_t at = text.find("\nmessage_window ");
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at + 1, "message_window %ld %ld %ld", &s.now, &s.frames, &s.last);
        return s;
    };
    const Seen before = seen();
    EXPECT_EQ(before.now, -1);
    ASSERT_GE(before.frames, 0);

    Show(100);
    AppCountStateReportFrame();
    AppCountStateReportFrame();
    const Seen open = seen();
    EXPECT_EQ(open.now, 7);
    EXPECT_EQ(open.frames, before.frames + 2);
    EXPECT_EQ(open.last, 7);

    UiFieldWinClose();
    AppCountStateReportFrame();
    const Seen closed = seen();
    EXPECT_EQ(closed.now, -1);
    EXPECT_EQ(closed.frames, open.frames);
    EXPECT_EQ(closed.last, 7);
}

TEST_F(FieldWinTest, AlternatePlacementAndPageCursorShift) {
    kPlacementByte.Set(0);  // not 1: alternate
    Show(100);
    cUiFlbBase* window = Screen("UI_COMMON_FIELD_WIN_3LINE");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->offsetY, 100);  // "Ins0001" for the 3-line window
    // The cursor instance lies at y 100 + 120, not above the alternate anchor (100): no shift.
    cUiFlbBase* cursor = Screen("UI_COMMON_ANIME_CUR_PAGE_00");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->offsetX, 300);
    EXPECT_EQ(cursor->offsetY, 220);
    UiFieldWinClose();

    // Placement byte 1 but message 2247: alternate all the same.
    kPlacementByte.Set(1);
    Show(2247);
    EXPECT_EQ(window->offsetY, 100);
    UiFieldWinClose();

    // Normal placement with the cursor at or below the alternate anchor: shifted by the
    // anchors' difference (200 + 120 + 200 - 100).
    Show(100);
    cursor = Screen("UI_COMMON_ANIME_CUR_PAGE_00");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->offsetY, 420);
}

TEST_F(FieldWinTest, ChoicesFillAndAnswerTaps) {
    Type(15);  // "Go?" {choice} "Yes" {choice} "No": one page {0, 0, 0, 2}
    ASSERT_EQ(EmuGetMessagePageCount(), 1);
    Show(979);
    cUiFlbBase* window = Screen("UI_COMMON_FIELD_WIN_2SELECT");
    ASSERT_NE(window, nullptr);
    IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(6);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(window->offsetY, 200);
    EXPECT_EQ(msg->Choice(0), "Yes");
    EXPECT_EQ(msg->Choice(1), "No");
    EXPECT_EQ(msg->ChoiceTap(2), 0);
    EXPECT_EQ(msg->ChoiceOfTap(msg->ChoiceTap(1)), 1);
    // The choices are a pad cursor group.
    cTapGroupCtrl::cTapGroup* group = UiGetTapGroupCtrl()->Group(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetEntryCount(), 2);
    EXPECT_TRUE(UiIsTapEnabled(window->handle, msg->ChoiceTap(0)) != 0);  // the driver waits for the choice

    // The 2-choice-only window re-shows its cursor on the first six calls only.
    for (int call = 1; call <= 7; ++call) {
        UiHideScreen(Screen("UI_COMMON_ANIME_BTN_017_ON")->handle);
        UiFieldWinShowCursor();
        EXPECT_EQ(Shown(Screen("UI_COMMON_ANIME_BTN_017_ON")), call <= 6) << call;
    }

    // A finger on the first choice (TAP_Ins0000 at (20, 40) in the window at (0, 200)).
    Frame(touch_test::Ev::kDown, 25, 245);
    EXPECT_EQ(UiFieldWinPeekChoice(), 0);
    EXPECT_EQ(UiFieldWinTakeChoice(), -1);
    Frame(touch_test::Ev::kUp, 25, 245);
    EXPECT_EQ(UiFieldWinTakeChoice(), 0);
    EXPECT_NE(PortFlag(0x807F), 0);  // choice 0 of message 979 reached the game

    UiFieldWinClose();
    EXPECT_EQ(UiGetTapGroupCtrl()->Group(0), nullptr);
    EXPECT_EQ(Screen("UI_COMMON_ANIME_BTN_017_ON"), nullptr);
    EXPECT_EQ(UiFieldWinPeekChoice(), -1);
}

// The choices by keys alone: once the cursor shows, Down moves it to the second choice and
// confirm hands that choice to the game.
TEST_F(FieldWinTest, KeysPickAChoice) {
    Type(15);  // "Go?" {choice} "Yes" {choice} "No"
    Show(979);
    UiFieldWinShowCursor();
    ASSERT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 0);
    listinput::Pad(kButtonDown);
    EXPECT_EQ(UiFieldWinTakeChoice(), -1) << "a move is no choice";
    listinput::Pad(kButtonConfirm);
    EXPECT_EQ(UiFieldWinTakeChoice(), 1);
    UiFieldWinClose();
}

// The six-choice window by keys alone: with five choices its hidden sixth button is out of
// the pad's reach (the drawn cursor and the answer stay on a choice the question has);
// with six the sixth is reached. Played twice, the window kept between the questions.
TEST_F(FieldWinTest, KeysNeverReachTheHiddenSixthChoice) {
    const mes_test::Bytes overrides = mes_test::OverrideTable(
        {{16, "{C3AB}A{C3AB}B{C3AB}C{C3AB}D{C3AB}E{C8B5}"}, {17, "{C3AB}A{C3AB}B{C3AB}C{C3AB}D{C3AB}E{C3AB}F{C8B5}"}});
    ASSERT_EQ(mes_test::RegisterWithOverrides(overrides), 0);
    // The choice the drawn cursor stands on: choice i's press effect lies at (20 + 40 i, 40)
    // in the window.
    auto drawnChoice = [&] {
        const cUiFlbBase* window = Screen("UI_COMMON_FIELD_WIN_6SELECT");
        const cUiFlbBase* cursor = Screen("UI_COMMON_ANIME_BTN_014_ON");
        if (window == nullptr || !Shown(cursor) || cursor->offsetY != window->offsetY + 40) return -1;
        const int dx = cursor->offsetX - window->offsetX - 20;
        return dx % 40 == 0 ? dx / 40 : -1;
    };
    struct Case {
        const char* what;
        int message;
        std::vector<uint32_t> moves;
        int choice;  // where the pad, the drawn cursor and the answer are
    } const cases[] = {
        // Two columns: Down from the fourth choice has no fifth row to go to but the
        // hidden sixth, so it wraps to the top of its column.
        {"five choices: Right, Down, Down", 16, {kButtonRight, kButtonDown, kButtonDown}, 1},
        {"five choices: Up from the second", 16, {kButtonRight, kButtonUp}, 3},
        {"five choices: Right, Left, Up", 16, {kButtonRight, kButtonLeft, kButtonUp}, 4},
        {"six choices: Right, Down, Down", 17, {kButtonRight, kButtonDown, kButtonDown}, 5},
        {"five choices again", 16, {kButtonRight, kButtonDown, kButtonDown}, 1},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            Type(c.message);
            ASSERT_EQ(EmuGetMessagePageCount(), 1);
            Show(c.message);
            ASSERT_NE(Screen("UI_COMMON_FIELD_WIN_6SELECT"), nullptr);
            UiFieldWinShowCursor();
            for (uint32_t key : c.moves) {
                listinput::Pad(key);
                ASSERT_EQ(UiFieldWinTakeChoice(), -1) << "a move is no choice";
            }
            EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(0), c.choice) << "the pad";
            EXPECT_EQ(drawnChoice(), c.choice) << "the drawn cursor";
            listinput::Pad(kButtonConfirm);
            EXPECT_EQ(UiFieldWinTakeChoice(), c.choice) << "the answer";
            UiFieldWinClose();
            UiMesWindowClose();
        }
    }
}

TEST_F(FieldWinTest, ATapOfAnotherScreenIsReportedAsNoChoice) {
    Type(15);
    Show(980);
    const int other = UiCreateScreen(245, -1, nullptr, 0x900000);  // another tap screen on top
    ASSERT_GT(other, 0);
    UiShowScreen(other);
    UiEnableScreenInput(other);
    ASSERT_GT(UiAddTap(other, "TAP_Ins0000", -1, -1), 0);
    Frame(touch_test::Ev::kDown, 25, 45);
    Frame(touch_test::Ev::kUp, 25, 45);
    int handle = -1, tap = -1;
    ASSERT_NE(UiGetActiveTap(&handle, &tap) & 2, 0u);  // released on the other screen's button
    ASSERT_EQ(handle, other);
    EXPECT_EQ(UiFieldWinTakeChoice(), -1);
    EXPECT_EQ(PortFlag(0x807E), 0);  // reported as -1: choice 0 of message 980 would set it
    UiDestroyScreen(other);
}

TEST_F(FieldWinTest, CloseWithNothingOpenOnlyTouchesTheOverlay) {
    OpenOverlay();
    UiNaviHintHide();
    UiFieldMenuIconHide();
    UiDashShoesSetNoWindow(0);
    const size_t live = mgr->Records().size();
    UiFieldWinClose();
    EXPECT_EQ(mgr->Records().size(), live);
    EXPECT_EQ(UiNaviHintGetState(), 1);
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1);
    EXPECT_NE(UiDashShoesConditions() & 2, 0) << "no window holds the dash-shoes button back";
    UiFieldWinNextPage();  // no pages: nothing
    EXPECT_EQ(mgr->Records().size(), live);
}

TEST_F(FieldWinTest, CreateKeepsOneScreenPerTypeAndIgnoresOthers) {
    UiFieldWinCreate(7);
    UiFieldWinCreate(7);
    UiFieldWinCreate(15);
    UiFieldWinCreate(-1);
    EXPECT_EQ(Screens("UI_COMMON_FIELD_WIN_3LINE").size(), 1u);
    EXPECT_EQ(mgr->Records().size(), 1u);
    EXPECT_EQ(UiFieldWinGetMsg(15), nullptr);
    EXPECT_NE(UiFieldWinGetMsg(7), nullptr);
    EXPECT_FALSE(Shown(Screen("UI_COMMON_FIELD_WIN_3LINE")));  // windows start hidden
}

TEST_F(FieldWinTest, EachWindowTypeHasItsLinesAndChoices) {
    const int lines[15] = {1, 1, 1, 1, 2, 2, 0, 3, 3, 0, 4, 4, 4, 0, 0};
    const int choices[15] = {2, 2, 2, 3, 2, 2, 2, 0, 0, 3, 0, 0, 0, 4, 6};
    for (int type = 0; type < 15; ++type) {
        UiFieldWinCreate(type);
        const IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(type);
        ASSERT_NE(msg, nullptr) << type;
        EXPECT_EQ(msg->LineCount(), lines[type]) << type;
        EXPECT_EQ(msg->ChoiceCount(), choices[type]) << type;
    }
}

TEST_F(FieldWinTest, SixChoiceWindowHidesItsSixthChoice) {
    UiFieldWinCreate(14);
    IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(14);
    ASSERT_NE(msg, nullptr);
    const int handle = Screen("UI_COMMON_FIELD_WIN_6SELECT")->handle;
    msg->RegisterChoiceTaps(handle, -1, -1);
    msg->SetSixthChoiceHidden(handle, true);
    msg->SetChoicesEnabled(true);
    for (int i = 0; i < 5; ++i) EXPECT_NE(UiIsTapEnabled(handle, msg->ChoiceTap(i)), 0) << i;
    EXPECT_EQ(UiIsTapEnabled(handle, msg->ChoiceTap(5)), 0);
    msg->SetSixthChoiceHidden(handle, false);
    EXPECT_NE(UiIsTapEnabled(handle, msg->ChoiceTap(5)), 0);
    msg->SetChoicesEnabled(false);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(UiIsTapEnabled(handle, msg->ChoiceTap(i)), 0) << i;
    msg->UnregisterChoiceTaps(handle);
}

TEST_F(FieldWinTest, ChoiceTextsAreStoredOnce) {
    UiFieldWinCreate(6);
    IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(6);
    ASSERT_NE(msg, nullptr);
    // A text set twice is stored once; line-only calls on a choice window do nothing.
    msg->SetChoice(0, "Yes", 0);
    msg->SetChoice(0, "Yes", 0);
    msg->SetLine(0, "ignored", 0);
    EXPECT_EQ(msg->Choice(0), "Yes");
    EXPECT_EQ(msg->LineCount(), 0);
}

TEST_F(FieldWinTest, ADirectPageWithOtherChoicesOpensOnlyTheFrame) {
    kFramedWindowByte.Set(1);
    Type(15);  // direct {0, 0, 0, 2}: no window fits
    Show(979);
    ASSERT_EQ(mgr->Records().size(), 1u);
    EXPECT_NE(Screen("UI_COMMON_FIELD_WIN_MES"), nullptr);
    EXPECT_EQ(UiDashShoesConditions() & 2, 0) << "the frame keeps the dash-shoes button away";
    UiFieldWinShowCursor();
    UiFieldWinShowFrame();
    EXPECT_EQ(mgr->Records().size(), 1u);
    UiFieldWinClose();
    EXPECT_TRUE(mgr->Records().empty());
}

TEST_F(FieldWinTest, DirectTwoChoiceTapSounds) {
    UiFieldWinCreate(1);
    IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(1);
    ASSERT_NE(msg, nullptr);
    auto* screen = dynamic_cast<cUiFlbTapBase*>(Screen("UI_COMMON_FIELD_WIN_1LINE_2SELECT_DIRECT"));
    ASSERT_NE(screen, nullptr);
    msg->RegisterChoiceTaps(screen->handle, -1, -1);
    msg->SilenceChoiceTaps(screen->handle);
    for (int i = 0; i < 2; ++i)
        for (int which = 1; which <= 3; ++which) EXPECT_EQ(screen->TapSound(msg->ChoiceTap(i), which), -1);
    msg->SetChoiceTapSound(screen->handle);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(screen->TapSound(msg->ChoiceTap(i), 1), 356);
        EXPECT_EQ(screen->TapSound(msg->ChoiceTap(i), 2), -1);
    }
    msg->UnregisterChoiceTaps(screen->handle);
}

TEST_F(FieldWinTest, ClearDataWindowOpensFrozenAndMapsItsButtons) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 259,
                                       {{"AREA_Ins0000", 0, 0}, {"TAP_Ins0000", 20, 40}, {"TAP_Ins0001", 60, 40},
                                        {"COMMON_Common_anime_Btn_017_On_Ins0000", 20, 40},
                                        {"COMMON_Common_anime_Btn_017_On_Ins0001", 60, 40}}));
    const int handle = UiCreateScreen(259, -1, nullptr, 0x800010);
    auto* win = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(handle));
    ASSERT_NE(win, nullptr);
    win->ownHandle = handle;
    win->Open();
    ASSERT_EQ(win->opened, 1);
    EXPECT_FALSE(win->IsReady());
    EXPECT_EQ(UiIsTapEnabled(handle, win->firstTap), 0);
    EXPECT_EQ(win->ChoiceOfTap(win->secondTap), 0);
    EXPECT_EQ(win->ChoiceOfTap(win->firstTap), 1);
    EXPECT_EQ(win->ChoiceOfTap(win->areaTap), -1);
    EXPECT_NE(mgr->FindTap(handle, win->areaTap), nullptr) << "the background area is registered";
    EXPECT_EQ(Screens("UI_COMMON_ANIME_BTN_017_ON").size(), 2u);
    win->Activate();
    EXPECT_TRUE(win->IsReady());
    EXPECT_NE(UiIsTapEnabled(handle, win->secondTap), 0);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 2);
    win->Close();
    EXPECT_EQ(win->opened, 0);
    EXPECT_TRUE(Screens("UI_COMMON_ANIME_BTN_017_ON").empty());
    UiDestroyScreen(handle);
}

}  // namespace

}  // namespace field_win_test
