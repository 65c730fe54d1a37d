// Commands on the figure of the slot's actor: its attribute byte (0xD9), a forward jump
// unless the actor is a party member at rest (0xDB), and the actor's bit in the figure masks
// that hide or show it (0xE1).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

constexpr uint32_t kMonsterForm = 0x80;
constexpr uint32_t kHide = 0x01;
constexpr uint32_t kShownBit = 0x20;  // bit 5 of the member's battle record byte

}  // namespace

extern "C" {

// Written through the actor's figure offset, which addresses the party records whatever the
// actor is.
void BAnimCommandD9() {
    BAnimLoadActorFigureOffset();
    EmuMapWrite8(wram::kPartyFigureShadowAttribute + emu::Get<16>(emu::kY), Operand(0));
}

// Jumps d bytes past the operand unless the actor is a party member whose state byte is 0.
void BAnimCommandDB() {
    const uint32_t actor = SlotByte(wram::kAnimSlotActor);
    if (anim_switch::IsParty(actor) && EmuMapRead8(wram::kFigureStepMarks.address + actor) == 0) {
        Leave(false);
        return;
    }
    anim_script::Advance(Operand(0));
    Leave(true);
}

// Operand m: bit 7 the monster form, bit 0 hide (set the mask bit) or show (clear it). Each
// form acts only on an actor of its kind; the party form also clears (hide) or sets (show)
// bit 5 of the member's battle record byte.
void BAnimCommandE1() {
    BAnimLoadActorFigureOffset();
    const uint32_t offset = emu::Get<16>(emu::kY);
    const uint32_t actor = SlotByte(wram::kAnimSlotActor);
    const uint32_t m = Operand(0);
    uint32_t operand = 0;
    if (anim_switch::ChangeFigureMask(actor, m, operand) && (m & kMonsterForm) == 0) {
        const uint32_t record = wram::kPartyFigureStatusA + offset;
        const uint32_t old = EmuMapRead8(record);
        EmuMapWrite8(record, (m & kHide) != 0 ? (old & ~kShownBit) : (old | kShownBit));
    }
    Leave(false);
}

}  // extern "C"
