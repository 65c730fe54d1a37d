// Monsters: the roster and the AI script interpreter.
#pragma once

extern "C" {
// Rebuilds the monster roster and two battle flags.
void BtlRefreshMonsterRoster();
// Runs the script in the slot 0x20000F0-0x20000F5 with the mode word 0x2003A98; leaves the
// resume pointer in 0x20000F2 and the section reached in 0x20000F5. X kept.
void BtlRunCombatantScript();
}
