// The standard and animated object draw routines and their band placements: screen
// position, cull, the object's sheet loaded into its slot, entries from the top of a band.
#include <cstdio>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "native/object_sprites.h"
#include "render/char_sheets.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kTable = wram::kSpriteTable;
// The second part of the table holds two bits per entry, four entries to a byte: bit 8 of x and
// the size. The first part has four bytes per entry: x, y, tile, attribute.
constexpr uint32_t kHigh = kTable + 0x200;
// 48 records of 41 bytes, 1968 in total. Larger offsets, such as the camera record right behind
// them, are not drawn.
constexpr uint32_t kRecordLimit = 48 * 41;
constexpr uint32_t kAttachments = 0x020007B9;  // 32 record offsets

constexpr EmuWord kUpperTileWord = wram::kScratch1A.Word();  // tile, attribute of the upper entry
// The high byte of kUpperTileWord. Tile and attribute are prepared separately and PlaceCharacter
// copies them as one word.
constexpr EmuByte kUpperAttribute{wram::kScratch1A.address + 1};
constexpr EmuWord kLowerTileWord{wram::kScratch1A.address + 2};  // or the size flag of an animated entry

// One priority band: a downward byte counter shared by a list of upper and a list of lower
// entries, and the high-part bytes where each list begins.
struct Band {
    EmuWord counter;
    uint32_t upper, lower, highUpper, highLower;
};
constexpr Band kFront{wram::kSpriteBandFront, kTable + 0x000, kTable + 0x020, kHigh + 0x00, kHigh + 0x02};
// The normal lists have 0xC0 bytes, 48 entries each; front and back have 0x20 bytes, 8 entries
// each. A high address is the list offset divided by 16: 0x100 gives 0x10.
constexpr Band kNormal{wram::kSpriteBandNormal, kTable + 0x040, kTable + 0x100, kHigh + 0x04, kHigh + 0x10};
constexpr Band kBack{wram::kSpriteBandBack, kTable + 0x1C0, kTable + 0x1E0, kHigh + 0x1C, kHigh + 0x1E};

// Band of the object by its +37 bits 6-7: 0 normal, 1 front, 2 or 3 back.
int BandIndex(uint32_t r) { return (obj::Get8(r, obj::kIdleBits) >> 6) & 3; }

uint32_t g_faults = 0;
// Counts every fault but prints just the first, so a bad record cannot flood the log frame after
// frame.
void Fault(const char* what, uint32_t value, uint32_t r) {
    if (g_faults++ == 0)
        std::fprintf(stderr, "[native] object 0x%04X not drawn as asked: %s %u is outside its table\n", r, what, value);
}

// Band offset of the next placement, or -1 when the band is full (the placement is dropped
// rather than written below the band).
int TakeBandOffset(const Band& band, uint32_t r) {
    // The counter is the end of the free part, so the band fills downwards: 0xC0 hands out 0xBC,
    // and 0 means full.
    const uint16_t c = band.counter.Get();
    if (c < 4 || c > 0xFF) {
        Fault("band counter", c, r);
        return -1;
    }
    band.counter.Set(c - 4);
    return c - 4;
}

// These three tables are indexed by the band offset k: the high byte that holds the entry's bits,
// the mask that keeps the other entries' bits, and the flag for x bit 8.
uint8_t HighByteIndex(int k) { return EmuMapRead8(wram::kSpriteHighIndexTable + k); }
uint8_t HighMask(int k) { return EmuMapRead8(wram::kSpriteHighClearTable + k); }
uint8_t HighFlag(int k) { return EmuMapRead8(wram::kSpriteHighSetTable + k); }

// Changes one entry's bits in a byte it shares with three others. An x of -8 arrives as 0xFFF8:
// the low byte 0xF8 goes to the entry and bit 8 is set here, placing it partly off the left edge.
void SetXBit8(uint32_t highByte, int k, uint16_t x, uint8_t extra) {
    uint8_t b = (EmuMapRead8(highByte) & HighMask(k)) | extra;
    if ((x & 0x100) != 0) b |= HighFlag(k);
    EmuMapWrite8(highByte, b);
}

