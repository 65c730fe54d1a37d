// The world map's work block and zero-page copies, and the display reset that opens
// every view.
#pragma once

extern "C" {
// Copies the work block 0x02000520-0x02000BFF to its save area 0x0200F120 (A 0x06DF,
// X 0x0C00, Y 0xF800 after).
void WmSaveWorkBlock();
// Closes the field overlays and the navigation-map markers, then copies the save area
// back (A 0x06DF, X 0xF800, Y 0x0C00 after).
void WmRestoreWorkBlock();
// The zero page to 0x02000A00 and back (A 0x0100, X 0x00F0, high byte of Y 0 after).
void WmSaveZeroPage();
void WmRestoreZeroPage();
// Puts the display registers into the world map's known state and clears the view's
// zero-page variables (0x19-0xFF) and the scene sprite area (data bank 0, X 0x0100,
// A 0x007E after).
void WmResetVideoRegisters();
}
