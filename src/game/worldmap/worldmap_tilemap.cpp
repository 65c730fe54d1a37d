// The world map's mode-7 tile map: a ring window of 64 x 64 metatiles around the
// position. Metatile row i, column j of the world sits in tile-map rows 2(i mod 64),
// 2(i mod 64) + 1 and columns 2(j mod 64), 2(j mod 64) + 1, so the window follows the
// position by rewriting one metatile row or column at a time. The window's origin is the
// position minus 0x200 pixels in both axes.
//
// Two map sizes share every step; only the constants of MapShape differ.

#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

// The tile-map offset of the window's first row, in the low word of the long pointer.
constexpr EmuWord kFirstRowOffset{wram::wm::kWmLongPointer};

struct MapShape {
    uint32_t originMask;  // of the window origin in pixels
    uint32_t rowShift;    // origin y << rowShift is the origin's metatile row x the row pitch
    uint32_t rowMask;     // of a map offset to its row start
    uint32_t lastRow;     // added to the first row's start: the window's last row
    uint32_t columnMask;  // of a map column
    uint32_t rowStep;     // the row pitch of the map
};
constexpr MapShape kFullMap{0x0FFF, 4, 0xFF00, 0x3F00, 0xFF, 0x100};
constexpr MapShape kHalfMap{0x07FF, 3, 0x3F80, 0x1F80, 0x7F, 0x80};

constexpr uint32_t kNone = 0x8000;

uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

// The metatile at map offset (pointer + y), within bank 0x7F.
inline const uint8_t* Metatile(const uint8_t* map, const uint8_t* table, uint32_t pointer, uint32_t y) {
    return table + 4u * map[(pointer + y) & 0xFFFF];
}

void BeginMapAccess() { wram::wm::kWmMapPointerBank.Set(0x7F); }

void SetWindowOrigin(const MapShape& shape) {
    wram::wm::kWmMapOriginX.Set((wram::wm::kWmPositionX.Get() - 0x200u) & shape.originMask);
    wram::wm::kWmMapOriginY.Set((wram::wm::kWmPositionY.Get() - 0x200u) & shape.originMask);
}

// DMA channel 0, one register, port 0x18, from 0x7E:source, count bytes; then the
// channels run. The 16-bit store of the source bank also clears the count's low byte.
void RunVramDma(uint32_t control, uint32_t vmain, uint32_t wordAddress, uint32_t source) {
    EmuMapWrite8(kEmuVmain, vmain);
    EmuMapWrite16(kEmuVmadd, wordAddress);
    EmuMapWrite8(kEmuDmaChannels + 0, control);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
    EmuMapWrite16(kEmuDmaChannels + 2, source);
    EmuMapWrite16(kEmuDmaChannels + 4, 0x007E);
    EmuMapWrite16(kEmuDmaChannels + 5, 0x4000);
    EmuMapWrite16(kEmuMdmaen - 1, 0x0100);
    const uint32_t zero = EmuZeroSource, flags = EmuFlags;
    EmuRunDmaChannels();
    EmuZeroSource = zero;
    EmuFlags = flags;
}

// The whole window. The full-size builder leaves origin y unmasked (only the pointer's
// row mask applies), as the game does; the same map row results either way.
void BuildWindow(const MapShape& shape, bool maskOriginY) {
    BeginMapAccess();
    const uint32_t originY = (wram::wm::kWmPositionY.Get() - 0x200u) & (maskOriginY ? shape.originMask : 0xFFFF);
    wram::wm::kWmMapOriginY.Set(originY);
    uint32_t pointer = ((originY << shape.rowShift) & shape.rowMask) & 0xFFFF;
    const uint32_t firstRow = (pointer << (4 - shape.rowShift)) & 0x3F00;
    kFirstRowOffset.Set(firstRow);
    const uint32_t originX = (wram::wm::kWmPositionX.Get() - 0x200u) & shape.originMask;
    wram::wm::kWmMapOriginX.Set(originX);
    uint32_t x = ((originX >> 3) & 0x7E) | firstRow;
    uint32_t y = (originX >> 4) & shape.columnMask;

    const uint8_t* map = Wram(wram::wm::kWmMapData);
    const uint8_t* table = Wram(wram::wm::kWmMetatileTable);
    uint8_t* tiles = Wram(wram::wm::kWmTileBuffer);
    for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 64; ++column) {
            const uint8_t* m = Metatile(map, table, pointer, y);
            tiles[x] = m[0];
            tiles[x + 1] = m[1];
            tiles[x + 0x80] = m[2];
            tiles[x + 0x81] = m[3];
            y = (y + 1) & shape.columnMask;
            x = (x + 2) & 0x3F7F;
        }
        y = (y - 0x40) & shape.columnMask;
        x = (x + 0x100) & 0x3F7F;
        pointer = (pointer + shape.rowStep) & shape.rowMask;
    }
    wram::wm::kWmStreamCount.Set(0);
    wram::wm::kWmStreamCount2.Set(0);
    wram::wm::kWmMapPointer.Set(pointer);
    RunVramDma(0x00, 0x00, 0x0000, 0x2000);
}

