// Per-map sprite fixes that run between the conversion of the game's sprites and the
// map's sprite pass: reordering fixes for two-part creatures, riders and set pieces, and
// priority fixes for particular sheets, the party and fixed screen places. Sprites are
// recognised by the character sheet their texture slot holds.
#include <cstring>
#include <utility>

#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "render/bg_layers.h"
#include "render/field_sprites.h"
#include "wram/native.h"

namespace {

// The path is built once in the constructor and kept in the object, so a fix can compare it
// against each sprite of its walk. A temporary SheetName passed straight into a call lives until
// that call returns.
struct SheetName {
    char path[64];
    SheetName(int sheet, int variant) { EmuCharacterSheetPath(path, sizeof path, sheet, variant); }
};

// A run of consecutive buffer entries. The fixes use indexes into it, which name places rather
// than sprites: after a swap the same index holds a different sprite.
struct Range {
    FieldOamEntry* e = nullptr;
    int count = 0;
};

// Clamps both addresses to the field OAM buffer and turns them into entries of 8 bytes. A reversed
// or fully outside range gives count 0 with a valid pointer, so the loops of the fixes simply do
// nothing.
Range RangeOf(uint32_t start, uint32_t end) {
    if (start < wram::kFieldOamBuffer) start = wram::kFieldOamBuffer;
    if (end > kFieldOamBufferEnd) end = kFieldOamBufferEnd;
    if (end <= start) return {FieldOamAt(wram::kFieldOamBuffer), 0};
    return {FieldOamAt(start), static_cast<int>((end - start) / 8)};
}

// The bound test comes first, so the sheet comparison is made only for sprites that have a bound
// image.
bool Is(const FieldOamEntry& e, const SheetName& s) { return IsBoundImage(e) && SpriteIsSheet(e, s.path); }
// A substring match, so a directory in front of the file name does not matter. A sprite without a
// sheet name never matches.
bool NameHas(const FieldOamEntry& e, const char* text) {
    const char* name = SpriteSheetName(e);
    return name && std::strstr(name, text);
}
bool IsParty(const FieldOamEntry& e) { return IsBoundImage(e) && IsPartyCharacter(SpriteSlot(e)); }
// The low 9 bits of attr2 index the image table; an index past its end counts as not upper. A
// sprite is the upper part when its image starts at a multiple of 48 in v.
bool IsUpperPart(const FieldOamEntry& e) {
    const int n = e.attr2 & 0x1FF;
    return n < kObjTileImageCount && g_objTileImages[n].v % 48 == 0;
}

// Entries change places by their first three halfwords; attr3 belongs to the place.
void Swap(FieldOamEntry& a, FieldOamEntry& b) {
    std::swap(a.attr0, b.attr0);
    std::swap(a.attr1, b.attr1);
    std::swap(a.attr2, b.attr2);
}
// Carries the entry at `at` to the front by neighbour swaps, so the entries it passes move one
// place back and keep their order. Indexes up to `at` taken earlier are stale afterwards.
void RotateToFirst(Range r, int at) {
    for (int k = at; k > 0; --k) Swap(r.e[k], r.e[k - 1]);
}
// The mirror of RotateToFirst: the entry ends in the last place and those behind it move one place
// forward.
void RotateToLast(Range r, int at) {
    for (int k = at; k + 1 < r.count; ++k) Swap(r.e[k], r.e[k + 1]);
}

// ---- reordering --------------------------------------------------------------------------

// Two objects of two sprites each: the pair lower on the screen goes first.
void OrderSpritePairs(Range r, const char* a, const char* b, bool copyPriority) {
    // `pos` gets the four places in ascending order, whichever sheet holds them. `na` and `nb` go
    // on counting past 2 while only two indexes are stored, so a third sprite of one sheet cannot
    // overrun the arrays and is caught by the check below.
    int pos[4], as[2], bs[2], found = 0, na = 0, nb = 0;
    for (int i = 0; i < r.count && found < 4; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        if (SpriteIsSheet(e, a)) {
            if (na < 2) as[na] = i;
            ++na;
        } else if (SpriteIsSheet(e, b)) {
            if (nb < 2) bs[nb] = i;
            ++nb;
        } else {
            continue;
        }
        pos[found++] = i;
    }
    // Three of one sheet and one of the other would leave a pair's place unknown.
    if (found < 4 || na != 2 || nb != 2) return;
    // Working copies, because the write-back below overwrites places that are still needed as
    // sources.
    FieldOamEntry a1 = r.e[as[0]], a2 = r.e[as[1]], b1 = r.e[bs[0]], b2 = r.e[bs[1]];
    if (copyPriority) {
        const int p = OamPriority(a2);
        SetOamPriority(a1, p);
        SetOamPriority(b1, p);
        SetOamPriority(b2, p);
    }
    // The second sprite of each pair decides, and a tie puts pair a first. With a at places 3 and
    // 5, b at 4 and 8, and second sprites at y 80 and 96, places 3, 4, 5, 8 receive b1, b2, a1,
    // a2.
    const bool aFirst = OamY(a2) >= OamY(b2);
    const FieldOamEntry order[4] = {aFirst ? a1 : b1, aFirst ? a2 : b2, aFirst ? b1 : a1, aFirst ? b2 : a2};
    for (int k = 0; k < 4; ++k) {
        FieldOamEntry& d = r.e[pos[k]];
        d.attr0 = order[k].attr0;
        d.attr1 = order[k].attr1;
        d.attr2 = order[k].attr2;
    }
}

// Looks for three sprites of the two sheets, then moves the first sprite of sheet a forward by n
// places. From the first b sprite on, n counts the bound sprites that follow it, less those of
// sheet a.
void Fix9(Range r) {
    const SheetName a(0, 0), b(0x0E, 23);
    int collected = 0, first = -1;
    // The byte width matters. An a sprite met before any b wraps n below zero: the order a, a, b
    // leaves 254, and the move at the end then runs until it reaches the front of the range. With
    // a signed int it would not move at all.
    uint8_t n = 0;
    bool seenB = false;
    for (int i = 0; i < r.count && collected < 3; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        if (seenB) ++n;
        if (SpriteIsSheet(e, a.path)) {
            if (first < 0) first = i;
            ++collected;
            --n;
        } else if (SpriteIsSheet(e, b.path)) {
            ++collected;
            seenB = true;
        }
    }
    if (collected < 3 || n == 0 || first < 0) return;
    for (int k = first, steps = n; steps > 0 && k > 0; --k, --steps) Swap(r.e[k], r.e[k - 1]);
}

// Moves up to two sprites of the sheet behind all bound sprites that follow them, while the others
// keep their order: A A X Y becomes X A A Y, then X Y A A. Unbound entries stay where they are.
void Fix10(Range r) {
    const SheetName a(0x3F, 4);
    int held[2], nHeld = 0;
    for (int i = 0; i < r.count; ++i) {
        if (!IsBoundImage(r.e[i])) continue;
        if (nHeld < 2 && SpriteIsSheet(r.e[i], a.path)) {
            held[nHeld++] = i;
            continue;
        }
        if (nHeld == 0) continue;
        // E takes the first held place; the held sprites follow in their order.
        const FieldOamEntry moved = r.e[i];
        FieldOamEntry keep[2] = {r.e[held[0]], nHeld > 1 ? r.e[held[1]] : FieldOamEntry{}};
        // With two held at 2 and 3 and the next sprite at 5, the places are 2, 3, 5: the sprite
        // goes to 2 and the held ones to 3 and 5. With one held, only the first two elements are
        // used.
        int places[3] = {held[0], nHeld > 1 ? held[1] : i, i};
        const FieldOamEntry order[3] = {moved, keep[0], keep[1]};
        for (int k = 0; k < nHeld + 1; ++k) {
            FieldOamEntry& d = r.e[places[k]];
            d.attr0 = order[k].attr0;
            d.attr1 = order[k].attr1;
            d.attr2 = order[k].attr2;
        }
        // The held sprites now sit one step further on, and the next round must start from there.
        for (int k = 0; k < nHeld; ++k) held[k] = places[k + 1];
    }
}

// A sprite of `a` changes places with bound sprites of its own priority met in the walk.
void CarryThroughPriority(Range r, const SheetName& a, bool backward) {
    // `q` is the current place of the carried sprite, -1 until one is met, and `qp` its priority.
    // A later sprite of the same sheet takes over the role.
    int q = -1, qp = 0;
    for (int step = 0; step < r.count; ++step) {
        const int i = backward ? r.count - 1 - step : step;
        FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        if (SpriteIsSheet(e, a.path)) {
            q = i;
            qp = OamPriority(e);
        } else if (q >= 0 && OamPriority(e) == qp) {
            // Sprites of other priorities are stepped over. Walking forward with A, X, Y of one
            // priority at places 1, 3, 6, the swaps leave X, Y, A there; the backward walk carries
            // A towards the front instead.
            Swap(e, r.e[q]);
            q = i;
        }
    }
}

// An exchange sort of the bound sprites by y, largest first, leaving unbound entries in place.
// Heights 40, 90, 60 become 90, 40, 60 and then 90, 60, 40; equal heights are never swapped with
// each other.
void Fix16(Range r) {
    for (int p = 0; p + 1 < r.count; ++p) {
        if (!IsBoundImage(r.e[p])) continue;
        for (int q = p + 1; q < r.count; ++q) {
            if (IsBoundImage(r.e[q]) && OamY(r.e[p]) < OamY(r.e[q])) Swap(r.e[p], r.e[q]);
        }
    }
}

// Places the sprite of sheet b in front of or behind everything else in the range, depending on
// whether a point taken from the a sprites falls inside a box around it. `p1` is the first a
// sprite, `p2` the last further one, `c` the last b sprite.
void Fix17(Range r) {
    const SheetName a(6, 0), b(0xFC, 7);
    int p1 = -1, p2 = -1, c = -1;
    for (int i = 0; i < r.count; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        if (SpriteIsSheet(e, a.path)) {
            if (p1 < 0) p1 = i;
            else p2 = i;
        } else if (SpriteIsSheet(e, b.path)) {
            c = i;
        }
    }
    if (r.count == 0 || c < 0 || p2 < 0) {
        // The scene is over: the map falls back to the plain raise pass from now on.
        FieldDisplayModes.fieldSpriteFixType = 1;
        return;
    }
    const FieldOamEntry& ce = r.e[c];
    const int cx = OamX(ce), cy = OamY(ce);
    // The point mixes both a sprites: x from the last, y from the first. For c at (100, 60) it
    // lies inside when px is 86 to 114 and py is 61 to 91.
    const int px = OamX(r.e[p2]) + 8, py = OamY(r.e[p1]) + 16;
    if (cx - 15 < px && px < cx + 15 && cy < py && py < cy + 32) {
        // The priority is set before the rotation, since afterwards `c` and `p1` may name other
        // sprites.
        SetOamPriority(r.e[c], OamPriority(r.e[p1]));
        RotateToFirst(r, c);
    } else {
        SetOamPriority(r.e[c], OamPriority(r.e[p2]));
        RotateToLast(r, c);
    }
}

void Fix19(Range r) {
    const SheetName a(0x9A, 0);
    for (int i = 0; i < r.count; ++i) {
        if (Is(r.e[i], a)) {
            SetOamPriority(r.e[i], 2);
            RotateToLast(r, i);
            // Only the first match is handled; the rotation has shifted the entries behind it, so
            // the walk must not go on with the old index.
            return;
        }
    }
}

// Acts only when exactly four sprites are bound and two of them are of the sheet. The first sprite
// of each kind gives the height to compare, and the kind lower on the screen is moved towards the
// front.
void Fix23(Range r) {
    const SheetName a(0x1E, 0);
    int pos[4], n = 0, nA = 0;
    bool isA[4];
    for (int i = 0; i < r.count; ++i) {
        if (!IsBoundImage(r.e[i])) continue;
        if (n == 4) return;  // more than four
        pos[n] = i;
        isA[n] = SpriteIsSheet(r.e[i], a.path);
        nA += isA[n];
        ++n;
    }
    if (n != 4 || nA != 2) return;
    int yO = -1, yA = -1;
    for (int k = 0; k < 4; ++k) {
        if (isA[k] && yA < 0) yA = OamY(r.e[pos[k]]);
        if (!isA[k] && yO < 0) yO = OamY(r.e[pos[k]]);
    }
    if (yO == yA) return;
    // A single pass over neighbours, not a full sort: with the others lower, A A O O becomes A O O
    // A. `isA` is swapped along with the entries so that it keeps describing the places.
    for (int k = 0; k < 3; ++k) {
        const bool step = yO > yA ? (isA[k] && !isA[k + 1]) : (!isA[k] && isA[k + 1]);
        if (step) {
            Swap(r.e[pos[k]], r.e[pos[k + 1]]);
            std::swap(isA[k], isA[k + 1]);
        }
    }
}

// Collects 12, 2, 2 and 2 sprites of four sheets in list order and rearranges them in blocks of
// three. The caps keep `all` within its 18 elements, and any shortage leaves the list untouched.
void Fix26(Range r) {
    const SheetName a(0xFD, 0), b(0, 0), c(1, 0), d(4, 0);
    int all[18], n = 0, na = 0, nb = 0, nc = 0, nd = 0;
    for (int i = 0; i < r.count; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        bool take = false;
        // The increment runs only below the cap and its result is nonzero, so `take` is true
        // exactly when the sprite was counted.
        if (SpriteIsSheet(e, a.path)) take = na < 12 && ++na;
        else if (SpriteIsSheet(e, b.path)) take = nb < 2 && ++nb;
        else if (SpriteIsSheet(e, c.path)) take = nc < 2 && ++nc;
        else if (SpriteIsSheet(e, d.path)) take = nd < 2 && ++nd;
        if (take) all[n++] = i;
    }
    if (n != 18) return;
    // perm[k] is the rank that the k-th collected sprite must end at: blocks 0-2 and 6-8 change
    // places, as do 9-11 and 15-17.
    int perm[18] = {6, 7, 8, 3, 4, 5, 0, 1, 2, 15, 16, 17, 12, 13, 14, 9, 10, 11};
    // Step s brings in the sprite whose target is s, and ranks up to s are then final. For s = 0
    // that is k = 6. Swapping `perm` along with the sprites keeps the targets attached to them.
    for (int s = 0; s < 18; ++s) {
        int k = 0;
        while (perm[k] != s) ++k;
        if (k != s) {
            Swap(r.e[all[s]], r.e[all[k]]);
            std::swap(perm[s], perm[k]);
        }
    }
}

// ---- priorities ----------------------------------------------------------------------------

constexpr uint32_t kActiveObjectList = 0x02000803;
constexpr uint32_t kLayer2ScrollY = 0x02000068;
constexpr uint32_t kPartyX = 0x020000AF, kPartyY = 0x020000B0;
// Per layer, four tables of 256 bytes follow each other, one for each quadrant and indexed by
// metatile, which is why the layers lie 0x400 apart.
constexpr uint32_t kQuadrantFlags[2] = {0x02020000, 0x02020400};

uint32_t ObjectRecord(int object) { return wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * static_cast<uint32_t>(object); }
// The list entry is a byte offset into the object records, so dividing by the record size gives
// the object number.
int LeaderObject() { return EmuMapRead16(kActiveObjectList) / wram::kFieldObjectRecordSize; }

// The predicate is called once per entry in list order. Some callers rely on that and count inside
// it to limit the change to the first matches. Lower priority numbers are drawn further in front.
template <typename Pred>
void SetWhere(Range r, int p, Pred pred) {
    for (int i = 0; i < r.count; ++i)
        if (pred(r.e[i])) SetOamPriority(r.e[i], p);
}

int CountOf(Range r, const SheetName& s) {
    int n = 0;
    for (int i = 0; i < r.count; ++i) n += Is(r.e[i], s);
    return n;
}

// The first loop sorts by palette bank (top four bits of attr2) and, failing that, by the size
// bits of attr1. The sheet pass comes last, so its priority 0 wins over the 2 or 3 set here.
void Fix7(Range r) {
    for (int i = 0; i < r.count; ++i) {
        FieldOamEntry& e = r.e[i];
        if ((e.attr2 >> 12) == 6) {
            SetOamPriority(e, 2);
            e.attr3 |= kFieldOamExcluded;
        } else if ((e.attr1 & 0xC000) == 0x8000) {
            SetOamPriority(e, 3);
            e.attr3 |= kFieldOamExcluded;
        }
    }
    const SheetName s(0x12, 7);
    SetWhere(r, 0, [&](const FieldOamEntry& e) { return Is(e, s); });
}

void Fix28(Range r) {
    const SheetName a(0xFD, 0), b(0x19, 0), c(3, 0), d(0x0E, 0);
    // `la` has room for four so that a fourth sprite of the sheet is noticed: the fix wants
    // exactly three, and stopping at three would hide it.
    int la[4], lb[2], lc[2], na = 0, nb = 0, nc = 0;
    for (int i = 0; i < r.count; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        if (na < 4 && SpriteIsSheet(e, a.path)) la[na++] = i;
        else if (nb < 2 && SpriteIsSheet(e, b.path)) lb[nb++] = i;
    }
    (void)lb;
    if (na != 3) return;
    for (int i = 0; i < r.count && nc < 2; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e) || SpriteIsSheet(e, a.path) || SpriteIsSheet(e, d.path)) continue;
        // With two sprites of sheet b present, sheets b and c are passed over as well, and the
        // comparison uses the next two sprites.
        if (nb == 2 && (SpriteIsSheet(e, c.path) || SpriteIsSheet(e, b.path))) continue;
        lc[nc++] = i;
    }
    if (nc < 2) return;  // the second sprite to compare with is not on screen
    // The third a sprite is compared with the second other one. At y 70 against 88 the two others
    // come to the front; at equal heights or lower, the three a sprites do.
    if (OamY(r.e[la[2]]) < OamY(r.e[lc[1]])) {
        SetOamPriority(r.e[lc[0]], 0);
        SetOamPriority(r.e[lc[1]], 0);
    } else {
        for (int k = 0; k < 3; ++k) SetOamPriority(r.e[la[k]], 0);
    }
}

