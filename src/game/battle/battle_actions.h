// The battle actions as the battle flow reaches them.
#pragma once

#include <cstdint>

extern "C" {
// Performs the action in hand (0x20000B5/B6, target mask 0x20000B8, entry byte 0x2003A4C)
// with X as the performer; X and the status register kept.
void BtlActPerformAction();
// One byte per combatant slot: non-zero makes that combatant's next physical hit deal
// triple damage. Twelve bytes, cleared when a battle is prepared.
extern uint8_t BtlActBoostFlags[12];
}
