// Whole-map refresh of a background layer: the layer's 32 x 32-tile map is rebuilt in its
// 2 KB work-RAM image, eight map rows a frame, and the native tile map transfer copies the
// finished image. The refresh state byte drives it: 4 first half, 3 second half, 2 done,
// 5 held by an event.
#include "game/field/field_game.h"
#include "game/field/field_layers.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

struct MetatileRefresh {
    uint32_t k;
    EmuByte widthMask, heightMask;
    uint8_t rowPageBase;
    uint32_t quadrants, image, cells;
    EmuWord imageVram;
};

// The layer-1 image's VRAM word is the zero-page word machine/wram.h names for its other use.
constexpr EmuWord kLayer1ImageVram{wram::kTileRowTablePointer};

const MetatileRefresh kRefresh[2] = {
    {0, wram::kLayer0WidthMask, wram::kLayer0HeightMask, 0x00, wram::kQuadrantTileTables, wram::kLayerRefreshImages,
     wram::kLayer1RefreshCells, kLayer1ImageVram},
    {1, wram::kLayer1WidthMask, wram::kLayer1HeightMask, 0x40, wram::kQuadrantTileTables1, wram::kLayerRefreshImages + 0x800,
     wram::kLayer2RefreshCells, wram::kLayer2ImageVram},
};

uint32_t StateByte(uint32_t k) { return wram::kLayerRefreshStates + k; }
bool Idle(uint8_t s) { return s == 5 || s < 3; }

void RefreshMetatileLayer(const MetatileRefresh& l) {
    const uint8_t s = EmuMapRead8(StateByte(l.k));
    if (Idle(s)) return;
    // Both halves are built around one snapshot of the layer-1 and layer-2 tile positions,
    // taken when the refresh starts (layer 1 and 2 share it).
    uint8_t r0;
    if (s == 4) {
        for (uint32_t i = 0; i < 4; ++i)
            EmuMapWrite8(wram::kRefreshSnapshot + i, EmuMapRead8(wram::kLayer1TileX.address + i));
        r0 = static_cast<uint8_t>(fld::LayerTileY(l.k) - 7);
    } else {
        r0 = static_cast<uint8_t>(EmuMapRead8(wram::kRefreshSnapshot + 2 * l.k + 1) + 1);
    }
    const uint8_t w = l.widthMask.Get(), h = l.heightMask.Get();
    uint8_t rowByte = static_cast<uint8_t>((r0 & h) + l.rowPageBase);
    const uint8_t c0 = static_cast<uint8_t>(EmuMapRead8(wram::kRefreshSnapshot + 2 * l.k) - 7) & w;
    EmuMapWrite8(wram::kMaxHpHalf.address, c0);  // the start column's keeping place, 0x02000020
    fld::SetWorkCell(c0, rowByte);
    const fld::MetatileCells cells;
    l.imageVram.Set(EmuMapRead8(wram::kLayerMapVramWords + 2 * l.k + 1) << 8);
    uint16_t o = static_cast<uint16_t>((c0 & 15u) * 4 + (rowByte & 15u) * 128);
    for (int row = 0; row < 8; ++row) {
        uint8_t c = c0;
        uint16_t p = o;
        for (int i = 0; i < 16; ++i) {
            const uint8_t m = cells(c, rowByte);
            EmuMapWrite8(l.cells + p, m);
            fld::PutMetatileWords(l.quadrants, m, l.image + p, 1);
            p = static_cast<uint16_t>((p + 4) & 0xFFBF);
            c = static_cast<uint8_t>(c + 1) & w;
        }
        rowByte = static_cast<uint8_t>((static_cast<uint8_t>(rowByte + 1) & h) | l.rowPageBase);
        wram::kLayerWorkRow.Set(rowByte);
        o = static_cast<uint16_t>((o + 0x80) & 0x7FF);
    }
    EmuMapWrite8(StateByte(l.k), s - 1);
}

}  // namespace

extern "C" {

void FldRefreshLayer1Tilemap() { RefreshMetatileLayer(kRefresh[0]); }
void FldRefreshLayer2Tilemap() { RefreshMetatileLayer(kRefresh[1]); }

void FldRefreshLayer3Tilemap() {
    const uint8_t s = EmuMapRead8(StateByte(2));
    if (Idle(s)) return;
    FldLayer3ImageOutstanding = 1;
    // No snapshot here: each half follows the live tile position.
    const uint8_t y = fld::LayerTileY(2);
    const uint8_t r0 = static_cast<uint8_t>(s == 4 ? y - 7 : y + 1);
    const uint8_t h = wram::kLayer2HeightMask.Get(), w = wram::kLayer2WidthMask.Get();
    uint8_t r = r0 & h;
    const uint8_t c0 = static_cast<uint8_t>(fld::LayerTileX(2) - 7) & w;
    EmuMapWrite8(wram::kMaxHpEighth.address, c0);  // the start column's keeping place, 0x02000024
    wram::kLayer3ImageVram.Set(EmuMapRead8(wram::kLayerMapVramWords + 5) << 8);
    uint16_t o = static_cast<uint16_t>((c0 & 15u) * 4 + (r & 15u) * 128);
    for (int row = 0; row < 8; ++row) {
        wram::kLayerWorkRow.Set(r);
        fld::SetWorkColumn(c0);
        emu::Put<16>(emu::kY, o);
        FldComposeLayer3Row();
        r = static_cast<uint8_t>(r + 1) & h;
        o = static_cast<uint16_t>((o + 0x80) & 0x7FF);
    }
    EmuMapWrite8(StateByte(2), s - 1);
}

}  // extern "C"
