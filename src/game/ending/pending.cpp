// Ending routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"

