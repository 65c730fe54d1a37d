// The battle item list: one 5-byte record for each of the 288 inventory slots and for the
// two hand items of each party slot, in the host work area that the native battle
// routines and the battle command interface read; and the party's tool mask.
//
// Records are written from the top of the list down: the second hand items of slots 3 to
// 0, then their first hand items, then inventory slots 287 to 0.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kRecordBytes = 5;
constexpr uint32_t kLastListByte = 0x5C7;  // 296 records

constexpr uint32_t kCharacterRecords = 0x02001600;
constexpr uint32_t kNoRecord = 0xFFFF;  // record offset of an empty party slot

// Tools are items 0xA3 to 0xAA; only inventory slots 0 to 255 are looked at.
constexpr uint8_t kFirstTool = 0xA3;
constexpr uint8_t kLastTool = 0xAA;
constexpr uint32_t kToolSlots = 256;

// Party member X holds no character: an empty line-up slot has no record to read.
bool SlotEmpty(uint32_t x) {
    return (wram::ForCombatant(wram::kPartySlotId, x).Get() & 0x80) != 0 ||
           wram::ForCombatant(wram::kCharacterRecordOffset, x).Get() == kNoRecord;
}

// The record that ends at Y is stored empty, and Y moves 5 lower, as a stored record does.
void StoreEmptyRecord() {
    const uint32_t y = emu::Get<16>(kY);
    const uint32_t first = EmuGetWorkArea() + y - (kRecordBytes - 1);
    EmuWrite8(first, 0xFF, 0);
    for (uint32_t b = 1; b < kRecordBytes; ++b) EmuWrite8(first + b, 0, 0);
    emu::Put<16>(kY, y - kRecordBytes);
}

// The hand item at `recordByte` of the four party slots' records, slot 3 first.
void StoreHandItems(uint32_t recordByte) {
    for (int x = 6; x >= 0; x -= 2) {
        wram::kItemListCount.Set(1);
        if (SlotEmpty(x)) {
            // An empty slot's record offset leads past the character records; its two hand
            // records would be built from whatever lies there, and the hand-item hooks
            // read them.
            StoreEmptyRecord();
            continue;
        }
        const uint32_t record = kCharacterRecords + wram::ForCombatant(wram::kCharacterRecordOffset, x).Get();
        emu::Put<8>(kA, EmuMapRead8(record + recordByte));
        BtlSetExtendItemId();
        BtlSetStoreItemRecord();
    }
}

}  // namespace

extern "C" {

void BtlSetBuildItemList() {
    btl::PushStatus();
    emu::Put<16>(kY, kLastListByte);
    StoreHandItems(wram::kRecordSecondItem);
    StoreHandItems(wram::kRecordFirstItem);

    for (int slot = wram::kInventorySlots - 1; slot >= 0; --slot) {
        wram::kItemListCount.Set(EmuMapRead8(wram::kInventoryCounts + slot));
        emu::Put<16>(kX, slot);
        BtlSetGetItemWordAtX();
        BtlSetStoreItemRecord();
    }

    for (uint32_t slot = 0; slot < kToolSlots; ++slot) {
        const uint8_t item = EmuMapRead8(wram::kInventoryItems + slot);
        if (item < kFirstTool || item > kLastTool) continue;
        btl::LoadIndex8(kX, item - kFirstTool);
        BtlBitForIndex();
        wram::kCommand09Mask.Set(wram::kCommand09Mask.Get() | emu::Get<8>(kA));
    }
    btl::PullStatus();
}

void BtlSetExtendItemId() { BtlSetDecodeEquipCode(); }

}  // extern "C"
