// The cinematics' task engine: the ending engine's twin (game/ending/ending_tasks.h) with
// 128 slots, groups of 16 slots, scripts and frames in ROM bank 0xE5, and the moving
// sprite task the demos share. Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The ROM bank of every demo's animation scripts and frames.
inline constexpr uint32_t kDemoScriptBank = 0xE5;

extern "C" {
// While set (the opening runs), the drawer hands each piece to the opening sprite layer
// instead of writing it into the scene sprite table.
extern uint8_t DemoOpeningSpriteLayer;

// A = group 0-7 (low byte), Y = nonzero tag, EmuContinuation = the body; answers X = the
// new slot offset (0xFFFF when no slot is free: nothing was created). The data bank is
// not touched.
void DemoCreateTask();
void DemoRunTasks();
void DemoInitTasks();
// X = slot offset.
void DemoStartAnimation();
// The current task's animation one frame on; leaves X = the current slot offset.
void DemoStepAnimation();
// X = the current slot, script pointer loaded (as DemoStepAnimation leaves them).
void DemoDrawTaskSprite();
void DemoAnimateTaskSprite();
// Task body of a plain animated sprite moving at a constant velocity; ends when bit 6 of
// the demo control byte is set.
void DemoActorTask();
}

// DemoCreateTask with its register arguments: answers the new slot offset (0xFFFF when none
// was free).
uint32_t DemoCreateTaskIn(uint32_t group, uint32_t tag, void (*body)());
