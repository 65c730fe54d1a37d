// Game state for the battle set-up tests: character records with their party bytes, and
// special party records in the sandboxed ROM image the test holds.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace battletest {

inline constexpr uint32_t kCharacterRecords = 0x02001600, kRecordSize = 37;
inline constexpr uint32_t kPartyBytes = 0x02001850;
inline constexpr uint32_t kActiveParty = 0x02001CF5;
inline constexpr uint32_t kSlotWords = 0x02003ED8;     // + X: id, record number
inline constexpr uint32_t kDisplayRecords = 0x02002EAE;  // + 32 s
inline constexpr uint32_t kSpecialParties = 0x0879F600;  // 24 bytes each

// Character record c: id, graphic index, bytes 2-7 = 0x10 c + 2 .. 0x10 c + 7; its party
// byte (bits 0-2 party, 3-4 slot, 5 row).
inline void PlantCharacter(uint32_t c, uint8_t id, uint8_t partyByte, uint8_t graphic = 0x40) {
    const uint32_t r = kCharacterRecords + kRecordSize * c;
    EmuMapWrite8(r, id);
    EmuMapWrite8(r + 1, graphic + c);
    for (uint32_t i = 2; i < 8; ++i) EmuMapWrite8(r + i, 0x10 * c + i);
    EmuMapWrite8(kPartyBytes + c, partyByte);
}

// A party byte: party p, slot s, row bit.
constexpr uint8_t PartyByte(uint32_t p, uint32_t s, bool back = false) {
    return static_cast<uint8_t>(p | s << 3 | (back ? 0x20 : 0));
}

struct SpecialEntry {
    uint8_t id = 0xFF;  // bits 0-5 character id, 6 monsters' rule, 7 not present
    uint8_t display = 0xFF;
    uint8_t script = 0xFF;  // AI script number - 256
};

// Special party record n: byte 0, then up to four entries (the rest empty).
inline void PlantSpecialParty(uint32_t n, uint8_t first, std::initializer_list<SpecialEntry> entries) {
    const uint32_t r = kSpecialParties + 24 * n;
    RomImageSandbox::At(r) = first;
    for (uint32_t e = 0; e < 4; ++e) RomImageSandbox::At(r + 4 + 5 * e) = 0xFF;
    uint32_t e = 0;
    for (const SpecialEntry& s : entries) {
        RomImageSandbox::At(r + 4 + 5 * e) = s.id;
        RomImageSandbox::At(r + 5 + 5 * e) = s.display;
        RomImageSandbox::At(r + 6 + 5 * e) = s.script;
        ++e;
    }
}

}  // namespace battletest
