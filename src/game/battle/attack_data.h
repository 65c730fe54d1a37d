// The attack data block (0x020011A0-0x020011B1, named in wram.h) and its loaders.
#pragma once

extern "C" {
// X = attacker, carry = weapon slot (set: second): fills the block from the slot and
// rotates 0x020000B6 through the carry. X kept.
void BtlActPrepareWeaponAttack();
}
