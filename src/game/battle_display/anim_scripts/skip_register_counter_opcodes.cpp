// Opcodes that skip script bytes on a condition (0x72, 0x74), store an operand into a
// display register or byte (0x57, 0x58), count (0x6D, 0x6F) and pick a slot's frame addend
// (0x73).
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Frame addends by the attack step's nibble parameter.
constexpr uint8_t kFrameAddTable[16] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x1F, 0x1F,
                                        0x39, 0x3B, 0x3C, 0x56, 0x78, 0x65, 0x39, 0x3B};

uint32_t CurrentSlot() {
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    emu::Put<16>(emu::kX, slot);
    return slot;
}

void Increment(EmuByte counter) { counter.Set((counter.Get() + 1) & 0xFF); }

}  // namespace

extern "C" {

void BAnimSkipIfSlotFlagClear() {
    anim_script::Advance(1);
    const uint32_t slot = CurrentSlot();
    if (EmuMapRead8(wram::kAnimSlotFacingXor + slot) & 0x80) return;
    anim_script::Advance(anim_script::Operand(0));
}

void BAnimSkipIfTargetFlag() {
    const uint32_t slot = CurrentSlot();
    const uint32_t target = EmuMapRead8(wram::kAnimSlotTarget + slot);
    // A monster target skips without looking at the party figures' marks.
    const bool taken = (target & 0x80) != 0 || EmuMapRead8(wram::kFigureStepMarks.address + target) != 0;
    if (taken) anim_script::Advance(anim_script::Operand(1));
    anim_script::Advance(1);
}

void BAnimOpcode57() {
    ppu::kW34Sel.Set(anim_script::Operand(1));
    anim_script::Advance(1);
}

void BAnimOpcode58() {
    wram::kBtlWindowRequest.Set(anim_script::Operand(1));
    anim_script::Advance(1);
}

void BAnimOpcode6D() { Increment(wram::kActionDisplayBusy); }

void BAnimOpcode6F() { Increment(wram::kHdmaReloadChannel5); }

void BAnimOpcode72() { BAnimSkipIfSlotFlagClear(); }

// The operand picks one of the attack step's nibble parameters; that parameter picks the
// addend. A parameter above 15 has no addend: the slot keeps the one it has.
void BAnimOpcode73() {
    const uint32_t nibble = EmuMapRead8(wram::kStepNibbleParams + anim_script::Operand(1));
    const uint32_t slot = CurrentSlot();
    if (nibble < sizeof kFrameAddTable) {
        EmuMapWrite8(wram::kAnimSlotFrameBase + slot, kFrameAddTable[nibble]);
    } else {
        static bool said = false;
        btl::LogOnce(said, "an animation frame addend was asked for a step parameter above 15: kept");
    }
    anim_script::Advance(1);
}

void BAnimOpcode74() { BAnimSkipIfTargetFlag(); }

}  // extern "C"
