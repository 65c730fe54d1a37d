// Commands that depend on how the animation's party target faces: a step taken only when it
// faces the normal way (0x9C), one of two frames (0x9D), one of two flip masks (0x9E); the
// unconditional flip toggle (0xA2) and the counted loop whose count the battle graphics code
// leaves (0x9F).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "native/monster_tints.h"
#include "render/battle_overlays.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

// The target, when it is a party member (bit 7 clear).
bool HasPartyTarget() { return anim_switch::IsParty(SlotByte(wram::kAnimSlotTarget)); }
uint32_t TargetFacing() { return anim_switch::PartyFacing(SlotByte(wram::kAnimSlotTarget)); }

}  // namespace

extern "C" {

// Operand o: distance (o AND 0x1F) + 1, eight-way direction in bits 5-7. A mirrored party
// target, a monster or none leaves everything alone.
void BAnimCommand9C() {
    if (!HasPartyTarget() || TargetFacing() != 0) {
        Leave(false);
        return;
    }
    emu::CallNative(NBtlStepTargetOverlay);
    GfxStepMovingCopy();
    const uint32_t o = Operand(0);
    EmuMapWrite8(anim_switch::kScratch12, o);
    EmuMapWrite8(anim_switch::kScratch10, (o & 0x1F) + 1);
    EmuMapWrite8(anim_switch::kScratch11, 0);
    Leave(false);
    BAnimMoveSlot();
}

// Ends the step with frame f1, or f2 for a mirrored party target; the pointer stays on f1 so
// that the player's two steps resume after f2. A chosen frame 0 and a target that is no party
// member yield nothing: the player then runs f2 as the next script byte.
void BAnimCommand9D() {
    if (HasPartyTarget()) wram::btl::kAnimYieldFlag.Set(Operand(TargetFacing()));
    Leave(false);
}

void BAnimCommand9E() {
    if (HasPartyTarget()) SetSlotByte(wram::kAnimSlotFlip, SlotByte(wram::kAnimSlotFlip) ^ Operand(TargetFacing()));
    anim_script::Advance(1);
    Leave(false);
}

// The mark is the unread operand byte, so the loop end lands on the body at P + 2; the body
// runs the count + 1 times.
void BAnimCommand9F() {
    SetSlotWord(wram::kAnimSlotVar5C, PointerWord());
    SetSlotByte(wram::kAnimSlotVar5E, wram::kEffectSlotStamp.Get());
    SetSlotByte(wram::kAnimSlotFrameBase, 0);
    Leave(false);
}

void BAnimCommandA2() {
    SetSlotByte(wram::kAnimSlotFlip, SlotByte(wram::kAnimSlotFlip) ^ Operand(0));
    Leave(false);
}

}  // extern "C"
