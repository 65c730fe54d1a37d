// Two opcodes that steer a slot's script rather than its picture: a jump chosen by the
// slot's flag byte (0x32) and a wait for slot 80 to reach the slot's screen column (0x3F).
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

// Slot 80, the first of the five slots the player runs apart, is the one 0x3F watches.
constexpr uint32_t kWatchedSlot = 80 * 16;

uint32_t CurrentSlot() {
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    emu::Put<16>(emu::kX, slot);
    return slot;
}

}  // namespace

extern "C" {

// Two script addresses follow: the first is taken while the slot's flag byte is 0, the
// second otherwise. The pointer is left one byte short of the target, for the player's step.
void BAnimOpcode32() {
    const uint32_t slot = CurrentSlot();
    const uint32_t second = EmuMapRead8(wram::kAnimSlotFlip + slot) != 0 ? 1 : 0;
    anim_script::Advance(1 + 2 * second);
    anim_script::JumpTo(anim_script::OperandWord(0));
}

// Passes once slot 80's column (its base x, less 8 unless the party stands in the middle
// arrangement, in 8-pixel columns) is the slot's column or its mirror across the screen's
// left edge; until then the pointer moves back 3 bytes, so that the player runs the command
// before this opcode again and comes back to it.
void BAnimOpcode3F() {
    const uint32_t slot = CurrentSlot();
    const uint32_t column = EmuMapRead8(wram::kAnimSlotFromX + slot);
    const uint32_t first = column >> 3;
    const uint32_t mirrored = ((256 - column) & 0xFF) >> 3;
    const uint32_t edge = (wram::kArrangementCode.Get() & 3) == 2 ? 0 : 8;

    // A slot 80 that does not run never moves: the wait would never end.
    if (EmuMapRead8(wram::kAnimSlotKind + kWatchedSlot) == 0) {
        static bool said = false;
        btl::LogOnce(said, "an animation wait for slot 80 passed: slot 80 is not running");
        return;
    }
    bool reached = false;
    if ((EmuMapRead8(wram::kAnimSlotX + kWatchedSlot + 1) & 1) == 0) {  // below 256
        const uint32_t at = ((EmuMapRead8(wram::kAnimSlotX + kWatchedSlot) - edge) & 0xFF) >> 3;
        reached = at == first || at == mirrored;
    }
    if (!reached) anim_script::Advance(-3);
}

}  // extern "C"
