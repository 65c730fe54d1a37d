// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"

extern "C" {
void FldUpdateLayer1Strips() { PendingCall("FldUpdateLayer1Strips", 0); }
void FldUpdateLayer2Strips() { PendingCall("FldUpdateLayer2Strips", 0); }
void FldUpdateLayer3Strips() { PendingCall("FldUpdateLayer3Strips", 0); }
void FldBuildInitialLayerStrips() { PendingCall("FldBuildInitialLayerStrips", 0); }
int FldLoadSavedGame() { return static_cast<int>(PendingCall("FldLoadSavedGame", 0)); }
void FldOpenMainMenu() { PendingCall("FldOpenMainMenu", 0); }
}
