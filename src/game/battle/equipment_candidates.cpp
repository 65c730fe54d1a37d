// Candidate lists of the best-equipment pick: the inventory slots whose item a character
// may wear in one place, sorted by the item's power (its rating), and the pick from them.
// The list and its sort keys are written through the work-RAM data port.
#include "game/battle/battle_regs.h"
#include "game/battle/battle_rules.h"
#include "game/battle/field_rules.h"
#include "game/battle/item_inventory.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/events.h"

namespace {

using namespace wram::btl;
using wram::kEquipCandidateCount;
using wram::kEquipCandidateList;

constexpr uint32_t kItemRecords = 0x0862CC64;     // ROM: 30 bytes per item
constexpr uint32_t kEquipMasks = 0x08710984;      // ROM: word per character id
constexpr uint32_t kExclusionTable = 0x0862AB9C;  // ROM: 10 items never picked
constexpr uint32_t kExcludedItems = 10;
// The sort keys, one word per list entry, share their place with the event interpreter's
// copy of the game block, which no pick overlaps in time.
constexpr uint32_t kCandidateKeys = wram::kGameStateBackup;

constexpr uint32_t kResetEntries = 9;
constexpr uint32_t kMaxCandidates = 255;  // the count is one byte
constexpr uint8_t kNoItem = 0xFF;

// Item record fields.
constexpr uint32_t kKindByte = 0;  // bits 0-2: 1 weapon, 2 and 4 armour, 3 shield
constexpr uint32_t kMaskWord = 1;
constexpr uint32_t kHandFlags = 19;  // bit 6: the two-hand grip
constexpr uint32_t kPower = 20;
constexpr uint8_t kTwoHandGrip = 0x40;

constexpr uint8_t kWeapon = 1, kShield = 3;
constexpr uint16_t kAnyItemBit = 0x8000;  // the mask bit the equipment word's bit 5 adds
constexpr uint16_t kFitsEverything = 0x20;

// The work-RAM data port's write address (bit 16, which is clear, left alone).
void SetPortAddress(uint32_t address) {
    EmuMapWrite8(kEmuWramPort + 1, address & 0xFF);
    EmuMapWrite8(kEmuWramPort + 2, (address >> 8) & 0xFF);
}

// The record of the item in ItemIdScratch, through the multiplier's product read into X.
uint32_t ItemRecord() {
    BtlSetItemRecordOffset();
    emu::Put<16>(emu::kX, EmuMapRead16(kEmuMode7Product));
    return kItemRecords + emu::Get<16>(emu::kX);
}

EmuWord ListEntry(uint32_t i) { return EmuWord{kEquipCandidateList + 2 * i}; }
EmuWord Key(uint32_t i) { return EmuWord{kCandidateKeys + 2 * i}; }

// The item of list entry i into ItemIdScratch; answers it.
uint32_t EntryItem(uint32_t i) {
    emu::Put<16>(emu::kX, ListEntry(i).Get());
    BtlSetGetItemAtX();
    return ItemIdScratch().Get();
}

bool Excluded(uint32_t item) {
    for (uint32_t k = 0; k < kExcludedItems; ++k)
        if (EmuMapRead8(kExclusionTable + k) == item) return true;
    return false;
}

void BuildList(uint8_t kind) {
    BtlSetResetCandidateList();
    BtlSetGetEquipMask();
    const uint16_t mask = kCandidateMask.Get();
    // Every slot takes part, the last one included.
    for (uint32_t slot = 0; slot < wram::kInventorySlots; ++slot) {
        emu::Put<16>(emu::kY, slot);
        BtlSetGetItemAtY();
        if (emu::Get<8>(emu::kA) == kNoItem) continue;
        const uint32_t record = ItemRecord();
        if ((EmuMapRead8(record + kKindByte) & 7) != kind) continue;
        if ((EmuMapRead16(record + kMaskWord) & mask) == 0) continue;
        if (kItemSearchWord.Low().Get() == kMaxCandidates) break;
        btl::PutWramPortByte(slot & 0xFF);
        btl::PutWramPortByte(slot >> 8);
        kItemSearchWord.Low().Set(kItemSearchWord.Low().Get() + 1);
    }
    kEquipCandidateCount.Set(kItemSearchWord.Low().Get());
}

}  // namespace

extern "C" {

void BtlSetResetCandidateList() {
    for (uint32_t i = 0; i < kResetEntries; ++i) ListEntry(i).Set(0x00FF);
    SetPortAddress(kEquipCandidateList);
    kItemSearchWord.Low().Set(0);
}

void BtlSetGetEquipMask() {
    BtlSetGetSlotRecord();
    const uint8_t character = EmuMapRead8(kEmuWorkRamBase + emu::Get<16>(emu::kY));
    uint16_t mask = EmuMapRead16(kEquipMasks + 2u * character);
    if ((wram::kWornBits12.Get() & kFitsEverything) != 0) mask |= kAnyItemBit;
    kCandidateMask.Set(mask);
}

void BtlSetListWeaponCandidates() { BuildList(kWeapon); }
void BtlSetListShieldCandidates() { BuildList(kShield); }
void BtlSetListSlotCandidates() { BuildList(kPickArmourPlace.Get() == 2 ? 4 : 2); }

void BtlSetSortCandidates() {
    SetPortAddress(kCandidateKeys);
    const uint32_t n = kEquipCandidateCount.Get();
    if (n < 2) return;
    kCandidateMask.Set(2 * n);
    for (uint32_t i = 0; i < n; ++i) {
        EntryItem(i);
        btl::PutWramPortByte(EmuMapRead8(ItemRecord() + kPower));
        btl::PutWramPortByte(0);
    }
    BtlSetBubbleSortCandidates();
}

void BtlSetBubbleSortCandidates() {
    const uint32_t n = kCandidateMask.Get() / 2;
    for (uint32_t pass = 1; pass < n; ++pass) {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint16_t a = Key(i).Get(), b = Key(i + 1).Get();
            if (a >= b) continue;  // equal ratings keep their slot order
            Key(i).Set(b);
            Key(i + 1).Set(a);
            const uint16_t s = ListEntry(i).Get();
            ListEntry(i).Set(ListEntry(i + 1).Get());
            ListEntry(i + 1).Set(s);
        }
    }
}

void BtlSetPickCandidate() {
    const uint32_t n = kEquipCandidateCount.Get();
    for (uint32_t i = 0; i < n; ++i)
        if (!Excluded(EntryItem(i))) return;
    ItemIdScratch().Set(kNoItem);
}

void BtlSetPickTwoHandedWeapon() {
    const uint32_t n = kEquipCandidateCount.Get();
    if (n == 0) {
        ItemIdScratch().Set(kNoItem);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        kTwoHandedIndex.Set(i);
        kTwoHandedSlot.Set(ListEntry(i).Get());
        if (Excluded(EntryItem(i))) continue;
        if ((EmuMapRead8(ItemRecord() + kHandFlags) & kTwoHandGrip) != 0) return;
    }
    BtlSetPickCandidate();
}

}  // extern "C"
