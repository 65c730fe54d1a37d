// Event-flag patches of the world map's metatile map. The map is decompressed in one
// fixed form; each entry of the map's patch list names an event flag and a rectangle of
// replacement metatiles that is written over the map when the flag is set. Entries are
// applied in order, so a later rectangle wins where two overlap.
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/native.h"

namespace {

// Patch lists and records live in the ROM image; records are counted from the first list.
constexpr uint32_t kPatchBase = 0x0875B900;

struct PatchList {
    uint32_t address;
    uint32_t length;  // bytes, 4 an entry
};
// World maps 0 and 1 have lists; world map 2 (and any other value of the saved
// destination map) has none.
constexpr PatchList kWmMapPatchLists[2] = {{0x0875B900, 0x3C}, {0x0875B93C, 0x0C}};

// The event flag bytes: 1792 flags.
constexpr uint32_t kEventFlagBytes = 0xE0;

// Zero-page scratch of the routine, named by the world map for its other uses.
constexpr EmuWord kFlagWord = wram::wm::kWmMoveUp.Word();
constexpr EmuWord kFlagMask = wram::wm::kWmFreeSpriteOffset;
constexpr EmuWord kListLength = wram::wm::kWmStreamCount;
constexpr uint32_t kListPointer = wram::wm::kWmLongPointer;

bool FlagSet(uint32_t f) {
    const uint32_t index = (f & 0x7FFF) >> 3;
    const uint32_t mask = 1u << (f & 7);
    kFlagWord.Set(f);
    kFlagMask.Set(mask);
    // A flag word past the event flags (ROM data can hold any) counts as clear instead of
    // reading the work RAM behind them.
    if (index >= kEventFlagBytes) return false;
    return (EmuMapRead8(kEmuEventFlags + index) & mask) != 0;
}

void ApplyPatch(uint32_t p) {
    const uint32_t record = kPatchBase + p;
    const uint32_t d = EmuMapRead16(record);
    const uint32_t size = EmuMapRead8(record + 2);
    const uint32_t width = size >> 4, height = size & 0x0F;
    uint32_t data = record + 3;
    uint8_t* map = EmuMemory::WorkRam() + (wram::wm::kWmMapData - kEmuWorkRamBase);
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t start = (d + 0x100 * r) & 0xFFFF;
        wram::wm::kWmMapPointerBank.Word().Set(start);  // the row start offset's scratch word
        for (uint32_t c = 0; c < width; ++c) map[(start + c) & 0xFFFF] = EmuMapRead8(data++);
    }
    wram::wm::kWmStreamCount2.Low().Set(width);
}

}  // namespace

extern "C" {

void WmApplyMapPatches() {
    const uint32_t n = wram::kDestinationMap.Get() & 0xFF;
    if (n >= 2) return;
    const PatchList& list = kWmMapPatchLists[n];
    EmuMapWrite16(kListPointer, list.address & 0xFFFF);
    EmuMapWrite8(kListPointer + 2, 0x80 + ((list.address - kEmuRomBase) >> 16));
    kListLength.Set(list.length);
    for (uint32_t i = 0; i + 4 <= list.length; i += 4) {
        if (FlagSet(EmuMapRead16(list.address + i))) ApplyPatch(EmuMapRead16(list.address + i + 2));
    }
}

}  // extern "C"
