// The attack data block (0x020011A0-0x020011B1, named in wram.h) and the routines that
// load it from the 30-byte attack records and from an attacker's weapon slots.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

// The 30-byte attack and item records, record n at + 30 n.
inline constexpr uint32_t kAttackRecords30 = 0x0862CC64;
// The 14-byte attack records (attack number n at + 14 n), the spells' among them.
inline constexpr uint32_t kAttackRecords14 = 0x0862BC34;
// One byte per model number, and the 32-byte model records.
inline constexpr uint32_t kModelBytes = 0x0871C238;
inline constexpr uint32_t kModelRecords = 0x087379BC;

// An actor's byte of a per-combatant array (slot arrays: at X + 1 for the second slot).
// Actions queued battle-wide arrive with X = 0xFE or 0xFF, which name no combatant: their
// bytes read 0 instead of whatever lies past the array.
inline constexpr uint32_t kLastCombatantByte = 19;
inline uint8_t ActorByte(EmuByte base, uint32_t x) { return x <= kLastCombatantByte ? EmuMapRead8(base.address + x) : 0; }

extern "C" {
// A (8 bits) = attack number, X = attacker, carry set = also the attacker's level and
// multiplier: fills the block from the 30-byte record. A, X, the flags and the stack kept.
void BtlActLoadAttackRecord();
// X (16 bits) = 2 x variant index ((n - 0xA3) AND 7): the variant's changes to the block.
void BtlActApplyRecordVariant();
// X = attacker, carry = weapon slot (set: second): fills the block from the slot and
// rotates 0x020000B6 through the carry. X kept.
void BtlActPrepareWeaponAttack();
// X = attacker: level byte (by the formula bit), no follow-up attack, then the multiplier.
void BtlActLoadAttackerStats();
// X = attacker: the multiplier byte of the stats override 0x02003417, else of X. X kept.
void BtlActLoadAttackerMultiplier();
// Clears the level and multiplier bytes.
void BtlActClearAttackerStats();

}
