// Plants the ROM image's item and equipment tables (game data the project does not have)
// from their layouts: the 30-byte item records, the character base records the stat rule
// starts from, the table of character record offsets, the characters' equip masks and the
// ten-entry exclusion table of the best-equipment pick. It also writes the work-RAM side
// those tables meet: the 37-byte character records and the inventory slots.
//
// Writes go straight into the loaded image and work RAM; the test's fixture is responsible
// for putting them back (RomImageSandbox for the image).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "machine/memory_map.h"
#include "support/character_tables.h"

namespace itemrom {

inline constexpr uint32_t kItemRecords = 0x0862CC64;     // item id i at + 30 i
inline constexpr uint32_t kItemRecordSize = 30;
inline constexpr uint32_t kBaseRecords = 0x0862ACB6;     // character id c at + 22 c
inline constexpr uint32_t kBaseRecordSize = 22;
inline constexpr uint32_t kRecordOffsets = 0x087109AC;   // word n: record offset of character n
inline constexpr uint32_t kEquipMasks = 0x08710984;      // word c: equip mask of character id c
inline constexpr uint32_t kExclusionTable = 0x0862AB9C;  // 10 item ids never picked
inline constexpr uint32_t kExclusionEntries = 10;

inline constexpr uint32_t kCharacterRecords = 0x02001600;  // character n at + 37 n
inline constexpr uint32_t kCharacterRecordSize = 37;
inline constexpr uint32_t kInventoryIds = 0x02039010;      // slot s: id bits 0-7
inline constexpr uint32_t kInventoryCounts = 0x02039130;   // slot s: bit 7 id bit 8, bits 0-6 count

// The offset word the game keeps for character n (from 0x02000000).
constexpr uint16_t RecordOffset(uint32_t n) { return static_cast<uint16_t>(0x1600 + kCharacterRecordSize * n); }

// One 30-byte item record, field by field; every byte not set is 0.
class ItemRecord {
public:
    // Any byte or little-endian word of the record.
    ItemRecord& Byte(uint32_t k, uint8_t v) { bytes_.at(k) = v; return *this; }
    ItemRecord& Word(uint32_t k, uint16_t v) {
        bytes_.at(k) = static_cast<uint8_t>(v);
        bytes_.at(k + 1) = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    // Byte 0 bits 0-2: 1 weapon, 2 and 4 armour, 3 shield; the other bits are kept.
    ItemRecord& Kind(uint8_t kind) { bytes_[0] = static_cast<uint8_t>((bytes_[0] & ~7u) | (kind & 7u)); return *this; }
    // Bytes 1-2: one bit per character allowed to wear the item.
    ItemRecord& EquipMask(uint16_t mask) { return Word(1, mask); }
    // Byte 19: a weapon's hand flags (bit 6 the two-hand grip); for items used outside
    // battle bit 3 restores HP, bit 4 MP, bit 7 makes the amount sixteenths of the maximum.
    ItemRecord& UseFlags(uint8_t v) { return Byte(19, v); }
    // Byte 20: the power (the equip screens' rating, the restore amount of a used item).
    ItemRecord& Power(uint8_t v) { return Byte(20, v); }
    // Bytes 16-17: signed changes -7 to +7 of stats 1 to 4, a nibble each (bit 3 the sign).
    ItemRecord& Stats(int s1, int s2, int s3, int s4) {
        auto nibble = [](int d) { return static_cast<uint8_t>(d < 0 ? 8 | (-d & 7) : d & 7); };
        bytes_[16] = static_cast<uint8_t>(nibble(s1) | nibble(s2) << 4);
        bytes_[17] = static_cast<uint8_t>(nibble(s3) | nibble(s4) << 4);
        return *this;
    }
    // Byte 26: the step-table indexes 0-15 of the two step words.
    ItemRecord& Steps(uint8_t low, uint8_t high) { return Byte(26, static_cast<uint8_t>((low & 15) | (high & 15) << 4)); }

    const std::array<uint8_t, kItemRecordSize>& Bytes() const { return bytes_; }

    // Writes the record of item id `id` (0-279; 255 is the record read for "nothing worn").
    void Plant(uint32_t id) const {
        for (uint32_t k = 0; k < kItemRecordSize; ++k) chartables::Rom(kItemRecords + kItemRecordSize * id + k) = bytes_[k];
    }

private:
    std::array<uint8_t, kItemRecordSize> bytes_{};
};

// The fields of a 22-byte character base record that the stat rule reads.
struct BaseRecord {
    uint8_t handPower = 0;    // byte 0: both hands' starting battle power
    uint8_t armourPower = 0;  // byte 1: starting armour power sum
    uint8_t armourSum = 0;    // byte 2: starting sum of the armour's byte 21
    uint8_t stepLow = 0;      // byte 3: starting value of the first step word
    uint8_t stepHigh = 0;     // byte 4: starting value of the second step word
    uint8_t byte11 = 0;       // byte 11: bits 0-1 read by the rule
};

// Writes bytes 0-4 and 11 of character id c's base record; the other bytes are left as
// they are (the base records overlap the start data records of character_tables.h).
inline void PlantBaseRecord(uint32_t c, const BaseRecord& b) {
    const uint32_t at = kBaseRecords + kBaseRecordSize * c;
    chartables::Rom(at) = b.handPower;
    chartables::Rom(at + 1) = b.armourPower;
    chartables::Rom(at + 2) = b.armourSum;
    chartables::Rom(at + 3) = b.stepLow;
    chartables::Rom(at + 4) = b.stepHigh;
    chartables::Rom(at + 11) = b.byte11;
}

inline void PlantRomWord(uint32_t address, uint16_t v) {
    chartables::Rom(address) = static_cast<uint8_t>(v);
    chartables::Rom(address + 1) = static_cast<uint8_t>(v >> 8);
}

// Word n of the record offset table; with no word given, the game's own 0x1600 + 37 n.
inline void PlantRecordOffset(uint32_t n, uint16_t offset) { PlantRomWord(kRecordOffsets + 2 * n, offset); }
inline void PlantRecordOffsets() {
    for (uint32_t n = 0; n < 16; ++n) PlantRecordOffset(n, RecordOffset(n));
}

// The equip mask word of character id c.
inline void PlantEquipMask(uint32_t c, uint16_t mask) { PlantRomWord(kEquipMasks + 2 * c, mask); }

// The ten excluded ids in order; entries not given are 255 (no item), so that a zeroed
// image does not exclude item 0.
inline void PlantExclusionTable(std::initializer_list<uint8_t> ids) {
    uint32_t k = 0;
    for (uint8_t id : ids) {
        if (k == kExclusionEntries) break;
        chartables::Rom(kExclusionTable + k++) = id;
    }
    while (k < kExclusionEntries) chartables::Rom(kExclusionTable + k++) = 0xFF;
}

// ---- work RAM ---------------------------------------------------------------------------

// The fields of a 37-byte character record that the rules around equipment read; the
// name, graphic, experience and commands are left as they are.
struct CharacterRecord {
    uint8_t id = 0;  // byte 0: index of the base record and of the equip mask
    uint8_t level = 1;
    uint16_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;  // bytes 9-16 (maxima with boost bits)
    uint8_t status1 = 0, status2 = 0;               // bytes 20, 21
    std::array<uint8_t, 4> stats{};                 // bytes 26-29: stats 1 to 4
    std::array<uint8_t, 6> equipment{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // bytes 31-36
};

inline uint32_t CharacterRecordAddress(uint32_t n) { return kCharacterRecords + kCharacterRecordSize * n; }

inline void PutCharacterRecord(uint32_t n, const CharacterRecord& c) {
    const uint32_t at = CharacterRecordAddress(n);
    EmuMapWrite8(at, c.id);
    EmuMapWrite8(at + 8, c.level);
    EmuMapWrite16(at + 9, c.hp);
    EmuMapWrite16(at + 11, c.maxHp);
    EmuMapWrite16(at + 13, c.mp);
    EmuMapWrite16(at + 15, c.maxMp);
    EmuMapWrite8(at + 20, c.status1);
    EmuMapWrite8(at + 21, c.status2);
    for (uint32_t k = 0; k < 4; ++k) EmuMapWrite8(at + 26 + k, c.stats[k]);
    for (uint32_t k = 0; k < 6; ++k) EmuMapWrite8(at + 31 + k, c.equipment[k]);
}

// Inventory slot s holds `count` of the 9-bit item id; EmptyInventory frees all 288.
inline void PutInventorySlot(uint32_t s, uint16_t id, uint8_t count) {
    EmuMapWrite8(kInventoryIds + s, id & 0xFF);
    EmuMapWrite8(kInventoryCounts + s, (id & 0x100 ? 0x80 : 0) | (count & 0x7F));
}
inline void EmptyInventory() {
    for (uint32_t s = 0; s < 288; ++s) {
        EmuMapWrite8(kInventoryIds + s, 0xFF);
        EmuMapWrite8(kInventoryCounts + s, 0);
    }
}
// The 9-bit id and the count of slot s.
inline uint16_t InventoryId(uint32_t s) {
    return static_cast<uint16_t>(EmuMapRead8(kInventoryIds + s) | (EmuMapRead8(kInventoryCounts + s) & 0x80) << 1);
}
inline uint8_t InventoryCount(uint32_t s) { return EmuMapRead8(kInventoryCounts + s) & 0x7F; }

}  // namespace itemrom
