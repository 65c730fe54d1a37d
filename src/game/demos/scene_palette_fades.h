// Palette-row fades of the cinematics: a task per 16-colour row steps every colour toward
// its target in ROM over 31 steps; the colour step is shared with the ending's fades.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The tag of the palette-fade tasks.
inline constexpr uint16_t kDemoPaletteFadeTag = 0xFADE;

extern "C" {
// Moves the colour at 0x020000E7 one step toward the colour at 0x020000E9, with the steps
// left (31 .. 1) at 0x020000F1: a rising channel moves only once its distance is at least
// the steps left, a falling one every step.
void SceneStepColour();
// SceneStepColour on the 16 colours at the destination 0x020000E0 (through the data
// bank) toward the 16 at the long pointer 0x020000E3.
void DemoFadePaletteRow();
// Task body of one row's fade: a step every period frames, the first in its second call.
void DemoPaletteFadeTask();
// A = period, X = destination row, Y = target colours in bank 0xE5: creates the fade
// task in group 0; answers X = its slot offset (0xFFFF when none was free).
void DemoStartPaletteFade();
// X = destination (through the data bank), Y = source in bank 0xE5: 16 colours at once.
void DemoCopyPaletteRow();
}
