// The handheld-style bestiary's monster picture, built from the battle graphics of the
// ROM image.
#include "menus/bestiary_picture.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cstdio>
#include <cstring>
#include <span>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "menus/menu_utils.h"

namespace {

// ROM tables of the battle graphics.
constexpr uint32_t kBackgroundRecords = 0x085D0000;  // 6 bytes per background
constexpr uint32_t kBackgroundPalettes = 0x085D0150;  // 96 bytes per palette
constexpr uint32_t kSetPointers = 0x085D1650;         // 3 bytes per graphics set
constexpr uint32_t kMapPointers = 0x085D1848;         // 2 bytes per tile map
constexpr uint32_t kPackedBase = 0x085D0000;
constexpr uint32_t kPlainBase = 0x08680000;
constexpr uint32_t kMonsterGraphics = 0x086E7004;     // 6 bytes per graphics number
constexpr uint32_t kMonsterPaletteBase = 0x086E7002;  // u16: palettes from kMonsterGraphics + it
constexpr uint32_t kMonsterTiles = 0x0858FF64;
constexpr uint32_t kTileMasks = 0x086EAA90;
constexpr uint32_t kMonsterRecords = 0x087379A6;      // 32 bytes per monster
constexpr uint32_t kMonsterItems = 0x0871BB9C;        // 4 bytes per monster

// Both addresses follow from kStaging (0x06005C00), where BuildFromBackground50 unpacks the
// background: the map lies 0x3000 above it, and tile 128 falls on its first byte (0x06004C00 + 32
// * 128). Whoever moves kStaging must move these two with it.
constexpr uint32_t kBackground50Map = 0x06008C00;   // the 16 x 16 map of background 50 once staged
constexpr uint32_t kBackground50Tiles = 0x06004C00;  // tile t at + 32 t
constexpr uint32_t kBackgroundShown = 0x0600A000;
constexpr uint32_t kBackgroundMap = 0x06017800;      // the staged background's map part
constexpr uint32_t kSpriteTilesShown = 0x06010C00;  // object tile 96
constexpr uint32_t kQuadrantBytes = 2048;            // 8 x 8 tiles: one 64 x 64 sprite
// The staged sprite tiles must neither reach the shown background (0x0600A000) nor, once
// copied out, the staged background (0x06014800): whatever order the two copies take.
constexpr int kMaxStagedTiles = 480;

// Bits 8-15 of a row's flags index this table. A slice holds graphics number, pixel offset from
// the picture's origin, priority and palette; after the slices come their count and the
// highlighted index. Slice numbers pass through GraphicsOf, so 405 reads graphics 441 while 256
// stays 256.
constexpr MenuBestiaryPicture::PartSet kPartSets[17] = {
    {{{256, 0, 0, 3, 0}, {308, 44, 24, 0, 1}}, 2, 0},
    {{{256, 0, 0, 3, 0}, {308, 44, 24, 0, 1}}, 2, 1},
    {{{257, 0, 0, 3, 0}, {309, 44, 24, 0, 1}}, 2, 0},
    {{{257, 0, 0, 3, 0}, {309, 44, 24, 0, 1}}, 2, 1},
    {{{267, 0, 0, 3, 0}, {319, -4, 32, 0, 1}, {320, 44, 32, 0, 1}}, 3, 0},
    {{{267, 0, 0, 3, 0}, {319, -4, 32, 0, 1}, {320, 44, 32, 0, 1}}, 3, 1},
    {{{267, 0, 0, 3, 0}, {319, -4, 32, 0, 1}, {320, 44, 32, 0, 1}}, 3, 2},
    {{{268, 0, 0, 3, 0}, {321, -4, 32, 0, 1}, {322, 44, 32, 0, 1}}, 3, 0},
    {{{268, 0, 0, 3, 0}, {321, -4, 32, 0, 1}, {322, 44, 32, 0, 1}}, 3, 1},
    {{{268, 0, 0, 3, 0}, {321, -4, 32, 0, 1}, {322, 44, 32, 0, 1}}, 3, 2},
    {{{275, -8, 0, 2, 0}, {325, 78, 40, 3, 1}, {327, 32, 64, 0, 0}}, 3, 0},
    {{{275, -8, 0, 2, 0}, {325, 78, 40, 3, 1}, {327, 32, 64, 0, 0}}, 3, 1},
    {{{275, -8, 0, 2, 0}, {325, 78, 40, 3, 1}, {327, 32, 64, 0, 0}}, 3, 2},
    {{{275, -8, 16, 2, 0}, {326, 88, -8, 0, 1}}, 2, 1},
    {{{84, 0, 0, 1, 0}, {84, -32, -12, 2, 1}, {84, 32, 12, 0, 2}}, 3, 0xFFFF},
    {{{405, 0, 0, 3, 0}, {404, 44, 24, 0, 1}}, 2, 0},
    {{{405, 0, 0, 3, 0}, {404, 44, 24, 0, 1}}, 2, 1},
};

constexpr int16_t kKeep = 0x7FFF;
// Here x and y replace the origin that BuildPart worked out, and the two shifts become background
// scroll values. Entry 10, for example, keeps the computed x and sets y to 72.
constexpr MenuBestiaryPicture::Position kPositionTable[14] = {
    {128, 26, 0, -8},   {0, 40, 0, -16},    {120, 40, -144, -16}, {48, 40, 172, -8},  {48, 68, 156, -8},
    {80, 44, -24, -8},  {80, 68, -24, -8},  {23, 34, 0, 0},       {24, 49, 0, -8},    {96, 32, 0, 0},
    {kKeep, 72, 0, 0},  {kKeep, 64, 0, 0},  {kKeep, kKeep, -16, -8}, {kKeep, 68, -16, -8},
};
// In this table x and y place the marker, while the monster keeps the origin from BuildPart. They
// are narrowed to uint8_t, so new entries must stay within 0 to 255.
constexpr MenuBestiaryPicture::Position kMarkerTable[9] = {
    {50, 76, -48, -16}, {56, 96, 0, -16}, {40, 56, -40, 24}, {64, 96, -64, -16}, {40, 76, -64, 8},
    {48, 72, 0, 12},    {48, 64, -80, 4}, {28, 80, -32, 24}, {40, 80, -48, -8},
};

// The third item of these monsters is another one than their item record says.
constexpr struct {
    // These item numbers start at 256, beyond what the one byte per item in the item records can
    // hold, so LoadEntryData writes them over the value it read.
    uint16_t monster, item;
} kThirdItems[] = {{386, 264}, {397, 259}, {404, 266}, {407, 256}, {408, 262}, {409, 257},
                   {410, 268}, {411, 260}, {412, 261}, {413, 258}, {414, 265}};

// One 64 x 64 sprite; four of them in a 2 x 2 arrangement.
constexpr uint8_t kSmallSprites[] = {1, 0, 0x00, 0x00, 0x00, 0xC0, 0, 0};
constexpr uint8_t kLargeSprites[] = {4, 0, 0x00, 0x00, 0x00, 0xC0, 0,  0,  0x00, 0x00, 0x40, 0xC0, 64,  0,
                                     0x40, 0x00, 0x00, 0xC0, 128, 0, 0x40, 0x00, 0x40, 0xC0, 192, 0};

uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
uint16_t R16(uint32_t a) { return EmuMapRead16(a); }

// Copies n bytes of emulated memory to a host place; what lies outside the source's
// region reads as 0.
void CopyOut(uint32_t source, uint8_t* destination, uint32_t n) {
    uint8_t* host = nullptr;
    const uint32_t span = std::min(EmuSpan(source, &host), n);
    if (span != 0) std::memcpy(destination, host, span);
    if (span < n) std::memset(destination + span, 0, n - span);
}

// Host place of a video-memory range, or null when it does not fit.
uint8_t* Video(uint32_t address, uint32_t bytes) {
    uint8_t* host = nullptr;
    // A range that does not fit is refused whole, unlike in CopyOut, which shortens the copy;
    // callers have to test for null before writing.
    return address >= kEmuVramBase && EmuSpan(address, &host) >= bytes ? host : nullptr;
}

void Complain(const char* what, int index) {
    std::fprintf(stderr, "[menu] bestiary picture: %s %d does not exist; left out\n", what, index);
}

}  // namespace

