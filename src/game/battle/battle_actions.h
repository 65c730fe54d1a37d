// Battle actions (declarations the battle flow uses).
#pragma once

#include <cstdint>

extern "C" {
// One byte per combatant number 0 to 9 (twelve bytes): non-zero triples the next
// physical hit of that combatant.
extern uint8_t BtlActBoostFlags[12];
// A = 0x36 + a random number below 25 (2 more from 11 on): a random argument of command 0x0F.
void BtlActPickRandomArg0F();
}
