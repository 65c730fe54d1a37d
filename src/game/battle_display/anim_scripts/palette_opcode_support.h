// What the palette, tile-buffer and effect-picture opcodes share: the two battle palettes and
// the ROM palette tables they load from.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace palette_opcodes {

// Colour n of the shown (work) palette and of the copy the blends start from.
inline constexpr uint32_t WorkColour(uint32_t n) { return wram::kBattleWorkPalette + 2 * n; }
inline constexpr uint32_t CopyColour(uint32_t n) { return wram::kBattleSavedPalette + 2 * n; }

// Eight colours (16 bytes) an entry, entry n at + 16 n.
inline constexpr uint32_t kEffectPaletteTable = 0x086E6000;  // EE:6000
inline constexpr uint32_t kEffectPaletteBytes = 16;
// The word at EE:7002 is added to the large picture's palette field; the sum indexes the
// 16-colour palettes from EE:7004 (and, for the top row, from EE:7024).
inline constexpr uint32_t kPictureBaseWord = 0x086E7002;
inline constexpr uint32_t kPicturePalettes = 0x086E7004;
inline constexpr uint32_t kPictureRowBytes = 32;

inline void CopyBytes(uint32_t from, uint32_t to, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) EmuMapWrite8(to + i, EmuMapRead8(from + i));
}

// The 16 bytes of effect palette entry n to `to`.
inline void CopyEffectPalette(uint32_t n, uint32_t to) {
    CopyBytes(kEffectPaletteTable + kEffectPaletteBytes * n, to, kEffectPaletteBytes);
}

// The 16-bit sum of the large picture's palette field and the ROM base word.
inline uint32_t PicturePaletteOffset() {
    return (wram::kLargePicturePalette.Get() + EmuMapRead16(kPictureBaseWord)) & 0xFFFF;
}

// 32 bytes from `from` to the same place of both palettes, colour `first` on.
inline void CopyRowToBothPalettes(uint32_t from, uint32_t first) {
    for (uint32_t i = 0; i < kPictureRowBytes; ++i) {
        const uint32_t byte = EmuMapRead8(from + i);
        EmuMapWrite8(CopyColour(first) + i, byte);
        EmuMapWrite8(WorkColour(first) + i, byte);
    }
}

}  // namespace palette_opcodes
