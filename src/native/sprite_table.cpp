#include "native/sprite_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_native.h"
#include "native/battle_sprites.h"
#include "native/battle_window_hooks.h"
#include "native/flb_effects.h"
#include "render/battle_effect_state.h"
#include "render/char_sheets.h"
#include "render/monster_image.h"
#include "render/obj_tile_images.h"

extern "C" {
EmuSpriteListsState EmuSpriteLists = {};
uint32_t EmuOamEntriesInUse = 128;
EmuSpriteGroupState EmuSpriteGroupRun = {kEmuSpriteGroupNone, 0, 0, 0, 0, 0};
}

namespace {

constexpr uint32_t kSpriteCount = 128;
constexpr uint32_t kHighTable = 512;  // offset of the high bits in the console table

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
    const uint32_t select = ppu::kObsel.Get() >> 5;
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
    // The riding and flight views share their placement.
    auto yMode34 = [&] { return (i == 2 || i == 3 || In(i, 20, 51)) ? y - 48 : (i < 52 ? y - 32 : y - 30); };

    switch (mode) {
        case kScreenModeField:
            if (In(i, 58, 61) || In(i, 102, 105)) flags |= kObjWindow;
            if ((EmuMapRead8(wram::kEventTimers) & 0x40) && In(i, 5, 9)) palette = 8;
            break;
        case kScreenModeWorldGround:
            yOut = y - 32;
            if (palette == 4) flags |= kSemiTransparent;
            if (In(i, 4, 19)) flags |= kSemiTransparent;
            if (i <= 1) priority = 0;
            break;
        case kScreenModeWorldRiding:
        case kScreenModeWorldFlight:
            yOut = yMode34();
            if (palette == 4)
                flags |= kSemiTransparent;
            else if (palette == 3)
                priority = 2;
            if (In(i, 4, 19)) flags |= kSemiTransparent;
            if (i <= 1) priority = 0;
            if (mode == kScreenModeWorldFlight && In(i, 20, 50)) priority = 0;
            break;
        case kScreenModeWorldSmallMap:
            yOut = y - 32;
            if (palette == 3 || palette == 4) flags |= kSemiTransparent;
            if (i >= 52) setBelow();
            if (i <= 1 || In(i, 4, 19)) {
                priority = 3;
                setBelow();
            }
            if (In(i, 20, 50)) priority = 0;
            break;
        case kScreenModeTitleDemo:
            x = xRaw;
            yOut = y - 7;
            break;
        case kScreenModeWorldScene9:
            yOut = y - 48;
            if (palette == 4)
                flags |= kSemiTransparent;
            else if (palette == 3)
                setBelow();
            if (In(i, 20, 50)) priority = 0;
            break;
        case kScreenModeWorldScene11:
            yOut = y - 48;
            if (i == 2 || i == 3)
                priority = 0;
            else
                priority = In(i, 20, 50) ? 0 : 3;
            break;
        case kScreenModeOpening:
            yOut = y - 48;
            break;
        case kScreenModeWorldScene13:
            yOut = y - 48;
            if (In(i, 4, 19)) {
                priority = 3;
                setBelow();
            } else {
                priority = 0;
            }
            break;
        case kScreenModeWorldScene15:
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
    if (mode == kScreenModeField) {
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

// ---- the battle's special sprite group -------------------------------------------------------

// The animation slot whose script starts the group, and the two bytes of its planes that the
// start reads (slot planes of 85 slots of 16 bytes, offset = slot x 16).
constexpr uint32_t kLastSlotOffset = 0x540;      // slot 84

// The screen the group is clipped to, and how far up and left a position can reach before
// the 8-bit y and the 9-bit x of the handheld attributes wrap it to the other side (the
// battle sprite drawer reads y 160-255 as -96..-1 and x 240-511 as -272..-1).
constexpr int64_t kScreenWidth = 240;
constexpr int64_t kScreenHeight = 160;
constexpr int64_t kLowestX = -272;
constexpr int64_t kLowestY = -96;

// Object tiles: object VRAM is the last 32 KB of the 96 KB; copies come from the background
// tiles at 0x06004000.
constexpr uint32_t kObjVramStart = 0x10000;
constexpr uint32_t kObjVramEnd = 0x18000;
constexpr uint32_t kBgTileStart = 0x4000;

// Effect types of the battles whose group fades its bound character picture. The fade is
// linear: 8 alpha steps a frame, from 247 in the first placed frame to 0 in the 32nd (about
// half a second), after which the picture stays clear until the group ends; the end (or the
// start of the next group) gives the picture its full alpha back, so that a sheet that is
// also a party member's never stays invisible.
constexpr int32_t kFadeStep = 8;
constexpr int32_t kFadeFrames = 255 / kFadeStep + 1;  // 32
bool IsFadingBattle(int32_t type) { return (type >= 371 && type <= 374) || type == 377; }

// Offsets beyond this are far off any screen; the cap keeps the sum from overflowing.
constexpr int32_t kMaxGroupOffset = 0xFFFF;

const EmuSpriteGroup* g_groupTable = nullptr;
uint32_t g_groupCount = 0;

void Report(bool& reported, const char* text, uint32_t value) {
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "[emu] sprite group: %s %u\n", text, value);
}

const EmuSpriteGroup* RunningGroup() {
    const uint32_t kind = EmuSpriteGroupRun.kind;
    return kind < g_groupCount && g_groupTable ? &g_groupTable[kind] : nullptr;
}

// Sets the alpha of every character sheet that a bound part of the group is drawn from,
// keeping the sheet's tint colour. A bound part (shape and size 3) names an object tile
// binding, or else a texture slot directly, as the battle sprite drawer reads it.
void SetGroupSheetAlpha(const EmuSpriteGroup& group, int alpha) {
    if (!group.parts) return;
    for (uint32_t i = 0; i < group.partCount; ++i) {
        const EmuSpriteGroupPart& p = group.parts[i];
        if ((p.attr0 & kBoundImage) != kBoundImage || (p.attr1 & kBoundImage) != kBoundImage) continue;
        const int tile = p.attr2 & 0x1FF;
        const int bound = GfxGetObjTileSlot(tile);
        const int slot = bound >= 0 ? bound : tile;
        if (const CharacterSheetState* st = GfxGetSheetState(slot))
            GfxSetSheetTintColor(slot, st->tintColor[0], st->tintColor[1], st->tintColor[2], alpha);
    }
}

// Gives a faded picture its full alpha back.
void EndGroupFade() {
    if (EmuSpriteGroupRun.fadeFrames == 0) return;
    if (const EmuSpriteGroup* g = RunningGroup()) SetGroupSheetAlpha(*g, 255);
    EmuSpriteGroupRun.fadeFrames = 0;
}

void EndGroup() {
    EndGroupFade();
    EmuSpriteGroupRun.kind = kEmuSpriteGroupNone;
}

// Places the running group for this battle frame: kinds 0 and 1 travel horizontally by the
// offset (rightward, leftward when mirrored), kind 2 travels down; any other kind stays at
// its origin.
void PlaceSpriteGroup() {
    const EmuSpriteGroup* g = RunningGroup();
    if (!g) return;
    EmuSpriteGroupState& run = EmuSpriteGroupRun;
    int32_t x = run.baseX, y = g->y;
    if (run.kind == 0 || run.kind == 1)
        x += run.mirror ? -run.offset : run.offset;
    else if (run.kind == 2)
        y += run.offset;
    EmuAddSpriteGroup(g, x, y, run.mirror);

    if (IsFadingBattle(NBtlGetEffectType())) {
        if (run.fadeFrames < kFadeFrames) ++run.fadeFrames;
        SetGroupSheetAlpha(*g, std::max(0, 255 - kFadeStep * run.fadeFrames));
    }
}


// The list record of the sprite that the large monster picture is bound to, while the battle
// conversion lays its lists; -1 for none.
int g_monsterImageRecord = -1;

void ConvertBattle(uint32_t source) {
    // The prepared pointer sprites open the table.
    const uint32_t saved = EmuBiosAddrMapped;
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(EmuHostAddress(BattlePointerSprites), EmuHostAddress(Oam(0)), 32 | kEmuCpuSet32);
    EmuBiosAddrMapped = saved;
    uint32_t first = 16;
    if (NBtlDrawWindowStrip(static_cast<int>(first))) first += 16;
    const bool extra = NBtlDrawSlotReels(static_cast<int>(first)) != 0;
    if (extra) first += 16;

    EmuResetSpriteLists();
    GfxClearFlbEffectSpriteRecords();
    // The group goes first, so that it shows in front of the figures of its own chain.
    PlaceSpriteGroup();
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
        const int record = EmuAddSpriteToList(a0 | a1 << 16, a2, (a2 >> 10) & 3);
        // Entry n of the game's table is the sprite whose slot drove flb effect element n
        // (its cell, facing and place): the element waits for the place that this record
        // lands on in the emission below, and takes the sprite's priority. An entry off the
        // visible lines gives its element no place, so that the effect shows only where its
        // sprite does.
        if (record >= 0 && c.shown && GfxNoteFlbEffectSprite(0, static_cast<int>(n), record))
            GfxSetFlbEffectPriority(0, static_cast<int>(n), (a2 >> 10) & 3);
        // A large monster picture drawn at this sprite (state bit 0) draws in the sprite's
        // own pass, and within it at the place this record lands on in the emission below.
        if (c.shown && (GfxGetMonsterImageState() & 1) && GfxGetMonsterImageSprite() == static_cast<int>(n)) {
            GfxSetMonsterImageLayer(static_cast<int>((a2 >> 10) & 3));
            g_monsterImageRecord = record;
        }
    }
    list.count = 0;

    const uint32_t end = first + EmuEmitSpriteLists(first, 1);
    g_monsterImageRecord = -1;
    for (uint32_t i = end; i < EmuOamEntriesInUse && i < kSpriteCount; ++i) Put16(Oam(i), kHidden);
    EmuOamEntriesInUse = end;
    if (extra) NBtlDrawSlotReels(118);
}

}  // namespace

