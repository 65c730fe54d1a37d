// ROM data of the world map's scene programs for tests: the beam scene's palette pointer,
// packed tiles and tile map, the event scene's colours, palette pointer and two packed
// blocks, and the path scene's turn table. The image has no game data, so each piece is
// made here from its layout alone, and the tests compare against what was planted.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "lzss_encoder.h"
#include "rom_image.h"

namespace scenerom {

// World-map pointers name their data 0xE81B2 above where it lies in the image.
inline constexpr uint32_t kRelocation = 0xE81B2;

// Writes a 3-byte game pointer (low, high, bank) at `at` naming `lies` after the move.
inline void PlantMovedPointer(uint32_t at, uint32_t lies) {
    const uint32_t named = lies + kRelocation - 0x08000000;
    RomImageSandbox::At(at) = named & 0xFF;
    RomImageSandbox::At(at + 1) = (named >> 8) & 0xFF;
    RomImageSandbox::At(at + 2) = 0x80 + (named >> 16);
}

inline void PlantBytes(uint32_t at, const std::vector<uint8_t>& bytes) {
    std::memcpy(&RomImageSandbox::At(at), bytes.data(), bytes.size());
}

inline std::vector<uint8_t> Pattern(uint32_t bytes, uint32_t seed) {
    std::vector<uint8_t> out(bytes);
    for (uint32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((i * seed + (i >> 7) * 3 + seed) & 0xFF);
    return out;
}

struct BeamData {
    std::vector<uint8_t> colours, tiles, tileMap;
};
// The beam scene: 16 colours behind the pointer at 0x873AEBC, 8 KB of planar tiles packed
// at 0x879978A, a 4 KB tile map packed at 0x8799D92.
inline BeamData PlantBeamData() {
    BeamData d{Pattern(32, 7), Pattern(0x2000, 13), Pattern(0x1000, 5)};
    for (size_t i = 1; i < d.colours.size(); i += 2) d.colours[i] &= 0x7F;
    PlantBytes(0x08500000, d.colours);
    PlantMovedPointer(0x0873AEBC, 0x08500000);
    const std::vector<uint8_t> tiles = LzssEncode(d.tiles), map = LzssEncode(d.tileMap);
    PlantBytes(0x0879978A, tiles);
    PlantBytes(0x08799D92, map);
    return d;
}

struct EventData {
    std::vector<uint8_t> spriteColours, colours, blockA, blockB;
};
// The scene from an event: 256 colours at 0x871D24C, 256 colours behind the pointer at
// 0x873AEDA, packed blocks behind 0x873AED7 (to 0x7E:2800) and 0x873AECB (to 0x7E:4800).
inline EventData PlantEventData() {
    EventData d{Pattern(256, 11), Pattern(256, 3), Pattern(0x1000, 9), Pattern(0x1800, 17)};
    d.colours[0] = d.colours[1] = 0x5A;  // colour 0 is never taken from the data
    PlantBytes(0x0871D24C, d.spriteColours);
    PlantBytes(0x08510000, d.colours);
    PlantMovedPointer(0x0873AEDA, 0x08510000);
    PlantBytes(0x08520000, LzssEncode(d.blockA));
    PlantMovedPointer(0x0873AED7, 0x08520000);
    PlantBytes(0x08530000, LzssEncode(d.blockB));
    PlantMovedPointer(0x0873AECB, 0x08530000);
    return d;
}

// The path scene's turn table: entry k (16 bits) at 0x8682500 + 2k; bits 0-1 turn the
// heading (0: -1, 1: none, 2 and 3: +1).
inline void PlantTurnTable(const std::vector<uint16_t>& entries) {
    for (size_t k = 0; k < entries.size(); ++k) {
        RomImageSandbox::At(0x08682500 + 2 * k) = entries[k] & 0xFF;
        RomImageSandbox::At(0x08682500 + 2 * k + 1) = entries[k] >> 8;
    }
}

}  // namespace scenerom