MenuBestiaryPicture::MenuBestiaryPicture() {
    buffer_ = static_cast<uint8_t*>(MenuArenaTake(kBackgroundBytes));
    // These are the horizontal and vertical scroll registers of background 3. scrollTask points at
    // the records inside this object, so BuildPicture has just to change the values before
    // queueing, and the object must stay in place while the task is pending.
    scrollRecords[0] = {0x0400001C, 0};
    scrollRecords[1] = {0x0400001E, 0};
    scrollTask.records = scrollRecords;
    scrollTask.count = 2;
}

MenuBestiaryPicture::~MenuBestiaryPicture() { MenuArenaGive(buffer_); }

// The tasks are members handed over by pointer. With no task list nothing is queued: the picture
// is still built in the staging area, but it is not copied to where it is shown.
void MenuBestiaryPicture::Queue(cTask* task) {
    if (taskList != nullptr) taskList->Append(task);
}

// Assembles the background in buffer_ from its 6-byte record (three graphics sets, a map, and the
// palette in byte 5), then copies the whole buffer to destination. buffer_ is not cleared first,
// so a part whose number is 0xFF keeps what the buffer held before.
void MenuBestiaryPicture::LoadBackground(int b, uint32_t destination) {
    if (buffer_ == nullptr || b < 0 || b > 0xFF) return;
    const uint32_t record = kBackgroundRecords + 6u * b;
    // Background 50 is loaded as the source of a monster picture, which takes a monster palette.
    // Storing its colours here would replace those of the background being shown, and SelectRow
    // does not reload a background that stays the same.
    if (b != 50 && paletteBuffer != nullptr) {
        uint8_t colours[96];
        CopyOut(kBackgroundPalettes + 96u * (R8(record + 5) & 0x7F), colours, sizeof colours);
        std::memcpy(paletteBuffer + 96, colours, sizeof colours);
    }
    // The parts overlap, so the order of writing matters. Slot 2 starts at 0 and comes after slot
    // 0 at 0x1000: a set of 0x2000 bytes there covers the first 0x1000 of slot 0. The map goes in
    // last, over whatever slot 1 left from 0x3000 on.
    constexpr uint32_t kSlotOffset[4] = {0x1000, 0x2000, 0x0000, 0x3000};
    for (int slot = 0; slot < 3; ++slot) {
        const uint8_t set = R8(record + slot);
        if (set == 0xFF) continue;
        const uint32_t pointer = kSetPointers + 3u * (set & 0x7F);
        // The low 23 bits are the offset and the top bit marks an unpacked set. Bytes 34 12 81
        // (hex) thus give offset 0x011234 from kPlainBase; with 01 as the last byte the same
        // offset would count from kPackedBase.
        const uint32_t offset = R8(pointer) | uint32_t{R8(pointer + 1)} << 8 | uint32_t{R8(pointer + 2) & 0x7Fu} << 16;
        const uint32_t room = kBackgroundBytes - kSlotOffset[slot];
        uint8_t* at = buffer_ + kSlotOffset[slot];
        if ((R8(pointer + 2) & 0x80) != 0) {
            // Plain data carries no length, so it is chosen here. Background 50 gets 0x1000 bytes
            // in slot 2, which ends exactly where slot 0 begins and leaves that set whole.
            const uint32_t length = b == 50 ? (slot == 2 ? 0x1000u : 0x2000u) : ((set & 0x80) != 0 ? 0x3800u : 0x2000u);
            if (length > room)
                std::fprintf(stderr, "[menu] background %d: graphics set %d would run past the buffer; cut to it\n", b, set);
            CopyOut(kPlainBase + offset, at, std::min(length, room));
        } else {
            // A slot with less room than a whole set: the unpacking may stop at the buffer's
            // end. A set that fills the slot to the last byte is whole; only one the decoder
            // had to stop there was cut.
            bool cut = false;
            // The rooms are 0x2800, 0x1800 and 0x3800 bytes for slots 0 to 2, so the message below
            // can appear for slot 1 alone.
            EmuLzssDecode(kPackedBase + offset, EmuHostAddress(at), room, &cut);
            if (cut && room < 0x2000)
                std::fprintf(stderr, "[menu] background %d: graphics set %d unpacked up to the end of the buffer\n", b, set);
        }
    }
    const uint8_t map = R8(record + 3);
    if (map != 0xFF) {
        const uint32_t offset = R16(kMapPointers + 2u * (map & 0x7F));
        EmuLzssDecode(kPackedBase + offset, EmuHostAddress(buffer_ + 0x3000), kBackgroundBytes - 0x3000);
    }
    uint8_t* host = nullptr;
    const uint32_t span = std::min(EmuSpan(destination, &host), kBackgroundBytes);
    if (span != 0) std::memcpy(host, buffer_, span);
}

