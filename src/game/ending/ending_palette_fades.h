// The ending's palette-row fades: a task per 16-colour row steps every colour toward 16
// target colours over 31 steps, one step every `period` frames, reading the targets
// anew at every step through a long pointer (any bank: the ROM image, work RAM, or the
// host page 0x7D for the two constant rows below).
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The tag of the ending's palette-fade tasks.
inline constexpr uint16_t kEndPaletteFadeTag = 0xFAD1;

extern "C" {
// A = period (low byte; 0 waits 256 frames), Y = destination row in bank 0x7E, X = source
// address, byte 0x020000ED = source bank: creates the fade task in group 0; answers X =
// its slot (0xFFFF when none was free).
void EndStartPaletteFade();
// The task body.
void EndPaletteFadeTask();
// One step of the 16 colours at the long pointer 0x020000E0 toward those at 0x020000E3,
// with the steps left at 0x020000F1.
void EndFadePaletteRow();
// Fades rows 0 and 9 of the ending's palette toward the colours at 0xF0:0F41, period 4.
void EndStartRow0And9Fades();

// Raw host addresses (bank 0x7D) of the constant target rows: 16 colours 0x0000, and
// 0x0000 followed by 15 colours 0x7FFF.
uint32_t EndBlackRow();
uint32_t EndWhiteRow();
}
