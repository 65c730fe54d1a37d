// The touch parts driven frame by frame by scripted touch slots: taps, held presses,
// drags, coasting and snapping, the scroll limits, a second finger, and the list picks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store/display.h"
#include "touch_support.h"
#include "ui/parts.h"

namespace parts_test {

namespace {

using touch_test::Ev;
using touch_test::Touch;

class PartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        touch_test::ClearTouches();
    }
    void TearDown() override { touch_test::ClearTouches(); }

    // One frame: the touch, then the part's update; answers the state it ended in.
    int Frame(CPartsFlick& part, Ev ev, float x = 0.0f, float y = 0.0f) {
        Touch(ev, x, y);
        part.Update();
        return part.state;
    }
};

// A part over the whole screen with 10-pixel rows and 1000 pixels of content.
void Whole(CPartsFlick& part) {
    part.hitX = 0;
    part.hitY = 0;
    part.hitWidth = 480;
    part.hitHeight = 320;
    part.SetBounds(0, 0, 0, 1000);
    part.SetRowPitch(10.0f);
}

class RecordingList : public CPartsMultiList {
public:
    void OnSelect(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

TEST_F(PartsTest, AShortTapGoesThroughPressedAndTapReleasedWithoutScrolling) {
    CPartsFlick part;
    Whole(part);
    struct Step {
        Ev ev;
        float x, y;
        int state;
    };
    const Step steps[] = {{Ev::kDown, 100, 100, CPartsFlick::kPressed},
                          {Ev::kMove, 103, 104, CPartsFlick::kPressed},  // less than 7 pixels
                          {Ev::kUp, 103, 104, CPartsFlick::kTapReleased},
                          {Ev::kNone, 0, 0, CPartsFlick::kIdle}};
    for (const Step& s : steps) {
        EXPECT_EQ(Frame(part, s.ev, s.x, s.y), s.state);
        EXPECT_EQ(part.scrollY, 0.0f);
    }
    EXPECT_FLOAT_EQ(part.releaseY, 104.0f);
    // Pressing outside the part waits for the release.
    part.hitHeight = 50;
    EXPECT_EQ(Frame(part, Ev::kDown, 100, 200), CPartsFlick::kPressedOutside);
    EXPECT_EQ(Frame(part, Ev::kMove, 100, 20), CPartsFlick::kPressedOutside);
    EXPECT_EQ(Frame(part, Ev::kNone), CPartsFlick::kIdle);

    // Without a view (a zero-sized window) there is no scale: a point stays as reported.
    AppSetGeometryWindowSize(0, 0);
    AppComputeViewSize();
    Frame(part, Ev::kDown, 100, 40);
    EXPECT_FLOAT_EQ(part.pressX, 100.0f);
    EXPECT_FLOAT_EQ(part.pressY, 40.0f);
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
}

TEST_F(PartsTest, APressHeldStillFor120FramesBecomesADrag) {
    CPartsFlick part;
    Whole(part);
    EXPECT_EQ(Frame(part, Ev::kDown, 50, 50), CPartsFlick::kPressed);
    for (int i = 1; i < 120; ++i) ASSERT_EQ(Frame(part, Ev::kMove, 50, 50), CPartsFlick::kPressed) << i;
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 50), CPartsFlick::kDragging);
    EXPECT_EQ(part.scrollY, 0.0f);
    EXPECT_TRUE(Frame(part, Ev::kMove, 50, 50) == CPartsFlick::kDragging && part.IsMoving());
}

TEST_F(PartsTest, ADragThatLeavesThePartCoastsWithItsLastSpeed) {
    CPartsFlick part;
    Whole(part);
    part.hitY = 50;
    part.hitHeight = 200;
    EXPECT_EQ(Frame(part, Ev::kDown, 50, 200), CPartsFlick::kPressed);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 190), CPartsFlick::kDragging);  // 10 up: the drag starts
    EXPECT_FLOAT_EQ(part.scrollY, -10.0f);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 170), CPartsFlick::kDragging);
    EXPECT_FLOAT_EQ(part.scrollY, -30.0f);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 40), CPartsFlick::kCoasting);  // left the part
    EXPECT_FLOAT_EQ(part.speed, 130.0f);
    EXPECT_FLOAT_EQ(part.scrollY, -160.0f);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 30), CPartsFlick::kCoasting);
    EXPECT_FLOAT_EQ(part.scrollY, -290.0f);  // the last speed carries on, finger or not
    EXPECT_FLOAT_EQ(part.speed, 117.0f);
}

