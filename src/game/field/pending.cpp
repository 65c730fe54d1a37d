// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"

extern "C" {
// The game's top loop; once built it never returns.
void FldRunGame() { PendingCall("FldRunGame", 0); }
void FldSaveZeroPage() { PendingCall("FldSaveZeroPage", 0); }
void FldRestoreZeroPage() { PendingCall("FldRestoreZeroPage", 0); }
void FldStorePartyBytes() { PendingCall("FldStorePartyBytes", 0); }
void FldLoadPartyBytes() { PendingCall("FldLoadPartyBytes", 0); }
}
