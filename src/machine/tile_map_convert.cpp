// Tile-map words of the console's layout (tile 0-9, palette 10-12, priority 13, flips
// 14-15) into the handheld's (tile 0-9, flips 10-11, palette 12-15), in place.
#include "machine/tile_map_convert.h"

#include <algorithm>

#include "machine/memory_map.h"

extern "C" {

void EmuConvertTileMap(uint32_t address, uint32_t count, uint32_t tileOffset) {
    uint8_t* p = nullptr;
    const uint32_t room = EmuSpan(address, &p);
    if (p == nullptr) return;
    const uint32_t words = std::min(count / 2, room / 2);
    const uint32_t countBits = (count >> 8) & 0x300;
    for (uint32_t i = 0; i < words; ++i) {
        const uint32_t word = p[2 * i] | uint32_t{p[2 * i + 1]} << 8;
        const uint32_t converted = ((word & 0x3FF) + tileOffset) | ((((word & 0xFC00) | 0xE000) << 2) & 0xFFFF) |
                                   ((word >> 4) & 0xC00) | countBits;
        p[2 * i] = static_cast<uint8_t>(converted);
        p[2 * i + 1] = static_cast<uint8_t>(converted >> 8);
    }
}

}  // extern "C"
