// Menu framework entry points.
#pragma once

#include <cstdint>

extern "C" {
void MenuResetConfig(int which);
}

extern "C" {
// The message speed: bits 4 to 6 of the live configuration byte 0 (0 to 7).
int MenuGetMessageSpeed();
}

// Gives the layout framework what it asks of the menus' configuration (the window colour
// of the game-data view and the message speed), the game-data view its hooks, and the
// screen table the factories of the screens that serve one menu each. The program's start
// calls it (as every test program does before its tests).
void RegisterMenuHooks();
