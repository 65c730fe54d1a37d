// The touch field's small buttons over headless layouts: the dash-shoes toggle and its
// three conditions, the party-change button and its availability, the play-time text,
// the left/right selector's counted frames, the virtual pad's styles and the name plate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/field_buttons_screens.h"
#include "common/pending_call.h"
#include "bridges/port_bridges.h"
#include "machine/memory_map.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_buttons.h"
#include "screens/field_overlays.h"
#include "screens/screen_factories.h"
#include "screens/virtual_pad_screen.h"
#include "ui/tap_group.h"

namespace field_buttons_test {

namespace {

using fieldbuttons::Buttons;

// The icon that is visible while the dash is on; the tests compare it with UiDashShoesIsOn.
constexpr const char* kDashIcon = "NULL_Ico_Dashoes_01_Ins0000";
// The text instance that receives the play time as hours and minutes.
constexpr const char* kTimeText = "MES_LC_num_time_Ins0000";

// The buttons are driven through free functions whose state outlives a test, so the fixture clears
// that state around each one. Its screens member is built before SetUp and destroyed after
// TearDown, so it is still there during the resets.
class FieldButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { PendingReset(); }
    void TearDown() override {
        // Without these two resets, an open button or a flag set by one test would carry over into
        // the next.
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        PendingReset();
    }
    // The controller that lets pad buttons work the touch buttons. In these tests group 4 belongs
    // to the dash shoes, 5 to the party change and 6 to the left/right selector.
    static cTapGroupCtrl& Groups() { return *UiGetTapGroupCtrl(); }

    Buttons screens;
};

// ---- dash shoes ---------------------------------------------------------------------------

TEST_F(FieldButtonsTest, DashShoesShowOnlyWhileAvailableWithoutWindowOnTheField) {
    // Opening only creates the screen. It stays hidden, with its group disabled, until an update
    // finds all three conditions met.
    UiDashShoesOpen();
    cUiFlbFieldDashoes* dash = screens.Dash();
    ASSERT_NE(dash, nullptr);
    EXPECT_FALSE(dash->ButtonShown()) << "opened hidden";
    EXPECT_FALSE(screens.Shown(UiScreenTable[fieldbuttons::kDashoesRow].id));
    EXPECT_FALSE(Groups().IsGroupEnabled(4));
    UiDashShoesOpen();  // open already: nothing
    // Counting the screens with this id shows that the second open made no duplicate.
    EXPECT_EQ(screens.All(UiScreenTable[fieldbuttons::kDashoesRow].id).size(), 1u);

    struct Case {
        int available, noWindow, field;
        bool shown;
    };
    // The middle three cases each take away one condition. The last repeats the first, to show
    // that a hidden button can return.
    const Case cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}, {1, 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << c.noWindow << c.field);
        UiDashShoesSetAvailable(c.available);
        UiDashShoesSetNoWindow(c.noWindow);
        UiDashShoesSetFieldCondition(c.field);
        // The flags are set first and weighed together here, so the checks come after the update.
        UiDashShoesUpdate();
        EXPECT_EQ(dash->ButtonShown(), c.shown);
        EXPECT_EQ(screens.Shown(UiScreenTable[fieldbuttons::kDashoesRow].id), c.shown);
        EXPECT_EQ(Groups().IsGroupEnabled(4), c.shown) << "B presses the button only while it shows";
    }
    EXPECT_TRUE(Buttons::Visible(dash, kDashIcon)) << "the dash starts on";

    // A window hides it at once; the same hide again changes nothing.
    UiDashShoesHide();
    EXPECT_FALSE(dash->ButtonShown());
    UiDashShoesHide();
    UiDashShoesShow();
    // One show undoes two hides: hiding is a state, not a count.
    EXPECT_TRUE(dash->ButtonShown());

    UiDashShoesClose();
    EXPECT_FALSE(screens.Live(fieldbuttons::kDashoesRow));
    EXPECT_FALSE(screens.Live(fieldbuttons::kDashoesEffectRow)) << "the press effect goes with its owner";
    // Closing removes the group altogether, whereas a hidden button merely has it disabled.
    EXPECT_EQ(Groups().Group(4), nullptr);
    UiDashShoesUpdate();  // closed: nothing
    EXPECT_EQ(UiDashShoesIsTouched(), 0);
}

