// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; a neighbour that is still missing is answered in its own
// folder's pending file.
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_ops.h"

extern "C" {
void BMenuLoadTextTemplate() { PendingCall("BMenuLoadTextTemplate", 0, {emu::Get<8>(emu::kA)}); }
void BMenuConvertAttributeByte() {
    emu::Put<8>(emu::kA, static_cast<uint32_t>(PendingCall("BMenuConvertAttributeByte", 0, {emu::Get<8>(emu::kA)})));
}
void BMenuFillTilemap() { PendingCall("BMenuFillTilemap", 0); }
}
