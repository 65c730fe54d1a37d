// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; a neighbour that is still missing is answered in its own
// folder's pending file.
#include "common/pending_call.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"

extern "C" {
void BMenuDrawText() { PendingCall("BMenuDrawText", 0); }
void BMenuTintIfUnusable() { PendingCall("BMenuTintIfUnusable", 0, {emu::Get<8>(emu::kA)}); }
}
