// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"

extern "C" {
}
