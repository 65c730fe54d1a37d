// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"

// The menu dispatcher's runners that are not built yet (a pending runner answers 0:
// the call of the menu system ends).
extern "C" {
}

// Equipment, item and abilities screens: the menus their pad callbacks reach
// Menu text drawers: the code map of the key-sequence symbols
#include "menus/text_drawer.h"
int cTDMsgMng::DrawKeyGlyph(int code, int x, int y) { return static_cast<int>(PendingCall("cTDMsgMng::DrawKeyGlyph", x, {code, x, y})); }
