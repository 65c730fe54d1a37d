// Start-up patches of the ROM image and the port's own script pieces.
//
// The image's scripts and tables hold faults that the port corrects, and the port needs
// a few event script pieces of its own. Every change of existing data is guarded: it
// lands only when the place holds the bytes it expects, so an image that differs there
// is left alone. New pieces go into an area that is empty (all zero) in the loaded image,
// the port script area 0x087E90FC-0x087E92AC.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEmuPortScriptArea = 0x087E90FCu;
inline constexpr uint32_t kEmuPortScriptAreaEnd = 0x087E92ADu;

extern "C" {
// Applies the ROM image patches once, right after the image is loaded.
void EmuApplyRomPatches();
// The second group of start-up adjustments: nibble changes and one byte copy.
void EmuAdjustRomNibbles();
// The 24-bit script address of a ROM address in 0x08700000-0x087FFFFF.
uint32_t EmuRomToScriptAddress(uint32_t romAddress);
// Script addresses of the port's pieces: two object action sequences of one scene and
// the piece that map 355 calls.
uint32_t EmuPortPieceA();
uint32_t EmuPortPieceB();
uint32_t EmuPortPieceC();
}
