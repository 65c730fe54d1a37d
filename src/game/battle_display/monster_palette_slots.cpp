// The monsters' sprite palette slots and palettes, and their picture tiles to VRAM.
#include <cstdint>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kPaletteNumbers = 0x020080EB;  // a word a slot, 0xFFFF: none
constexpr uint32_t kPaletteList = 0x020080F7;     // distinct numbers, first seen first
constexpr uint32_t kListEntries = 6;
constexpr uint32_t kPaletteSlots = 3;             // list entries that own a sprite palette
constexpr uint32_t kDisplayFlags = wram::kMonsterDisplayFlags;    // palette field, then attribute bits
constexpr uint32_t kMapAttributes = 0x020080D4;
constexpr uint16_t kNoPalette = 0xFFFF;
constexpr uint16_t kAttributeBits = 0x0031;
constexpr uint16_t kMapAttributeBits = 0x0020;

constexpr uint32_t kPaletteBaseOffset = 0x086E7002;
constexpr uint32_t kPaletteTable = 0x086E7004;
constexpr uint32_t kMonsterRows = wram::kBtlSpriteColours;  // rows 8-10 of the battle work palette
constexpr uint32_t kColoursPerPalette = 16;

constexpr uint32_t kListOffset = 0x02000010;  // then the palette destination
constexpr uint32_t kZeroWord = 0x02000000;

constexpr uint32_t kTileBuffer = 0xAE14;  // 7E:AE14, 256 tiles
constexpr uint32_t kTileBufferBytes = 0x2000;
constexpr uint32_t kTilesVram = 0x3000;
constexpr uint32_t kDmaCount = 0x02000036;

bool Listed(uint32_t number) {
    for (uint32_t i = 0; i < kListEntries; ++i)
        if (EmuMapRead16(kPaletteList + 2 * i) == number) return true;
    return false;
}

}  // namespace

extern "C" {

void BGfxAssignMonsterPalettes() {
    EmuMapWrite16(kListOffset, 0);
    for (uint32_t k = 0; k < kMonsterSlots; ++k) {
        const uint32_t n = EmuMapRead16(kPaletteNumbers + 2 * k);
        if (n == kNoPalette || Listed(n)) continue;
        const uint32_t offset = EmuMapRead16(kListOffset);
        EmuMapWrite16(kPaletteList + offset, n);
        EmuMapWrite16(kListOffset, offset + 2);
    }
    // Word stores: each also clears the byte after its pair until the next slot's store.
    for (uint32_t k = 0; k < kMonsterSlots; ++k) {
        const uint32_t n = EmuMapRead16(kPaletteNumbers + 2 * k);
        uint32_t slot = EmuMapRead16(kZeroWord);  // past the three: slot 0
        for (uint32_t i = 0; i < kPaletteSlots; ++i)
            if (EmuMapRead16(kPaletteList + 2 * i) == n) {
                slot = i;
                break;
            }
        EmuMapWrite16(kDisplayFlags + 2 * k, 2 * slot);
        EmuMapWrite16(kDisplayFlags + 2 * k + 1, kAttributeBits);
        EmuMapWrite16(kMapAttributes + 2 * k, kMapAttributeBits);
    }
    EmuMapWrite16(kListOffset, kMonsterRows & 0xFFFF);
    for (uint32_t i = 0; i < kPaletteSlots; ++i) {
        uint32_t x = ((EmuMapRead16(kPaletteList + 2 * i) << 4) + EmuMapRead16(kPaletteBaseOffset)) & 0xFFFF;
        const uint32_t destination = 0x02000000 + EmuMapRead16(kListOffset);
        for (uint32_t c = 0; c < kColoursPerPalette; ++c, x = (x + 2) & 0xFFFF)
            EmuMapWrite16(destination + 2 * c, EmuMapRead16(kPaletteTable + x));
        EmuMapWrite16(kListOffset, EmuMapRead16(kListOffset) + 2 * kColoursPerPalette);
    }
    emu::Put<16>(emu::kA, 0);
}

void BGfxUploadMonsterTiles() {
    EmuMapWrite16(kDmaCount, kTileBufferBytes);
    emu::Put<16>(emu::kX, kTileBuffer);
    emu::Put<16>(emu::kY, kTilesVram);
    emu::Put<8>(emu::kA, 0x7E);
    BGfxDmaToVram();
}

}  // extern "C"
