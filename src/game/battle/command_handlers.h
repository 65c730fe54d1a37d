// Battle command handlers and the steps that attack resolution runs around every repeat:
// follow-up attacks, the attack's name entry and the redirection to marked combatants.
//
// Translated routines on the emulated registers with 8-bit index registers.
#pragma once

extern "C" {

// X = 2 x name kind, Y = attacker, A = 1: A.lo := the value the name entry shows; kinds
// 9 and above give A back unchanged. Some kinds also rewrite the staged entry.
void BtlActPickAttackNameValue();
}
