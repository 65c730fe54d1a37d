// The party's movement control on the world map's ground view: held pads against blocked
// tiles, the menu request, the overlay toggle, the boarding bubble and both boardings.
#include <gtest/gtest.h>

#include "../support/navigation_screens.h"
#include "game/field/field_game.h"
#include "store/controllers.h"
#include "game/worldmap/ground_travel.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "bridges/port_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "store/display.h"
#include "screens/field_overlays.h"
#include "support/ground_travel_world.h"

namespace worldmap_ground_control_test {

using namespace ground;

namespace {

// Script flags, requests and view bits are neighbouring bytes, so a 16-bit access to one of them
// also reaches the byte after it.
constexpr uint32_t kScriptFlags = 0x020000E7, kRequests = 0x020000E8, kViewBits = 0x020000E9;
constexpr uint32_t kVelX = 0x020000E3, kVelY = 0x020000E5, kFacing = 0x020000F6;
constexpr uint32_t kPad = 0x02000004, kNew = 0x02000008, kState = 0x020011F6;
constexpr uint32_t kStepCounter = 0x02001866;
constexpr uint32_t kWalkStep = 0x0200B650, kLeaderFrame = 0x020000F7;
// Direction bits of the held-pad word. The cases below write the other buttons as plain numbers: A
// is 0x0080, X is 0x0040 and Y is 0x4000.
constexpr uint16_t R = 0x0100, L = 0x0200, D = 0x0400, U = 0x0800;

class GroundControlTest : public ::testing::Test {
protected:
    World world_;
    void SetUp() override {
        UiFlags = 0;
        PlaceParty(10, 10);
    }
    // The step counter is 24 bits wide, low byte first: 9999999 is 0x98967F and lies in memory as
    // 7F 96 98.
    uint32_t Steps() { return B(kStepCounter) | B(kStepCounter + 1) << 8 | B(kStepCounter + 2) << 16; }
};

// Facings count 0 up, 1 right, 2 down, 3 left. Directions count 1 to 4 for up, right, down, left,
// then 5 up-right, 6 down-right, 7 down-left, 8 up-left, with 0 for no direction. A turn against a
// blocked tile still sets the direction, although no step follows.
TEST_F(GroundControlTest, HeldPadsAgainstBlockedTiles) {
    struct Case {
        const char* what;
        uint16_t pad;
        std::vector<std::pair<int, int>> blocked;  // offsets from the party
        int16_t vx, vy;
        uint8_t facing;
        int direction;
        int walkFrames;  // facing changes, each followed by the walk frame (the last one shows)
    };
    // The standing frame of each facing (walk step 0): what the walk frame shows after a turn.
    constexpr uint8_t kStandFrame[4] = {4, 71, 1, 7};
    // A diagonal step needs three free tiles: the diagonal one and both of its straight
    // neighbours. If only the diagonal is blocked, the vertical step wins; if the vertical is
    // blocked too, the horizontal one is taken. With both straight tiles blocked the party just
    // turns to the horizontal side. The checks only ask whether walkFrames is above zero, so 1 and
    // 2 are treated alike.
    const Case cases[] = {
        {"right alone", R, {}, 16, 0, 1, 2, 1},
        {"right and up, all free: diagonal", uint16_t(R | U), {}, 16, -16, 1, 5, 1},
        {"right and down, all free", uint16_t(R | D), {}, 16, 16, 1, 6, 1},
        {"left and up, all free", uint16_t(L | U), {}, -16, -16, 3, 8, 1},
        {"left and down, all free", uint16_t(L | D), {}, -16, 16, 3, 7, 1},
        {"right and up, up blocked: straight right", uint16_t(R | U), {{0, -1}}, 16, 0, 1, 2, 1},
        {"right and up, up and right blocked: a turn only", uint16_t(R | U), {{0, -1}, {1, 0}}, 0, 0, 1, 2, 1},
        {"right and up, right blocked: up", uint16_t(R | U), {{1, 0}}, 0, -16, 0, 1, 2},
        {"right and up, diagonal blocked: up", uint16_t(R | U), {{1, -1}}, 0, -16, 0, 1, 2},
        {"right and up, diagonal and up blocked: right", uint16_t(R | U), {{1, -1}, {0, -1}}, 16, 0, 1, 2, 1},
        {"left and down, down blocked: left", uint16_t(L | D), {{0, 1}}, -16, 0, 3, 4, 1},
        {"left and down, left blocked: down", uint16_t(L | D), {{-1, 0}}, 0, 16, 2, 3, 2},
        {"right wins over left", uint16_t(R | L), {}, 16, 0, 1, 2, 1},
        {"with a horizontal, up wins over down", uint16_t(R | U | D), {}, 16, -16, 1, 5, 1},
        {"without one, down wins over up", uint16_t(U | D), {}, 0, 16, 2, 3, 1},
        {"up blocked: a turn only", U, {{0, -1}}, 0, 0, 0, 1, 1},
        {"nothing held", 0, {}, 0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Blocked tiles from the case before would still be in the map, so the whole 3x3 area
        // around the party is freed first.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) SetTile(10 + dx, 10 + dy, kFree);
        for (auto [dx, dy] : c.blocked) SetTile(10 + dx, 10 + dy, kBlocked);
        // The party starts facing left, so a case that ends with facing 0, 1 or 2 proves that the
        // control wrote it.
        SetB(kFacing, 3);
        SetW(kPad, c.pad);
        // Bits 7 and 4 start set. Bit 7 goes in either outcome, leaving 0x10; a step also sets bit
        // 1 and, on a plain tile, lowers bit 4, which gives 0x02.
        SetB(kScriptFlags, 0x90);
        SetB(kRequests, 0x08);
        SetB(kStepCounter, 0);
        SetB(kWalkStep, 0);
        SetB(kLeaderFrame, 0xEE);  // untouched unless the walk frame runs
        // With the slots emptied the party sprite index is -1, so any other value after the call
        // means that this frame placed the sprite.
        WmClearSpecialSpriteSlots();
        WmMoveDirection = 0;
        PendingReset();
        WmControlGroundParty();
        // Memory words read back unsigned, so the expected velocity is cast: -16 is compared as
        // 0xFFF0.
        EXPECT_EQ(W(kVelX), uint16_t(c.vx));
        EXPECT_EQ(W(kVelY), uint16_t(c.vy));
        EXPECT_EQ(B(kFacing), c.facing);
        EXPECT_EQ(WmMoveDirection, c.direction);
        // The walk frame is real now: a turn shows the new facing's standing frame and places
        // the party sprite; no turn leaves both alone.
        EXPECT_EQ(B(kLeaderFrame), c.walkFrames > 0 ? kStandFrame[c.facing] : 0xEE);
        EXPECT_EQ(WmPartySpriteIndex != -1, c.walkFrames > 0);
        // A failed EXPECT does not stop the test, so the index is tested again before it is used
        // on the slot array.
        if (c.walkFrames > 0 && WmPartySpriteIndex != -1) {
            EXPECT_EQ(WmSpecialSpriteSlot[WmPartySpriteIndex].spriteId & 0xFF, kStandFrame[c.facing]);
        }
        // A turn alone is no step: the counter stays at 0, request bit 3 stays set and bit 1 of
        // the script flags stays clear.
        const bool stepped = c.vx != 0 || c.vy != 0;
        EXPECT_EQ(B(kScriptFlags), stepped ? 0x02 : 0x10) << "bit 7 cleared; a step onto a plain tile lowers bit 4";
        EXPECT_EQ(B(kRequests) & 0x08, stepped ? 0 : 0x08);
        EXPECT_EQ(Steps(), stepped ? 1u : 0u);
        EXPECT_EQ(B(0x020000F3), 0x10);
    }
}

// The counterpart of the plain-tile steps above: from 0x10, bit 1 is added and bit 4 survives
// because the target tile is raised. On a plain tile the result would be 0x02.
TEST_F(GroundControlTest, AStepOntoARaisedTileKeepsBitFour) {
    SetTile(11, 10, kRaised);
    SetB(kScriptFlags, 0x10);
    SetW(kPad, R);
    WmControlGroundParty();
    EXPECT_EQ(B(kScriptFlags), 0x12);
}

// Counting stops at 9999999. A value already above that, such as 0xFFFFFF, is neither wrapped to 0
// nor pulled back to the limit, and 0x00FFFF shows the carry from the low word into the third
// byte.
TEST_F(GroundControlTest, TheStepCounterHoldsFromItsLimit) {
    struct Case {
        uint32_t before, after;
    };
    for (const Case c : {Case{9999998, 9999999}, Case{9999999, 9999999}, Case{0xFFFFFF, 0xFFFFFF}, Case{0x00FFFF, 0x010000}}) {
        SetW(kStepCounter, c.before & 0xFFFF);
        SetB(kStepCounter + 2, c.before >> 16);
        WmCountStep();
        EXPECT_EQ(Steps(), c.after) << c.before;
    }
}

// Holding A blocks X but not the icon. A direction that leads to a step, or view bit 4, also keeps
// X from asking for the menu. An accepted request sets bit 0 of the requests and bit 2 of the
// state byte together.
TEST_F(GroundControlTest, TheMenuComesFromTheIconOrXButNotWithAHeldNorOnAStep) {
    struct Case {
        const char* what;
        uint16_t pad;
        uint8_t pressed;
        bool icon;
        uint8_t viewBits;
        bool request;
        int byTouch;
    };
    const Case cases[] = {
        {"icon", 0, 0, true, 0, true, 1},
        {"X", 0, 0x40, false, 0, true, 0},
        {"X with A held", 0x0080, 0x40, false, 0, false, -1},
        {"icon with A held", 0x0080, 0, true, 0, true, 1},
        {"X on a step", R, 0x40, false, 0, false, -1},
        {"X after a trigger this frame", 0, 0x40, false, 0x10, false, -1},
        {"nothing", 0, 0x80, false, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetW(kPad, c.pad);
        SetW(kNew, c.pressed);
        SetB(kViewBits, c.viewBits);
        SetB(kRequests, 0);
        SetB(kState, 0);
        // The control writes 1 for the icon and 0 for X, so -1 stands for "not written" and cannot
        // be mistaken for either.
        MenuUseTouchUi = -1;
        PendingReset();
        InputDevicesGet()->Keyboard().State().Set(3, c.icon);  // the menu icon's button
        WmControlGroundParty();
        // Cleared before the checks, so the icon's button is down for this one call only.
        InputDevicesGet()->Keyboard().State().Clear();
        EXPECT_EQ(B(kRequests) & 0x01, c.request ? 1 : 0);
        EXPECT_EQ(B(kState) & 0x04, c.request ? 4 : 0);
        EXPECT_EQ(MenuUseTouchUi, c.byTouch);
        // One of the cases starts a step, so the party is put back on its tile before the next
        // case runs.
        PlaceParty(10, 10);
    }
}

// Bit 0 of the state byte holds the toggle. Four frames are run: press, still held, released,
// pressed again. Only the two presses change the bit, first to 1, which closes the map and all
// three markers, then back to 0.
TEST_F(GroundControlTest, YTogglesTheNavigationOverlaysOnItsPress) {
    navscreens::Screens screens;
    UiNaviMapOpen();
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    SetW(kPad, 0x4000);
    WmControlGroundParty();
    EXPECT_EQ(B(kState) & 1, 1);
    EXPECT_EQ(screens.Map(), nullptr);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(screens.Marker(n), nullptr) << n;
    WmControlGroundParty();  // still held: nothing
    EXPECT_EQ(B(kState) & 1, 1);
    // The frame with Y up is needed: without it the next press would count as the same hold and
    // toggle nothing.
    SetW(kPad, 0);
    WmControlGroundParty();
    SetW(kPad, 0x4000);
    PendingReset();
    UiFlags = 0xFF;
    WmControlGroundParty();
    EXPECT_EQ(B(kState) & 1, 0);
    EXPECT_EQ(UiFlags, 0xFCu) << "the blow-icon requests are cleared, nothing else";
    EXPECT_EQ(W(0x02000031), 0x4000);
}

class GroundBoardingTest : public GroundControlTest {
protected:
    // The base places the party on tile (10, 10); the vehicle is then put on the same tile, with
    // view bit 2 marking a normal frame. Flag 441 is 55 * 8 + 1, so it is bit 1 of the byte 55
    // past 0x02001E80, which is 0x02001EB7.
    void SetUp() override {
        GroundControlTest::SetUp();
        SetB(0x02001F62, 10);
        SetB(0x02001F63, 10);
        SetB(kViewBits, 0x04);
        SetB(0x02001EB7, 0x02);  // flag 441: the vehicle is parked
    }
};

TEST_F(GroundBoardingTest, APressOfAOnTheVehicleBoardsOrStartsTheBoardingScript) {
    for (const bool script : {false, true}) {
        SCOPED_TRACE(script);
        // 0x06 keeps the parked flag 441 and adds flag 442, which selects the boarding script. The
        // script is planted in both passes, so the flag alone makes the difference.
        SetB(0x02001EB7, script ? 0x06 : 0x02);
        PlantBoardingScript(0x021234);
        SetB(kScriptFlags, 0);
        SetB(kRequests, 0);
        SetB(kState, 0);
        SetW(kNew, 0x80);
        PendingReset();
        navscreens::Screens screens;
        UiFieldMenuIconOpen();
        UiNaviHintOpen();
        UiNaviMapMarkerOpen(0);
        WmControlGroundParty();
        EXPECT_EQ(screens.Icon(), nullptr);
        EXPECT_EQ(screens.Hint(), nullptr);
        EXPECT_EQ(screens.Marker(0), nullptr);
        if (script) {
            EXPECT_EQ(B(kScriptFlags), 0x41);
            // The script offset counts from 0xFA0000: 0xFA0000 + 0x021234 is 0xFC1234, split into
            // pointer 0x1234 and bank 0xFC.
            EXPECT_EQ(W(0x020000EA), 0x1234);
            EXPECT_EQ(B(0x020000EC), 0xFC);
            EXPECT_EQ(W(0x020000ED), 0u);
            EXPECT_EQ(B(kRequests) & 0x40, 0);
        } else {
            EXPECT_EQ(B(kRequests) & 0x40, 0x40);
            EXPECT_EQ(B(kState) & 0x0C, 0x0C);
            EXPECT_EQ(B(kScriptFlags), 0);
        }
    }
}

// Each case breaks exactly one boarding condition while A is newly pressed, so a boarding request
// would show that this condition is not being checked.
TEST_F(GroundBoardingTest, NoBoardingOffTheVehiclesTileOrWithoutTheParkedFlagOrOnOtherFrames) {
    struct Case {
        const char* what;
        uint8_t column;
        uint8_t flags;
        uint8_t viewBits;
    };
    const Case cases[] = {{"next tile", 11, 0x02, 0x04}, {"not parked", 10, 0x00, 0x04}, {"not a normal frame", 10, 0x02, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetB(0x02001F62, c.column);
        SetB(0x02001EB7, c.flags);
        SetB(kViewBits, c.viewBits);
        SetW(kNew, 0x80);
        SetB(kRequests, 0);
        PendingReset();
        navscreens::Screens screens;
        UiFieldMenuIconOpen();
        WmControlGroundParty();
        EXPECT_EQ(B(kRequests) & 0x40, 0);
        EXPECT_NE(screens.Icon(), nullptr) << "the icon stays";
    }
}

TEST_F(GroundBoardingTest, ATapAnywhereBoardsWhileThePartyStandsOnTheVehicle) {
    // Static, because the clock is passed as a lambda without captures, and such a lambda can
    // still read a static local.
    static double now = 900.0;
    EmuSetBridgeClock([] { return now; });
    // A tap is a touch down and a touch up 0.1 seconds later at the same point. Each queued event
    // has to pass through the touch update and then the tap detection before the next one is
    // queued.
    auto tap = [] {
        AppQueueTouchEvent(0, kAppTouchEventDown, 400.0f, 40.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
        now += 0.1;
        AppQueueTouchEvent(0, kAppTouchEventUp, 400.0f, 40.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
    };
    SetB(0x02001F62, 11);  // off the vehicle's tile: the tap does nothing
    tap();
    // Without a registered tap, the check that nothing boards off the vehicle's tile would pass
    // for the wrong reason.
    ASSERT_EQ(EmuWasTapped(), 1);
    WmControlGroundParty();
    EXPECT_EQ(B(kRequests) & 0x40, 0);
    SetB(0x02001F62, 10);
    // No second tap is made: the frame off the vehicle's tile left the tap pending, so it boards
    // as soon as the tiles match.
    WmControlGroundParty();
    EXPECT_EQ(B(kRequests) & 0x40, 0x40);
    // Time moves on and the tap is cleared so that it cannot reach a later test; the clock is then
    // handed back because it reads a variable of this test.
    now += 1.0;
    AppUpdateTouches();
    EmuUpdateTapDetect();
    EmuClearTapped();
    EmuSetBridgeClock(nullptr);
}

}  // namespace

}  // namespace worldmap_ground_control_test
