// The item inventory: reading and writing slots, and adding or removing one item.
#include "game/battle/item_inventory.h"

#include "game/battle/battle_rules.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"

namespace {

using wram::btl::kItemSearchWord;

constexpr uint32_t kNoItem = 0xFF;
constexpr uint32_t kMaxCount = 99;
constexpr uint32_t kItemBit8 = 0x100;
constexpr uint32_t kWideCodeDistance = 25;  // items 0x100-0x117 are codes 0xE7-0xFE

EmuByte IdByte(uint32_t slot) { return EmuByte{wram::kInventoryItems + slot}; }
EmuByte CountByte(uint32_t slot) { return EmuByte{wram::kInventoryCounts + slot}; }

// Keeps the item in the search word and scans all slots in Y for it. Found: Y stays on its
// slot, A (8-bit) and `count` hold the slot's count, and the slot is answered; -1 when no
// slot holds it.
int FindItem(uint32_t item, uint32_t& count) {
    kItemSearchWord.Set(item);
    for (uint32_t slot = 0; slot < wram::kInventorySlots; ++slot) {
        emu::Put<16>(emu::kY, slot);
        BtlSetGetItemWordAtY();
        if (emu::Get<16>(emu::kA) != kItemSearchWord.Get()) continue;
        emu::At(CountByte(slot).address);
        emu::Load<8>(emu::kA);
        BMenuMaskLow7();
        count = emu::Get<8>(emu::kA);
        return static_cast<int>(slot);
    }
    return -1;
}

}  // namespace

extern "C" {

void BtlSetEncodeEquipCode() {
    const uint32_t item = ItemIdScratch().Get();
    if ((item & kItemBit8) != 0) {
        emu::LoadImm<16>(emu::kA, item - kWideCodeDistance);  // 16 bits wide: A's high byte ends 0
        ItemIdScratch().Set(emu::Get<16>(emu::kA));
    }
    emu::LoadImm<8>(emu::kA, ItemIdScratch().Get() & 0xFF);
}

void BtlSetGetItemAtY() {
    const uint32_t x = emu::Get<16>(emu::kX);
    emu::Put<16>(emu::kX, emu::Get<16>(emu::kY));
    BtlSetGetItemAtX();
    emu::Put<16>(emu::kX, x);
}

void BtlSetGetItemWordAtY() {
    BtlSetGetItemAtY();
    emu::LoadImm<16>(emu::kA, ItemIdScratch().Get());
}

void BtlSetPutItemAtY() {
    const uint32_t slot = emu::Get<16>(emu::kY);
    const uint32_t item = ItemIdScratch().Get();
    IdByte(slot).Set(item & 0xFF);
    if ((item & kItemBit8) != 0) CountByte(slot).Set(0x80);
}

void BtlSetPutCountAtY() {
    const EmuByte count = CountByte(emu::Get<16>(emu::kY));
    count.Set((count.Get() & 0x80) + emu::Get<8>(emu::kA));
}

void BtlSetRemoveOneItem() {
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint32_t item = ItemIdScratch().Get();
    uint32_t count = 0;
    const int slot = item == kNoItem ? -1 : FindItem(item, count);
    if (slot < 0) {
        // Nothing to remove.
    } else if (count <= 1) {  // a slot counting 0 holds nothing to keep either
        CountByte(slot).Set(0);
        IdByte(slot).Set(kNoItem);
    } else {
        emu::LoadImm<8>(emu::kA, count - 1);
        BtlSetPutCountAtY();
    }
    emu::Put<16>(emu::kY, y);
}

void BtlSetAddOneItem() {
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint32_t item = ItemIdScratch().Get();
    // The item lost when its stack is full or no slot is free is told by the carry, so
    // that a caller holding the piece can keep it.
    bool added = true;
    uint32_t count = 0;
    if (item == kNoItem) {
        // Nothing to add.
    } else if (FindItem(item, count) >= 0) {
        added = count < kMaxCount;  // a count above 99 (a damaged save) grows no further either
        if (added) {
            emu::LoadImm<8>(emu::kA, count + 1);
            BtlSetPutCountAtY();
        }
    } else {
        added = false;
        for (uint32_t free = 0; free < wram::kInventorySlots && !added; ++free) {
            if (IdByte(free).Get() != kNoItem) continue;
            emu::Put<16>(emu::kY, free);
            ItemIdScratch().Set(kItemSearchWord.Get());
            BtlSetPutItemAtY();
            emu::LoadImm<8>(emu::kA, 1);
            BtlSetPutCountAtY();
            added = true;
        }
    }
    emu::Put<16>(emu::kY, y);
    emu::LoadImm<16>(emu::kA, 0);
    if (added) emu::Clc(); else emu::Sec();
}

}  // extern "C"
