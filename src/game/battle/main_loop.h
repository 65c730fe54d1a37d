// The battle main loop, its runners and the turn runner.
#pragma once

extern "C" {
// X = combatant: runs its turn script (script pointer 0x02003254 + X) once.
void BtlRunTurnScript();
}
