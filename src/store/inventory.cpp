/*
 * Packs a 9-bit item number and a 7-bit count into two parallel byte arrays in work RAM; the
 * setter splits them and the getters put them together again.
 */
#include "store/inventory.h"

#include "machine/memory_map.h"

namespace {

constexpr uint32_t kInventoryItems = 16;
constexpr uint32_t kInventoryCounts = 304;

uint8_t* Ext1() { return EmuMemory::WorkRam() + (kExt1 - kEmuWorkRamBase); }

}  // namespace

int AppGetInventoryItem(int position) {
    if (position < 0 || position >= kInventorySize) return 0;
    const uint8_t* ext1 = Ext1();
    return ext1[kInventoryItems + position] | ((ext1[kInventoryCounts + position] & 0x80) ? 0x100 : 0);
}

int AppGetInventoryCount(int position) {
    if (position < 0 || position >= kInventorySize) return 0;
    return Ext1()[kInventoryCounts + position] & 0x7F;
}

// Item 300 with count 5 is stored as 44 and 0x85, which read back as 0x100 | 44 = 300 and 5.
void AppSetInventoryEntry(int position, int item, int count) {
    if (position < 0 || position >= kInventorySize) return;
    uint8_t* ext1 = Ext1();
    ext1[kInventoryItems + position] = static_cast<uint8_t>(item);
    // The count keeps to its 7 bits so that it cannot change the item's bit 8.
    ext1[kInventoryCounts + position] = static_cast<uint8_t>((count & 0x7F) | (item > 255 ? 0x80 : 0));
}
