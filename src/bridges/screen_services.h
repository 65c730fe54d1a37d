// The screens' services that the bridges call: the play-time screen, the field menu icon
// and the staff-roll flash of the final picture. The screens fill them at start-up
// (RegisterScreens, through AppRegisterLayers), before anything calls them; a call before
// that is a start-up fault and ends the process with a message naming the hook.
#pragma once

#include "common/hook.h"

struct EmuScreenServices {
    // screens/field_overlays.h UiPlayTimeClose
    Hook<void()> closePlayTime{"EmuScreenServices.closePlayTime"};
    // UiFieldMenuIconIsActive
    Hook<int()> fieldMenuIconIsActive{"EmuScreenServices.fieldMenuIconIsActive"};
    // screens/staffroll_flash.h UiStaffrollFlashOpen
    Hook<void(int n, int kind)> openStaffrollFlash{"EmuScreenServices.openStaffrollFlash"};
    // UiStaffrollFlashClose
    Hook<void()> closeStaffrollFlash{"EmuScreenServices.closeStaffrollFlash"};
};

// Sets all of them at once.
void EmuSetScreenServices(const EmuScreenServices& services);

// Destroys the play-time screen; nothing when it is not open.
void EmuClosePlayTime();
// 1 while the field menu icon is active.
int EmuFieldMenuIconIsActive();
// Plays staff-roll flash n (0 to 14) with the name of character `kind` (255: none);
// nothing while a flash is open.
void EmuOpenStaffrollFlash(int n, int kind);
// Destroys the open staff-roll flash; nothing when none is open.
void EmuCloseStaffrollFlash();
