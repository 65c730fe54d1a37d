// Layout and screen framework entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "ui/finger_cursor.h"
#include "ui/font.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "ui/xp_graphics.h"

extern "C" {
// Answers the middle of the range until the real generator lands.
float UiRandomFloatRange(float a, float b) {
    PendingCall("UiRandomFloatRange", 0);
    return (a + b) / 2.0f;
}
void UiSetTextTextureBuildFlag(int value) { PendingCall("UiSetTextTextureBuildFlag", 0, {value}); }
}

