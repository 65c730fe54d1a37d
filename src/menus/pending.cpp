// Menu entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "menus/menu_config.h"

extern "C" {
void MenuResetConfig(int which) { PendingCall("MenuResetConfig", 0, {which}); }
}
