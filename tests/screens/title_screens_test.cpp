// The title menu: which row a remembered entry takes among the added entries, what
// deciding an entry does, the saved confirm style applied once at load, the finger
// cursor's place; the corner buttons; and the title hooks over the real screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_ui/parts/battle_list_window.h"
#include "common/pending_call.h"
#include "common_widget_fixture.h"
#include "store/buttons.h"
#include "app/frame.h"
#include "store/param_record.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "screens/screen_factories.h"
#include "screens/screen_hooks.h"
#include "screens/title_screens.h"
#include "sound/sound_bridge.h"
#include "ui/flb_layout.h"
#include "ui/flb_player.h"
#include "ui/tap_group.h"

namespace title_screens_test {

namespace {

using screenlayout::Instance;
using screenlayout::Names;

// The remembered entry, the saved confirm style and the quit request live outside the screen and
// outlast it. They are reset both before and after each test so that no test sees another's
// values.
class TitleTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The tap areas carry positions because the finger is placed from their bounds. The cursor
        // bar and the finger are screens of their own that the title brings up, so their ids need
        // layouts too, even empty ones.
        Layouts({{cUiFlbTitleMenu::kScreenId,
                  {{"TAP_Ins0000", 20, 10},
                   {"TAP_Ins0001", 100, 40},
                   {"TAP_Ins0002", 20, 70},
                   {"TAP_Ins0003", 20, 100},
                   {"COMMON_Common_anime_Cur_Bar_00_Ins0000"},
                   {"COMMON_Common_anime_Cur_Bar_00_Ins0001"},
                   {"COMMON_Common_anime_Cur_Bar_00_Ins0002"},
                   {"COMMON_Common_anime_Cur_Bar_00_Ins0003"},
                   {"MES_CC_hcamp2_str_table1_Ins0000"},
                   {"MES_CC_hcamp2_str_table2_Ins0000"},
                   {"MES_CC_hcamp2_str_table3_Ins0000"},
                   {"MES_CC_hcamp2_str_table9_Ins0000"},
                   {"MES_CC_hcamp_str_table857_Ins0000"},
                   {"IMG_Title_JP_00_Ins0000"},
                   {"IMG_Title_US_00_Ins0000"}}},
                 {cUiFlbTitleMenu::kCursorBarId, {}},
                 {cUiFlbTitleMenu::kFingerId, {}},
                 {cUiFlbTitleRightBottomCorner::kScreenId,
                  Names({"IMG_Ico_Help_00_Ins0000", "IMG_Ico_Cup_00_Ins0000", "IMG_Ico_Cup_01_Ins0000"})},
                 {cUiFlbTitleRightTopCorner::kScreenId, {}}});
        UiTitleMenuClearChoice();
        UiTitleMenuSetCursor(-1);
        AppQuitRequest = 0;
    }
    void TearDown() override {
        // Titles made by Open are released here, and those made by the hooks are closed by the
        // next call. A test that destroys its title must set title_ to null or replace it, or this
        // would use a dead screen.
        if (title_ != nullptr) title_->Release();
        UiTitleClose();
        UiResetScreenHookState();
        AppQuitRequest = 0;
        UiTitleMenuClearChoice();
        UiTitleMenuSetCursor(-1);
        WidgetTest::TearDown();
    }
    // As the title hooks fill it: entry 0 and 2 by the request bits, 1 and 3 always.
    cUiFlbTitleMenu* Open(bool first, bool third) {
        // The last argument is the priority; the cursor bar takes the next one up, 0x801001.
        // Entries are added in rising order, and an entry that is left out keeps -1 in taps.
        title_ = Make<cUiFlbTitleMenu>(cUiFlbTitleMenu::kScreenId, -1, nullptr, 0x801000);
        if (title_ == nullptr) return nullptr;
        title_->ShowFooter();
        if (first) title_->AddEntry(0);
        title_->AddEntry(1);
        if (third) title_->AddEntry(2);
        title_->AddEntry(3);
        return title_;
    }