TEST_F(FieldButtonsTest, ATapTogglesTheDashAndTheTouchIsReportedUntilCleared) {
    UiDashShoesOpen();
    // Availability alone is enough here, because the window and field conditions already hold
    // after the fixture's reset.
    UiDashShoesSetAvailable(1);
    UiDashShoesUpdate();
    cUiFlbFieldDashoes* dash = screens.Dash();
    ASSERT_NE(dash, nullptr);
    ASSERT_EQ(UiDashShoesIsOn(), 1);

    ASSERT_TRUE(screens.Down(dash->handle, dash->TapId()));
    EXPECT_EQ(UiDashShoesIsTouched(), 1) << "the tap detection sees the finger on the button";
    // Letting go decides the tap, and the decide flips the dash together with its icon.
    screens.Up();
    EXPECT_EQ(UiDashShoesIsOn(), 0);
    EXPECT_FALSE(Buttons::Visible(dash, kDashIcon));
    EXPECT_EQ(UiDashShoesIsTouched(), 0) << "the decide ends the touch";

    ASSERT_TRUE(screens.Down(dash->handle, dash->TapId()));
    // Clearing the touch takes back only the report. The press itself goes on, so the release
    // below still turns the dash on again.
    UiDashShoesClearTouched();
    EXPECT_EQ(UiDashShoesIsTouched(), 0);
    screens.Up();
    EXPECT_EQ(UiDashShoesIsOn(), 1);
    EXPECT_TRUE(Buttons::Visible(dash, kDashIcon));
}

TEST_F(FieldButtonsTest, AvailabilityResetsTheDashOnlyWhenItArrivesOrGoes) {
    // No screen is open in this test: the dash state is kept apart from the button, and OnToggle
    // stands in for the tap.
    UiDashShoesOnToggle(0);
    UiDashShoesSetAvailable(1);
    EXPECT_EQ(UiDashShoesIsOn(), 1) << "becoming available turns the dash on";
    UiDashShoesOnToggle(0);
    UiDashShoesSetAvailable(1);
    EXPECT_EQ(UiDashShoesIsOn(), 0) << "still available: the player's choice stays";
    UiDashShoesSetAvailable(0);
    EXPECT_EQ(UiDashShoesIsOn(), 1);
    // The two repeats differ: a second 1 keeps the choice that was made, but a second 0 turns the
    // dash on again.
    UiDashShoesOnToggle(0);
    UiDashShoesSetAvailable(0);
    EXPECT_EQ(UiDashShoesIsOn(), 1) << "not available: always back on";
}

TEST_F(FieldButtonsTest, TheButtonComesBackShowingTheDashAndTogglesFromThere) {
    UiDashShoesOpen();
    UiDashShoesSetAvailable(1);
    UiDashShoesUpdate();
    cUiFlbFieldDashoes* dash = screens.Dash();
    ASSERT_NE(dash, nullptr);
    ASSERT_TRUE(screens.Tap(dash->handle, dash->TapId()));
    ASSERT_EQ(UiDashShoesIsOn(), 0);
    // Away and back: losing the shoes turns the dash on again while the button is hidden.
    UiDashShoesSetAvailable(0);
    UiDashShoesUpdate();
    UiDashShoesSetAvailable(1);
    UiDashShoesUpdate();
    ASSERT_TRUE(dash->ButtonShown());
    // The tap had left the icon off and the dash came back on while the button was hidden, so the
    // icon must be brought up to date when the button returns.
    EXPECT_TRUE(Buttons::Visible(dash, kDashIcon));
    // The next tap turns off what the icon shows.
    ASSERT_TRUE(screens.Tap(dash->handle, dash->TapId()));
    EXPECT_EQ(UiDashShoesIsOn(), 0);
    EXPECT_FALSE(Buttons::Visible(dash, kDashIcon));
}

