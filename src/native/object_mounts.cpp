// The mounted object draw routines: a rider from the object's character sheet on a mount
// picture in slot 66 + object index, in three consecutive entries of each half of the
// normal band.
#include <cstdio>
#include <initializer_list>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "native/object_sprites.h"
#include "render/char_sheets.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Entries are 4 bytes: x, y, then a word with the tile in its low byte and the attributes in its
// high byte. The normal band's upper half therefore starts at entry 16 and its lower half at entry
// 64, and one band offset addresses both halves.
constexpr uint32_t kTable = wram::kSpriteTable;
constexpr uint32_t kUpperBase = kTable + 0x040;
constexpr uint32_t kLowerBase = kTable + 0x100;
// Records are 41 bytes long and are addressed by byte offset, so an offset must lie below 1968 and
// offset / 41 is the object index.
constexpr uint32_t kRecordLimit = 48 * 41;
constexpr int kQuarterMount = 0xFF, kWholeMount = 0xFC, kLargeMount = 0xFD;

uint32_t g_faults = 0;
// Counts each fault but prints only the first one, whichever routine it comes from, so that a bad
// record drawn every frame does not flood stderr.
void Fault(const char* what, uint32_t value, uint32_t r) {
    if (g_faults++ == 0)
        std::fprintf(stderr, "[native] mounted object 0x%04X not drawn: %s %u is outside its table\n", r, what, value);
}

// Screen coordinates of a mounted object, with the game's carries.
struct MountPosition {
    // y0 is the mount's lower row, y1 its upper row and yTop the base for the rider. They are
    // wrapped 16-bit values, so a place above the screen is a large number.
    uint16_t x, y0, y1, yTop;
};
MountPosition Position(uint32_t r, int topStep) {
    MountPosition p{};
    p.x = static_cast<uint16_t>(obj::Get16(r, obj::kX) - wram::kLayer0ScrollX.Get());
    const uint16_t d = static_cast<uint16_t>(obj::Get16(r, obj::kY) - wram::kSpriteShakeOffset.Get() -
                                             wram::kLayer0ScrollY.Get() - 1);
    // c0 and c1 are the carries that the 16-bit subtractions hand on: a borrow costs the next
    // result one more pixel. With d = 100 and topStep 7, y0 is 92, y1 is 76 and yTop is 70. With d
    // = 5, y0 is -3, y1 is -20 and yTop is -26. Plain constants would shift mounts by a pixel near
    // the top edge.
    const int c0 = d >= 8 ? 1 : 0;
    p.y0 = static_cast<uint16_t>(d - 8);
    p.y1 = static_cast<uint16_t>(p.y0 - 17 + c0);
    const int c1 = static_cast<uint16_t>(p.y0 + c0) >= 17 ? 1 : 0;
    p.yTop = static_cast<uint16_t>(p.y1 - topStep + c1);
    return p;
}

// The coordinate is read as signed, so 0xFFE0 counts as -32 and still passes, while 0xFFDF does
// not.
bool XVisible(uint16_t x) {
    const int16_t s = static_cast<int16_t>(x);
    return s >= -32 && s <= 287;
}

// Entry i (0-2) of the upper or lower half at band offset k.
struct Entries {
    int k;
    // For k = 180, E(0) is at table offset 0x40 + 180 = 244, entry 61, and B(0) is at 0x100 + 180
    // = 436, entry 109.
    uint32_t E(int i) const { return kUpperBase + k + 4 * i; }
    uint32_t B(int i) const { return kLowerBase + k + 4 * i; }
};

int EntryNumber(uint32_t address) { return static_cast<int>((address - kTable) / 4); }

// Twelve bytes of the normal band; -1 when it has no room left.
int TakeEntries(uint32_t r) {
    // The counter runs downwards and its new value is the offset of the bytes taken: 192 becomes
    // 180, and the object owns offsets 180, 184 and 188 in both halves. A counter outside 12 to
    // 255 is left unchanged.
    const uint16_t c = wram::kSpriteBandNormal.Get();
    if (c < 12 || c > 0xFF) {
        Fault("band counter", c, r);
        return -1;
    }
    wram::kSpriteBandNormal.Set(c - 12);
    return c - 12;
}

