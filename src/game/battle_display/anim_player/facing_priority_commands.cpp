// How a slot's sprite relates to the figure performing the animation: the sprite pass taken
// from the actor's facing (0x8E), the sprite priority bits (0x90), and the slot put on its
// actor's home point (0x91).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

constexpr uint32_t kPriorityBits = 0x30;

// The slot index of combatant i's home slot, slot 8i, which carries its figure point.
constexpr uint16_t kAnimHomeSlotTable[] = {0x0000, 0x0080, 0x0100, 0x0180, 0x0200, 0x0280,
                                           0x0300, 0x0380, 0x0400, 0x0480, 0x0500, 0x0580};
constexpr uint32_t kHomeSlots = sizeof(kAnimHomeSlotTable) / sizeof(kAnimHomeSlotTable[0]);

}  // namespace

extern "C" {

// Party actors only; a monster actor leaves the pass and the scratch byte alone.
void BAnimCommand8E() {
    const uint32_t actor = SlotByte(wram::kAnimSlotActor);
    if (anim_switch::IsParty(actor)) {
        const uint32_t b = Operand(0);
        EmuMapWrite8(anim_switch::kScratch10, b & 1);
        const uint32_t facing = (EmuMapRead8(wram::btl::kPartyNumberFlip + actor) ^ SlotByte(wram::kAnimSlotFacingXor)) & 1;
        SetSlotByte(wram::kAnimSprPass, anim_switch::SpritePassFor(b, facing));
    }
    Leave(false);
}

// The whole operand is ORed in: bits outside 4-5 set mode bits too.
void BAnimCommand90() {
    SetSlotByte(wram::kAnimSlotMode, (SlotByte(wram::kAnimSlotMode) & ~kPriorityBits) | Operand(0));
    Leave(false);
}

// From-point and base position = the home slot's from-point. A combatant without a home slot
// (12 or more in its low seven bits) leaves the slot where it is.
void BAnimCommand91() {
    const uint32_t i = SlotByte(wram::kAnimSlotActor) & 0x7F;
    if (i < kHomeSlots) {
        const uint32_t home = kAnimHomeSlotTable[i];
        const uint32_t x = EmuMapRead16(wram::kAnimSlotFromX + home);
        SetSlotWord(wram::kAnimSlotFromX, x);
        SetSlotWord(wram::kAnimSlotX, x);
        const uint32_t y = EmuMapRead16(wram::kAnimSlotFromY + home);
        SetSlotWord(wram::kAnimSlotFromY, y);
        SetSlotWord(wram::kAnimSlotY, y);
    }
    anim_script::Advance(-1);
    Leave(false);
}

}  // extern "C"
