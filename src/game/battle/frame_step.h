// The battle's clocks and command intake: the per-frame logic step with the turn and wait
// gauges, the commands entered in the battle menu, the slow tick with its periodic jobs
// and escape, the combatant timer, turn rate and battle meter, and reserved items handed
// back to the item list.
//
// All are translated routines: inputs and results travel in the emulated registers and
// work RAM; X holds the combatant index (0-6 party members, 8-18 monsters).
#pragma once

extern "C" {

// ---- reserved items ------------------------------------------------------------------------
// Hands the reserved items of the members in the return set 0x02003A8C back to the item
// list (graphics command 5). X = 0xFE afterwards; Y kept.
void BtlRunPendingPartyEvents();
// ItemIdScratch = item number, 0x02002E75 = count: builds the item list entry at
// 0x02002E72-0x02002E76. X and the status register kept.
void BtlBuildItemListEntry();

// ---- per-frame step ------------------------------------------------------------------------
// Once per battle frame: takes the entered commands and, at most every second frame,
// advances the clocks. Status register restored; A = 0.
void BtlRunFrameStep();
// X = meter owner: one meter countdown step. X kept.
void BtlRunMeterCountdown();
// X = combatant: one turn gauge step; readiness when it fills. X kept.
void BtlAdvanceTurnGauge();
// X = combatant: one wait gauge step; hands X to the turn runner when due. X kept.
void BtlAdvanceWaitGauge();
// X = combatant: a party member's command request to the display, or a monster to the
// turn start. X kept.
void BtlRequestCommandInput();
// A = bits, X = combatant: ORs A into the flag byte (0x02003AA0 + X) or the second flag
// byte (0x02003AA1 + X); A = the new byte, X kept.
void BtlOrCombatantFlags();
void BtlOrCombatantFlags2();

// ---- command intake ------------------------------------------------------------------------
// Takes every entered command from the command input queue. X and Y not kept.
void BtlTakeCommandInputs();
// Y = record offset (+ 3 for the second target word): target mask 0x020000B8 = the
// record's target word. Status register kept.
void BtlLoadInputTargets();
// A = command | argument << 8, X = combatant: A = the command word as the battle rules
// rewrite it; may rewrite the target mask. X and Y kept.
void BtlAdjustInputCommand();
// A = command word, X = combatant: stages it; status bits 1 and 13 clear the target mask.
// Status register kept.
void BtlStageInputCommand();
// X = combatant (or argument); the staged action: A = its entry byte. X kept.
void BtlGetActionEntryByte();

// ---- slow tick -----------------------------------------------------------------------------
// Serves the next of the 16 slow-tick slots. X not kept.
void BtlRunSlowTick();
// X = combatant: escape progress of one party member.
void BtlStepEscapeProgress();
// X = party member: into the escape-ready set 0x02003A38.
void BtlMarkEscapeReady();
// X = argument: queues the escape command once.
void BtlQueueEscapeCommand();
// X = combatant: queues the timer action.
void BtlQueueTimerAction();
// X = combatant: queues at most one periodic action.
void BtlQueuePeriodicAction();
// X = combatant, A = initial expiry mask: steps the countdown bytes, queues the expiry.
void BtlStepCombatantCountdowns();

// ---- timer, turn rate and meter ------------------------------------------------------------
// X = combatant: the timer byte from the action's parameter byte. A not kept.
void BtlSetCombatantTimer();
// X = combatant: speed factor and turn increment. Status register kept; Y changed.
void BtlCalcTurnRate();
// X = combatant: starts or ends the battle meter by status bit 11. X kept; Y changed.
void BtlUpdateMeterStatus();
// Reduces the magic-point reserve in proportion to the countdown left, when the meter has an owner.
void BtlSpendMeter();

}  // extern "C"
