// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "native/battle_display.h"
#include "native/battle_native.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"

extern "C" {
void NBtlSetMessageFlag() { PendingCall("NBtlSetMessageFlag", 0); }
int32_t NBtlReadValue(int index) { return static_cast<int32_t>(PendingCall("NBtlReadValue", 0, {index})); }
void NBtlCopyActorName(char* destination, int size) { if (destination && size > 0) destination[0] = '\0'; PendingCall("NBtlCopyActorName", 0, {size}); }
void NBtlApplyScrollOffsets() { PendingCall("NBtlApplyScrollOffsets", 0); }
void NBtlFinishFrameEffects() { PendingCall("NBtlFinishFrameEffects", 0); }
void NBtlResetLineTableCaches() { PendingCall("NBtlResetLineTableCaches", 0); }
void NBtlDrawPartyFigure() { PendingCall("NBtlDrawPartyFigure", 0); }
void NBtlEmitPartyFigure() { PendingCall("NBtlEmitPartyFigure", 0); }
int32_t NFldBackdropColourOffset = 0;
int32_t NBtlGfxBusy = 0;
int16_t NBtlPartyFigureLift(int recordOffset) { return static_cast<int16_t>(PendingCall("NBtlPartyFigureLift", 0, {recordOffset})); }
}
