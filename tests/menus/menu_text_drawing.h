// Support for the tests of the menus' string providers: small text and font blocks the
// registration accepts, and the arguments of every call of a drawer operation.
#pragma once

#include <cstdint>
#include <vector>

#include "common/pending_call.h"
#include "menus/menu_string.h"

namespace menu_text_drawing {

// Registers tiny text and font blocks (the drawers then draw); false when refused.
inline bool RegisterTinyBlocks() {
    static std::vector<uint8_t> text = {1, 0, 0, 0, 'T', 'E', 'X', 'T'}, font8 = {1, 0, 0, 0, 'F', 'O', 'N', 'T', 8},
                                font12 = {1, 0, 0, 0, 'F', 'O', 'N', 'T', 12};
    text.resize(32);
    font8.resize(32);
    font12.resize(32);
    return MenuSetTextBlocks(text.data(), 32, text.data(), 32, font8.data(), 32, font12.data(), 32, font8.data(), 32);
}

inline void UnregisterBlocks() { MenuSetTextBlocks(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }

// The arguments of each logged call of a drawer operation, in order.
inline std::vector<std::vector<int64_t>> DrawerCalls(const char* name) {
    std::vector<std::vector<int64_t>> out;
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name == name) out.push_back(r.args);
    return out;
}

}  // namespace menu_text_drawing
