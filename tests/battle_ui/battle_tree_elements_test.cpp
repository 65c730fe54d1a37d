// The tree's own elements in a running battle: the corner buttons, key navigation between
// the character menus, the action and event windows, the background taps and the pause
// icon.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/battle_windows.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "common/pending_call.h"
#include "store/display.h"
#include "ui/flb_shape.h"
#include "ui/mes_line_buffer.h"

namespace battle_tree_elements_test {

using battletree::Buttons;
using battletree::TreeTest;

class TreeElements : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        SetB(battleram::kReadyMask, 0x0F);
        StartBattle();
        ASSERT_EQ(State(), 3);
    }
    cBattleCommand::cModel& Model() { return *Tree().model; }
};

TEST_F(TreeElements, CornerBlockHidesAutoAndEscapeUntilAllowed) {
    BCmdUpdate();
    EXPECT_TRUE(Model().autoButton->view->IsShownWithInput());
    EXPECT_TRUE(Model().escapeButton->view->IsShownWithInput());
    SetB(battleram::kCornerBlock, 1);
    BCmdUpdate();
    EXPECT_FALSE(Model().autoButton->view->IsShownWithInput());
    EXPECT_FALSE(Model().escapeButton->view->IsShownWithInput());
    EXPECT_FALSE(UiGetTapGroupCtrl()->IsGroupEnabled(4));
    BCmdAllowCornerButtons();
    BCmdUpdate();
    EXPECT_TRUE(Model().autoButton->view->IsShownWithInput()) << "the override lets them show the next frame";
    EXPECT_TRUE(UiGetTapGroupCtrl()->IsGroupEnabled(3));
}

TEST_F(TreeElements, EachCornerButtonStandsOnItsScreensAtItsPriorities) {
    struct Case {
        const cBattleCommandButton* button;
        const char *screen, *focus;
        uint32_t priority, focusPriority;
    } const cases[] = {
        {Model().autoButton, "UI_BATTLE_AUTO_BACK", "UI_BATTLE_CMD_BTNFOCUS_AUTO", 0x800400, 0x800410},
        {Model().escapeButton, "UI_BATTLE_ESCAPE_ALL", "UI_BATTLE_CMD_BTNFOCUS_ESCAPE", 0x800400, 0x800410},
        {Model().returnButton, "UI_BATTLE_AUTO_BACK", "UI_BATTLE_CMD_BTNFOCUS_RETURN", 0x800480, 0x800490},
        {Model().paletteBackButton, "UI_BATTLE_CMDPLT_BACK", "UI_BATTLE_CMD_BTNFOCUS_CMDPLT_BACK", 0x800480, 0x800490},
        {Model().selectTarget->selectAll, "UI_BATTLE_ESCAPE_ALL", "UI_BATTLE_CMD_BTNFOCUS_SELMODE", 0x800400, 0x800410},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.screen;
        const cUiFlbBase* screen = c.button->view->Screen();
        const cUiFlbBase* focus = c.button->view->focus.Screen();
        ASSERT_NE(screen, nullptr) << c.focus;
        ASSERT_NE(focus, nullptr) << c.focus;
        // Screen ids are kept to 31 characters.
        EXPECT_EQ(std::string(screen->idString), std::string(c.screen).substr(0, 31)) << c.focus;
        EXPECT_EQ(screen->priority, c.priority) << c.focus;
        EXPECT_EQ(std::string(focus->idString), std::string(c.focus).substr(0, 31));
        EXPECT_EQ(focus->priority, c.focusPriority) << c.focus;
    }
}

