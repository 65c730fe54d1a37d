// Renderer entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "render/battle_drawers.h"
#include "render/battle_overlays.h"
#include "render/battle_swirl.h"
#include "render/bg_layers.h"
#include "render/character_sheets.h"
#include "render/ending_fog.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/field_sprites.h"
#include "render/world_scene.h"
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
#include "render/flb_effects.h"
#include "render/effect_sound.h"
#include "render/field_colour_math.h"

extern "C" {
// Clears the renderer's two 1 MB layer buffers.
void GfxClearLayerBuffers() { PendingCall("GfxClearLayerBuffers", 0); }
void GfxStartMonsterDissolve(int slot) { PendingCall("GfxStartMonsterDissolve", 0, {slot}); }
void GfxEndMonsterDissolve(int slot) { PendingCall("GfxEndMonsterDissolve", 0, {slot}); }
void GfxReleaseMonsterAttachment(int slot) { PendingCall("GfxReleaseMonsterAttachment", 0, {slot}); }
void GfxUpdateFlbEffectSprites() { PendingCall("GfxUpdateFlbEffectSprites", 0); }
void GfxUpdateFlbEffect() { PendingCall("GfxUpdateFlbEffect", 0); }
// Neighbours of the battle drawers.
void GfxSetFlbEffectPriority(int layer, int element, int priority) { PendingCall("GfxSetFlbEffectPriority", 0, {layer, element, priority}); }
void GfxDrawFlbEffectLayers(int priority) { PendingCall("GfxDrawFlbEffectLayers", 0, {priority}); }
void GfxDrawFlbEffectObjects(int sprite, int priority) { PendingCall("GfxDrawFlbEffectObjects", 0, {sprite, priority}); }
int GfxGetMonsterImageState() { return static_cast<int>(PendingCall("GfxGetMonsterImageState", 0)); }
void GfxSetMonsterImageLayer(int priority) { PendingCall("GfxSetMonsterImageLayer", 0, {priority}); }
void GfxDrawMonsterImageHook(int priority) { PendingCall("GfxDrawMonsterImageHook", 0, {priority}); }
void GfxDrawMonsterImageAtSprite(int sprite, int priority) { PendingCall("GfxDrawMonsterImageAtSprite", 0, {sprite, priority}); }
void GfxDrawMemberCounter(int member, int x, int y, int depth, int flip) { PendingCall("GfxDrawMemberCounter", 0, {member, x, y, depth, flip}); }
void GfxDrawMovingCopy(int member, int x, int y, int flip) { PendingCall("GfxDrawMovingCopy", 0, {member, x, y, flip}); }
// Until the substitution exists every id passes unchanged.
int32_t GfxSubstituteEffectSound(int32_t id) { return static_cast<int32_t>(PendingCall("GfxSubstituteEffectSound", id, {id})); }
// Colour maths of the field and the encounter latch.
void GfxSetFixedColorReg(int value) { PendingCall("GfxSetFixedColorReg", 0, {value}); }
void GfxSetColorMathRegA(int value) { PendingCall("GfxSetColorMathRegA", 0, {value}); }
void GfxSetColorMathRegB(int value) { PendingCall("GfxSetColorMathRegB", 0, {value}); }
void GfxSetColorMathRegC(int value) { PendingCall("GfxSetColorMathRegC", 0, {value}); }
void GfxSetColorMathRegD(int value) { PendingCall("GfxSetColorMathRegD", 0, {value}); }
void GfxSetEncounterLatch(int value) { PendingCall("GfxSetEncounterLatch", 0, {value}); }
}

// Storage that belongs to renderer code not written yet; each piece moves to its owner
// when that code lands.
MeshAttachment g_meshAttachment = {};
bool g_monsterPictureAddMode = false;
