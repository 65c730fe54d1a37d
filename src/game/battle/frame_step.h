// The per-frame battle step: clocks, command intake, the slow tick, reserved items.
#pragma once

extern "C" {
// X = combatant (or the argument of an action queued battle-wide), the action staged in
// 0x02003A7A-0x02003A7B: A := the action's entry byte (high byte 0). Bit 6 of 0x020000B1
// makes it 0 once and is cleared. X is kept.
void BtlGetActionEntryByte();
// The per-frame logic step: command intake, clocks, ready combatants into the rings.
void BtlRunFrameStep();
// A = bits, X = combatant: ORs A into the second flag byte 0x2003AA1 + X.
void BtlOrCombatantFlags2();
}
