// The player's control of the flying vehicle and the mount, and the landing request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/navigation_screens.h"
#include "store/controllers.h"
#include "screens/field_navigation.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "support/flight_fixture.h"
#include "support/touch_overlay.h"

namespace vehicle_control_test {

namespace {

using namespace flight;

// Drives WmControlVehicle one frame at a time and WmRequestLanding directly, then checks the work
// RAM, the touch overlay and the script state they leave. A test sets the pad word, the vehicle
// kind and whatever terrain or world it needs, calls the routine, and compares speed, turn rate,
// climb rate, heading and position. The frame routine also opens and closes the overlay screens
// and passes on a dismount or blow-icon request as a landing request. Strafing depends on touch
// state built up beforehand: the overlay has to be open before a finger is held on the field.
constexpr uint32_t kLocks = 0x0200001E, kKind = 0x02000020, kSpeed = 0x02000026, kClimb = 0x0200002D,
                   kAltitude = 0x0200002F, kProps = 0x020000C2, kLeave = 0x02000019;
// Direction bits sit in the high byte of the pad word, which is why the strafe test can build its
// combinations as mask << 8.
constexpr uint32_t kRight = 0x0100, kLeft = 0x0200, kDown = 0x0400, kUp = 0x0800, kA = 0x0080, kB = 0x8000;

class VehicleControlTest : public FlightFixture {
protected:
    void SetUp() override {
        UiFlags = 0;
        FlightFixture::SetUp();
        // Kind 1 is the default for these tests; those about the mount switch to kind 2, and the
        // landing cases also use kind 4.
        SetB(kKind, 1);
    }
    // Rates change by a fixed step per call, so the frame count gives the expected total directly.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) WmControlVehicle();
    }
};

TEST_F(VehicleControlTest, SpeedClimbsToItsLimitAndStaysThere) {
    SetPad(kUp);
    // Up adds 0x40 a frame: 31 frames give 0x7C0 and the 32nd reaches the limit 0x800, which the
    // 33rd must not pass.
    Frames(31);
    EXPECT_EQ(W(kSpeed), 0x7C0);
    Frames(1);
    EXPECT_EQ(W(kSpeed), 0x800);
    Frames(1);
    EXPECT_EQ(W(kSpeed), 0x800);
    SetPad(0);
    // Without Up the speed falls twice as fast, by 0x80 a frame, so 16 frames use up 0x800.
    Frames(16);
    EXPECT_EQ(W(kSpeed), 0);
    Frames(1);
    EXPECT_EQ(W(kSpeed), 0) << "no lower than 0";
    // The mount accelerates with Up or A up to 0x200.
    SetB(kKind, 2);
    SetPad(kA);
    // The mount's step is also 0x40: 7 frames give 0x1C0, the 8th reaches 0x200 and the 9th is
    // held there.
    Frames(7);
    EXPECT_EQ(W(kSpeed), 0x1C0);
    Frames(2);
    EXPECT_EQ(W(kSpeed), 0x200);
}

TEST_F(VehicleControlTest, TurnRateStepsLimitsAndDecaysByVehicle) {
    // Left raises the rate and Right lowers it, by 0x20 a frame up to 0x200 either way. With no
    // key, kind 1 moves back by 0x10 and the mount by 0x20. Kind 1 stops at 0 from the positive
    // side but not from the negative one, so -0x08 becomes 0x08.
    const struct {
        uint32_t kind;
        int32_t rate;
        uint32_t pad;
        int32_t after;
    } cases[] = {
        {1, 0x08, 0, 0},
        {1, -0x08, 0, 0x08},
        {1, 0x100, 0, 0xF0},
        {1, -0x1F0, kRight, -0x200},
        {1, -0x200, kRight, -0x200},
        {1, 0x1F0, kLeft, 0x200},
        {1, 0, kRight | kLeft, -0x20},  // Right is tested first
        {2, 0x60, 0, 0x40},
        {2, 0x10, 0, -0x10},  // the mount's return has no stop at 0
        {2, -0x10, 0, 0x10},
        {2, 0x1F0, kLeft, 0x200},
        {2, 0, kRight | kLeft, -0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.rate << " " << c.pad);
        SetB(kKind, c.kind);
        SetTurnRate(c.rate);
        SetPad(c.pad);
        WmControlVehicle();
        EXPECT_EQ(TurnRate(), c.after);
    }
    // From its own steps the mount's rate comes back to exactly 0.
    SetB(kKind, 2);
    SetTurnRate(0);
    SetPad(kLeft);
    // Five steps of 0x20 make 0xA0, a multiple of the mount's return step, so five idle frames
    // land on 0 without crossing it.
    Frames(5);
    SetPad(0);
    Frames(5);
    EXPECT_EQ(TurnRate(), 0);
}

TEST_F(VehicleControlTest, ClimbRateFollowsTheRdPadWithinItsLimits) {
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    ASSERT_TRUE(overlay.Press(false));  // descend
    // Descending subtracts 0x20 a frame: 16 frames give -0x200, stored as 0xFE00, and the 17th
    // checks the limit.
    Frames(16);
    EXPECT_EQ(W(kClimb), 0xFE00);
    Frames(1);
    EXPECT_EQ(W(kClimb), 0xFE00);
    overlay.Release();
    ASSERT_TRUE(overlay.Press(true));  // ascend
    // From -0x200 to 0x200 is 0x400, or 32 steps of 0x20.
    Frames(32);
    EXPECT_EQ(W(kClimb), 0x200);
    overlay.Release();
    // With neither arrow pressed the rate shrinks by 0x10, so 0x18 becomes 0x08. That remainder is
    // smaller than a step and is left alone.
    SetW(kClimb, 0x18);
    Frames(1);
    EXPECT_EQ(W(kClimb), 0x08);
    Frames(1);
    EXPECT_EQ(W(kClimb), 0x08) << "a rate below 0x10 stays";
}

TEST_F(VehicleControlTest, HeadingNudgesWrapAtBothEnds) {
    // A nudge is two degrees and needs the direction together with its extra bit: 358 + 2 wraps to
    // 0 and 1 - 2 wraps to 359. Bit 0x20 alone does nothing, and both pairs at once cancel out.
    const struct {
        uint32_t heading, pad, after;
    } cases[] = {
        {358, kLeft | 0x20, 0}, {1, kRight | 0x10, 359}, {100, 0x20, 100}, {100, kLeft | 0x20 | kRight | 0x10, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        SetHeading(c.heading);
        SetPad(c.pad);
        WmControlVehicle();
        EXPECT_EQ(Heading(), c.after);
    }
}

TEST_F(VehicleControlTest, OverlayUpkeepRunsInOrderAndTheLongPressIsAskedTwiceInWorld1) {
    touchoverlay::Overlay overlay;
    SetW(kAltitude, 0x4000);
    SetHeading(123);
    WmControlVehicle();
    // The overlay is up: the compass at the heading, the blow icon at the altitude's
    // height, the ground arrow hidden while no long press steers.
    EXPECT_EQ(UiTouchMoveState(), 1);
    auto* compass = dynamic_cast<cUiFlbFieldCompass*>(overlay.One(UiScreenTable[touchoverlay::kCompassRow].id));
    ASSERT_NE(compass, nullptr);
    EXPECT_EQ(compass->Heading(), 123);
    ASSERT_NE(overlay.Blow(), nullptr);
    // The altitude's high byte sets the height: 0x40 * 78 / 127 is 39 in integer arithmetic, so
    // the icon sits at 134 - 39 = 95.
    EXPECT_EQ(overlay.Blow()->offsetY, 134 - 0x40 * 78 / 127);
    EXPECT_FALSE(overlay.Shown(UiScreenTable[touchoverlay::kGroundArrowRow].id));
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1) << "the icon opened and enabled";
    EXPECT_EQ(UiNaviHintGetState(), 1);
    EXPECT_EQ(UiNaviMapIsActive(), 1);
    // A finger held 28 frames: one more ask in the first world leaves it short of a long
    // press; in the second world with Up held the encounter asks again, which completes it.
    touchoverlay::Overlay::HoldOnField(28);
    WmControlVehicle();
    EXPECT_EQ(UiTouchMoveState(), 1);
    // Lifting the finger ends the first hold, so the second one starts counting afresh instead of
    // adding to it.
    overlay.FieldFrame(touch_test::Ev::kUp);
    touchoverlay::Overlay::HoldOnField(28);
    SetWorld(1);
    SetPad(kUp);
    WmControlVehicle();
    EXPECT_EQ(UiTouchMoveState(), 2);
}

TEST_F(VehicleControlTest, StrafeMovesRelativeToTheHeadingWithTheSpeedDecaying) {
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    touchoverlay::Overlay::HoldOnField(29);  // the vehicle's ask completes a long press
    SetW(kSpeed, 0x100);
    SetHeading(0);
    SetW(0x0200003C, 0x1000);
    SetW(0x02000040, 0x1000);
    // Strafing ignores the current speed for the distance moved; the sine alone sets the step,
    // while the speed still decays by 0x80.
    SetPad(kUp | kRight);  // heading + 315: ahead and to the right
    WmControlVehicle();
    // 2 x floor(255 sin 45) = 360 in 1/256 pixel on each axis.
    EXPECT_EQ(EmuMapRead32(0x02000033), 0x080800u + 360);
    EXPECT_EQ(EmuMapRead32(0x02000037), 0x080800u - 360);
    EXPECT_EQ(W(0x0200003C), 0x1000 + 360);
    EXPECT_EQ(W(0x02000040), 0x1000 - 360);
    EXPECT_EQ(W(kSpeed), 0x80);
    EXPECT_TRUE(overlay.Shown(UiScreenTable[touchoverlay::kGroundArrowRow].id)) << "a long press shows the ground arrow";
    // Past pixel 4095 the coordinate wraps at 4096.
    SetPosition(4095, 0x808, 0x80);
    SetPad(kRight);  // heading + 270: toward larger x, 510/256 pixel
    WmControlVehicle();
    EXPECT_EQ(PixelX(), 1u);
    EXPECT_EQ(B(0x02000033), 0x7E);
}

TEST_F(VehicleControlTest, StrafeWithUpAndDownMovesNothingButStillDecays) {
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    touchoverlay::Overlay::HoldOnField(29);  // the vehicle's ask completes a long press
    // Masks 12 to 15 are Up and Down together with no side key, Right, Left, or both. During a
    // long press the side keys do not turn the vehicle either, so the turn rate falls from 0x100
    // to 0xF0 in all four cases.
    for (uint32_t mask = 12; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        SetPosition(0x808, 0x808);
        SetW(kSpeed, 0x100);
        SetTurnRate(0x100);
        SetPad(mask << 8);
        WmControlVehicle();
        EXPECT_EQ(EmuMapRead32(0x02000033), 0x080800u);
        EXPECT_EQ(EmuMapRead32(0x02000037), 0x080800u);
        EXPECT_EQ(W(kSpeed), 0x80);
        EXPECT_EQ(TurnRate(), 0xF0);
    }
}

TEST_F(VehicleControlTest, StrafeLookupTakesAStoredHeadingModulo360) {
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    touchoverlay::Overlay::HoldOnField(29);  // the vehicle's ask completes a long press
    SetPad(kUp);
    SetHeading(80);
    WmControlVehicle();
    // The step taken at heading 80 serves as the reference, so the second run has to start again
    // from the same position.
    const uint32_t x = EmuMapRead32(0x02000033), y = EmuMapRead32(0x02000037);
    SetPosition(0x808, 0x808);
    SetHeading(800);  // 800 - 360 = 440, read as 80
    WmControlVehicle();
    EXPECT_EQ(EmuMapRead32(0x02000033), x);
    EXPECT_EQ(EmuMapRead32(0x02000037), y);
    // This word holds the reduced angle used for the lookup, 440 - 360 = 80, not the stored
    // heading.
    EXPECT_EQ(W(0x02000058), 80);
}

TEST_F(VehicleControlTest, FieldMenuStartsTheMenuScriptUnlessALeaveIsPending) {
    touchoverlay::Overlay overlay;
    // The planted bytes are a little-endian script address whose bank is counted from 0xFA: 34 12
    // 01 becomes 0xFB1234.
    RomImageSandbox::Plant(0x0875BDE6, "341201");
    SetW(kAltitude, 0x2345);
    SetHeading(77);
    SetW(0x020000ED, 0x99);
    InputDevicesGet()->Keyboard().State().Set(3, true);  // the menu icon's button
    // The low byte is 0 here, so a test of that byte alone would let the menu through.
    SetW(kLeave, 0x0100);  // the whole word counts
    WmControlVehicle();
    EXPECT_FALSE(ScriptRuns());
    SetW(kLeave, 0);
    WmControlVehicle();
    EXPECT_EQ(ScriptPointer(), 0xFB1234u);
    EXPECT_EQ(W(0x020000ED), 0);
    EXPECT_EQ(B(0x020000E7), 0x41);
    EXPECT_EQ(W(0x020011F4), 0x2345);
    // The heading is saved with bit 15 set, next to the altitude in the following word.
    EXPECT_EQ(W(0x020011F2), 0x8000 | 77);
    EXPECT_EQ(UiTouchMoveState(), 0) << "the overlay closed for the menu";
    EXPECT_FALSE(overlay.Live(touchoverlay::kCompassRow));
    for (int row : {237, 238, 239}) EXPECT_FALSE(overlay.Live(row)) << "the map's markers closed";
    // The button was pressed on the shared input device, so it is released here rather than left
    // down for the next test.
    InputDevicesGet()->Keyboard().State().Clear();
}

TEST_F(VehicleControlTest, AerialEncounterOnlyWhenEveryConditionHolds) {
    // The planted word reads as 0x0155 and is expected at 0x020011E0 once the battle starts.
    RomImageSandbox::Plant(0x087FF88E + 0x174, "5501");
    // Spots are compared in blocks of 64 pixels: 0x808 >> 6 is 0x20.
    const uint32_t block = 0x808 >> 6;
    // The first row meets all the conditions, and each later row breaks just one of them, so a
    // wrong result names the condition that was missed.
    const struct {
        const char* what;
        uint32_t world, pad, noEncounter;
        int holdOnSecondAsk;
        uint32_t spotX;
        bool battle;
    } cases[] = {
        {"all hold", 1, kUp, 0, 0, block, true},
        {"world 0", 0, kUp, 0, 0, block, false},
        {"no Up", 1, kRight, 0, 0, block, false},
        {"long press", 1, kUp, 0, 1, block, false},
        {"suppressed", 1, kUp, 1, 0, block, false},
        {"elsewhere", 1, kUp, 0, 0, block + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        touchoverlay::Overlay overlay;
        UiTouchMoveOpen();
        PendingReset();
        // 28 frames held: the second ask of the frame completes a long press.
        if (c.holdOnSecondAsk != 0) touchoverlay::Overlay::HoldOnField(28);
        SetB(0x02001F64, c.world);
        SetPad(c.pad);
        SetB(0x02001DD2, c.noEncounter);
        // The spots are pairs of x and y words. With the first pair at block 0x10, a battle can
        // come only from looking further, at the second pair.
        SetW(0x02000B00, 0x10);  // first spot elsewhere
        SetW(0x02000B02, 0x10);
        SetW(0x02000B04, c.spotX);
        SetW(0x02000B06, block);
        SetW(kSpeed, 0x100);
        SetW(kClimb, 0x40);
        // Work RAM carries over between rows, so the result fields are cleared to keep an earlier
        // battle from passing for a new one.
        SetW(0x020011E0, 0);
        SetB(0x020011F6, 0);
        SetB(0x020011FA, 0);
        WmControlVehicle();
        EXPECT_EQ(W(0x020011E0) == 0x0155, c.battle);
        EXPECT_EQ(B(0x020011F6) == 0x22, c.battle);
        EXPECT_EQ(B(0x020011FA) == 0x01, c.battle);
        if (c.battle) {
            EXPECT_EQ(W(0x020011E2), 0x29);
            EXPECT_EQ(B(0x020011E4), 0);
            // Up is held, so without the encounter the speed would have grown from 0x100; zero
            // shows that the encounter stopped the vehicle.
            EXPECT_EQ(W(kSpeed), 0);
            EXPECT_EQ(W(kClimb), 0);
        }
    }
}

TEST_F(VehicleControlTest, AerialEncounterClosesTheNavigationMapMarkers) {
    RomImageSandbox::Plant(0x087FF88E + 0x174, "5501");
    navscreens::Screens screens;
    // The markers are opened directly, and the check on marker 2 proves that there was something
    // for the encounter to close.
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    ASSERT_NE(screens.Marker(2), nullptr);
    const uint32_t block = 0x808 >> 6;
    SetB(0x02001F64, 1);
    SetPad(kUp);
    SetW(0x02000B00, block);
    SetW(0x02000B02, block);
    SetW(kSpeed, 0x100);
    WmControlVehicle();
    ASSERT_EQ(W(0x020011E0), 0x0155) << "the encounter started";
    for (int n = 0; n < 3; ++n) EXPECT_EQ(screens.Marker(n), nullptr) << n;
}

TEST_F(VehicleControlTest, BlowIconTapClosesTheOverlayOnlyWhereALandingIsAllowed) {
    touchoverlay::Overlay overlay;
    UiTouchMoveOpen();
    overlay.TapBlow();
    // Terrain bit 1 refuses kind 1 a landing. The tap must then leave the overlay open, or the
    // player would be flying without controls.
    SetW(kProps, 0x0002);
    SetW(kSpeed, 0x100);
    WmControlVehicle();
    EXPECT_EQ(UiTouchMoveState(), 1);
    EXPECT_EQ(B(kLeave), 0) << "the request is refused there";
    SetW(kProps, 0x0004);
    // The icon is tapped again for the second attempt, now over terrain that allows landing.
    overlay.TapBlow();
    WmControlVehicle();
    EXPECT_EQ(UiTouchMoveState(), 0) << "the overlay closed";
    EXPECT_EQ(UiNaviMapIsActive(), 0) << "the map closed";
    EXPECT_EQ(B(kLeave), 3);
    EXPECT_EQ(W(kLocks) & 1, 1);
}

TEST_F(VehicleControlTest, MountDismountsWithBAndNotForABlowIconThatIsNotThere) {
    SetB(kKind, 2);
    SetW(kProps, 0x0004);
    WmControlVehicle();  // the blow icon screen does not exist: its query answers -1
    EXPECT_EQ(B(kLeave), 0);
    SetPad(kB);
    WmControlVehicle();
    EXPECT_EQ(B(kLeave), 3);
    EXPECT_EQ(UiFieldMenuIconHandle(), 0) << "the icon closed";
    // The pad word is stored even in the frame that dismounts.
    EXPECT_EQ(W(0x02000031), kB);
}

// The mount's dismount by the blow icon: the landing is asked for, the icon closes, and the
// navigation map stays up without its size taps and corners.
TEST_F(VehicleControlTest, MountBlowIconTapLandsAndStripsTheNavigationMap) {
    navscreens::Screens screens;
    // The icon's screen needs a layout row with its images, which this test writes itself; in the
    // test above the screen does not exist and its query answers -1.
    ASSERT_TRUE(screenlayout::WriteRows(screens.folder, {{touchoverlay::kBlowRow,
                                                          {{"IMG_Ico_blow_down_00_Ins0000", 0, 0},
                                                           {"IMG_Ico_blow_exclamation_00_Ins0000", 0, 0},
                                                           {"IMG_Ico_blow_ride_00_Ins0000", 0, 0},
                                                           {"IMG_Ico_Blow_Pop_00_Ins0000", 0, 0}}}}));
    EmuResetFieldOverlayBridgeState();
    SetB(kKind, 2);
    SetW(kProps, 0x0004);
    EmuOpenBlowIcon();
    EmuSetBlowIconValue(2);
    WmControlVehicle();
    cUiFlbFieldNaviMap* map = screens.Map();
    ASSERT_NE(map, nullptr);
    EXPECT_GT(map->taps[0], 0) << "the map opened with its size tap";
    EXPECT_TRUE(navscreens::Screens::Visible(map, "IMG_Navimap_Corner_01_Ins0000"));
    // One frame without a tap must not dismount, so the 3 seen later comes from the tap.
    EXPECT_EQ(B(kLeave), 0);

    EmuSetBlowIconPos(240, 134);
    EmuSetBlowIconParams(-24, 0, 24, 60);
    screens.mgr->UpdateScreens();
    // The finger goes down and comes up in separate frames at the same point, 36 below the icon's
    // position; the next control frame then acts on the tap.
    touchoverlay::Overlay::FieldFrame(touch_test::Ev::kDown, 240, 170);
    touchoverlay::Overlay::FieldFrame(touch_test::Ev::kUp, 240, 170);
    WmControlVehicle();
    EXPECT_EQ(B(kLeave), 3) << "the landing was asked for";
    EXPECT_EQ(EmuQueryBlowIcon(), -1) << "the icon closed";
    // The same map object has to remain: closing and reopening it would also bring back the size
    // taps and corners that are checked next.
    EXPECT_EQ(screens.Map(), map) << "the map stays";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(map->taps[i], 0) << i;
    EXPECT_FALSE(navscreens::Screens::Visible(map, "IMG_Navimap_Corner_01_Ins0000"));
    EmuResetFieldOverlayBridgeState();
}

TEST_F(VehicleControlTest, HideRequestIsTakenOnceAndThePadKept) {
    // Bit 0 is the request and is cleared once taken; bit 1 beside it has to survive, so 0x03
    // becomes 0x02.
    SetB(0x020011F6, 0x03);
    SetPad(0x1234);
    UiFlags = 0xFF;
    WmControlVehicle();
    EXPECT_EQ(B(0x020011F6), 0x02);
    EXPECT_EQ(UiFlags, 0xFCu) << "the blow-icon requests are cleared, nothing else";
    EXPECT_EQ(W(0x02000031), 0x1234);
}

// ---- landing request ---------------------------------------------------------------------

TEST_F(VehicleControlTest, LandingRequestByVehicleTerrainWorldAndPlace) {
    // Both script addresses are stored low byte first with a bank counted from 0xFA: 11 22 01
    // becomes 0xFB2211 and 33 44 02 becomes 0xFC4433.
    RomImageSandbox::Plant(0x0875BDF2, "112201");
    RomImageSandbox::Plant(0x0875BDEF, "334402");
    enum Outcome { kNothing, kLanded, kScript15, kScript14, kEnterE3, kEnterE5 };
    // The rows fix the order of the tests as well as their results. Bit 1 stops kind 1 before the
    // entrance is considered, and bit 13 lands there even inside the entrance area, setting flag
    // 443. The entrance to 0xE3 takes x 0x310 and y 0x50 but no longer x 0x360 or y 0xB0.
    const struct {
        const char* what;
        uint32_t kind, world, props, x, y;
        bool worldFlag, portFlag;
        Outcome outcome;
        bool flag443;
    } cases[] = {
        {"no landing here", 1, 0, 0x0002, 0x320, 0x60, true, false, kNothing, false},
        {"world 0 bit 15 lands", 1, 0, 0x8000, 0x808, 0x808, false, false, kLanded, false},
        {"world 1 bit 15 script", 1, 1, 0x8000, 0x808, 0x808, false, false, kScript15, false},
        {"world 1 bit 14 script", 1, 1, 0x4000, 0x808, 0x808, false, false, kScript14, false},
        {"bit 13 wins over the entrance", 1, 0, 0x2000, 0x320, 0x60, true, false, kLanded, true},
        {"entrance 0xE3", 1, 0, 0x0004, 0x310, 0x50, true, false, kEnterE3, false},
        {"x 0x360 is outside", 1, 0, 0x0004, 0x360, 0x60, true, false, kLanded, false},
        {"y 0xB0 is outside", 1, 0, 0x0004, 0x320, 0xB0, true, false, kLanded, false},
        {"world flag clear", 1, 0, 0x0004, 0x320, 0x60, false, false, kLanded, false},
        {"entrance 0xE5", 4, 0, 0x0004, 0xEA7, 0x89F, false, true, kEnterE5, false},
        {"port flag clear", 4, 0, 0x0004, 0xEA7, 0x89F, false, false, kLanded, false},
        {"mount ignores bit 1", 2, 0, 0x0002, 0x808, 0x808, false, false, kLanded, false},
        {"mount ignores the scripts", 2, 1, 0x8000, 0x808, 0x808, false, false, kLanded, false},
        {"kind 4 lands", 4, 0, 0x0004, 0x808, 0x808, false, false, kLanded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the low work RAM removes the leave request, locks and script state of the
        // previous row, so the zero checks below refer to this row alone.
        std::memset(EmuMemory::WorkRam(), 0, 0x3000);
        SetB(kKind, c.kind);
        SetB(0x02001F64, c.world);
        SetW(kProps, c.props);
        SetPosition(c.x, c.y);
        SetEventFlag(484, c.worldFlag);
        // This byte lies beyond the cleared range, so it is written for each row, whether set or
        // not.
        SetB(0x02039251, c.portFlag ? 1 : 0);
        // A guard value in the byte after the leave request, which a word-sized write would
        // overwrite.
        SetB(0x0200001A, 0x55);
        SetTurnRate(0x123);
        SetW(kSpeed, 0x300);
        SetW(kClimb, 0x40);
        SetW(0x02001F62, 0xAAAA);
        EmuFlags = 1;
        EmuZeroSource = 0;
        const uint32_t stack = EmuStackPointer;
        WmRequestLanding();
        EXPECT_EQ(EmuFlags, 1u) << "the status comes back";
        EXPECT_EQ(EmuZeroSource, 0u);
        EXPECT_EQ(EmuStackPointer, stack);
        EXPECT_EQ(B(0x0200001A), 0x55) << "the leave request is a byte here";
        const bool landed = c.outcome == kLanded;
        // A landing asks to leave with 3 and an entrance with 0xFF; a script or a refusal leaves
        // the request at 0.
        EXPECT_EQ(B(kLeave), landed ? 3 : (c.outcome == kEnterE3 || c.outcome == kEnterE5) ? 0xFF : 0);
        EXPECT_EQ(W(kLocks) & 1, landed ? 1 : 0);
        // Only a landing stops the vehicle; scripts, entrances and refusals keep its speed, turn
        // rate and climb rate.
        EXPECT_EQ(W(kSpeed), landed ? 0 : 0x300);
        EXPECT_EQ(TurnRate(), landed ? 0 : 0x123);
        EXPECT_EQ(W(kClimb), landed ? 0 : 0x40);
        // The place is stored in 16-pixel tiles, x in the low byte and y in the high byte: 0x320,
        // 0x60 becomes 0x0632.
        const uint32_t tile = ((c.x >> 4) & 0xFF) | ((c.y >> 4) & 0xFF) << 8;
        EXPECT_EQ(W(0x02001F60), landed ? tile : 0);
        // Kind 1 stores its tile in a second word too. For the other kinds the 0xAAAA planted
        // above must remain.
        EXPECT_EQ(W(0x02001F62), landed && c.kind == 1 ? tile : 0xAAAA);
        EXPECT_EQ(EventFlag(443), c.flag443);
        switch (c.outcome) {
        case kScript15:
        case kScript14:
            EXPECT_EQ(ScriptPointer(), c.outcome == kScript15 ? 0xFB2211u : 0xFC4433u);
            EXPECT_EQ(B(0x020000E7), 0x41);
            break;
        case kEnterE3:
        case kEnterE5: {
            // The map number goes to two separate words, and both entrances share the script at
            // 0xFA0000.
            const uint32_t map = c.outcome == kEnterE3 ? 0xE3 : 0xE5;
            EXPECT_EQ(W(0x020000F4), map);
            EXPECT_EQ(W(0x02001F69), map);
            EXPECT_EQ(W(0x020000F1), 0x80);
            EXPECT_EQ(ScriptPointer(), 0xFA0000u);
            break;
        }
        default:
            // A landing or a refusal starts no script and names no map to enter.
            EXPECT_EQ(B(0x020000E7), 0);
            EXPECT_EQ(W(0x020000F4), 0);
        }
    }
}

}  // namespace

}  // namespace vehicle_control_test
