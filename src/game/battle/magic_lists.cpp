// The battle's magic lists: the magic the whole party knows, laid out once per set-up in
// the order the player chose, and each member's own copy of it, trimmed to what that
// member may cast and costed with the member's MP-cost modifiers.
//
// The known list has 88 positions: 0-63 the spells in rows of three (the order's groups
// each start a new row, so a row may keep holes), 64-87 the 24 insights at fixed places.
// A member's magic list has 89 four-byte entries (id, availability, record byte 0, MP
// cost); entry 0 is the equipped phantom beast and entry p + 1 describes position p.
#include "game/battle/attack_data.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint8_t kNone = 0xFF;

// The known list and, by attack id, its position + 1 there.
constexpr uint32_t kKnownList = wram::kSpellBytesBySpell;
constexpr uint32_t kMagicListPosition = wram::kArgumentListIndex;
constexpr uint32_t kSpellPositions = 64;
constexpr uint32_t kKnownPositions = 88;

// Insight b is attack 0x8B + b and stands at position 64 + b.
constexpr uint32_t kInsights = 24;
constexpr uint8_t kFirstInsightAttack = 0x8B;
// Position 78, insight 14 (attack 153): its cost comes from the kept play time.
constexpr uint32_t kClockCostPosition = 78;
constexpr uint8_t kHalfHour = 30;

// The characters who learn spells have ids below 12; their tables are 64 bytes each.
constexpr uint32_t kSpellLearners = 0x0C;
constexpr uint32_t kSpellTableSize = 64;
constexpr uint8_t kLearned = 0xFF;
// Character id 0x0C may use every listed entry, ids above it none.
constexpr uint8_t kUsesEverything = 0x0C;

// The rows the order hook writes: 21 rows of three over the stat block, whose last byte
// (the field's equipment flags) is kept.
constexpr uint32_t kOrderRows = 21;
constexpr uint32_t kOrderBytes = 64;

// The four members' magic lists, 356 bytes apart, whatever the slots hold.
constexpr uint32_t kMagicListBases[4] = {0x0200208E, 0x020021F2, 0x02002356, 0x020024BA};
constexpr uint32_t kEntrySize = 4;
constexpr uint32_t kLastEntry = 88;
constexpr uint32_t kFirstInsightEntry = 65;

// 14-byte records: the spells and other attacks by id, the phantom beasts after the 256 of
// them. Byte 0 goes into the list, byte 5 is the MP cost.
constexpr uint32_t kBeastRecords = 0x0862CA34;
constexpr uint32_t kAttackRecordSize = 14;
constexpr uint32_t kCostByte = 5;

constexpr uint8_t kCostHalved = 0x20;
constexpr uint8_t kCostOne = 0x40;
constexpr uint8_t kNoBeast = 0x80;  // bit 7 of the record's phantom-beast byte
constexpr uint32_t kRecordBeast = 30;
constexpr uint32_t kCharacterRecords = 0x02001600;

uint32_t InBank(uint32_t address16) { return 0x02000000u | (address16 & 0xFFFFu); }

// A (16 bits) := byte 5 over byte 0 of record A.lo of the 14-byte table at `table`; X kept.
void ReadAttackInfo(uint32_t table) {
    emu::Put<16>(kA, kAttackRecordSize << 8 | emu::Get<8>(kA));
    BtlMultiply8x8();
    const uint32_t record = table + emu::Get<16>(kA);
    emu::LoadImm<16>(kA, EmuMapRead8(record + kCostByte) << 8 | EmuMapRead8(record));
}

// The MP cost of the position p whose record gives `recordCost`.
uint8_t KnownCost(uint32_t p, uint8_t recordCost) {
    if (p != kClockCostPosition) return recordCost;
    return static_cast<uint8_t>(2 * wram::kKeptPlayHours.Get() + (wram::kKeptPlayMinutes.Get() >= kHalfHour ? 1 : 0));
}

// A member's entry byte through one of the direct-page entry pointers.
EmuByte Entry(EmuWord pointer, uint32_t offset) { return EmuByte{InBank(pointer.Get() + offset)}; }

// The cost of one entry through BtlSetAdjustMpCost.
uint8_t AdjustedCost(uint8_t cost) {
    emu::Put<8>(kA, cost);
    BtlSetAdjustMpCost();
    return static_cast<uint8_t>(emu::Get<8>(kA));
}

}  // namespace

