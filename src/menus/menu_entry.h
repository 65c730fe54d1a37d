// The menu system as the machine's menu-mode entry and the host frame reach it.
#pragma once

#include <cstdint>

extern "C" {
// Makes the buffer one free block of the menu heap.
void MenuHeapInit(void* buffer, uint32_t bytes);
// The menu system: reads the menu request from work RAM, runs menus, writes the result.
void MenuRun();
// Sets progress bits of the parameter record from two event flags (battle frames
// whose emulated VBlank is enabled).
void MenuUpdateParamEventBits();
// Non-zero while countdown timer n (0-3) runs.
int MenuIsTimerActive(int n);
}

extern "C" {
// The load-from-title flag the menu dispatcher reads: set by the title before it opens
// the loading menu.
extern uint8_t LoadFromTitleFlag;
}

extern "C" {
// How the menus of a field-menu request look: nonzero uses the touch-style menu screens,
// 0 lets each menu's own style setting decide. The world map's ground control sets it to
// 1 for a request from the menu icon and to 0 for one from the menu button.
extern int MenuOpenedByTouch;
}
