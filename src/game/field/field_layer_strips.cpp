// The strips of the three background layers: when a layer scrolls across a map cell, the
// 16 cells that come into view are composed into two tile columns or two tile rows in work
// RAM, with their VRAM word addresses, and the native transfer copies them into the
// layer's 32 x 32-tile map. The scheduler runs at most four builders a frame.
#include "game/field/field_game.h"
#include "game/field/field_layers.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/events.h"
#include "wram/field.h"

namespace fld {

namespace {

// What tells layer 1 from layer 2 in their builders.
struct MetatileLayer {
    uint32_t k;                // 0 layer 1, 1 layer 2
    EmuByte widthMask, heightMask;
    uint8_t rowPageBase;       // 0x00 or 0x40: the layer's map inside bank 0x7F
    uint32_t quadrants;        // four tables of 256 words, 0x200 bytes apart
    uint32_t columnStrip;      // left tile column; the right one 0x40 further
    EmuWord leftVram, rightVram;
    uint32_t rowStrip;         // top tile row; the bottom one 0x40 further
    EmuWord rowVram;
    uint32_t columnCells, rowCells;
    bool hasDirections;        // layer 2 tells the native strip step which side it built
};

const MetatileLayer kLayers[2] = {
    {0, wram::kLayer0WidthMask, wram::kLayer0HeightMask, 0x00, wram::kQuadrantTileTables, wram::kLayerColumnStrips,
     wram::kLayer1LeftColumnVram, wram::kLayer1RightColumnVram, wram::kLayer1RowStrip, wram::kLayer1RowVram,
     wram::kLayer1ColumnCells, wram::kLayer1RowCells, false},
    {1, wram::kLayer1WidthMask, wram::kLayer1HeightMask, 0x40, wram::kQuadrantTileTables1, wram::kLayerColumnStrips + 0x80,
     wram::kLayer2LeftColumnVram, wram::kLayer2RightColumnVram, wram::kLayer2RowStrip, wram::kLayer2RowVram,
     wram::kLayer2ColumnCells, wram::kLayer2RowCells, true},
};

uint8_t HighByteOfMapVram(uint32_t k) { return EmuMapRead8(wram::kLayerMapVramWords + 2 * k + 1); }

void BuildMetatileColumn(const MetatileLayer& l) {
    const bool left = LayerScrollsBack(l.k, kAxisX);
    if (l.hasDirections) wram::kLayer2ColumnDirection.Set(left ? 0x80 : 0);
    const uint8_t x = LayerTileX(l.k), y = LayerTileY(l.k);
    const uint8_t w = l.widthMask.Get(), h = l.heightMask.Get();
    const uint8_t c = static_cast<uint8_t>(left ? x - 7 : x + 8) & w;
    // Layer 2's row byte starts at r + 0x40 and each step sets bit 6 again.
    uint8_t rowByte = static_cast<uint8_t>((static_cast<uint8_t>(y - 7) & h) + l.rowPageBase);
    SetWorkCell(c, rowByte);
    const MetatileCells cells;
    uint32_t o = (rowByte & 15u) * 4;
    for (int i = 0; i < 16; ++i) {
        const uint8_t m = cells(c, rowByte);
        EmuMapWrite8(l.columnCells + o, m);
        PutMetatileWords(l.quadrants, m, l.columnStrip + o, 2);
        o = (o + 4) & 0x3F;
        rowByte = static_cast<uint8_t>((static_cast<uint8_t>(rowByte + 1) & h) | l.rowPageBase);
        wram::kLayerWorkRow.Set(rowByte);
    }
    const uint16_t high = static_cast<uint16_t>(HighByteOfMapVram(l.k) << 8);
    l.leftVram.Set(high | ((c & 15u) * 2));
    l.rightVram.Set(high | ((c & 15u) * 2 + 1));
}

void BuildMetatileRow(const MetatileLayer& l, int fixedSide) {
    const bool top = fixedSide == 0 && LayerScrollsBack(l.k, kAxisY);
    if (l.hasDirections) wram::kLayer2RowDirection.Set(top ? 0x80 : 0);
    const uint8_t x = LayerTileX(l.k), y = LayerTileY(l.k);
    const uint8_t w = l.widthMask.Get(), h = l.heightMask.Get();
    const uint8_t r = static_cast<uint8_t>(top ? y - 7 : y + 8) & h;
    const uint8_t rowByte = static_cast<uint8_t>(r + l.rowPageBase);
    l.rowVram.Set(EmuMapRead16(wram::kLayerMapVramWords + 2 * l.k) + (r & 15u) * 64);
    uint8_t c = static_cast<uint8_t>(x - 7) & w;
    SetWorkCell(c, rowByte);
    const MetatileCells cells;
    uint32_t o = (c & 15u) * 4;
    for (int i = 0; i < 16; ++i) {
        const uint8_t m = cells(c, rowByte);
        EmuMapWrite8(l.rowCells + o, m);
        PutMetatileWords(l.quadrants, m, l.rowStrip + o, 1);
        o = (o + 4) & 0xBF;
        c = static_cast<uint8_t>(c + 1) & w;
        SetWorkColumn(c);
    }
}

// Builds when the request byte is exactly 1, then marks the strip built (2).
template <typename F>
bool Serve(uint32_t request, F&& build) {
    if (EmuMapRead8(request) != 1) return false;
    build();
    EmuMapWrite8(request, 2);
    return true;
}

}  // namespace

// ---- shared pieces of the layer routines --------------------------------------------------

uint8_t LayerTileX(uint32_t k) { return EmuMapRead8(wram::kLayer1TileX.address + 2 * k); }
uint8_t LayerTileY(uint32_t k) { return EmuMapRead8(wram::kLayer1TileX.address + 2 * k + 1); }

bool LayerScrollsBack(uint32_t k, uint32_t axis) {
    const uint32_t i = 2 * (2 * k + axis);
    const uint16_t sum =
        static_cast<uint16_t>(EmuMapRead16(wram::kLayerBaseSpeeds + i) + EmuMapRead16(wram::kLayerExtraSpeeds + i));
    return (sum & 0x8000) != 0;
}

void SetWorkColumn(uint8_t c) { EmuMapWrite8(wram::kCommandScratch.address, c); }

void SetWorkCell(uint8_t c, uint8_t rowByte) {
    SetWorkColumn(c);
    wram::kLayerWorkRow.Set(rowByte);
    wram::kScratch2D.Low().Set(c);
    wram::kLayerCellPointerHigh.Set(rowByte);
}

MetatileCells::MetatileCells() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    EmuEffectiveAddress = wram::kScratch2D.address;
    EmuAddrMapped = 1;
    EmuLoadIndirect();
    region_ = EmuEffectiveAddress & 0xFFFF0000u;
}

