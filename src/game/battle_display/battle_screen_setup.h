// The battle screen set-up, once a battle, and the background changes while a battle runs.
//
// Translated routines: data bank 0x7E, values in the emulated registers and work RAM.
#pragma once

extern "C" {
// ---- set-up ------------------------------------------------------------------------------------
// Builds the whole battle screen from the battle set-up's data: sprites, VRAM, palettes,
// windows, background, monsters, party figures, the video shadow registers and the work
// tables; then plays the opening display script and waits out the opening reveal. A = 0.
void BGfxSetUpScreen();
// X = first VRAM word address, Y = number of words: filled with 0x00BF (which the direct-page
// word 0x02000010 keeps after) or 0x01EE. X kept, Y = 0, A = 0.
void BGfxFillVram00BF();
void BGfxFillVram01EE();

// ---- background change -----------------------------------------------------------------------
// Display command 18: the next background slides in from above while the layer scrolls
// (and, for some backgrounds, the music changes); then it is loaded into the normal areas and
// the party display rebuilt.
void BGfxChangeBackground();
// A (8-bit) = new background number: the background rows darkened over 16 frames, the
// background replaced, and the rows brought back over 15 frames. The second name is the
// entry the animation player uses.
void BGfxFadeChangeBackground();
void BGfxFadeChangeBackgroundEntry();
// The empty native hook; A and everything else kept.
void BGfxIdleHook();
// The six figure tables' every fourth word and the word after them := 0x0202, the byte
// 0x02008962 := 0x10.
void BGfxResetFigureTables();
// The formation layout and the monster images again, then the monster picture drop.
void BGfxReloadMonstersWithDrop();
}  // extern "C"
