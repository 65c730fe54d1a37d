#include "machine/item_scratch.h"

namespace {
// Both words in one 4-byte piece of arena storage, taken on first use.
uint32_t Words() {
    static const uint32_t words = EmuArenaAlloc(4, 4);
    return words;
}
}  // namespace

extern "C" {
uint32_t EmuItemNumberArgAddress() { return Words(); }
uint32_t EmuItemIdScratchAddress() { return Words() + 2; }
}
