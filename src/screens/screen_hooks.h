// Screens that game code opens and closes by hooks, and the parts of their screen classes
// the hooks drive.
#pragma once

extern "C" {
// Forgets every screen the hooks keep (between tests, with the UI manager gone).
void UiResetScreenHookState();
}