// The x byte of an entry with its x-bit-8 flag in the normal band's upper or lower high table.
void SetX(uint32_t entry, uint16_t x, bool lower, int bandOffset) {
    // bandOffset must be the entry's own offset within its half, so k + 4 goes with E(1) or B(1);
    // otherwise the ninth x bit is set for another entry.
    EmuMapWrite8(entry, x & 0xFF);
    wram::kCommandScratch.Set(x);
    // Y carries the band offset into the high-table call and is then put back, because the draw
    // routines receive their record offset in Y and their caller may still need it.
    const uint16_t y = EmuGetY();
    EmuSetY(static_cast<uint16_t>(bandOffset));
    lower ? NFldSetLowerXHigh() : NFldSetUpperXHigh();
    EmuSetY(y);
}
void SetY(uint32_t entry, uint16_t y) { EmuMapWrite8(entry + 1, y & 0xFF); }
// Row 0xEF is 239, below the 224 lines of the SNES picture. Only y changes, so a later SetY would
// bring the entry back; hiding has to come after placing.
void Hide(uint32_t entry) { EmuMapWrite8(entry + 1, 0xEF); }
void SetWord(uint32_t entry, uint16_t word) { EmuMapWrite16(entry + 2, word); }

// The low byte of the coordinate the object moves along, x winning when it has an x speed. Bits 3
// and 4 give the walking frame, which changes every 8 pixels and repeats after 32; an object
// standing still keeps its frame.
uint8_t WalkByte(uint32_t r) {
    return obj::Get16(r, obj::kXSpeed) != 0 ? obj::Get8(r, obj::kX) : obj::Get8(r, obj::kY);
}

void SetContext(uint32_t r, uint8_t sheet) {
    ObjectDrawContext.recordOffset = static_cast<uint16_t>(r);
    ObjectDrawContext.index = static_cast<uint16_t>(r / 41);
    ObjectDrawContext.pose = obj::Get8(r, 15);
    ObjectDrawContext.sheet = sheet;
}

void LoadSheets(uint32_t r, uint8_t sheet, int mountPicture) {
    const int i = static_cast<int>(r / 41);
    // The variant is the palette number in bits 1 to 3 of the record's attribute. It picks the
    // rider's sheet file and is also set as that slot's state.
    const int variant = (obj::Get8(r, obj::kLowerAttribute) >> 1) & 7;
    char name[128];
    EmuCharacterSheetPath(name, sizeof name, sheet, variant);
    GfxLoadCharacterSheet(static_cast<int>(kObjectSheetSlotBase) + i, name, 0);
    GfxSetSheetState(static_cast<int>(kObjectSheetSlotBase) + i, variant);
    GfxLoadCharacterSheetById(static_cast<int>(kObjectMountSlotBase) + i, mountPicture, 1);
    // State 7 agrees with the mount tile words: their attribute bytes 0x2F and 0x6F both hold
    // palette 7 in bits 1 to 3.
    GfxSetSheetState(static_cast<int>(kObjectMountSlotBase) + i, 7);
}

// The tile of the object's VRAM slot; -1 (logged) past the 24 slots.
int SlotTile(uint32_t r) {
    // The record byte is twice the slot number, so 0 to 47 are valid and 46 gives slot 23.
    const uint32_t n = obj::Get8(r, 40) >> 1;
    if (n > 23) {
        Fault("object VRAM slot", n, r);
        return -1;
    }
    return kVramSlotTileTable[n];
}

