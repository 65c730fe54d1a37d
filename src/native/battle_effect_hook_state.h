// Native battle state that the animation scripts set for the port's own drawing of some
// effects (the mode-7 set-up, the per-line effect choice), and the native routines that
// take it. The battle display entry clears the state. The byte the scripts set to raise
// the figures over an effect is the figure priority override (battle_display.h).
#pragma once

#include <cstdint>

extern "C" {
extern uint8_t NBtlLineEffectParam;   // parameter of the native per-line routine
extern uint8_t NBtlEffectCounter;     // counted up by the scripts
// Byte 0: the mode-7 set-up mode, which picks the reference-point formula with which the
// frame latch sets up the rotating background of effect 99.
extern uint8_t NBtlMode7Params[4];

// A low = line effect (0 none): the native per-line effect selection for the current slot's target.
void NBtlSelectLineEffect();

// Every byte above back to 0.
void NBtlClearEffectHookState();
}
