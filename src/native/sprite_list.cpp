// The field sprite list frame: clear, overlap sprites, conversion of the game's sprite
// table, the map's fix and pass, masks, the sort by priority and the copy to OAM.
#include "native/sprite_list.h"

#include <cstring>

#include "machine/memory_map.h"
#include "native/sprite_table.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "machine/display_regs.h"
#include "render/obj_tile_images.h"
#include "wram/field.h"
#include "wram/native.h"

// Refills a 128-entry sprite list in work RAM and copies it to OAM. A write cursor, held as an
// emulated address, runs from NFldPlaceOverlapSprites into NFldConvertFieldSprites, so overlap
// sprites take the first entries and game sprites follow in table order until the list is full.
// The priority passes get the converted range alone, while masks and sort work from the list start
// to the cursor. The masks look at earlier entries, so they must come before the sort, which moves
// them.
const uint8_t kSpritePriorityMap[4][4] = {{3, 3, 2, 1}, {1, 1, 2, 3}, {3, 3, 2, 2}, {1, 1, 1, 1}};
// The column is the size bit from the high table, the value goes to attr1 bits 14-15: row 3 gives
// 16 x 16 or 32 x 32 for square sprites.
const uint8_t kSpriteSizePairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
// Two bits per game sprite: 2 for sprites 3-7 (palette and priority rule), 1 for 56-59
// and 104-107 (window sprites).
const uint16_t kSpriteSpecialCodes[16] = {0xAA80, 0, 0, 0, 0, 0, 0, 0x0055, 0, 0, 0, 0, 0, 0x0055, 0, 0};

namespace {

// Four 1 KB buckets of the sort by priority, one after the other, in the scratch area that
// the ending's final picture also stages in.
constexpr uint32_t kSpriteSortBuckets = ::kEmuFinalStaging;

constexpr uint32_t kGameSpriteTable = 0x02000300;
constexpr uint32_t kGameSpriteHighTable = 0x02000500;
constexpr uint8_t kGameSpriteHidden = 0xEF;
constexpr uint32_t kOverlapListEntries = 32;
constexpr uint16_t kOverlapFree = 0x8000;
// Object-tile block 30 carries this tag while slot 146 holds the map's high-resolution
// tile sheet; overlap sprites would then draw over tiles that already show the front parts.
constexpr int kHiResTileSheetTag = 146;
constexpr int kOverlapTagBlock = 30;
constexpr uint16_t kClearedAttr0 = 0x00E0;

FieldOamEntry* Entries() { return reinterpret_cast<FieldOamEntry*>(EmuMemory::WorkRam() + (wram::kFieldOamBuffer - kEmuWorkRamBase)); }

// Layer-2 scroll latches (the game's BG2HOFS and BG2VOFS).
uint16_t Layer2ScrollH() { return EmuPpuRegisters.scroll[4]; }
uint16_t Layer2ScrollV() { return EmuPpuRegisters.scroll[5]; }

}  // namespace

FieldOamEntry* FieldOamAt(uint32_t address) {
    return reinterpret_cast<FieldOamEntry*>(EmuMemory::WorkRam() + (address - kEmuWorkRamBase));
}

