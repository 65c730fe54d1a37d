// Object-window sprites that take one battle figure's outline, so that an animation can
// limit its effect to that figure.
#include <cstdint>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_video.h"
#include "wram/native.h"
#include "wram/objects.h"

namespace {

using namespace wram;
// Outline shapes are picked by the byte the battle keeps where the field keeps its object grid.
constexpr EmuByte kOverlayShapeSet{kObjectGrid};
constexpr uint32_t kOverlayShapeOffsets = 0x086203B4, kOverlayShapeRecords = 0x08620000;

constexpr int kFirstEntry = 12, kEntries = 4;
constexpr uint16_t kHidden = 0xE0;
constexpr uint16_t kObjectWindow = 0x0800;
constexpr uint16_t kTallShape = 0x8000, kSize16x32 = 0x8000;
constexpr uint8_t kFirstMonsterSelection = 5, kLastSelection = 10;

// One piece of a monster outline: its sprite shape and size, column, row and tile offset.
struct Piece {
    uint16_t shape;  // attribute 0 bits 14-15
    uint16_t size;   // attribute 1 bits 14-15
    uint16_t width;
    uint16_t dx;
    bool lower;
    uint16_t tile;
};
constexpr Piece k32x32{0x0000, 0x8000, 32, 0, false, 0};
constexpr Piece k64x64{0x0000, 0xC000, 64, 0, false, 0};
constexpr Piece k32x64{0x8000, 0xC000, 32, 0, false, 0};
constexpr Piece k64x32{0x4000, 0xC000, 64, 0, false, 0};

constexpr Piece At(Piece p, uint16_t dx, bool lower, uint16_t tile) {
    p.dx = dx;
    p.lower = lower;
    p.tile = tile;
    return p;
}

struct Layout {
    uint16_t sizeCode;  // height in cells * 256 + width in cells
    uint16_t totalWidth;
    int count;
    Piece pieces[kEntries];
};
// Tiles lie 32 to an object row: 8 tiles are 64 pixels right, 0x100 tiles 64 pixels down.
constexpr Layout kLayouts[] = {
    {0x0404, 32, 1, {k32x32}},
    {0x0804, 32, 1, {k32x64}},
    {0x0808, 64, 1, {k64x64}},
    {0x080C, 96, 2, {k64x64, At(k32x64, 64, false, 8)}},
    {0x0C04, 32, 2, {k32x64, At(k32x32, 0, true, 0x100)}},
    {0x0C08, 64, 2, {k64x64, At(k64x32, 0, true, 0x100)}},
    {0x0C0C, 96, 4,
     {k64x64, At(k32x64, 64, false, 8), At(k64x32, 0, true, 0x100), At(k32x32, 64, true, 0x108)}},
    {0x1008, 64, 2, {k64x64, At(k64x64, 0, true, 0x100)}},
    {0x1010, 128, 4,
     {k64x64, At(k64x64, 64, false, 8), At(k64x64, 0, true, 0x100), At(k64x64, 64, true, 0x108)}},
};

uint16_t FlipBits(uint8_t attribute) { return static_cast<uint16_t>((attribute & 0xC0) << 6); }

void BuildPartyOverlay(int slot) {
    NBtlSplitObjectTileRows();
    const int16_t x = BattleFigureScreenPos.x[slot], y = BattleFigureScreenPos.y[slot];
    BattlePointerSprite& e = BattlePointerSprites[kFirstEntry];
    e.attr0 = static_cast<uint16_t>(((y - 39) & 0xFF) | kObjectWindow | kTallShape);
    e.attr1 = static_cast<uint16_t>(kSize16x32 | FlipBits(BattleFigureScreenPos.attribute[slot]) | ((x - 8) & 0x1FF));
    e.attr2 = static_cast<uint16_t>(16 + 2 * slot);
}

void BuildMonsterOverlay(int monster) {
    const int figure = 4 + monster;
    const uint32_t offset = EmuMapRead16(kOverlayShapeOffsets + 2u * kOverlayShapeSet.Get());
    const uint32_t record = kOverlayShapeRecords + offset + 4u * static_cast<uint32_t>(monster);
    const uint16_t tileCode = EmuMapRead16(record), sizeCode = EmuMapRead16(record + 2);
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (l.sizeCode == sizeCode) layout = &l;
    if (!layout) return;

    const int16_t x = BattleFigureScreenPos.x[figure], y = BattleFigureScreenPos.y[figure];
    const uint8_t attribute = BattleFigureScreenPos.attribute[figure];
    const bool flipped = attribute & 0x40;
    const int y0 = (y - 31) & 0xFF, x0 = (x - 8) & 0x1FF;
    const int width = 8 * EmuMapRead8(kMonsterWidthCells + 2u * static_cast<uint32_t>(monster));
    const uint16_t tile0 = static_cast<uint16_t>(0x200 + 32 * (tileCode >> 9) + ((tileCode >> 5) & 0xF));
    for (int k = 0; k < layout->count; ++k) {
        const Piece& p = layout->pieces[k];
        // Flipped, the layout mirrors inside the shape's width, right-aligned to the figure's.
        const int px = flipped ? x0 + width - p.dx - p.width : x0 + p.dx;
        // The lower row's y wraps inside the y byte: a carry would turn on the affine bit.
        const int py = p.lower ? (y0 + 64) & 0xFF : y0;
        BattlePointerSprite& e = BattlePointerSprites[kFirstEntry + k];
        e.attr0 = static_cast<uint16_t>(py | kObjectWindow | p.shape);
        e.attr1 = static_cast<uint16_t>((px & 0x1FF) | FlipBits(attribute) | p.size);
        e.attr2 = static_cast<uint16_t>(tile0 + p.tile);
    }
}

}  // namespace

extern "C" {

void NBtlSelectFigureOverlay() {
    FigureOverlaySelection = 0;
    if ((EmuGetA() & 0xFF) == 0) return;
    const uint32_t i = EmuMapRead8(kAnimCurrentSlot.address) | EmuMapRead8(kAnimCurrentSlot.address + 1) << 8;
    const uint8_t n = static_cast<uint8_t>((EmuMapRead8(kAnimSlotTarget + i) & 0x7F) + 1);
    const uint8_t kind = kBattleLand.Get();
    // Animations 51 to 53 take no monster outline.
    if (n >= kFirstMonsterSelection && kind >= 51 && kind <= 53) return;
    FigureOverlaySelection = n;
}

void NBtlBuildFigureOverlay() {
    const uint8_t s = FigureOverlaySelection;
    if (s >= 1 && s < kFirstMonsterSelection) {
        BuildPartyOverlay(s - 1);
    } else if (s >= kFirstMonsterSelection && s <= kLastSelection) {
        BuildMonsterOverlay(s - kFirstMonsterSelection);
    } else {
        for (int k = 0; k < kEntries; ++k) BattlePointerSprites[kFirstEntry + k].attr0 = kHidden;
    }
}

}  // extern "C"
