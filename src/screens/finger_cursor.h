// The finger cursor: the pad screen's services on the host's virtual-pad state
// (AppVirtualPadState).
#pragma once

extern "C" {
// When the pad screen exists: forgets the last drag position and hides the pad's parts
// when they are shown.
void UiFingerCursorStop();
// Destroys the pad's screen when the object exists; always clears the countdown and the
// drag and remembered positions. Answers the destroy result (0).
int UiFingerCursorDestroy();
// Once a frame: counts the pad's hide countdown down while it is shown and active, and
// stops the cursor when it reaches 0.
void UiFingerCursorTick();
}
