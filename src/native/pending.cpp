// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_line_effects.h"
#include "native/battle_native.h"

extern "C" {
void NBtlSelectLineEffect() { PendingCall("NBtlSelectLineEffect", 0); }
}

// Touch battle character menus: storage until the native battle routines own it.
uint16_t NBtlCombatantWords[10] = {};
