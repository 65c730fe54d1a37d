// Named places of emulated memory that the machine's files share: places of the game's
// work RAM, and the console's registers in their internal-RAM mirrors. Each place has one
// name, here; other subsystems that touch one of these places include this header rather
// than naming the place again.
//
// Places that translated code and native services reach byte by byte are typed handles
// (EmuByte, EmuWord) in `wram` (work RAM) and `ppu` / `cpureg` (register mirrors); the
// start addresses of buffers and tables are plain addresses.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

// ---- console registers in the internal-RAM mirrors -------------------------------------

inline constexpr uint32_t kEmuPpuRegisterBlock = 0x03007100u;  // $21xx mirror
inline constexpr uint32_t kEmuCpuRegisterBlock = 0x03007200u;  // $42xx mirror

// The picture unit ($21xx).
namespace ppu {
inline constexpr EmuByte kInidisp{0x03007100};  // $2100: bit 7 forced blank, bits 0-3 brightness
inline constexpr EmuByte kObsel{0x03007101};    // $2101: sprite size select in bits 5-7
inline constexpr EmuByte kBgMode{0x03007105};   // $2105
inline constexpr EmuByte kMosaic{0x03007106};   // $2106
inline constexpr EmuByte kBg1Sc{0x03007107};    // $2107
inline constexpr EmuByte kBg2Sc{0x03007108};    // $2108
inline constexpr EmuByte kBg3Sc{0x03007109};    // $2109
inline constexpr EmuByte kBg12Nba{0x0300710B};  // $210B
inline constexpr EmuByte kBg34Nba{0x0300710C};  // $210C
inline constexpr EmuByte kM7Sel{0x0300711A};    // $211A: bit 0 mode-7 horizontal flip
inline constexpr EmuByte kW12Sel{0x03007123};   // $2123
inline constexpr EmuByte kW34Sel{0x03007124};   // $2124
inline constexpr EmuByte kWObjSel{0x03007125};  // $2125
inline constexpr EmuByte kWh3{0x03007129};      // $2129
inline constexpr EmuByte kWbglog{0x0300712A};   // $212A
inline constexpr EmuByte kTm{0x0300712C};       // $212C
inline constexpr EmuByte kTs{0x0300712D};       // $212D
inline constexpr EmuByte kCgwsel{0x03007130};   // $2130
inline constexpr EmuByte kCgadsub{0x03007131};  // $2131
inline constexpr EmuByte kColdata{0x03007132};  // $2132
inline constexpr EmuByte kSetini{0x03007133};   // $2133
}  // namespace ppu

inline constexpr uint32_t kEmuVmain = 0x03007115u;         // $2115
inline constexpr uint32_t kEmuVmadd = 0x03007116u;         // $2116-$2117 (u16)
inline constexpr uint32_t kEmuVmdata = 0x03007118u;        // $2118-$2119 (u16)
inline constexpr uint32_t kEmuCgadd = 0x03007121u;         // $2121
inline constexpr uint32_t kEmuMode7Product = 0x03007134u;  // $2134-$2137 (u32)
inline constexpr uint32_t kEmuWramPort = 0x03007180u;      // $2180-$2183 (u32)

// The CPU's registers ($42xx) and DMA channels ($43xx).
namespace cpureg {
inline constexpr EmuByte kHdmaEnable{0x0300720C};  // $420C
}  // namespace cpureg

inline constexpr uint32_t kEmuNmitimen = 0x03007200u;       // $4200
inline constexpr uint32_t kEmuMultiplicandA = 0x03007202u;  // $4202
inline constexpr uint32_t kEmuMultiplicandB = 0x03007203u;  // $4203
inline constexpr uint32_t kEmuDividend = 0x03007204u;       // $4204-$4205 (u16)
inline constexpr uint32_t kEmuDivisor = 0x03007206u;        // $4206
inline constexpr uint32_t kEmuMdmaen = 0x0300720Bu;         // $420B
inline constexpr uint32_t kEmuQuotient = 0x03007214u;       // $4214-$4215 (u16)
inline constexpr uint32_t kEmuRemainder = 0x03007216u;      // $4216-$4217 (u16)
inline constexpr uint32_t kEmuJoy1 = 0x03007218u;           // $4218 (u16)
inline constexpr uint32_t kEmuJoy2 = 0x0300721Au;           // $421A (u16)
inline constexpr uint32_t kEmuDmaChannels = 0x03007300u;    // $43xx: 8 x 16 bytes

