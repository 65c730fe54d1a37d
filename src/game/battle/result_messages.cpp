// Battle messages of the results and of a lost battle: the message number goes into the
// display script that graphics command 4 runs, and the battle display shows the message
// with the values of the message cells.
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kNoMessage = 255;
constexpr uint32_t kShowMessage = 2;   // the display script command that shows a message
constexpr uint32_t kScriptEnd = 0xFF;
constexpr uint32_t kRunDisplayScript = 4;

}  // namespace

extern "C" {

void BtlSetShowBattleMessage() {
    btl::PushStatus();
    const uint32_t message = emu::Get<8>(emu::kA);
    if (message != kNoMessage) {
        wram::kDisplayCommand.Set(message);
        wram::kDisplayScript.Set(kShowMessage);
        wram::kDisplayScriptEnd.Set(kScriptEnd);
        emu::LoadImm<8>(emu::kA, kRunDisplayScript);
        BtlRunGraphicsCommand();
    }
    btl::PullStatus();
}

}  // extern "C"
