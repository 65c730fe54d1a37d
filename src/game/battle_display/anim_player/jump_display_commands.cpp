// The unconditional jump, the jump chosen by the anchor raise flag, the byte stored in the
// figure display array for the slot's actor or target, and the command that skips a byte.
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/battle_effects.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace anim_flow;

// Non-zero: the alternative forms of the commands that read it.
constexpr EmuByte kAnchorRaiseFlag = wram::kMovingCopyTall;
// Four bytes indexed by a combatant code AND 3, shared with the battle display commands.
constexpr uint32_t kBattleFigureDisplayBytes = wram::kBaseFigureRows;

}  // namespace

extern "C" {

// Its operand byte is left for the player's step to skip.
void BAnimCommandF7() {
    BFxEmptyNativeHook();
    Leave(false);
}

void BAnimCommandF8() {
    JumpThroughTable(kAnchorRaiseFlag.Get() == 0 ? 0 : 1);
}

void BAnimCommandF9() {
    const uint32_t value = anim_script::Operand(0);
    const uint32_t selector = anim_script::Operand(1);
    const uint32_t index = anim_script::Operand(2);
    // An index with bit 7 set names the entry itself; otherwise the slot's combatant does,
    // and a combatant of none stores nothing.
    const bool named = (index & 0x80) != 0;
    const uint32_t code = named ? index : SlotByte(selector != 0 ? wram::kAnimSlotTarget : wram::kAnimSlotActor);
    if (named || (code & 0x80) == 0) EmuMapWrite8(kBattleFigureDisplayBytes + (code & 3), value);
    anim_script::Advance(2);
    Leave(false);
}

void BAnimCommandFA() {
    anim_script::JumpTo(anim_script::OperandWord(0));
    Leave(true);
}

}  // extern "C"
