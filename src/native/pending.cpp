// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "native/field_mode.h"

extern "C" {
void NFldEnterFieldMode() { PendingCall("NFldEnterFieldMode", 0); }
void NFldSnapshotVisibleTiles() { PendingCall("NFldSnapshotVisibleTiles", 0); }
// Storage owned by the snapshot routine; it moves there when that routine is built.
uint8_t NFldSnapshotEnable = 0;
}
