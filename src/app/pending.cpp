// Host services that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "app/frame.h"
#include "store/save_state.h"

extern "C" {
}