    // The title screens alive now.
    std::vector<cUiFlbTitleMenu*> Titles() const {
        std::vector<cUiFlbTitleMenu*> out;
        // The manager also holds the cursor bar and finger screens, so the cast picks out the
        // titles.
        for (const auto& r : mgr->Records())
            if (auto* t = dynamic_cast<cUiFlbTitleMenu*>(r.screen)) out.push_back(t);
        return out;
    }
    // Null stands for no title as well as for more than one, so a hook that made a second title
    // would fail the callers' checks.
    cUiFlbTitleMenu* Hooked() const {
        const auto all = Titles();
        return all.size() == 1 ? all.front() : nullptr;
    }

    // Set by Open alone; tests that go through the hooks leave it null and find their title with
    // Hooked.
    cUiFlbTitleMenu* title_ = nullptr;
};

TEST_F(TitleTest, TheRememberedEntryTakesItsRowAmongTheAddedEntries) {
    struct Case {
        bool first, third;
        int remembered, row;
    } const cases[] = {{false, false, 1, 0}, {false, false, 3, 1}, {false, false, 0, 0}, {false, false, -1, 0},
                       {true, true, 2, 2},   {true, false, 3, 2},  {false, true, 2, 1}};
    // The row counts the added entries before the remembered one: with entries 0, 1 and 3 added,
    // entry 3 is row 2. An entry that was not added, or -1, gives row 0.
    for (const Case& c : cases) {
        ASSERT_NE(Open(c.first, c.third), nullptr);
        // The cursor is set after the title is open, so the row has to be worked out on request
        // and not kept from the time of loading.
        UiTitleMenuSetCursor(c.remembered);
        EXPECT_EQ(title_->GetVisibleRow(), c.row) << c.first << c.third << " " << c.remembered;
        title_->Release();
        UiDestroyScreen(title_->handle);
        title_ = nullptr;
    }
}

TEST_F(TitleTest, DecidingAnEntrySetsTheStateOrTheQuitRequest) {
    ASSERT_NE(Open(false, false), nullptr);
    EXPECT_EQ(title_->taps[0], -1);
    // The cursor bar screen comes with the title, hidden, and goes with its release.
    const cUiFlbBase* bar = UiGetScreen(title_->cursorBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->flags & kUiScreenShown, 0u);
    EXPECT_EQ(bar->priority, 0x801001u);
    UiTitleMenuSetCursor(3);  // entry 3 is row 1 of entries 1 and 3
    // Style 2 is set so that the value read back below can only come from the decide: SetUp
    // cleared the saved one.
    AppSetConfirmStyle(2);
    title_->OnTapDecide(title_->taps[3]);
    EXPECT_EQ(AppQuitRequest, 1);
    EXPECT_EQ(title_->state, 0) << "quitting never sets the state";
    EXPECT_EQ(title_->GetVisibleRow(), 1) << "nor the remembered entry";
    EXPECT_EQ(UiTitleMenuGetChoice(), 2) << "the confirm style is saved on every decide";
    // Row 1 was remembered until now, so the change to row 0 shows that this decide, unlike
    // quitting, stores its entry.
    title_->OnTapDecide(title_->taps[1]);
    EXPECT_EQ(title_->state, 2);
    EXPECT_EQ(title_->GetVisibleRow(), 0) << "entry 1 is remembered";
    // The handle is copied before the release so that the lookup afterwards does not depend on
    // what Release leaves in the field.
    const int barHandle = title_->cursorBar;
    title_->Release();
    EXPECT_EQ(UiGetScreen(barHandle), nullptr);
}

