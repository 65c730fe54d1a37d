// The combatants' pending state updates and their flag bytes.
#pragma once

extern "C" {
// X = combatant, A = mask: the second flag byte 0x02003AA1 + X &= A; A := the new value.
void BtlAndCombatantFlags2();
}
