// What the slot, wave and figure opcodes share: the current slot's fields, its figure's
// record, the figure codes of a slot, the scaled sine of an angle and the test that a figure
// code names one of the six monsters.
#pragma once

#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace figure_opcodes {

inline constexpr uint32_t kFigureStride = 32;
inline constexpr uint32_t kMonsterCodeBit = 0x80;
inline constexpr uint32_t kFirstMonsterFigure = 4;  // figure number of monster 0
inline constexpr uint32_t kMonsterCodeFirst = 0x84;  // monster 0; monster m is 0x84 + m
inline constexpr uint32_t kMonsters = 6;
inline constexpr uint32_t kPartyFigures = 4;
// Direct page: the argument byte the opcodes hand to their routines (member number, mask or
// operand), the sine routine's radius and its signed result word.
inline constexpr uint32_t kArgument = 0x02000010;
inline constexpr uint32_t kAmplitude = 0x02000024;
inline constexpr EmuByte kSineRadius{kAmplitude};
inline constexpr EmuWord kSineResult{0x02000022};

// Fields of the current slot: `field` is slot 0's address.
inline uint32_t Slot() { return wram::kAnimCurrentSlot.Get(); }
inline uint32_t At(uint32_t field) { return field + Slot(); }
inline uint32_t Byte(uint32_t field) { return EmuMapRead8(At(field)); }
inline uint32_t Word(uint32_t field) { return EmuMapRead16(At(field)); }
inline void SetByte(uint32_t field, uint32_t v) { EmuMapWrite8(At(field), v & 0xFF); }
inline void SetWord(uint32_t field, uint32_t v) { EmuMapWrite16(At(field), v & 0xFFFF); }

inline uint32_t ActorCode() { return Byte(wram::kAnimSlotActor); }
inline uint32_t TargetCode() { return Byte(wram::kAnimSlotTarget); }

// A figure's record offset in the figure table, formed in 8 bits as the scripts form it.
inline uint32_t RecordOffset(uint32_t code) { return (code * kFigureStride) & 0xFF; }

// The monster a code names through `mask` (its low nibble or seven bits), or -1 when that
// is no monster 0-5: codes 0x80-0x83 and 0x8A on would reach past the six entries.
inline int MonsterOf(uint32_t code, uint32_t mask, bool& said, const char* what) {
    const int m = static_cast<int>(code & mask) - static_cast<int>(kFirstMonsterFigure);
    if (m >= 0 && m < static_cast<int>(kMonsters)) return m;
    btl::LogOnce(said, what);
    return -1;
}

// The slot's figure record offset in the figure table, (figure code x 32) mod 256, as the
// player's routine leaves it in Y.
inline uint32_t LoadSlotFigure() {
    BAnimLoadActorFigureOffset();
    return emu::Get<16>(emu::kY);
}

// The sine of `angle` x `radius` / 256 as a signed word; X is the current slot afterwards.
inline uint16_t ScaledSine(uint32_t angle, uint32_t radius) {
    kSineRadius.Set(radius & 0xFF);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaleSineWord();
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    return static_cast<uint16_t>(kSineResult.Get());
}

// The monster 0-5 that a monster code names (bit 7 set), or -1 for a party code; a monster
// code outside 0x84-0x89 names no monster of the six-entry tables: -1, said once.
inline int MonsterOfCode(uint32_t code, bool& said, const char* what) {
    if ((code & kMonsterCodeBit) == 0) return -1;
    return MonsterOf(code, 0x7F, said, what);
}

}  // namespace figure_opcodes