extern "C" {

void BtlSetBuildMagicList() {
    btl::PushStatus();
    const uint8_t keptLast = wram::kEquipFlags.Get();
    for (uint32_t i = 0; i < kOrderBytes; ++i) EmuMapWrite8(wram::kStatBlock.address + i, kNone);

    // Insights, from the top bit down.
    const uint32_t known = EmuMapRead8(wram::kLearnedAttacks) | EmuMapRead8(wram::kLearnedAttacks + 1) << 8 |
                           EmuMapRead8(wram::kLearnedAttacks + 2) << 16;
    for (int b = kInsights - 1; b >= 0; --b) {
        if (!(known >> b & 1)) continue;
        wram::kSecondListCount.Set(wram::kSecondListCount.Get() + 1);
        EmuMapWrite8(kMagicListPosition + kFirstInsightAttack + b, kSpellPositions + 1 + b);
        EmuMapWrite8(kKnownList + kSpellPositions + b, kFirstInsightAttack + b);
    }

    // Every spell a party member has learned, at its own number for the order hook.
    for (int x = 6; x >= 0; x -= 2) {
        const uint8_t id = wram::ForCombatant(wram::kPartySlotId, x).Get();
        if (id >= kSpellLearners) continue;
        const uint32_t table = wram::kSpellTableChar0 + kSpellTableSize * id;
        for (int n = kSpellTableSize - 1; n >= 0; --n)
            if (EmuMapRead8(table + n) == kLearned) EmuMapWrite8(kKnownList + n, n);
    }
    emu::CallNative(NBtlOrderMagicList);

    // The hook's rows, all-empty rows left out, become the spell positions.
    for (uint32_t p = 0; p < kSpellPositions; ++p) EmuMapWrite8(kKnownList + p, kNone);
    uint32_t next = 0;
    for (uint32_t row = 0; row < kOrderRows; ++row) {
        const uint32_t from = wram::kStatBlock.address + 3 * row;
        if ((EmuMapRead8(from) & EmuMapRead8(from + 1) & EmuMapRead8(from + 2)) == kNone) continue;
        for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(kKnownList + next + i, EmuMapRead8(from + i));
        next += 3;
    }
    wram::kEquipFlags.Set(keptLast);

    for (int p = kSpellPositions - 1; p >= 0; --p) {
        const uint8_t n = EmuMapRead8(kKnownList + p);
        if (n != kNone) EmuMapWrite8(kMagicListPosition + n, p + 1);
    }

    // Every listed id into all four members' lists.
    for (int p = kKnownPositions - 1; p >= 0; --p) {
        const uint8_t id = EmuMapRead8(kKnownList + p);
        if (id == kNone) continue;
        const uint32_t offset = kEntrySize * EmuMapRead8(kMagicListPosition + id);
        const uint8_t entryId = id >= kFirstInsightAttack ? id - kFirstInsightAttack : id;
        emu::Put<8>(kA, id);
        BtlSetReadSpellInfo();
        const uint32_t info = emu::Get<16>(kA);
        const uint8_t cost = KnownCost(p, info >> 8);
        for (const uint32_t base : kMagicListBases) {
            EmuMapWrite8(base + offset, entryId);
            EmuMapWrite8(base + offset + 2, info & 0xFF);
            EmuMapWrite8(base + offset + 3, cost);
        }
    }
    btl::PullStatus();
}

void BtlSetReadSpellInfo() { ReadAttackInfo(kAttackRecords14); }

void BtlSetReadPhantomBeastInfo() { ReadAttackInfo(kBeastRecords); }

void BtlSetAdjustMpCost() {
    const uint8_t flags = dp::kMagicFlags.Get();
    uint8_t cost = static_cast<uint8_t>(emu::Get<8>(kA));
    if (flags & kCostHalved) cost = static_cast<uint8_t>(cost + 1) >> 1;
    if (flags & kCostOne) cost = 1;
    emu::LoadImm<16>(kA, flags << 8 | cost);
}

void BtlSetPrepareMemberMagic() {
    const btl::CombatantInX x;
    btl::PushStatus();
    dp::kMagicFlags.Set(wram::ForCombatant(wram::kAbilityBits2, x).Get());
    dp::kUsableSpellCount.Set(0);
    const uint16_t list = wram::ForCombatant(wram::kListPointer, x).Get();
    dp::kMagicEntryPointer.Set(list);
    dp::kMagicCostPointer.Set(list + 3);

    const uint32_t record = kCharacterRecords + wram::ForCombatant(wram::kCharacterRecordOffset, x).Get();
    const uint8_t beast = EmuMapRead8(record + kRecordBeast);
    dp::kEquippedBeast.Set(beast);
    if (!(beast & kNoBeast)) {
        wram::ForCombatant(wram::kDefaultArgument19, x).Set(beast);
        Entry(dp::kMagicEntryPointer, 0).Set(beast);
        emu::Put<8>(kA, beast);
        BtlSetReadPhantomBeastInfo();
        const uint32_t info = emu::Get<16>(kA);
        Entry(dp::kMagicEntryPointer, 2).Set(info & 0xFF);
        wram::ForCombatant(wram::kBeastRecordByte, x).Set(info & 0xFF);
        Entry(dp::kMagicCostPointer, 0).Set(AdjustedCost(info >> 8));
    }

    const uint8_t id = wram::ForCombatant(wram::kPartySlotId, x).Get();
    if (id < kUsesEverything) dp::kSpellTablePointer.Set((wram::kSpellTableChar0 + kSpellTableSize * id) & 0xFFFF);

    for (uint32_t k = kLastEntry; k >= 1; --k) {
        const uint32_t offset = kEntrySize * k;
        const uint8_t entryId = Entry(dp::kMagicEntryPointer, offset).Get();
        const bool insight = k >= kFirstInsightEntry;
        bool keep = false;
        if (entryId != kNone) {
            if (id == kUsesEverything)
                keep = true;
            else if (id < kUsesEverything)
                keep = insight || Entry(dp::kSpellTablePointer, entryId).Get() == kLearned;
        }
        if (keep) {
            if (!insight) dp::kUsableSpellCount.Set(dp::kUsableSpellCount.Get() + 1);
            const EmuByte cost = Entry(dp::kMagicCostPointer, offset);
            cost.Set(AdjustedCost(cost.Get()));
        } else {
            Entry(dp::kMagicCostPointer, offset).Set(0);
            Entry(dp::kMagicEntryPointer, offset).Set(kNone);
        }
    }
    wram::ForCombatant(wram::kMainListCount, x).Set(dp::kUsableSpellCount.Get());
    btl::PullStatus();
}

}  // extern "C"
