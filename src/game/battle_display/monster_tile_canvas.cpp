// A monster's tile-presence mask read and measured, and its stored tiles laid out in the
// monster tile canvas (16 tiles a row, 512 bytes a tile row, 32 bytes a tile).
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kMaskData = 0x086EAA90;      // EE:AA90 + mask offset
constexpr uint32_t kAttributeBytes = 0x085FC120;  // DF:C120 + graphics number
constexpr uint32_t kZeroWord = 0x02000000;        // game code only reads it
constexpr uint32_t kCanvasBytes = 8192;
constexpr uint32_t kCanvasBankOffset = 0xAE14;    // the canvas inside bank 0x7E
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kTileRowBytes = 0x200;
constexpr uint32_t kMaskRows = 16;
constexpr uint16_t kAlwaysFullMonster = 0x0106;   // always 16 x 14 tiles
constexpr uint16_t kAlwaysFullSize = 0x0E10;

// Scratch of the measurement: the union of the rows, the last column that holds a tile.
constexpr EmuWord kRowUnion = wram::btl::kSlotArgument.Word();
constexpr EmuWord kLastColumn = wram::btl::kWordCounter;
// Where a copied tile goes (a 16-bit address in bank 0x7E).
constexpr EmuWord kTileDestination = wram::btl::kSlotArgument.Word();

bool emptySaid = false;
bool outsideSaid = false;

uint32_t TileSource() {
    return EmuMapRead8(wram::btl::kTileSource) | EmuMapRead8(wram::btl::kTileSource + 1) << 8 |
           EmuMapRead8(wram::btl::kTileSource + 2) << 16;
}

}  // namespace

