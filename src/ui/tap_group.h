// The tap-group controller: the pad cursor over the registered taps.
#pragma once

extern "C" {
// Creates the controller (UI manager start-up).
void UiTapGroupCtrlInit();
// The controller's per-frame step when it exists (after the tap dispatch).
void UiTapGroupCtrlUpdate();
}
