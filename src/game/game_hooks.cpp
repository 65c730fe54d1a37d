// The game's answers to the renderer's hooks.
#include "game/game_hooks.h"

#include <cstdint>

#include "game/battle_display/battle_frame_loop.h"
#include "game/objects/object_motion.h"
#include "render/monster_effects.h"
#include "render/sheet_upload.h"

// Installs two callbacks without captures: one sets BattleGfxBusyWord to 1, the other reads
// ObjLeaderMaskMode afresh at each query.
void RegisterGameHooks() {
    GfxSetDissolveStartHook([] { BattleGfxBusyWord = 1; });
    GfxSetLeaderMaskModeQuery([]() -> int32_t { return ObjLeaderMaskMode; });
}
