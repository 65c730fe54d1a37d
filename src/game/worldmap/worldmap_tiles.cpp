// The world map's animated tiles and colour cycle. Sixteen pixel rows, each 16 pixels
// wide (a row of the first tile of a block followed by the same row of the second),
// slide left one pixel on their own beat: every row's phase byte gains 0x10 a frame and
// the row moves when it carries. The phases start as the sixteen multiples of 0x10, so
// exactly one row moves each frame. On world map 0 three background colours rotate
// every 16 frames.
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/native.h"

namespace {

constexpr uint8_t kInitialPhases[16] = {0x80, 0x00, 0x40, 0x10, 0xA0, 0x60, 0x30, 0xB0,
                                        0xF0, 0x20, 0x70, 0xC0, 0xD0, 0x50, 0x90, 0xE0};

uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

}  // namespace

extern "C" {

void WmInitTileAnimation() {
    const uint32_t zero = EmuZeroSource, flags = EmuFlags;
    NFldSaveVramPatches();
    EmuZeroSource = zero;
    EmuFlags = flags;
    for (uint32_t i = 0; i < 16; i += 2)
        EmuMapWrite16(wram::wm::kWmTilePhases + i, kInitialPhases[i] | uint32_t{kInitialPhases[i + 1]} << 8);
}

void WmAnimateTiles() {
    uint8_t* phases = Wram(wram::wm::kWmTilePhases);
    uint8_t* tiles = Wram(wram::wm::kWmAnimatedTiles);
    for (uint32_t row = 0; row < 16; ++row) {
        const uint32_t phase = phases[row] + 0x10u;
        phases[row] = static_cast<uint8_t>(phase);
        if (phase < 0x100) continue;
        uint8_t* p = tiles + (row < 8 ? 8 * row : 8 * (row + 8));
        const uint8_t first = p[0];
        for (int i = 0; i < 7; ++i) p[i] = p[i + 1];
        p[7] = p[0x40];
        for (int i = 0x40; i < 0x47; ++i) p[i] = p[i + 1];
        p[0x47] = first;
    }

    if ((wram::kDestinationMap.Get() & 3) != 0) return;
    uint32_t t = (wram::wm::kWmColourCycleTimer.Get() - 1u) & 0xF;
    if (t == 0) {
        const uint32_t c = wram::wm::kWmCycledColours;
        const uint32_t first = EmuMapRead16(c);
        EmuMapWrite16(c, EmuMapRead16(c + 2));
        EmuMapWrite16(c + 2, EmuMapRead16(c + 4));
        EmuMapWrite16(c + 4, first);
        t = 0x10;
    }
    wram::wm::kWmColourCycleTimer.Set(t);
}

}  // extern "C"
