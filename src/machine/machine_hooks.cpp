// The hooks into the layers above the machine core, and the screen services reached
// through them.
#include "machine/machine_hooks.h"

constinit EmuUpperHooks EmuUpper;

extern "C" {

int EmuOpenUiScreen(int id) { return EmuUpper.ui.openScreen(id); }
int EmuCloseUiScreen(int handle) { return EmuUpper.ui.closeScreen(handle); }
void EmuPlaceEventBlowIcon(int x, int y) { EmuUpper.ui.placeEventBlowIcon(x, y); }
int EmuGetBlowIconAnchor() { return EmuUpper.ui.blowIconAnchor(); }
void EmuResetTapClock() { EmuUpper.ui.resetTapClock(); }

}  // extern "C"
