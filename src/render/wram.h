// Named work-RAM places that the renderer's files read: the field layer and mask choice,
// the battle sheets, the picture modes and the battle pictures. Places of the machine (the
// layer-1 map buffer, the palette pipeline) keep their names from machine/wram.h and
// machine/vblank.h.
//
// Per-combatant arrays are given by their first element; ElementAt picks element i of
// an array whose elements lie `stride` bytes apart.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"

namespace wram {
// Layer 1 of the field picture (the renderer's layer 0; its map buffer is kLayer1Map) and
// the mask choice.
inline constexpr uint32_t kLayer1WidthMask = 0x02000086;
inline constexpr uint32_t kLayer1HeightMask = 0x02000087;
inline constexpr uint32_t kLayer1ScrollX = 0x0200005C;
inline constexpr uint32_t kLayer1ScrollY = 0x02000060;
inline constexpr uint32_t kMetatileAttrA = 0x02000643;  // + metatile
inline constexpr uint32_t kMetatileAttrB = 0x02007600;  // + metatile
inline constexpr uint32_t kPlayerMetatile = 0x020000AA;
inline constexpr uint32_t kMaskFlagsB8 = 0x020000B8;
inline constexpr uint32_t kMaskFlagB2 = 0x020000B2;
inline constexpr uint32_t kMaskFlags53B = 0x0200053B;

// Battle sheets.
inline constexpr uint32_t kBattleSheetShown = 0x0200617F;  // bit n: party sheet n is drawn as a sprite
inline constexpr uint32_t kMemberStatus = 0x0200618F;      // + 32 x member
inline constexpr uint32_t kStatusAddColour = 0x02007F38;   // 15-bit colour

inline constexpr uint32_t kMonochromeFlag = 0x0200625D;  // the game's monochrome mode


template <typename Handle>
constexpr Handle ElementAt(Handle first, int i, int stride) {
    return Handle{first.address + static_cast<uint32_t>(i * stride)};
}

// ---- battle sprite drawer ------------------------------------------------------------------
// Added to the selected target's picture while a shifted-target effect runs (signed).
inline constexpr EmuWord kTargetShiftX{0x02007AF0};
inline constexpr EmuWord kTargetShiftY{0x02007AF2};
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