// ---- party change -------------------------------------------------------------------------

TEST_F(FieldButtonsTest, PartyChangeFollowsItsAvailabilityEachFrame) {
    EXPECT_EQ(UiPartyChangeGetState(), 0);
    EXPECT_EQ(UiPartyChangeIsPressed(), 0);
    UiPartyChangeOpen();
    cUiFlbFieldPartyChange* party = screens.Party();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->owner, party->handle);
    EXPECT_TRUE(screens.Live(fieldbuttons::kPartyChangeEffectRow));
    EXPECT_FALSE(screens.Shown(UiScreenTable[fieldbuttons::kPartyChangeEffectRow].id));
    ASSERT_NE(Groups().Group(5), nullptr) << "L and R press the button";
    // These images are switched by exclusion, which is separate from showing or hiding the whole
    // screen.
    const char* const images[] = {"IMG_Ico_PatyChange_00_Ins0000", "IMG_Btn_019_Df_Ins0000"};
    for (const char* image : images) EXPECT_TRUE(Buttons::Excluded(party, image)) << image;

    UiPartyChangeUpdate();  // nothing asked yet
    for (const char* image : images) EXPECT_TRUE(Buttons::Excluded(party, image)) << image;
    // 1 asks for the images and -1 asks for their removal. The call only leaves a request, which
    // the next update carries out.
    UiPartyChangeSetAvailable(1);
    UiPartyChangeUpdate();
    EXPECT_EQ(party->ImagesOn(), 1);
    for (const char* image : images) EXPECT_FALSE(Buttons::Excluded(party, image)) << image;
    UiPartyChangeSetAvailable(-1);
    UiPartyChangeUpdate();
    EXPECT_EQ(party->ImagesOn(), 0);
    for (const char* image : images) EXPECT_TRUE(Buttons::Excluded(party, image)) << image;

    // While a window hides it, the frame keeps it hidden.
    UiPartyChangeSetAvailable(1);
    // The request is made before the hide and the images are still off, so an update that ignored
    // the hide would turn them on here.
    UiPartyChangeHide();
    UiPartyChangeUpdate();
    EXPECT_EQ(party->ImagesOn(), 0) << "hidden: the request waits";
    EXPECT_FALSE(screens.Shown(UiScreenTable[fieldbuttons::kPartyChangeRow].id));
    // The screen is back at once, but the images need one more update, which takes up the request
    // that waited.
    UiPartyChangeShow();
    EXPECT_TRUE(screens.Shown(UiScreenTable[fieldbuttons::kPartyChangeRow].id));
    UiPartyChangeUpdate();
    EXPECT_EQ(party->ImagesOn(), 1);

    UiPartyChangeClose();
    EXPECT_FALSE(screens.Live(fieldbuttons::kPartyChangeRow));
    EXPECT_FALSE(screens.Live(fieldbuttons::kPartyChangeEffectRow));
    EXPECT_EQ(Groups().Group(5), nullptr);
    EXPECT_EQ(UiPartyChangeGetState(), 0);
}

