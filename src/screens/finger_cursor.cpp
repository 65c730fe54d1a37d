// The finger cursor on the host's virtual-pad state.
#include "screens/finger_cursor.h"

#include "store/virtual_pad.h"
#include "screens/virtual_pad_screen.h"
#include "ui/ui_mgr.h"

extern "C" {

// Only mode 1 is changed back to 0; a pad in another mode keeps it.
void UiFingerCursorStop() {
    AppVirtualPadStateRecord& pad = AppVirtualPadState;
    if (pad.screen == nullptr) return;
    pad.dragX = 0;
    pad.dragY = 0;
    if (pad.screen->GetMode() == 1) pad.screen->SetMode(0);
}

// Nulling the screen after the destroy makes a second call answer 0 and only clear the values.
int UiFingerCursorDestroy() {
    AppVirtualPadStateRecord& pad = AppVirtualPadState;
    int result = 0;
    if (pad.screen != nullptr) {
        result = UiDestroyScreen(pad.handle);
        pad.screen = nullptr;
        pad.handle = -1;
        pad.hideCountdown = 0;
    }
    pad.hideCountdown = 0;
    pad.dragX = 0;
    pad.dragY = 0;
    pad.downX = 0;
    pad.downY = 0;
    return result;
}

void UiFingerCursorTick() {
    AppVirtualPadStateRecord& pad = AppVirtualPadState;
    // The countdown stands still while the pad is hidden or inactive, and rests once it is 0.
    if (pad.visible == 0 || pad.screen == nullptr || pad.active == 0 || pad.hideCountdown <= 0) return;
    if (--pad.hideCountdown == 0) UiFingerCursorStop();
}

}  // extern "C"