void Fix30(Range r) {
    const SheetName a(0x17, 0);
    int count = 0, pairA[2], pairO[2], na = 0, no = 0;
    for (int i = 0; i < r.count; ++i) {
        if (!IsBoundImage(r.e[i])) continue;
        ++count;
        if (na < 2 && SpriteIsSheet(r.e[i], a.path)) pairA[na++] = i;
        else if (no < 2) pairO[no++] = i;
    }
    if (count != 4 || na != 2 || no == 0) return;
    const int ya = OamY(r.e[pairA[0]]), yo = OamY(r.e[pairO[0]]);
    // The others are raised while their first sprite is level with the sheet's first one or up to
    // 31 pixels below it: for ya = 60, yo from 60 to 91.
    if (ya <= yo && yo < ya + 32) SetWhere(r, 0, [&](const FieldOamEntry& e) { return IsBoundImage(e) && !SpriteIsSheet(e, a.path); });
}

// Raises the party only within a band of layer 2 scroll positions, both ends included: 608 to 616
// with the party at x 53 or 54 and y 45, otherwise 616 to 624.
void Fix37(Range r) {
    const bool near = (EmuMapRead8(kPartyX) == 53 || EmuMapRead8(kPartyX) == 54) && EmuMapRead8(kPartyY) == 45;
    const int low = near ? 608 : 616, high = near ? 616 : 624;
    const int v = EmuMapRead16(kLayer2ScrollY);
    if (v >= low && v <= high) SetWhere(r, 0, IsParty);
}

