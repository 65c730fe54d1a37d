// The world map's entry, its choice of view and the ways out of a view.
#pragma once

#include <cstdint>

// How a view's set-up and loop ended; what WmRunWorldMap does next.
enum WmViewEnd : int {
    kWmViewReturned = 0,      // the view left the world map itself; result 0, nothing more to do
    kWmViewLeaveForField = 1, // exit request 0xFF: the view's ending has run; hand the exit over
    kWmViewLanded = 2,        // the flying vehicle landed (the ending has set state bits 2-4)
    kWmViewBattle = 3,        // battle hand-off done (screen blank, zero page saved)
    kWmViewRestart = 4,       // a menu asked for the restart of the field's map cycle
    kWmViewChooseAgain = 5,   // a menu or ground battle ended without leaving: choose again
    kWmViewTakeOff = 6,       // the ground view took off: open the flight view directly
};

// The music ids of the views, two bytes per world map (event flag 440 clear, set): a row
// is indexed by the world map number x 2 + flag 440.
struct WmViewMusicRows {
    uint8_t flight[4];
    uint8_t riding[4];
    uint8_t ground[4];
    uint8_t smallMap[2];
};
inline constexpr WmViewMusicRows kWmViewMusicTable{
    {0x35, 0x35, 0x4C, 0x4C}, {0x13, 0x13, 0x13, 0x13}, {0x06, 0x19, 0x4F, 0x4C}, {0x28, 0x28}};

extern "C" {
// The set-ups and loops of the views, entered after their openings; each answers a
// WmViewEnd.
int WmRunFlightView();
int WmRunRidingView();
int WmRunSmallMapView();
int WmRunGroundView();
// The rail ride from its opening on (its own battle hand-off and closing included); 0.
int WmRunRailRide();

// Services of the world map's frame machinery.
void WmResetVideoRegisters();
void WmSaveWorkBlock();
void WmRestoreWorkBlock();
void WmRestoreZeroPage();
void WmExitToFieldMap();
}

extern "C" {
// The take-off camera: 33 world-map frames from the ground camera to the flight camera;
// clears bit 4 of the state flags.
void WmRunCameraIntro();
// One frame of the world map's objects.
void WmUpdateObjects();
// The per-frame travel update of the flight-type views: the world-map script while one
// runs, else the vehicle control.
void WmUpdateFlight();
// Runs the handler of each object of the active world-map object list (mode 0 in the
// flight-type loop, 1 through WmUpdateObjects).
void WmWalkObjectList(int mode);
}
