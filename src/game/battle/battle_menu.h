// The battle menu's sequencer: the state machine with its 8-byte state queue and its 19
// four-state scripts, the list window openings and scrolls that run as its inline states,
// and the window-mode queue with its handler.
//
// All are translated routines on the emulated machine: A 8 bits wide, X and Y 16 bits
// wide, work RAM at the addresses of wram/battle.h. A handler or a content routine
// that "continues in the code of state n" calls BMenuEnterState(n) as its last step.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

extern "C" {

// 1 while the state at the head of the state queue is 14 or 27: the battle display shows
// the list caption strip while it is set. A port byte outside emulated memory.
extern uint8_t BMenuListCaptionFlag;

// One step of the current menu state; run once per battle frame by the display update.
// A state byte above 65 does nothing. A, X, Y and the flags are not kept.
void BMenuRunState();
// Shifts the state queue one place towards the state byte (the last byte becomes 0) and
// sets BMenuListCaptionFlag from the new head. A = 0.
void BMenuPopState();
// A = script number 0-18: copies the script's four states into the state byte and the
// first three queue bytes; the last four queue bytes keep their values. Ends the step.
void BMenuLoadStateScript();
// The end of a finished list scroll: clears the scroll counter, pops, and dispatches the
// popped state in the same frame.
void BMenuPopAndRerun();

// Blanks the 64 tile words of the list row buffer (0x01FF). A = 0, X = 0x80.
void BMenuFillTilemap();
// Queues the band just drawn for video memory and advances the opening; carry set after
// the fourth band (the step byte back at 0), else clear.
void BMenuAdvanceWindowOpening();
// Clears the reel window's 16 bytes of slide offsets. A = 0, X = 16.
void BMenuClearSlideOffsets();

// Runs the head of the window-mode queue, once per battle frame after the display update.
// A, X and Y are not kept.
void BMenuRunWindowMode();
// Removes the head of the window-mode queue; the last entry becomes 0. X = 15, A = the
// last byte moved.
void BMenuPopWindowMode();
// The close ending of a window mode: raises both step requests, clears the triple-step
// flag and leaves wait mode 2 at the head.
void BMenuRequestStepsAndWait();
// The open ending: the same with wait mode 1 at the head.
void BMenuRequestStepsAndRelease();
// Raises the window transfer flag, then the open ending.
void BMenuRequestTransferAndSteps();
}  // extern "C"

namespace wram {
// A port byte outside the emulated map, reached by raw address: the info panel's sent
// counter (the list caption flag beside it is BMenuListCaptionFlag).
inline uint32_t BattleInfoPanelSent() {
    static const uint32_t byte = EmuArenaAlloc(1, 1);
    return byte;
}
}  // namespace wram

// The code of menu state `state` (0-65), entered directly by the handler or content
// routine that continues in it, with the same effect as a dispatch of that state.
void BMenuEnterState(uint32_t state);
// The list-opening states 6, 9, 13, 25, 28, 31 and 40: one of the four frames in which
// the list window is drawn, a row a frame, before its handler runs.
void BMenuRunListOpenState(uint32_t state);
// State 11: the pair window's line in one frame (window mode 9, script 3).
void BMenuOpenPairLine();
// The header line above the three-column list in one frame (window mode 13, script 6);
// entered from the three-column list's handler.
void BMenuOpenHeaderLine();
// The list scroll states 23 (down), 24 (up) and 62 (down over a ring of sixteen rows): one
// step of the rows' move; the last step runs the list state in the same frame.
void BMenuRunScrollState(uint32_t state);