TEST_F(FieldButtonsTest, ThePartyChangeIsPressedOnlyWhenEnabledAndShowing) {
    UiPartyChangeOpen();
    cUiFlbFieldPartyChange* party = screens.Party();
    ASSERT_NE(party, nullptr);
    const int tap = party->TapId();

    // Not enabled yet: the tap does nothing.
    ASSERT_TRUE(screens.Tap(party->handle, tap));
    EXPECT_EQ(UiPartyChangeIsPressed(), 0);

    // Enabled with its images off: held while down, never pressed.
    UiPartyChangeSetEnabled(1);
    ASSERT_TRUE(screens.Down(party->handle, tap));
    EXPECT_EQ(UiPartyChangeGetState(), 1) << "held";
    // Reset drops the held state although the finger is still down.
    UiPartyChangeReset();
    EXPECT_EQ(UiPartyChangeGetState(), 0);
    screens.Up();
    EXPECT_EQ(UiPartyChangeIsPressed(), 0);

    // With the button enabled and its images on, the same tap now counts as a press.
    UiPartyChangeSetAvailable(1);
    UiPartyChangeUpdate();
    ASSERT_TRUE(screens.Tap(party->handle, tap));
    EXPECT_EQ(UiPartyChangeIsPressed(), 1);
    // The state is 1 for a held button as well as for a pressed one; only UiPartyChangeIsPressed
    // tells them apart.
    EXPECT_EQ(UiPartyChangeGetState(), 1);
    // A press stays reported until it is cleared, so whoever acts on it has to clear it.
    UiPartyChangeClearPressed();
    EXPECT_EQ(UiPartyChangeGetState(), 0);

    // Disabled again: its tap and its pad group are off.
    UiPartyChangeSetEnabled(0);
    EXPECT_EQ(UiIsTapEnabled(party->handle, tap), 0);
    EXPECT_FALSE(Groups().IsGroupEnabled(5));
    // Enabling brings back both ways in, the tap and the pad group, which must stay in step.
    UiPartyChangeSetEnabled(1);
    EXPECT_NE(UiIsTapEnabled(party->handle, tap), 0);
    EXPECT_TRUE(Groups().IsGroupEnabled(5));
}

TEST_F(FieldButtonsTest, ASpeakerNamePlateTakesThePartyChangeAway) {
    UiPartyChangeOpen();
    UiPartyChangeSetAvailable(1);
    UiPartyChangeUpdate();
    ASSERT_EQ(screens.Party()->ImagesOn(), 1);
    EmuOpenNamePlate();
    EmuShowNamePlate(5);
    // A window's hide lets the request wait, but a plate on show cancels it. Closing the plate
    // therefore brings nothing back until availability is set anew.
    UiPartyChangeUpdate();
    EXPECT_EQ(screens.Party()->ImagesOn(), 0);
    EmuCloseNamePlate();
    UiPartyChangeUpdate();
    EXPECT_EQ(screens.Party()->ImagesOn(), 0) << "the request was dropped with the plate up";
    UiPartyChangeSetAvailable(1);
    UiPartyChangeUpdate();
    EXPECT_EQ(screens.Party()->ImagesOn(), 1);
}

TEST_F(FieldButtonsTest, OnTheTwoPartyMapsTheButtonLetsTheVirtualPadOutAndItsCloseHoldsItBack) {
    // The fixture resets only the UI and overlay bridges, so this test resets the port bridge
    // itself, before and after.
    EmuResetPortBridgeState();
    // This halfword is what puts the test on such a map. The fixture's own SetUp and TearDown do
    // not restore it, hence the 0 written at the end.
    EmuMapWrite16(0x02000082, 51);
    // The pad is held back first, so that opening the button has something to lift.
    EmuSuppressVirtualPad();
    UiPartyChangeOpen();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
    UiPartyChangeClose();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    EmuResetPortBridgeState();
    EmuMapWrite16(0x02000082, 0);
}

TEST_F(FieldButtonsTest, ThePartyChangeDelayCountsTwoCalls) {
    EXPECT_EQ(UiPartyChangeTakeDelay(), 0);
    // Starting sets up two delayed calls and each take uses one, so the answers run 1, 1, 0.
    UiPartyChangeStartDelay();
    EXPECT_EQ(UiPartyChangeTakeDelay(), 1);
    EXPECT_EQ(UiPartyChangeTakeDelay(), 1);
    EXPECT_EQ(UiPartyChangeTakeDelay(), 0);
}

// ---- play time ----------------------------------------------------------------------------