// Bits 4-15 of the flags are the palette's byte offset, and bit 1 marks a palette of 8 colours
// instead of 16; for those the upper half of the row stays as it was. Row 0 is colour 288, the
// third sprite palette, so rows 0 to 13 fit the 512 colours.
void MenuBestiaryPicture::CopyMonsterPalette(uint16_t graphics, int paletteRow) {
    const uint16_t flags = R16(kMonsterGraphics + 6u * graphics + 2);
    const int first = 288 + 16 * paletteRow;
    if (paletteBuffer == nullptr || first + 16 > 512) return;
    const uint32_t source = kMonsterGraphics + R16(kMonsterPaletteBase) + (flags & 0xFFF0u);
    CopyOut(source, reinterpret_cast<uint8_t*>(paletteBuffer + first), (flags & 2) != 0 ? 16 : 32);
}

// Unpacks one monster graphic into the staging area behind the parts already there and fills
// parts[index]. On failure tiles_ stays unchanged, which is how BuildPicture notices that the part
// is missing.
void MenuBestiaryPicture::BuildPart(uint16_t graphics, int index) {
    const uint32_t record = kMonsterGraphics + 6u * graphics;
    const uint16_t flags = R16(record + 2);
    const bool large = (flags & 1) != 0;
    const int grid = large ? 16 : 8;
    const int quadrants = large ? 4 : 1;
    uint8_t* staging = Video(kStaging + 32u * tiles_, quadrants * kQuadrantBytes);
    // A large part takes 256 tiles and a small one 64, so one large and three small parts (448)
    // fit the limit of 480, while a second large part (512) is refused.
    if (tiles_ + quadrants * 64 > kMaxStagedTiles || staging == nullptr) {
        std::fprintf(stderr, "[menu] bestiary picture: no room for the tiles of part %d; left out\n", index);
        return;
    }
    CopyMonsterPalette(graphics, palettes_);
    const uint32_t tiles = kMonsterTiles + 16u * R16(record);
    const uint32_t mask = kTileMasks + R16(record + 4);
    const uint32_t firstColumn = large ? 0x8000u : 0x80u;
    int next = 0, width = 0, rows = 0;
    for (int r = 0; r < grid; ++r) {
        const uint32_t bits = large ? R16(mask + 2u * r) : R8(mask + r);
        rows += bits != 0 ? 1 : 0;
        // Width is the number of filled tiles in a row, plus one if the leftmost column is empty.
        // Mask 0x3C in an 8-tile row gives 4 + 1 = 5, and with that as the widest row originX
        // becomes 60 - 20 = 40.
        width = std::max(width, std::popcount(bits) + ((bits & firstColumn) == 0 ? 1 : 0));
        for (int c = 0; c < grid; ++c) {
            // Tiles are stored quadrant by quadrant, 64 to each, to suit the 64 x 64 sprites. Row
            // 9, column 10 of a large picture is quadrant 3, tile 10, at byte 3 * 2048 + 320 =
            // 6464.
            uint8_t* tile = staging + ((r / 8) * 2 + c / 8) * kQuadrantBytes + ((r % 8) * 8 + c % 8) * 32;
            // The ROM holds just the tiles whose mask bit is set, so next advances for those
            // alone; counting an empty one would shift the rest of the picture. Empty tiles are
            // zeroed because the staging area still holds the previous picture.
            if ((bits & firstColumn >> c) != 0)
                CopyOut(tiles + 32u * next++, tile, 32);
            else
                std::memset(tile, 0, 32);
        }
    }
    const uint32_t rowFlags = kBestiaryTable[row].flags;
    // The first part sets the origin for the whole picture. With 8 filled rows, the low placement
    // gives y = 72, so the picture ends at 136, and the centred one gives 80 - 32 = 48.
    if (index == 0) {
        originX = static_cast<int16_t>(60 - width * 4);
        if ((rowFlags & kBestiaryPictureTop) != 0)
            originY = 24;
        else if ((rowFlags & kBestiaryPictureLow) != 0)
            originY = static_cast<int16_t>((17 - rows) * 8);
        else
            originY = static_cast<int16_t>(80 - rows * 4);
    }
    OamObject& o = parts[index];
    o = OamObject{};
    o.sprites = large ? kLargeSprites : kSmallSprites;
    // The offsets 2 and 96 match the targets of the queued copies: colour 288 is sprite palette 2,
    // and kSpriteTilesShown is object tile 96. Change them together.
    o.paletteOffset = static_cast<uint8_t>(palettes_ + 2);
    o.tileBase = static_cast<uint16_t>(tiles_ + 96);
    o.objFlags = 3;
    tiles_ += quadrants * 64;
    palettes_ += 1;
}