// One new row or column; rows first, never both in one call.
void StreamWindow(const MapShape& shape) {
    BeginMapAccess();
    SetWindowOrigin(shape);
    const uint32_t originX = wram::wm::kWmMapOriginX.Get(), originY = wram::wm::kWmMapOriginY.Get();
    const uint8_t* map = Wram(wram::wm::kWmMapData);
    const uint8_t* table = Wram(wram::wm::kWmMetatileTable);

    uint32_t a = wram::wm::kWmScrollAccumulatorY.Get();
    uint32_t pointer = 0;
    bool row = true;
    if (!((a - 0x1000u) & 0x8000)) {  // 0x1000-0x8FFF: the window moves down
        a -= 0x1000;
        pointer = ((originY << shape.rowShift) + shape.lastRow) & shape.rowMask;
        wram::wm::kWmTileTransferAddressA.Set(((originY << 4) - 0x100u) & 0x3F00);
    } else if (a & 0x8000) {  // negative: up
        a += 0x1000;
        pointer = (originY << shape.rowShift) & shape.rowMask;
        wram::wm::kWmTileTransferAddressA.Set((originY << 4) & 0x3F00);
    } else {
        row = false;
        wram::wm::kWmTileTransferAddressA.Set(kNone);
    }
    if (row) {
        wram::wm::kWmScrollAccumulatorY.Set(a);
        wram::wm::kWmMapPointer.Set(pointer);
        uint8_t* top = Wram(wram::wm::kWmRowTileBuffer);
        uint32_t x = (originX >> 3) & 0x7E;
        uint32_t y = (originX >> 4) & shape.columnMask;
        for (int i = 0; i < 64; ++i) {
            const uint8_t* m = Metatile(map, table, pointer, y);
            top[x] = m[0];
            top[x + 1] = m[1];
            top[x + 0x80] = m[2];
            top[x + 0x81] = m[3];
            y = (y + 1) & shape.columnMask;
            x = (x + 2) & 0x7F;
        }
        wram::wm::kWmStreamCount.Set(0);
        wram::wm::kWmTileTransferAddressB.Set(kNone);
        return;
    }

    a = wram::wm::kWmScrollAccumulatorX.Get();
    if (!((a - 0x1000u) & 0x8000)) {  // right
        a -= 0x1000;
        pointer = ((originX >> 4) + 0x3F) & shape.columnMask;
        wram::wm::kWmTileTransferAddressB.Set(((originX >> 3) - 2u) & 0x7E);
    } else if (a & 0x8000) {  // left
        a += 0x1000;
        pointer = (originX >> 4) & shape.columnMask;
        wram::wm::kWmTileTransferAddressB.Set((originX >> 3) & 0x7E);
    } else {
        wram::wm::kWmTileTransferAddressB.Set(kNone);
        return;
    }
    wram::wm::kWmScrollAccumulatorX.Set(a);
    wram::wm::kWmMapPointer.Set(pointer);
    uint8_t* left = Wram(wram::wm::kWmColumnTileBuffer);
    uint32_t x = (originY >> 3) & 0x7E;
    uint32_t y = (originY << shape.rowShift) & shape.rowMask;
    for (int i = 0; i < 64; ++i) {
        const uint8_t* m = Metatile(map, table, pointer, y);
        left[x] = m[0];
        left[x + 0x80] = m[1];
        left[x + 1] = m[2];
        left[x + 0x81] = m[3];
        y = (y + shape.rowStep) & shape.rowMask;
        x = (x + 2) & 0x7F;
    }
    wram::wm::kWmStreamCount.Set(0);
}

}  // namespace

extern "C" {

void WmBuildMode7Tilemap() { BuildWindow(kFullMap, false); }
void WmStreamMapTiles() { StreamWindow(kFullMap); }
void WmLoadSmallMapTiles() { BuildWindow(kHalfMap, true); }
void WmStreamSmallMapTiles() { StreamWindow(kHalfMap); }

void WmUploadTileBlock() {
    uint8_t* block = Wram(wram::wm::kWmTileBlock);
    for (uint32_t i = 0; i < wram::wm::kWmTileBlockBytes; ++i) block[i] |= 0x80;
    RunVramDma(0x01, 0x80, 0x2000, wram::wm::kWmTileBlock & 0xFFFF);
}

}  // extern "C"