// Metatiles that NFldRaiseMapCell leaves alone. A cell with nothing else to mark answers 0, which
// also stops Fix42 from raising the cell above it.
bool ExcludedMetatile(int m) { return (m >= 4 && m <= 7) || (m >= 17 && m <= 23) || (m >= 144 && m <= 175); }

// Changes the map rather than the sprites: it raises the metatiles around the lower parts of party
// sprites and around char70 sprites, where the object record's halfword at offset 8 is zero.
void Fix42(Range r) {
    const uint32_t leader = wram::kFieldObjectRecords + EmuMapRead16(kActiveObjectList);
    for (int i = 0; i < r.count; ++i) {
        const FieldOamEntry& e = r.e[i];
        if (!IsBoundImage(e)) continue;
        const int s = SpriteSlot(e);
        const bool char70 = NameHas(e, "char70.bmp");
        if (!((IsPartyCharacter(s) && !IsUpperPart(e)) || char70)) continue;
        // Screen position to map pixels, measured from the leader, who stands at screen (112, 80).
        // With the leader at map x 400, a sprite at screen x 120 is at 408: cell 25, and since 408
        // is 8 pixels into it, cell 26 is covered too.
        const int mx = EmuMapRead16(leader + 3) + (OamX(e) - 112);
        const int my = EmuMapRead16(leader + 6) + (OamY(e) - 80) + (char70 ? 16 : 0);
        // A sheet outside the party's slots has no object record of its own to read.
        if (s < 18 || EmuMapRead16(ObjectRecord(s - 18) + 8) != 0) continue;
        const int cx = mx / 16, cy = my / 16;
        if (NFldRaiseMapCell(cx, cy)) NFldRaiseMapCell(cx, cy - 1);
        if (my & 15) NFldRaiseMapCell(cx, cy + 1);
        if (mx & 15) {
            if (NFldRaiseMapCell(cx + 1, cy)) NFldRaiseMapCell(cx + 1, cy - 1);
        }
    }
}

}  // namespace

