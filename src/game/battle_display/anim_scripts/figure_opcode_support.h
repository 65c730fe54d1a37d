// What the slot, wave and figure opcodes share: the current slot's fields, the figure codes
// of a slot and the scaled sine of an angle.
#pragma once

#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/wram.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/wram.h"

namespace figure_opcodes {

inline constexpr uint32_t kFigureStride = 32;
inline constexpr uint32_t kMonsterCodeBit = 0x80;
inline constexpr uint32_t kFirstMonsterFigure = 4;  // figure number of monster 0
inline constexpr uint32_t kMonsters = 6;
inline constexpr uint32_t kPartyFigures = 4;
// Direct page: the sine routine's radius byte and its signed result word.
inline constexpr EmuByte kSineRadius{0x02000024};
inline constexpr EmuWord kSineResult{0x02000022};

// Fields of the current slot: `field` is slot 0's address.
inline uint32_t At(uint32_t field) { return field + wram::kAnimCurrentSlot.Get(); }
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

// The sine of `angle` x `radius` / 256 as a signed word; X is the current slot afterwards.
inline uint16_t ScaledSine(uint32_t angle, uint32_t radius) {
    kSineRadius.Set(radius & 0xFF);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaleSineWord();
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    return static_cast<uint16_t>(kSineResult.Get());
}

}  // namespace figure_opcodes