// ---- work RAM: buffers and tables ---------------------------------------------------------

// The palette pipeline's buffers are the VBlank work's (machine/vblank.h).

inline constexpr uint32_t kEmuEventFlags = 0x02001E80u;       // the game's event flags, one bit each
inline constexpr uint32_t kEmuLzssRing = 0x0202F900u;         // 2048 bytes
inline constexpr uint32_t kEmuGlyphTileBuffer = 0x02022500;   // 0x4000 bytes, 32 tiles a row
inline constexpr uint32_t kEmuPortFlagArray = 0x02039250;     // the port's progress flags

// The ending's perspective floor: inputs and tables.
inline constexpr uint32_t kEmuEndingFloorAngle = 0x020000C3;   // u16, low byte: 1/256 turns
inline constexpr uint32_t kEmuEndingFloorScale = 0x020000C5;   // u16: start distance (8.8)
inline constexpr uint32_t kEmuEndingFloorSlope = 0x020000C7;   // u16: step = (slope AND 0x7FFF) / 2
inline constexpr uint32_t kEmuEndingMatrixAD = 0x02000600;     // top word, then 224 lines
inline constexpr uint32_t kEmuEndingMatrixB = 0x020007C2;
inline constexpr uint32_t kEmuEndingMatrixC = 0x02000984;
inline constexpr uint32_t kEmuEndingScrollWords = 0x02000035;  // 6 words: layers 1-3, H then V

// The ending's scenes and credits.
inline constexpr uint32_t kEmuEndingFrameTick = 0x02000023;   // byte, bit 0 alternates
inline constexpr uint32_t kEmuCreditName = 0x02009E8A;        // 6 bytes, 0xFF padded
inline constexpr uint32_t kEmuCreditNameCopy = 0x02009E94;
inline constexpr uint32_t kEmuNameCodeTable = 0x02038C00;     // 16-bit code per name byte

// The cinematics' tables.
inline constexpr uint32_t kEmuDemoScrollWords = 0x02000025;   // 6 words: layers 1-3, H then V
inline constexpr uint32_t kEmuDemoLineTable = 0x02003D00;     // 224 x {H, V} of layer 1
inline constexpr uint32_t kEmuDemoLineTable2 = 0x02004080;    // 224 x {H, V} of layer 2
inline constexpr uint32_t kEmuDemoPerspectiveB = 0x020004C0;
inline constexpr uint32_t kEmuDemoPerspectiveC = 0x02000680;
inline constexpr uint32_t kEmuDemoPerspectiveD = 0x02000840;

inline constexpr uint32_t kEmuFinalStaging = 0x0202B900;  // the final picture, packed

// ---- work RAM: places of the game ---------------------------------------------------------