// The horizontal flip bits of the upper and the lower entry by pose 0-127: the two walking
// frames (2 and 5, mirrored 67 and 69) draw their lower half the other way round.
struct PoseFlips {
    uint8_t upper[128];
    uint8_t lower[128];
};
constexpr PoseFlips MakePoseFlipTable() {
    PoseFlips t{};
    // Poses from 64 on are the mirrored ones, so both halves get the horizontal flip bit 0x40.
    for (int p = 0; p < 128; ++p) t.upper[p] = t.lower[p] = p >= 64 ? 0x40 : 0;
    t.lower[2] = t.lower[5] = 0x40;
    t.lower[67] = t.lower[69] = 0;
    return t;
}
constexpr PoseFlips kPoseFlipTable = MakePoseFlipTable();

// The placements read the object from this context, so it has to be filled before they are called.
void SetContext(uint32_t r) {
    ObjectDrawContext.recordOffset = static_cast<uint16_t>(r);
    ObjectDrawContext.index = static_cast<uint16_t>(r / 41);
    ObjectDrawContext.pose = obj::Get8(r, 15);
    ObjectDrawContext.sheet = obj::Get8(r, 18);
}

void LoadSheet(uint32_t index, int picture, int variant) {
    char name[128];
    EmuCharacterSheetPath(name, sizeof name, picture, variant);
    // One sheet slot per object, so two objects with the same picture can use different variants.
    const int slot = static_cast<int>(kObjectSheetSlotBase + index);
    GfxLoadCharacterSheet(slot, name, 0);
    GfxSetSheetState(slot, variant);
}

int16_t S16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

// Layer scroll position of the object's layer (+21 bit 7: layer 2).
uint16_t ScrollX(uint32_t r) {
    return (obj::Get8(r, obj::kControl) & 0x80) != 0 ? wram::kLayer1ScrollX.Get() : wram::kLayer0ScrollX.Get();
}
uint16_t ScrollY(uint32_t r) {
    return (obj::Get8(r, obj::kControl) & 0x80) != 0 ? wram::kLayer1ScrollY.Get() : wram::kLayer0ScrollY.Get();
}

// Writes an upper and a lower entry at the same offset of the band's two lists. The offset is
// taken first, so a full band drops both halves together.
void PlaceCharacter(const Band& band, uint16_t x, uint16_t upperY, uint16_t lowerY) {
    const uint32_t r = ObjectDrawContext.recordOffset;
    const int k = TakeBandOffset(band, r);
    if (k < 0) return;
    const uint32_t p = band.upper + k, q = band.lower + k;
    EmuMapWrite16(p + 2, kUpperTileWord.Get());
    EmuMapWrite16(q + 2, kLowerTileWord.Get());
    EmuMapWrite8(p, x & 0xFF);
    EmuMapWrite8(q, x & 0xFF);
    EmuMapWrite8(p + 1, upperY & 0xFF);
    EmuMapWrite8(q + 1, lowerY & 0xFF);
    // The image binding gets both entry addresses and the object's own sheet slot, which must
    // already be loaded for this picture.
    NFldBindObjectImage(p, q, static_cast<int>(kObjectSheetSlotBase + ObjectDrawContext.index), ObjectDrawContext.pose,
                        ObjectDrawContext.sheet);
    const uint8_t t = HighByteIndex(k);
    SetXBit8(band.highUpper + t, k, x, 0);
    SetXBit8(band.highLower + t, k, x, 0);
}

// Uses a single entry of the upper list and takes the record from register X, which
// NFldDrawAnimatedSprite sets just before.
void PlaceAnimated(const Band& band, uint16_t x, uint16_t y) {
    const uint32_t r = EmuGetX();
    const int k = TakeBandOffset(band, r);
    if (k < 0) return;
    const uint32_t e = band.upper + k;
    const uint8_t attribute = kUpperAttribute.Get();
    // The attribute's flip bits 6 and 7 move to bits 10 and 11 of the code: 0x40 becomes 0x400.
    // The low byte stays the pose.
    const int code = (ObjectDrawContext.pose & ~0xC00) | ((attribute & 0xC0) << 4);
    ObjectDrawContext.pose = static_cast<uint8_t>(code);
    NFldBindObjectImage(e, e, static_cast<int>(kObjectSheetSlotBase + ObjectDrawContext.index), code,
                        ObjectDrawContext.sheet);
    EmuMapWrite8(e + 2, wram::kScratch1A.Get());
    EmuMapWrite8(e + 3, kUpperAttribute.Get());
    // The size bit sits directly above the entry's x bit 8, hence the flag times 2.
    const uint8_t size = (obj::Get8(r, obj::kControl) & 0x20) != 0 ? static_cast<uint8_t>(HighFlag(k) * 2) : 0;
    EmuMapWrite8(kLowerTileWord.address, size);
    EmuMapWrite8(e, x & 0xFF);
    EmuMapWrite8(e + 1, y & 0xFF);
    SetXBit8(band.highUpper + HighByteIndex(k), k, x, size);
}

}  // namespace