extern "C" {

void BGfxLoadMonsterTileMask() {
    for (uint32_t i = 0; i < 2 * kMaskRows; ++i) EmuMapWrite8(wram::kMonsterTileMask + i, 0);
    const uint32_t mask = kMaskData + wram::kDescriptorMask.Get();
    if ((wram::kDescriptorFormat.Get() & 1) == 0) {
        for (uint32_t r = 0; r < 8; ++r) EmuMapWrite8(wram::kMonsterTileMask + 2 * r, EmuMapRead8(mask + r));
    } else {
        for (uint32_t r = 0; r < kMaskRows; ++r) {
            EmuMapWrite8(wram::kMonsterTileMask + 2 * r, EmuMapRead8(mask + 2 * r + 1));
            EmuMapWrite8(wram::kMonsterTileMask + 2 * r + 1, EmuMapRead8(mask + 2 * r));
        }
    }

    // Rows down to the first empty one; their union gives the columns.
    kRowUnion.Set(0);
    uint32_t rows = 0;
    while (rows < kMaskRows) {
        const uint16_t row = EmuMapRead16(wram::kMonsterTileMask + 2 * rows);
        if (row == 0) break;
        kRowUnion.Set(kRowUnion.Get() | row);
        ++rows;
    }
    uint32_t pattern = static_cast<uint16_t>(kRowUnion.Get() << 8 | kRowUnion.Get() >> 8);
    uint32_t columns = 0;
    for (uint32_t c = 0; c < 16; ++c, pattern <<= 1) {
        if ((pattern & 0x8000) == 0) continue;
        kLastColumn.Set(c);
        columns = c + 1;
    }

    // A mask without tiles measures 0 x 0 and is drawn as nothing (the data holds none).
    wram::kMaskRowsLeft.Set(rows < wram::kPlaceHeight.Get() ? rows : wram::kPlaceHeight.Get());
    const uint32_t width = columns < wram::kPlaceWidth.Get() ? columns : wram::kPlaceWidth.Get();
    wram::kMaskWidth.Set(width);
    wram::kMaskColumnsLeft.Set(width);
    wram::kMaskBitsLeft.Set(0);
    wram::kMaskRowOffset.Set(0);
}

void BGfxNextMaskBit() {
    if (wram::kMaskBitsLeft.Get() == 0) {
        wram::kMaskBitsLeft.Set(16);
        const uint32_t row = wram::kMonsterTileMask + wram::kMaskRowOffset.Get();
        wram::kMaskPatternHigh.Set(EmuMapRead8(row));
        wram::kMaskPatternLow.Set(EmuMapRead8(row + 1));
        wram::kMaskRowOffset.Set(wram::kMaskRowOffset.Get() + 2);
    }
    wram::kMaskBitsLeft.Set(wram::kMaskBitsLeft.Get() - 1);
    const uint32_t pair = wram::kMaskPatternHigh.Get() << 8 | wram::kMaskPatternLow.Get();
    wram::kMaskPatternHigh.Set(pair >> 7);
    wram::kMaskPatternLow.Set(pair << 1);
    (pair & 0x8000) != 0 ? emu::Sec() : emu::Clc();
}

void BGfxCopyMonsterTile() {
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint32_t place = (y + wram::btl::kCanvasOffset.Get()) & 0xFFFF;
    kTileDestination.Set(place + kCanvasBankOffset);
    const uint32_t from = wram::kNextTileOffset.Get();
    wram::kNextTileOffset.Set(from + kTileBytes);
    // A place outside the canvas (a layout record that does not fit) gets nothing; the tile
    // stream still moves on, so the following tiles stay where they belong.
    if (place + kTileBytes <= kCanvasBytes) {
        const uint32_t source = EmuLong24ToAddress((TileSource() + from) & 0xFFFFFF);
        for (uint32_t i = 0; i < kTileBytes; i += 2)
            EmuMapWrite16(wram::kMode7Unpack + place + i, EmuMapRead16(source + i));
    } else {
        btl::LogOnce(outsideSaid, "a monster tile falls outside the tile canvas; it is left out");
    }
    emu::Put<16>(emu::kY, y + kTileBytes);
    emu::Put<16>(emu::kA, 0);
}

void BGfxDrawMonsterTiles() {
    if (wram::kMaskWidth.Get() == 0 || wram::kMaskRowsLeft.Get() == 0) {
        btl::LogOnce(emptySaid, "a monster tile mask without tiles; nothing drawn");
        wram::kMaskRowsLeft.Set(0);
        emu::Put<16>(emu::kA, 0);
        return;
    }
    do {
        emu::Put<16>(emu::kY, EmuMapRead16(kZeroWord));
        do {
            BGfxNextMaskBit();
            if (emu::Carry())
                BGfxCopyMonsterTile();
            else
                emu::Put<16>(emu::kY, emu::Get<16>(emu::kY) + kTileBytes);
            wram::kMaskColumnsLeft.Set(wram::kMaskColumnsLeft.Get() - 1);
        } while (wram::kMaskColumnsLeft.Get() != 0);
        // The rest of the mask row is dropped.
        wram::kMaskBitsLeft.Set(0);
        wram::kMaskColumnsLeft.Set(wram::kMaskWidth.Get());
        wram::btl::kCanvasOffset.Set(wram::btl::kCanvasOffset.Get() + kTileRowBytes);
        emu::Put<16>(emu::kA, 0);
        wram::kMaskRowsLeft.Set(wram::kMaskRowsLeft.Get() - 1);
    } while (wram::kMaskRowsLeft.Get() != 0);
}

void BGfxMeasureMonsterSlot() {
    BGfxLoadMonsterTileMask();
    const uint32_t slot = wram::kMonsterLoadSlot.Get();
    emu::Put<16>(emu::kA, 0);
    if (EmuMapRead8(wram::kMonsterOffsetGate.address + slot) != 0) return;
    const uint16_t graphics = EmuMapRead16(wram::kMonsterPictureWords + 2 * slot);
    EmuMapWrite8(wram::kMonsterWidthCells + 2 * slot, wram::kMaskWidth.Get());
    EmuMapWrite8(wram::kMonsterHeightCells + 2 * slot, wram::kMaskRowsLeft.Get());
    if (graphics == kAlwaysFullMonster) EmuMapWrite16(wram::kMonsterWidthCells + 2 * slot, kAlwaysFullSize);
    EmuMapWrite16(wram::kMonsterDepthAdjust + 2 * slot, EmuMapRead8(kAttributeBytes + graphics));
}

}  // extern "C"