TEST_F(PartsTest, CoastingFromSpeed10Lasts29FramesThenSnapsWithinHalfAPixel) {
    CPartsFlick part;
    Whole(part);
    part.SetBounds(0, 0, 0, 10000);
    part.SetRowPitch(16.0f);
    part.scrollY = -100.0f;
    part.state = CPartsFlick::kCoasting;
    part.speed = 10.0f;
    part.direction = 1;
    int coasting = 0;
    while (Frame(part, Ev::kNone) == CPartsFlick::kCoasting) ASSERT_LT(++coasting, 100);
    EXPECT_EQ(coasting + 1, 29);  // the 29th frame brings the speed to 0.5 or below
    EXPECT_EQ(part.state, CPartsFlick::kSnapping);
    EXPECT_FLOAT_EQ(part.snapTarget, -192.0f);
    EXPECT_NEAR(part.scrollY, -100.0f - 100.0f * (1.0f - std::pow(0.9f, 29.0f)), 1e-3);
    float previousGap = std::fabs(part.snapTarget - part.scrollY);
    int snapping = 0;
    while (Frame(part, Ev::kNone) == CPartsFlick::kSnapping) {
        const float gap = std::fabs(part.snapTarget - part.scrollY);
        EXPECT_NEAR(gap, previousGap * 0.75f, 1e-3);  // a quarter of the way each frame
        previousGap = gap;
        ASSERT_LT(++snapping, 100);
    }
    EXPECT_EQ(part.state, CPartsFlick::kIdle);
    EXPECT_EQ(part.scrollY, -192.0f);
    EXPECT_TRUE(part.IsOnRow());
    EXPECT_EQ(part.velocity, 0.0f);
}

TEST_F(PartsTest, ScrollingStopsAtTheLimitsWithHalfAPitchOfOvershoot) {
    CPartsFlick part;
    Whole(part);
    part.SetBounds(0, 0, 0, 200);  // rows from 0 down to -200
    part.ScrollBy(0.0f, 1000.0f);
    EXPECT_EQ(part.scrollY, 5.0f);
    part.ScrollBy(0.0f, -5000.0f);
    EXPECT_EQ(part.scrollY, -205.0f);
    part.SetRowPitch(0.25f);  // a pitch below 1 counts as 1
    EXPECT_EQ(part.rowPitch, 1.0f);
    EXPECT_EQ(part.Lower(), -200.5f);
    part.SetRowPitch(10.0f);

    // Coasting into either limit stops there, and the snap target stays within the rows.
    struct Case {
        int direction;
        float target;
    };
    for (const Case& c : {Case{1, -200.0f}, Case{2, 0.0f}}) {
        part.scrollY = 0.0f;
        part.state = CPartsFlick::kCoasting;
        part.speed = 50.0f;
        part.direction = c.direction;
        while (Frame(part, Ev::kNone) == CPartsFlick::kCoasting) {
        }
        EXPECT_EQ(part.state, CPartsFlick::kSnapping);
        EXPECT_EQ(part.snapTarget, c.target) << c.direction;
        EXPECT_GE(part.scrollY, -205.0f);
        EXPECT_LE(part.scrollY, 5.0f);
        while (Frame(part, Ev::kNone) == CPartsFlick::kSnapping) {
        }
        EXPECT_EQ(part.scrollY, c.target) << c.direction;
    }
    // With scrolling off the position does not move.
    part.scrollEnabled = 0;
    part.ScrollBy(0.0f, -30.0f);
    EXPECT_EQ(part.scrollY, 0.0f);
}

TEST_F(PartsTest, LiftingASecondFingerMakesNoJump) {
    CPartsFlick part;
    Whole(part);
    Frame(part, Ev::kDown, 50, 200);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 180), CPartsFlick::kDragging);
    const float afterDrag = part.scrollY;
    EXPECT_EQ(afterDrag, -20.0f);
    // A second finger comes and goes while the first holds still.
    touch_test::Queue(1, Ev::kDown, 300, 300);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 180), CPartsFlick::kDragging);
    touch_test::Queue(1, Ev::kUp, 300, 300);
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 180), CPartsFlick::kDragging);
    EXPECT_EQ(part.scrollY, afterDrag);
    // The frame the second finger is gone, the first one's point jumps (as the device
    // reports the remaining finger): the position does not.
    EXPECT_EQ(Frame(part, Ev::kMove, 50, 60), CPartsFlick::kDragging);
    EXPECT_EQ(part.scrollY, afterDrag);
    EXPECT_EQ(part.speed, 0.0f);
    // Without the second finger the same kind of move scrolls.
    Frame(part, Ev::kMove, 50, 40);
    EXPECT_EQ(part.scrollY, afterDrag - 20.0f);
}

