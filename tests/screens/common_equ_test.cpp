// The equipment list's cursor and finger over row states, and the event album's badge.
#include <gtest/gtest.h>

#include <string>

#include "../render/render_test_support.h"
#include "common_widget_fixture.h"
#include "store/buttons.h"
#include "screens/common_equ.h"
#include "support/test_paths.h"
#include "ui/tap_group.h"

namespace common_equ_test {

namespace {

using screenlayout::Names;

// Runs the equipment and album lists on the shared widget fixture. The key input mode is set
// through a free function and not through the list, so TearDown puts it back to 0 for the tests
// that follow.
class CommonEquTest : public widgettest::WidgetTest {
protected:
    void TearDown() override {
        AppSetKeyInputMode(0);
        WidgetTest::TearDown();
    }

};

TEST_F(CommonEquTest, TheCursorHighlightsOnlyNormalRowsAndHidingRestoresOnlyHighlightedOnes) {
    auto* list = BuildList<cUiFlbCommonEqu>(5, Names({"MES_LC_h_itm_mes_Ins0000", "MES_RC_num_Ins0000",
                                                  "MES_LC_hcamp_str_table588_Ins0000"}));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->fingerHandle, -1);
    cUiFlbBase* finger = UiGetScreen(list->fingerHandle);
    // The finger is a screen of its own, three priority steps above the list it points into.
    EXPECT_EQ(finger->priority, list->priority + 3);
    // Entry 400 is far beyond the five rows and still enabled: this list does not check the index
    // against its row count.
    EXPECT_TRUE(list->IsItemEnabled(400));

    // The row is disabled before the cursor reaches it. The finger still appears there, but
    // neither showing nor hiding the cursor may change the row's state, or the row would come back
    // as normal.
    list->SetRowDisabled(1);
    list->SetCursor(1);
    list->ShowCursor();
    EXPECT_EQ(State(list, 1), kUiRowDisabled) << "a disabled row stays grey under the cursor";
    EXPECT_NE(finger->flags & kUiScreenShown, 0u);
    list->HideCursor();
    EXPECT_EQ(State(list, 1), kUiRowDisabled);
    EXPECT_EQ(finger->flags & kUiScreenShown, 0u);

    list->SetCursor(0);
    list->ShowCursor();
    EXPECT_EQ(State(list, 0), kUiRowHighlighted);
    list->HideCursor();
    EXPECT_EQ(State(list, 0), kUiRowNormal);

    // The finger follows the row cursor.
    list->OnCursorPlaced(1, 33, 44);
    EXPECT_EQ(finger->offsetX, 33);
    EXPECT_EQ(finger->offsetY, 44);