// The view is letterboxed to 3:2 at every window size: the escape button and its focus
// effect stay where the layout puts them, in the view's lower right corner.
TEST_F(TreeElements, TheEscapeButtonStaysInTheViewsCornerAtEveryWindowSize) {
    struct Size {
        int width, height;
    };
    for (const Size& w : {Size{480, 320}, Size{960, 640}, Size{1000, 600}, Size{700, 320}, Size{481, 321}}) {
        BCmdSetMode(0);
        BCmdUpdate();
        AppSetGeometryWindowSize(w.width, w.height);
        AppComputeViewSize();
        StartBattle();
        const cBattleCommand::cButtonEscape& escape = *Model().escapeButton;
        ASSERT_NE(escape.view->Screen(), nullptr);
        ASSERT_NE(escape.view->focus.Screen(), nullptr);
        EXPECT_EQ(escape.view->Screen()->offsetX, 0) << w.width << "x" << w.height;
        EXPECT_EQ(escape.view->Screen()->offsetY, 0) << w.width << "x" << w.height;
        EXPECT_EQ(escape.view->focus.Screen()->offsetX, 0) << w.width << "x" << w.height;
        EXPECT_EQ(escape.view->focus.Screen()->offsetY, 0) << w.width << "x" << w.height;
    }
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
}

TEST_F(TreeElements, SpecialFormationTakesTheCornerButtonsAway) {
    SetW(battleram::kFormation, 0x181);
    BCmdUpdate();
    BCmdUpdate();
    EXPECT_FALSE(Model().autoButton->view->IsShownWithInput());
    EXPECT_FALSE(Model().escapeButton->view->IsShownWithInput());
}

TEST_F(TreeElements, TapsWhilePausedOnlyRelease) {
    cBattleCommand::cButtonAuto& autoButton = *Model().autoButton;
    ASSERT_TRUE(Press(0x4000, [] { return BCmdIsPaused() == 1; })) << "the pause button pauses";
    autoButton.control->tapEvent.OnTapDown(autoButton.view->tapId);
    autoButton.control->tapEvent.OnTapDecide(autoButton.view->tapId);
    EXPECT_EQ(autoButton.on, 0);
    EXPECT_FALSE(Options().IsAutoBattle());
    ASSERT_TRUE(Press(0x4000, [] { return BCmdIsPaused() == 0; })) << "and resumes";
    autoButton.control->tapEvent.OnTapDecide(autoButton.view->tapId);
    EXPECT_EQ(autoButton.on, 1);
    EXPECT_TRUE(Options().IsAutoBattle()) << "stored at once";
    EXPECT_EQ(BCmdTurnSteps(), 4);
}

TEST_F(TreeElements, EscapeKeepsTheEscapeButtonsHeldEveryFrame) {
    cBattleCommand::cButtonEscape& escape = *Model().escapeButton;
    escape.control->tapEvent.OnTapDecide(escape.view->tapId);
    ASSERT_EQ(escape.on, 1);
    for (int frame = 0; frame < 2; ++frame) {
        SetB(battleram::kHeldButtons, 0x01);
        BCmdUpdate();
        EXPECT_EQ(B(battleram::kHeldButtons), 0x31) << frame;
    }
    escape.control->tapEvent.OnTapDecide(escape.view->tapId);
    SetB(battleram::kHeldButtons, 0x01);
    BCmdUpdate();
    EXPECT_EQ(B(battleram::kHeldButtons), 0x01);
}

TEST_F(TreeElements, KeyNavigationWrapsAndSkipsSlotsThatAreNotReady) {
    cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    for (int slot = 0; slot < 4; ++slot) groups.SetGroup(11 + slot, UiNewTapGroupTable(1, 0));
    for (int slot = 0; slot < 4; ++slot) {
        SetCombatantFlags(slot, 0x0F);  // every menu usable
        Model().charMenus[static_cast<size_t>(slot)]->view->Open();
    }
    struct Case {
        int from, ready;
        uint32_t key;
        int to;
    } const cases[] = {
        {3, 0x0F, 0x80, 0}, {0, 0x0F, 0x40, 3}, {1, 0x0B, 0x80, 3}, {3, 0x0B, 0x40, 1}, {2, 0x0F, 0x80, 3},
    };
    for (const Case& c : cases) {
        SetB(battleram::kReadyMask, c.ready);
        groups.SetCurrentGroup(11 + c.from);
        Buttons(c.key);
        Tree().Update();
        EXPECT_EQ(groups.GetCurrentGroup(), 11 + c.to) << "from " << c.from << " key " << c.key;
    }
    SetB(battleram::kReadyMask, 0x00);
    groups.SetCurrentGroup(12);
    Buttons(0x80);
    Tree().Update();
    EXPECT_EQ(groups.GetCurrentGroup(), 12) << "no slot qualifies: nothing selected";
}