TEST_F(PartsTest, ListTotalsAndScrollTo) {
    RecordingList list;
    list.SetVisibleRows(5);
    list.SetTotalRows(0);  // raised to 1, the total it already had: nothing to report
    EXPECT_EQ(list.totalRows, 1);
    EXPECT_TRUE(list.codes.empty());
    list.SetTotalRows(20);
    EXPECT_EQ(list.codes, std::vector<int>{2});
    list.topRow = 12;
    list.SetTotalRows(10);  // below the top row
    EXPECT_EQ(list.topRow, 5);
    list.SetTotalRows(-3);
    EXPECT_EQ(list.totalRows, 1);
    EXPECT_EQ(list.codes, (std::vector<int>{2, 2, 2}));

    list.SetTotalRows(20);
    list.SetRowPitch(10.0f);
    struct Case {
        float y;
        int top;
    };
    for (const Case& c : {Case{35.0f, 3}, Case{-50.0f, 0}, Case{1000.0f, 14}, Case{149.0f, 14}}) {
        list.ScrollTo(0, c.y);
        EXPECT_EQ(list.topRow, c.top) << c.y;
    }
    list.SetTotalRows(5);  // everything fits: the first row is the only top row
    list.ScrollTo(0, 30.0f);
    EXPECT_EQ(list.topRow, 0);

    list.SetTotalColumns(0);
    EXPECT_EQ(list.totalColumns, 1);
}

TEST_F(PartsTest, RowAndColumnPicksWithGaps) {
    RecordingList list;
    list.hitX = 10;
    list.hitY = 20;
    list.hitWidth = 200;
    list.hitHeight = 100;
    list.visibleRows = 4;
    list.rowHeight = 20;
    list.rowGap = 5;
    list.topRow = 3;
    list.visibleColumns = 3;
    list.columnWidth = 30;
    list.columnGap = 10;
    list.leftColumn = 1;
    struct Case {
        int x, y, row, column;
    };
    const Case cases[] = {
        {10, 20, 3, 1},   {40, 40, 3, 1},  // edges of the first cell are inside
        {41, 42, -1, -1},                  // both in the gaps
        {50, 45, 4, 2},   {90, 95, 6, 3},  {125, 20, 3, -1},  // past the visible columns
        {9, 50, -1, -1},  {50, 121, -1, -1},                   // outside the part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.RowAt(c.x, c.y), c.row) << c.x << "," << c.y;
        EXPECT_EQ(list.ColumnAt(c.x, c.y), c.column) << c.x << "," << c.y;
    }

    // A grid pick counts cells without gaps: column, then row within the visible grid.
    list.totalColumns = 3;
    list.SelectAt(75, 65);  // (65 - 20) / 20 = row 2, (75 - 10) / 30 = column 2
    EXPECT_EQ(list.selectedIndex, 2);
    EXPECT_EQ(list.selectedSecondIndex, 2);
    EXPECT_EQ(list.codes, std::vector<int>{0});
    list.SelectAt(75, 65);  // the same cell: nothing new
    EXPECT_EQ(list.codes.size(), 1u);
    list.OnRelease(0, 0);
    EXPECT_EQ(list.codes, (std::vector<int>{0, 1}));

    // Without a cell size nothing is picked, and the update leaves the positions alone.
    RecordingList unsized;
    unsized.hitWidth = 480;
    unsized.hitHeight = 320;
    unsized.topRow = 2;
    unsized.leftColumn = 1;
    unsized.scrollY = -50.0f;
    unsized.SelectAt(100, 100);
    EXPECT_TRUE(unsized.codes.empty());
    Touch(Ev::kNone);
    unsized.Update();
    EXPECT_EQ(unsized.topRow, 2);
    EXPECT_EQ(unsized.leftColumn, 1);
    unsized.rowHeight = 20;
    unsized.columnWidth = 30;
    unsized.scrollX = -65.0f;
    unsized.Update();
    EXPECT_EQ(unsized.topRow, 2);  // 50 / 20
    EXPECT_EQ(unsized.leftColumn, 2);
}

TEST_F(PartsTest, AListSelectsTheRowUnderAPressAndConfirmsOnTheReleaseOfADrag) {
    RecordingList list;
    Whole(list);
    list.visibleRows = 10;
    list.rowHeight = 30;
    list.totalColumns = 1;
    list.columnWidth = 480;
    Frame(list, Ev::kDown, 100, 75);
    Frame(list, Ev::kMove, 100, 76);  // pressed: the row under the finger is selected
    EXPECT_EQ(list.selectedSecondIndex, 2);
    EXPECT_EQ(list.codes, std::vector<int>{0});
    Frame(list, Ev::kMove, 100, 82);  // a drag, still on the row
    EXPECT_EQ(list.state, CPartsFlick::kDragging);
    Frame(list, Ev::kUp, 100, 82);
    Frame(list, Ev::kNone);  // released after a drag: confirmed
    EXPECT_EQ(list.codes, (std::vector<int>{0, 1}));
}

}  // namespace

}  // namespace parts_test