void MenuBestiaryPicture::BuildFromBackground50(uint16_t graphics) {
    CopyMonsterPalette(graphics, 0);
    LoadBackground(50, kStaging);
    uint8_t* staging = Video(kStaging, 4 * kQuadrantBytes);
    if (buffer_ == nullptr || staging == nullptr) return;
    // The tiles are gathered in buffer_ first because source and target share the staging area;
    // writing there directly would overwrite tiles still to be read. The mask 0x3FF keeps the tile
    // number and drops the flip and palette bits of the map entry.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const uint32_t tile = R16(kBackground50Map + 2u * (16 * r + c)) & 0x3FFu;
            CopyOut(kBackground50Tiles + 32 * tile, buffer_ + ((r / 8) * 2 + c / 8) * kQuadrantBytes + ((r % 8) * 8 + c % 8) * 32, 32);
        }
    std::memcpy(staging, buffer_, 4 * kQuadrantBytes);
    parts[0] = OamObject{};
    parts[0].sprites = kLargeSprites;
    parts[0].paletteOffset = 2;
    parts[0].tileBase = 96;
    parts[0].objFlags = 3;
    partCount = 1;
    tiles_ = 256;
    palettes_ = 1;
}

// Needs a valid row, since it indexes the table unchecked. The flags are tried in a fixed order
// (no picture, background 50, part set, single monster), and each way leaves in tiles_ and
// palettes_ how much the copies at the end must move.
void MenuBestiaryPicture::BuildPicture() {
    const uint32_t f = kBestiaryTable[row].flags;
    partCount = 0;
    tiles_ = 0;
    palettes_ = 0;
    markerShown = false;
    originX = originY = 0;
    int8_t dx[kParts] = {}, dy[kParts] = {};
    if ((f & kBestiaryNoPicture) != 0) {
        // Zeroed tiles are staged and copied like a picture, so that the previous monster's tiles
        // are cleared from sprite memory too.
        if (uint8_t* staging = Video(kStaging, 4 * kQuadrantBytes)) std::memset(staging, 0, 4 * kQuadrantBytes);
        tiles_ = 256;
        palettes_ = 1;
    } else if ((f & kBestiaryFromBackground50) != 0) {
        BuildFromBackground50(GraphicsOf(BestiaryRowMonster(row, form)));
    } else if ((f & kBestiaryPartSet) != 0) {
        const int set = static_cast<int>(f >> 8 & 0xFF);
        if (set >= static_cast<int>(std::size(kPartSets))) {
            Complain("part set", set);
        } else {
            const PartSet& s = kPartSets[set];
            for (int k = 0; k < s.count; ++k) {
                const PictureSlice& p = s.parts[k];
                const int built = tiles_;
                BuildPart(GraphicsOf(p.graphics), k);
                // AddSprites draws the first partCount parts without gaps, so the first one that
                // cannot be built ends the set.
                if (tiles_ == built) break;
                partCount = static_cast<uint8_t>(k + 1);
                dx[k] = p.dx;
                dy[k] = p.dy;
                parts[k].objFlags = p.priority;
                // BuildPart gives part k palette k + 2. A slice naming another palette is
                // redirected: the third slice of set 10 names 0 and so shares palette 2 with the
                // first part.
                if (k != 0 && p.palette != k) parts[k].paletteOffset = static_cast<uint8_t>(p.palette + 2);
            }
            if (s.highlighted != 0xFFFF && paletteBuffer != nullptr) {
                bool darkened[16] = {};
                for (int k = 0; k < partCount; ++k) {
                    const int p = parts[k].paletteOffset;
                    // Parts can share a palette, and the flag keeps it from being halved twice: in
                    // set 11 parts 0 and 2 both use palette 2. A channel at 31 becomes 15, not 7.
                    if (k == s.highlighted || p >= 16 || darkened[p]) continue;
                    darkened[p] = true;
                    for (uint16_t& colour : std::span(paletteBuffer + 256 + 16 * p, 16)) {
                        uint16_t out = 0;
                        for (int shift : {0, 5, 10}) out |= static_cast<uint16_t>(std::min((colour >> shift & 31) * 50 / 100, 31) << shift);
                        colour = out;
                    }
                }
            }
        }
    } else {
        const int built = tiles_;
        BuildPart(GraphicsOf(BestiaryRowMonster(row, form)), 0);
        partCount = tiles_ != built ? 1 : 0;
    }
    if ((f & kBestiaryMirrored) != 0)
        for (OamObject& o : parts) o.objFlags |= OamObject::kMirrorX;

    int scrollX = 0, scrollY = 0;
    // The same byte numbers the part set, the position entry and the marker entry, so a row that
    // combines a part set with one of the others uses one number for both.
    const int entry = static_cast<int>(f >> 8 & 0xFF);
    // A shift of 172 scrolls to 84 and one of -24 to 280. Rows with neither flag, or with an entry
    // out of range, scroll to 0.
    auto scroll = [](int16_t shift) { return shift == kKeep ? 0 : (256 - shift) & 0xFFFF; };
    if ((f & kBestiaryPosition) != 0) {
        if (entry < static_cast<int>(std::size(kPositionTable))) {
            const Position& a = kPositionTable[entry];
            if (a.x != kKeep) originX = a.x;
            if (a.y != kKeep) originY = a.y;
            scrollX = scroll(a.shiftX);
            scrollY = scroll(a.shiftY);
        } else {
            Complain("position entry", entry);
        }
    } else if ((f & kBestiaryMarker) != 0) {
        if (entry < static_cast<int>(std::size(kMarkerTable))) {
            const Position& b = kMarkerTable[entry];
            scrollX = scroll(b.shiftX);
            scrollY = scroll(b.shiftY);
            markerShown = true;
            markerX = static_cast<uint8_t>(b.x);
            markerY = static_cast<uint8_t>(b.y);
        } else {
            Complain("marker entry", entry);
        }
    }
    for (int k = 0; k < kParts; ++k) {
        parts[k].x = static_cast<int16_t>(originX + dx[k]);
        parts[k].y = static_cast<int16_t>(originY + dy[k]);
    }
    scrollRecords[0].value = static_cast<uint16_t>(scrollX);
    scrollRecords[1].value = static_cast<uint16_t>(scrollY);
    Queue(&scrollTask);
    // The shown tiles change when the queued task runs, so the staging area must stay untouched
    // until then. Byte 0x240 of palette memory, used below, is colour 288.
    spriteTileCopy.Set(EmuMemory::Vram() + (kSpriteTilesShown - kEmuVramBase), EmuMemory::Vram() + (kStaging - kEmuVramBase),
                       32u * tiles_);
    Queue(&spriteTileCopy);
    if (paletteBuffer != nullptr) {
        spritePaletteCopy.Set(EmuMemory::Palette() + 0x240, paletteBuffer + 288, 32u * palettes_);
        Queue(&spritePaletteCopy);
    }
}

