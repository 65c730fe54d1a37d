// Map loading routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"

extern "C" {
}