namespace wram {
// The menu operand byte: the field passes a menu its argument here, a game load its slot
// presence; the ending reads its first scene from it.
inline constexpr EmuByte kMenuOperand{0x02000201};
// Zero-page scratch word: the ending's current scene (low byte); the long-exit scan's x
// distance.
inline constexpr EmuWord kScratch26{0x02000026};
// The field's sprite records {x, y, tile, attributes}; the cinematics' first perspective
// table (224 words) in the same place.
inline constexpr uint32_t kSpriteTable = 0x02000300;
// Four event timer records of 6 bytes: flags, 16-bit frames left, 16-bit script offset,
// bank byte. Bit 6 of the first flags byte also picks the field sprites' palette 8.
inline constexpr uint32_t kEventTimers = 0x02001188;

// The field.
inline constexpr EmuWord kFieldMapNumber{0x02000082};   // the current map number; 0: the world map
// The map an exit leads to (bits 0-8; bits 9-15 the exit's flags). The world map's scene
// reads it too: 0 there picks the first world, others the second.
inline constexpr EmuWord kDestinationMap{0x02001F64};
inline constexpr EmuByte kPartyTileX{0x020000AF};
inline constexpr EmuByte kPartyTileY{0x020000B0};
inline constexpr EmuByte kContactPreviousParty{0x0200055D};  // the party before a contact switched it
inline constexpr EmuByte kCurrentParty{0x02001CF5};     // 1-based
inline constexpr EmuByte kDestinationTileX{0x02001FC0};
inline constexpr EmuByte kDestinationTileY{0x02001FC1};
inline constexpr uint32_t kLayerMap0 = 0x02010000;      // the layer-0 metatile map, 256 cells a row
// The metatile definitions of layer 0 (the field's layer 1): four tables of 256 tile words,
// top-left, top-right, bottom-left and bottom-right quadrant of metatile m at + 0x200 q + 2 m.
// Layer 1's follow (wram/render.h's kQuadrantTileTables1); 2048 halfwords in all.
inline constexpr uint32_t kQuadrantTileTables = 0x0201C000;
// One byte per halfword of both layers' quadrant tables; on the field their priority bytes.
inline constexpr uint32_t kTileFlagBytes = 0x02020000;

// Objects and the party.
// The controlled party's members in marching order: four record offsets, the null record
// 0x07D9 in an empty slot.
inline constexpr uint32_t kPartyObjectSlots = 0x020007FB;
inline constexpr EmuWord kPartyObjectSlot0{kPartyObjectSlots};
inline constexpr EmuWord kActiveLeader{0x02000803};    // entry 0 of the active object list
// The field objects, one FieldObjectRecord each: record n at kFieldObjectRecords + 41 n,
// named by its record offset 41 n.
using FieldObjectRecord = uint8_t[41];
inline constexpr uint32_t kFieldObjectRecords = 0x02000867;
inline constexpr uint32_t kFieldObjectRecordSize = sizeof(FieldObjectRecord);
inline constexpr uint32_t kCharacterRecords = 16;      // the first records are the characters'

// Events and sound.
// The event script pointer: the game address of the next command (low, high, bank). The
// event interpreter (game/events) keeps it; the renderer reads it too, so it is named here,
// in the header every folder includes, rather than in a game folder's header.
inline constexpr EmuByte kEventAddressLow{0x020000E5};
inline constexpr EmuByte kEventAddressMid{0x020000E6};
inline constexpr EmuByte kEventAddressHigh{0x020000E7};
inline constexpr EmuWord kEventStateWord{0x0200095E};
inline constexpr EmuWord kSceneFlagWord{0x02001683};
inline constexpr EmuByte kEventFlags432{0x02001EB6};  // event flags 432-439

// Sprites.
inline constexpr EmuWord kAnimCurrentSlot{0x02007AC9};
inline constexpr uint32_t kSlotBaseXWord = 0x02006A0E;  // + slot offset: the group's base x, less 8
inline constexpr uint32_t kAnimSlotFacingXor = 0x02006F5B;  // + slot offset: bit 0 inverts facing tests

// Graphics staging of the screen-mode set-ups.
inline constexpr uint32_t kTiles8bppSource = 0x02019800;
inline constexpr uint32_t kTileRowTablePointer = 0x02000091;  // long pointer to one byte per tile
inline constexpr uint32_t kMode7MapStaging = 0x0201B800;

// The game's configuration byte: bits 0-4 the window colour, bit 6 cursor memory on. The
// layout framework and the host both read it, so it is named here.
inline constexpr EmuByte kConfigByte1{0x02001D4E};

// Text buffers of the message window.
inline constexpr uint32_t kTextBufferA = 0x02038600;
inline constexpr uint32_t kTextBufferB = 0x02038800;
inline constexpr uint32_t kTextBufferC = 0x02038A00;
}  // namespace wram
