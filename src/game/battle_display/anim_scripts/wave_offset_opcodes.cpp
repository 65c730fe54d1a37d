// Opcodes that move the slot's sprite by its offset and base: a step in one of eight
// directions, a wobble, sine waves on either axis, the offsets cleared and the base height
// shifted one way or back. The player adds base and offset into the sprite every frame.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace figure_opcodes;
using anim_script::Advance;
using anim_script::Operand;

// The wave phase is the low byte of the sprite record's base word; its high byte is the
// angle of the fixed vertical wave.
constexpr uint32_t kWavePhase = wram::kAnimSlotBaseX;
constexpr uint32_t kWaveAngle = wram::kAnimSlotBaseX + 1;
constexpr EmuWord kShiftDown{0x02000010};
constexpr EmuWord kShiftUp{0x02000012};
constexpr EmuByte kPhaseStep{0x02000022};

constexpr uint32_t kStepRadius = 16;
constexpr uint32_t kWobbleRadius = 24;
constexpr uint32_t kFixedWaveRadius = 32;
constexpr uint32_t kQuarterTurn = 0x40;

void AddTo(uint32_t field, uint32_t v) { SetWord(field, Word(field) + v); }

// Operand 2 steps the phase (it passes through direct page 0x22 on the way).
void StepPhase() {
    kPhaseStep.Set(Operand(2));
    SetByte(kWavePhase, Byte(kWavePhase) + kPhaseStep.Get());
}

void WaveOnAxis(uint32_t offsetField) {
    BAnimWaveOffset();
    SetWord(offsetField, kSineResult.Get());
    StepPhase();
    Advance(3);
}

void BAnimClearSlotOffsets() {
    SetWord(wram::kAnimSlotOffsetX, 0);
    SetWord(wram::kAnimSlotOffsetY, 0);
}

// p = 4 x the slot's D05 byte, q = 8 x its B02 byte.
void LoadShifts() {
    kShiftDown.Set((4 * Byte(wram::kAnimSlotVarA6)) & 0xFFFF);
    kShiftUp.Set((8 * Byte(wram::kSlotB02)) & 0xFFFF);
}
void BAnimShiftBaseY() {
    LoadShifts();
    SetWord(wram::kAnimSlotY, Word(wram::kAnimSlotY) + kShiftDown.Get() - kShiftUp.Get());
}
void BAnimShiftBaseYBack() {
    LoadShifts();
    SetWord(wram::kAnimSlotY, Word(wram::kAnimSlotY) + kShiftUp.Get() - kShiftDown.Get());
}

}  // namespace

extern "C" {

void BAnimWaveOffset() {
    ScaledSine(Byte(kWavePhase) | Operand(3), Operand(1));
}

// 0x52: a step of radius 16 in one of eight directions, chosen by the frame count.
void BAnimOpcode52() {
    const uint32_t angle = (((wram::btl::kFrameCounter.Get() * 4) & 0xFF) * 8) & 0xFF;
    AddTo(wram::kAnimSlotOffsetX, ScaledSine(angle, kStepRadius));
    AddTo(wram::kAnimSlotOffsetY, ScaledSine(angle + kQuarterTurn, kStepRadius));
}

// 0x5D: a vertical wobble that drifts; the phase moves one step per run.
void BAnimOpcode5D() {
    AddTo(wram::kAnimSlotOffsetY, ScaledSine(Byte(kWavePhase) * 4, kWobbleRadius));
    SetByte(kWavePhase, Byte(kWavePhase) + 1);
}

// 0x61, 0x62 amplitude, step, phase bits: a wave that replaces the vertical or horizontal
// offset, so it stays centred on the base.
void BAnimOpcode61() { WaveOnAxis(wram::kAnimSlotOffsetY); }
void BAnimOpcode62() { WaveOnAxis(wram::kAnimSlotOffsetX); }

// 0x63 step: a vertical wave of radius 32 on the second angle.
void BAnimOpcode63() {
    SetWord(wram::kAnimSlotOffsetY, ScaledSine(Byte(kWaveAngle), kFixedWaveRadius));
    SetByte(kWaveAngle, Byte(kWaveAngle) + Operand(1));
    Advance(1);
}

void BAnimOpcode66() { BAnimClearSlotOffsets(); }
void BAnimOpcode6A() { BAnimShiftBaseY(); }
void BAnimOpcode6B() { BAnimShiftBaseYBack(); }

// 0x75 amplitude, step, phase bits: the wave added to the vertical offset, with the frame
// add picked by the phase's low seven bits (below 0x10: 1, below 0x20: 2, else 0).
void BAnimOpcode75() {
    const uint32_t v = Byte(kWavePhase) | 0x80;
    SetByte(wram::kAnimSlotFrameBase, v < 0x90 ? 1 : v < 0xA0 ? 2 : 0);
    BAnimWaveOffset();
    AddTo(wram::kAnimSlotOffsetY, kSineResult.Get());
    StepPhase();
    Advance(3);
}

}  // extern "C"
