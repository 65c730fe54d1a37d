// The sprite passes that a map selects: overlapping sprites carry priorities so that the
// order of the game's sprite table wins again over the handheld's priority bits, grid
// versions of the same, and fixed rules of particular maps.
#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "render/field_sprites.h"
#include "render/obj_tile_images.h"
#include "render/texture_slots.h"
#include "wram/native.h"

namespace {

// One priority per 16 x 16 screen cell (32 columns of 16 rows) for the grid passes: the
// first sort bucket's bytes (the scratch of kEmuFinalStaging), used before the sort.
constexpr uint32_t kSpriteCellGrid = ::kEmuFinalStaging;

// A sheet name (the file name EmuCharacterSheetPath gives), built once a pass.
struct SheetName {
    char path[64];
    SheetName(int sheet, int variant) { EmuCharacterSheetPath(path, sizeof path, sheet, variant); }
};

struct Range {
    FieldOamEntry* first;
    uint32_t count;
};

// Clamps to the sprite list, so count is at most 128 and the fixed arrays of the passes cannot
// overflow. A reversed or empty range gives count 0 with a pointer that is still valid.
Range RangeOf(uint32_t start, uint32_t end) {
    if (start < wram::kFieldOamBuffer) start = wram::kFieldOamBuffer;
    if (end > kFieldOamBufferEnd) end = kFieldOamBufferEnd;
    if (end <= start) return {FieldOamAt(wram::kFieldOamBuffer), 0};
    return {FieldOamAt(start), (end - start) / 8};
}

// Overlap of two entries: y distance at most 15 modulo 256, x distance at most 15 (not modular).
inline bool Overlap(uint32_t ay, uint32_t ax, uint32_t by, uint32_t bx) {
    // Adding 15 lets one unsigned comparison cover -15 to 15: y 250 against 5 gives 26 and
    // overlaps, while x 500 against 4 does not. The mask also drops the upper bits of attr0, so
    // callers may pass it whole.
    return ((by - ay + 15) & 0xFF) < 31 && static_cast<uint16_t>(bx - ax + 15) < 31;
}

// Walks from the last entry to the first and hands each priority to overlapping earlier entries
// that have a higher number. An entry is final when its turn comes, since only later entries
// change it, so changes chain: 3, 2, 1 with neighbours overlapping becomes 1, 1, 1.
void RaisePass(Range r) {
    // With no entries, count - 1 would wrap and the loop below would run far outside the arrays.
    if (r.count < 2) return;
    // Positions and priorities in small host arrays: the pass compares every pair.
    uint8_t y[kFieldOamEntryCount], p[kFieldOamEntryCount], skip[kFieldOamEntryCount];
    uint16_t x[kFieldOamEntryCount];
    for (uint32_t i = 0; i < r.count; ++i) {
        y[i] = static_cast<uint8_t>(r.first[i].attr0);
        x[i] = static_cast<uint16_t>(OamX(r.first[i]));
        p[i] = static_cast<uint8_t>(OamPriority(r.first[i]));
        skip[i] = IsExcluded(r.first[i]);
    }
    for (uint32_t n = r.count - 1; n >= 1; --n) {
        if (skip[n]) continue;
        for (uint32_t v = n; v-- > 0;) {
            if (!skip[v] && p[n] < p[v] && Overlap(y[n], x[n], y[v], x[v])) p[v] = p[n];
        }
    }
    for (uint32_t i = 0; i < r.count; ++i) {
        if (!skip[i]) SetOamPriority(r.first[i], p[i]);
    }
}

// The opposite of RaisePass: a later entry is pushed back to the number of an earlier one it
// overlaps, so 3, 2, 1 with neighbours overlapping becomes 3, 3, 3. Priorities are changed in the
// list itself, so each change already counts when that entry becomes the earlier one.
void LowerPass(Range r) {
    if (r.count < 2) return;
    for (uint32_t a = 0; a + 1 < r.count; ++a) {
        FieldOamEntry& pe = r.first[a];
        if (IsExcluded(pe)) continue;
        for (uint32_t b = a + 1; b < r.count; ++b) {
            FieldOamEntry& ve = r.first[b];
            if (IsExcluded(ve)) continue;
            if (OamPriority(ve) < OamPriority(pe) &&
                Overlap(pe.attr0, static_cast<uint32_t>(OamX(pe)), ve.attr0, static_cast<uint32_t>(OamX(ve))))
                SetOamPriority(ve, OamPriority(pe));
        }
    }
}

void PaletteRule(Range r) {
    for (uint32_t i = 0; i < r.count; ++i) {
        const int palette = r.first[i].attr2 >> 12;
        SetOamPriority(r.first[i], palette == 6 ? 1 : (palette == 1 || palette == 4) ? 2 : 3);
    }
}

void TileRule(Range r) {
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        // Bit 9 is dropped, so tile 520 counts as 8. Sprites outside the boxes below, such as
        // those at x 124, keep their priority.
        const int tile = e.attr2 & 0x1FF;
        if (!((tile >= 8 && tile <= 11) || (tile >= 40 && tile <= 43))) continue;
        const int x = OamX(e), y = OamY(e);
        if (x >= 112 && x <= 123) {
            if (y >= 107 && y <= 114) SetOamPriority(e, 2);
        } else if (x >= 125 && x <= 133) {
            if (y >= 30 && y <= 35) SetOamPriority(e, 1);
        } else if (x >= 64 && x <= 90) {
            if (y >= 125 && y <= 147) SetOamPriority(e, 1);
        }
    }
}

