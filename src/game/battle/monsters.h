// Monsters and their AI (declarations their neighbours use).
#pragma once

extern "C" {
// A (8 bits) = v: A = 0xFF for 0, 0x100 - 2v for 1 to 0x7F, 1 from 0x80.
void BtlDoubleAndNegate();
// Rebuilds the monster roster and two battle flags.
void BtlRefreshMonsterRoster();
// Runs the script in the slot 0x20000F0-0x20000F5 with the mode word 0x2003A98; leaves the
// resume pointer in 0x20000F2 and the section reached in 0x20000F5. X kept.
void BtlRunCombatantScript();
}