TEST_F(TreeElements, ActionWindowFollowsTheActionMessage) {
    cBattleCommandActionWindow& w = *Model().actionWindow;
    BCmdBlankMessageLines();
    BCmdUpdate();
    EXPECT_TRUE(w.IsShownWithInput());
    EXPECT_EQ(w.text, UiMesLineBufferGet(0));
    w.SetText("Fire");
    EXPECT_EQ(w.text, "Fire");
    BCmdRestoreMessageLines();
    BCmdUpdate();
    EXPECT_FALSE(w.IsShownWithInput());
    EXPECT_EQ(w.text, " ");
}

TEST_F(TreeElements, ActionTextIsRewrittenOnlyWhenItChanges) {
    cBattleCommandActionWindow& w = *Model().actionWindow;
    CFlbShapeRecord* record = w.Screen()->FindInstance("MES_CC_battle_mes_Ins0000");
    ASSERT_NE(record, nullptr);
    // Each write sets the text's alignment too: a text written again would show there.
    w.SetText("Fire");
    EXPECT_EQ(w.text, "Fire");
    EXPECT_EQ(record->anchor, 4) << "centred outside the left-aligned messages";
    record->anchor = 0;
    w.SetText("Fire");
    EXPECT_EQ(record->anchor, 0) << "the same text is not written again";
    w.SetText("Ice");
    EXPECT_EQ(record->anchor, 4);
    EXPECT_EQ(w.text, "Ice");
    // Messages 3685 to 3940 are laid out from the left.
    UiMesWindowSetKind(2);
    UiMesWindowSetIndex(7);
    w.SetText("Cure");
    UiMesWindowSetKind(0);
    UiMesWindowSetIndex(0);
    EXPECT_EQ(record->anchor, 3);
}

TEST_F(TreeElements, EventWindowReplacesTheCommandScreen) {
    cBattleCommandEventWindow& w = *Model().eventWindow;
    ASSERT_NE(w.Screen(), nullptr);
    ASSERT_NE(w.textBox.Screen(), nullptr);
    EXPECT_EQ(w.Screen()->priority, 0x800400u);
    EXPECT_EQ(w.textBox.Screen()->priority, 0x800410u) << "the text box over its window";
    BCmdBlankMessageLines();
    BCmdRequestMessageWindow();
    BCmdUpdate();
    EXPECT_TRUE(w.IsShownWithInput());
    EXPECT_FALSE(Tree().view->IsShownWithInput());
    for (const std::string& line : w.lines) EXPECT_EQ(line, " ") << "blank while the action message is up";
    BCmdRestoreMessageLines();
    BCmdClearMessageWindowRequest();
    BCmdUpdate();
    EXPECT_FALSE(w.IsShownWithInput());
    EXPECT_TRUE(Tree().view->IsShownWithInput());

    SetW(battleram::kFormation, 0x181);  // a special formation keeps the command screen away
    BCmdRequestMessageWindow();
    BCmdUpdate();
    BCmdClearMessageWindowRequest();
    BCmdUpdate();
    EXPECT_FALSE(Tree().view->IsShownWithInput());
}

