// The virtual-pad screen object (finger cursor).
#pragma once

extern "C" {
// Destroys the pad's screen when the object exists; always clears timer, drag and
// remembered positions.
void UiFingerCursorDestroy();
// Counts the pad's hide countdown down when it is visible and active.
void UiFingerCursorTick();
}