extern "C" {

uint32_t NFldPlaceOverlapSprites(uint32_t first) {
    uint32_t out = first;
    // World position seven map tiles up and left of the layer's tile. The distance test below is
    // unsigned, so one comparison covers both sides: for tile 20, cx is 208, x from 208 to 448
    // stays, and 200 wraps to 65528 and is freed.
    const uint16_t cx = static_cast<uint16_t>((wram::kLayer2TileX.Get() - 7) * 16);
    const uint16_t cy = static_cast<uint16_t>((wram::kLayer2TileY.Get() - 7) * 16);
    const bool suppressed = GfxGetObjBlockTag(kOverlapTagBlock) == kHiResTileSheetTag;
    const uint16_t h = Layer2ScrollH(), v = Layer2ScrollV();
    for (uint32_t i = 0; i < kOverlapListEntries; ++i) {
        const uint32_t at = wram::kOverlapSpriteList + 8 * i;
        const uint16_t x = EmuMapRead16(at);
        if (x == kOverlapFree) continue;
        const uint16_t y = EmuMapRead16(at + 2);
        if (static_cast<uint16_t>(x - cx) > 240 || static_cast<uint16_t>(y - cy) > 240) {
            EmuMapWrite16(at, kOverlapFree);
            continue;
        }
        const uint32_t sx = static_cast<uint32_t>(x - h) & 0x1FF;
        const uint32_t sy = static_cast<uint32_t>(y - v) & 0x1FF;
        // The accepted range reaches just past the 240 x 160 screen: sx 0 is stored as 0x1F8 (-8),
        // sy 16 as 0xF0 (-16). Entries skipped here stay in the overlap list.
        if (sx > 248 || sy < 16 || sy > 192 || suppressed) continue;
        if (out >= kFieldOamBufferEnd) continue;  // the list is full; far entries are still freed
        FieldOamEntry* e = FieldOamAt(out);
        e->attr0 = static_cast<uint16_t>((sy - 32) & 0xFF);
        e->attr1 = static_cast<uint16_t>(((sx - 8) & 0x1FF) | EmuMapRead16(at + 4));
        e->attr2 = EmuMapRead16(at + 6);
        e->attr3 = 0;
        out += 8;
    }
    return out;
}

uint32_t NFldConvertFieldSprites(uint32_t first) {
    // Selectors without a table row take row 0 and pair 0, as the machine's own
    // conversion does.
    const uint32_t mode = EmuObjSizeSelect;
    // The index is the game's priority, the result the handheld's, where 0 is in front: row 0
    // turns 3 into 1 and 0 into 3. No row yields 0, which leaves that value to later rules.
    const uint8_t* remap = kSpritePriorityMap[mode < 4 ? mode : 0];
    const uint32_t select = ppu::kObsel.Get() >> 5;
    const uint8_t* sizes = kSpriteSizePairs[select < 6 ? select : 0];
    const bool windowSprites = FieldDisplayModes.fieldWindowSpritesOn != 0;
    const bool altPalette = (EmuMapRead8(wram::kEventTimers) & 0x40) != 0;

    const uint8_t* table = EmuMemory::WorkRam() + (kGameSpriteTable - kEmuWorkRamBase);
    uint32_t out = first;
    for (uint32_t g = 0; g < 16 && out < kFieldOamBufferEnd; ++g) {
        uint32_t high = EmuMapRead16(kGameSpriteHighTable + 2 * g);
        uint32_t special = kSpriteSpecialCodes[g];
        // The shifts belong to the loop header so that the continue for a hidden sprite still
        // moves both words on to the next sprite's two bits.
        for (uint32_t k = 0; k < 8; ++k, high >>= 2, special >>= 2) {
            if (out >= kFieldOamBufferEnd) break;
            const uint32_t n = 8 * g + k;
            const uint8_t* s = table + 4 * n;
            if (s[1] == kGameSpriteHidden) continue;
            const uint32_t w1 = s[2] | (s[3] << 8);
            // The high bit is worth -256, and 8 more comes off to centre 256 columns on 240: a
            // byte of 4 gives -4, stored as 0x1FC.
            const uint32_t x = (s[0] - 256 * (high & 1) - 8) & 0x1FF;
            uint32_t y = (s[1] - 31u) & 0xFF;
            // Tile rows are 16 wide in the game and 32 wide here, so the row part doubles and the
            // column stays: 0x123 becomes 0x243.
            uint32_t tile = ((w1 & 0x1F0) * 2) | (w1 & 0x0F);
            const uint32_t flips = w1 >> 14;
            uint32_t palette = (w1 >> 9) & 7;
            uint32_t priority = remap[(w1 >> 12) & 3];
            uint32_t size = sizes[(high >> 1) & 1];
            uint16_t attr3 = 0;
            switch (special & 3) {
                case 1:
                    if (windowSprites) {
                        y |= 0x0800;
                        attr3 = kFieldOamExcluded;
                    } else {
                        y = kClearedAttr0;
                    }
                    break;
                case 2:
                    if (altPalette) palette = 8;
                    priority = 1;
                    break;
                default:
                    break;
            }
            // A bound image takes the game sprite number as its tile, which serves as binding
            // index, and gets shape 3 with size 3, the bits IsBoundImage tests. The index still
            // holds after the sort moves the entry.
            if (GfxGetObjTileSlot(static_cast<int>(n)) >= 0) {
                tile = n;
                size = 3;
                y |= 0xC000;
            }
            FieldOamEntry* e = FieldOamAt(out);
            e->attr0 = static_cast<uint16_t>(y);
            e->attr1 = static_cast<uint16_t>(((size * 4 + flips) << 12) | x);
            e->attr2 = static_cast<uint16_t>(((palette * 4 + priority) << 10) | tile);
            e->attr3 = attr3;
            out += 8;
        }
    }

    const uint8_t type = FieldDisplayModes.fieldSpriteFixType;
    if (type >= 7 && type <= 49) {
        NFldApplySpriteReorderFix(first, out);
        NFldApplySpritePriorityFix(first, out);
    }
    NFldRunSpritePass(first, out);
    return out;
}

uint32_t NFldSortSpritesByPriority(uint32_t end) {
    if (end <= wram::kFieldOamBuffer) return end;
    if (end > kFieldOamBufferEnd) end = kFieldOamBufferEnd;
    FieldOamEntry* list = Entries();
    const uint32_t count = (end - wram::kFieldOamBuffer) / 8;
    FieldOamEntry* buckets[4];
    uint32_t used[4] = {0, 0, 0, 0};
    // Each bucket has 0x400 bytes, room for 128 entries of 8, so even a full list of one priority
    // fits.
    for (uint32_t p = 0; p < 4; ++p) buckets[p] = FieldOamAt(kSpriteSortBuckets + 0x400 * p);
    for (uint32_t i = 0; i < count; ++i) {
        const int p = OamPriority(list[i]);
        buckets[p][used[p]++] = list[i];
    }
    FieldOamEntry* out = list;
    for (uint32_t p = 0; p < 4; ++p) {
        std::memcpy(out, buckets[p], used[p] * sizeof(FieldOamEntry));
        out += used[p];
    }
    return end;
}

void NFldBuildSpriteList() {
    FieldOamEntry* list = Entries();
    for (uint32_t i = 0; i < kFieldOamEntryCount; ++i) list[i] = {kClearedAttr0, 0, kClearedAttr0, 0};
    uint32_t end = NFldPlaceOverlapSprites(wram::kFieldOamBuffer);
    end = NFldConvertFieldSprites(end);
    NFldBuildSpriteMasks(end);
    NFldSortSpritesByPriority(end);
    std::memcpy(EmuMemory::Oam(), list, 8 * kFieldOamEntryCount);
}

}  // extern "C"