void EmuConvertOamTable(uint32_t source, uint32_t count) {
    // The table is always read whole through the map; a short transfer only means that the
    // game's own buffer supplies the rest, as it does on the console.
    (void)count;
    if (EmuScreenMode == kScreenModeBattle)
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
            GfxPlaceFlbEffectSprite(0, static_cast<int>(r), static_cast<int>(at));
            if (static_cast<int>(r) == g_monsterImageRecord) GfxPlaceMonsterImageSprite(static_cast<int>(at));
            ++written;
            r = rec.next;
        }
    }
    return written;
}

void EmuSetSpriteGroupTable(const EmuSpriteGroup* table, uint32_t count) {
    EndGroup();
    g_groupTable = table;
    g_groupCount = table ? count : 0;
}

void EmuStartSpriteGroup() {
    static bool badKind = false, badSlot = false;
    const uint32_t a = EmuGetA() & 0xFF;
    EndGroup();  // a group still running gives way
    const uint32_t kind = a & 0x7F;
    if (kind >= g_groupCount) {
        Report(badKind, "kind names no group; nothing starts:", kind);
        return;
    }
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    if (slot > kLastSlotOffset) {
        Report(badSlot, "current animation slot offset lies past the last slot; nothing starts:", slot);
        return;
    }
    EmuSpriteGroupState& run = EmuSpriteGroupRun;
    run.kind = static_cast<uint8_t>(kind);
    run.mirror = static_cast<uint8_t>(a >> 7);
    run.slotFlags = EmuMapRead8(wram::kAnimSlotFacingXor + slot) & 0xC0;
    run.offset = 0;
    run.fadeFrames = 0;
    // The slot's position word is a signed console x; the handheld screen starts 8 further in.
    run.baseX = static_cast<int16_t>(EmuMapRead16(wram::kSlotBaseXWord + slot)) - 8;
    const EmuSpriteGroup& g = g_groupTable[kind];
    EmuLoadObjTiles(g.tiles, g.tileCount);
}

