// Taking the commands entered in the battle menu and the touch interface.
#pragma once

extern "C" {
// X = combatant (or the argument of an action queued battle-wide), the action staged in
// 0x02003A7A-0x02003A7B: A := the action's entry byte (high byte 0). Bit 6 of 0x020000B1
// makes it 0 once and is cleared. X is kept.
void BtlGetActionEntryByte();
}