MetatileCells::~MetatileCells() { EmuRegisterFileHost()[kEmuRegDataBank] = 0; }

uint16_t QuadrantWord(uint32_t tables, uint32_t q, uint8_t m) { return EmuMapRead16(tables + 0x200 * q + 2u * m); }

void PutMetatileWords(uint32_t tables, uint8_t m, uint32_t at, uint32_t pairedWith) {
    EmuMapWrite16(at, QuadrantWord(tables, 0, m));
    EmuMapWrite16(at + 2, QuadrantWord(tables, pairedWith, m));
    EmuMapWrite16(at + 0x40, QuadrantWord(tables, 3 - pairedWith, m));
    EmuMapWrite16(at + 0x42, QuadrantWord(tables, 3, m));
}

bool Layer3RowHeld() {
    const uint32_t states = wram::kLayerRefreshStates;
    // All three at 0 after the transfer step: it has copied every image it had marked.
    if ((EmuMapRead8(states) | EmuMapRead8(states + 1) | EmuMapRead8(states + 2)) == 0) FldLayer3ImageOutstanding = 0;
    const uint8_t s = EmuMapRead8(states + 2);
    return FldLayer3ImageOutstanding != 0 || (s != 0 && s != 5);
}

uint8_t ReadLayer3Cell(uint8_t c, uint8_t r) { return EmuMapRead8(wram::kLayerMap2 + 256u * r + c); }

void ComposeLayer3Cell(uint8_t cell, uint16_t words[4]) {
    const uint32_t g = cell & 0x3Fu;
    const uint8_t attribute = EmuMapRead8(wram::kLayer3AttributeTable + g);
    const uint16_t a = static_cast<uint16_t>(((attribute & 0x70u) | 0x80u | ((cell & 0xC0u) >> 4)) << 8 | 0x0100u);
    wram::kMaxHpQuarter.Set(a);  // the composition's attribute word (0x02000022)
    const uint32_t flips = (cell >> 6) & 3u;  // h + 2v
    for (uint32_t p = 0; p < 4; ++p) words[p] = static_cast<uint16_t>(a | (4 * g + (p ^ flips)));
}

}  // namespace fld

using namespace fld;

