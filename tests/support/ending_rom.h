// The ending's data in a synthetic ROM image (support/rom_image.h): palette rows of bank
// 0xF0, the packed backdrop and sprite-tile blocks, the map layout tables, the credit
// lists, the credit-name records and the credit picture table, each planted at the
// address the ending reads it from, with contents a test can recognise.
#pragma once

#include <cstdint>
#include <vector>

#include "support/lzss_encoder.h"
#include "support/rom_image.h"
#include "support/scene_animation_rom.h"

namespace endrom {

using scenerom::RomAt;

inline void PutBytes(uint32_t address, const std::vector<uint8_t>& bytes) {
    uint8_t* at = &RomImageSandbox::At(address);
    for (uint8_t b : bytes) *at++ = b;
}
inline void Put16(uint32_t address, uint32_t value) {
    RomImageSandbox::At(address) = static_cast<uint8_t>(value);
    RomImageSandbox::At(address + 1) = static_cast<uint8_t>(value >> 8);
}

// 16 colours at bank:offset: colour i = (base + i) AND 0x7FFF.
inline std::vector<uint16_t> PlantPaletteRow(uint32_t bank, uint32_t offset, uint16_t base) {
    std::vector<uint16_t> row;
    for (uint32_t i = 0; i < 16; ++i) {
        row.push_back(static_cast<uint16_t>((base + i) & 0x7FFF));
        Put16(RomAt(bank, offset) + 2 * i, row.back());
    }
    return row;
}

// The packed backdrop block and the packed sprite-tile block.
inline constexpr uint32_t kBackdropBlock = 0x085F7D5E;
inline constexpr uint32_t kSpriteTileBlock = 0x085FD018;
inline constexpr uint32_t kBackdropBytes = 0x8000;
// The unpacked backdrop block: byte i = (i * 7 + i / 251) AND 0xFF, so that two places
// rarely agree; planted packed.
inline std::vector<uint8_t> BackdropBytes(uint32_t size = kBackdropBytes) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}
inline void PlantPacked(uint32_t address, const std::vector<uint8_t>& unpacked) { PutBytes(address, LzssEncode(unpacked)); }

// The four map layout tables: 8 entries {source offset, staging offset} each.
inline constexpr uint32_t kLayoutTables[4] = {0x08710904, 0x08710924, 0x08710944, 0x08710964};
struct LayoutEntry {
    uint16_t source, staging;
};
inline void PlantLayoutTable(int table, const std::vector<LayoutEntry>& entries) {
    uint32_t at = kLayoutTables[table - 1];
    for (const LayoutEntry& e : entries) {
        Put16(at, e.source);
        Put16(at + 2, e.staging);
        at += 4;
    }
}
// Eight blocks of 1024 source bytes, one after the other, over the 64 x 128 half-map:
// block k at staging row 32 (k / 4), cell column 32 (k % 4).
inline std::vector<LayoutEntry> TiledLayout(uint16_t firstSource = 0) {
    std::vector<LayoutEntry> entries;
    for (uint16_t k = 0; k < 8; ++k)
        entries.push_back({static_cast<uint16_t>(firstSource + 0x400 * k),
                           static_cast<uint16_t>((k / 4) * 32 * 0x100 + (k % 4) * 64)});
    return entries;
}

// Credit lists: 4-byte entries {script, column, row} back to back from 0x0870111D.
inline constexpr uint32_t kCreditLists = 0x0870111D;
inline constexpr uint32_t kCreditListBytes = 672;
struct CreditEntry {
    uint16_t script;
    uint8_t column, row;
    bool operator==(const CreditEntry&) const = default;
};
// Entry e of the block: script 0x4000 + e, column e, row 255 - e.
inline CreditEntry CreditAt(uint32_t entry) {
    return {static_cast<uint16_t>(0x4000 + entry), static_cast<uint8_t>(entry), static_cast<uint8_t>(255 - entry)};
}
inline void PlantCreditLists() {
    for (uint32_t e = 0; e < kCreditListBytes / 4; ++e) {
        const CreditEntry c = CreditAt(e);
        Put16(kCreditLists + 4 * e, c.script);
        RomImageSandbox::At(kCreditLists + 4 * e + 2) = c.column;
        RomImageSandbox::At(kCreditLists + 4 * e + 3) = c.row;
    }
}

// Credit-name records: 16 work-RAM addresses at 0x087109AC.
inline constexpr uint32_t kCreditNameRecords = 0x087109AC;

// The credit picture table: 6-byte entries {script A, column A, script B, column B}.
inline constexpr uint32_t kCreditPictures = 0x087005CC;
inline void PlantCreditPictures(uint32_t index, uint16_t scriptA, uint8_t columnA, uint16_t scriptB, uint8_t columnB) {
    const uint32_t at = kCreditPictures + 6 * index;
    Put16(at, scriptA);
    RomImageSandbox::At(at + 2) = columnA;
    Put16(at + 3, scriptB);
    RomImageSandbox::At(at + 5) = columnB;
}

}  // namespace endrom
