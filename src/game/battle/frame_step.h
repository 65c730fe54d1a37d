// The per-frame battle step: clocks, command intake, the slow tick, reserved items.
#pragma once

extern "C" {
// X = combatant (or the argument of an action queued battle-wide), the action staged in
// 0x02003A7A-0x02003A7B: A := the action's entry byte (high byte 0). Bit 6 of 0x020000B1
// makes it 0 once and is cleared. X is kept.
void BtlGetActionEntryByte();
void BtlOrCombatantFlags();     // A = bits, X: flag byte |= A; A = the new byte; X kept
void BtlOrCombatantFlags2();    // A = bits, X: second flag byte |= A; A = the new byte; X kept
void BtlRequestCommandInput();  // X: a party member's command request, or a monster to ring A
void BtlSetCombatantTimer();    // X: writes the timer byte
void BtlCalcTurnRate();         // X: writes the speed factor and the turn increment
void BtlUpdateMeterStatus();    // X: starts or ends the battle meter; X kept
// The per-frame logic step: command intake, clocks, ready combatants into the rings.
void BtlRunFrameStep();
// For party members 6, 4, 2, 0: runs a member's pending item event once. No input.
void BtlRunPendingPartyEvents();
}