extern "C" {

// Marks the metatile of both layers at a cell and answers 1 if at least one was marked. The flags
// belong to the metatile number, not the cell, so other cells showing the same metatile are raised
// too, and nothing here clears them again.
int NFldRaiseMapCell(int x, int y) {
    // Cells off the 256 x 64 map are not looked up at all.
    if (x < 0 || x > 255 || y < 0 || y >= 64) return 0;
    int marked = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const int c = GfxGetMetatileAt(layer, x, y);
        if (c < 0) continue;
        const int m = c & 0xFF;
        if (ExcludedMetatile(m)) continue;
        for (uint32_t k = 0; k < 4; ++k) EmuMapWrite8(kQuadrantFlags[layer] + static_cast<uint32_t>(m) + 256 * k, 1);
        // The renderer's layer-2 entries are addressed as 1024 + m.
        GfxPackMapCellFlags(layer == 0 ? m : 1024 + m);
        marked = 1;
    }
    return marked;
}

void NFldOrderSpritePairs(uint32_t start, uint32_t end, const char* sheetA, const char* sheetB, int copyPriority) {
    OrderSpritePairs(RangeOf(start, end), sheetA, sheetB, copyPriority != 0);
}

// The type numbers handled here and in NFldApplySpritePriorityFix do not overlap, so a type acts
// in one of the two at most. Fixes 8, 17 and 19 change priorities as well as the order.
void NFldApplySpriteReorderFix(uint32_t start, uint32_t end) {
    const Range r = RangeOf(start, end);
    switch (FieldDisplayModes.fieldSpriteFixType) {
        case 8: NFldOrderSpritePairs(start, end, SheetName(0x1A, 0).path, SheetName(0x1C, 4).path, 1); break;
        case 9: Fix9(r); break;
        case 10: Fix10(r); break;
        case 11: NFldOrderSpritePairs(start, end, SheetName(0, 2).path, SheetName(0x1D, 4).path, 0); break;
        case 12: CarryThroughPriority(r, SheetName(0x11, 1), true); break;
        case 15: CarryThroughPriority(r, SheetName(0x39, 0), false); break;
        case 16: Fix16(r); break;
        case 17: Fix17(r); break;
        case 19: Fix19(r); break;
        case 23: Fix23(r); break;
        case 26: Fix26(r); break;
        default: break;
    }
}

