// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "native/field_mode.h"

extern "C" {
void NFldEnterFieldMode() { PendingCall("NFldEnterFieldMode", 0); }
}
