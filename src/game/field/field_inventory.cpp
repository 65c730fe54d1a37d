// The rules the field applies to the inventory and to the character records.
#include "game/battle/battle_rules.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "screens/field_overlays.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

constexpr uint8_t kEmptySlot = 0xFF;
constexpr uint8_t kMaxCount = 99;
constexpr uint16_t kMaxHpCap = 9999;

// Level lists of the ROM image: {spell, level} pairs, and plain levels.
constexpr uint32_t kSpellLevelsChar0 = 0x0862AAFC;
constexpr uint32_t kSpellLevelsChar6 = 0x0862AB1C;
constexpr uint32_t kAbilityLevelsChar2 = 0x0862ABB8;
constexpr uint32_t kAbilityLevelsChar5 = 0x0862ABC0;

// Indexed by how many low bits to set. It needs nine entries because a full list of 8 levels gives
// index 8.
constexpr uint8_t kLowBitsMask[9] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

// Marks every spell of a sorted {spell, level} list up to `level` as learned.
void LearnSpells(uint32_t list, uint32_t table, uint8_t level) {
    // The list is sorted by level, so the first entry above `level` ends the search. At most 16
    // pairs are read, and spells learned earlier are never cleared.
    for (uint32_t k = 0; k < 16; ++k) {
        if (EmuMapRead8(list + 2 * k + 1) > level) return;
        EmuMapWrite8(table + EmuMapRead8(list + 2 * k), 0xFF);
    }
}

// Sets one mask bit per leading entry of a sorted list of 8 levels that `level` reached.
void LearnAbilities(uint32_t list, EmuByte mask, uint8_t level) {
    uint32_t n = 0;
    while (n < 8 && EmuMapRead8(list + n) <= level) ++n;
    // If the first three levels are reached, n is 3 and 0x07 is merged in. The OR keeps bits that
    // were already set.
    mask.Set(mask.Get() | kLowBitsMask[n]);
}

}  // namespace

extern "C" {

// The whole inventory is searched for the item before an empty slot is considered, so an item
// already held gains count instead of taking a second slot.
void FldAddItem() {
    const uint16_t wanted = ItemNumberArg().Get();
    for (uint32_t slot = 0; slot < wram::kInventorySlots; ++slot) {
        emu::LoadImm<16>(emu::kX, slot);
        BtlSetGetItemAtX();
        if (ItemIdScratch().Get() != wanted) continue;
        // Held: one more, up to 99.
        emu::At(wram::kInventoryCounts + slot);
        emu::Load<8>(emu::kA);
        BMenuMaskLow7();
        if (emu::Get<8>(emu::kA) == kMaxCount) return;
        emu::Inc<8>(emu::kA);
        FldSetSlotCount();
        return;
    }
    // Not held: the lowest empty slot. With none the item is dropped; the search never
    // leaves the 288 slots.
    for (uint32_t slot = 0; slot < wram::kInventorySlots; ++slot) {
        emu::LoadImm<16>(emu::kX, slot);
        BtlSetGetItemAtX();
        if (emu::Get<8>(emu::kA) != kEmptySlot) continue;
        ItemIdScratch().Set(wanted);
        // The item must be written before the count. For item 0x105 this call stores 0x05 and sets
        // the count byte to 0x80, then the count step makes it 0x81. In the reverse order the 1
        // would be overwritten.
        FldSetSlotItem();
        emu::LoadImm<8>(emu::kA, 1);
        FldSetSlotCount();
        return;
    }
}

void FldSetSlotItem() {
    const uint32_t slot = emu::Get<16>(emu::kX);
    const uint16_t item = ItemIdScratch().Get();
    EmuMapWrite8(wram::kInventoryItems + slot, item & 0xFF);
    if ((item >> 8) != 0) EmuMapWrite8(wram::kInventoryCounts + slot, 0x80);
}

void FldSetSlotCount() {
    const uint32_t count = wram::kInventoryCounts + emu::Get<16>(emu::kX);
    // Bit 7 belongs to the item number and is kept; A replaces the lower seven bits, so it must be
    // below 0x80.
    EmuMapWrite8(count, (EmuMapRead8(count) & 0x80) + emu::Get<8>(emu::kA));
}

// Y holds the record's offset in the game block. The word at +11 packs the base value in 14 bits
// and a bonus code in the top two: 0x43E8 is base 1000 with code 1, giving 1250.
void FldGetMaxHp() {
    const uint32_t record = wram::kGameBlock + emu::Get<16>(emu::kY);
    const uint32_t v = EmuMapRead16(record + 11) & 0x3FFF;
    wram::kScratch1E.Set(v);
    // These fractions come from the base value, before bonus and cap.
    wram::kMaxHpHalf.Set(v >> 1);
    wram::kMaxHpQuarter.Set(v >> 2);
    wram::kMaxHpEighth.Set(v >> 3);
    uint32_t hp = v;
    switch (EmuMapRead8(record + 12) >> 6) {
        case 1: hp = v + (v >> 2); break;
        case 2: hp = v + (v >> 1); break;
        case 3: hp = v + (v >> 3); break;
        default: break;
    }
    wram::kScratch1E.Set(hp > kMaxHpCap ? kMaxHpCap : hp);
}

// Y holds the record's offset. Characters other than 0, 2, 5 and 6 learn nothing here.
void FldLearnLevelAbilities() {
    const uint32_t record = wram::kGameBlock + emu::Get<16>(emu::kY);
    const uint8_t level = EmuMapRead8(record + 8);
    switch (EmuMapRead8(record)) {
        case 0: LearnSpells(kSpellLevelsChar0, wram::kSpellTableChar0, level); break;
        case 6: LearnSpells(kSpellLevelsChar6, wram::kSpellTableChar6, level); break;
        case 2: LearnAbilities(kAbilityLevelsChar2, wram::kAbilityMaskChar2, level); break;
        case 5: LearnAbilities(kAbilityLevelsChar5, wram::kAbilityMaskChar5, level); break;
        default: break;
    }
}

// The flags are cleared first, so bit 0x20 tested at the end cannot be left over from an earlier
// pass.
void FldUpdatePartyEquipFlags() {
    wram::kEquipFlags.Set(0);
    wram::kCharacterCounter.Set(0);
    for (uint32_t n = 0; n < wram::kCharacterRecords; ++n) {
        const uint8_t party = EmuMapRead8(wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * n);
        if ((party & 0x40) != 0 && (party & 0x07) == wram::kCurrentParty.Get()) {
            emu::PushReg<16>(emu::kY);
            emu::LoadImm<16>(emu::kA, n);
            BtlSetCalcCharacterStats();
            emu::Pull<16>(emu::kY);
        }
        // During the call for record n the counter equals n, the same number passed in A.
        wram::kCharacterCounter.Set(n + 1);
    }
    UiDashShoesSetAvailable((wram::kEquipFlags.Get() & 0x20) != 0 ? 1 : 0);
}

// Bit 13 gives byte index 1 in Y and bit position 5 in both X and A.
void FldSplitBitIndex() {
    const uint32_t bit = emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kY, bit >> 3);
    emu::Put<16>(emu::kX, bit & 7);
    emu::LoadImm<16>(emu::kA, bit & 7);
}

}  // extern "C"