TEST_F(FieldButtonsTest, PlayTimeShowsItsTextOnTheNextUpdate) {
    struct Case {
        int count;
        const char* text;
    };
    // The count is in seconds: 3725 is 1 hour, 2 minutes and 5 seconds and gives 01:02. Seconds
    // are dropped, not rounded, so 3599 stays at 00:59. Hours neither wrap at 24 nor stop at two
    // digits: 360000 / 3600 = 100.
    const Case cases[] = {{3725, "01:02"}, {360000, "100:00"}, {0, "00:00"}, {3599, "00:59"}, {216000, "60:00"}};
    // An update does not open the screen; that takes UiPlayTimeShow.
    UiPlayTimeUpdate();  // closed: nothing
    EXPECT_FALSE(screens.Live(fieldbuttons::kTimeRow));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The first pass opens the screen and the later ones reuse it, which the count after the
        // loop confirms.
        UiPlayTimeShow(c.count);
        cUiFlbFieldTime* time = screens.Time();
        ASSERT_NE(time, nullptr);
        UiPlayTimeUpdate();
        EXPECT_EQ(time->Mode(), 1);
        EXPECT_FALSE(Buttons::Excluded(time, kTimeText));
        EXPECT_EQ(Buttons::TextOf(time, kTimeText), c.text);
    }
    EXPECT_EQ(screens.All(UiScreenTable[fieldbuttons::kTimeRow].id).size(), 1u) << "one screen";
    UiPlayTimeClose();
    EXPECT_FALSE(screens.Live(fieldbuttons::kTimeRow));
    // A new screen starts without its text until the update.
    UiPlayTimeShow(60);
    ASSERT_NE(screens.Time(), nullptr);
    // The mode is -1 until the first update sets it to 1; a reopened screen starts over and keeps
    // nothing from the closed one.
    EXPECT_EQ(screens.Time()->Mode(), -1);
    EXPECT_TRUE(Buttons::Excluded(screens.Time(), kTimeText));
    UiPlayTimeUpdate();
    EXPECT_EQ(Buttons::TextOf(screens.Time(), kTimeText), "00:01");
}

// ---- left/right selector ------------------------------------------------------------------

TEST_F(FieldButtonsTest, TheSelectorShowsOnlyInCountedFramesAndLetsGoOfGroupSix) {
    // The result is 1 for the right side and 0 for the left, so a caller that asks without an open
    // selector gets right.
    EXPECT_EQ(UiLrSelectResult(), 1) << "closed: right";
    UiLrSelectUpdate();  // closed: nothing
    UiLrSelectOpen();
    cUiFlbFieldSnake* snake = screens.Snake();
    ASSERT_NE(snake, nullptr);
    ASSERT_TRUE(screens.Live(fieldbuttons::kSnakeCursorRow));
    ASSERT_NE(Groups().Group(6), nullptr);
    EXPECT_EQ(Groups().GetGroupCursor(6), 1) << "the cursor starts on the right";
    EXPECT_EQ(UiLrSelectResult(), 1);

    // Each update call counts one frame and each frame uses one up. The caller has to keep calling
    // for as long as the selector should show.
    UiLrSelectUpdate();
    screens.Frame();
    EXPECT_TRUE(snake->Visible());
    EXPECT_TRUE(screens.Shown(UiScreenTable[fieldbuttons::kSnakeCursorRow].id));
    EXPECT_EQ(Groups().GetCurrentGroup(), 6);
    // The cursor sits on the right side.
    cUiFlbBase* cursor = screens.Row(fieldbuttons::kSnakeCursorRow);
    ASSERT_NE(cursor, nullptr);
    // 296 is the cursor's place on the right side; on the left it stands at 96, as the next test
    // checks.
    EXPECT_EQ(cursor->offsetX, 296);

    // A frame without the count: hidden, and the pad cursor goes back to nobody.
    screens.Frame();
    EXPECT_FALSE(snake->Visible());
    EXPECT_FALSE(screens.Shown(UiScreenTable[fieldbuttons::kSnakeCursorRow].id));
    EXPECT_EQ(Groups().GetCurrentGroup(), -1);
    // The result was right before, so this fails only if a tap is both taken and moves the choice
    // to the left.
    EXPECT_FALSE(screens.Tap(snake->handle, snake->LeftTap()) && UiLrSelectResult() == 0) << "no taps while hidden";

    // Counted again, it comes back.
    UiLrSelectUpdate();
    // Group 6 was let go of but not removed, so it becomes the current group again without a new
    // open.
    screens.Frame();
    EXPECT_TRUE(snake->Visible());
    EXPECT_EQ(Groups().GetCurrentGroup(), 6);
}

