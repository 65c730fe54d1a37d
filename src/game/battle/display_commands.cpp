// Commands that only show something: each appends one record to the display script.
#include "game/battle/battle_actions.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

// A = first parameter (high) and display command (low); the second parameter is what
// the staging place holds.
void Show(uint8_t command, uint8_t first) {
    emu::Put<16>(emu::kA, static_cast<uint32_t>(first) << 8 | command);
    BtlActQueueDisplayWordKeepFlags();
}

// Only the low byte of the second parameter is cleared.
void ClearParam2Low() { wram::kStagedDisplayParam2.Low().Set(0); }

}  // namespace

extern "C" {

void BtlActCommand33() {
    ClearParam2Low();
    Show(0x10, dp::kActionArgument.Get());
}
void BtlActCommand35() { Show(0x0F, dp::kActionArgument.Get()); }
void BtlActCommand37() {
    ClearParam2Low();
    Show(0x02, dp::kActionArgument.Get());
}
void BtlActCommand44() { Show(0x0E, wram::kPerformedArgument.Get() >> 1); }

void BtlActQueueTargetDisplay() {
    wram::kStagedDisplayParam2.Set(dp::kTargetMask.Get());
    Show(0x14, dp::kActionArgument.Get());
}

}  // extern "C"
