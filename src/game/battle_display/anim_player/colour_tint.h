// What the palette tint routines and commands share: the direct-page words through which
// the tint records, the palette routines and the hand-offs talk to each other.
#pragma once

#include <cstdint>

#include "machine/wram.h"

namespace colour_tint {

inline constexpr uint32_t kDirectPage = 0x02000000;  // bank 0x7E: X addresses a tint record here
inline constexpr EmuWord kFirstColour{0x02000010};   // byte offset of a run; a record routine's level
inline constexpr EmuWord kColourCount{0x02000012};   // a run's colour count (callers set the low byte)
inline constexpr EmuByte kRedAmount{0x02000014};
inline constexpr EmuByte kGreenAmount{0x02000016};
inline constexpr EmuByte kBlueAmount{0x02000018};
inline constexpr EmuWord kRecordAddress{0x0200001A};
inline constexpr EmuWord kPreparedRed{0x02000022};    // red, bits 0-4
inline constexpr EmuWord kPreparedGreen{0x02000024};  // green, bits 5-9
inline constexpr EmuWord kPreparedBlue{0x02000026};   // blue, bits 10-14
inline constexpr EmuWord kComponentSum{0x02000028};
inline constexpr EmuWord kBuiltColour{0x0200002A};

inline constexpr uint32_t kGreenShift = 5;
inline constexpr uint32_t kBlueShift = 10;

}  // namespace colour_tint
