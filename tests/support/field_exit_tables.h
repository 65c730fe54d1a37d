// Plants the field's two exit tables in a synthetic ROM image (see rom_image.h): a
// directory of one offset word per map, counted from the table's base, then the entries
// of each map one after another. Short exits are one tile (6 bytes), long exits a row or
// a column (7 bytes).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "machine/memory_map.h"

struct PlantedShortExit {
    uint8_t x, y;
    uint16_t destination;
    uint8_t arriveX, arriveY;
};

struct PlantedLongExit {
    uint8_t x, y;
    uint8_t span;  // bit 7 set: a column; bits 0-6: tiles after the first
    uint16_t destination;
    uint8_t arriveX, arriveY;
};

inline constexpr uint32_t kPlantedShortExitTable = 0x08735A9E;
inline constexpr uint32_t kPlantedLongExitTable = 0x085FD5D2;

namespace exit_tables {

inline void Put8(uint32_t address, uint32_t v) { EmuMemory::Rom()[address - kEmuRomBase] = static_cast<uint8_t>(v); }
inline void Put16(uint32_t address, uint32_t v) {
    Put8(address, v);
    Put8(address + 1, v >> 8);
}

// One directory word: the offset of map `map`'s first entry (its end is the next word).
inline void PlantDirectoryWord(uint32_t table, uint16_t map, uint16_t offset) { Put16(table + 2u * map, offset); }

// Lays out maps 0 to `lastMap` (one more word closes the last map's range); a map that
// `exits` leaves out has none.
template <typename Exit, typename Write>
void PlantTable(uint32_t table, uint16_t lastMap, const std::map<uint16_t, std::vector<Exit>>& exits, uint32_t size,
                Write write) {
    uint32_t offset = 2u * (lastMap + 2u);
    for (uint32_t m = 0; m <= lastMap; ++m) {
        PlantDirectoryWord(table, static_cast<uint16_t>(m), static_cast<uint16_t>(offset));
        auto it = exits.find(static_cast<uint16_t>(m));
        if (it == exits.end()) continue;
        for (const Exit& e : it->second) {
            write(table + offset, e);
            offset += size;
        }
    }
    PlantDirectoryWord(table, static_cast<uint16_t>(lastMap + 1), static_cast<uint16_t>(offset));
}

}  // namespace exit_tables

inline void PlantShortExits(uint16_t lastMap, const std::map<uint16_t, std::vector<PlantedShortExit>>& exits) {
    exit_tables::PlantTable(kPlantedShortExitTable, lastMap, exits, 6, [](uint32_t at, const PlantedShortExit& e) {
        exit_tables::Put8(at, e.x);
        exit_tables::Put8(at + 1, e.y);
        exit_tables::Put16(at + 2, e.destination);
        exit_tables::Put8(at + 4, e.arriveX);
        exit_tables::Put8(at + 5, e.arriveY);
    });
}

inline void PlantLongExits(uint16_t lastMap, const std::map<uint16_t, std::vector<PlantedLongExit>>& exits) {
    exit_tables::PlantTable(kPlantedLongExitTable, lastMap, exits, 7, [](uint32_t at, const PlantedLongExit& e) {
        exit_tables::Put8(at, e.x);
        exit_tables::Put8(at + 1, e.y);
        exit_tables::Put8(at + 2, e.span);
        exit_tables::Put16(at + 3, e.destination);
        exit_tables::Put8(at + 5, e.arriveX);
        exit_tables::Put8(at + 6, e.arriveY);
    });
}
