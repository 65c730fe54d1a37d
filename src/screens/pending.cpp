// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/battle_switches.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/notice.h"
#include "screens/screen_factories.h"
#include "screens/screen_hooks.h"
#include "screens/logo.h"
#include "screens/staffroll_flash.h"
#include "ui/ui_icons.h"