// Indexed by facing. Facings 0 and 2 share their tiles, as do 1 and 3, which matches the facing &
// 1 used to choose the picture cell.
constexpr uint16_t kWholeE2[4] = {0x2F20, 0x2F28, 0x2F20, 0x2F28};
constexpr uint16_t kWholeB0[4] = {0x2F24, 0x2F2C, 0x2F24, 0x2F2C};
constexpr uint16_t kWholeB1[4] = {0x2F22, 0x2F2A, 0x2F22, 0x2F2A};
constexpr uint16_t kWholeB2[4] = {0x2F26, 0x2F2E, 0x2F26, 0x2F2E};

// Indexed by facing * 4 + walking frame. Frames 0 and 2 are the same in each row, so three
// pictures make the four-step walk. Facing 1 uses facing 3's tiles with the flip bit 0x4000 and
// the two columns exchanged.
constexpr uint16_t kQuarterE1[16] = {0x2FAC, 0x2FC0, 0x2FAC, 0x2FC4, 0x6FCA, 0x6FE2, 0x6FCA, 0x6FEA,
                                     0x2FA0, 0x2FA4, 0x2FA0, 0x2FA8, 0x2FC8, 0x2FE0, 0x2FC8, 0x2FE8};
constexpr uint16_t kQuarterE2[16] = {0x6FAC, 0x6FC4, 0x6FAC, 0x6FC0, 0x6FC8, 0x6FE0, 0x6FC8, 0x6FE8,
                                     0x6FA0, 0x6FA8, 0x6FA0, 0x6FA4, 0x2FCA, 0x2FE2, 0x2FCA, 0x2FEA};
constexpr uint16_t kQuarterB0[16] = {0x2FAE, 0x2FC2, 0x2FAE, 0x2FC6, 0x6FCE, 0x6FE6, 0x6FCE, 0x6FEE,
                                     0x2FA2, 0x2FA6, 0x2FA2, 0x2FAA, 0x2FCC, 0x2FE4, 0x2FCC, 0x2FEC};
constexpr uint16_t kQuarterB1[16] = {0x6FAE, 0x6FC6, 0x6FAE, 0x6FC2, 0x6FCC, 0x6FE4, 0x6FCC, 0x6FEC,
                                     0x6FA2, 0x6FAA, 0x6FA2, 0x6FA6, 0x2FCE, 0x2FE6, 0x2FCE, 0x2FEE};

// Large mount tables by walking frame.
struct LargeFacing {
    // Pixels added to the rider's y in each walking frame, so that the rider moves with the mount.
    int8_t step[4];
    // An empty list belongs to an entry that takes no word from the table: b1 and b2 are hidden
    // for facings 0 and 2, and e0 holds the rider for facings 1 and 3. Note that b2 stands before
    // b1 in the initialisers.
    uint16_t e0[4], e2[4], b0[4], b2[4], b1[4];
    uint16_t mount[4];
};
constexpr LargeFacing kLarge0{{0, 1, 0, 1},
                              {0x2F4A, 0x6F4A, 0x2F4A, 0x6F4A},
                              {0x2F4C, 0x2F60, 0x2F4C, 0x6F60},
                              {0x2F4E, 0x2F62, 0x2F4E, 0x6F62},
                              {},
                              {},
                              {16, 17, 16, 15}};
constexpr LargeFacing kLarge2{{-1, 1, -1, 1},
                              {0x2F40, 0x2F40, 0x2F40, 0x2F40},
                              {0x2F42, 0x2F46, 0x2F42, 0x6F46},
                              {0x2F44, 0x2F48, 0x2F44, 0x6F48},
                              {},
                              {},
                              {10, 9, 10, 11}};
constexpr LargeFacing kLarge3{{0, -1, 0, -1},
                              {},
                              {0x2F68, 0x2F80, 0x2F68, 0x2F88},
                              {0x2F6A, 0x2F82, 0x2F6A, 0x2F8A},
                              {0x2F64, 0x2F6C, 0x2F64, 0x2F84},
                              {0x2F66, 0x2F6E, 0x2F66, 0x2F86},
                              {7, 6, 7, 8}};