void EmuMoveSpriteGroup() {
    const uint32_t a = EmuGetA() & 0xFF;
    if (EmuSpriteGroupRun.kind == kEmuSpriteGroupNone) return;
    if (a == 255) {
        EndGroup();
        return;
    }
    EmuSpriteGroupRun.offset = std::min(EmuSpriteGroupRun.offset + static_cast<int32_t>(a), kMaxGroupOffset);
}

uint32_t EmuAddSpriteGroup(const EmuSpriteGroup* group, int32_t x, int32_t y, uint32_t mirror) {
    if (!group || !group->parts) return 0;
    uint32_t added = 0;
    for (uint32_t i = 0; i < group->partCount; ++i) {
        const EmuSpriteGroupPart& p = group->parts[i];
        const int64_t w = p.width, h = p.height;
        // Mirrored, a part keeps its distance from the origin on the other side.
        const int64_t px = mirror ? int64_t{x} - p.dx - w : int64_t{x} + p.dx;
        const int64_t py = int64_t{y} + p.dy;
        // Parts wholly off the screen are left out, partly visible ones kept; so are parts
        // reaching so far up or left that their attributes would wrap them onto the screen.
        if (w == 0 || h == 0) continue;
        if (px >= kScreenWidth || px + w <= 0 || py >= kScreenHeight || py + h <= 0) continue;
        if (px < kLowestX || py < kLowestY) continue;
        const uint32_t a0 = (p.attr0 & 0xFF00u) | (static_cast<uint32_t>(py) & 0xFF);
        const uint32_t a1 = ((p.attr1 & 0xFE00u) ^ (mirror ? 0x1000u : 0u)) | (static_cast<uint32_t>(px) & 0x1FF);
        if (EmuAddSpriteToList(a0 | a1 << 16, p.attr2, group->chain) < 0) break;  // pool full
        ++added;
    }
    return added;
}

