// The combatants' state: flags and target sets, state updates, availability, statuses.
#pragma once

extern "C" {
// X = combatant, A = mask: the second flag byte 0x02003AA1 + X &= A; A := the new value.
void BtlAndCombatantFlags2();
// X = combatant: drops its queued actions.
void BtlCancelCombatantActions();
// X = party member: copies the values just computed into 0x20011A0 into its battle arrays.
void BtlSetUpPartyMemberValues();
// X = party member: recomputes its command menu and marks it in 0x2003A58.
void BtlUpdateCommandAvailability();
// X = party member: masks its status sets.
void BtlMaskStatusSets();
}
