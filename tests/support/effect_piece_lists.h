// The ROM's effect piece lists (the cells of each effect frame): list n's start offset in
// one of two offset tables (lists below 0x0B84 in bank E3, later ones in bank E7), each list
// ending where the next starts. Test fixtures plant lists back to back from a bank offset.
#pragma once

#include <cstdint>
#include <vector>

#include "support/rom_image.h"

namespace effect_piece_lists {

inline constexpr uint32_t kEarlyOffsets = 0x0863F7F9;  // lists below 0x0B84, bank E3
inline constexpr uint32_t kLateOffsets = 0x0867EED2;   // lists from 0x0B84, bank E7
inline constexpr uint32_t kFirstLate = 0x0B84;

// Lists first, first + 1, ...: their bytes back to back from `offset` of the list's bank.
inline void Plant(uint32_t first, const std::vector<std::vector<uint8_t>>& lists, uint32_t offset) {
    const bool late = first >= kFirstLate;
    const uint32_t table = late ? kLateOffsets + 2 * (first - kFirstLate) : kEarlyOffsets + 2 * first;
    const uint32_t bank = late ? 0x08670000 : 0x08630000;
    for (size_t n = 0; n <= lists.size(); ++n) {
        RomImageSandbox::At(table + 2 * n) = offset & 0xFF;
        RomImageSandbox::At(table + 2 * n + 1) = offset >> 8;
        if (n == lists.size()) break;
        for (uint8_t b : lists[n]) RomImageSandbox::At(bank + offset++) = b;
    }
}

}  // namespace effect_piece_lists