void NFldApplySpritePriorityFix(uint32_t start, uint32_t end) {
    const Range r = RangeOf(start, end);
    switch (FieldDisplayModes.fieldSpriteFixType) {
        case 7: Fix7(r); break;
        case 20: {
            // The sheet itself keeps its priority; its presence is the condition for raising all
            // other bound sprites.
            const SheetName s(0x1A, 0);
            if (CountOf(r, s) > 0) SetWhere(r, 0, [&](const FieldOamEntry& e) { return IsBoundImage(e) && !SpriteIsSheet(e, s.path); });
            break;
        }
        case 21: {
            const SheetName s(2, 0);
            SetWhere(r, 2, [&](const FieldOamEntry& e) {
                return Is(e, s) && OamX(e) >= 129 && OamX(e) <= 159 && OamY(e) >= 81 && OamY(e) <= 96;
            });
            break;
        }
        case 22: {
            // The key sheet only has to be present somewhere in the range; the sprites changed are
            // those of the second sheet at the given screen place.
            const SheetName key(0x17, 1), s(7, 0);
            if (CountOf(r, key) > 0)
                SetWhere(r, 2, [&](const FieldOamEntry& e) { return Is(e, s) && OamX(e) >= 97 && OamX(e) <= 127 && OamY(e) == 32; });
            break;
        }
        case 24: {
            const SheetName s(3, 0);
            SetWhere(r, 0, [&](const FieldOamEntry& e) { return Is(e, s); });
            break;
        }
        case 25:
            // Sets the flag of one fixed layer 1 metatile in all four quadrant tables, whatever
            // sprites the range holds.
            for (uint32_t k = 0; k < 4; ++k) EmuMapWrite8(kQuadrantFlags[0] + 0x2C + 256 * k, 1);
            GfxPackMapCellFlags(0x2C);
            break;
        case 27: {
            const SheetName s(0x30, 0), other(0x25, 1);
            if (CountOf(r, s) >= 2 && CountOf(r, other) >= 2) {
                int left = 2;
                // `left--` yields the value before the decrement, 2 and then 1, so the first two
                // matches pass and later ones fail on `left > 0`.
                SetWhere(r, 0, [&](const FieldOamEntry& e) { return left > 0 && Is(e, s) && left--; });
            }
            break;
        }
        case 28: Fix28(r); break;
        case 29: {
            const SheetName s(0x78, 0);
            SetWhere(r, 2, [&](const FieldOamEntry& e) { return Is(e, s); });
            break;
        }
        case 30: Fix30(r); break;
        case 31: SetWhere(r, 2, IsBoundImage); break;
        case 32: SetWhere(r, 0, IsBoundImage); break;
        case 33: {
            const SheetName s(1, 0);
            bool done = false;
            // The assignment inside the predicate ends the matching after the first sprite of the
            // sheet.
            SetWhere(r, 1, [&](const FieldOamEntry& e) { return !done && Is(e, s) && (done = true); });
            break;
        }
        case 34:
        case 36: SetWhere(r, 0, IsParty); break;
        case 37: Fix37(r); break;
        case 38: SetWhere(r, 2, IsParty); break;
        case 39:
        case 40:
            SetWhere(r, 0, [](const FieldOamEntry& e) {
                if (!IsParty(e) || !IsUpperPart(e)) return false;
                // Slots map to object records by subtracting 18, so the party test has to come
                // before this read.
                const uint8_t facing = EmuMapRead8(ObjectRecord(SpriteSlot(e) - 18) + 24);
                return facing == 1 || facing == 3;
            });
            break;
        case 41: {
            const SheetName s(0x0D, 0);
            SetWhere(r, 1, [&](const FieldOamEntry& e) { return Is(e, s); });
            break;
        }
        case 42: Fix42(r); break;
        case 43: SetWhere(r, 0, [](const FieldOamEntry& e) { return IsBoundImage(e) && SpriteSlot(e) == 35; }); break;
        case 44:
        case 46:
        case 49: {
            // The inverse of the slot mapping: leader object 2 has its sheet in slot 20.
            const int slot = 18 + LeaderObject();
            SetWhere(r, 0, [&](const FieldOamEntry& e) { return IsBoundImage(e) && SpriteSlot(e) == slot; });
            break;
        }
        default: break;
    }
}

}  // extern "C"
