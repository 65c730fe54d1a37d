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
// Byte 0x7F, command 0xC7 and a dispatch value above 0xFE.
void BAnimRunSubCommand() { PendingCommand("BAnimRunSubCommand"); }
void BAnimCommandA3() { PendingCommand("BAnimCommandA3"); }
void BAnimCommandA4() { PendingCommand("BAnimCommandA4"); }
void BAnimCommandA5() { PendingCommand("BAnimCommandA5"); }
void BAnimCommandA6() { PendingCommand("BAnimCommandA6"); }
void BAnimCommandA7() { PendingCommand("BAnimCommandA7"); }
void BAnimCommandA8() { PendingCommand("BAnimCommandA8"); }
void BAnimCommandA9() { PendingCommand("BAnimCommandA9"); }
void BAnimCommandAA() { PendingCommand("BAnimCommandAA"); }
void BAnimCommandAB() { PendingCommand("BAnimCommandAB"); }
void BAnimCommandAC() { PendingCommand("BAnimCommandAC"); }
void BAnimCommandAD() { PendingCommand("BAnimCommandAD"); }
void BAnimCommandAE() { PendingCommand("BAnimCommandAE"); }
void BAnimCommandAF() { PendingCommand("BAnimCommandAF"); }
void BAnimCommandB0() { PendingCommand("BAnimCommandB0"); }
void BAnimCommandB1() { PendingCommand("BAnimCommandB1"); }
void BAnimCommandB2() { PendingCommand("BAnimCommandB2"); }
void BAnimCommandB3() { PendingCommand("BAnimCommandB3"); }
void BAnimCommandB4() { PendingCommand("BAnimCommandB4"); }
void BAnimCommandB5() { PendingCommand("BAnimCommandB5"); }
void BAnimCommandB6() { PendingCommand("BAnimCommandB6"); }
void BAnimCommandB7() { PendingCommand("BAnimCommandB7"); }
void BAnimCommandB8() { PendingCommand("BAnimCommandB8"); }
void BAnimCommandB9() { PendingCommand("BAnimCommandB9"); }
void BAnimCommandBA() { PendingCommand("BAnimCommandBA"); }
void BAnimCommandBB() { PendingCommand("BAnimCommandBB"); }
void BAnimCommandBC() { PendingCommand("BAnimCommandBC"); }
void BAnimCommandCC() { PendingCommand("BAnimCommandCC"); }
void BAnimCommandCD() { PendingCommand("BAnimCommandCD"); }
void BAnimCommandCE() { PendingCommand("BAnimCommandCE"); }
void BAnimCommandCF() { PendingCommand("BAnimCommandCF"); }
void BAnimCommandDC() { PendingCommand("BAnimCommandDC"); }
void BAnimCommandDD() { PendingCommand("BAnimCommandDD"); }
void BAnimCommandDE() { PendingCommand("BAnimCommandDE"); }
void BAnimCommandDF() { PendingCommand("BAnimCommandDF"); }
void BAnimCommandE0() { PendingCommand("BAnimCommandE0"); }
void BAnimCommandE2() { PendingCommand("BAnimCommandE2"); }
void BAnimCommandE3() { PendingCommand("BAnimCommandE3"); }
void BAnimCommandE4() { PendingCommand("BAnimCommandE4"); }
void BAnimCommandE5() { PendingCommand("BAnimCommandE5"); }
void BAnimCommandE6() { PendingCommand("BAnimCommandE6"); }
void BAnimCommandE7() { PendingCommand("BAnimCommandE7"); }
void BAnimCommandE8() { PendingCommand("BAnimCommandE8"); }
void BAnimCommandE9() { PendingCommand("BAnimCommandE9"); }
void BAnimCommandEF() { PendingCommand("BAnimCommandEF"); }
void BAnimCommandF2() { PendingCommand("BAnimCommandF2"); }
void BAnimCommandF6() { PendingCommand("BAnimCommandF6"); }
void BAnimCommandFB() { PendingCommand("BAnimCommandFB"); }
void BAnimCommandFC() { PendingCommand("BAnimCommandFC"); }
void BAnimCommandFD() { PendingCommand("BAnimCommandFD"); }
void BAnimCommandFE() { PendingCommand("BAnimCommandFE"); }
}
