// Special effects: the members of the once-per-repeat table that work on the attacker
// rather than on the attack's targets.
//
// Translated routines with 8-bit index registers; Y = the attacker.
#pragma once


extern "C" {

// X = effect byte 0x0E or 0x1E, Y = attacker: unless the action missed or has no target,
// the attacker pays 12 (0x0E) or 28 (0x1E) plus a random 0-7 MP, when it has them, so
// that every application of the attack gets the double boost.
void BtlActPayDoubleBoostMp();
// Y = attacker: the weapon in use may break, with chance 1 in (current HP mod 10) + 1.
void BtlActBreakWeapon();

}  // extern "C"
