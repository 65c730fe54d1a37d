// The per-line word table reset before the monster maps are redrawn.
#include <cstdint>

#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;

extern "C" {

void BFxResetLineWordTable() {
    constexpr uint32_t kLastRecordOffset = 600;  // 151 records of 4 bytes
    emu::LoadImm<16>(kA, 0xFFFF);
    emu::LoadImm<16>(kX, 0);
    while (emu::Get<16>(kX) <= kLastRecordOffset) {
        EmuMapWrite16(wram::kLineWordTable + emu::Get<16>(kX), emu::Get<16>(kA));
        emu::Put<16>(kX, emu::Get<16>(kX) + 4);
    }
    emu::LoadImm<16>(kA, 0);
}

}  // extern "C"
