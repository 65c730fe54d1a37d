// Named work-RAM and I/O places that the renderer's files read: the field picture
// (metatiles, layer maps, sizes, scrolls, animation counters, effect bytes, the mask
// choice), the battle sheets, the picture modes and the battle pictures. Places of the
// machine (the layer-0 metatile map, the metatile definitions, the palette pipeline) keep
// their names from machine/wram.h and machine/vblank.h.
//
// Per-combatant arrays are given by their first element (ElementAt of render/battle_state.h
// picks element i).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"

namespace wram {
// The mask choice of the field picture.
inline constexpr uint32_t kMetatileAttrA = 0x02000643;  // + metatile
inline constexpr uint32_t kMetatileAttrB = 0x02007600;  // + metatile
inline constexpr uint32_t kPlayerMetatile = 0x020000AA;
inline constexpr uint32_t kMaskFlagsB8 = 0x020000B8;
inline constexpr uint32_t kMaskFlagB2 = 0x020000B2;

// Battle sheets.
inline constexpr uint32_t kBattleSheetShown = 0x0200617F;  // bit n: party sheet n is drawn as a sprite
inline constexpr uint32_t kMemberStatus = 0x0200618F;      // + 32 x member
inline constexpr uint32_t kStatusAddColour = 0x02007F38;   // 15-bit colour


// ---- battle sprite drawer ------------------------------------------------------------------
// Added to the selected target's picture while a shifted-target effect runs (signed).
inline constexpr EmuWord kTargetShiftX{0x02007AF0};
inline constexpr EmuWord kTargetShiftY{0x02007AF2};
// Per party member (stride 32): bit 6 flips the member's shadow in its down pose.
inline constexpr EmuByte kMemberShadowFlip{0x02006191};

// ---- battle numbers ------------------------------------------------------------------------
// Per party member (stride 32), written low byte first.
inline constexpr uint32_t kNumberCopy = 0x02002EB5;
// Non-zero: the moving copy of a 32-high sheet cell is 16 taller.
inline constexpr EmuByte kMovingCopyTall{0x0200648D};

// ---- sketch --------------------------------------------------------------------------------
inline constexpr EmuByte kActingMember{0x02006113};
// The party slot whose character effect 324 looks for among the character sheets.
inline constexpr EmuByte kEffectPartySlot{0x02006112};
// Per member (stride 1): 0 when the member faces so that the copy is mirrored.
inline constexpr EmuByte kMemberFacing{0x02007AE3};

// ---- battle display state (per combatant i, stride 2 unless said) ------------------------------
inline constexpr EmuByte kMemberCharacter{0x02002EC6};  // stride 32, members 0 to 3
inline constexpr EmuByte kMonsterOffsetGate{0x02006295};  // stride 1, monsters 0 to 5

// ---- the field picture ---------------------------------------------------------------
// ---- metatiles ---------------------------------------------------------------------
// Layer 1's four tables of 256 tile words (top-left, top-right, bottom-left, bottom-right);
// layer 0's are kQuadrantTileTables of machine/wram.h.
inline constexpr uint32_t kQuadrantTileTables1 = 0x0201C800;
// Four arrays of 256 quadrant priority bytes in the same order, from machine/wram.h's
// kTileFlagBytes; the second set's follow.
inline constexpr uint32_t kMetatilePriority1 = 0x02020400;
// The layers' metatile maps: 64 rows of 256 one-byte cells each (layer 0's is
// kLayerMap0 of machine/wram.h).
inline constexpr uint32_t kLayerMap1 = 0x02014000;
inline constexpr uint32_t kLayerMap2 = 0x02018000;

// Width and height of each layer minus one (wrap masks): layer 0, 1, 2.
inline constexpr EmuByte kLayer0WidthMask{0x02000086};
inline constexpr EmuByte kLayer0HeightMask{0x02000087};
inline constexpr EmuByte kLayer1WidthMask{0x02000088};
inline constexpr EmuByte kLayer1HeightMask{0x02000089};
inline constexpr EmuByte kLayer2WidthMask{0x0200008A};
inline constexpr EmuByte kLayer2HeightMask{0x0200008B};

// Scroll of each layer in game pixels.
inline constexpr EmuWord kLayer0ScrollX{0x0200005C};
inline constexpr EmuWord kLayer0ScrollY{0x02000060};
inline constexpr EmuWord kLayer1ScrollX{0x02000064};
inline constexpr EmuWord kLayer1ScrollY{0x02000068};
inline constexpr EmuWord kLayer2ScrollX{0x0200006C};
inline constexpr EmuWord kLayer2ScrollY{0x02000070};

// ---- effects of the field picture ----------------------------------------------------
// The layer-2 effect byte (blend of layer 2; 12 also selects a pass order).
inline constexpr EmuByte kLayer2Effect{0x02000540};
// Palette-animation mode (0 off).
inline constexpr EmuByte kPaletteAnimMode{0x0200053A};
// Animated tiles on when non-zero; bits 5-7 strip animation; low 5 bits 13: animated
// tiles count as unchanged cells.
inline constexpr EmuByte kTileAnimFlags{0x0200053B};
// Frame word of animated tile group j at + 13 j (frame in bits 9-10).
inline constexpr uint32_t kTileAnimGroups = 0x02001069;
inline constexpr uint32_t kTileAnimGroupStride = 13;
// Strip animation: selector (bits 9-11), divisor and the frame halfword table.
inline constexpr EmuWord kStripSelector{0x020010D1};
inline constexpr EmuWord kStripDivisor{0x020010D5};
inline constexpr uint32_t kStripTimers = 0x020010D7;
// Palette-animation channel c: counter at + 8 c, palette index at kPaletteAnimIndex + 8 c.
inline constexpr uint32_t kPaletteAnimCounter = 0x020010E9;
inline constexpr uint32_t kPaletteAnimIndex = 0x020010EB;
// Wave mode (bits 2-4) and the wave phase.
inline constexpr EmuByte kWaveMode{0x02000521};  // bits 0-1 also the party group passed to the main menu
inline constexpr EmuByte kWavePhase{0x02000046};
// Non-zero while the event flash shows (fixed colour goes to the flash).
inline constexpr EmuByte kEventFlash{0x02000781};
// The address of the event command being run: kEventAddressLow/Mid/High of machine/wram.h.
// The game's monochrome flag.
inline constexpr EmuByte kMonochrome{0x0200625D};

// Background 2 control (I/O): bits 0-1 the layer-2 priority.
inline constexpr EmuWord kBg2Control{0x0400000E};
// ---- effect layers ---------------------------------------------------------------------
// The event circle mask: its flag bits (0x8F keep it on), size and centre, written by
// the game each frame.
inline constexpr EmuByte kCircleMaskFlags{0x0200077B};
inline constexpr EmuByte kCircleMaskSize{0x0200077C};
inline constexpr EmuByte kCircleMaskCentreX{0x0200077D};
inline constexpr EmuByte kCircleMaskCentreY{0x0200077E};
// First of the halfwords whose bits mirror the opening's snow tiles horizontally
// (halfword at + (order >> 8), bit order & 7).
inline constexpr EmuWord kOpeningTileMirrorBits{0x02000500};
// The world map's 3-D scene reads the world map's position and heading (wram::wm in
// wram/native.h).
}  // namespace wram