// A tap's greatest distance from its start decides: at most 4.0 is a short tap, which
// leaves the swipe state alone; more lets a swipe of over 200 units toggle escape.
TEST_F(TreeElements, BackgroundTapsShortTapsAndSwipes) {
    cBattleCommand::cBackGroundTapControl& c = *Model().backgroundTaps[4];
    cBattleCommand::cButtonEscape& escape = *Model().escapeButton;
    BCmdUpdate();
    ASSERT_TRUE(escape.view->IsShownWithInput());
    auto tap = [&](int dx, int dy) {
        touch_test::Touch(touch_test::Ev::kDown, 100, 100);
        c.OnTapDown(0);
        touch_test::Touch(touch_test::Ev::kUp, 100.0f + dx, 100.0f + dy);
        c.OnTapDecide(0);
        touch_test::ClearTouches();
    };
    struct Case {
        int dx, dy;
        bool shortTap;
    } const distances[] = {{4, 0, true}, {0, 4, true}, {2, 3, true}, {3, 3, false}, {5, 0, false}};
    for (const Case& k : distances) {
        c.singleTouch = 0;  // set again only by a decide that is not a short tap
        tap(k.dx, k.dy);
        EXPECT_EQ(c.singleTouch, k.shortTap ? 0 : 1) << k.dx << "," << k.dy;
    }
    c.singleTouch = 1;
    tap(200, 0);
    EXPECT_EQ(escape.on, 0) << "a swipe of exactly 200 units";
    tap(201, 0);
    EXPECT_EQ(escape.on, 1) << "201 units toggle escape";
    tap(-201, 0);
    EXPECT_EQ(escape.on, 0) << "either way";

    // A second finger on the screen blocks the swipe until the next decide.
    touch_test::Queue(0, touch_test::Ev::kDown, 100, 100);
    touch_test::Queue(1, touch_test::Ev::kDown, 300, 300);
    AppUpdateTouches();
    c.OnTapDown(0);
    c.CheckTouchCount();
    EXPECT_EQ(c.singleTouch, 0);
    touch_test::Touch(touch_test::Ev::kUp, 350, 100);
    c.OnTapDecide(0);
    EXPECT_EQ(escape.on, 0);
    EXPECT_EQ(c.singleTouch, 1);
}

// The pause as the player takes it: the pause button pauses (the icon's input goes off,
// the pause screen comes up, the thirteen tap groups go off), and pressed again on the
// pause screen resumes; the groups that were off before stay off.
TEST_F(TreeElements, PauseIconSavesAndRestoresTheTapGroups) {
    cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    for (int g : cUiFlbBattlePauseIcon::kSavedGroups)
        if (groups.Group(g) == nullptr) groups.SetGroup(g, UiNewTapGroupTable(1, 0));
    for (int g : cUiFlbBattlePauseIcon::kSavedGroups) groups.SetGroupEnabled(g, g % 2 == 0);
    cUiFlbBattlePauseIcon& icon = *Model().pauseIcon;
    ASSERT_TRUE(Press(0x4000, [&] { return icon.state == 1; }));
    EXPECT_EQ(BCmdIsPaused(), 1);
    EXPECT_FALSE(icon.IsIconShownWithInput());
    for (int g : cUiFlbBattlePauseIcon::kSavedGroups) EXPECT_FALSE(groups.IsGroupEnabled(g)) << g;
    ASSERT_TRUE(Press(0x4000, [&] { return icon.state == 0; }));
    EXPECT_EQ(BCmdIsPaused(), 0);
    EXPECT_TRUE(icon.IsIconShownWithInput());
    // The corner buttons' groups (3, 4) follow their buttons' visibility every frame.
    for (int g : cUiFlbBattlePauseIcon::kSavedGroups) {
        if (g != 3 && g != 4) {
            EXPECT_EQ(groups.IsGroupEnabled(g), g % 2 == 0) << g;
        }
    }
}

