// Screens that game code opens and closes by hooks, and the parts of their screen classes
// the hooks drive.
#pragma once

#include "ui/tap_screen.h"
#include "ui/ui_flb_base.h"

// Screen 144: one large face of the ending.
class cUiFlbStaffrollFace : public cUiFlbBase {
public:
    // Shows large face `face` in the screen of that handle.
    static void SetFace(int handle, int face);
};

// Screen 260: the three-line start-up notice about the save data.
class cUiFlbCommonSaveDataDamage : public cUiFlbTapBase {
public:
    // Kinds 0, 1, 2: repaired, recreated, not written.
    void SetKind(int kind);
};

extern "C" {
// Pauses the staff-roll flash's timeline once it has reached its last frame.
void UiStaffrollFlashHoldEnd();
// Forgets every screen the hooks keep (between tests, with the UI manager gone).
void UiResetScreenHookState();
}
