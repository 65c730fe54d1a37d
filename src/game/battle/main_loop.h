// The battle main loop and its turns (declarations its neighbours use).
#pragma once

extern "C" {
// X = combatant (X + 1: its follow-up queue): removes and frees the head entry of the list.
void BtlDropActionQueueHead();
// Clears the per-action scratch (display script offset, repeat counter, action record
// queue offset, remembered target masks) at the start of every action; flags kept.
void BtlResetActionRecords();
// For party members 6, 4, 2, 0: runs a member's pending item event once. No input.
void BtlRunPendingPartyEvents();
// X = combatant: runs its turn script (script pointer 0x02003254 + X) once.
void BtlRunTurnScript();
}
