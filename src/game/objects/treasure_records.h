// The treasure records of the ROM image and the treasure flags, as the treasure opening
// and the map load's marking of opened chests both read them.
#pragma once

#include <cstdint>

namespace obj {
// The treasure tables of the ROM image: a 16-bit offset per map number into the 5-byte
// records, word m + 1 ending map m's records. The index holds 432 words and the records
// follow at once, so only maps below 431 have an end word of their own.
inline constexpr uint32_t kTreasureMapIndex = 0x0862B2BC;
inline constexpr uint32_t kTreasureRecords = 0x0862B61C;
inline constexpr uint32_t kTreasureIndexedMaps = 431;
inline constexpr uint32_t kTreasureRecordSize = 5;

struct TreasureRecord {
    uint8_t column;
    uint8_t row;
    uint16_t word;    // bits 0-8 the flag, 15 money, 14 item, 13 monster, 10 item + 256
    uint8_t content;  // money / 100, the item's low 8 bits, or the formation
};

// The record offsets (from kTreasureRecords) of map `map`: whole records from `first` while
// offset + 5 <= `end`. A map without treasures, a map from 431 on, an end below the start
// or a span that is no multiple of 5 yields no record past the last whole one.
struct TreasureSpan {
    uint32_t first;
    uint32_t end;
};
TreasureSpan TreasureSpanOf(uint32_t map);
TreasureRecord ReadTreasureRecord(uint32_t offset);
// The first record of the map on (column, row); false when there is none.
bool FindTreasureAt(uint32_t map, uint8_t column, uint8_t row, TreasureRecord* found);
// Treasure flag n (0-511) in the flag bytes at 0x02001E40.
bool TreasureOpened(uint32_t n);
}  // namespace obj