TEST_F(FieldButtonsTest, TappingASideChoosesItAndCloseForgetsIt) {
    UiLrSelectOpen();
    cUiFlbFieldSnake* snake = screens.Snake();
    ASSERT_NE(snake, nullptr);
    // Counts add up: five calls in advance keep the selector on show without another update
    // between the frames below.
    for (int i = 0; i < 5; ++i) UiLrSelectUpdate();  // shown for the frames of both taps
    screens.Frame();
    ASSERT_TRUE(screens.Tap(snake->handle, snake->LeftTap()));
    EXPECT_EQ(UiLrSelectResult(), 0);
    screens.Frame();  // the cursor follows the choice
    EXPECT_EQ(screens.Row(fieldbuttons::kSnakeCursorRow)->offsetX, 96);
    ASSERT_TRUE(screens.Tap(snake->handle, snake->RightTap()));
    EXPECT_EQ(UiLrSelectResult(), 1);

    UiLrSelectClose();
    EXPECT_FALSE(screens.Live(fieldbuttons::kSnakeRow));
    EXPECT_FALSE(screens.Live(fieldbuttons::kSnakeCursorRow));
    EXPECT_EQ(Groups().Group(6), nullptr);
    EXPECT_EQ(UiLrSelectResult(), 1);
    UiLrSelectClose();  // closed: nothing
}

// ---- virtual pad --------------------------------------------------------------------------

class VirtualPadTest : public FieldButtonsTest {
protected:
    // Creates the pad on first use and returns the same screen afterwards. ArrowsShown reads the
    // stored pointer directly, so a test has to call this first.
    cUiFlbFieldVirtualPad* Pad() {
        if (pad_ == nullptr) pad_ = dynamic_cast<cUiFlbFieldVirtualPad*>(UiGetScreen(UiCreateScreen(fieldbuttons::kPadRow, -1, nullptr, 0x800000)));
        return pad_;
    }
    // The arrows on show, as instance names.
    std::vector<std::string> ArrowsShown() {
        std::vector<std::string> shown;
        // 0 to 7 are the arrows of the eight directions, 10 to 13 the four of style 3. Going
        // upwards fixes the order of the names that the tests compare.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}) {
            // Pads the number to two digits: 7 gives NULL_POS_Ins0007 and 12 gives
            // NULL_POS_Ins0012.
            const std::string name = std::string("NULL_POS_Ins00") + (i < 10 ? "0" : "") + std::to_string(i);
            if (Buttons::Visible(pad_, name.c_str())) shown.push_back(name);
        }
        return shown;
    }

private:
    // Not owned by the fixture: the screen is made through UiCreateScreen and only looked up here.
    cUiFlbFieldVirtualPad* pad_ = nullptr;
};

TEST_F(VirtualPadTest, ArrowsByStyleAndDirection) {
    cUiFlbFieldVirtualPad* pad = Pad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetMode(), 0);
    struct Case {
        int style, direction;
        const char* arrow;  // null: none
    };
    // In styles 0 and 2 the direction is the arrow's number. Style 3 has arrows for the even
    // directions only, at 10 plus half the direction: 4 gives 12 and 6 gives 13, while 1 and 7
    // show none.
    const Case cases[] = {{0, 0, "NULL_POS_Ins0000"}, {0, 7, "NULL_POS_Ins0007"}, {2, 3, "NULL_POS_Ins0003"},
                          {3, 0, "NULL_POS_Ins0010"}, {3, 4, "NULL_POS_Ins0012"}, {3, 6, "NULL_POS_Ins0013"},
                          {3, 1, nullptr},            {3, 7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.direction);
        pad->SetStyle(c.style);
        // Puts an arrow up first, so the next call has one to take down, also in the two cases
        // that end with none.
        pad->ShowArrow(true, 2);  // something on show before
        pad->ShowArrow(true, c.direction);
        EXPECT_EQ(ArrowsShown(), c.arrow ? std::vector<std::string>{c.arrow} : std::vector<std::string>{});
    }
    pad->ShowArrow(false, 0);
    EXPECT_TRUE(ArrowsShown().empty());
    // The loop ends in style 3, where direction 1 has no arrow, so the style is set back before an
    // arrow is asked for.
    pad->SetStyle(0);
    pad->ShowArrow(true, 1);
    pad->ShowArrow(true, 8);  // no such direction: nothing changes
    // A direction out of range leaves the old arrow up, unlike an odd direction in style 3, which
    // clears it.
    EXPECT_EQ(ArrowsShown(), std::vector<std::string>{"NULL_POS_Ins0001"});
}

