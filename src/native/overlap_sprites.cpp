// Layer-2 front tiles shown as sprites where layer 1's front tiles take their place in the
// combined priority map.
#include "native/overlap_sprites.h"

#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "wram/native.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// Builds 16 x 16 sprite images for layer-2 metatiles that coincide with marked layer-1 tiles, and
// places them as entries of a sprite list. The reset empties the tables, then the scan walks both
// layer maps in step and has images built for the matches it finds. A build leaves one packed word
// in the image table, which placing later reads for the tile, the palettes and the empty
// quadrants. Build, placing and palette copy share the palette map, so a fresh scan needs the
// reset first.
constexpr uint32_t kObjTiles = 0x06010000;
constexpr uint32_t kBgTiles = 0x06000000;
constexpr uint32_t kFirstImageTile = 0x210;
constexpr uint32_t kFirstOverlapPalette = 10;  // sprite palettes 10-15 stand for background ones
constexpr uint32_t kOverlapPalettes = 6;
constexpr uint32_t kSingleImage = 0x40000000u;
constexpr uint32_t kTileMask = 0x3FF;
constexpr uint32_t kBgPalettes = 0x05000100;   // background palette 8
constexpr uint32_t kObjPalettes = 0x05000200;
constexpr uint16_t kMap375 = 375, kMap397 = 397;

uint32_t ImageWord(uint32_t m) { return EmuMapRead32(wram::kOverlapImageTable + 4 * (m & 0xFF)); }
uint8_t PaletteMap(uint32_t p) { return EmuMapRead8(wram::kOverlapPaletteMap + (p & 7)); }

// Layer-2 formation words and quadrant flags of metatile m.
void Layer2Metatile(uint32_t m, uint16_t words[4], uint8_t flags[4]) {
    for (uint32_t q = 0; q < 4; ++q) {
        // Each quadrant has a table of its own, 256 halfwords of tiles and 256 flag bytes:
        // quadrant 2 of metatile 5 is at 0x40A and 0x205.
        words[q] = EmuMapRead16(wram::kQuadrantTileTables1 + 0x200 * q + 2 * (m & 0xFF));
        flags[q] = EmuMapRead8(wram::kMetatilePriority1 + 256 * q + (m & 0xFF));
    }
}

bool Marked(uint32_t setBase, uint32_t flagBase, uint32_t q, uint32_t m) {
    return EmuMapRead8(flagBase + 256 * q + m) != 0 && (EmuMapRead16(setBase + 0x200 * q + 2 * m) & kTileMask) != 0;
}

void WriteEntry(int index, uint32_t x, uint32_t y, uint32_t size, uint32_t tileWord) {
    const uint32_t entry = wram::kOverlapSpriteList + 8 * static_cast<uint32_t>(index);
    // The value 0x8000 here marks a free entry, so a placed image must never have that x.
    EmuMapWrite16(entry, x & 0xFFFF);
    EmuMapWrite16(entry + 2, y & 0xFFFF);
    EmuMapWrite16(entry + 4, size);
    EmuMapWrite16(entry + 6, tileWord & 0xFFFF);
}

}  // namespace

