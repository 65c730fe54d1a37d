// Battle actions (declarations the battle flow uses).
#pragma once

#include <cstdint>

extern "C" {
// Performs the action in hand (0x20000B5/B6, target mask 0x20000B8, entry byte 0x2003A4C)
// with X as the performer; X and the status register kept.
void BtlActPerformAction();
// One byte per combatant number 0 to 9 (twelve bytes): non-zero triples the next
// physical hit of that combatant.
extern uint8_t BtlActBoostFlags[12];
}
