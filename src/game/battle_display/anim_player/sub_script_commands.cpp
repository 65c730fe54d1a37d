// The sub-script call and return of a slot (one level, no nesting) and the jump chosen by
// the counter that every slot's 0xC5 advances.
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"

namespace {

using namespace anim_flow;

// Shared by every slot; the battle display clears it when it starts a display script.
constexpr EmuByte kAnimBranchCounter = wram::kFlbLayerFilesHeld;

}  // namespace

extern "C" {

void BAnimCommandBF() {
    SetSlotWord(wram::kAnimSlotReturnAddr, PointerWord());
    anim_script::JumpTo(anim_script::OperandWord(0));
    Leave(true);
}

// Resumes on the call's second operand byte, so the player's step lands after the call.
void BAnimCommandC0() {
    SetPointerWord(SlotWord(wram::kAnimSlotReturnAddr) + 1);
    Leave(true);
}

void BAnimCommandC5() {
    const uint32_t last = anim_script::Operand(0);
    kTableCount.Set(last);
    const uint32_t counter = kAnimBranchCounter.Get();
    anim_script::Advance(1);
    JumpThroughTable(counter < last ? counter : last);
    kAnimBranchCounter.Set((counter + 1) & 0xFF);
}

}  // extern "C"
