// Animation commands that are not built yet. Their operand counts are not known here, so a
// script cannot run on past one: each logs its byte and ends its slot as the end byte does
// (the slot freed, its sprite hidden), and stops the slot's step so that nothing after it
// is read as a command.
#include <cstdint>

#include "common/pending_call.h"
#include "game/battle/wram.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/wram.h"

namespace {

constexpr uint8_t kAnyFrame = 1;  // the step's frame value; the freed slot is not drawn from it

void PendingCommand(const char* name) {
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    PendingCall(name, 0, {emu::Get<16>(emu::kX), slot, wram::btl::kAnimScriptPtr.Get()});
    EmuMapWrite8(wram::kAnimSlotKind + slot, 0);
    EmuMapWrite8(wram::kAnimSprShown + slot, 0);
    wram::btl::kAnimYieldFlag.Set(kAnyFrame);
    emu::Put<16>(emu::kX, slot);
}

}  // namespace

extern "C" {
void BAnimCommand86() { PendingCommand("BAnimCommand86"); }
void BAnimCommand87() { PendingCommand("BAnimCommand87"); }
void BAnimCommand88() { PendingCommand("BAnimCommand88"); }
void BAnimCommand8D() { PendingCommand("BAnimCommand8D"); }
void BAnimCommand8F() { PendingCommand("BAnimCommand8F"); }
void BAnimCommand92() { PendingCommand("BAnimCommand92"); }
void BAnimCommand93() { PendingCommand("BAnimCommand93"); }
void BAnimCommand94() { PendingCommand("BAnimCommand94"); }
void BAnimCommand95() { PendingCommand("BAnimCommand95"); }
void BAnimCommand96() { PendingCommand("BAnimCommand96"); }
void BAnimCommand97() { PendingCommand("BAnimCommand97"); }
void BAnimCommandA0() { PendingCommand("BAnimCommandA0"); }
void BAnimCommandA1() { PendingCommand("BAnimCommandA1"); }
void BAnimCommandC1() { PendingCommand("BAnimCommandC1"); }
void BAnimCommandC3() { PendingCommand("BAnimCommandC3"); }
void BAnimCommandC6() { PendingCommand("BAnimCommandC6"); }
void BAnimCommandD2() { PendingCommand("BAnimCommandD2"); }
void BAnimCommandD3() { PendingCommand("BAnimCommandD3"); }
void BAnimCommandD7() { PendingCommand("BAnimCommandD7"); }
void BAnimCommandD8() { PendingCommand("BAnimCommandD8"); }
void BAnimCommandDA() { PendingCommand("BAnimCommandDA"); }
void BAnimCommandED() { PendingCommand("BAnimCommandED"); }
}
