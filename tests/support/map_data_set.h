// A one-map data set in the synthetic ROM image for map-load tests: the map's property
// record, its layer-1 and layer-2 tile maps packed with the tests' LZSS encoder (layer 3
// has none), two object entries in the game's object table, an entrance script, a scroll
// rate row, and a party of two characters standing ready in work RAM.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "../../tools/event_script_asm.h"
#include "machine/memory_map.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"

namespace mapdata {

inline constexpr uint16_t kMap = 0x020;
inline constexpr uint8_t kSong = 39;
inline constexpr uint8_t kColourRow = 17;
inline constexpr uint8_t kScrollRow = 3;
inline constexpr uint32_t kLayer1Number = 7, kLayer2Number = 8;
inline constexpr uint8_t kLayer1Width = 32, kLayer2Width = 16;  // size codes 1 and 0
inline constexpr uint32_t kEntranceScript = 0xFA2000;            // sets event flag 0x120
inline constexpr uint8_t kObjectEntries[2][9] = {
    {0x61, 0x13, 0x1B, 0x00, 0x08, 0x89, 0x6F, 0x10, 0x43},
    {0x07, 0x08, 0x17, 0x00, 0x08, 0x87, 0x6F, 0x00, 0x43},
};

inline std::vector<uint8_t> LayerCells(uint32_t width, uint8_t seed) {
    std::vector<uint8_t> cells(width * 64);
    for (uint32_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>(seed + i % 251);
    return cells;
}

inline void PlantLayerMap(uint32_t number, uint32_t offset, const std::vector<uint8_t>& cells) {
    RomImageSandbox::At(0x087FF3FC + 3 * number) = offset & 0xFF;
    RomImageSandbox::At(0x087FF3FC + 3 * number + 1) = (offset >> 8) & 0xFF;
    RomImageSandbox::At(0x087FF3FC + 3 * number + 2) = (offset >> 16) & 0xFF;
    const std::vector<uint8_t> packed = LzssEncode(cells);
    std::memcpy(&RomImageSandbox::At(0x08548446 + offset), packed.data(), packed.size());
}

// Into a sandboxed image (zeros elsewhere).
inline void PlantRom() {
    uint8_t record[33] = {};
    record[0] = 0x05;  // name number
    const uint64_t numbers = kLayer1Number | static_cast<uint64_t>(kLayer2Number) << 10;
    for (int i = 0; i < 5; ++i) record[13 + i] = static_cast<uint8_t>(numbers >> (8 * i));
    record[23] = 0x01 << 6 | 0x00 << 4 | 0x00 << 2 | 0x00;  // layer 1: 32 wide; the rest 16
    record[22] = kScrollRow;
    record[28] = kSong;
    record[30] = 0x30;  // camera bounds
    record[31] = 0x30;
    record[32] = kColourRow;
    std::memcpy(&RomImageSandbox::At(0x086E1880 + 33u * kMap), record, sizeof record);

    PlantLayerMap(kLayer1Number, 0x000200, LayerCells(kLayer1Width, 1));
    PlantLayerMap(kLayer2Number, 0x002000, LayerCells(kLayer2Width, 100));

    RomImageSandbox::Plant(0x08712CF4 + 8 * kScrollRow, "0100FF00" "10081000");

    // The object table: offsets by map number from 0x0871D34C, then the entries.
    const uint32_t table = 0x0871D34C, first = 2 * 416;
    for (uint32_t m = 0; m <= 415; ++m) {
        const uint32_t at = first + (m > kMap ? 9 * 2 : 0);
        RomImageSandbox::At(table + 2 * m) = at & 0xFF;
        RomImageSandbox::At(table + 2 * m + 1) = at >> 8;
    }
    std::memcpy(&RomImageSandbox::At(table + first), kObjectEntries, sizeof kObjectEntries);

    // The entrance script table entry and the script.
    const uint32_t offset = kEntranceScript - 0xFA0000;
    RomImageSandbox::At(0x08710B90 + 3 * kMap) = offset & 0xFF;
    RomImageSandbox::At(0x08710B90 + 3 * kMap + 1) = (offset >> 8) & 0xFF;
    RomImageSandbox::At(0x08710B90 + 3 * kMap + 2) = (offset >> 16) & 0xFF;
    evtasm::AssembleAndPlant(kEntranceScript, "D2 20\nFD\nFE");
    RomImageSandbox::At(0x087A0000) = 0xFF;  // the idle script stops in place
}

// Party 1: characters 0 (the leader) and 1, in the first two slots; the others in no party.
inline void PlantParty() {
    EmuMapWrite8(0x02001CF5, 1);
    for (uint32_t n = 2; n < 16; ++n) EmuMapWrite8(0x02001850 + n, 0);
    for (uint32_t n : {0u, 1u}) {
        EmuMapWrite8(0x02000867 + 41 * n, 0xC1);
        EmuMapWrite8(0x02001850 + n, 0x41);  // the status copy: in party 1
    }
    EmuMapWrite16(0x020007FB, 0);
    EmuMapWrite16(0x020007FD, 41);
    EmuMapWrite16(0x020007FF, 0x07D9);
    EmuMapWrite16(0x02000801, 0x07D9);
}

// The object flag both entries name (flag 0) is set: the object set-up puts them in
// records 16 and 17, present and in use.
inline void PlantMapObjects() {
    EmuMapWrite8(0x02001EE0, EmuMapRead8(0x02001EE0) | 0x01);
}

}  // namespace mapdata
