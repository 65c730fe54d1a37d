// The battle menu's targets: the initial targets of a chosen action and the target
// selection state. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits
// wide); each ends the state step.
#pragma once

extern "C" {
void BMenuRunTargetSelection();      // state 56
void BMenuBeginTargetingFromList();  // state 65: saves 64 as the return state, then 56
// Saves the state byte as the return state, sets the first targets from the target kind
// 0x02007A57 and enters target selection (state 56); ends the state step.
void BMenuBeginTargeting();
}  // extern "C"
