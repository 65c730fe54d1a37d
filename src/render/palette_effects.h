// Palette colour effects of events on the high-resolution palettes and tint overlays.
#pragma once

#include <cstdint>

// One record of the palette program table: the map, the command bytes it answers and
// what it does.
struct PaletteProgram {
    int32_t map;        // 0 ends a table
    int32_t a, b, c, d, e;
    int32_t kind;
    int32_t p1, p2, p3, p4, p5;
};

// The records known to the renderer: the ten carried here, then those registered.
int GfxPaletteProgramCount();
const PaletteProgram* GfxPaletteProgramAt(int index);
// Registers the program table of the game (up to 172 records, ending at a record of map
// 0 or at `count`). Records with a kind outside -1..8 are refused; answers the number
// taken. A second call replaces the registered records.
int GfxRegisterPaletteProgramTable(const PaletteProgram* records, int count);

// Overlay colours A, B and C (RGBA bytes).
uint8_t* GfxOverlayColour(int which);

// Where the backdrop colour is read for a backdrop offset: palette entry 0 for an offset
// below 256, the colour at work RAM 0x02007100 + offset (the base copy of the field's
// colours) for one of 256 or more.
uint32_t BackdropColourAddress(int32_t offset);

extern "C" {
int GfxRunFieldPaletteQueue(uint8_t* working, uint8_t* effect, uint8_t* saved);
void GfxApplySheetPaletteEffect(int op, int mask, int speed);
void GfxApplySheetPaletteRangeEffect(int op, int mask, int speed, int first, int last);
void GfxColourStep(uint8_t* colour, const uint8_t* reference, int op, int mask, int speed);
void GfxTintStep(int16_t* deltas, int op, int mask, int speed, int extra);
void GfxGreyColour(uint8_t* colour, const uint8_t* reference, int mode);
void GfxGetFixedColour(int* kind, float* red, float* green, float* blue);
void GfxResetMapPalettes(uint8_t* working, uint8_t* effect, uint8_t* saved);
void GfxSaveMapPalettes();
void GfxResetOverlayColourA();
uint8_t* GfxGetOverlayColours();
void GfxGreySheetsByParam(int first, int last);
// Monochrome rebuild of a texture slot: red and green take the grey 0.3 R + 0.6 G +
// 0.1 B (from the block palette for slots with a working palette, in place otherwise),
// blue 0, alpha kept.
void GfxGreySlotPalette(int slot);
void GfxGreyColours(uint8_t* out, const uint8_t* in, int count);
int GfxIsMonochrome();
}

extern "C" {
// The game's monochrome flag (non-zero: on).
int GfxIsMonochrome();
// Where the backdrop colour comes from (see BackdropColourAddress): set at each map load to
// twice the palette index of the map's backdrop; 0 on field entry.
extern int32_t BackdropColourOffset;
}

// The colour of the open event flash animation (red, green, blue bytes) goes to this sink,
// which the screens fill at start.
void GfxSetEventFlashColourSink(void (*sink)(const uint8_t* rgb));
