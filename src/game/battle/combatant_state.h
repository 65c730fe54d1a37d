// Combatant flags and target sets, state update, availability, party member values and
// status recalculation.
#pragma once

extern "C" {
// A = mask, X = combatant: flag byte 0x02003AA0 + X &= A; A = the new flag byte.
void BtlAndCombatantFlags();
// X = party member: recomputes its battle menu's availability.
void BtlUpdateCommandAvailability();
}