// These are kLarge3's words with the flip bit 0x4000 added, e2 exchanged with b2 and b0 with b1,
// and its mount codes plus 0x400. A change to one table needs the same change in the other.
constexpr LargeFacing kLarge1{{0, -1, 0, -1},
                              {},
                              {0x6F64, 0x6F6C, 0x6F64, 0x6F84},
                              {0x6F66, 0x6F6E, 0x6F66, 0x6F86},
                              {0x6F68, 0x6F80, 0x6F68, 0x6F88},
                              {0x6F6A, 0x6F82, 0x6F6A, 0x6F8A},
                              {0x407, 0x406, 0x407, 0x408}};

// The opening shared by the quarter and whole mounts: the record, its sheets and picture
// slot, its place (on screen or nothing is drawn), its facing and its sprite entries.
struct MountStart {
    uint32_t r;
    uint8_t sheet, facing;
    int i, t, k;
    MountPosition p;
};

// Expects the record offset in Y. Fills m only when it returns true. The band entries are taken
// last, so an object that is off screen or has a bad field uses none, though its draw context and
// sheets are already set by then.
bool StartMount(int mountPicture, int topStep, MountStart* m) {
    const uint32_t r = EmuGetY();
    if (r >= kRecordLimit) return false;
    const uint8_t sheet = obj::Get8(r, 18);
    SetContext(r, sheet);
    LoadSheets(r, sheet, mountPicture);
    const int t = SlotTile(r);
    const MountPosition p = Position(r, topStep);
    // Adding 30 before the wrap lets yTop run from -30 to 225: -30 becomes 0 and 225 becomes 255.
    if (t < 0 || ((p.yTop + 30) & 0xFFFF) > 255 || !XVisible(p.x)) return false;
    const uint8_t facing = obj::Get8(r, obj::kFacing);
    // The callers index tables of four facings without a further check, so a larger value must
    // stop here.
    if (facing > 3) {
        Fault("facing", facing, r);
        return false;
    }
    const int k = TakeEntries(r);
    if (k < 0) return false;
    *m = MountStart{r, sheet, facing, static_cast<int>(r / 41), t, k, p};
    return true;
}

}  // namespace