void MenuBestiaryPicture::LoadEntryData() {
    entryMonster = BestiaryRowMonster(row, form);
    for (uint32_t i = 0; i < sizeof record; ++i) record[i] = R8(kMonsterRecords + 32u * entryMonster + i);
    for (uint32_t i = 0; i < 4; ++i) items[i] = R8(kMonsterItems + 4u * entryMonster + i);
    for (const auto& t : kThirdItems)
        if (t.monster == entryMonster) items[2] = t.item;
}

// Answers 1 when a new row was loaded, otherwise 0, also after kNoRow. Clearing with kNoRow
// forgets row and background as well, so that selecting the same row again rebuilds everything.
int MenuBestiaryPicture::SelectRow(uint16_t newRow) {
    if (newRow == kNoRow) {
        row = kNoRow;
        background = kNoBackground;
        partCount = 0;
        markerShown = false;
        return 0;
    }
    if (newRow >= kBestiaryRows || newRow == row) return 0;
    row = newRow;
    // The form must be reset before the two loads below, which both read row and form; a form left
    // from a larger group need not exist in this row.
    form = 0;
    BestiaryMarkViewed(row);
    LoadEntryData();
    // BuildPicture and LoadBackground both use buffer_ as scratch space. Each copies its result
    // out before returning, so they may follow one another but must not be interleaved.
    BuildPicture();
    const uint8_t wanted = kBestiaryTable[row].background;
    if (wanted != background) {
        LoadBackground(wanted, kBackgroundStage);
        auto* map = reinterpret_cast<uint16_t*>(EmuMemory::Vram() + (kBackgroundMap - kEmuVramBase));
        // The staged map is changed in place, source and target being the same, before the copy of
        // the whole stage is queued.
        MenuBlitMapEntries(map, 0, 0, 32, map, 0, 0, 32, 32, 20, 128, 9);
        backgroundCopy.Set(EmuMemory::Vram() + (kBackgroundShown - kEmuVramBase),
                           EmuMemory::Vram() + (kBackgroundStage - kEmuVramBase), kBackgroundBytes);
        Queue(&backgroundCopy);
        if (paletteBuffer != nullptr) {
            backgroundPaletteCopy.Set(EmuMemory::Palette() + 0xC0, paletteBuffer + 96, 0x60);
            Queue(&backgroundPaletteCopy);
        }
        background = wanted;
    }
    formCount = static_cast<uint8_t>(BestiaryFormCount(row));
    return 1;
}

int MenuBestiaryPicture::ChangeForm(int delta) {
    if (row == kNoRow) return 0;
    // The form stops at either end instead of wrapping: form 0 with delta -1 stays 0 and answers
    // 0. This relies on formCount being at least 1, as clamp needs ordered bounds.
    const int wanted = std::clamp(form + delta, 0, formCount - 1);
    if (wanted == form) return 0;
    form = static_cast<uint16_t>(wanted);
    // Rows without the group flag keep their picture. The background belongs to the row, not the
    // form, so it is not loaded again.
    if ((kBestiaryTable[row].flags & kBestiaryGroupRow) != 0) BuildPicture();
    LoadEntryData();
    return 1;
}

void MenuBestiaryPicture::AddSprites(OamBuffer& oam) const {
    for (int k = 0; k < partCount; ++k) oam.AddSprites(parts[k]);
}
