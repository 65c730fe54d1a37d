// The battle's main loop and the units of work its passes carry out: global and
// follow-up actions, reaction scripts, the party steps, turn starts and the turn runner.
// All are translated routines: they take their inputs in the emulated registers and
// work RAM; X is the combatant index (0-6 party members, 8-18 monsters) unless a line
// says otherwise, and index registers are 8 bits wide.
#pragma once


extern "C" {
// Resets what lives for one call of the battle: the status words and battle-wide bytes,
// the remembered formation, the command records and the boost flags.
void BtlPrepareBattleVariables();

// A = the global queue head: takes that entry out of the queue and performs it with the
// X the pass left.
void BtlRunGlobalQueueAction();
// One step of X's follow-up queue: its reaction-script entries, then one other entry
// (performed or dropped); X stays pending in 0x2003407 while entries remain. X kept.
void BtlRunFollowUps();
// Drops the head of X's follow-up queue. X kept.
void BtlDropFollowUpHead();
// One run of X's reaction script (normal or restricted) while X's bit is in the first
// script gate set. X and the status register kept.
void BtlRunScriptTurn();

// Item slots changed in the battle menu go into the character records, and the members'
// battle values are computed again. X = 0xFF afterwards; Y kept.
void BtlApplyPartyItemSlots();
// Graphics command 11 for every member marked in 0x2003A58, highest first. X = 0xFE.
void BtlSendCommandMenuUpdates();
// Cancels the queued actions of counting party members that are not suspended. X = 0xFE.
void BtlCancelMarkedPartyActions();

// Starts X's turn; shows a party member's first ordinary command at once. X kept.
void BtlStartReadyTurn();
// Clears the per-action display bookkeeping. A, X, Y and the status register kept.
void BtlResetActionRecords();

// One step of X's turn: one action taken from its action queue and performed. X kept.
void BtlRunCombatantTurn();
// Y = 2e, carry = 1 for a turn action: entry e becomes the action in hand. Answers A =
// the entry's command as queued (A.hi = 0); X and Y kept.
void BtlLoadQueuedAction();
// Y = 2e of the head entry: rewrites it from the command records (and may queue record
// 2 behind it). X and Y kept.
void BtlReplayRecordedAction();
// X selects the list (X: action queue, X + 1: follow-up queue): removes and frees its head.
// X and Y.lo kept; A = 0xFF when an entry was removed.
void BtlDropActionQueueHead();
// After X's performed action: updates the party command records. X and P kept.
void BtlRecordPartyAction();
// One run of X's turn script in normal mode. X kept.
void BtlRunTurnScript();
// Ends X's turn on the display side (end-of-turn display script). X and Y kept.
void BtlEndCombatantTurn();
}
