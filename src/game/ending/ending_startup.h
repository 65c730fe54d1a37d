// The ending's start-up: its work variables, the first display registers, the register
// set of the mode-7 scenes, and the work-RAM block its line tables borrow.
// Translated routines: no host arguments, the emulated registers and work RAM in and out.
#pragma once

extern "C" {
// EndInitWorkVariables, EndClearScrollWords, EndClearArea.
void EndResetWork();
// The start values: mode-7 view and pad words 0, shadows 0, palette upload on, transfer
// A off, transfer B 0x1000 bytes from 0x7E:784A to VRAM word 0x6000.
void EndInitWorkVariables();
// 28 rows of 64 bytes from 0x0200A272 to 0.
void EndClearArea();
// Mode 1 with layer 3 in front, the maps and tile bases of three layers, the windows.
void EndSetStartRegisters();
// The 1356 bytes from 0x02000600 aside to 0x02014000, and back.
void EndSaveWorkBlock();
void EndRestoreWorkBlock();
// Mode 7 with the colour maths of the backdrop scenes.
void EndSetMode7Registers();
// Both windows over x 8 to 247 for layers 1 to 4.
void EndSetWindowRegisters();
}
