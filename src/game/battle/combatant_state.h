// The combatants' state: flags and target sets, state updates, availability, statuses.
#pragma once

extern "C" {
// X = combatant, A = mask: the second flag byte 0x02003AA1 + X &= A; A := the new value.
void BtlAndCombatantFlags2();
// X = combatant, A (8 bits): ANDs A into its flag byte 0x02003AA0 + X.
void BtlAndCombatantFlags();
// X = combatant leaving the battle: ends its partner links and queued partner actions.
void BtlDropCombatantPartners();
// No input: carries out what every present combatant's status bits imply.
void BtlRefreshCombatantFlags();
// No input: rebuilds the battle-wide combatant sets and counts, bring-in less take-out.
void BtlRefreshTargetSets();
// No input: recomputes every present combatant's derived battle values.
void BtlUpdateCombatantStates();
}
