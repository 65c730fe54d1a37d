// The combatants' bookkeeping: status recalculation with its per-bit handlers, the state
// update that carries out update requests and hands due turns to the rings, the refresh of
// flags, partner links and target sets, command and list availability, and a party
// member's battle values and status sets.
//
// All are translated routines: no arguments, inputs and results in the emulated registers
// and work RAM. X is the combatant index (0, 2, 4, 6 party members, 8 to 18 monsters);
// the status recalculation routines take it in Y.
#pragma once

extern "C" {

// ---- flags and target sets ------------------------------------------------------------
// Per present combatant not set aside: links, pools, fallen monsters, suspended status,
// command 0x26; then marked links ended and the party display values copied.
void BtlRefreshCombatantFlags();
// Rebuilds the in-battle set and the counted sets and counts of both sides.
void BtlRefreshTargetSets();
// A (8 bits) = mask: flag byte of X &= A; A = the new byte.
void BtlAndCombatantFlags();
// A (16 bits) = mask: the flag byte and second flag byte of X, one word, &= A; A = the word.
void BtlAndCombatantFlags16();
// Partner clean-up for a falling combatant X; X kept.
void BtlDropCombatantPartners();
// Ends the marked pair-A links of X; X kept.
void BtlEndMarkedLinks();
// Ends the pair-A link of holder X with partner Y.
void BtlEndLink();
// Turn-reset and cancel requests for X, pending-turn bit cleared.
void BtlMarkLinkEnded();
void BtlClearPartnerPairB();  // X, Y
void BtlClearPartnerPairC();  // X, Y
void BtlClearStatusBit7();    // X
void BtlClearSuspendedStatus();  // X
// X, A = high byte of the second status word: clears its bit 10 and queues command 0x26.
void BtlQueueCommand26();
// Marks both pair-A bytes of X when X has a status of 0xB0E2 / 0x0311.
void BtlMarkLinksIfStatus();

// ---- state update ---------------------------------------------------------------------
// Walks the present combatants: turn resets, update requests, readiness, triggered actions.
void BtlUpdateCombatantStates();
void BtlResetCombatantTurn();     // X kept
void BtlReleaseCombatantWait();   // X kept
void BtlUpdatePartyReadiness();   // X kept, Y changed; nothing for X >= 8
void BtlUpdateReadyBits();        // X kept
void BtlCancelCombatantActions(); // X kept, Y changed
void BtlStartWaitGauge();         // X kept, Y changed
void BtlQueueTriggeredActions();  // X kept
// A = mask: second flag byte of X &= A; A = the new byte.
void BtlAndCombatantFlags2();
// Clears bit 1 of the second flag byte of X.
void BtlClearFlags2Bit1();

// ---- command and list availability ----------------------------------------------------
// X = party member index: rotates the disabled bit of its four battle-menu entries.
void BtlUpdateCommandAvailability();
// X = 2 x special-command position, Y = member, entry address on the emulated stack:
// carry set when the entry is to be disabled.
void BtlCheckSpecialCommand();
// X = party member index: rotates the disabled bit of its 89 list entries.
void BtlUpdateListAvailability();
// X = list entry address: carry set when the entry is to be disabled.
void BtlCheckListEntry();

// ---- party member values and status sets ----------------------------------------------
// X = party member index: copies the stat block into the member's battle arrays.
void BtlSetUpPartyMemberValues();
// X: keeps bit 7 of the first status set, reporting in bit 2 of the second flag byte.
void BtlMarkStatusWord();
// BtlMaskStatusSets for every combatant, present or not.
void BtlUpdateAllCombatants();
// X: removes from the status sets what the mask word and the battle flags forbid.
void BtlMaskStatusSets();

// ---- status recalculation -------------------------------------------------------------
// Turns every present combatant's status requests into its status words.
void BtlRecalcCombatantRecords();
void BtlLoadStatusChangeSets();   // Y
void BtlMergeStatusChangeSets();
void BtlStoreStatusWords();       // Y
void BtlClearStatusRequests();    // Y
// entry 0 to 3 (set word 1, set word 2, clear word 1, clear word 2), X = 2 x bit, Y.
void BtlRunStatusChangeHandler(int entry);
void BtlOnStatusSet1();
void BtlOnStatusSet2();
void BtlOnStatusClear1();
void BtlOnStatusClear2();
void BtlOrFlagWord();             // A, Y
void BtlRequestUpdate();          // A, Y
void BtlShiftMonsterBitSets();    // Y; X kept
void BtlCancelTurnMarks();        // Y kept
void BtlRequestStatusClear();     // A = bits, Y; A kept

}  // extern "C"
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
