// The battle frame loop: frame wait, display command entry, ready queue and frame update.
#pragma once

extern "C" {
// Compares the displayed status bytes with the battle's; on a difference (unless the
// display is busy) redraws the battle windows and waits a battle frame. A = 0 when nothing
// changed; A, X and Y are not kept.
void BGfxRedrawOnChange();
}  // extern "C"
