// Native field routines.
#pragma once

#include <cstdint>

extern "C" {
void NFldEnterFieldMode();
// While NFldSnapshotEnable is set: copies the visible 16 x 16 tile window of the layer-1
// and layer-2 map buffers into the two 256-byte snapshots at 0x02030B80 and 0x02030C80.
void NFldSnapshotVisibleTiles();
// Non-zero while the tile snapshots are in use (saved with a quick save).
extern uint8_t NFldSnapshotEnable;
// Backdrop colour source: below 256 emulated palette entry 0, else the halfword at work
// RAM 0x02007100 plus this value.
extern int32_t NFldBackdropColourOffset;
// In field mode, right after the palette upload of the end of frame: object palettes
// into background palettes 8-15 as asked, backdrop colour and screen-flash lightening.
void NFldPostPaletteUpload();
// The current map number (u16 at work RAM 0x02000082).
int NFldGetMapNumber();
// When the first touch slot is up and a tap was registered, sets bit 7 of the held
// buttons at work RAM 0x02000006 (a tap confirms like the button).
void NFldTapToConfirm();
// Opens the field message window for the message whose number is the word at work RAM
// 0x020000D0; the caller has set the window state byte 0x02000568 to 1.
void NFldStartMessageWindow();
}
