// Learning in a won battle's results: the spells that worn items and the equipped phantom
// beast teach advance by the battle's magic points, some characters learn spells or
// abilities by reaching a level, and what was learned is announced.
//
// Progress lives in one 64-byte table per character id 0 to 11: 0 to 99 percent, 0x80
// learned in this battle and not yet announced, 0xFF learned.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/battle_regs.h"
#include "game/battle/field_rules_internal.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kSpellsByLevel = 0x0862AAFC;    // {spell, level}: 16 for character 0, then 16 for 6
constexpr uint32_t kSpellsByLevelCount = 16;
constexpr uint32_t kAbilityLevels = 0x0862ABB8;    // 8 level bytes of character 2, then 8 of 5
constexpr uint32_t kCharacter5Abilities = 8;

constexpr uint32_t kTableSize = 64;
constexpr uint32_t kFirstTable = wram::kSpellTableChar0 - kEmuWorkRamBase;  // in bank 0x7E

constexpr uint32_t kLearnedNow = 0x80;
constexpr uint32_t kLearned = 0xFF;
constexpr uint32_t kLearnedPercent = 100;

constexpr uint32_t kFirstWorn = 31;  // record bytes 31-36: worn equipment codes
constexpr uint32_t kWornPlaces = 6;
constexpr uint32_t kNothingWorn = 0xFF;
constexpr uint32_t kCountedItem = 102;  // counted each battle; becomes kChangedItem on the wrap
constexpr uint32_t kChangedItem = 103;
constexpr uint32_t kItemRate = 3, kItemSpell = 4;  // of an item record

constexpr uint32_t kBeastSpells = 5;
constexpr uint32_t kNoSpell = 0xFF;

// Bits of the results' once-flags.
constexpr uint32_t kWornItemChanged = 0x01;
constexpr uint32_t kCharacter2AbilityShown = 0x40;
constexpr uint32_t kCharacter5AbilityShown = 0x80;

// Battle messages.
constexpr uint32_t kSpellLearnedMessage = 50;
constexpr uint32_t kCharacter5AbilityMessage = 51;
constexpr uint32_t kCharacter2AbilityMessage = 66;

// The current table's byte of `spell` as the operand, reached as the game does: the
// (direct page),Y operand through the pointer word, with the data bank.
void AtTable(uint32_t spell) {
    emu::At(dp::kLearnTablePointer.address);
    EmuCarry = spell;
    EmuLoadIndirectY();
}
uint32_t ReadTable(uint32_t spell) {
    AtTable(spell);
    return emu::Mem<8>();
}
void WriteTable(uint32_t spell, uint32_t value) {
    AtTable(spell);
    emu::Put<8>(kA, value);
    emu::Store<8>(kA);
}

void ShowMessage(uint32_t number) {
    emu::Put<8>(kA, number);
    BtlSetShowBattleMessage();
}

// Marks the listed spells of `level` learned in this battle, unless learned before.
void LearnListedSpells(uint32_t list, uint32_t level) {
    for (uint32_t e = 0; e < kSpellsByLevelCount; ++e) {
        if (EmuMapRead8(list + 2 * e + 1) != level) continue;
        const uint32_t spell = EmuMapRead8(list + 2 * e);
        if (ReadTable(spell) != kLearned) WriteTable(spell, kLearnedNow);
    }
}

// The level's ability recorded in `learned`; its message comes once a battle, and only
// for an ability not learned before.
void LearnLevelAbility(uint32_t level, uint32_t levels, EmuByte learned, uint32_t shownBit, uint32_t message) {
    emu::Put<16>(kA, level << 8);
    emu::Put<16>(kX, levels);
    BtlSetFindLevelAbility();
    const uint32_t mask = emu::Get<8>(kA);
    if (mask == 0) return;
    const uint32_t before = learned.Get();
    learned.Set(before | mask);
    if (before & mask) return;
    const uint32_t once = dp::kResultOnceFlags.Get();
    dp::kResultOnceFlags.Set(once | shownBit);
    if (once & shownBit) return;
    ShowMessage(message);
}

}  // namespace

