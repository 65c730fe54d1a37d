// The vehicle's touch overlay over headless layouts: its screens from open to close, the
// long-press detector, the ascend and descend buttons and the blow icon's place and hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/touch_overlay.h"
#include "../ui/touch_support.h"
#include "screens/field_overlay_bridges.h"
#include "common/pending_call.h"
#include "store/virtual_pad.h"
#include "machine/memory_map.h"
#include "screens/field_overlays.h"
#include "screens/touch_move.h"
#include "ui/flb_layout.h"
#include "ui/flb_player.h"
#include "ui/screen_table.h"

namespace touch_move_test {

namespace {

using touch_test::Ev;

using touchoverlay::kBlowRow;
using touchoverlay::kCompassRow;
using touchoverlay::kGroundArrowRow;
using touchoverlay::kRdRow;

class TouchMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        EmuMapWrite16(0x02001F64, 0);
    }
    void TearDown() override { PendingReset(); }

    cUiFlbBase* Row(int row) const { return screens.One(UiScreenTable[row].id); }
    bool Live(int row) const { return !screens.All(UiScreenTable[row].id).empty(); }
    cUiFlbFieldRd* Rd() const { return dynamic_cast<cUiFlbFieldRd*>(Row(kRdRow)); }
    cUiFlbFieldBlow* Blow() const { return dynamic_cast<cUiFlbFieldBlow*>(Row(kBlowRow)); }

    // One frame of slot 0 as the host runs it: the touch update, the tap detection, the
    // screens' touch dispatch, then the detector.
    int Frame(Ev ev, float x = 0, float y = 0) {
        touch_test::Touch(ev, x, y);
        EmuUpdateTapDetect();
        screens.mgr->UpdateScreens();
        return UiTouchHoldUpdate();
    }
    // A finger down at (300, 150) (where the pad remembers it), clear of the buttons, then
    // `moves` frames that move within 50 pixels of it; the answers of each frame.
    std::vector<int> HoldStill(int moves) {
        AppVirtualPadState.downX = 300;
        AppVirtualPadState.downY = 150;
        std::vector<int> answers{Frame(Ev::kDown, 300, 150)};
        for (int i = 0; i < moves; ++i) answers.push_back(Frame(Ev::kMove, 300 + i % 2, 160));
        return answers;
    }

    touchoverlay::Overlay screens;
};

TEST_F(TouchMoveTest, OpenPutsUpTheOverlayAndCloseTakesItDown) {
    EXPECT_EQ(UiTouchMoveClose(), 0);  // closed: nothing
    EmuMapWrite16(0x02001F64, 0x0100);  // the airship: the menu icon's mode 2
    UiTouchMoveOpen();
    EXPECT_EQ(UiTouchMoveState(), 1);
    for (int row : {kBlowRow, kRdRow, kCompassRow, kGroundArrowRow, 211, 212}) EXPECT_TRUE(Live(row)) << row;
    EXPECT_EQ(Row(kGroundArrowRow)->offsetX, 240);
    EXPECT_EQ(Row(kGroundArrowRow)->offsetY, 265);
    ASSERT_NE(Blow(), nullptr);
    EXPECT_EQ(Blow()->Type(), 0);
    EXPECT_GT(Blow()->TapId(), 0) << "the get-off image is the blow icon's tap";
    EXPECT_TRUE(Live(touchoverlay::kMenuIconRow)) << "the menu icon comes with the overlay";

    const size_t live = screens.mgr->Records().size();
    UiTouchMoveOpen();  // open already: nothing
    EXPECT_EQ(screens.mgr->Records().size(), live);
    EXPECT_EQ(UiFieldCompassOpen(), nullptr) << "one compass";
    UiFieldCompassSetHeading(3);
    EXPECT_EQ(dynamic_cast<cUiFlbFieldCompass*>(Row(kCompassRow))->Heading(), 3);

    EXPECT_EQ(UiTouchMoveClose(), 0) << "the close answers the menu icon's close";
    EXPECT_EQ(UiTouchMoveState(), 0);
    for (int row : {kBlowRow, kRdRow, kCompassRow, kGroundArrowRow, 211, 212, touchoverlay::kMenuIconRow})
        EXPECT_FALSE(Live(row)) << row;
    EXPECT_EQ(UiTouchMoveClose(), 0);
    // Closed, the hooks do nothing and answer 0.
    UiGroundArrowShow();
    UiTouchRdUpdate();
    UiFieldCompassSetHeading(5);
    EXPECT_EQ(UiTouchRdIsActive() + UiTouchRdIsPressed() + UiTouchRdIsHeld(), 0);
    EXPECT_EQ(UiTouchBlowQuery(), -1);
}

TEST_F(TouchMoveTest, ALongPressIsThirtyFramesWithinTheCircle) {
    UiTouchMoveOpen();
    // Down and 28 moves: 0 every frame; the 29th move makes 30 frames.
    std::vector<int> answers = HoldStill(29);
    EXPECT_EQ(answers, [] {
        std::vector<int> v(30, 0);
        v.back() = 1;
        return v;
    }());
    EXPECT_EQ(UiTouchMoveState(), 2);
    // Past 30, leaving the circle keeps the count.
    EXPECT_EQ(Frame(Ev::kMove, 420, 300), 1);
    // Releasing the finger resets it, whatever it was.
    EXPECT_EQ(Frame(Ev::kUp, 420, 300), 0);
    EXPECT_EQ(UiTouchMoveState(), 1);
    EXPECT_EQ(Frame(Ev::kNone), 0);

    // Leaving the circle at 29 frames drops the count: that finger gives no long press,
    // a new one counts again.
    std::vector<int> early = HoldStill(28);
    EXPECT_EQ(early, std::vector<int>(29, 0));
    EXPECT_EQ(Frame(Ev::kMove, 420, 300), 0);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(Ev::kMove, 300, 160), 0) << i;
    Frame(Ev::kUp, 300, 160);
    EXPECT_EQ(HoldStill(29).back(), 1);
    Frame(Ev::kUp, 300, 160);
}