extern "C" {

void NFldPlaceCharacterNormal(int x, int upperY, int lowerY) { PlaceCharacter(kNormal, x, upperY, lowerY); }
void NFldPlaceCharacterFront(int x, int upperY, int lowerY) { PlaceCharacter(kFront, x, upperY, lowerY); }
void NFldPlaceCharacterBack(int x, int upperY, int lowerY) { PlaceCharacter(kBack, x, upperY, lowerY); }
void NFldPlaceAnimatedNormal(int x, int y) { PlaceAnimated(kNormal, x, y); }
void NFldPlaceAnimatedFront(int x, int y) { PlaceAnimated(kFront, x, y); }
void NFldPlaceAnimatedBack(int x, int y) { PlaceAnimated(kBack, x, y); }

// Draws the object whose record offset is in register Y as two halves, one 16 pixels above the
// other. The scratch words and the context are filled first, because the placement takes tiles,
// attributes and sheet from there.
void NFldDrawStandardSprite() {
    const uint32_t r = EmuGetY();
    if (r >= kRecordLimit) return;
    const uint32_t i = r / 41;
    wram::kCurrentObject.Set(r);
    // Field 8 is the jump height that NFldMoveObjects writes; it lifts the sprite without changing
    // the object's position.
    const uint16_t lift = obj::Get16(r, 8), shake = wram::kSpriteShakeOffset.Get();
    const uint16_t y = obj::Get16(r, obj::kY) - ScrollY(r) - shake - 1 - lift;
    const uint16_t x = obj::Get16(r, obj::kX) - ScrollX(r) + 8;
    // Adding the margin first lets one unsigned comparison cover both sides: x from -8 to 247 and
    // y from -16 to 239 are drawn.
    if (((x + 8) & 0xFFFF) > 255 || ((y + 16) & 0xFFFF) > 255) return;

    const uint32_t pose = obj::Get8(r, 15);
    const uint32_t vramSlot = obj::Get8(r, 40) >> 1;
    // There are 24 slots in the tile table, and without a tile there is nothing to draw. A pose
    // out of range below is milder: it is logged and drawn unflipped.
    if (vramSlot > 23) {
        Fault("object VRAM slot", vramSlot, r);
        return;
    }
    uint8_t upperFlip = 0, lowerFlip = 0;
    if (pose < 128) {
        upperFlip = kPoseFlipTable.upper[pose];
        lowerFlip = kPoseFlipTable.lower[pose];
    } else {
        Fault("pose", pose, r);
    }
    kUpperAttribute.Set(upperFlip | obj::Get8(r, obj::kUpperAttribute));
    EmuMapWrite8(kLowerTileWord.address + 1, lowerFlip | obj::Get8(r, obj::kLowerAttribute));
    wram::kScratch1A.Set(kVramSlotTileTable[vramSlot]);
    // The lower half's tiles begin two after the upper half's.
    EmuMapWrite8(kLowerTileWord.address, kVramSlotTileTable[vramSlot] + 2);
    SetContext(r);

    const uint32_t sheet = obj::Get8(r, 18);
    // Sheet 80 loads nothing, though its entries are still placed and bound.
    if (sheet != 80) {
        // The variant comes from attribute bits 1 to 3, so the attribute must be set by now.
        // Object 6 on map 7 is pinned to variant 7.
        const int variant = (i == 6 && wram::kFieldMapNumber.Get() == 7) ? 7 : (kUpperAttribute.Get() >> 1) & 7;
        // Sheet 115 shares the picture of 114, while the context keeps 115 for the binding.
        LoadSheet(i, sheet == 115 ? 114 : static_cast<int>(sheet), variant);
    }
    static void (*const kPlace[4])(int, int, int) = {NFldPlaceCharacterNormal, NFldPlaceCharacterFront,
                                                      NFldPlaceCharacterBack, NFldPlaceCharacterBack};
    kPlace[BandIndex(r)](x, static_cast<uint16_t>(y - 16), y);
}

// Draws a one-entry object, placed on its own position or on that of another record it is attached
// to. The tile is computed from the frame counter.
void NFldDrawAnimatedSprite() {
    const uint32_t r = EmuGetY();
    if (r >= kRecordLimit) return;
    const uint32_t i = r / 41;
    wram::kCurrentObject.Set(r);
    uint16_t dx = wram::kZeroWord.Get(), dy = wram::kZeroWord.Get();
    const uint8_t link = obj::Get8(r, 36), offset = obj::Get8(r, 35);
    uint32_t p = r;
    uint16_t v;
    // The top three bits of the offset give a distance: in steps of 2 when free-standing, 16 when
    // attached. The low five bits pick the other record. An offset of 0x43 means 4 pixels alone,
    // or 32 from attachment 3.
    if ((link & 0x02) == 0) {
        v = (offset >> 4) & 0x0E;
    } else {
        v = (offset >> 1) & 0x70;
        p = EmuMapRead16(kAttachments + 2 * (offset & 0x1F));
    }
    ((link & 0x01) != 0 ? dy : dx) = v;

    const uint16_t shake = wram::kSpriteShakeOffset.Get();
    // Position and jump height come from the record attached to, but the scroll layer is still the
    // object's own.
    const uint16_t y = obj::Get16(p, obj::kY) - ScrollY(r) - shake + dy - 8 - obj::Get16(p, 8);
    const uint16_t x = obj::Get16(p, obj::kX) - ScrollX(r) + 8 + dx;
    // Wider margins than for characters: x from -32 to 255 and y from -32 to 223.
    if (S16(x) < -32 || S16(x) > 255 || ((y + 32) & 0xFFFF) > 255) return;

    const uint8_t flags = obj::Get8(r, obj::kBehaviour);
    kUpperAttribute.Set(obj::Get8(r, obj::kUpperAttribute) | 0x01 | ((flags & 1) != 0 ? 0x40 : 0));
    static constexpr uint8_t kFrameMasks[4] = {0, 0, 1, 3};
    // A frame lasts 4 ticks, doubled for each step of behaviour bits 5 and 6. With one step,
    // counter 26 gives 26 / 4 / 2 = 3.
    uint8_t a = static_cast<uint8_t>((wram::kFieldFrameCounterA.Get() >> 2) >> ((flags >> 5) & 3));
    // The mask allows one, two or four frames, and a frame is two tiles apart. Frame 3 gives 6,
    // doubled to 12 for a large object, before the base from field 34 is added.
    a = static_cast<uint8_t>((a & kFrameMasks[(obj::Get8(r, obj::kIdleBits) >> 3) & 3]) * 2);
    if ((obj::Get8(r, obj::kControl) & 0x20) != 0) a = static_cast<uint8_t>(a * 2);
    a = static_cast<uint8_t>(a + 2 * obj::Get8(r, 34));
    wram::kScratch1A.Set(a);
    SetContext(r);

    const uint32_t sheet = obj::Get8(r, 18);
    // Several sheets share one picture, and -1 loads none. The context keeps the object's own
    // number either way.
    int picture = static_cast<int>(sheet);
    switch (sheet) {
    case 123: case 125: case 126: case 127: case 132: case 144: case 145: case 147: case 150: case 151: case 152:
    case 158: case 159: case 160: case 161: case 163: picture = -1; break;
    case 129: case 130: case 131: picture = 129; break;
    case 135: case 136: picture = 134; break;
    case 139: case 140: case 141: case 142: picture = 139; break;
    case 148: picture = 146; break;
    default: break;
    }
    if (picture >= 0) LoadSheet(i, picture, (kUpperAttribute.Get() >> 1) & 7);

    // PlaceAnimated reads the record from X, not from the context.
    EmuSetX(r);
    static void (*const kPlace[4])(int, int) = {NFldPlaceAnimatedNormal, NFldPlaceAnimatedFront,
                                                 NFldPlaceAnimatedBack, NFldPlaceAnimatedBack};
    kPlace[BandIndex(r)](x, y);
}

}  // extern "C"
