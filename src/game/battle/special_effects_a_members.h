// What the members of the per-target special-effect table share: the attacker kept on the
// emulated stack by the table's entry, leaving a target out, and the members that live in
// the files of their families.
//
// A member runs with Y = target and 8-bit index registers, and reads the attacker from the
// stack before it pushes anything of its own.
#pragma once

#include <cstdint>

#include "game/battle/place_bits.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace btl_effect_a {

// The attacker's index: the X that the table's entry saved, two bytes above the stack
// pointer while the member has pushed nothing.
uint32_t Attacker();

// Leaves target y out: its own bit word becomes the skip word, joins the missed set and
// leaves the action's hit set.
void LeaveOut(uint32_t y);
// The same, with the message number 4 shown after the attack.
void LeaveOutWithMessage(uint32_t y);

inline constexpr uint32_t kFirstMonster = 8;

// The byte after a word place (its high byte, reached 8 bits wide).
constexpr EmuByte High(EmuWord w) { return EmuByte{w.address + 1}; }
// Combatant x's own bit word, and its party half.
inline uint16_t Own(uint32_t x) { return wram::ForCombatant(wram::kOwnBit, x).Get(); }
inline uint8_t OwnByte(uint32_t x) { return wram::ForCombatant(wram::kOwnBit.Low(), x).Get(); }
inline void Or(EmuByte b, uint32_t bits) { b.Set(b.Get() | bits); }
inline void Or(EmuWord w, uint32_t bits) { w.Set(w.Get() | bits); }

// Members of the knock-out and status family.
void KnockOutAtOnce();       // 0x06
void KnockOutByRoll();       // 0x1A
void ExchangeStatuses();     // 0x42
void StatusPerDraw();        // 0x50
void KnockOutFollowUp();     // 0x6A
void ReplaceWithRandomStatus();  // 0x76

// Members of the contest and take family.
void DrawFromMonster();      // 0x24
void TakeFromTarget();       // 0xA4
void LinkToMonster();        // 0xA6
void FollowMonstersChoice(); // 0xAA

}  // namespace btl_effect_a