extern "C" {

void BtlSetPointLearnTable() {
    btl::PushStatus();
    emu::Put<16>(kA, kTableSize << 8 | emu::Get<8>(kA));
    BtlMultiply8x8();
    const uint32_t pointer = (emu::Get<16>(kA) + kFirstTable) & 0xFFFF;
    emu::Put<16>(kA, pointer);
    dp::kLearnTablePointer.Set(pointer);
    btl::PullStatus();
}

void BtlSetAdvanceSpell() {
    const uint32_t rate = emu::Get<8>(kA);
    if (rate == 0) return;
    const uint32_t spell = emu::Get<8>(kY);
    // Only the low byte of rate x magic points counts.
    emu::Put<16>(kA, static_cast<uint32_t>(dp::kBattleMagicPoints.Get()) << 8 | rate);
    BtlMultiply8x8();
    const uint32_t step = emu::Get<8>(kA);
    dp::kLevelScratch.Low().Set(step);
    const uint32_t progress = ReadTable(spell);
    if (progress == kLearned) return;
    // An 8-bit add: a carry out of it, like a sum of 100 or more, completes the spell, so a
    // spell already at 0x80 stays there.
    const uint32_t sum = progress + step;
    WriteTable(spell, sum >= kLearnedPercent ? kLearnedNow : sum);
    dp::kResultOnceFlags.Set(dp::kResultOnceFlags.Get() | dp::kMagicPointsMessage.Get());
}

void BtlSetLearnFromEquipment() {
    const uint32_t record = emu::Get<16>(kX);
    for (uint32_t place = kFirstWorn; place < kFirstWorn + kWornPlaces; ++place) {
        const EmuByte worn = btl_rules::RecordByte(btl_rules::kFirstRecord + record, place);
        uint32_t code = worn.Get();
        if (code == kNothingWorn) continue;
        if (code == kCountedItem) {
            const uint32_t count = (wram::kWornItem102Count.Get() + 1) & 0xFF;
            wram::kWornItem102Count.Set(count);
            if (count == 0) {
                dp::kResultOnceFlags.Set(dp::kResultOnceFlags.Get() | kWornItemChanged);
                worn.Set(kChangedItem);
                code = kChangedItem;
            }
        }
        // Worn bytes are equipment codes: codes 231-254 name items 256-279, whose records lie
        // past the first 256.
        emu::Put<8>(kA, code);
        BtlSetDecodeEquipCode();
        const uint32_t item = btl_rules::kItemRecords + btl_rules::kItemRecordSize * ItemIdScratch().Get();
        emu::Put<8>(kA, EmuMapRead8(item + kItemRate));
        emu::Put<16>(kY, EmuMapRead8(item + kItemSpell));
        BtlSetAdvanceSpell();
    }
    emu::Put<16>(kX, record);
}

void BtlSetLearnFromBeast() {
    const uint32_t x = emu::Get<16>(kX);
    BtlSetBeastRecordOffset();
    const uint32_t teaching = wram::kBeastTeachingRecords + emu::Get<16>(kX);
    for (uint32_t k = 0; k < kBeastSpells; ++k) {
        const uint32_t spell = EmuMapRead8(teaching + 2 * k + 1);
        if (spell == kNoSpell) continue;
        emu::Put<8>(kA, EmuMapRead8(teaching + 2 * k));
        emu::Put<16>(kY, spell);
        BtlSetAdvanceSpell();
    }
    emu::Put<16>(kX, x);
}

void BtlSetAnnounceLearnedSpells() {
    const uint32_t y = emu::Get<16>(kY);
    for (uint32_t n = kTableSize; n-- > 0;) {
        if (ReadTable(n) != kLearnedNow) continue;
        WriteTable(n, kLearned);
        EmuWord{wram::kBattleMessageCells}.Set(n);
        ShowMessage(kSpellLearnedMessage);
    }
    emu::Put<16>(kY, y);
}

void BtlSetLearnAtLevel() {
    const uint32_t y = emu::Get<16>(kY);
    const uint32_t level = emu::Get<16>(kA) >> 8;
    switch (emu::Get<8>(kA)) {
    case 0:
        LearnListedSpells(kSpellsByLevel, level);
        break;
    case 6:
        LearnListedSpells(kSpellsByLevel + 2 * kSpellsByLevelCount, level);
        break;
    case 2:
        LearnLevelAbility(level, 0, wram::kAbilityMaskChar2, kCharacter2AbilityShown, kCharacter2AbilityMessage);
        break;
    case 5:
        LearnLevelAbility(level, kCharacter5Abilities, wram::kAbilityMaskChar5, kCharacter5AbilityShown,
                          kCharacter5AbilityMessage);
        break;
    default:
        break;
    }
    emu::Put<16>(kY, y);
}

void BtlSetFindLevelAbility() {
    const uint32_t level = emu::Get<16>(kA) >> 8;
    uint32_t x = emu::Get<16>(kX);
    uint32_t mask = 1;
    dp::kLevelScratch.Low().Set(mask);
    while (EmuMapRead8(kAbilityLevels + x) != level) {
        ++x;
        mask = (mask << 1) & 0xFF;
        dp::kLevelScratch.Low().Set(mask);
        if (mask == 0) break;  // eight entries without the level
    }
    emu::Put<16>(kX, x);
    emu::Put<16>(kA, mask);
    emu::SetNZ<16>(mask);
}

}  // extern "C"
