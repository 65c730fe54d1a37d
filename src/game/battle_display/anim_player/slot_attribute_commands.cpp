// Single attributes: the two effect layers' mode settings (0xEA), the slot's picture channel
// bits (0xEC), the sprite priority of the target's figure (0xEE), the target's bit in the
// figure masks (0xF1) and the slot's sprite pass (0xF4).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/native.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

constexpr uint32_t kLayer1Bit = 0x80;
constexpr uint32_t kLayer2Bit = 0x40;
constexpr uint32_t kSettingBits = 0x0F;
constexpr uint32_t kChannelBits = 0x03;
constexpr uint32_t kPriorityBits = 0x30;

}  // namespace

extern "C" {

// Both tests are made: one operand can set both settings.
void BAnimCommandEA() {
    const uint32_t b = Operand(0);
    if ((b & kLayer1Bit) != 0) wram::kEffectLayer1Mode.Set(b & kSettingBits);
    if ((b & kLayer2Bit) != 0) wram::kEffectLayer2Mode.Set(b & kSettingBits);
    Leave(false);
}

// The whole operand is ORed in; the frame base starts again at 0.
void BAnimCommandEC() {
    SetSlotByte(wram::kAnimSlotMode, (SlotByte(wram::kAnimSlotMode) & ~kChannelBits) | Operand(0));
    SetSlotByte(wram::kAnimSlotFrameBase, 0);
    Leave(false);
}

// The target figure's attribute = (attribute AND 0xCF) OR b; a monster's is found from
// k = (target AND 0x7F) - 4, a party member's from (target x 32), each offset kept in 8 bits.
void BAnimCommandEE() {
    const uint32_t c = SlotByte(wram::kAnimSlotTarget);
    const uint32_t at = anim_switch::IsParty(c)
                            ? wram::kPartyFigureShadowAttribute + ((c * 32) & 0xFF)
                            : wram::kMonsterAttribute + ((((c & 0x7F) - 4) * 2) & 0xFF);
    EmuMapWrite8(at, (EmuMapRead8(at) & ~kPriorityBits) | Operand(0));
    Leave(false);
}

// Operand b: bit 7 the side (monsters), bit 0 set or clear. Each side acts only on a target of
// its kind, and a monster whose k = (target AND 0x0F) - 4 is outside 0-7 has no bit. Direct
// page 0x10 keeps the value combined with the mask.
void BAnimCommandF1() {
    BAnimLoadActorFigureOffset();
    uint32_t operand = 0;
    if (anim_switch::ChangeFigureMask(SlotByte(wram::kAnimSlotTarget), Operand(0), operand))
        EmuMapWrite8(anim_switch::kScratch10, operand);
    Leave(false);
}

void BAnimCommandF4() {
    SetSlotByte(wram::kAnimSprPass, Operand(0) & 1);
    Leave(false);
}

}  // extern "C"
