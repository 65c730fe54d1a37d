// The floor lines' storage.
#include "machine/floor_lines.h"

#include "machine/memory_map.h"

namespace {

uint32_t g_floorLines = 0;

// The flag exists only so that its initialiser takes the storage during static initialisation;
// until that has run, g_floorLines is 0. The block is 160 lines of 16 bytes, 2560 bytes.
[[maybe_unused]] const bool g_storageReady = [] {
    g_floorLines = EmuArenaAlloc(kEmuFloorLineCount * sizeof(EmuFloorLine), 16);
    return true;
}();

}  // namespace

uint32_t EmuFloorLinesAddress() { return g_floorLines; }

const EmuFloorLine* EmuFloorLines() { return EmuFloorLineStorage(); }

EmuFloorLine* EmuFloorLineStorage() {
    static EmuFloorLine fallback[kEmuFloorLineCount];  // only if the arena was full
    uint8_t* p = EmuHostPtr(g_floorLines);
    return p ? reinterpret_cast<EmuFloorLine*>(p) : fallback;
}
