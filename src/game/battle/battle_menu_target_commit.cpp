// The target window's commit: the argument and the chosen targets go into the command
// record being filled (the first or the second choice of a two-choice command), and a
// command that spends an item (commands 1 and 8) takes one of it out of the battle item
// list on its first choice. The record's argument holds only the item's id byte, so the
// native use-up looks for an item below 256.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_rules.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kFirstHands = 1440;
constexpr uint32_t kSecondHands = 1460;
constexpr uint8_t kFreedRecord[5] = {0xFF, 0x80, 0x00, 0x00, 0x00};

uint32_t Record(uint32_t y, uint32_t k) { return wram::kCommandInputQueue + y + k; }

// The hand that gave the item: one fewer in it, or emptied at its last.
void SpendFromHand() {
    emu::Put<16>(kA, 0);
    BMenuHandRecordOffset();
    const uint32_t five = emu::Get<16>(kX);
    const uint32_t slot = wram::kBattleSlotByte.Get();
    emu::Put<16>(kY, slot);
    const bool second = (EmuMapRead8(wram::kItemListColumns + slot) & 1) != 0;
    const uint32_t hand = EmuGetWorkArea() + (second ? kSecondHands : kFirstHands) + five;
    const uint32_t countByte = EmuRead8(hand + 3, 0);
    emu::Put<8>(kA, countByte);
    BMenuMaskLow7();
    if (emu::Get<8>(kA) >= 2) {
        EmuWrite8(hand + 3, countByte - 1, 0);
        return;
    }
    for (uint32_t k = 0; k < 5; ++k) EmuWrite8(hand + k, kFreedRecord[k], 0);
}

}  // namespace

extern "C" {

void BMenuCommitCommandTarget() {
    BMenuCommandRecordOffset();
    const uint32_t y = emu::Get<16>(kY);
    uint32_t low = wram::kBMenuPartyTargetMask.Get();
    uint32_t high = wram::kBMenuMonsterTargetMask.Get();
    const uint32_t merged = wram::kPartyOnMonsterSide.Get();
    if (merged != 0) {
        if (high & 0x20) low |= merged;
        high &= 0x1F;
    }
    const uint32_t slot = wram::kBattleSlotByte.Get();
    const uint32_t argument = wram::kBMenuActionArgument.Get();
    if (wram::kCommandSecondPart.Get() != 0) {
        EmuMapWrite8(Record(y, 5), argument);
        EmuMapWrite8(Record(y, 6), low);
        EmuMapWrite8(Record(y, 7), high);
        EmuMapWrite8(Record(y, 0), slot);
        return;
    }
    EmuMapWrite8(Record(y, 2), argument);
    EmuMapWrite8(Record(y, 3), low);
    EmuMapWrite8(Record(y, 4), high);
    if (wram::kTwoPartCommand.Get() == 0) EmuMapWrite8(Record(y, 0), slot);
    const uint32_t command = EmuMapRead8(Record(y, 1));
    if (command != 8 && command != 1) return;
    if (wram::kItemTakenFromHand.Get() == 0) {
        emu::CallNative(NBtlUseUpChosenItem);
        return;
    }
    SpendFromHand();
}

}  // extern "C"
