// Machine services that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "machine/message_hooks.h"

extern "C" int EmuGetMessageDriverState() { return static_cast<int>(PendingCall("EmuGetMessageDriverState", 0)); }
