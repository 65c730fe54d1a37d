// Work-RAM places that the renderer's battle pictures read and write.
//
// Per-combatant arrays are given by their first element; ElementAt picks element i of
// an array whose elements lie `stride` bytes apart.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {

template <typename Handle>
constexpr Handle ElementAt(Handle first, int i, int stride) {
    return Handle{first.address + static_cast<uint32_t>(i * stride)};
}

// ---- battle sprite drawer ------------------------------------------------------------------
// Added to the selected target's picture while a shifted-target effect runs (signed).
inline constexpr EmuWord kTargetShiftX{0x02007AF0};
inline constexpr EmuWord kTargetShiftY{0x02007AF2};
// Bit s: party sheet s (0 to 4) and its shadow are shown.
inline constexpr EmuByte kSheetVisibleBits{0x0200617F};
// Per party member (stride 32): bit 6 flips the member's shadow in its down pose.
inline constexpr EmuByte kMemberShadowFlip{0x02006191};

// ---- programmed battle effects ---------------------------------------------------------------
// Bit i: monster i takes part in the wave-and-fade effect.
inline constexpr EmuWord kEffectMonsterMask{0x02002F4D};

// ---- sketch --------------------------------------------------------------------------------
inline constexpr EmuByte kBattleFormation{0x0200201F};  // 0 to 3
inline constexpr EmuByte kActingMember{0x02006113};
// Per member (stride 1): 0 when the member faces so that the copy is mirrored.
inline constexpr EmuByte kMemberFacing{0x02007AE3};

// ---- battle display state (per combatant i, stride 2 unless said) ------------------------------
inline constexpr EmuWord kCombatantTable0{0x02003AA0};  // bit 0: present
inline constexpr EmuWord kCombatantTable1{0x02003204};
inline constexpr EmuWord kCombatantTable2{0x02003E4C};
inline constexpr EmuWord kBattlerStatus0{0x02003EE4};   // bit 7 tested for monsters
inline constexpr EmuWord kBattlerStatus1{0x02003EF8};   // bit 0x2000 keeps a member flag
inline constexpr EmuWord kSuppressibleStatus{0x0200331C};  // bits 0x2002 can be suppressed
inline constexpr EmuByte kPairedCombatantA{0x020032B8};
inline constexpr EmuByte kPairedCombatantB{0x020032B9};
inline constexpr EmuByte kMemberCharacter{0x02002EC6};  // stride 32, members 0 to 3
inline constexpr EmuByte kMonsterOffsetGate{0x02006295};  // stride 1, monsters 0 to 5
inline constexpr EmuByte kBattleFlag{0x02003EBB};        // bit 0

}  // namespace wram