void EmuLoadObjTiles(const EmuObjTileRecord* records, uint32_t count) {
    static bool clamped = false;
    if (!records) return;
    uint8_t* vram = EmuMemory::Vram();
    for (uint32_t r = 0; r < count; ++r) {
        const EmuObjTileRecord& rec = records[r];
        const uint32_t run = 32u * rec.size;
        uint32_t dst = kObjVramStart + 32u * rec.destination;
        uint32_t src = kBgTileStart + 32u * rec.source;
        // A fill's runs step on by the stride like a copy's, so that count runs cover count
        // places rather than the same one again.
        for (uint32_t k = 0; k < rec.count; ++k) {
            if (dst >= kObjVramEnd) {
                Report(clamped, "a tile run reaching past object VRAM (or its source past VRAM) is cut; tile",
                       rec.destination);
                break;
            }
            uint32_t n = std::min(run, kObjVramEnd - dst);
            if (rec.mode == kEmuObjTileFill) {
                const uint32_t pattern = rec.source | uint32_t{rec.source} << 16;
                for (uint32_t j = 0; j < n; ++j) vram[dst + j] = static_cast<uint8_t>(pattern >> (8 * (j % 4)));
            } else {
                const uint32_t have = src < kEmuVramSize ? kEmuVramSize - src : 0;
                if (have < n) n = have;
                if (n) std::memmove(vram + dst, vram + src, n);
                src += 32u * rec.mode;
            }
            if (n < run)
                Report(clamped, "a tile run reaching past object VRAM (or its source past VRAM) is cut; tile",
                       rec.destination);
            dst += 32u * rec.stride;
        }
    }
}

void EmuStartSpecialEffect() { EmuStartSpriteGroup(); }
void EmuStepSpecialEffect() { EmuMoveSpriteGroup(); }
