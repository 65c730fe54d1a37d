// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"

extern "C" {
int FldLoadSavedGame() { return static_cast<int>(PendingCall("FldLoadSavedGame", 0)); }
}
