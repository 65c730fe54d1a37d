// The field objects' sprites: the per-frame rebuild of their sprite-table entries, the
// bindings of those entries to rectangles of the objects' sheets, and the game's own
// object tiles in object video memory.
#include "native/object_record.h"
#include "native/object_sprites.h"

#include <cstdio>
#include <initializer_list>

#include "screens/field_overlay_bridges.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "render/char_sheets.h"
#include "render/event_effects.h"
#include "render/field_sprites.h"
#include "render/obj_tile_images.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "wram/events.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/objects.h"

// Rebuilds the field objects' sprite entries, binds those entries to sheet rectangles and copies
// the game's own object tiles to video memory. The draw pass clears the table, latches poses for
// one group of slots, sends each present listed object to a draw routine and then moves the
// leader's entries. The bindings turn a pose or cell code into a rectangle, and the owned ones
// also read this context, so it must be set before they are called. The upload uses the same slot
// group and the latched pose, so it belongs after the draw pass with the event counter unchanged.
ObjectDrawContextRecord ObjectDrawContext = {};

namespace {

constexpr uint32_t kTable = wram::kSpriteTable;         // 128 entries of 4 bytes
constexpr uint32_t kHighTable = kTable + 0x200;         // 32 bytes
constexpr uint32_t kFreeSlot = obj::kCameraRecord;      // 0x07B0: an object VRAM slot without owner
// 48 * 41 is 1968, the same value as kFreeSlot, so a test against this limit also turns away free
// slots and the null record.
constexpr uint32_t kRecordLimit = 48 * 41;              // objects 0-47 have sheet slots
constexpr uint32_t kListSlots = 24;

uint32_t EntryAddress(int n) { return kTable + 4 * static_cast<uint32_t>(n); }
// Inverse of EntryAddress: address kTable + 220 gives entry 55.
int EntryNumber(uint32_t address) { return static_cast<int>((address - kTable) / 4); }
// Overwrites only the first two bytes, with the same value the frame's clear uses; bytes 2 and 3
// keep their contents.
void HideEntry(int n) {
    EmuMapWrite8(EntryAddress(n), 0xEF);
    EmuMapWrite8(EntryAddress(n) + 1, 0xEF);
}
void Unbind(int n) { GfxSetObjTileImage(n, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
// GfxSetObjTileImage takes w and h before u and v and again after them, so one size serves both
// pairs. The order differs from this function's own parameters.
void Bind(int n, int slot, int dx, int dy, int u, int v, int w, int h, int flip) {
    GfxSetObjTileImage(n, slot, dx, dy, w, h, u, v, w, h, flip);
}
void SetOwner(int n, int owner, int upper) {
    // Entry numbers are computed from addresses, so one outside the binding array is dropped here
    // rather than written past its end.
    if (n < 0 || n >= kObjTileImageCount) return;
    g_objTileImages[n].occlusionMode = static_cast<int16_t>(owner);
    g_objTileImages[n].occlusionFlag = static_cast<uint8_t>(upper);
}

// Picture facts of a texture slot: null when it has no pixels.
const TextureSlot* Loaded(int slot) {
    const TextureSlot* t = GfxGetTextureSlot(slot);
    return t != nullptr && t->pixels != nullptr ? t : nullptr;
}

// ---- pose cells ------------------------------------------------------------------------------
constexpr uint8_t kNone = 255;

// Pose-to-cell maps: `a` is the base map with 255 for no cell, `s` is the same map with 49 in
// place of 255, and `bySheet` holds one finished map for each of sheets 0-63.
struct PoseCellTables {
    uint8_t a[64];
    uint8_t s[64];
    uint8_t bySheet[64][64];
};

// Fills the maps at compile time. Sheets 0-21 copy `a`; later ones start with poses 0-8 on their
// own cells and nothing else, then the switch adds or moves single poses.
constexpr PoseCellTables BuildPoseCells() {
    PoseCellTables t{};
    for (int p = 0; p < 64; ++p) t.a[p] = kNone;
    for (int p = 0; p <= 17; ++p) t.a[p] = static_cast<uint8_t>(p);
    const uint8_t rest[30] = {38, 21, 22, 35, 24, 25, 26, 19, 29, 20, 30, 28, 18, 27, 31,
                              32, 33, 34, 36, 37, kNone, 39, 38, kNone, kNone, kNone, kNone, kNone, 41, 40};
    // Poses 18-47 take their cells from `rest`: pose 18 gets cell 38 and pose 47 gets cell 40.
    // Poses 48-63 keep 255.
    for (int i = 0; i < 30; ++i) t.a[18 + i] = rest[i];
    for (int p = 0; p < 64; ++p) t.s[p] = t.a[p] == kNone ? 49 : t.a[p];
    for (int sheet = 0; sheet < 64; ++sheet) {
        uint8_t* c = t.bySheet[sheet];
        if (sheet <= 21) {
            for (int p = 0; p < 64; ++p) c[p] = t.a[p];
            continue;
        }
        for (int p = 0; p < 64; ++p) c[p] = p <= 8 ? static_cast<uint8_t>(p) : kNone;
        switch (sheet) {
        case 22: case 23: case 24: c[41] = 12; c[42] = 9; c[43] = 10; c[44] = 11; break;
        case 26: c[45] = 12; c[54] = 13; c[55] = 14; break;
        case 27: case 28: c[45] = 9; c[54] = 10; c[55] = 11; break;
        case 29: c[45] = 11; break;
        case 30: c[45] = 12; break;
        case 31: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42:
        case 43: case 46: case 48: c[45] = 9; break;
        // Sheet 45 trades cells 3-5 with 6-8, so pose 3 reads cell 6 and pose 6 reads cell 3.
        case 45: c[3] = 6; c[4] = 7; c[5] = 8; c[6] = 3; c[7] = 4; c[8] = 5; c[45] = 9; break;
        case 59: c[46] = 9; c[47] = 9; break;
        case 63:
            for (int p = 1; p <= 8; ++p) c[p] = kNone;
            c[48] = 1;
            c[49] = 2;
            break;
        default: break;
        }
    }
    return t;
}
constexpr PoseCellTables kPoseCellTable = BuildPoseCells();

// Mount codes by index: bits 0-5 are the cell and bit 6 mirrors it. Index 4 holds 71, which is 64
// + 7: cell 7 mirrored.
constexpr uint8_t kMountCodeTable[16] = {4, 3, 4, 5, 71, 70, 71, 72, 1, 0, 1, 2, 7, 6, 7, 8};

// ---- tile sources ------------------------------------------------------------------------------
struct TileSourceRow {
    bool known;
    uint8_t bank;
    uint16_t offset;
};
struct PoseTileRow {
    bool known;
    uint16_t offsets[6];
};
TileSourceRow SpriteTileSourceTable[kSpriteTileSheetCount];
PoseTileRow PoseTileTable[kPoseTileCount];

// Clears both tables before filling them, so after a reset no registered row survives. A row left
// with `known` false makes the upload skip its sheet or pose.
void BuiltInTileRows() {
    for (auto& r : SpriteTileSourceTable) r = {};
    for (auto& r : PoseTileTable) r = {};
    SpriteTileSourceTable[0] = {true, 0xF6, 0x0000};
    SpriteTileSourceTable[1] = {true, 0xF6, 0x16A0};
    SpriteTileSourceTable[12] = {true, 0xF7, 0x0F80};
    PoseTileTable[0] = {true, {0x000, 0x020, 0x040, 0x060, 0x080, 0x0A0}};
    PoseTileTable[1] = {true, {0x000, 0x020, 0x0C0, 0x0E0, 0x100, 0x120}};
    PoseTileTable[3] = {true, {0x180, 0x1A0, 0x1C0, 0x1E0, 0x200, 0x220}};
}
// Runs BuiltInTileRows during static initialisation. The order between source files is
// unspecified, so a row registered from another file's static initialiser could be wiped; register
// rows after start-up.
struct TileRowsInit {
    TileRowsInit() { BuiltInTileRows(); }
} g_tileRowsInit;

uint32_t g_skippedUploads = 0;
void NoteSkippedUpload(uint32_t slot, uint32_t sheet, uint32_t pose) {
    // Skips are counted but only the first is printed, since a missing row can recur on each
    // upload of the same slot.
    if (g_skippedUploads++ == 0)
        std::fprintf(stderr, "[native] object tiles of slot %u skipped: sheet %u pose %u has no tile source\n", slot,
                     sheet, pose);
}

uint16_t Map() { return wram::kFieldMapNumber.Get(); }

// The frame's object slots: the record offsets in the object VRAM slot table.
uint32_t SlotOwner(uint32_t n) { return EmuMapRead16(wram::kObjectSlotList + 2 * n); }

// Y's low byte picks a byte offset, a clear mask and a set mask from three lookup tables. The
// 32-byte high table serves 128 entries, so four share a byte, and the masks must leave the
// neighbours' bits alone.
void SetXHigh(uint32_t highBase) {
    const uint32_t k = EmuGetY() & 0xFF;
    const uint32_t t = EmuMapRead8(wram::kSpriteHighIndexTable + k);
    const uint8_t mask = EmuMapRead8(wram::kSpriteHighClearTable + k);
    const uint8_t flag = EmuMapRead8(wram::kSpriteHighSetTable + k);
    const uint32_t at = highBase + t;
    uint8_t b = EmuMapRead8(at) & mask;
    // Bit 0 of the word's high byte is bit 8 of x: x = 0x0105 sets the flag, x = 0x00F5 leaves it
    // cleared.
    if ((EmuMapRead8(wram::kCommandScratch.address + 1) & 1) != 0) b |= flag;
    EmuMapWrite8(at, b);
}

// The pose cell with the bounds rule of the pose form; `entry` is an entry number.
void BindPoseCell(int n, int slot, int code, int u, int v, int w, int h, int sheet) {
    const TextureSlot* t = Loaded(slot);
    if (t == nullptr) {
        Unbind(n);
        return;
    }
    const int p = code & 63;
    const int flip = (code >> 6) & 1;
    const int c = NFldPoseCell(sheet, p);
    // A pose without a cell returns with the entry's binding unchanged, whereas a slot without
    // pixels unbinds it.
    if (c == kNone) return;
    // Cells are 48 pixels square, ten to a row: cell 12 starts at (96, 48).
    const int cu = (c % 10) * 48, cv = (c / 10) * 48;
    if (t->width >= cu + u && t->height >= cv + v) {
        Bind(n, slot, -4, 0, cu + u, cv + v, w, h, flip);
        return;
    }
    // Cell 41 normally starts at (48, 192). On a picture too small for that it is looked for in
    // the top row at x = 432, the tenth column.
    if (c == 41) {
        if (t->width >= 432 + u && t->height >= v) Bind(n, slot, -4, 0, 432 + u, v, w, h, flip);
        return;
    }
    Unbind(n);
}

void Pose(uint32_t address, int slot, int code, int u, int v, int w, int h, int sheet) {
    BindPoseCell(EntryNumber(address), slot, code, u, v, w, h, sheet);
}

// Three pixel areas joined by OR, with strict edges: (100, 150) lies in the second, while (100,
// 120) and (100, 128) lie in none.
bool InMap362Zone(int x, int y) {
    return (y < 112 && x < 64) || (y > 128 && y < 200 && x < 232) || (y >= 200 && x >= 49 && x <= 207);
}

}  // namespace

extern "C" {

// Sheets from 64 on share the `s` map, so a pose without a cell differs by sheet: pose 38 gives
// 255 on sheet 0 but 49 on sheet 64. A negative sheet or a pose outside 0-63 gives 255.
int NFldPoseCell(int sheet, int pose) {
    if (pose < 0 || pose > 63 || sheet < 0) return kNone;
    return sheet < 64 ? kPoseCellTable.bySheet[sheet][pose] : kPoseCellTable.s[pose];
}

// ---- bindings ----------------------------------------------------------------------------------

void NFldBindPoseCell(int entry, int slot, int code, int u, int v, int w, int h, int sheet) {
    BindPoseCell(entry, slot, code, u, v, w, h, sheet);
}

void NFldBindPoseCellOwned(uint32_t address, int slot, int code, int u, int v, int w, int h, int sheet, int upper) {
    const int n = EntryNumber(address);
    BindPoseCell(n, slot, code, u, v, w, h, sheet);
    // The owner goes on after the bind, and is set even when the bind left the entry without a
    // picture.
    SetOwner(n, ObjectDrawContext.recordOffset, upper);
}

void NFldBindGridCell(uint32_t address, int slot, int code, int dx, int dy, int u, int v, int w, int h, int cellWidth,
                      int cellHeight) {
    const int n = EntryNumber(address);
    const TextureSlot* t = Loaded(slot);
    if (t == nullptr) {
        Unbind(n);
        return;
    }
    // Limiting the cell size to 1-512 keeps both quotients below at 1 or more, so neither the
    // remainder nor the division can hit zero.
    if (cellWidth <= 0 || cellHeight <= 0 || cellWidth > 512 || cellHeight > 512) return;
    const int c = code & 63;
    // Mirroring is bit 10 in grid codes but bit 6 in pose codes, so a pose code has to be
    // converted before it comes here.
    const int flip = (code >> 10) & 1;
    // The sheet is taken as 512 pixels wide: 48-pixel cells give 512 / 48 = 10 columns, so cell 12
    // starts at (96, 48) before u and v are added.
    const int gu = (c % (512 / cellWidth)) * cellWidth + u;
    const int gv = (c / (512 / cellHeight)) * cellHeight + v;
    if (t->width >= gu && t->height >= gv) Bind(n, slot, dx, dy, gu, gv, w, h, flip);
}

void NFldBindMountCell(uint32_t address, int slot, int code, int u, int v, int w, int h) {
    const int n = EntryNumber(address);
    if (Loaded(slot) == nullptr) {
        Unbind(n);
        return;
    }
    // Mount cells are 64 pixels square, eight to a row: cell 9 starts at (64, 64). The mirror flag
    // is bit 10.
    const int c = code & 63;
    Bind(n, slot, 0, 0, (c % 8) * 64 + u, (c / 8) * 64 + v, w, h, (code >> 10) & 1);
}

// Takes an index into kMountCodeTable instead of a code. Index 7 holds 72, so it binds cell 8 at
// (0, 64), mirrored through bit 6.
void NFldBindMountQuarter(uint32_t address, int slot, int index, int u, int v, int w, int h) {
    const int n = EntryNumber(address);
    if (Loaded(slot) == nullptr || index < 0 || index > 15) {
        Unbind(n);
        return;
    }
    const int code = kMountCodeTable[index];
    const int c = code & 63;
    Bind(n, slot, 0, 0, (c % 8) * 64 + u, (c / 8) * 64 + v, w, h, (code >> 6) & 1);
}

void NFldUnbindEntry(uint32_t address) { Unbind(EntryNumber(address)); }

void NFldCopyEntryBinding(uint32_t from, uint32_t to) {
    if (from == to) return;
    GfxCopyObjTileImage(EntryNumber(from), EntryNumber(to));
}

// Map exceptions come first and return early; otherwise the sheet number picks the layout. Most
// layouts split a picture between the upper and lower entries, while some fill the upper one only.
void NFldBindObjectImage(uint32_t upper, uint32_t lower, int slot, int code, int sheet) {
    int x = 0, y = 0;
    if (slot >= static_cast<int>(kObjectSheetSlotBase) && slot < static_cast<int>(kObjectMountSlotBase)) {
        // A character sheet slot leads back to its record: slot 20 is index 2, offset 82. For any
        // other slot x and y stay 0.
        const uint32_t r = static_cast<uint32_t>(slot - static_cast<int>(kObjectSheetSlotBase)) * 41;
        x = obj::Get16(r, obj::kX);
        y = obj::Get16(r, obj::kY);
    }
    const uint16_t map = Map() & 0x1FF;
    bool wholeCell = false;
    if (map == 201) {
        // Matches the single 16-pixel tile with x 512-527 and y 272-287. Only the top 32 lines are
        // bound there; the lower entry gets nothing.
        if ((x >> 4) == 32 && (y >> 4) == 17) {
            NFldBindPoseCellOwned(upper, slot, code, 0, 0, 48, 32, sheet, 1);
            return;
        }
    } else if (map == 336) {
        wholeCell = sheet < 64;
    } else if (map == 362 && InMap362Zone(x, y)) {
        if (sheet <= 13) EmuMapWrite8(upper + 3, EmuMapRead8(upper + 3) | 0x30);
        wholeCell = sheet < 64;
    }
    if (wholeCell) {
        const int c = NFldPoseCell(sheet, code & 63);
        // Binds the full 48 by 48 cell to the upper entry alone. Shifting bit 6 left by four puts
        // the mirror flag at bit 10, where NFldBindGridCell reads it.
        NFldBindGridCell(upper, slot, (c & 63) | (code & 0x40) << 4, -4, 0, 0, 0, 48, 48, 48, 48);
        return;
    }

    // Splits a 48-line cell into 32 lines for the upper entry and 16 for the lower, recording the
    // object as owner with flag 1 above and 0 below.
    auto owned = [&](int u0) {
        NFldBindPoseCellOwned(upper, slot, code, u0, 0, 48, 32, sheet, 1);
        NFldBindPoseCellOwned(lower, slot, code, u0, 32, 48, 16, sheet, 0);
    };
    // The same 32 and 16 line split, but without recording an owner.
    auto pose = [&](int u0, int v0) {
        Pose(upper, slot, code, u0, v0, 48, 32, sheet);
        Pose(lower, slot, code, u0, v0 + 32, 48, 16, sheet);
    };
    // Grid rows: (mask, cell w, cell h, upper rect, lower rect or none).
    auto grid = [&](int c, int cw, int ch, int dx, int dy, int u, int v, int w, int h) {
        NFldBindGridCell(upper, slot, c, dx, dy, u, v, w, h, cw, ch);
    };
    auto gridLower = [&](int c, int cw, int ch, int dx, int dy, int u, int v, int w, int h) {
        NFldBindGridCell(lower, slot, c, dx, dy, u, v, w, h, cw, ch);
    };
    // The masks decide how many cells a code can reach: c00 drops the cell bits and stays on cell
    // 0, c01 allows cells 0-1 and c03 cells 0-3. All three keep mirror bit 10.
    const int c00 = code & 0xC00, c01 = code & 0xC01, c03 = code & 0xC03;
    const int s = sheet;
    if (s < 40 || s > 164 || (s >= 41 && s <= 57) || s == 59 || s == 60 || s == 62 || s == 63 || s == 101 ||
        s == 122) {
        owned(0);
    } else if (s == 40) {
        Pose(upper, slot, code, 0, 13, 48, 32, sheet);
        Pose(lower, slot, code, 0, 45, 48, 16, sheet);
    } else if (s == 58 || (s >= 64 && s <= 78) || (s >= 81 && s <= 83) || s == 85 || s == 86) {
        pose(0, 0);
    } else if (s == 61) {
        pose(3, 0);
    } else if (s == 79) {
        grid(c00, 64, 48, 0, 0, 0, 0, 64, 32);
        gridLower(c00, 64, 48, 0, 0, 0, 32, 64, 16);
    } else if (s == 84 || (s >= 116 && s <= 119) || s == 124 || s == 137 || s == 138) {
        grid(c00, 32, 32, 0, 0, 0, 0, 32, 32);
    } else if ((s >= 87 && s <= 92) || (s >= 94 && s <= 96) || s == 98 || s == 100) {
        grid(c00, 32, 32, 0, 0, 0, 0, 32, 32);
        gridLower(c00, 32, 32, 0, 0, 0, 32, 32, 32);
    } else if (s == 93 || s == 97) {
        grid(c00, 48, 32, -4, 0, 0, 0, 48, 32);
        gridLower(c00, 48, 32, -4, 0, 0, 32, 48, 32);
    } else if (s == 99) {
        // This sheet carries its mirror flag in bit 6, so the bits move up by four for the grid
        // form, and the cell stays 0.
        const int c = (code & 0xC0) << 4;
        grid(c, 32, 32, 0, 0, 0, 0, 32, 32);
        gridLower(c, 32, 32, 0, 0, 0, 32, 32, 32);
    } else if (s >= 102 && s <= 109) {
        grid(c01, 32, 32, 0, 0, 0, 0, 32, 32);
        gridLower(c01, 32, 32, 0, 0, 0, 32, 32, 32);
    } else if (s == 110) {
        grid(c01, 64, 32, 0, 0, 0, 0, 64, 32);
        gridLower(c01, 64, 32, 0, 0, 0, 32, 64, 32);
    } else if (s >= 111 && s <= 115) {
        // Sheet 115 starts four 32-pixel cells further right: code 1 reads x = 32 + 128 = 160.
        const int u0 = s == 115 ? 128 : 0;
        grid(c03, 32, 32, 0, 0, u0, 0, 32, 32);
        gridLower(c03, 32, 32, 0, 0, u0, 32, 32, 32);
    } else if (s == 120 || s == 133 || s == 134 || s == 153 || s == 154) {
        grid(c00, 64, 64, 0, 0, 0, 0, 64, 64);
    } else if (s == 121 || s == 162) {
        grid(c01, 48, 48, -4, 0, 0, 0, 48, 48);
    } else if (s == 128) {
        grid(c00, 32, 64, 0, 0, 0, 0, 32, 64);
    } else if (s >= 129 && s <= 131) {
        grid(c00, 96, 32, -16, 0, 0, (s - 129) * 32, 96, 32);
    } else if (s == 135) {
        grid(c00, 32, 64, 0, -10, 0, 44, 32, 64);
    } else if (s == 136) {
        grid(c00, 32, 64, 0, -10, 32, 44, 32, 64);
    } else if (s >= 139 && s <= 142) {
        // The four numbers pick quarters of a 64 by 64 area: sheet 141 gives 2 % 2 = 0 and 2 / 2 =
        // 1, so (0, 32).
        grid(c00, 64, 64, map == 272 ? 8 : 0, 0, ((s - 139) % 2) * 32, ((s - 139) / 2) * 32, 32, 32);
    } else if (s == 143) {
        grid(c00, 64, 256, 0, 0, 0, 0, 64, 256);
        // The tall picture is drawn against the mask rectangle of the next priority-2 pass.
        GfxRequestEventMaskRect();
        if (TextureSlot* t = GfxGetTextureSlot(slot)) t->depthTest = 1;
    } else if (s == 146) {
        grid(c00, 64, 64, 0, -8, 0, 48, 64, 64);
    } else if (s == 148) {
        grid(c00, 64, 64, 0, 3, 0, 6, 64, 64);
    } else if (s == 149) {
        grid(c00, 128, 64, 0, 0, 0, 0, 128, 64);
    } else if (s >= 155 && s <= 157) {
        grid(c00, 64, 96, 0, 0, 0, 0, 64, 96);
    } else if (s == 164) {
        grid(c01, 32, 32, 0, 0, 0, 0, 32, 32);
    }
    // Sheets 80, 123, 125-127, 132, 144, 145, 147, 150-152, 158-161 and 163: no binding.
}

// ---- the frame ---------------------------------------------------------------------------------

int NFldUsesMap14Sheet17(uint32_t r) {
    // Compares the whole map word, unlike NFldBindObjectImage, which keeps only its low nine bits.
    return obj::Get8(r, 18) == 17 && wram::kFieldMapNumber.Get() == 14 && (obj::Get8(r, obj::kBehaviour) & 0x60) == 0x20
               ? 1
               : 0;
}

// With four entries to a byte, offset 0x04 begins at entry 16 and the lower table's 0x10 at entry
// 64. The same Y therefore reaches paired entries 48 apart, such as 55 and 103.
void NFldSetUpperXHigh() { SetXHigh(kHighTable + 0x04); }
void NFldSetLowerXHigh() { SetXHigh(kHighTable + 0x10); }

void NFldDrawObjectSprites() {
    // The clears must come before any drawing: an entry that no routine fills then stays hidden
    // and unbound instead of showing last frame's picture.
    EmuFill(0xEFEF, kTable, 512);
    EmuFill(0, kHighTable, 32);
    GfxClearObjTileImages();

    // Pose latch: only the objects whose tiles go up this frame show their new pose.
    const uint32_t group = wram::kEventCallCounter.Get() & 3;
    for (uint32_t n = 6 * group; n < 6 * group + 6; ++n) {
        const uint32_t r = SlotOwner(n);
        if (r == kFreeSlot || r >= kRecordLimit) continue;
        obj::Set8(r, 15, obj::Get8(r, obj::kPose));
    }

    // Band sizes in bytes, four to an entry: 0xA0 is 40 entries and 0x20 is 8. Placements count
    // down from these, so they are reset before the first object is drawn.
    wram::kSpriteBandNormal.Set(0x00A0);
    wram::kSpriteBandFront.Set(0x0020);
    wram::kSpriteBandBack.Set(0x0020);

    const uint32_t length = wram::kActiveListLength.Get();
    for (uint32_t i = 0; i < 2 * kListSlots; i += 2) {
        // The length is compared with a byte offset, two bytes to a listed object, so three
        // objects make it 6.
        if (i >= length) continue;
        const uint32_t r = EmuMapRead16(wram::kActiveLeader.address + i);
        // Stored before the tests below, so a listed record that is not drawn still becomes the
        // current object.
        wram::kCurrentObject.Set(r);
        // Only the 48 object records have sheet slots (18 + i, 66 + i); past them the slot
        // numbers name other pictures.
        if (r >= kRecordLimit) continue;
        if ((obj::Get8(r, obj::kStatus) & 0x80) == 0) continue;
        // The draw routines take the record offset from Y.
        EmuSetY(r);
        const uint8_t f = obj::Get8(r, obj::kBehaviour);
        // The order of the tests matters: own images win, then idle bit 5 forces the standard
        // routine whatever the mount bits say. Behaviour 0xA0 fails the first test, and its 0x20
        // leads to the large mount.
        if ((f & 0xE0) == 0x80) {
            NFldDrawAnimatedSprite();
        } else if ((obj::Get8(r, obj::kIdleBits) & 0x20) != 0) {
            NFldDrawStandardSprite();
        } else {
            switch (f & 0x60) {
            case 0x00: NFldDrawStandardSprite(); break;
            case 0x20: NFldDrawLargeMountSprite(); break;
            case 0x40: NFldDrawQuarterMountSprite(); break;
            default: NFldDrawWholeMountSprite(); break;
            }
        }
    }
    // Must follow the loop, because it moves entries the draw routines have just written.
    NFldMoveLeaderSprite();
}

// Moves the leader's pair from entries 55 and 103 to 110 or 62 for the upper part and 111 for the
// lower.
void NFldMoveLeaderSprite() {
    const uint32_t leader = wram::kActiveLeader.Get();
    if (leader >= kRecordLimit) return;
    const int l = static_cast<int>(leader / 41);
    const int s = static_cast<int>(kObjectSheetSlotBase) + l;
    // Goes on only if entry 55 is bound to the leader's own sheet; otherwise that entry is not the
    // leader's and nothing is moved.
    if (GfxGetObjTileSlot(55) != s) return;
    const uint8_t m = obj::Get8(leader, obj::kBehaviour) & 0x60;
    if (m != 0 || (obj::Get8(leader, obj::kStatus) & 0x80) == 0) {
        if (m == 0x40) EmuSetBlowIconAnchor(s);
        for (int n : {110, 111, 62, 63}) {
            EmuMapWrite8(EntryAddress(n) + 1, 0xEF);
            Unbind(n);
        }
        return;
    }
    GfxSelectSheet(l);
    EmuSetBlowIconAnchor(s);
    // Bits 1-3 of the entry's last byte give the sheet variant: 0x3A shifted right is 0x1D, and
    // its low three bits are 5.
    const int variant = (EmuMapRead8(EntryAddress(55) + 3) >> 1) & 7;
    char name[128];
    EmuCharacterSheetPath(name, sizeof name, obj::Get8(leader, 18), variant);
    GfxLoadCharacterSheet(s, name, 0);
    GfxSetSheetState(s, variant);

    // 248 is 62 * 4, the byte offset of entry 62, so that value sends the upper part there instead
    // of to 110.
    const bool behind = wram::kLeaderSpriteSlot.Get() == 248;
    const int upperTo = behind ? 62 : 110;
    const int hidden = behind ? 110 : 62;
    // Entries and bindings are copied before 55 and 103 are hidden and unbound below; the other
    // order would copy a hidden entry with no picture.
    EmuMapWrite32(EntryAddress(upperTo), EmuMapRead32(EntryAddress(55)));
    EmuMapWrite32(EntryAddress(111), EmuMapRead32(EntryAddress(103)));
    HideEntry(hidden);
    HideEntry(63);
    NFldCopyEntryBinding(EntryAddress(55), EntryAddress(upperTo));
    NFldCopyEntryBinding(EntryAddress(103), EntryAddress(111));
    Unbind(hidden);
    Unbind(63);
    HideEntry(55);
    HideEntry(103);
    Unbind(55);
    Unbind(103);
}

// ---- the tile upload -----------------------------------------------------------------------

void NFldUploadObjectSprites() {
    const uint32_t group = wram::kEventCallCounter.Get() & 3;
    for (uint32_t n = 6 * group; n < 6 * group + 6; ++n) {
        const uint32_t r = SlotOwner(n);
        if (r == kFreeSlot || r >= kRecordLimit) continue;
        // Sheet 17 drawn as a large mount on map 14 uploads sheet 0's tiles.
        const uint32_t sheet = NFldUsesMap14Sheet17(r) ? 0 : obj::Get8(r, 18);
        const uint32_t pose = obj::Get8(r, 15) & 63;
        // The sheet byte can exceed the table, so its range is tested before it is used as an
        // index; the pose is already masked to 0-63.
        if (sheet >= kSpriteTileSheetCount || !SpriteTileSourceTable[sheet].known || !PoseTileTable[pose].known) {
            NoteSkippedUpload(n, sheet, pose);
            continue;
        }
        const uint32_t base = EmuBankToRegionBase(SpriteTileSourceTable[sheet].bank) + SpriteTileSourceTable[sheet].offset;
        const uint16_t* w = PoseTileTable[pose].offsets;
        // Four slots to a row, 128 bytes apart, with rows 2048 bytes apart: slot 6 is 256 + 2048,
        // or 0x06010900.
        const uint32_t t = 0x06010000 + (n % 4) * 128 + (n / 4) * 2048;
        // Adding 1024 bytes moves down one row of 32 tiles, so w[2] and w[3] land beneath w[0] and
        // w[1], while w[4] and w[5] sit beside them on the top row.
        const uint32_t order[6][2] = {{w[0], t}, {w[1], t + 32}, {w[4], t + 64}, {w[5], t + 96},
                                      {w[2], t + 1024}, {w[3], t + 1056}};
        // Eight 32-bit words are 32 bytes, one tile.
        for (const auto& o : order) EmuBiosCpuFastSet(base + o[0], o[1], 8);
    }
}

int NFldRegisterSpriteTileSources(const SpriteTileSource* rows, int count) {
    if (count < 0 || (count > 0 && rows == nullptr)) return 0;
    for (int i = 0; i < count; ++i)
        if (rows[i].sheet >= kSpriteTileSheetCount || rows[i].bank < 0x80 || rows[i].offset % 32 != 0) {
            std::fprintf(stderr, "[native] sprite tile source row %d refused (sheet %u, bank 0x%02X, offset 0x%04X)\n",
                         i, rows[i].sheet, rows[i].bank, rows[i].offset);
            return 0;
        }
    // Writing starts only once every row has passed, which is what lets a refusal change nothing.
    // If a sheet is given twice, the later row stays.
    for (int i = 0; i < count; ++i) SpriteTileSourceTable[rows[i].sheet] = {true, rows[i].bank, rows[i].offset};
    return 1;
}

// Checks all rows before storing any, as the source registration does. A count of zero is accepted
// even with a null pointer and answers 1.
int NFldRegisterPoseTiles(const PoseTiles* rows, int count) {
    if (count < 0 || (count > 0 && rows == nullptr)) return 0;
    for (int i = 0; i < count; ++i) {
        bool aligned = true;
        for (uint16_t o : rows[i].offsets) aligned = aligned && o % 32 == 0;
        if (rows[i].pose >= kPoseTileCount || !aligned) {
            std::fprintf(stderr, "[native] pose tile row %d refused (pose %u past 63, or an offset not a multiple of 32)\n",
                         i, rows[i].pose);
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        PoseTileRow row{true, {}};
        for (int k = 0; k < 6; ++k) row.offsets[k] = rows[i].offsets[k];
        PoseTileTable[rows[i].pose] = row;
    }
    return 1;
}

void NFldResetSpriteTileTables() { BuiltInTileRows(); }

}  // extern "C"
