// Treasure tables planted in the synthetic ROM image: the per-map index words and the
// 5-byte records they point at.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/objects/treasure_records.h"
#include "support/rom_image.h"

struct PlantedTreasure {
    uint8_t column;
    uint8_t row;
    uint16_t word;  // flag in bits 0-8, kind bits 13-15, item bit 10
    uint8_t content;
};

struct TreasureTables {
    // Index word m := start and word m + 1 := end, as given (they may be damaged).
    static void Index(uint32_t map, uint16_t start, uint16_t end) {
        Word(obj::kTreasureMapIndex + 2 * map, start);
        Word(obj::kTreasureMapIndex + 2 * map + 2, end);
    }
    // The records at `offset`, and the index words of `map` around exactly them.
    static void Plant(uint32_t map, uint16_t offset, std::initializer_list<PlantedTreasure> records) {
        uint16_t k = offset;
        for (const PlantedTreasure& r : records) {
            Record(k, r);
            k = static_cast<uint16_t>(k + obj::kTreasureRecordSize);
        }
        Index(map, offset, k);
    }
    static void Record(uint16_t offset, const PlantedTreasure& r) {
        const uint32_t a = obj::kTreasureRecords + offset;
        RomImageSandbox::At(a) = r.column;
        RomImageSandbox::At(a + 1) = r.row;
        Word(a + 2, r.word);
        RomImageSandbox::At(a + 4) = r.content;
    }

private:
    static void Word(uint32_t address, uint16_t v) {
        RomImageSandbox::At(address) = v & 0xFF;
        RomImageSandbox::At(address + 1) = v >> 8;
    }
};
