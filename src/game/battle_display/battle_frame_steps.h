// Steps the battle frame runs around the host frame.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// The line effects of the frame about to end, between latching the video registers and
// the frame buffers; the caller's registers and flags survive.
void BGfxStepFrameEffects();
}
