// Field picture passes, the backdrop and the layer-depth tints.
#pragma once

#include <cstdint>

extern "C" {
// The field branch of the frame draw. Answers 1 when the field picture was drawn, 0 when
// the field tile sheet is missing (then only the backdrop and the tints were drawn and
// nothing may follow in the field branch).
int GfxDrawFieldPicture();
// Draws the backdrop colour over the whole screen at depth z.
void GfxDrawBackdrop(int z);
// Drains the slot palette queue; 1 when it took at least one command.
int GfxRunSlotPaletteQueue();
// Draws the screen and fixed-colour tints at their layer depths.
void GfxDrawTintsAtLayerDepths();
}

extern "C" {
// The depth of background layer `layer`, pass `pass` in this field frame: the first
// request of a pair takes the next depth, later requests answer the same value.
int GfxLayerDepth(int layer, int pass);
}
