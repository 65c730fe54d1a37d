// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules and of the battle menu is built now.
#include "common/pending_call.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"

extern "C" {
}  // extern "C"