extern "C" {

uint8_t FldLayer3ImageOutstanding = 0;

void FldBuildLayer1Column() { BuildMetatileColumn(kLayers[0]); }
void FldBuildLayer2Column() { BuildMetatileColumn(kLayers[1]); }
void FldBuildLayer1Row(int fixedSide) { BuildMetatileRow(kLayers[0], fixedSide); }
void FldBuildLayer2Row(int fixedSide) { BuildMetatileRow(kLayers[1], fixedSide); }

void FldBuildLayer3Column() {
    const bool left = LayerScrollsBack(2, kAxisX);
    const uint8_t x = LayerTileX(2), y = LayerTileY(2);
    const uint8_t w = wram::kLayer2WidthMask.Get(), h = wram::kLayer2HeightMask.Get();
    const uint8_t c = static_cast<uint8_t>(left ? x - 7 : x + 8) & w;
    uint8_t r = static_cast<uint8_t>(y - 7) & h;
    SetWorkCell(c, r);
    const uint32_t leftStrip = wram::kLayerColumnStrips + 0x100, rightStrip = leftStrip + 0x40;
    uint32_t o = (r & 15u) * 4;
    for (int i = 0; i < 16; ++i) {
        uint16_t words[4];
        ComposeLayer3Cell(ReadLayer3Cell(c, r), words);
        EmuMapWrite16(leftStrip + o, words[0]);
        EmuMapWrite16(leftStrip + o + 2, words[2]);
        EmuMapWrite16(rightStrip + o, words[1]);
        EmuMapWrite16(rightStrip + o + 2, words[3]);
        r = static_cast<uint8_t>(r + 1) & h;
        o = (o + 4) & 0x3F;
    }
    const uint16_t high = static_cast<uint16_t>(HighByteOfMapVram(2) << 8);
    wram::kLayer3LeftColumnVram.Set(high | ((c & 15u) * 2));
    wram::kLayer3RightColumnVram.Set(high | ((c & 15u) * 2 + 1));
}

void FldBuildLayer3Row(int fixedSide) {
    const bool top = fixedSide == 0 && LayerScrollsBack(2, kAxisY);
    const uint8_t x = LayerTileX(2), y = LayerTileY(2);
    const uint8_t r = static_cast<uint8_t>(top ? y - 7 : y + 8) & wram::kLayer2HeightMask.Get();
    wram::kLayerWorkRow.Set(r);
    const uint8_t c = static_cast<uint8_t>(x - 7) & wram::kLayer2WidthMask.Get();
    SetWorkColumn(c);
    wram::kLayer3ImageVram.Set(EmuMapRead16(wram::kLayerMapVramWords + 4) + (r & 15u) * 64);
    emu::Put<16>(emu::kY, (c & 15u) * 4);
    FldComposeLayer3Row();
}

void FldComposeLayer3Row() {
    uint8_t c = EmuMapRead8(wram::kCommandScratch.address);
    const uint8_t r = wram::kLayerWorkRow.Get();
    wram::kScratch2D.Low().Set(c);
    wram::kLayerCellPointerHigh.Set(r);
    const uint8_t w = wram::kLayer2WidthMask.Get();
    const uint32_t top = wram::kLayerRefreshImages + 0x1000, bottom = top + 0x40;
    uint16_t o = static_cast<uint16_t>(emu::Get<16>(emu::kY));
    for (int i = 0; i < 16; ++i) {
        uint16_t words[4];
        ComposeLayer3Cell(ReadLayer3Cell(c, r), words);
        EmuMapWrite16(top + o, words[0]);
        EmuMapWrite16(top + o + 2, words[1]);
        EmuMapWrite16(bottom + o, words[2]);
        EmuMapWrite16(bottom + o + 2, words[3]);
        o = static_cast<uint16_t>((o + 4) & 0xFFBF);
        c = static_cast<uint8_t>(c + 1) & w;
        SetWorkColumn(c);
    }
    emu::Put<16>(emu::kY, o);
}

// 1. layer 3 (its row before its column), 2. the layer-1 column, 3. the layer-2 column,
// which leaves the rows to a later frame, 4. otherwise the layer-1 and layer-2 rows.
void FldBuildPendingStrips() {
    // The layer-3 row strip is built in the first 128 bytes of the layer-3 refresh image and
    // sent to the image's VRAM word: while a refresh of layer 3 is built or its image waits
    // for the copy, the row request stays 1, so that neither spoils the other.
    if (Layer3RowHeld()) {
        Serve(wram::kLayerStripRequests + 5, FldBuildLayer3Column);
    } else if (!Serve(wram::kLayerStripRequests + 4, [] { FldBuildLayer3Row(0); })) {
        Serve(wram::kLayerStripRequests + 5, FldBuildLayer3Column);
    }
    Serve(wram::kLayerStripRequests + 1, FldBuildLayer1Column);
    if (Serve(wram::kLayerStripRequests + 3, FldBuildLayer2Column)) return;
    Serve(wram::kLayerStripRequests + 0, [] { FldBuildLayer1Row(0); });
    Serve(wram::kLayerStripRequests + 2, [] { FldBuildLayer2Row(0); });
}

}  // extern "C"
