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
#include "render/layer_buffers.h"
#include "render/mosaic.h"
#include "render/obj_tile_images.h"
#include "render/opening_layers.h"
#include "render/palette_effects.h"
#include "render/palette_queue.h"
#include "render/scanline_layers.h"
#include "render/screen_tint.h"
#include "render/screen_offsets.h"
#include "render/world_scene.h"
#include "render/ts_scene.h"

extern "C" {
// Clears the renderer's two 1 MB layer buffers.
void GfxClearLayerBuffers() { PendingCall("GfxClearLayerBuffers", 0); }
int GfxIsWorld3dMode() { return static_cast<int>(PendingCall("GfxIsWorld3dMode", 0)); }
void GfxDrawWorld3dScene() { PendingCall("GfxDrawWorld3dScene", 0); }
int GfxDrawWorld3dFlagged() { return static_cast<int>(PendingCall("GfxDrawWorld3dFlagged", 0)); }
}

// The scene's singleton slot stays empty until the 3-D scene library is built (a test
// may answer the address of an object of its own).
cTsScene* GfxGetTsScene() { return reinterpret_cast<cTsScene*>(static_cast<intptr_t>(PendingCall("GfxGetTsScene", 0))); }
void cTsScene::SetPaused(uint8_t paused) { PendingCall("cTsScene::SetPaused", 0, {paused}); }
