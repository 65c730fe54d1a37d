// The status test: whether a combatant has none of a set of statuses, the set given as one
// mask per status word on the emulated stack.
#include "game/battle/battle_kernel.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

extern "C" {

void BtlLacksStatus() {
    // The second mask is on top of the stack, the first one under it.
    const uint32_t y = emu::Get<8>(emu::kY);
    emu::Clc();
    emu::LoadImm<16>(emu::kA, wram::ForCombatant(wram::kStatusWord1, y).Get());
    emu::StackRel(2);
    emu::And<16>(emu::Mem<16>());
    if (emu::Zero()) {
        emu::LoadImm<16>(emu::kA, wram::ForCombatant(wram::kStatusWord2, y).Get());
        emu::StackRel(0);
        emu::And<16>(emu::Mem<16>());
        if (emu::Zero()) emu::Sec();
    }
    emu::Pull<16>(emu::kA);  // the second mask
    emu::Pull<16>(emu::kA);  // the first mask, left in A
}

}  // extern "C"
