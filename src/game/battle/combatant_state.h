// The combatants' state: flags and target sets, state updates, availability, statuses.
#pragma once

extern "C" {
// X = combatant, A = mask: the second flag byte 0x02003AA1 + X &= A; A := the new value.
void BtlAndCombatantFlags2();
// X = combatant: keeps bit 7 of the first status set, reporting in the second flag byte.
void BtlMarkStatusWord();
}
