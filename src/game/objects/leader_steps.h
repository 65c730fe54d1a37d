// The party leader's step decisions: the rules for cutting a corner with one diagonal step.
//
// Direction codes: 0 none, 1 up, 2 right, 3 down, 4 left, 5 up-right, 6 down-right,
// 7 down-left, 8 up-left.
#pragma once

#include <cstdint>

namespace obj {
// By direction code 0-8: the index in the leader's neighbour tiles of the cell one step away.
inline constexpr uint8_t kStepNeighbourIndex[9] = {7, 4, 8, 10, 6, 5, 11, 9, 3};
// By direction code 1-8 (0 unused): the exit bits of a tile's second property byte that a
// step in that direction leaves through (0x01 right, 0x02 left, 0x04 down, 0x08 up).
inline constexpr uint8_t kStepExitMask[9] = {0x00, 0x08, 0x01, 0x04, 0x02, 0x09, 0x05, 0x06, 0x0A};

// A cell of a map where no diagonal step may end.
struct NoDiagonalCell {
    uint16_t map;  // map number AND 0x1FF
    uint8_t column;
    uint8_t row;
};
// Whether (map AND 0x1FF, column, row) is one of those cells.
bool IsNoDiagonalCell(uint16_t map, uint8_t column, uint8_t row);
}  // namespace obj

extern "C" {
// 1 when the tile one step away in direction `position` (1-8) may be left in direction
// `direction` (1-8): its second property byte has every exit bit of that direction.
int ObjCanLeaveNeighbour(int position, int direction);
// 0 when a diagonal step may not end on the leader's tile moved by (dx, dy) on this map.
int ObjIsDiagonalAllowedAt(int dx, int dy);
// 1 when an event trigger lies on the leader's tile moved by (dx, dy), the leader standing
// exactly on a tile under player control with no event running. Keeps Y, the register
// widths and the data bank; returns with A = 0.
int ObjHasTriggerAt(int dx, int dy);
}

// ---- the leader's surroundings and sprite priority ----------------------------------------
// (A diagonal step's held-back priority change, ObjPendingPriorityChange, is kept by the
// object mover: native/object_motion.h.)
extern "C" {
// The twelve tiles around the leader and the property bytes of its tile and the one above.
// Returns with A = 0 and the data bank 0.
void ObjReadLeaderNeighbourhood();
// Back to the normal sprite slot once neither the leader's tile nor the one above is
// two-level.
void ObjResetLeaderSpriteSlot();
// Raises the leader's sprite priorities as the first property byte at 0x020000B8 asks.
void ObjSetLeaderPriorityFromTile();
// After a committed diagonal step (Y = the leader): the target tile's priorities, held back
// (ObjPendingPriorityChange) when they differ from the leader's look before the step. Keeps
// A, X, Y and 0x020000B8-B9.
void ObjDeferDiagonalPriority(int index, int oldLower, int oldUpper);
// The overlay sprites that cover the leader, from the tiles around it (map load and field
// frame).
void ObjBuildLeaderOverlaySprites();
}

// ---- the leader's step test ---------------------------------------------------------------
// What a committed step test would write, kept aside by a probe: the object-grid value it
// would claim, the level and the direction code.
struct ObjStepProbeRecord {
    uint8_t cell;
    uint8_t level;
    uint8_t direction;
};

extern "C" {
extern ObjStepProbeRecord ObjStepProbe;
// Emulated A = direction code 1-8, Y = the leader's record offset; byte1 and byte2 are the
// property bytes of the tile the leader stands on. Answers A = 1 (allowed) or 0 (blocked)
// with the zero source equal to A and the data bank 0; Y is the leader after an allowed
// step, the target cell after a step blocked by an object, else unchanged. A committed
// test (commit non-zero) claims the cell, sets the level, the sprite slot and priorities
// and the direction +23; a probe keeps those in ObjStepProbe.
void ObjTestLeaderStep(int byte1, int byte2, int commit);
// The probe form: with commit 0 it first fills ObjStepProbe from the current state and
// puts the caller's Y back afterwards; with commit non-zero it only forwards.
void ObjProbeLeaderStep(int byte1, int byte2, int commit);
// After a committed step: the leader's sprite slot behind other sprites where the tile
// ahead asks for it, and the priorities of its two sprite halves.
void ObjUpdateLeaderSpriteSlot();
void ObjUpdateLeaderSpritePriority();
}

namespace obj {
// By direction code 0-8: the index in the leader's neighbour tiles of the cell one row
// above the cell one step away.
inline constexpr uint8_t kStepAboveNeighbourIndex[9] = {4, 1, 5, 7, 3, 2, 8, 6, 0};
}  // namespace obj

// ---- leader movement ------------------------------------------------------------------------
extern "C" {
// Adds 1 to the 24-bit step counter at 0x02001866; from 9999999 on it holds.
void ObjCountLeaderStep();
// Clears the step flags of the current party (0x02001CF5: 1, 2 or 3).
void ObjClearPartyStepFlags();
// Y = the leader, turned to the step it is about to take: opens a closed door faced up or
// down. A = 1 (and the zero source) when a door was opened, else 0.
void ObjOpenFacedDoor();
// The four overlay sprite entries at 0x02000763 and ObjLeaderMaskMode from the tiles
// around the leader.
void ObjBuildLeaderOverlaySprites();
// The leader's talk check and the treasure check of a frame without a step.
void ObjLeaderTalk();
void ObjOpenTreasure();
}