TEST_F(TitleTest, TheTitlePictureIsTheJapaneseOneOnlyForLanguageZero) {
    // The settings are shared by the whole program. The destructor puts the language back even
    // when an ASSERT leaves the test early.
    struct Restore {
        int32_t& word;
        int32_t saved;
        ~Restore() { word = saved; }
    } const restore{AppGetSettings()->words[SettingsBlock::kLanguageWord],
                    AppGetSettings()->words[SettingsBlock::kLanguageWord]};
    // The struct is const, but its reference member still allows writing to the word it refers to.
    int32_t& language = restore.word;
    for (int32_t id : {0, 1, 12}) {
        // The language is set before the title is made, and each id gets a new title, so the
        // picture is chosen afresh every time.
        language = id;
        ASSERT_NE(Open(false, false), nullptr);
        CFlbPlayer& timeline = title_->Layout()->GetRootTimeline();
        // Excluded means left out of the timeline. Exactly one of the two pictures is excluded for
        // each id: the US one for 0, the JP one for 1 and 12.
        EXPECT_EQ(timeline.IsExcluded("IMG_Title_JP_00_Ins0000"), id != 0) << id;
        EXPECT_EQ(timeline.IsExcluded("IMG_Title_US_00_Ins0000"), id == 0) << id;
        title_->Release();
        UiDestroyScreen(title_->handle);
        title_ = nullptr;
    }
}

TEST_F(TitleTest, ASavedConfirmStyleIsAppliedOnceAtLoad) {
    // A row other than 0 is planted so that the reset by loading can be seen.
    BCmdListMemoryOf(5, 2)->row = 7;
    AppSetConfirmStyle(1);
    // The saved style differs from the current one, 1, so applying it is visible. Loading also
    // sets the saved value to -1, which stands for nothing saved.
    UiTitleMenuSetChoice(2);
    ASSERT_NE(Open(true, true), nullptr);
    EXPECT_EQ(AppGetConfirmStyle(), 2);
    EXPECT_EQ(UiTitleMenuGetChoice(), -1);
    EXPECT_EQ(BCmdListMemoryOf(5, 2)->row, 0) << "loading the title forgets the battle list's positions";
    title_->Release();
    UiDestroyScreen(title_->handle);
    // The style goes back to 1 before the second load; if the saved 2 were still applied, it would
    // show here.
    AppSetConfirmStyle(1);
    ASSERT_NE(Open(true, true), nullptr);
    EXPECT_EQ(AppGetConfirmStyle(), 1) << "forgotten after the first load";
}

TEST_F(TitleTest, TheFingerPointsFiftyRightOfTheEntryAtItsMiddle) {
    ASSERT_NE(Open(false, false), nullptr);
    cUiFlbBase* finger = UiGetScreen(title_->finger);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->flags & kUiScreenShown, 0u);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(title_->GetInstanceBounds("TAP_Ins0001", &left, &top, &right, &bottom));
    // The tap down, not the decide, brings up the finger and places it.
    title_->OnTapDown(title_->taps[1]);
    EXPECT_NE(finger->flags & kUiScreenShown, 0u);
    EXPECT_EQ(finger->offsetX, left + 50);
    EXPECT_EQ(finger->offsetY, top + (bottom - top) / 2);
    // Without this check, bounds of no height would let the middle pass for the top edge.
    EXPECT_NE(finger->offsetY, top);
    EXPECT_FALSE(Visible(title_, "COMMON_Common_anime_Cur_Bar_00_Ins0001"));
}

TEST_F(TitleTest, CornerButtonsShowAndHideTheirPictures) {
    auto* corner = Make<cUiFlbTitleRightBottomCorner>(cUiFlbTitleRightBottomCorner::kScreenId);
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    // The first argument is the state and the second the button: (1, 1) turns button 1 on, (0, 1)
    // turns it off.
    corner->SetButtonState(1, 1);
    EXPECT_TRUE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    EXPECT_EQ(corner->buttonStates[1], 1);
    corner->SetButtonState(0, 1);
    EXPECT_FALSE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    corner->SetButtonState(1, 2);  // no such button
    // The tap number is recorded as given; 7 need not belong to a picture. Pressed lasts from the
    // tap down to the decide, which stores the number in lastDecided.
    corner->OnTapDown(7);
    EXPECT_TRUE(corner->pressed);
    corner->OnTapDecide(7);
    EXPECT_FALSE(corner->pressed);
    EXPECT_EQ(corner->lastDecided, 7);
}

