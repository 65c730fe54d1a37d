// Counted loops of an animation script: 0x89/0x8A repeat their body, 0x8B/0x8C also count
// the passes in the slot's frame base so each pass shows the next frames. One level per
// slot; the mark is the address of the count byte, so resuming there lets the player's
// step land on the body's first byte.
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"

namespace {

using namespace anim_flow;

void StartLoop() {
    SetSlotWord(wram::kAnimSlotVar5C, PointerWord());
    SetSlotByte(wram::kAnimSlotVar5E, anim_script::Operand(0));
}

// True while passes remain: the pointer goes back to the mark and the count drops. When
// none remain the pointer steps back over the missing operand.
bool EndLoopPass() {
    const uint32_t left = SlotByte(wram::kAnimSlotVar5E);
    if (left == 0) {
        anim_script::Advance(-1);
        return false;
    }
    SetPointerWord(SlotWord(wram::kAnimSlotVar5C));
    SetSlotByte(wram::kAnimSlotVar5E, left - 1);
    return true;
}

}  // namespace

extern "C" {

void BAnimCommand89() {
    StartLoop();
    Leave(false);
}

void BAnimCommand8A() {
    EndLoopPass();
    Leave(false);
}

void BAnimCommand8B() {
    StartLoop();
    SetSlotByte(wram::kAnimSlotFrameBase, 0);
    Leave(false);
}

void BAnimCommand8C() {
    if (EndLoopPass())
        SetSlotByte(wram::kAnimSlotFrameBase, SlotByte(wram::kAnimSlotFrameBase) + 1);
    else
        SetSlotByte(wram::kAnimSlotFrameBase, 0);
    Leave(false);
}

}  // extern "C"
