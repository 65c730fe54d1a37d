// Renderer entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "render/battle_state.h"
#include "render/flb_effects.h"
#include "render/layer_buffers.h"

extern "C" {
// Clears the renderer's two 1 MB layer buffers.
void GfxClearLayerBuffers() { PendingCall("GfxClearLayerBuffers", 0); }
int GfxSetEffectFacing(int facing) { return static_cast<int>(PendingCall("GfxSetEffectFacing", facing, {facing})); }
int GfxFlbEffectSpriteSlot() { return static_cast<int>(PendingCall("GfxFlbEffectSpriteSlot", -1)); }
}
// Field screen hooks: the event colour the event flash takes
#include "render/event_colour.h"
extern "C" uint32_t GfxGetEventColour() { return static_cast<uint32_t>(PendingCall("GfxGetEventColour", 0)); }
