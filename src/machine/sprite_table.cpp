#include "machine/sprite_table.h"

#include <cstdio>
#include <cstring>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_sprites.h"
#include "render/obj_tile_images.h"

extern "C" {
// Selects the priority remap of the sprite-table conversion; the machine reset sets 0.
uint32_t EmuObjSizeSelect = 0;
EmuSpriteListsState EmuSpriteLists = {};
}

namespace {

constexpr uint32_t kSpriteCount = 128;
constexpr uint32_t kHighTable = 512;  // offset of the high bits in the console table
constexpr EmuByte kObsel{0x03007101};  // $2101: size select in bits 5-7
constexpr EmuByte kFieldSpriteFlags{0x02001188};

constexpr uint16_t kHidden = 0x0200;     // attribute 0 of an entry that is not shown
constexpr uint16_t kSemiTransparent = 0x0400;
constexpr uint16_t kObjWindow = 0x0800;
constexpr uint16_t kBoundImage = 0xC000;  // shape and size 3: drawn from a bound picture
constexpr uint16_t kBelowPicture = 176;   // a line below the handheld picture

// Handheld size codes of the small and the large console size, by size select 0-5.
constexpr uint8_t kSizePairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

// Console priority 0-3 to handheld priority, by EmuObjSizeSelect.
constexpr uint8_t kPriorityRemap[4][4] = {{3, 3, 2, 1}, {1, 3, 2, 1}, {3, 3, 2, 2}, {3, 3, 1, 1}};

// Handheld entry i of the sprite table.
uint8_t* Oam(uint32_t i) { return EmuMemory::Oam() + 8 * i; }

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Reports a selector read from memory that names no table row, once per kind.
void ReportBadSelector(const char* what, uint32_t value, bool& reported) {
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "[emu] sprite conversion: %s %u names no table row; row 0 is used\n", what, value);
}

const uint8_t* SizePair() {
    static bool reported = false;
    const uint32_t select = kObsel.Get() >> 5;
    if (select >= 6) {
        ReportBadSelector("size select", select, reported);
        return kSizePairs[0];
    }
    return kSizePairs[select];
}

const uint8_t* PriorityRemap() {
    static bool reported = false;
    if (EmuObjSizeSelect >= 4) {
        ReportBadSelector("priority remap", EmuObjSizeSelect, reported);
        return kPriorityRemap[0];
    }
    return kPriorityRemap[EmuObjSizeSelect];
}

struct Converted {
    bool shown;
    uint16_t attr0, attr1, attr2;
};

bool In(uint32_t i, uint32_t first, uint32_t last) { return i >= first && i <= last; }

