// Per-frame step and command intake, the battle clocks (declarations its neighbours use).
#pragma once

extern "C" {
void BtlOrCombatantFlags();     // A = bits, X: flag byte |= A; A = the new byte; X kept
void BtlOrCombatantFlags2();    // A = bits, X: second flag byte |= A; A = the new byte; X kept
void BtlRequestCommandInput();  // X: a party member's command request, or a monster to ring A
void BtlSetCombatantTimer();    // X: writes the timer byte
void BtlCalcTurnRate();         // X: writes the speed factor and the turn increment
void BtlUpdateMeterStatus();    // X: starts or ends the battle meter; X kept
}
