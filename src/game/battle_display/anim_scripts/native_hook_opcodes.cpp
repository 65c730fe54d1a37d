// Opcodes that hand work to the native battle routines and the machine's special effects:
// tile copies in video memory, per-line records, window edges, the mode-7 tile strip, the
// port's special effects, and the bytes of native state those routines read. Every native
// call keeps the zero source and the flags on the value stack around it. Only 0x9C waits.
#include <cstdint>

#include "native/sprite_table.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_line_effects.h"
#include "native/battle_video.h"
#include "native/battle_window_hooks.h"

namespace {

constexpr uint32_t kLeftEdge = 0x02000010;   // direct page: operands handed over by address
constexpr uint32_t kRightEdge = 0x02000011;  // also the mode-7 strip's form byte
constexpr uint8_t kMode7LineParameter = 0x3C;

// A = the opcode's one-byte operand, high byte 0.
void OperandIntoA() { emu::Put<16>(emu::kA, anim_script::Operand(1)); }

}  // namespace

extern "C" {

void BAnimOpcode8F() { emu::CallNative(NBtlRestoreTiles); }

void BAnimOpcode98() {
    EmuMapWrite8(kLeftEdge, anim_script::Operand(1));
    EmuMapWrite8(kRightEdge, anim_script::Operand(2));
    emu::CallNative([] { NBtlFillWindowShape(kLeftEdge, kRightEdge); });
    anim_script::Advance(2);
}

// Waits, frame by frame, for a new press of B; the operand is loaded but not looked at.
void BAnimOpcode9C() {
    OperandIntoA();
    emu::CallNative(NBtlWaitForButtonB);
    anim_script::Advance(1);
}

void BAnimOpcode9D() {
    const uint16_t word = anim_script::OperandWord(1);
    emu::Put<16>(emu::kX, word);
    // The effect's blend coefficients, into every battle line now and kept for the colour
    // maths until the effect ends.
    BattleDisplayFlags.defaultBlendAlpha = word;
    emu::CallNative(NBtlResetBlendAlpha);
    anim_script::Advance(2);
}

void BAnimOpcode9E() {
    emu::Put<16>(emu::kA, 0);
    emu::CallNative(NBtlSplitObjectTileRows);
}

void BAnimOpcode9F() {
    OperandIntoA();
    emu::CallNative(NBtlSelectLineEffect);
    anim_script::Advance(1);
}

// The mode-7 tile strip on the subject; the operand chooses its form.
void BAnimOpcodeA0() {
    BAnimCurrentSubject();
    const uint32_t subject = EmuMapRead8(kLeftEdge);
    NBtlLineEffectParam = kMode7LineParameter;
    EmuMapWrite8(kRightEdge, anim_script::Operand(1));
    emu::Put<16>(emu::kA, subject);
    emu::CallNative(NBtlStartWindowStrip);
    anim_script::Advance(1);
}

void BAnimOpcodeA1() { WindowStrip.enabled = 0; }

void BAnimOpcodeA3() { ++NBtlEffectCounter; }

// The special effect starts for the current slot after the subject and the effect's side
// are chosen; Y (the operand index) is kept around those two.
void BAnimOpcodeA5() {
    emu::PushReg<16>(emu::kY);
    BAnimCurrentSubject();
    BAnimSelectEffectSide();
    emu::Pull<16>(emu::kY);
    OperandIntoA();
    emu::CallNative(EmuStartSpecialEffect);
    anim_script::Advance(1);
}

// 255 ends the special effect; any other value adds to its step counter.
void BAnimOpcodeA6() {
    OperandIntoA();
    emu::CallNative(EmuStepSpecialEffect);
    anim_script::Advance(1);
}

// The figures' priority against the effect: while non-zero, the party figures and the
// monster pieces take the fixed priorities the figure emitters give them.
void BAnimOpcodeA7() {
    figurePriorityOverride = anim_script::Operand(1);
    anim_script::Advance(1);
}

}  // extern "C"
