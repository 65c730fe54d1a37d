// The title menu: which row a remembered entry takes among the added entries, what
// deciding an entry does, the saved confirm style applied once at load, the finger
// cursor's place; and the corner buttons.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_ui/battle_list_window.h"
#include "common/pending_call.h"
#include "common_widget_fixture.h"
#include "host/buttons.h"
#include "host/frame.h"
#include "screens/screen_factories.h"
#include "screens/title_screens.h"

namespace title_screens_test {

namespace {

using screenlayout::Instance;
using screenlayout::Names;

class TitleTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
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
                   {"MES_CC_hcamp_str_table857_Ins0000"}}},
                 {cUiFlbTitleMenu::kCursorBarId, {}},
                 {cUiFlbTitleMenu::kFingerId, {}},
                 {cUiFlbTitleRightBottomCorner::kScreenId,
                  Names({"IMG_Ico_Help_00_Ins0000", "IMG_Ico_Cup_00_Ins0000", "IMG_Ico_Cup_01_Ins0000"})}});
        UiTitleMenuClearChoice();
        UiTitleMenuSetCursor(-1);
        AppQuitRequest = 0;
    }
    void TearDown() override {
        if (title_ != nullptr) title_->Release();
        AppQuitRequest = 0;
        UiTitleMenuClearChoice();
        UiTitleMenuSetCursor(-1);
        WidgetTest::TearDown();
    }
    // As the title hooks fill it: entry 0 and 2 by the request bits, 1 and 3 always.
    cUiFlbTitleMenu* Open(bool first, bool third) {
        title_ = Make<cUiFlbTitleMenu>(cUiFlbTitleMenu::kScreenId, -1, nullptr, 0x801000);
        if (title_ == nullptr) return nullptr;
        title_->ShowFooter();
        if (first) title_->AddEntry(0);
        title_->AddEntry(1);
        if (third) title_->AddEntry(2);
        title_->AddEntry(3);
        return title_;
    }

    cUiFlbTitleMenu* title_ = nullptr;
};

TEST_F(TitleTest, TheRememberedEntryTakesItsRowAmongTheAddedEntries) {
    struct Case {
        bool first, third;
        int remembered, row;
    } const cases[] = {{false, false, 1, 0}, {false, false, 3, 1}, {false, false, 0, 0}, {false, false, -1, 0},
                       {true, true, 2, 2},   {true, false, 3, 2},  {false, true, 2, 1}};
    for (const Case& c : cases) {
        ASSERT_NE(Open(c.first, c.third), nullptr);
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
    AppSetConfirmStyle(2);
    title_->OnTapDecide(title_->taps[3]);
    EXPECT_EQ(AppQuitRequest, 1);
    EXPECT_EQ(title_->state, 0) << "quitting never sets the state";
    EXPECT_EQ(UiTitleMenuGetChoice(), 2) << "the confirm style is saved on every decide";
    title_->OnTapDecide(title_->taps[1]);
    EXPECT_EQ(title_->state, 2);
    EXPECT_EQ(title_->GetVisibleRow(), 0);
}

TEST_F(TitleTest, ASavedConfirmStyleIsAppliedOnceAtLoad) {
    BCmdListMemoryOf(5, 2)->row = 7;
    AppSetConfirmStyle(1);
    UiTitleMenuSetChoice(2);
    ASSERT_NE(Open(true, true), nullptr);
    EXPECT_EQ(AppGetConfirmStyle(), 2);
    EXPECT_EQ(UiTitleMenuGetChoice(), -1);
    EXPECT_EQ(BCmdListMemoryOf(5, 2)->row, 0) << "loading the title forgets the battle list's positions";
    title_->Release();
    UiDestroyScreen(title_->handle);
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
    title_->OnTapDown(title_->taps[1]);
    EXPECT_NE(finger->flags & kUiScreenShown, 0u);
    EXPECT_EQ(finger->offsetX, left + 50);
    EXPECT_EQ(finger->offsetY, top + (bottom - top) / 2);
    EXPECT_NE(finger->offsetY, top);
    EXPECT_FALSE(Visible(title_, "COMMON_Common_anime_Cur_Bar_00_Ins0001"));
}

TEST_F(TitleTest, CornerButtonsShowAndHideTheirPictures) {
    auto* corner = Make<cUiFlbTitleRightBottomCorner>(cUiFlbTitleRightBottomCorner::kScreenId);
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    corner->SetButtonState(1, 1);
    EXPECT_TRUE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    EXPECT_EQ(corner->buttonStates[1], 1);
    corner->SetButtonState(0, 1);
    EXPECT_FALSE(Visible(corner, "IMG_Ico_Cup_01_Ins0000"));
    corner->SetButtonState(1, 2);  // no such button
    corner->OnTapDown(7);
    EXPECT_TRUE(corner->pressed);
    corner->OnTapDecide(7);
    EXPECT_FALSE(corner->pressed);
    EXPECT_EQ(corner->lastDecided, 7);
}

}  // namespace

}  // namespace title_screens_test
