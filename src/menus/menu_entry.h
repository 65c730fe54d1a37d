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
}

extern "C" {
// The load-from-title flag the menu dispatcher reads: set by the title before it opens
// the loading menu.
extern uint8_t LoadFromTitleFlag;
}