TEST_F(TitleTest, TheOpenHookAddsTheEntriesOfTheRequestBitsAndPutsThemInGroupOne) {
    // Bit 0 of the request adds entry 2 and bit 1 adds entry 0, while entries 1 and 3 are there in
    // each case. The value 2 thus gives entries 0, 1 and 3, a group of three.
    struct Case {
        uint8_t bits;
        bool added[4];
        int groupEntries;
    } const cases[] = {{0, {false, true, false, true}, 2},
                       {1, {false, true, true, true}, 3},
                       {2, {true, true, false, true}, 3},
                       {3, {true, true, true, true}, 4}};
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl, nullptr);
    for (const Case& c : cases) {
        // The byte has to be written before the open, since it is read while the screen is made.
        // The volume is set to 0 so that raising it can be seen.
        EmuMapWrite8(0x02000201, c.bits);
        SndSetMusicVolume(0.0f);
        UiTitleOpen();
        cUiFlbTitleMenu* title = Hooked();
        ASSERT_NE(title, nullptr) << +c.bits;
        // A tap number of 0 or more marks an added entry. The plus sign prints the byte as a
        // number and not as a character.
        for (int e = 0; e < 4; ++e) EXPECT_EQ(title->taps[e] >= 0, c.added[e]) << +c.bits << " entry " << e;
        ASSERT_NE(ctrl->Group(1), nullptr);
        EXPECT_EQ(ctrl->Group(1)->GetEntryCount(), c.groupEntries) << +c.bits;
        EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
        EXPECT_EQ(ctrl->GetGroupCursor(1), 0);
        EXPECT_FLOAT_EQ(SndGetMusicVolume(), AppVolumeFactor(0)) << "the title plays at full volume";
        // The close at the end of each pass makes the next open build a new title from the new
        // bits; an open title would keep its old entries. The controller itself stays, so ctrl
        // remains usable.
        UiTitleClose();
        EXPECT_TRUE(Titles().empty());
        EXPECT_EQ(ctrl->Group(1), nullptr) << "every group goes with the title";
    }
}

TEST_F(TitleTest, UpAndDownMoveTheCursorAlongTheEntries) {
    // Left and right belong to the title presentation, which moves between its groups
    // with them: the entries, one above the other, are walked with up and down.
    EmuMapWrite8(0x02000201, 3);
    // With both bits set there are four entries, so two presses down cannot reach the end of the
    // list.
    UiTitleOpen();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_NE(ctrl->Group(1), nullptr);
    cTapGroupCtrl::cTapGroup* group = ctrl->Group(1);
    // The group reads the program's shared button state, which is handed out as const; the test
    // writes to it in place of a real pad.
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    const auto press = [&](uint32_t buttons) {
        *state = ButtonState{};
        // A group that has not yet seen the buttons released ignores them, so each press starts
        // with one update on an empty state.
        group->Update();  // released: the group takes input from now on
        // All three fields are filled so that the press counts whichever of them the group looks
        // at.
        state->held = state->pressed = state->repeat = buttons;
        group->Update();
        *state = ButtonState{};
    };
    press(kButtonDown);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 1);
    press(kButtonDown);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 2);
    press(kButtonUp);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 1);
    press(kButtonRight);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 1) << "right is not the entries' key";
    UiTitleClose();
}

