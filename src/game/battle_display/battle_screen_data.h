// Battle screen data: formation layout, monster pieces, work tables, palettes and colour
// steps, background loading.
//
// Translated routines: no host arguments, values in the emulated registers and work RAM.
#pragma once

extern "C" {
// Word 0x0200002C = step (bits 0-4): the red, green and blue steps into 0x0200002C,
// 0x0200002E and 0x02000030. A = red step; X and Y kept.
void BGfxMakeColourSteps();
// A = colour: each field less its step, stopping at 0. A = word 0x02000032 = the result;
// X and Y kept.
void BGfxDarkenColour();
}  // extern "C"
