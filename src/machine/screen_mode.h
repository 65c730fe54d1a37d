// The values of the screen-mode byte `EmuScreenMode` (machine/cpu_state.h): which picture
// the host frame draws and where input goes. Game code, the machine's set-ups and native
// routines set it; the host frame, the frame draw and the machine's conversions read it.
// Every file names a mode through these constants, never by its number.
#pragma once

#include <cstdint>

enum ScreenMode : uint8_t {
    kScreenModeNone = 0,             // after the reset: start logo, title, cinematics, the ending's set-ups
    kScreenModeField = 1,            // field maps
    kScreenModeWorldGround = 2,      // world-map views: ground travel,
    kScreenModeWorldRiding = 3,      //   riding,
    kScreenModeWorldFlight = 4,      //   flight,
    kScreenModeWorldSmallMap = 5,    //   the small map
    kScreenModeBattle = 6,
    kScreenModeTitleDemo = 7,
    kScreenModeWorldRailRide = 8,    // world-map view: the rail ride
    kScreenModeWorldScene9 = 9,      // world-map scene programs (9, 11, 13, 14, 15)
    kScreenModeMenuFramework = 10,   // framework menus run by the menu framework itself
    kScreenModeWorldScene11 = 11,
    kScreenModeOpening = 12,
    kScreenModeWorldScene13 = 13,
    kScreenModeWorldScene14 = 14,
    kScreenModeWorldScene15 = 15,
    kScreenModeMenus = 16,           // framework menus entered from the game
    kScreenModeEnding = 17,
};

// Both modes of the framework menus (their VBlank work and input go to the menu system).
inline bool IsFrameworkMenuScreenMode(uint8_t mode) {
    return mode == kScreenModeMenuFramework || mode == kScreenModeMenus;
}
