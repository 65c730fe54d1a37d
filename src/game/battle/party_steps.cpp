// The party's steps of every pass: item slots changed in the battle menu go into the
// character records, command menus are rebuilt, and a cancel request drops the queued
// actions of the members that count on the party side.
#include <cstdio>

#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_rules.h"
#include "game/battle/combatant_state.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"
#include "wram/host.h"

namespace {

namespace dp = wram::btl;

// The hand records of the battle item list: first hand of party slot s at record 288 + s,
// second hand at record 292 + s, five bytes each; byte 0 is the item's low eight bits and
// bit 7 of byte 3 its bit 8.
constexpr uint32_t kItemRecordBytes = 5;
constexpr uint32_t kFirstHandRecords = 288;
constexpr uint32_t kSecondHandRecords = 292;
constexpr uint32_t kGfxCommandMenu = 11;

uint32_t HandRecord(uint32_t firstRecord, uint32_t slot) {
    return EmuGetWorkArea() + (firstRecord + slot) * kItemRecordBytes;
}

// The slot's item as an equipment code in A; false when the item has no code (an item
// number the encoding cannot hold), in which case the record keeps its item.
bool EncodeHandItem(uint32_t record, uint32_t slot) {
    const uint32_t low = EmuRead8(record, 0);
    const uint32_t high = (EmuRead8(record + 3, 0) & 0x80) != 0 ? 1 : 0;
    ItemIdScratch().Set(high << 8 | low);
    BtlSetEncodeEquipCode();
    const uint32_t code = ItemIdScratch().Get();
    if (code <= 0xFF) return true;
    std::fprintf(stderr, "[battle] party slot %u: item 0x%X has no equipment code; the record keeps its item\n",
                 slot, high << 8 | low);
    return false;
}

// Runs `step` with X = 6, 4, 2, 0 for each party member whose own bit is in the party set
// that `set` answers at that moment; leaves X = 0xFE.
template <typename Set, typename Step>
void ForMarkedMembers(Set set, Step step) {
    for (uint32_t x = 6;; x -= 2) {
        btl::LoadIndex8(emu::kX, x);
        if ((wram::ForCombatant(wram::kOwnBit, x).Low().Get() & set()) != 0) step(x);
        if (x == 0) break;
    }
    btl::LoadIndex8(emu::kX, 0xFE);
}

}  // namespace

extern "C" {

void BtlApplyPartyItemSlots() {
    for (uint32_t s = 4; s-- > 0;) {
        const EmuByte changed{wram::kItemSlotChange.address + s};
        if (changed.Get() == 0) continue;
        changed.Set(0);
        btl::LoadIndex8(emu::kX, s);
        emu::PushReg<8>(emu::kX);
        emu::PushReg<8>(emu::kY);
        dp::kScratchWord.Set(2 * s << 8 | s);  // the slot, and its combatant index

        const bool firstKnown = EncodeHandItem(HandRecord(kFirstHandRecords, s), s);
        const uint8_t first = static_cast<uint8_t>(emu::Get<8>(emu::kA));
        const bool secondKnown = EncodeHandItem(HandRecord(kSecondHandRecords, s), s);
        const uint8_t second = static_cast<uint8_t>(ItemIdScratch().Get());

        const uint32_t x = 2 * s;
        const uint32_t record = wram::kGameBlock + wram::ForCombatant(wram::kCharacterRecordOffset, x).Get();
        if (secondKnown) EmuMapWrite8(record + wram::kRecordSecondItem, second);
        if (firstKnown) EmuMapWrite8(record + wram::kRecordFirstItem, first);
        EmuMapWrite8(record + wram::kRecordStatusByte, wram::ForCombatant(wram::kStatusWord1, x).Low().Get());

        btl::LoadIndex8(emu::kX, x);
        emu::LoadImm<8>(emu::kA, wram::ForCombatant(wram::kCharacterByte, x).Get());
        BtlSetCalcCharacterStats();
        BtlSetUpPartyMemberValues();
        BtlUpdateCommandAvailability();
        BtlMaskStatusSets();
        btl::PullIndex8(emu::kY);
        btl::PullIndex8(emu::kX);
    }
    btl::LoadIndex8(emu::kX, 0xFF);
}

void BtlSendCommandMenuUpdates() {
    ForMarkedMembers([] { return wram::kRedrawSet.Get(); }, [](uint32_t x) {
        const uint8_t own = wram::ForCombatant(wram::kOwnBit, x).Low().Get();
        wram::ClearBits(wram::kRedrawSet, own);
        dp::kSlotArgument.Set(x / 2);
        emu::LoadImm<8>(emu::kA, kGfxCommandMenu);
        BtlRunGraphicsCommand();
    });
}

void BtlCancelMarkedPartyActions() {
    ForMarkedMembers([] { return static_cast<uint8_t>(wram::kPartyCounted.Get() & ~wram::kSuspendedSet.Low().Get()); },
                     [](uint32_t) { BtlCancelCombatantActions(); });
}

}  // extern "C"
