// Jumps through the table that follows the command byte, chosen by a slot variable, the
// target or the actor, and the wait that sends a slot back to its loop mark while any
// ordinary slot still runs.
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "wram/native.h"

namespace {

using namespace anim_flow;

constexpr uint32_t kMonsterEntry = 4;
constexpr uint32_t kScannedSlotsEnd = 81 * 16;  // the priority slots 81-84 are not waited for

// Party member n takes entry n (of the low two bits), every monster entry 4.
uint32_t CombatantEntry(uint32_t code) { return (code & 0x80) != 0 ? kMonsterEntry : code & 3; }

}  // namespace

extern "C" {

void BAnimCommandEB() { JumpThroughTable(SlotByte(wram::kAnimSlotVar09)); }

void BAnimCommandF0() { JumpThroughTable(CombatantEntry(SlotByte(wram::kAnimSlotTarget))); }

void BAnimCommandF3() { JumpThroughTable(CombatantEntry(SlotByte(wram::kAnimSlotActor))); }

void BAnimCommandF5() {
    kRunningKinds.Set(0);
    for (uint32_t x = 0; x < kScannedSlotsEnd; x += 16)
        kRunningKinds.Set(kRunningKinds.Get() | EmuMapRead8(wram::kAnimSlotKind + x));
    if (kRunningKinds.Get() != 0) {
        SetPointerWord(SlotWord(wram::kAnimSlotVar5C));
        Leave(true);
        return;
    }
    anim_script::Advance(-1);
    Leave(false);
}

}  // extern "C"
