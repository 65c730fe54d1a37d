// The map's layers and the party's place on it: layer size masks, the unpacked layer maps
// in the 256-column map area, scroll limits and the clamped entry position, the chests
// already opened, the first screen of tiles and the layer scroll registers.
#include <cstdio>
#include <initializer_list>

#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "game/maps/map_transfers.h"
#include "game/objects/treasure_records.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "render/bg_layers.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"

namespace {

constexpr uint8_t kSizeMasks[4] = {0x0F, 0x1F, 0x3F, 0x7F};

constexpr uint8_t kClosedChest = 0x13;
constexpr uint8_t kOpenedChest = 0x12;

constexpr int kInitialScreenRows = 16;

uint32_t TileCell(uint32_t map, uint32_t x, uint32_t y) { return map + y * 256 + x; }

// The span of map m's records, when the index has one: a map past the index, or a span
// whose end lies before its start, has none (said once per map).
bool TreasureSpan(uint32_t m, obj::TreasureSpan* span) {
    if (m >= obj::kTreasureIndexedMaps) return false;
    *span = obj::TreasureSpanOf(m);
    if (span->first <= span->end) return true;
    static uint32_t s_said = ~0u;
    if (s_said != m) {
        s_said = m;
        std::fprintf(stderr, "[field] treasure list of map %u ends before it starts (0x%04X..0x%04X); no chest marked\n",
                     m, span->first, span->end);
    }
    return false;
}

void AddToPositions(int delta) {
    for (EmuByte b : {wram::kLayer1TileY, wram::kLayer2TileY, wram::kLayer3TileY}) b.Set((b.Get() + delta) & 0xFF);
}

}  // namespace

extern "C" {

void MapSetLayerSizes() {
    const uint32_t s12 = maprec::Byte(maprec::kLayerSizes12);
    wram::kLayer1HeightMask.Set(kSizeMasks[s12 & 3]);
    wram::kLayer1WidthMask.Set(kSizeMasks[(s12 >> 2) & 3]);
    wram::kLayer0HeightMask.Set(kSizeMasks[(s12 >> 4) & 3]);
    wram::kLayer0WidthMask.Set(kSizeMasks[s12 >> 6]);
    const uint32_t s3 = maprec::Byte(maprec::kLayerSizes3);
    wram::kLayer2HeightMask.Set(kSizeMasks[(s3 >> 4) & 3]);
    wram::kLayer2WidthMask.Set(kSizeMasks[s3 >> 6]);
}

void MapUnpackLayerMap() {
    const uint32_t mask = EmuGetA() & 0xFF;
    const uint32_t w = mask == 0x0F ? 16 : mask == 0x1F ? 32 : mask == 0x3F ? 64 : 128;
    uint32_t x = EmuGetX();
    maps::PointWramPort(wram::kMapUnpackBuffer);
    // 64 rows from the first, whatever the layer's height: rows past it take the bytes
    // that follow the layer's data.
    do {
        for (uint32_t i = 0; i < w; ++i) {
            EmuMapWrite8(wram::kLayerMap0 + x, maps::WramPortRead());
            x = (x + 1) & 0xFFFF;
        }
        x = (x + 256 - w) & 0xFFFF;
    } while (((x >> 8) & 0x3F) != 0);
    EmuSetX(x);
}

void MapClampEntryPosition() {
    wram::kMapLoadPosition.Set(EmuMapRead16(wram::kDestinationTileX.address));
    uint32_t lowX = 0, highX = 0xFF, lowY = 0, highY = 0xFF;
    if (maprec::Word(maprec::kScrollWidth) != 0) {
        lowX = 8;
        highX = (maprec::Byte(maprec::kScrollWidth) - 7) & 0xFF;
        lowY = 6;
        highY = (maprec::Byte(maprec::kScrollHeight) - 6) & 0xFF;
    }
    wram::kFieldScrollLimitLowX.Set(lowX);
    wram::kFieldScrollLimitHighX.Set(highX);
    wram::kFieldScrollLimitLowY.Set(lowY);
    wram::kFieldScrollLimitHighY.Set(highY);

    auto clamp = [](EmuByte at, uint32_t low, uint32_t high) {
        const uint32_t v = at.Get();
        if (low >= v) at.Set(low);
        else if (high < v) at.Set(high);
    };
    const EmuByte x{wram::kMapLoadPosition.address}, y{wram::kMapLoadPosition.address + 1};
    clamp(x, lowX, highX);
    clamp(y, lowY, highY);
}

void MapMarkOpenedTreasures() {
    obj::TreasureSpan span{};
    if (!TreasureSpan(wram::kFieldMapNumber.Get(), &span)) return;
    wram::kScratch1E.Set(span.end);
    // Whole records below the end only: a span that is not a multiple of five stops short.
    uint32_t x = span.first;
    for (; x + obj::kTreasureRecordSize <= span.end; x += obj::kTreasureRecordSize) {
        const obj::TreasureRecord r = obj::ReadTreasureRecord(x);
        EmuMapWrite8(wram::kCommandScratch.address, r.column);
        EmuMapWrite8(wram::kLayerWorkRow.address, r.row);
        const uint32_t cell = TileCell(wram::kLayerMap0, r.column, r.row);
        if (!obj::TreasureOpened(r.word) || EmuMapRead8(cell) != kClosedChest) continue;
        // The game's cell becomes the opened chest; the renderer's cell is cleared, as the
        // picture of the opened chest is drawn from the map sheet's own cell data.
        EmuMapWrite8(cell, kOpenedChest);
        const uint8_t block[3] = {1, 1, 0};
        GfxWriteMapCells(0, static_cast<int>(r.column), static_cast<int>(r.row), block);
    }
    EmuSetX(x & 0xFFFF);
}

void MapDrawInitialScreen() {
    AddToPositions(-15);
    for (int row = 0; row < kInitialScreenRows; ++row) {
        FldBuildLayer1Row(1);
        FldBuildLayer2Row(1);
        EmuMapWrite8(wram::kLayerStripRequests + 0, 2);
        EmuMapWrite8(wram::kLayerStripRequests + 2, 2);
        NFldBuildScrollStrips();
        NFldFlushTileTransfers();
        FldBuildLayer3Row(1);
        EmuMapWrite8(wram::kLayerStripRequests + 4, 2);
        NFldFlushTileTransfers();
        AddToPositions(1);
    }
    AddToPositions(-1);
}

void MapSetLayerScrollRegisters() {
    uint16_t* s = EmuPpuRegisters.scroll;  // H and V of the handheld layers 0-3
    s[5] = static_cast<uint16_t>(wram::kLayer1ScrollY.Get() + wram::kShakeOffsetLayer2.Get());
    s[2] = static_cast<uint16_t>(wram::kLayer0ScrollX.Get() - 8);
    s[4] = static_cast<uint16_t>(wram::kLayer1ScrollX.Get() - 8);
    s[6] = static_cast<uint16_t>(wram::kLayer2ScrollX.Get() - 8);
    s[3] = static_cast<uint16_t>(wram::kLayer0ScrollY.Get() + wram::kShakeOffsetLayer1.Get());
    s[7] = static_cast<uint16_t>(wram::kLayer2ScrollY.Get() + wram::kShakeOffsetLayer3.Get());
    EmuSetA(0);
}

}  // extern "C"