// The up to four grid cells an entry touches.
uint32_t CellsOf(const FieldOamEntry& e, uint32_t cells[4]) {
    const uint32_t x = static_cast<uint32_t>(OamX(e)), y = static_cast<uint32_t>(OamY(e));
    // col keeps its factor of 16, so col | row is column * 16 + row, from 0 to 511. A sprite at
    // (40, 20) touches cells 33, 49, 34 and 50; at x 500 the next column wraps to 0.
    const uint32_t col = x & 0x1F0, row = (y >> 4) & 0x0F;
    const uint32_t nextCol = (col + 16) & 0x1F0, nextRow = (row + 1) & 0x0F;
    uint32_t n = 0;
    cells[n++] = col | row;
    if (x & 0xF) cells[n++] = nextCol | row;
    if (y & 0xF) cells[n++] = col | nextRow;
    if ((x & 0xF) && (y & 0xF)) cells[n++] = nextCol | nextRow;
    return n;
}

uint8_t* CellGrid() { return EmuMemory::WorkRam() + (kSpriteCellGrid - kEmuWorkRamBase); }

// Does by cells what the pair passes do by distance: minimum goes back to front like RaisePass,
// maximum front to back like LowerPass. Sharing a cell is enough, so sprites at x 1 and x 31 on
// the same line influence each other though they are 30 pixels apart.
void GridPass(Range r, bool minimum) {
    uint8_t* grid = CellGrid();
    // The fill is the neutral value for each direction, so a cell no sprite has touched leaves
    // priorities alone.
    std::memset(grid, minimum ? 3 : 0, 512);
    auto visit = [&](FieldOamEntry& e) {
        if (IsExcluded(e)) return;
        uint32_t cells[4];
        const uint32_t n = CellsOf(e, cells);
        int p = OamPriority(e);
        for (uint32_t c = 0; c < n; ++c) p = minimum ? std::min<int>(p, grid[cells[c]]) : std::max<int>(p, grid[cells[c]]);
        SetOamPriority(e, p);
        for (uint32_t c = 0; c < n; ++c) grid[cells[c]] = static_cast<uint8_t>(p);
    };
    if (minimum) {
        for (uint32_t i = r.count; i-- > 0;) visit(r.first[i]);
    } else {
        // The last entry of the range is not visited.
        for (uint32_t i = 0; i + 1 < r.count; ++i) visit(r.first[i]);
    }
}

