// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"

extern "C" {
void FldSetUpPadMapping() { PendingCall("FldSetUpPadMapping", 0); }
void FldAnimateMapTiles() { PendingCall("FldAnimateMapTiles", 0); }
void FldRunVBlankWork() { PendingCall("FldRunVBlankWork", 0); }
void FldRunEffectSlots() { PendingCall("FldRunEffectSlots", 0); }
int FldLoadSavedGame() { return static_cast<int>(PendingCall("FldLoadSavedGame", 0)); }
void FldOpenMainMenu() { PendingCall("FldOpenMainMenu", 0); }
}

extern "C" {
// Storage owned by the top loop; it moves there when that is built.
}