TEST_F(TouchMoveTest, AscendAndDescendButtons) {
    UiTouchMoveOpen();
    cUiFlbFieldRd* rd = Rd();
    ASSERT_NE(rd, nullptr);
    // Set-up excludes both button pictures; the taps keep their places.
    ASSERT_NE(rd->Layout(), nullptr);
    for (const char* image : {"IMG_Btn_UpDown_Up_Df_Ins0000", "IMG_Btn_UpDown_Down_Df_Ins0000"})
        EXPECT_TRUE(rd->Layout()->GetRootTimeline().IsExcluded(image)) << image;
    struct Case {
        int tap;
        int held, pressed;  // UiTouchRdIsHeld (ascend), UiTouchRdIsPressed (descend)
    } const cases[] = {{rd->AscendTap(), 1, 0}, {rd->DescendTap(), 0, 1}};
    for (const Case& c : cases) {
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_NE(UiGetTapBounds(rd->handle, c.tap, &left, &top, &right, &bottom), 0);
        const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
        AppVirtualPadState.downX = static_cast<int>(x);
        AppVirtualPadState.downY = static_cast<int>(y);
        // The button takes the touch: active, held, and no long press however long it lasts.
        touch_test::Touch(Ev::kDown, x, y);
        screens.mgr->UpdateScreens();
        EXPECT_EQ(UiTouchRdIsActive(), 1);
        EXPECT_EQ(UiTouchRdIsHeld(), c.held);
        EXPECT_EQ(UiTouchRdIsPressed(), c.pressed);
        EmuUpdateTapDetect();  // sees the activity and leaves it (the touch is not idle)
        EXPECT_EQ(EmuWasTouchForField(), 0);
        UiTouchRdUpdate();
        EXPECT_EQ(UiTouchRdIsActive(), 0);
        for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(Ev::kMove, x, y), 0) << i;
        touch_test::Touch(Ev::kUp, x, y);
        screens.mgr->UpdateScreens();
        EXPECT_EQ(UiTouchRdIsHeld() + UiTouchRdIsPressed(), 0);
        touch_test::ClearTouches();
        screens.mgr->UpdateScreens();
    }
}

TEST_F(TouchMoveTest, BlowIconHeightAndHit) {
    UiTouchMoveOpen();
    cUiFlbFieldBlow* blow = Blow();
    ASSERT_NE(blow, nullptr);
    struct Case {
        int height, y;
    } const cases[] = {{127, 56}, {0, 134}, {64, 95}};
    for (const Case& c : cases) {
        UiTouchBlowSetHeight(c.height);
        EXPECT_EQ(blow->offsetX, 240) << c.height;
        EXPECT_EQ(blow->offsetY, c.y) << c.height;
    }
    // The hit area (-24, 0, 24, 60) below the icon at (240, 134), scaled by the tap's
    // bounds; the touch's end point decides.
    struct Hit {
        int iconY;
        float x, y;
        uint8_t hit;
    } const hits[] = {{134, 240, 170, 1}, {134, 240, 100, 0}, {134, 400, 170, 0}, {0, 240, 30, 0}, {-10, 240, 30, 0}};
    for (const Hit& h : hits) {
        blow->SetPos(240, h.iconY);
        screens.mgr->UpdateScreens();  // the layout follows the position
        touch_test::Touch(Ev::kDown, h.x, h.y);
        touch_test::Touch(Ev::kUp, h.x, h.y);
        EXPECT_EQ(blow->HitTest(), h.hit) << h.iconY << " " << h.x << "," << h.y;
    }
    // The query answers a hit only after a short tap.
    blow->SetPos(240, 134);
    screens.mgr->UpdateScreens();
    EXPECT_EQ(UiTouchBlowQuery(), 0);
    touch_test::Touch(Ev::kDown, 240, 170);
    EmuUpdateTapDetect();
    touch_test::Touch(Ev::kUp, 240, 170);
    EmuUpdateTapDetect();
    EXPECT_EQ(UiTouchBlowQuery(), 1);
}

TEST_F(TouchMoveTest, BlowIconImages) {
    UiTouchMoveOpen();
    cUiFlbFieldBlow* blow = Blow();
    ASSERT_NE(blow, nullptr);
    const char* const images[] = {"IMG_Ico_blow_down_00_Ins0000", "IMG_Ico_blow_exclamation_00_Ins0000",
                                  "IMG_Ico_blow_ride_00_Ins0000"};
    const auto included = [blow, &images] {
        std::vector<int> out;
        for (const char* name : images) out.push_back(blow->Layout()->GetRootTimeline().IsExcluded(name) ? 0 : 1);
        return out;
    };
    blow->ShowOnly(2);
    EXPECT_EQ(included(), (std::vector<int>{0, 0, 1}));
    blow->SetVisibleMode(0);
    EXPECT_EQ(included(), (std::vector<int>{0, 0, 0}));
    blow->SetVisibleMode(1);
    EXPECT_EQ(included(), (std::vector<int>{0, 0, 1})) << "mode 1 brings back the shown image";
    blow->ShowOnly(3);
    EXPECT_EQ(included(), (std::vector<int>{0, 0, 0}));
    blow->ShowOnly(1);
    blow->ShowOnly(7);  // no such type: nothing
    EXPECT_EQ(included(), (std::vector<int>{0, 1, 0}));
}

}  // namespace

}  // namespace touch_move_test
