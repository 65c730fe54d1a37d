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
#include "render/monster_effects.h"
#include "render/monster_image.h"
#include "render/mosaic.h"
#include "render/obj_tile_images.h"
#include "render/opening_layers.h"
#include "render/palette_effects.h"
#include "render/palette_queue.h"
#include "render/scanline_layers.h"
#include "render/screen_tint.h"
#include "render/screen_offsets.h"
#include "render/world_scene.h"
#include "render/flb_effects.h"
#include "render/ts_scene.h"
#include "render/effect_sound.h"

extern "C" {
// Clears the renderer's two 1 MB layer buffers.
void GfxClearLayerBuffers() { PendingCall("GfxClearLayerBuffers", 0); }
int GfxDrawFieldPicture() { return static_cast<int>(PendingCall("GfxDrawFieldPicture", 0)); }
void GfxDrawBackdrop(int z) { PendingCall("GfxDrawBackdrop", 0, {z}); }
int GfxRunSlotPaletteQueue() { return static_cast<int>(PendingCall("GfxRunSlotPaletteQueue", 0)); }
void GfxDrawTintsAtLayerDepths() { PendingCall("GfxDrawTintsAtLayerDepths", 0); }
void GfxCreateBgTextures() { PendingCall("GfxCreateBgTextures", 0); }
void GfxReleaseBgTextures() { PendingCall("GfxReleaseBgTextures", 0); }
void GfxFreeBgPaletteBuffers() { PendingCall("GfxFreeBgPaletteBuffers", 0); }
void GfxResetObjTileImages() { PendingCall("GfxResetObjTileImages", 0); }
void GfxSetMode7FloorEnabled(int on) { PendingCall("GfxSetMode7FloorEnabled", 0, {on}); }
int GfxIsMode7FloorEnabled() { return static_cast<int>(PendingCall("GfxIsMode7FloorEnabled", 0)); }
void GfxDrawScanlineLayers() { PendingCall("GfxDrawScanlineLayers", 0); }
void GfxDrawFloorLines() { PendingCall("GfxDrawFloorLines", 0); }
uint8_t GfxIsEventEffectActive() { return static_cast<uint8_t>(PendingCall("GfxIsEventEffectActive", 0)); }
void GfxDrawEventEffect() { PendingCall("GfxDrawEventEffect", 0); }
int GfxIsWorld3dMode() { return static_cast<int>(PendingCall("GfxIsWorld3dMode", 0)); }
void GfxDrawWorld3dScene() { PendingCall("GfxDrawWorld3dScene", 0); }
int GfxDrawWorld3dFlagged() { return static_cast<int>(PendingCall("GfxDrawWorld3dFlagged", 0)); }
void GfxDrawMosaicEffect() { PendingCall("GfxDrawMosaicEffect", 0); }
void GfxDrawOpeningTown() { PendingCall("GfxDrawOpeningTown", 0); }
void GfxDrawOpeningSnowBack() { PendingCall("GfxDrawOpeningSnowBack", 0); }
void GfxDrawOpeningSprites() { PendingCall("GfxDrawOpeningSprites", 0); }
void GfxDrawOpeningSnowFront() { PendingCall("GfxDrawOpeningSnowFront", 0); }
void GfxDrawOpeningCredits() { PendingCall("GfxDrawOpeningCredits", 0); }
void GfxCreateOpeningCredits() { PendingCall("GfxCreateOpeningCredits", 0); }
int GfxSetOpeningCreditsLine(int index, int byIndex, int id) { return static_cast<int>(PendingCall("GfxSetOpeningCreditsLine", 0, {index, byIndex, id})); }
void GfxClearOpeningCredits() { PendingCall("GfxClearOpeningCredits", 0); }
void GfxOpeningCreditsSlideIn() { PendingCall("GfxOpeningCreditsSlideIn", 0); }
void GfxOpeningCreditsSlideOut() { PendingCall("GfxOpeningCreditsSlideOut", 0); }
void GfxStepOpeningCredits() { PendingCall("GfxStepOpeningCredits", 0); }
void GfxDestroyOpeningCredits() { PendingCall("GfxDestroyOpeningCredits", 0); }
void GfxCreateScreenOffsets() { PendingCall("GfxCreateScreenOffsets", 0); }
void GfxDestroyScreenOffsets() { PendingCall("GfxDestroyScreenOffsets", 0); }
void GfxDrawEndingFogLayer(int layer) { PendingCall("GfxDrawEndingFogLayer", 0, {layer}); }
int GfxIsBattleDrawActive() { return static_cast<int>(PendingCall("GfxIsBattleDrawActive", 0)); }
void GfxDrawBattleLayers(int draw) { PendingCall("GfxDrawBattleLayers", 0, {draw}); }
uint8_t GfxIsBattleSwirlActive() { return static_cast<uint8_t>(PendingCall("GfxIsBattleSwirlActive", 0)); }
void GfxDrawBattleSwirl() { PendingCall("GfxDrawBattleSwirl", 0); }
void GfxMakePaletteEntryClear(uint8_t* palette, int index) { PendingCall("GfxMakePaletteEntryClear", 0, {index}); }
void GfxGreySlotPalette(int slot) { PendingCall("GfxGreySlotPalette", 0, {slot}); }
void GfxStartMonsterDissolve(int slot) { PendingCall("GfxStartMonsterDissolve", 0, {slot}); }
void GfxEndMonsterDissolve(int slot) { PendingCall("GfxEndMonsterDissolve", 0, {slot}); }
void GfxReleaseMonsterAttachment(int slot) { PendingCall("GfxReleaseMonsterAttachment", 0, {slot}); }
int GfxGetScreenOffsetX(int layer) { return static_cast<int>(PendingCall("GfxGetScreenOffsetX", 0, {layer})); }
int GfxGetScreenOffsetY(int layer) { return static_cast<int>(PendingCall("GfxGetScreenOffsetY", 0, {layer})); }
void GfxGetScreenTintChange(int16_t* red, int16_t* green, int16_t* blue) {
    for (int16_t* out : {red, green, blue})
        if (out) *out = 0;
    PendingCall("GfxGetScreenTintChange", 0);
}
void GfxUpdateOpeningSprites() { PendingCall("GfxUpdateOpeningSprites", 0); }
void GfxUpdateOpeningSnow() { PendingCall("GfxUpdateOpeningSnow", 0); }
void GfxApplyTapToAdvance() { PendingCall("GfxApplyTapToAdvance", 0); }
void GfxUpdateBattleDrawers() { PendingCall("GfxUpdateBattleDrawers", 0); }
void GfxUpdateFlbEffectSprites() { PendingCall("GfxUpdateFlbEffectSprites", 0); }
void GfxUpdateFlbEffect() { PendingCall("GfxUpdateFlbEffect", 0); }
void GfxCountEventEffectFrame() { PendingCall("GfxCountEventEffectFrame", 0); }
int GfxGetObjTileSlot(int tile) { return static_cast<int>(PendingCall("GfxGetObjTileSlot", -1, {tile})); }
void GfxQueueSheetPaletteRangeEffect(int a, int b, int c, int d, int e) { PendingCall("GfxQueueSheetPaletteRangeEffect", 0, {a, b, c, d, e}); }
// Until the substitution exists every id passes unchanged.
int32_t GfxSubstituteEffectSound(int32_t id) { return static_cast<int32_t>(PendingCall("GfxSubstituteEffectSound", id, {id})); }
}

// The scene's singleton slot stays empty until the 3-D scene library is built (a test
// may answer the address of an object of its own).
cTsScene* GfxGetTsScene() { return reinterpret_cast<cTsScene*>(static_cast<intptr_t>(PendingCall("GfxGetTsScene", 0))); }
void cTsScene::SetPaused(uint8_t paused) { PendingCall("cTsScene::SetPaused", 0, {paused}); }

// Storage owned by Parts not built yet; it moves to them when they are.
ObjTileImage g_objTileImages[kObjTileImageCount] = {};
int16_t g_occlusionOverrideMode = -1;
uint8_t g_occlusionOverrideFlag = 0;
MeshAttachment g_meshAttachment = {};
bool g_monsterPictureAddMode = false;
namespace {
// No tile is bound before the first reset of the bindings.
const bool g_objTileImagesUnbound = [] {
    for (ObjTileImage& b : g_objTileImages) {
        b.slot = -1;
        b.occlusionMode = -1;
    }
    return true;
}();
}  // namespace