TEST_F(VirtualPadTest, ModesShowTheStylesPartsOrNothing) {
    cUiFlbFieldVirtualPad* pad = Pad();
    ASSERT_NE(pad, nullptr);
    pad->SetStyle(2);
    pad->SetStyle(4);  // ignored
    pad->SetStyle(-1);
    // The last value passed was -1, so a style kept at 2 shows that bad values are dropped, not
    // clamped to the nearest one.
    EXPECT_EQ(pad->Style(), 2);
    EXPECT_STREQ(pad->PartName(0), "IMG_Virtualpad_06_Ins0000");
    EXPECT_STREQ(pad->PartName(1), "IMG_Virtualpad_08_Ins0000");
    EXPECT_STREQ(pad->KnobName(), "NULL_POS_Ins0020");
    // This arrow is not among the names expected after mode 1, so it must not survive the change
    // of mode.
    pad->ShowArrow(true, 5);
    pad->SetMode(1);
    EXPECT_EQ(pad->GetMode(), 1);
    std::vector<std::string> shown;
    // Goes through the layout's names in their own order, so the expected list has to follow that
    // order too.
    for (const screenlayout::Instance& i : fieldbuttons::PadNames())
        if (Buttons::Visible(pad, i.name.c_str())) shown.push_back(i.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"IMG_Virtualpad_00_Ins0000", "IMG_Virtualpad_04_Ins0000",
                                               "IMG_Virtualpad_05_Ins0000", "IMG_Virtualpad_09_Ins0000",
                                               "NULL_POS_Ins0020", "IMG_pad_base_center_r_Ins0000"}))
        << "mode 1 leaves the other styles' base images as they were";
    // The centre and the knob can each be hidden on their own while the pad stays in mode 1.
    pad->ShowCentre(false);
    EXPECT_FALSE(Buttons::Visible(pad, "IMG_pad_base_center_r_Ins0000"));
    pad->ShowKnob(false);
    EXPECT_FALSE(Buttons::Visible(pad, "NULL_POS_Ins0020"));
    // Mode 0 is more thorough than mode 1: it also hides the base images that mode 1 leaves as
    // they were.
    pad->SetMode(0);
    EXPECT_EQ(pad->GetMode(), 0);
    for (const screenlayout::Instance& i : fieldbuttons::PadNames())
        EXPECT_FALSE(Buttons::Visible(pad, i.name.c_str())) << i.name;
}

// ---- name plate ---------------------------------------------------------------------------

TEST_F(FieldButtonsTest, TheNamePlateLoadsHiddenAndShowsTheSpeakersLabel) {
    const int handle = UiCreateScreen(fieldbuttons::kNamePlateRow, -1, nullptr, 0x800000);
    auto* plate = dynamic_cast<cUiFlbFieldWinName*>(UiGetScreen(handle));
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(screens.Shown(UiScreenTable[fieldbuttons::kNamePlateRow].id));
    // The input flag is set although the plate is still hidden.
    EXPECT_NE(plate->flags & kUiScreenInput, 0u);
    // The plate carries a label before a name is set, and SetName replaces it at once, with no
    // update in between.
    EXPECT_EQ(Buttons::TextOf(plate, "MES_CC_sname_Ins0000"), "sname_etou");
    plate->SetName("sname_other");
    EXPECT_EQ(Buttons::TextOf(plate, "MES_CC_sname_Ins0000"), "sname_other");
}

}  // namespace

}  // namespace field_buttons_test
