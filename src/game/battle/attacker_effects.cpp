// Special effects that work on the attacker: MP paid for the double boost, the weapon in
// use breaking, and the random attack number of follow-ups and random commands.
#include <cstdint>

#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kFirstRandomAttack = 0x36;
constexpr uint32_t kRandomAttackCount = 25;
constexpr uint32_t kSkippedFrom = 11;  // attacks 0x41 and 0x42 are never drawn

constexpr uint32_t kBoostBaseCostA = 12, kBoostBaseCostB = 28;
constexpr uint8_t kActionMissed = 0x02;       // in the action flags
constexpr uint8_t kSingleBoost = 0x02;        // in the second action flags
constexpr uint8_t kNoWeaponBreak = 0x01;      // in the battle flags
constexpr uint8_t kCombatantNoBreak = 0x04;   // in the combatant flags

// The weapon-slot records: eight 5-byte records, party member n's first slot at 5n and its
// second slot at 20 + 5n.
constexpr uint32_t kWeaponSlotRecordsOffset = 1440;  // in the work area
constexpr uint32_t kSlotRecordSize = 5;
constexpr uint32_t kSecondSlotRecords = 20;
constexpr uint8_t kBreakableWeapon = 0x17;
constexpr uint8_t kBrokenMessage = 0x44;

uint32_t RandomBelow(uint32_t n) {
    emu::Put<8>(kA, n);
    BtlRandomBelow();
    return emu::Get<8>(kA);
}

}  // namespace

extern "C" {

void BtlActPickRandomAttack() {
    const uint32_t x = emu::Get<16>(kX), y = emu::Get<16>(kY);
    uint32_t r = RandomBelow(kRandomAttackCount);
    if (r >= kSkippedFrom) r += 2;
    emu::Put<8>(kA, kFirstRandomAttack + r);
    emu::Put<16>(kX, x);
    emu::Put<16>(kY, y);
    emu::Clc();
}

void BtlActPayDoubleBoostMp() {
    const uint32_t effect = emu::Get<8>(kX), y = emu::Get<8>(kY);
    const uint32_t base = effect >> 1 == 0x1E >> 1 ? kBoostBaseCostB : kBoostBaseCostA;
    wram::btl::kScratchWord.Low().Set(base);
    if (wram::btl::kActionFlagsB2.Get() & kActionMissed) return;
    if (wram::kActionScratchEC9.Get() == 0) return;
    BtlRandom();
    const uint32_t cost = base + (emu::Get<8>(kA) & 7);
    wram::btl::kScratchWord.Set(cost);
    const auto mp = wram::ForCombatant(wram::kCurrentMp, y);
    if (mp.Get() < cost) return;
    mp.Set(mp.Get() - cost);
    wram::btl::kActionFlagsB3.Set(wram::btl::kActionFlagsB3.Get() & ~kSingleBoost);
}

void BtlActBreakWeapon() {
    const uint32_t y = emu::Get<8>(kY);
    if (wram::btl::kBattleFlags2.Get() & kNoWeaponBreak) return;
    if (wram::ForCombatant(wram::kCombatantFlags, y).Get() & kCombatantNoBreak) return;
    emu::Put<16>(kA, wram::ForCombatant(wram::kCurrentHp, y).Get());
    emu::Put<16>(kX, 10);
    BtlDivide16by8();
    const uint32_t h = emu::Get<8>(kX);
    if (RandomBelow(h + 1) != 0) return;
    const EmuByte counter{wram::kItemSlotChange.address + y / 2};
    counter.Set(counter.Get() + 1);
    emu::Put<16>(kA, kSlotRecordSize << 8 | y / 2);
    BtlMultiply8x8();
    uint32_t k = emu::Get<16>(kA), s = y;
    if (!(wram::kRepeatCounter.Get() & 1)) {
        s = y + 1;
        k += kSecondSlotRecords;
    }
    wram::btl::kScratchWord.Set(k);
    wram::ForCombatant(wram::kSlotPower, s).Set(0);
    // The records are the party's only: a monster's break empties none of them.
    if (y >= 8) return;
    const uint32_t record = EmuGetWorkArea() + kWeaponSlotRecordsOffset + k;
    if (EmuRead8(record, 0) != kBreakableWeapon) return;
    EmuWrite8(record, 0xFF, 0);
    EmuWrite8(record + 1, 0xFF, 0);
    EmuWrite8(record + 3, 0, 0);
    wram::kClosingDisplayParam.Set(kBrokenMessage);
}

}  // extern "C"