    // Indexes no row shows change nothing.
    for (int n : {-1, 5, 40}) list->SetRowDisabled(n);
    EXPECT_EQ(State(list, 4), kUiRowNormal);
    EXPECT_EQ(State(list, 0), kUiRowNormal);
}

TEST_F(CommonEquTest, ARowKindSwapsNameAndCountForItsOwnFixedLabel) {
    auto* list = BuildList<cUiFlbCommonEqu>(3, Names({"MES_LC_h_itm_mes_Ins0000", "MES_RC_num_Ins0000",
                                                  "MES_LC_hcamp_str_table588_Ins0000"}));
    ASSERT_NE(list, nullptr);
    // Row screens are kept by slot, so the entry index has to be turned into a slot first.
    cUiFlbBase* row = list->RowScreen(UiListSlotOf(list, 1));
    ASSERT_NE(row, nullptr);
    const char* kLabel = "MES_LC_hcamp_str_table588_Ins0000";
    struct Case {
        int kind;
        const char* message;
    } const cases[] = {{1, "hcamp_str_table847"}, {2, "hcamp_str_table588"}};
    for (const Case& c : cases) {
        list->SetRowKind(1, c.kind);
        EXPECT_FALSE(Visible(row, "MES_LC_h_itm_mes_Ins0000")) << c.kind;
        EXPECT_FALSE(Visible(row, "MES_RC_num_Ins0000")) << c.kind;
        EXPECT_TRUE(Visible(row, kLabel)) << c.kind;
        const CFlbShapeRecord* record = row->FindInstance(kLabel);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(std::string(record->label).find(c.message), std::string::npos) << c.kind << " " << record->label;
    }
    // Kind 0 undoes both swaps: name and count return and the fixed label goes.
    list->SetRowKind(1, 0);
    EXPECT_TRUE(Visible(row, "MES_LC_h_itm_mes_Ins0000"));
    EXPECT_TRUE(Visible(row, "MES_RC_num_Ins0000"));
    EXPECT_FALSE(Visible(row, kLabel));
}

// ResumeForPad acts only when key input is on and another group than the list's own, 2, is
// current. The calls below fail one condition at a time before meeting both.
TEST_F(CommonEquTest, ResumingForThePadHidesTheCursorAndUnlocksUnlessTheListGroupIsCurrent) {
    auto* list = BuildList<cUiFlbCommonEqu>(4, Names({"MES_LC_h_itm_mes_Ins0000"}));
    ASSERT_NE(list, nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    ASSERT_NE(ctrl, nullptr);
    list->SetCursor(2);
    list->ShowCursor();
    ASSERT_EQ(State(list, 2), kUiRowHighlighted);

    AppCreateInputObjects();  // touch input until a key is used
    // Group 1 is not the list's own, so only the touch input mode can be what stops this first
    // call.
    ctrl->SetCurrentGroup(1);
    list->ResumeForPad();
    EXPECT_EQ(list->cursorVisible, 1) << "touch input: nothing";
    AppSetKeyInputMode(1);
    ctrl->SetCurrentGroup(2);
    list->ResumeForPad();
    EXPECT_EQ(list->cursorVisible, 1) << "the list's own group is current";
    ctrl->SetCurrentGroup(1);
    // Both conditions hold now: the cursor is hidden, the select hooks are switched off and the
    // highlighted row 2 returns to normal.
    list->ResumeForPad();
    EXPECT_EQ(list->cursorVisible, 0);
    EXPECT_EQ(list->selectHooksEnabled, 0);
    EXPECT_EQ(State(list, 2), kUiRowNormal);
    ctrl->SetCurrentGroup(-1);
}

TEST_F(CommonEquTest, TheAlbumLoadsItsBadgeOnceAndNeverGreysARow) {
    // The picture must be in the data folder before the list is built, since the badge is expected
    // to be loaded as soon as BuildList returns.
    render_test::WriteFile(folder.Path("Graphic/Ui/ICON/Ico_New_00.png"),
                           render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "effects" / "quarter.png"));
    auto* album = BuildList<cUiFlbCommonEventAlbum>(3, Names({"MES_LC_num_Ins0000", "MES_LC_albumtitle_mes_Ins0000",
                                                         "NULL_FACE_S_Ins0000", "NULL_IMG_Ico_New_00_Ins0000"}));
    ASSERT_NE(album, nullptr);
    const cPng* badge = album->Badge();
    ASSERT_NE(badge, nullptr);
    // Repeats the set-up with the same parent and the same three rows. Comparing pointers shows
    // that the picture was kept and not loaded anew.
    UiCommonItemSetup setup;
    setup.areaScreen = setup.barScreen = listParent;
    setup.visibleRows = 4;
    setup.rows = 3;
    album->SetUpList(UiGetScreen(listParent), album->handle, setup);
    EXPECT_EQ(album->Badge(), badge) << "a second set-up reuses the picture";

    album->SetRowDisabled(1);
    EXPECT_EQ(State(album, 1), kUiRowNormal);
    // In select mode 2 SetCursor highlights the row by itself, with no ShowCursor call.
    album->SetSelectMode(2);
    album->SetCursor(1);
    EXPECT_EQ(State(album, 1), kUiRowHighlighted);
    album->SetAllRowsNormal();
    EXPECT_EQ(State(album, 1), kUiRowNormal);

    // A locked entry shows neither face nor badge.
    cUiFlbBase* row = album->RowScreen(UiListSlotOf(album, 2));
    ASSERT_NE(row, nullptr);
    // The row is marked new and its face checked as visible first, so that locking has something
    // to hide.
    album->SetRowNew(2, true);
    ASSERT_TRUE(Visible(row, "NULL_FACE_S_Ins0000"));
    album->SetRowLocked(2, 3);
    EXPECT_FALSE(Visible(row, "NULL_FACE_S_Ins0000"));
    EXPECT_FALSE(Visible(row, "NULL_IMG_Ico_New_00_Ins0000"));
}

}  // namespace

}  // namespace common_equ_test