extern "C" {

// The rider is one entry, E(0), centred over a 32-pixel-wide mount made of E(1) and E(2) above
// B(0) and B(1). Each mount entry gets its own 32 by 32 quarter of the picture.
void NFldDrawQuarterMountSprite() {
    MountStart m;
    if (!StartMount(kQuarterMount, 7, &m)) return;
    const uint32_t r = m.r;
    const uint8_t sheet = m.sheet, facing = m.facing;
    const int i = m.i, t = m.t, k = m.k;
    const MountPosition p = m.p;
    const Entries e{k};
    const int riderSlot = static_cast<int>(kObjectSheetSlotBase) + i;
    const int mountSlot = static_cast<int>(kObjectMountSlotBase) + i;
    NFldBindPoseCell(EntryNumber(e.E(0)), riderSlot, ObjectDrawContext.pose, 0, 0, 48, 32, sheet);

    SetX(e.E(0), p.x + 8, false, k);
    SetX(e.E(1), p.x, false, k + 4);
    SetX(e.E(2), p.x + 16, false, k + 8);
    SetX(e.B(0), p.x, true, k);
    SetX(e.B(1), p.x + 16, true, k + 4);
    SetY(e.E(1), p.y1);
    SetY(e.E(2), p.y1);
    SetY(e.B(0), p.y0);
    SetY(e.B(1), p.y0);

    // The record supplies only the palette bits; 0x20 is sprite priority 2 and 0x40 the horizontal
    // flip for facing 1. Palette bits 0x06 give 0x26, or 0x66 when flipped.
    const uint8_t attribute = (obj::Get8(r, obj::kLowerAttribute) & 0x0E) | (facing == 1 ? 0x60 : 0x20);
    SetWord(e.E(0), static_cast<uint16_t>(t | attribute << 8));
    const uint8_t a = WalkByte(r);
    // For facing 2 and a walk byte of 19, the frame is 2 and j is 10. The rider sits one pixel
    // lower in the odd frames.
    const int j = facing * 4 + ((a >> 3) & 3);
    SetY(e.E(0), p.yTop + ((a >> 3) & 1));
    SetWord(e.E(1), kQuarterE1[j]);
    SetWord(e.E(2), kQuarterE2[j]);
    SetWord(e.B(0), kQuarterB0[j]);
    SetWord(e.B(1), kQuarterB1[j]);

    // Facing 1 is a mirrored picture, so its left quarters belong to the right-hand entries, just
    // as the tile words change columns.
    const bool swap = facing == 1;
    NFldBindMountQuarter(swap ? e.E(2) : e.E(1), mountSlot, j, 0, 0, 32, 32);
    NFldBindMountQuarter(swap ? e.E(1) : e.E(2), mountSlot, j, 32, 0, 32, 32);
    NFldBindMountQuarter(swap ? e.B(1) : e.B(0), mountSlot, j, 0, 32, 32, 32);
    NFldBindMountQuarter(swap ? e.B(0) : e.B(1), mountSlot, j, 32, 32, 32, 32);

    Hide(e.B(2));
    NFldUnbindEntry(e.B(2));
    // Bit 7 of the behaviour byte shows the rider. When it is clear only the rider's entry goes,
    // and the mount stays.
    if ((obj::Get8(r, obj::kBehaviour) & 0x80) == 0) {
        Hide(e.E(0));
        NFldUnbindEntry(e.E(0));
    }
}

// The rider takes two entries, E(0) above E(1), and the mount's whole 64 by 64 picture hangs on
// the single entry B(0).
void NFldDrawWholeMountSprite() {
    MountStart m;
    if (!StartMount(kWholeMount, 9, &m)) return;
    const uint32_t r = m.r;
    const uint8_t sheet = m.sheet, facing = m.facing;
    const int i = m.i, t = m.t, k = m.k;
    const MountPosition p = m.p;
    const Entries e{k};

    SetX(e.E(0), p.x + 8, false, k);
    SetX(e.E(1), p.x + 8, false, k + 4);
    SetX(e.E(2), p.x, false, k + 8);
    SetX(e.B(0), p.x + 16, true, k);
    SetX(e.B(1), p.x, true, k + 4);
    SetX(e.B(2), p.x + 16, true, k + 8);
    SetY(e.E(2), p.y1);
    SetY(e.B(0), p.y1);
    SetY(e.B(1), p.y0);
    SetY(e.B(2), p.y0);

    const uint8_t attribute = (obj::Get8(r, obj::kLowerAttribute) & 0x0E) | (facing == 1 ? 0x60 : 0x20);
    SetWord(e.E(0), static_cast<uint16_t>(t | attribute << 8));
    // The mask keeps the sum inside the tile byte: a tile of 0xFE wraps to 0 instead of carrying
    // into the attributes.
    SetWord(e.E(1), static_cast<uint16_t>(((t + 2) & 0xFF) | attribute << 8));
    SetY(e.E(0), p.yTop);
    SetY(e.E(1), p.yTop + 16);
    SetWord(e.E(2), kWholeE2[facing]);
    SetWord(e.B(0), kWholeB0[facing]);
    SetWord(e.B(1), kWholeB1[facing]);
    SetWord(e.B(2), kWholeB2[facing]);

    NFldBindObjectImage(e.E(0), e.E(1), static_cast<int>(kObjectSheetSlotBase) + i, ObjectDrawContext.pose, sheet);
    // B(0) stands at p.x + 16, hence the -16 that goes with the picture.
    NFldBindGridCell(e.B(0), static_cast<int>(kObjectMountSlotBase) + i, facing & 1, -16, 0, 0, 0, 64, 64, 64, 64);
    // B(0) already carries the full picture, so the other three mount entries are released. This
    // must follow their SetY calls, which would undo the hiding.
    for (uint32_t entry : {e.E(2), e.B(1), e.B(2)}) {
        NFldUnbindEntry(entry);
        Hide(entry);
    }
    if ((obj::Get8(r, obj::kBehaviour) & 0x80) == 0) {
        Hide(e.E(0));
        Hide(e.E(1));
    }
}

// Has its own opening in place of StartMount, because the sheet can be replaced, the x test uses
// another column and an unknown facing is still drawn. Facings 0 and 2 place the rider between two
// mount pictures; the others put it in front of four quarters.
void NFldDrawLargeMountSprite() {
    const uint32_t r = EmuGetY();
    if (r >= kRecordLimit) return;
    const bool map14 = NFldUsesMap14Sheet17(r) != 0;
    // When the map 14 check holds, sheet 0 replaces the record's sheet, and pal below takes the
    // fixed bits 4 in place of the record's palette.
    const uint8_t sheet = map14 ? 0 : obj::Get8(r, 18);
    const int i = static_cast<int>(r / 41);
    SetContext(r, sheet);
    LoadSheets(r, sheet, kLargeMount);
    const int t = SlotTile(r);
    if (t < 0) return;
    wram::kScratch1A.Set(t);
    EmuMapWrite8(wram::kScratch1A.address + 2, t + 2);
    const MountPosition p = Position(r, 5);
    const uint16_t x8 = static_cast<uint16_t>(p.x + 8);
    // The test is made on the rider's column, so p.x may run from -40 to 279, and yTop from -28 to
    // 227.
    if (((p.yTop + 28) & 0xFFFF) > 255 || !XVisible(x8)) return;
    const int k = TakeEntries(r);
    if (k < 0) return;
    const Entries e{k};
    const int riderSlot = static_cast<int>(kObjectSheetSlotBase) + i;
    const int mountSlot = static_cast<int>(kObjectMountSlotBase) + i;
    const uint8_t pal = map14 ? 4 : (obj::Get8(r, obj::kLowerAttribute) & 0x0E);
    const int f = (WalkByte(r) >> 3) & 3;
    const uint8_t facing = obj::Get8(r, obj::kFacing);
    const bool riderShown = (obj::Get8(r, obj::kBehaviour) & 0x80) != 0;

    if (facing == 0 || facing == 2) {
        const LargeFacing& L = facing == 0 ? kLarge0 : kLarge2;
        // The cell serves E(2) and B(0) as upper and lower half, and cell + 3 is the second
        // picture on E(0): 15 to 17 pair with 18 to 20, and 9 to 11 with 12 to 14. Lower sprite
        // entries cover higher ones, so E(0) lies over the rider in E(1), and the rider over E(2).
        const int cell = L.mount[f];
        SetX(e.E(2), p.x, false, k + 8);
        SetY(e.E(2), p.y1);
        SetWord(e.E(2), L.e2[f]);
        NFldBindMountCell(e.E(2), mountSlot, cell, 0, 0, 64, 32);
        SetX(e.E(0), p.x, false, k);
        SetY(e.E(0), p.y1);
        SetWord(e.E(0), L.e0[f]);
        NFldBindMountCell(e.E(0), mountSlot, cell + 3, 0, 0, 64, facing == 0 ? 48 : 64);
        SetX(e.E(1), x8, false, k + 4);
        SetY(e.E(1), static_cast<uint16_t>(p.yTop + (facing == 0 ? 4 : -4) + L.step[f]));
        SetWord(e.E(1), static_cast<uint16_t>(t | (0x20 | pal) << 8));
        // The rider's pose is fixed by the facing here; the record's pose in the draw context is
        // not used.
        NFldBindPoseCell(EntryNumber(e.E(1)), riderSlot, facing == 0 ? 4 : 1, 0, 0, 48, facing == 0 ? 46 : 32,
                         sheet);
        SetX(e.B(0), p.x, true, k);
        SetY(e.B(0), p.y0);
        SetWord(e.B(0), L.b0[f]);
        NFldBindMountCell(e.B(0), mountSlot, cell, 0, 32, 64, 32);
        for (uint32_t entry : {e.B(1), e.B(2)}) {
            Hide(entry);
            NFldUnbindEntry(entry);
        }
        // The rider is E(1) in this branch. E(0) belongs to the mount and must stay.
        if (!riderShown) {
            Hide(e.E(1));
            NFldUnbindEntry(e.E(1));
        }
        return;
    }

    // Facing 1, and 3 (also for any facing above 3): the mount in quarters behind the rider.
    const bool right = facing == 1;
    // Only logged: the band entries are already taken, and drawing goes on with the tables of
    // facing 3.
    if (facing > 3) Fault("facing", facing, r);
    const LargeFacing& L = right ? kLarge1 : kLarge3;
    const int code = L.mount[f];
    // The rider sits 3 pixels to either side of the centred column p.x + 8, depending on the
    // facing.
    const uint16_t riderX = static_cast<uint16_t>(p.x + (right ? 5 : 11));
    const uint16_t riderY = static_cast<uint16_t>(p.yTop + 4 + L.step[f]);
    const uint8_t attribute = (right ? 0x60 : 0x20) | pal;
    const int pose = right ? 110 : 46;
    SetX(e.E(0), riderX, false, k);
    SetY(e.E(0), riderY);
    SetWord(e.E(0), static_cast<uint16_t>(t | attribute << 8));
    NFldBindPoseCell(EntryNumber(e.E(0)), riderSlot, pose, 0, 0, 48, 32, sheet);
    SetX(e.E(1), riderX, false, k + 4);
    SetY(e.E(1), riderY + 16);
    SetWord(e.E(1), static_cast<uint16_t>(((t + 2) & 0xFF) | attribute << 8));
    // The second entry shows rows 32 to 47 of the same pose, below the 32 rows bound to E(0).
    NFldBindPoseCell(EntryNumber(e.E(1)), riderSlot, pose, 0, 32, 48, 16, sheet);

    // left is the column that gets the picture's left half, not a side of the screen: for facing 1
    // it is the right-hand one, at p.x + 16.
    const uint16_t left = right ? p.x + 16 : p.x, other = right ? p.x : p.x + 16;
    SetX(e.E(2), left, false, k + 8);
    SetY(e.E(2), p.y1);
    SetWord(e.E(2), L.e2[f]);
    SetX(e.B(2), other, true, k + 8);
    SetY(e.B(2), p.y1);
    SetWord(e.B(2), L.b2[f]);
    SetX(e.B(0), left, true, k);
    // Counted from y1, not taken from y0, so the rows stay exactly 16 apart. With d = 5 this gives
    // -4, while y0 is -3.
    SetY(e.B(0), p.y1 + 16);
    SetWord(e.B(0), L.b0[f]);
    SetX(e.B(1), other, true, k + 4);
    SetY(e.B(1), p.y1 + 16);
    SetWord(e.B(1), L.b1[f]);
    // On map 200, facings other than 1 hang the whole 64 by 64 picture on E(2), which already
    // stands at p.x and so needs no offset. The three B entries get no quarter there.
    if (wram::kFieldMapNumber.Get() == 200 && !right) {
        NFldBindGridCell(e.E(2), mountSlot, code, 0, 0, 0, 0, 64, 64, 64, 64);
    } else {
        NFldBindMountCell(e.E(2), mountSlot, code, 0, 0, 32, 32);
        NFldBindMountCell(e.B(2), mountSlot, code, 32, 0, 32, 32);
        NFldBindMountCell(e.B(0), mountSlot, code, 0, 32, 32, 32);
        NFldBindMountCell(e.B(1), mountSlot, code, 32, 32, 32, 32);
    }
    // In this branch the rider fills both E(0) and E(1), so both are hidden and released together.
    if (!riderShown) {
        for (uint32_t entry : {e.E(0), e.E(1)}) {
            Hide(entry);
            NFldUnbindEntry(entry);
        }
    }
}

}  // extern "C"
