// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"

extern "C" {
// The game's top loop; once built it never returns.
void FldRunGame() { PendingCall("FldRunGame", 0); }
void FldSaveZeroPage() { PendingCall("FldSaveZeroPage", 0); }
void FldRestoreZeroPage() { PendingCall("FldRestoreZeroPage", 0); }
}

extern "C" {
// Storage owned by the top loop; it moves there when that is built.
uint8_t FldMapJustLoaded = 0;
uint8_t FldAutoSaveArmed = 0;
uint8_t FldAutoSaveRequest = 0;
uint8_t FldAutoSaveCause = 0;
}
