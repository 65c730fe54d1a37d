// The ground travel view of the world map: the party walks tile by tile, meets event
// triggers, map exits and random encounters, and a ground script can take it over.
//
// Translated routines take no arguments and work on the emulated registers and memory;
// each comment says what a routine leaves in the registers where callers rely on it.
#pragma once

#include <cstdint>

#include "game/worldmap/flight_travel.h"

// ROM tables of the ground view (game data; layouts in the routines that read them).
inline constexpr uint32_t kWmEventTriggerTable = 0x085F5EF0;  // offset words by map, 5-byte entries
inline constexpr uint32_t kWmMapExitTable = 0x08735A9E;       // offset words by map, 6-byte entries
inline constexpr uint32_t kWmEncounterRegionTable = 0x08712A70;
inline constexpr uint32_t kWmEncounterRateMap = 0x08737916;
inline constexpr uint32_t kWmFormationTable = 0x08711190;
inline constexpr uint32_t kWmBoardingScriptPointer = 0x0875BDEC;  // 3 bytes: low, high, bank - 0xFA
// Frames the battle transition waits for its flash at most.
inline constexpr int kWmTransitionFrameLimit = 600;
// Commands one ground-script run dispatches at most before it gives the script up.
inline constexpr uint32_t kWmGroundScriptCommandLimit = 0x10000;

extern "C" {
// ---- the ground travel frame -----------------------------------------------------------
// One frame of the ground view (called by the world-map loop in screen mode 2).
void WmUpdateGroundTravel();
// A = the property word of the tile at the party tile plus (low byte of X, low byte of Y),
// columns and rows wrapping at 256; the half of the terrain table by the world number
// byte. No flag and no other register changes.
void WmGetTileProperties();
void WmCheckEventTriggers();
void WmCheckMapExits();
void WmRunBattleTransition();
void WmFadeMosaic();


// ---- random encounters -------------------------------------------------------------------
// On the field's zero page (the caller saved the world map's): A = 1 when a battle starts
// (formation, background and flags filled), else 0; the zero page goes back to its backup.
void WmCheckRandomEncounter();
void WmSetBattleBackground();
void WmPickSeenFormation();

// ---- movement control ------------------------------------------------------------------------
void WmControlGroundParty();
void WmCountStep();
// Direction of the last ground step or turn: 1 up, 2 right, 3 down, 4 left, 5 up-right,
// 6 down-right, 7 down-left, 8 up-left.
extern int WmMoveDirection;

// ---- the ground script -----------------------------------------------------------------------
// Runs the ground script for one frame (only while bit 0 of the script flags is set).
void WmRunGroundScript();
void WmCloseMenuIconAndHint();

// ---- party sprite (world-map sprite slots; not built yet) ------------------------------------
void WmPlacePartySprite();
void WmUpdatePartyWalkFrame();
}
