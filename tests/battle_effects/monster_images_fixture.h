// Monster picture fixture: the display step fixture (cleared work RAM, a ROM image of
// zeros) with the ROM pieces a monster picture is read from planted: graphics records,
// tile masks, stored tiles whose every byte names the tile, and monster layout records.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "battle_display/frame_steps_fixture.h"
#include "machine/memory_map.h"

namespace monster_images_fixture {

inline constexpr uint32_t kCanvas = 0x0200AE14;
inline constexpr uint32_t kCanvasBytes = 8192;
inline constexpr uint32_t kRecords = 0x086E7004;    // 6 bytes a record
inline constexpr uint32_t kMasks = 0x086EAA90;      // + mask offset
inline constexpr uint32_t kTileBase = 0x0858FF64;   // D8:FF64 + 16 x tile offset, as ROM
inline constexpr uint32_t kLayouts = 0x086203B4;    // pointer into bank E2 per layout
inline constexpr uint32_t kLayoutBank = 0x08620000;
inline constexpr uint32_t kSizes = 0x02008103;      // + 2 x slot: width, height
inline constexpr uint32_t kPictureWords = 0x02002001;
inline constexpr uint32_t kSharedFlags = 0x02006295;
inline constexpr uint32_t kPaletteNumbers = 0x020080EB;

// The ROM pieces, for any fixture that holds a ROM image sandbox.
struct MonsterRom {
    // Record r: tile offset t, palette number, format bits, mask offset m.
    static void PlantRecord(uint32_t r, uint16_t tiles, uint16_t palette, uint8_t format, uint16_t mask) {
        const uint32_t at = kRecords + (6 * r & 0xFFFF);  // the record index is 16-bit
        EmuMapWrite16(at, tiles);
        EmuMapWrite16(at + 2, static_cast<uint16_t>(palette << 4 | format));
        EmuMapWrite16(at + 4, mask);
    }
    // Rows as patterns p(r) (bit 15 column 0): 16-bit rows little-endian, else byte rows
    // (the high byte of each pattern).
    static void PlantMask(uint16_t offset, std::initializer_list<uint16_t> rows, bool wide) {
        uint32_t at = kMasks + offset;
        for (uint16_t p : rows) {
            if (wide) {
                EmuMapWrite16(at, p);
                at += 2;
            } else {
                EmuMapWrite8(at++, p >> 8);
            }
        }
    }
    // `count` stored tiles from tile offset t: every byte of tile k is first + k.
    static void PlantTiles(uint16_t tiles, uint32_t count, uint8_t first = 1) {
        for (uint32_t k = 0; k < count; ++k)
            for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(kTileBase + 16u * tiles + 32 * k + i, first + k);
    }
    // Layout n: its six slot records at `pointer` in bank E2 (canvas offset, largest w, h).
    static void PlantLayoutSlot(uint8_t layout, uint16_t pointer, uint32_t slot, uint16_t canvasOffset, uint8_t w,
                                uint8_t h) {
        EmuMapWrite16(kLayouts + 2 * layout, pointer);
        const uint32_t at = kLayoutBank + pointer + 4 * slot;
        EmuMapWrite16(at, canvasOffset);
        EmuMapWrite8(at + 2, w);
        EmuMapWrite8(at + 3, h);
    }
    // The first byte of the canvas tile in column c, row r.
    static uint8_t CanvasTile(uint32_t r, uint32_t c) { return EmuMapRead8(kCanvas + 512 * r + 32 * c); }
};

class MonsterImagesTest : public frame_steps_test::FrameStepsRomTest, protected MonsterRom {};

}  // namespace monster_images_fixture
