// What the slot motion and figure opcodes share: the current slot's fields, its figure's
// record, the scaled sine and the test that a figure code names one of the six monsters.
#pragma once

#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace slot_figure {

inline constexpr uint32_t kMonsterCodeFirst = 0x84;  // monster 0; monster m is 0x84 + m
inline constexpr uint32_t kMonsters = 6;
inline constexpr uint32_t kPartyFigures = 4;
inline constexpr uint32_t kFigureStride = 32;  // one record of the figure table per figure
// Direct-page places the opcodes hand to their routines.
inline constexpr uint32_t kArgument = 0x02000010;   // byte: member number, mask or operand
inline constexpr uint32_t kSineResult = 0x02000022;  // word: the scaled sine, sign-extended
inline constexpr uint32_t kAmplitude = 0x02000024;   // byte: the scaled sine's amplitude

inline uint32_t Slot() { return wram::kAnimCurrentSlot.Get(); }
inline uint32_t Byte(uint32_t field) { return EmuMapRead8(field + Slot()); }
inline uint32_t Word(uint32_t field) { return EmuMapRead16(field + Slot()); }
inline void SetByte(uint32_t field, uint32_t v) { EmuMapWrite8(field + Slot(), v & 0xFF); }
inline void SetWord(uint32_t field, uint32_t v) { EmuMapWrite16(field + Slot(), v & 0xFFFF); }

// The slot's figure record offset in the figure table, (figure code x 32) mod 256, as the
// player's routine leaves it in Y.
inline uint32_t LoadSlotFigure() {
    BAnimLoadActorFigureOffset();
    return emu::Get<16>(emu::kY);
}

// The signed sine of `angle` scaled by `amplitude` / 256, as a word.
inline uint32_t ScaledSine(uint32_t angle, uint32_t amplitude) {
    EmuMapWrite8(kAmplitude, amplitude);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaleSineWord();
    return EmuMapRead16(kSineResult);
}

// The monster 0-5 that a figure code names, or -1 for a party code; a monster code outside
// 0x84-0x89 names no monster of the six-entry tables: -1, said once under `what`.
inline int MonsterOf(uint32_t code, bool& said, const char* what) {
    if ((code & 0x80) == 0) return -1;
    const uint32_t m = (code & 0x7F) - (kMonsterCodeFirst & 0x7F);
    if (m < kMonsters) return static_cast<int>(m);
    btl::LogOnce(said, what);
    return -1;
}

}  // namespace slot_figure
