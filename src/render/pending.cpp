// Renderer entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "render/battle_drawers.h"
#include "render/battle_swirl.h"
#include "render/bg_layers.h"
#include "render/character_sheets.h"
#include "render/ending_fog.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/field_sprites.h"
#include "render/tile_replacements.h"
#include "render/layer_buffers.h"
#include "render/mosaic.h"
#include "render/obj_tile_images.h"
#include "render/opening_layers.h"
#include "render/palette_effects.h"
#include "render/palette_queue.h"
#include "render/scanline_layers.h"
#include "render/screen_tint.h"
#include "render/screen_offsets.h"
#include "render/field_colour_math.h"

extern "C" {
// Clears the renderer's two 1 MB layer buffers.
void GfxClearLayerBuffers() { PendingCall("GfxClearLayerBuffers", 0); }
void GfxLoadLayerCellsFromMap() { PendingCall("GfxLoadLayerCellsFromMap", 0); }
void GfxBackUpLayerTileBuffers() { PendingCall("GfxBackUpLayerTileBuffers", 0); }
// Colour maths of the field and the encounter latch.
void GfxSetFixedColorReg(int value) { PendingCall("GfxSetFixedColorReg", 0, {value}); }
void GfxSetColorMathRegA(int value) { PendingCall("GfxSetColorMathRegA", 0, {value}); }
void GfxSetColorMathRegB(int value) { PendingCall("GfxSetColorMathRegB", 0, {value}); }
void GfxSetColorMathRegC(int value) { PendingCall("GfxSetColorMathRegC", 0, {value}); }
void GfxSetColorMathRegD(int value) { PendingCall("GfxSetColorMathRegD", 0, {value}); }
void GfxSetEncounterLatch(int value) { PendingCall("GfxSetEncounterLatch", 0, {value}); }
}


extern "C" {
int GfxResetFieldLayerTextures() { return static_cast<int>(PendingCall("GfxResetFieldLayerTextures", 0)); }
void GfxTakeMapSheetPalettes() { PendingCall("GfxTakeMapSheetPalettes", 0); }
void GfxRefreshMapSheetPalettes() { PendingCall("GfxRefreshMapSheetPalettes", 0); }
int GfxIsEightWayWalkingOn() { return static_cast<int>(PendingCall("GfxIsEightWayWalkingOn", 0)); }
}
extern "C" void GfxRefreshFieldLayers() { PendingCall("GfxRefreshFieldLayers", 0); }

extern "C" {
void GfxResetEventFlashColour() { PendingCall("GfxResetEventFlashColour", 0); }
}
extern "C" int GfxRedrawReplacedTileBlock(int layer, int map, uint32_t blockAddress, int x, int y) {
    return static_cast<int>(PendingCall("GfxRedrawReplacedTileBlock", 0, {layer, map, blockAddress, x, y}));
}
extern "C" {
void GfxMarkSelectedSheet(int index) { PendingCall("GfxMarkSelectedSheet", 0, {index}); }
void GfxRequestSpriteDepthMask() { PendingCall("GfxRequestSpriteDepthMask", 0); }
}
