// The battle list window as the palette's sub-window: kept for the files that reach the list
// through this header; the window is declared in battle_ui/battle_list_window.h.
#pragma once

#include "battle_ui/parts/battle_list_window.h"