void SheetTwoRule(Range r) {
    const SheetName sheet(2, 0);
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (IsBoundImage(e) && OamX(e) == 128 && OamY(e) == 64 && SpriteIsSheet(e, sheet.path)) SetOamPriority(e, 2);
    }
}

bool NameContains(const FieldOamEntry& e, const char* text) {
    const char* name = SpriteSheetName(e);
    return name && std::strstr(name, text) != nullptr;
}

// Party characters that touch a mount quarter go to priority 0, and only if there was one do the
// "char0e" images standing on a party character follow. start must be the address r begins at,
// since entries are passed on as start + 8 * i.
void MountRule(uint32_t start, uint32_t end, Range r) {
    bool any = false;
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (!IsBoundImage(e) || !IsPartyCharacter(SpriteSlot(e))) continue;
        if (NFldTouchesMountQuarter(start + 8 * i, start, end)) {
            SetOamPriority(e, 0);
            any = true;
        }
    }
    if (!any) return;
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (IsBoundImage(e) && NameContains(e, "char0e") && NFldStandsOnCharacter(start + 8 * i, start, end))
            SetOamPriority(e, 0);
    }
}

void EdgeRule(Range r) {
    const SheetName a(0x1A, 0), b(0x1B, 1), c(0x25, 1);
    FieldOamEntry* noted[kFieldOamEntryCount];
    uint32_t notedCount = 0;
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (!IsBoundImage(e)) continue;
        if (SpriteIsSheet(e, a.path)) {
            noted[notedCount++] = &e;
        } else if (SpriteIsSheet(e, b.path) || SpriteIsSheet(e, c.path)) {
            const int x = OamX(e);
            // x has 9 bits, so 481 to 511 stand for -31 to -1, left of the screen edge.
            if (x < 16 || x > 480) {
                // Binding index + 256 names no binding: the sprite is not drawn at the edge.
                e.attr2 = static_cast<uint16_t>((e.attr2 & 0xF3FF) | 0x0100);
            } else if (x < 32) {
                // Sets priority 2 and tile bit 9. SpriteSlot masks with 0x1FF, so the binding
                // index and the image stay the same.
                e.attr2 = static_cast<uint16_t>((e.attr2 & 0xF3FF) | 0x0A00);
            }
        }
    }
    for (uint32_t i = 0; i < notedCount; ++i) {
        if (OamX(*noted[i]) < 80) SetOamPriority(*noted[i], 0);
    }
}

void PartyToPriorityOne(Range r) {
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (IsBoundImage(e) && IsPartyCharacter(SpriteSlot(e))) SetOamPriority(e, 1);
    }
}

void PartyXCopy(Range r) {
    const SheetName sheet(0x80, 1);
    const FieldOamEntry* reference = nullptr;
    for (uint32_t i = 0; i < r.count && !reference; ++i) {
        if (IsBoundImage(r.first[i]) && SpriteIsSheet(r.first[i], sheet.path)) reference = &r.first[i];
    }
    if (!reference) return;  // nothing to line the party up with
    const uint16_t d = FieldDisplayModes.fieldSpriteShiftFlag == 0 ? 3 : 0;
    // The mask confines a borrow to the 9 bits of x: a reference at 1 with d = 3 gives 510, which
    // is -2. Each character keeps its own size and flip bits when x is put in.
    const uint16_t x = static_cast<uint16_t>((reference->attr1 - d) & 0x1FF);
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (IsBoundImage(e) && IsPartyCharacter(SpriteSlot(e))) e.attr1 = static_cast<uint16_t>((e.attr1 & 0xFE00) | x);
    }
}

void Type18SheetRule(Range r) {
    const SheetName a(0x68, 6), b(0x6A, 6);
    for (uint32_t i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.first[i];
        if (IsBoundImage(e) && (SpriteIsSheet(e, a.path) || SpriteIsSheet(e, b.path))) SetOamPriority(e, 0);
    }
}

