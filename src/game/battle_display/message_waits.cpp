// Waits counted in battle frames: the hold of a battle message after its text is drawn,
// as long as the player set it, and a plain wait of A frames.
#include <cstdint>

#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;

namespace {

// Message hold setting 0-7 (bits 4-6 of the battle settings); a hold is value / 2 + 1 frames.
constexpr uint8_t kMessageDelayTable[8] = {0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90};

}  // namespace

extern "C" {

void BFxWaitMessageDelay() {
    if (wram::kMessageHoldSkip.Get() != 0) return;
    const uint32_t setting = (wram::kBattleSettings.Get() >> 4) & 7;
    emu::Put<16>(kX, setting);
    emu::LoadImm<8>(kA, (kMessageDelayTable[setting] >> 1) + 1);
    while (emu::Get<8>(kA) != 0) {
        emu::PushReg<8>(kA);
        BGfxWaitFrame();
        emu::Pull<8>(kA);
        emu::Dec<8>(kA);
    }
}

void BFxWaitFrames() {
    while (emu::Get<8>(kA) != 0) {
        emu::PushReg<16>(kA);
        emu::PushReg<16>(kX);
        BGfxWaitFrame();
        emu::Pull<16>(kX);
        emu::Pull<16>(kA);
        emu::Dec<8>(kA);
    }
}

}  // extern "C"
