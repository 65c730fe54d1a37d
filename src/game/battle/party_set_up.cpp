// The party's set-up for battle: the magic the party knows, then each occupied party slot
// into its party combatant, slot 3 first.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/combatant_state.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kLastPartyMember = 6;
constexpr uint8_t kEmptySlot = 0x80;
// Character ids from here on are set up but get no entry in the character-to-slot map.
constexpr uint32_t kMappedIds = 0x10;

// One member step with X = the slot's combatant index. Each step is handed the index
// afresh rather than trusting the one before to give it back.
void Step(void (*step)(), uint32_t x) {
    btl::LoadIndex8(emu::kX, x);
    step();
}

}  // namespace

extern "C" {

void BtlSetSetUpParty() {
    BtlSetBuildMagicList();
    for (uint32_t x = kLastPartyMember;; x -= 2) {
        const uint32_t id = wram::ForCombatant(wram::kPartySlotId, x).Get();
        if ((id & kEmptySlot) == 0) {
            if (id < kMappedIds) EmuMapWrite8(wram::kCharacterSlots + id, x);
            wram::SetBits(wram::kPartyPresence, wram::ForCombatant(wram::kOwnBit, x).Low().Get());
            // The order is a chain: each step reads what the one before it stored.
            emu::LoadImm<8>(emu::kA, wram::ForCombatant(wram::kCharacterByte, x).Get());
            Step(BtlSetCalcCharacterStats, x);
            Step(BtlSetUpPartyMemberValues, x);
            Step(BtlSetLoadPartyMember, x);
            Step(BtlSetPrepareMemberMagic, x);
            Step(BtlSetBuildCommandList, x);
        }
        if (x == 0) break;
    }
    btl::LoadIndex8(emu::kX, 0xFE);
}

}  // extern "C"