// One console entry turned into handheld attributes by the general rules.
Converted ConvertEntry(uint32_t source, uint32_t i, uint8_t mode, const uint8_t* sizes, const uint8_t* remap) {
    const uint32_t entry = source + 4 * i;
    const uint32_t y = EmuMapRead8(entry + 1);
    if (y >= 208 && y <= 239) return {false, kHidden, 0, 0};

    const uint32_t high = EmuMapRead8(source + kHighTable + i / 4) >> (2 * (i % 4));
    const uint32_t xRaw = EmuMapRead8(entry) + 256 * (high & 1);
    const uint32_t attr = EmuMapRead8(entry + 3);
    const uint32_t size = sizes[(high >> 1) & 1];
    const uint32_t tile9 = EmuMapRead8(entry + 2) | (attr & 1) << 8;
    const uint32_t tile = (tile9 & 0x1F0) * 2 | (tile9 & 0x0F);
    uint32_t palette = (attr >> 1) & 7;
    uint32_t priority = remap[(attr >> 4) & 3];
    const uint32_t flips = ((attr >> 6) & 3) << 12;

    uint32_t x = xRaw - 8, yOut = y - 31;
    uint32_t flags = 0;
    bool below = false;  // y := 176: attribute 0 becomes 176, without mode flags
    auto setBelow = [&] {
        below = true;
        flags = 0;
    };
    // Screen modes 3 and 4 share their placement.
    auto yMode34 = [&] { return (i == 2 || i == 3 || In(i, 20, 51)) ? y - 48 : (i < 52 ? y - 32 : y - 30); };

    switch (mode) {
        case 1:
            if (In(i, 58, 61) || In(i, 102, 105)) flags |= kObjWindow;
            if ((kFieldSpriteFlags.Get() & 0x40) && In(i, 5, 9)) palette = 8;
            break;
        case 2:
            yOut = y - 32;
            if (palette == 4) flags |= kSemiTransparent;
            if (In(i, 4, 19)) flags |= kSemiTransparent;
            if (i <= 1) priority = 0;
            break;
        case 3:
        case 4:
            yOut = yMode34();
            if (palette == 4)
                flags |= kSemiTransparent;
            else if (palette == 3)
                priority = 2;
            if (In(i, 4, 19)) flags |= kSemiTransparent;
            if (i <= 1) priority = 0;
            if (mode == 4 && In(i, 20, 50)) priority = 0;
            break;
        case 5:
            yOut = y - 32;
            if (palette == 3 || palette == 4) flags |= kSemiTransparent;
            if (i >= 52) setBelow();
            if (i <= 1 || In(i, 4, 19)) {
                priority = 3;
                setBelow();
            }
            if (In(i, 20, 50)) priority = 0;
            break;
        case 7:
            x = xRaw;
            yOut = y - 7;
            break;
        case 9:
            yOut = y - 48;
            if (palette == 4)
                flags |= kSemiTransparent;
            else if (palette == 3)
                setBelow();
            if (In(i, 20, 50)) priority = 0;
            break;
        case 11:
            yOut = y - 48;
            if (i == 2 || i == 3)
                priority = 0;
            else
                priority = In(i, 20, 50) ? 0 : 3;
            break;
        case 12:
            yOut = y - 48;
            break;
        case 13:
            yOut = y - 48;
            if (In(i, 4, 19)) {
                priority = 3;
                setBelow();
            } else {
                priority = 0;
            }
            break;
        case 15:
            yOut = y - 48;
            if (palette == 2) {
                priority = 0;
            } else if (palette == 1) {
                priority = 2;
            } else {
                priority = 3;
                setBelow();
            }
            break;
        default:
            break;
    }

    Converted c;
    c.shown = true;
    c.attr0 = static_cast<uint16_t>(below ? kBelowPicture : ((yOut & 0xFF) | flags));
    c.attr1 = static_cast<uint16_t>((x & 0x1FF) | flips | size << 14);
    c.attr2 = static_cast<uint16_t>(tile | (priority & 3) << 10 | (palette & 15) << 12);
    return c;
}

void ConvertGeneral(uint32_t source, uint8_t mode) {
    // Field mode: entries 108-115 at the console's front priority step back by one,
    // unless parked at (0xEF, 0xEF).
    if (mode == 1) {
        for (uint32_t i = 108; i <= 115; ++i) {
            const uint32_t entry = source + 4 * i;
            if (EmuMapRead8(entry) == 0xEF && EmuMapRead8(entry + 1) == 0xEF) continue;
            const uint32_t attr = EmuMapRead8(entry + 3);
            if ((attr & 0x30) == 0x30) EmuMapWrite8(entry + 3, (attr & ~0x30u) | 0x20);
        }
    }
    const uint8_t* sizes = SizePair();
    const uint8_t* remap = PriorityRemap();
    for (uint32_t i = 0; i < kSpriteCount; ++i) {
        const Converted c = ConvertEntry(source, i, mode, sizes, remap);
        uint8_t* e = Oam(i);
        if (!c.shown) {
            // Attributes 2 and 3 keep what they held.
            Put16(e, kHidden);
            Put16(e + 2, 0);
            continue;
        }
        uint16_t a0 = c.attr0, a1 = c.attr1, a2 = c.attr2;
        if (GfxGetObjTileSlot(static_cast<int>(i)) >= 0) {
            a0 |= kBoundImage;
            a1 |= kBoundImage;
            a2 = static_cast<uint16_t>((a2 & ~0x3FFu) | i);
        }
        Put16(e, a0);
        Put16(e + 2, a1);
        Put16(e + 4, a2);
        Put16(e + 6, 0);
    }
}

// Where the battle's sprites ended in the previous frame; entries beyond are hidden.
uint32_t g_battleEnd = kSpriteCount;

