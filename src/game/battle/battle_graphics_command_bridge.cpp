// The battle logic's single bridge into the battle display.
#include "game/battle/battle_graphics_command_bridge.h"

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kCommandRequest = 2;  // a ready party member's command request

}  // namespace

extern "C" {

void BtlRunGraphicsCommand() {
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    btl::PushStatus();
    emu::PushReg<8>(emu::kA);
    emu::LoadImm<16>(emu::kA, 0);
    emu::Pull<8>(emu::kA);  // the command, high byte 0

    bool run = true;
    if (emu::Get<8>(emu::kA) == kCommandRequest) {
        // The display is told of no ready member while bit 7 of the flags is set.
        emu::At(dp::kBattleFlags2.address);
        emu::Load<8>(emu::kA);
        if (emu::Negative())
            run = false;
        else
            emu::LoadImm<8>(emu::kA, kCommandRequest);
    }
    if (run) BGfxRunCommand();

    // The status comes back as the caller had it; the index pulls leave it alone.
    btl::PullStatus();
    emu::Put<16>(emu::kY, emu::PullRaw<16>());
    emu::Put<16>(emu::kX, emu::PullRaw<16>());
}

}  // extern "C"
