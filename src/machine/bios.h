// Memory services modelled on the handheld's BIOS, the fills and copies over the
// memory map built on them, and the LZSS decoder for graphics packed in the ROM image.
//
// Fills and copies resolve their start once and then work in host memory; they are
// clamped to the region they start in (raw places inside the memory block included;
// other raw host addresses to the arena), so a
// transfer running past a region's end stops there instead of writing into the next
// region or into host state. Each clamp is counted in EmuBlockClampCount.
#pragma once

#include <cstdint>

#include "machine/wram.h"

inline constexpr uint32_t kEmuCpuSetFill = 1u << 24;
inline constexpr uint32_t kEmuCpuSet32 = 1u << 26;
inline constexpr uint32_t kEmuLzssRingSize = 2048;

extern "C" {

extern uint32_t EmuBiosAddrMapped;  // 1: service addresses go through the map; 0: host

void EmuBiosCpuSet(uint32_t source, uint32_t destination, uint32_t control);
void EmuBiosCpuFastSet(uint32_t source, uint32_t destination, uint32_t control);
int32_t EmuBiosDiv(int32_t numerator, int32_t denominator);
int32_t EmuBiosMod(int32_t numerator, int32_t denominator);
void EmuFill(uint32_t value, uint32_t destination, uint32_t bytes);
void EmuFillHost(uint32_t value, uint32_t destination, uint32_t bytes);
void EmuCopy(uint32_t source, uint32_t destination, uint32_t bytes);
// Fills count bytes at an emulated address, within the region it starts in.
void EmuFillBytes(uint32_t destination, uint32_t count, uint32_t value);
void EmuMemMove(uint32_t source, uint32_t destination, uint32_t bytes);
void EmuFillWithA(uint32_t destination);
void EmuCopyVramBlock(uint32_t sourceBlock, uint32_t destinationBlock);
uint32_t EmuTestEventFlag(uint32_t flag);

}  // extern "C"

// Decodes the packed stream at host address `source` into `destination`, writing at
// most `capacity` bytes (output past it is dropped and the decode stops) and reading
// no further than the end of the source's storage, whatever its length word claims;
// answers the number of bytes written. Host and emulated addresses are both taken.
// `cut`, when given, tells whether the stream had more to write when the output was
// full: a stream that fills the capacity to its last byte is whole, not cut.
uint32_t EmuLzssDecode(uint32_t source, uint32_t destination, uint32_t capacity, bool* cut = nullptr);

// The handheld BIOS LZ77 decoder (type 0x10) on host buffers: a 4-byte header whose bytes
// 1-3 give the unpacked size, then groups of a flag byte read most significant bit first
// (set: a two-byte reference of length (b >> 4) + 3 and distance ((b & 15) << 8 | c) + 1
// back into the output; clear: a literal byte). Reads no more than `sourceLength` bytes
// and writes no more than `capacity`; a stream cut short, an output that would pass the
// capacity or a reference to before the output's start stops the decode there (with a
// message). Answers the bytes written, which equal the header's size only when the whole
// stream was decoded.
uint32_t EmuBiosLz77UnComp(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity);

// Same, with the capacity taken as the bytes left from `destination` to the end of its
// storage: the form game code and the native routines call.
extern "C" uint32_t EmuLzssDecodeTo(uint32_t source, uint32_t destination);

uint64_t EmuBlockClampCount();
void EmuResetBlockClampCount();
