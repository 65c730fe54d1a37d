// The ending's task engine: 64 cooperative task slots in parallel work-RAM arrays, the
// host table of task bodies, and the animated-sprite services task bodies call.
//
// Every routine is a translated routine: no host arguments, the emulated registers and
// work RAM in and out. A task body is called with X = its slot offset (twice the slot
// index), A = 2 x its state and the data bank at 0x7E (0 after a body of the same run
// created a task); it answers with the carry: set = alive, clear = finished.
#pragma once

#include <cstdint>

#include "machine/cpu_state.h"

// One task body per slot offset / 2; the demo engine uses all 128 entries, the ending
// the first 64. An entry is live only while its slot's tag is nonzero.
inline constexpr uint32_t kTaskHandlerCount = 128;

// The 4-byte size-bit table of the ending's sprite drawer in the ROM image, indexed by
// the position 3 .. 0 inside a high-table byte.
inline constexpr uint32_t kEndSizeBitTable = 0x08710B8A;

// X that a creator gets when no slot is free (or the group is 8 or more): the task was
// not created, nothing may be written through it.
inline constexpr uint16_t kNoTaskSlot = 0xFFFF;

extern "C" {
extern EmuRoutine TaskHandlerTable[kTaskHandlerCount];

// A = group 0-7 (low byte), Y = nonzero tag, EmuContinuation = the body. Answers X = the
// new slot offset and leaves the data bank at 0; without a free slot X = 0xFFFF and the
// live count is unchanged.
void EndCreateTask();
// Runs every live task once, in slot order, then hides the sprite entries no piece filled.
void EndRunTasks();
// Frees all slots and hides the whole sprite table.
void EndInitTasks();
// Steps the current task's animation and draws its frame into the scene sprite table.
void EndDrawTaskSprite();
// X = slot offset: the animation restarts at its first record.
void EndStartAnimation();
// Steps the current task's animation one frame without drawing.
void EndStepAnimation();
// A = source bank, X = source address, Y = destination (bank 0x7E): 16 colours.
void EndCopyPaletteRow();
}