int BindingV(const FieldOamEntry& e) {
    const int n = e.attr2 & 0x1FF;
    return n < kObjTileImageCount ? g_objTileImages[n].v : -1;
}

}  // namespace

// Meaningful for bound images alone: in other entries these bits are a tile number, which would be
// looked up as if it were a binding.
int SpriteSlot(const FieldOamEntry& e) { return GfxGetObjTileSlot(e.attr2 & 0x1FF); }

const char* SpriteSheetName(const FieldOamEntry& e) {
    const int slot = SpriteSlot(e);
    if (slot < 0 || slot >= kTextureSlotCount) return nullptr;
    return g_textureSlots[slot].fileName;
}

bool SpriteIsSheet(const FieldOamEntry& e, const char* sheetPath) {
    const char* name = SpriteSheetName(e);
    return name && sheetPath && std::strcmp(name, sheetPath) == 0;
}

extern "C" {

// The entry's v is tested against rows of 48 and the other sprite's against rows of 64; both must
// be at a row start, or neither: 96 matches 128 but not 160. The entry must also lie 4 to 12 lines
// lower, which rules out a match with itself.
int NFldTouchesMountQuarter(uint32_t entry, uint32_t start, uint32_t end) {
    const FieldOamEntry& e = *FieldOamAt(entry);
    const int ev = BindingV(e);
    if (ev < 0) return 0;
    const bool upper = ev % 48 == 0;
    const Range r = RangeOf(start, end);
    for (uint32_t i = 0; i < r.count; ++i) {
        const FieldOamEntry& f = r.first[i];
        if (!IsBoundImage(f) || !NameContains(f, "charff.bmp")) continue;
        const int dx = OamX(e) - OamX(f), dy = OamY(e) - OamY(f);
        if (dx < -8 || dx > 8 || dy < 4 || dy > 12) continue;
        const int fv = BindingV(f);
        if (fv < 0) continue;
        if ((fv % 64 == 0) == upper) return 1;
    }
    return 0;
}

int NFldStandsOnCharacter(uint32_t entry, uint32_t start, uint32_t end) {
    const FieldOamEntry& e = *FieldOamAt(entry);
    const Range r = RangeOf(start, end);
    for (uint32_t i = 0; i < r.count; ++i) {
        const FieldOamEntry& f = r.first[i];
        if (!IsBoundImage(f) || !IsPartyCharacter(SpriteSlot(f))) continue;
        const int dy = OamY(e) - OamY(f);
        // Needs exactly the same x and a y from 0 to 32 lines below the character's, without wrap
        // at 256.
        if (OamX(f) == OamX(e) && dy >= 0 && dy <= 32) return 1;
    }
    return 0;
}

void NFldRunSpritePass(uint32_t start, uint32_t end) {
    const Range r = RangeOf(start, end);
    switch (FieldDisplayModes.fieldSpriteFixType) {
        case 1:
        case 10:
            RaisePass(r);
            break;
        case 18:
            RaisePass(r);
            // Comes after RaisePass so that priority 0 stays with these sheets and does not spread
            // to earlier sprites they overlap.
            Type18SheetRule(r);
            break;
        case 2:
            LowerPass(r);
            break;
        case 3:
            PaletteRule(r);
            break;
        case 4:
            TileRule(r);
            break;
        case 5:
        case 7:
            GridPass(r, true);
            break;
        case 35:
            GridPass(r, true);
            // The end is rebuilt from the clamped count. Running after the grid pass keeps this
            // rule's 0 from spreading through shared cells.
            MountRule(start, start + 8 * r.count, r);
            break;
        case 6:
            GridPass(r, false);
            // Runs last so that its fixed priority 2 overrides what the grid gave.
            SheetTwoRule(r);
            break;
        case 45:
            EdgeRule(r);
            break;
        case 47:
            PartyToPriorityOne(r);
            break;
        case 48:
            PartyXCopy(r);
            break;
        default:
            break;
    }
}

}  // extern "C"
