// The per-frame battle logic step and its helpers.
#pragma once

extern "C" {
// The per-frame logic step: command intake, clocks, ready combatants into the rings.
void BtlRunFrameStep();
// A = bits, X = combatant: ORs A into the second flag byte 0x2003AA1 + X.
void BtlOrCombatantFlags2();
}