// Nothing but a tap could leave the pause screen, and no tap reaches this program: while it
// is up, either pause button (logical bits 11 and 14) or the confirm button resumes, as a
// tap on it would. The press that resumes reaches nothing under it; the confirm button
// does not pause.
TEST_F(TreeElements, PauseButtonsPauseAndThePauseOrConfirmButtonResumes) {
    PlantReadyParty();
    Frame();
    auto* pauseScreen = dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"));
    ASSERT_NE(pauseScreen, nullptr);
    cUiFlbBattlePauseIcon& icon = *Model().pauseIcon;
    const struct {
        uint32_t pause, resume;
    } cases[] = {{0x800, 0x800}, {0x4000, 0x4000}, {0x4000, kButtonConfirm}, {0x800, kButtonConfirm}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "pause 0x" << c.pause << ", resume 0x" << c.resume);
        const int group = UiGetTapGroupCtrl()->GetCurrentGroup();
        ASSERT_TRUE(Press(c.pause, [&] { return pauseScreen->IsShownWithInput(); }));
        EXPECT_EQ(BCmdIsPaused(), 1);
        EXPECT_FALSE(icon.IsIconShownWithInput());
        // A few frames on the pause screen: it stays until a key leaves it.
        for (int frame = 0; frame < 20; ++frame) Frame();
        ASSERT_TRUE(pauseScreen->IsShownWithInput());
        ASSERT_TRUE(Press(c.resume, [&] { return !pauseScreen->IsShownWithInput(); }));
        EXPECT_EQ(BCmdIsPaused(), 0);
        EXPECT_TRUE(icon.IsIconShownWithInput());
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), group) << "the menu that had the cursor has it again";
        EXPECT_FALSE(Tree().IsBusy()) << "the resuming press chose no command";
        EXPECT_TRUE(TakeRecords().empty());
    }
    Press(kButtonConfirm);
    EXPECT_EQ(icon.state, 0) << "confirm alone does not pause";
    EXPECT_EQ(BCmdIsPaused(), 0);
}

// The host pauses the battle on focus loss: the pause screen comes up; regaining focus
// leaves it up and the battle paused under it, whether the focus loss or the player's pause
// button put it there; a key resumes from it.
TEST_F(TreeElements, FocusLossBringsUpThePauseScreenThatAKeyLeaves) {
    TakeFocusEvents();
    cUiFlbBattlePauseIcon& icon = *Model().pauseIcon;
    auto* pauseScreen = dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"));
    ASSERT_NE(pauseScreen, nullptr);
    ASSERT_FALSE(pauseScreen->IsShownWithInput());
    FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(BCmdIsPaused(), 1);
    EXPECT_TRUE(pauseScreen->IsShownWithInput());
    EXPECT_FALSE(icon.IsIconShownWithInput());
    FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(pauseScreen->IsShownWithInput()) << "regaining focus does not close it";
    EXPECT_EQ(BCmdIsPaused(), 1) << "nor does the battle run on under it";
    ASSERT_TRUE(Press(kButtonConfirm, [&] { return !pauseScreen->IsShownWithInput(); }));
    EXPECT_TRUE(icon.IsIconShownWithInput());
    EXPECT_EQ(BCmdIsPaused(), 0);

    ASSERT_TRUE(Press(0x4000, [&] { return pauseScreen->IsShownWithInput(); }));
    FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(BCmdIsPaused(), 1) << "paused by the player, focus lost and regained";
    EXPECT_TRUE(pauseScreen->IsShownWithInput());
    ASSERT_TRUE(Press(0x4000, [&] { return !pauseScreen->IsShownWithInput(); }));
    EXPECT_TRUE(icon.IsIconShownWithInput());
    EXPECT_EQ(BCmdIsPaused(), 0);
}

TEST_F(TreeElements, PauseIconHitTestOnlyWhileItTakesInput) {
    int left = 0, top = 0, right = 0, bottom = 0;
    cUiFlbBattlePauseIcon& icon = *Model().pauseIcon;
    ASSERT_TRUE(UiGetTapBounds(icon.iconHandle, icon.taps[0], &left, &top, &right, &bottom));
    const int x = (left + right) / 2, y = (top + bottom) / 2;
    EXPECT_EQ(BCmdHitPauseIcon(x, y), 1) << "shown since the rounds began";
    EXPECT_EQ(BCmdHitPauseIcon(right + 5, y), 0);
    EXPECT_EQ(BCmdIsPauseIconActive(), 1);
    BCmdRequestPause();
    BCmdUpdate();
    BCmdUpdate();
    EXPECT_EQ(BCmdHitPauseIcon(x, y), 0) << "paused: the icon takes no input";
}

}  // namespace battle_tree_elements_test