TEST_F(TitleTest, OpeningAnOpenTitleOnlyRebuildsAndReselectsItsGroup) {
    EmuMapWrite8(0x02000201, 3);
    UiTitleOpen();
    cUiFlbTitleMenu* title = Hooked();
    ASSERT_NE(title, nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Cursor and current group are moved away from what an open sets, so that the second open has
    // something to restore: group 1 with its cursor at 0.
    ctrl->SelectGroup(1, 3);
    ctrl->SetCurrentGroup(-1);
    // If the second open read the bits again, the group would shrink from four entries to two.
    EmuMapWrite8(0x02000201, 0);  // read only when the screen is made
    // Full volume belongs to making the title. Opening it again must leave this half volume alone.
    SndSetMusicVolume(0.5f);
    UiTitleOpen();
    EXPECT_EQ(Hooked(), title);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_EQ(ctrl->GetGroupCursor(1), 0);
    EXPECT_EQ(ctrl->Group(1)->GetEntryCount(), 4);
    EXPECT_FLOAT_EQ(SndGetMusicVolume(), 0.5f);
}

TEST_F(TitleTest, TheHooksReadTheDecidedEntryAndItsRowAndForgetThemWhenClosed) {
    EXPECT_EQ(UiTitleGetState(), 0);
    EXPECT_EQ(UiTitleGetChoice(), 0);
    EmuMapWrite8(0x02000201, 0);  // entries 1 and 3
    UiTitleOpen();
    cUiFlbTitleMenu* title = Hooked();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(UiTitleGetState(), 0);
    // The decide goes through the manager by screen handle and tap number, and the hooks then read
    // the result from the open title.
    mgr->DecideTap(title->handle, title->taps[1]);
    EXPECT_EQ(UiTitleGetState(), 2);
    // UiTitleGetChoice gives a row, unlike UiTitleMenuGetChoice, which gives the saved confirm
    // style.
    EXPECT_EQ(UiTitleGetChoice(), 0) << "entry 1 is the first shown";

    // The cursor is set only while the title is open.
    UiTitleSetCursor(3);
    // Entry 3 is the second of the added entries 1 and 3, so its row is 1.
    EXPECT_EQ(UiTitleGetChoice(), 1);
    UiTitleDisableInput();
    EXPECT_EQ(title->flags & kUiScreenInput, 0u);
    UiTitleEnableInput();
    EXPECT_NE(title->flags & kUiScreenInput, 0u);
    UiTitleClose();
    EXPECT_EQ(UiTitleGetState(), 0);
    EXPECT_EQ(UiTitleGetChoice(), 0);
    // With the title closed this call must change nothing. The later open adds all four entries,
    // where row and entry number agree: row 3 shows that entry 3 was kept, while row 0 would mean
    // that this call got through.
    UiTitleSetCursor(0);
    UiTitleClose();  // closed: nothing
    EmuMapWrite8(0x02000201, 3);
    UiTitleOpen();
    EXPECT_EQ(UiTitleGetState(), 0) << "a new title starts undecided";
    EXPECT_EQ(UiTitleGetChoice(), 3) << "entry 3 stayed remembered";
}

TEST_F(TitleTest, TheCornerHooksAnswerNothingEvenWithACornerScreenUp) {
    auto* corner = Make<cUiFlbTitleRightBottomCorner>(cUiFlbTitleRightBottomCorner::kScreenId);
    ASSERT_NE(corner, nullptr);
    // The screen is given a decided button, so the zeros below cannot come from there being
    // nothing to report.
    corner->taps[0] = 0;
    corner->OnTapDecide(0);
    UiTitleCornerSetButton(1, 1);
    EXPECT_EQ(corner->buttonStates[1], 0);
    EXPECT_EQ(UiTitleCornerIsFirst(), 0);
    EXPECT_EQ(UiTitleCornerIsSecond(), 0);
    EXPECT_EQ(UiTitleCornerSelected(), 0);
    // Clearing and closing must leave the screen as it was: the decided tap stays and the handle
    // still finds it.
    UiTitleCornerClearSelection();
    UiTitleCornerClose();
    EXPECT_EQ(corner->lastDecided, 0);
    EXPECT_NE(UiGetScreen(corner->handle), nullptr);
    // The other corner is a plain tap screen.
    EXPECT_NE(Make<cUiFlbTitleRightTopCorner>(cUiFlbTitleRightTopCorner::kScreenId), nullptr);
}

}  // namespace

}  // namespace title_screens_test
