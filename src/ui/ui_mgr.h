// The UI manager: screens created from the screen table, addressed by handle.
#pragma once

#include <cstdint>

#include "ui/ui_flb_base.h"

// A layout file of the layout cache as a screen sees it: the bytes its layout is built
// from and the cache's id for the entry, by which the screen gives its use back (ids stay
// valid while entries move inside the cache).
struct UiLayoutFile {
    uint32_t id;  // 0: not from the cache
    const uint8_t* data;
};

// Error codes of UiCreateScreen.
inline constexpr int kUiBadScreenId = static_cast<int>(0xFFE00000u);
inline constexpr int kUiFactoryFailed = static_cast<int>(0xFFD00000u);

extern "C" {
// Creates the UI manager singleton with its primitive pool and the tap-group controller
// (game init, after the save data is loaded).
void UiMgrInit();
// Destroys the UI manager singleton and its primitive pool (shut-down).
void UiMgrShutdown();
// Sets each screen's GL viewport in priority order without drawing (a skipped frame).
void UiApplyScreenViewports();
// Draws every shown screen that has a layout, in ascending priority.
void UiDrawScreens();
// Creates the screen of table row `id` (0..292) under `parent` (-1: the root), anchored
// at the named instance (null: none), with the given priority; answers its handle, a
// negative code, or 0 when no UI manager exists.
int UiCreateScreen(int id, int parent, const char* anchor, uint32_t priority);
// Destroys the screen and the screens created under it; 0 on success.
int UiDestroyScreen(int handle);
void UiShowScreen(int handle);
void UiHideScreen(int handle);
// Offsets the screen in virtual-screen points; 0, or 0xFF800000 for an unknown handle.
uint32_t UiSetScreenPos(int handle, int x, int y);
// Resets every tap registration and hides its press effects.
void UiResetAllTaps();
// One use of the layout file less (a screen went); never below 0.
void UiLayoutCacheRelease(uint32_t id);
// Per-frame update of every shown screen, then tap dispatch (once a full host frame).
void UiUpdateScreens();
// 1 pauses, 0 resumes the root timelines of all screens but the excluded ones.
void UiPauseScreens(int pause);
}

// The screen object of a handle; null when the handle is unknown.
cUiFlbBase* UiGetScreen(int handle);
