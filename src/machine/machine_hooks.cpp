// The hooks into the layers above the machine core, and the screen services reached
// through them.
#include "machine/machine_hooks.h"

// constinit makes the table ready at compile time, so an entry filled by a static initialiser
// elsewhere cannot be overwritten by a later construction of this object.
constinit EmuUpperHooks EmuUpper;

namespace {

// Names each entry of the six groups by hand. An entry added to one of the header's structs has to
// be added here too; EmuTopRoutine is a separate hook and is not listed.
const HookList kMachineHooks{EmuUpper,
                             EmuUpper.reset.resetSaveStaging,
                             EmuUpper.reset.startFramework,
                             EmuUpper.reset.enterFieldMode,
                             EmuUpper.frame.hostRunning,
                             EmuUpper.frame.runHostFrame,
                             EmuUpper.frame.fieldFrameEnd,
                             EmuUpper.frame.fieldMapNumber,
                             EmuUpper.frame.soundTick,
                             EmuUpper.frame.menuVBlank,
                             EmuUpper.fade.blackFrame,
                             EmuUpper.fade.cancelCoveringFade,
                             EmuUpper.fade.brightness,
                             EmuUpper.port.convertSpriteTable,
                             EmuUpper.port.soundCommand,
                             EmuUpper.text.language,
                             EmuUpper.text.initMessageWindow,
                             EmuUpper.ui.openScreen,
                             EmuUpper.ui.closeScreen,
                             EmuUpper.ui.placeEventBlowIcon,
                             EmuUpper.ui.blowIconAnchor,
                             EmuUpper.ui.resetTapClock};

}  // namespace

extern "C" {

// These functions look the entry up on each call, so a hook replaced at run time takes effect at
// the next call. They need their entry filled first, since they do no check of their own.
int EmuOpenUiScreen(int id) { return EmuUpper.ui.openScreen(id); }
int EmuCloseUiScreen(int handle) { return EmuUpper.ui.closeScreen(handle); }
void EmuPlaceEventBlowIcon(int x, int y) { EmuUpper.ui.placeEventBlowIcon(x, y); }
int EmuGetBlowIconAnchor() { return EmuUpper.ui.blowIconAnchor(); }
void EmuResetTapClock() { EmuUpper.ui.resetTapClock(); }

}  // extern "C"