void ConvertBattle(uint32_t source) {
    // The prepared entries open the table.
    if (const uint32_t prepared = NBtlPointerSprites()) {
        const uint32_t saved = EmuBiosAddrMapped;
        EmuBiosAddrMapped = 0;
        EmuBiosCpuSet(prepared, EmuHostAddress(Oam(0)), 32 | kEmuCpuSet32);
        EmuBiosAddrMapped = saved;
    }
    uint32_t first = 16;
    if (NBtlPutOverlaySprites(static_cast<int>(first))) first += 16;
    const bool extra = NBtlPutExtraSprites(static_cast<int>(first)) != 0;
    if (extra) first += 16;

    EmuResetSpriteLists();
    const uint8_t* sizes = SizePair();
    const uint8_t* remap = PriorityRemap();
    BattleSpriteListState& list = BattleSpriteList;
    const uint32_t listed = list.count <= kSpriteCount ? list.count : kSpriteCount;
    for (uint32_t k = 0; k < listed; ++k) {
        const uint32_t n = list.entry[k];
        if (n >= kSpriteCount) continue;  // names no sprite of the console table
        const Converted c = ConvertEntry(source, n, EmuScreenMode, sizes, remap);
        uint32_t a0 = c.attr0, a1 = c.attr1, a2 = c.attr2;
        if (c.shown && list.binding[k] != -1) {
            a0 |= kBoundImage;
            a1 |= kBoundImage;
            a2 = (a2 & ~0x3FFu) | (static_cast<uint16_t>(list.binding[k]) & 0x3FF);
        }
        EmuAddSpriteToList(a0 | a1 << 16, a2, (a2 >> 10) & 3);
    }
    list.count = 0;

    const uint32_t end = first + EmuEmitSpriteLists(first, 1);
    for (uint32_t i = end; i < g_battleEnd && i < kSpriteCount; ++i) Put16(Oam(i), kHidden);
    g_battleEnd = end;
    if (extra) NBtlPutExtraSprites(118);
}

}  // namespace

void EmuConvertOamTable(uint32_t source, uint32_t count) {
    // The table is always read whole through the map; a short transfer only means that the
    // game's own buffer supplies the rest, as it does on the console.
    (void)count;
    if (EmuScreenMode == 6)
        ConvertBattle(source);
    else
        ConvertGeneral(source, EmuScreenMode);
}

void EmuResetSpriteLists() {
    EmuSpriteLists.count = 0;
    for (uint32_t c = 0; c < kEmuSpriteListChains; ++c) {
        EmuSpriteLists.head[c] = kEmuSpriteListNone;
        EmuSpriteLists.tail[c] = kEmuSpriteListNone;
    }
}

int EmuAddSpriteToList(uint32_t attr01, uint32_t attr2, uint32_t chain) {
    if (EmuSpriteLists.count >= kEmuSpriteListPoolSize) return -1;
    uint8_t flag = 0;
    if (chain > 3) {
        chain = 1;
        flag = 1;
    }
    const uint8_t r = EmuSpriteLists.count++;
    EmuSpriteLists.pool[r] = {attr01, static_cast<uint16_t>(attr2), flag, static_cast<uint8_t>(kEmuSpriteListNone)};
    const uint8_t tail = EmuSpriteLists.tail[chain];
    if (tail < kEmuSpriteListPoolSize)
        EmuSpriteLists.pool[tail].next = r;
    else
        EmuSpriteLists.head[chain] = r;
    EmuSpriteLists.tail[chain] = r;
    return r;
}

uint32_t EmuEmitSpriteLists(uint32_t first, uint32_t semiTransparent) {
    uint32_t written = 0;
    for (uint32_t c = 0; c < kEmuSpriteListChains; ++c) {
        // A chain never holds more records than the pool; the step limit also ends a chain
        // whose links were damaged into a loop.
        uint32_t r = EmuSpriteLists.head[c];
        for (uint32_t steps = 0; r < kEmuSpriteListPoolSize && steps < kEmuSpriteListPoolSize; ++steps) {
            const uint32_t at = first + written;
            if (at >= kSpriteCount) return written;
            const EmuSpriteListRecord& rec = EmuSpriteLists.pool[r];
            uint32_t a0 = rec.attr01 & 0xFFFF;
            if (rec.flag && semiTransparent) a0 |= kSemiTransparent;
            uint8_t* e = Oam(at);
            Put16(e, a0);
            Put16(e + 2, rec.attr01 >> 16);
            Put16(e + 4, rec.attr2);
            ++written;
            r = rec.next;
        }
    }
    return written;
}
