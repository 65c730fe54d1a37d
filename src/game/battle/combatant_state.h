// The combatants' state: flags and target sets, state updates, availability, statuses.
#pragma once

extern "C" {
// X = combatant, A = mask: the second flag byte 0x02003AA1 + X &= A; A := the new value.
void BtlAndCombatantFlags2();
// A = mask, X = combatant: flag byte 0x02003AA0 + X &= A; A = the new flag byte.
void BtlAndCombatantFlags();
// X = party member: recomputes its battle menu's availability.
void BtlUpdateCommandAvailability();
}
