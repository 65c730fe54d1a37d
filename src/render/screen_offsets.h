// Screen offsets (screen shakes) and the title cinematic's camp message.
//
// The field routines set a pixel offset per screen layer 0..4 (the shakes); the field
// drawing adds it when it places layers and masks. The camp message shows the title-logo
// flash layout with its camp text, lets the cinematic poll it, and darkens the screen
// slowly meanwhile.
#pragma once

extern "C" {
// Creates the array of five when there is none (game init).
void GfxCreateScreenOffsets();
// Deletes the array (shut-down).
void GfxDestroyScreenOffsets();
// Stores the pair of layer 0..4; nothing without the array or for another layer.
void GfxSetScreenOffset(int layer, int dx, int dy);
// The stored offset of screen layer 0..4; 0 without the array or for another layer.
int GfxGetScreenOffsetX(int layer);
int GfxGetScreenOffsetY(int layer);

// Opens the camp message screen (closing one already open), makes its layout play once
// at scale 1 and its camp text follow the timeline colour; answers whether that text
// was found.
int GfxShowCampMessage();
// *result: 1 when no screen is open or a touch is seen, 2 once the layout reached its
// last frame (the later test wins), else 0.
void GfxPollCampMessage(int* result);
void GfxHideCampMessage();
// Every second call over the whole process lays a faint black layer over the screen.
void GfxDrawCampDarkening();
}