extern "C" {

void NFldClearOverlapSpriteList() {
    for (uint32_t i = 0; i < kOverlapEntries; ++i) {
        EmuMapWrite32(wram::kOverlapSpriteList + 8 * i, 0x00008000);
        EmuMapWrite32(wram::kOverlapSpriteList + 8 * i + 4, 0x00008000);
    }
}

void NFldResetOverlapSprites() {
    NFldClearOverlapSpriteList();
    for (uint32_t m = 0; m < 256; ++m) EmuMapWrite32(wram::kOverlapImageTable + 4 * m, kOverlapNoImage);
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(wram::kOverlapImageCount.address + i, 0);
    const FieldDisplayModesState& modes = FieldDisplayModes;
    if (!modes.separatePriorityMaps && modes.layer1PriorityOn && modes.layer2PriorityOn) NFldScanOverlapMetatiles();
}

void NFldScanOverlapMetatiles() {
    uint32_t n = 0;
    uint16_t words[4];
    uint8_t flags[4];
    const uint16_t map = wram::kFieldMapNumber.Get();
    if (map == kMap375 || map == kMap397) {
        const uint32_t m = map == kMap375 ? 50 : 120;
        Layer2Metatile(m, words, flags);
        n = NFldMakeOverlapImage(0, m, words, flags);
    }
    // The masks are size minus one: they wrap the positions and give the last row and column of
    // the walk. The walk covers layer 2 once, while layer 1 wraps by its own masks and so repeats
    // when it is smaller.
    const uint8_t w1 = wram::kLayer0WidthMask.Get(), h1 = wram::kLayer0HeightMask.Get();
    const uint8_t w2 = wram::kLayer1WidthMask.Get(), h2 = wram::kLayer1HeightMask.Get();
    uint8_t y1 = 0, y2 = 0;
    for (uint32_t r = 0; r <= h2 && n < kOverlapMaxImages; ++r) {
        uint8_t x1 = 0, x2 = 0;
        for (uint32_t c = 0; c <= w2 && n < kOverlapMaxImages; ++c) {
            const uint32_t m1 = EmuMapRead8(wram::kLayerMap0 + 256u * y1 + x1);
            const uint32_t m2 = EmuMapRead8(wram::kLayerMap1 + 256u * y2 + x2);
            if ((EmuMapRead8(wram::kTileProperties2 + m1) & 0x80) != 0) {
                bool both = false;
                // The same quadrant must be marked in both layers; marks in different quadrants do
                // not overlap on screen and need no sprite.
                for (uint32_t q = 0; q < 4 && !both; ++q)
                    both = Marked(wram::kQuadrantTileTables, wram::kTileFlagBytes, q, m1) &&
                           Marked(wram::kQuadrantTileTables1, wram::kMetatilePriority1, q, m2);
                if (both) {
                    Layer2Metatile(m2, words, flags);
                    n = NFldMakeOverlapImage(n, m2, words, flags);
                }
            }
            x1 = (x1 + 1) & w1;
            x2 = (x2 + 1) & w2;
        }
        y1 = (y1 + 1) & h1;
        y2 = (y2 + 1) & h2;
    }
}

uint32_t NFldMakeOverlapImage(uint32_t n, uint32_t m, const uint16_t words[4], const uint8_t flags[4]) {
    m &= 0xFF;
    // A metatile met again keeps its first image, so n counts distinct images and the scan may
    // call this for every match.
    if (ImageWord(m) != kOverlapNoImage || n >= kOverlapMaxImages) return n;
    uint32_t tiles[4], palettes[4];
    for (uint32_t q = 0; q < 4; ++q) {
        tiles[q] = flags[q] != 0 ? words[q] & kTileMask : 0;
        palettes[q] = (words[q] >> 12) & 7;
    }
    // Only sprite palettes 10-15 stand for background palettes: a metatile that would need
    // a seventh gets no image (it would otherwise show in sprite palette 0).
    uint8_t wanted = 0;
    for (uint32_t q = 0; q < 4; ++q)
        if (tiles[q] != 0 && PaletteMap(palettes[q]) == 0) wanted |= static_cast<uint8_t>(1u << palettes[q]);
    // The count is of sprite palettes handed out, not of images. With 5 in use and two new ones
    // wanted, 5 + 2 exceeds 6 and the metatile is refused. The test precedes all writes, so a
    // refusal leaves tiles, map and count as they were.
    if (wram::kOverlapImageCount.Get() + static_cast<uint32_t>(__builtin_popcount(wanted)) > kOverlapPalettes) return n;

    // Eight images share two rows of 32 tiles, the lower halves 32 tiles after the upper ones:
    // image 9 starts at 0x210 + 64 + 2 = 0x252.
    const uint32_t t = kFirstImageTile + 64 * (n >> 3) + 2 * (n & 7);
    uint32_t empty = 0;
    for (uint32_t q = 0; q < 4; ++q) {
        NFldCopyTileFlipped(kBgTiles + 32 * tiles[q], kObjTiles + 32 * (t + (q & 1) + 32 * (q >> 1)), words[q]);
        if (tiles[q] == 0) {
            empty |= 1u << q;
            continue;
        }
        if (PaletteMap(palettes[q]) == 0) {
            const uint8_t count = wram::kOverlapImageCount.Get();
            EmuMapWrite8(wram::kOverlapPaletteMap + palettes[q], kFirstOverlapPalette + count);
            wram::kOverlapImageCount.Set(count + 1);
        }
    }
    const auto same = [&](uint32_t a, uint32_t b) {
        return (empty >> a & 1) != 0 || (empty >> b & 1) != 0 || palettes[a] == palettes[b];
    };
    // All pairs are compared because an empty quadrant matches anything: with palettes 2, empty,
    // 3, neighbours agree but the first and third do not.
    bool one = true;
    for (uint32_t a = 0; a < 4; ++a)
        for (uint32_t b = a + 1; b < 4; ++b) one = one && same(a, b);
    uint32_t word;
    if (one) {
        uint32_t p = palettes[0];
        // The palette comes from the first quadrant that is not empty, since an empty one's
        // palette says nothing about the image.
        if (empty & 1) p = (empty & 2) == 0 ? palettes[1] : ((empty & 4) != 0 ? palettes[3] : palettes[2]);
        word = kSingleImage | p << 10 | t;
    } else {
        // Four palettes of three bits start at bit 10 and the empty flags at bit 22, clear of the
        // two marks in bits 30 and 31.
        word = empty << 22 | palettes[3] << 19 | palettes[2] << 16 | palettes[1] << 13 | palettes[0] << 10 | t;
    }
    EmuMapWrite32(wram::kOverlapImageTable + 4 * m, word);
    return n + 1;
}

void NFldCopyTileFlipped(uint32_t source, uint32_t destination, uint32_t word) {
    uint8_t tile[32], out[32];
    for (uint32_t i = 0; i < 32; ++i) tile[i] = EmuMapRead8(source + i);
    for (uint32_t row = 0; row < 8; ++row) {
        const uint32_t from = (word & 0x800) != 0 ? 7 - row : row;
        for (uint32_t b = 0; b < 4; ++b) {
            uint8_t v = tile[4 * from + b];
            // A byte holds two pixels, so mirroring a row reverses its four bytes and also swaps
            // the halves of each.
            if ((word & 0x400) != 0) {
                v = tile[4 * from + 3 - b];
                v = static_cast<uint8_t>(v << 4 | v >> 4);
            }
            out[4 * row + b] = v;
        }
    }
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(destination + i, out[i]);
}

int NFldFindFreeOverlapEntry() {
    for (uint32_t i = 0; i < kOverlapEntries; ++i)
        if (EmuMapRead16(wram::kOverlapSpriteList + 8 * i) == 0x8000) return static_cast<int>(i);
    return -1;
}

void NFldAddOverlapSprites(uint32_t m, uint32_t x, uint32_t y) {
    const uint32_t c = ImageWord(m);
    if ((c & 0x80000000u) != 0) return;
    // A higher number lies further back. The cap keeps the value in its two bits; 4 would spill
    // into the palette field at bit 12.
    const uint32_t prio = std::min<uint32_t>(FieldDisplayModes.fieldLayerPriority[3] + 1u, 3u);
    if ((c & kSingleImage) != 0) {
        const int entry = NFldFindFreeOverlapEntry();
        if (entry < 0) return;
        WriteEntry(entry, 16 * x, 16 * y, 0x4000, (c & kTileMask) | prio << 10 | PaletteMap(c >> 10) << 12);
        return;
    }
    for (uint32_t q = 0; q < 4; ++q) {
        if ((c >> (22 + q) & 1) != 0) continue;
        const int entry = NFldFindFreeOverlapEntry();
        // With the list full the remaining quadrants are dropped, and those already placed stay.
        if (entry < 0) return;
        const uint32_t tile = (c & kTileMask) + (q & 1) + 32 * (q >> 1);
        WriteEntry(entry, 16 * x + 8 * (q & 1), 16 * y + 8 * (q >> 1), 0,
                   tile | prio << 10 | PaletteMap(c >> (10 + 3 * q)) << 12);
    }
}

void NFldCopyOverlapPalettes() {
    for (uint32_t p = 0; p < 8; ++p) {
        const uint32_t s = PaletteMap(p);
        if (s == 0) continue;
        // Background palette 9 is p = 1; if it maps to 10, the copy runs from 0x05000120 to
        // 0x05000340. Later background changes reach the sprites only through another call.
        for (uint32_t i = 0; i < 32; i += 4) EmuMapWrite32(kObjPalettes + 32 * s + i, EmuMapRead32(kBgPalettes + 32 * p + i));
    }
}

}  // extern "C"
