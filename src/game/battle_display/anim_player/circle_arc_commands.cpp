// Polar motion of a slot's sprite around its base position: aim from the from-point at the
// to-point (exactly, scattered or overshooting), set or grow the radius along the aimed
// direction, and step an arc whose radius rises and falls with a sine.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace anim_motion;
using anim_script::Operand;

constexpr uint32_t kArcEnd = 0x80;
constexpr uint32_t kArcBackHalf = 0x40;
constexpr uint32_t kClampValue = 0xF8;

// A scattered coordinate: `coordinate` moved by a random amount from -v to v - 1, v =
// ((setting AND 0xFE) x 2) mod 256, clamped as BAnimAddClampedOffset clamps.
uint32_t Scatter(uint32_t setting, uint32_t coordinate) {
    BAnimRandom();
    const uint32_t r = emu::Get<8>(emu::kA);
    const uint32_t v = ((setting >> 1) << 2) & 0xFF;
    kClampOffset.Set((((((2 * v) & 0xFF) * r) >> 8) - v) & 0xFF);
    kClampCoordinate.Set(coordinate & 0xFF);
    BAnimAddClampedOffset();
    return emu::Get<8>(emu::kA);
}

void StoreAim(bool withSpan) {
    if (withSpan) SetSlotByte(wram::kAnimSlotVarAA, kSpanX.Get());
    SetSlotByte(wram::kAnimSlotVarAE, wram::btl::kMotionHeading.Get());
    SetSlotWord(wram::kAnimSlotVarAF, kDistance.Get());
}

}  // namespace

extern "C" {

// 0x92 s n: the circle point at the current radius, then the radius grown by s; back by n
// until it reaches the distance (n = 0: on at once).
void BAnimCommand92() {
    const uint32_t step = Operand(0);
    SetSlotByte(wram::kAnimSlotVarAB, step);
    BAnimSetCircleOffsets();
    const uint32_t radius = (SlotWord(wram::kAnimSlotVarAC) + step) & 0xFFFF;
    SetSlotWord(wram::kAnimSlotVarAC, radius);
    const uint32_t n = Operand(1);
    if (radius >= SlotWord(wram::kAnimSlotVarAF) || n == 0)
        StepOntoSecondOperand();
    else
        LoopBack(n);
    Leave(true);
}

// 0x93 r: radius r and its circle point.
void BAnimCommand93() {
    SetSlotWord(wram::kAnimSlotVarAC, Operand(0));
    BAnimSetCircleOffsets();
}

// 0x94: aim from the from-point at the to-point scattered by the slot's two settings.
void BAnimCommand94() {
    wram::btl::kMotionStartX.Set(SlotWord(wram::kAnimSlotFromX) & 0xFF);
    wram::btl::kMotionStartY.Set(SlotWord(wram::kAnimSlotFromY) & 0xFF);
    wram::btl::kMotionEndX.Set(Scatter(SlotByte(wram::kAnimSlotVarA5), SlotWord(wram::kAnimSlotToX)));
    wram::btl::kMotionEndY.Set(Scatter(SlotByte(wram::kAnimSlotVarA6), SlotWord(wram::kAnimSlotToY)));
    BAnimComputeHeading();
    StoreAim(false);
    anim_script::Advance(-1);
    SetSlotWord(wram::kAnimSlotVarAC, 0);
    Leave(true);
}

// 0x95: aim from the from-point at the to-point.
void BAnimCommand95() {
    BAnimLoadMotionPoints();
    BAnimAimSlot();
}

// 0x96 n: one arc frame, the phase on by 3 (2 for a span of 128 or more); from phase 0x40
// the sprite goes to the second pass; back by n until the phase reaches 0x80.
void BAnimCommand96() {
    BAnimStepArcMotion();
    const uint32_t step = 3 - (SlotByte(wram::kAnimSlotVarAA) >> 7);
    const uint32_t phase = (SlotByte(wram::kAnimSlotVarAB) + step) & 0xFF;
    SetSlotByte(wram::kAnimSlotVarAB, phase);
    // The pointer stands on n, the command's only operand: done, the script goes on after it.
    if (phase < kArcEnd) {
        if (phase >= kArcBackHalf) SetSlotByte(wram::kAnimSprPass, 1);
        LoopBack(Operand(0));
    }
    Leave(true);
}

// 0x97 p: aim at the to-point pushed 4 x the scatter setting further away horizontally,
// then the first arc frame at phase p.
void BAnimCommand97() {
    const uint32_t overshoot = (SlotByte(wram::kAnimSlotVarA5) * 4) & 0xFF;
    const uint32_t fromX = SlotWord(wram::kAnimSlotFromX) & 0xFF;
    uint32_t toX = SlotWord(wram::kAnimSlotToX) & 0xFF;
    wram::btl::kMotionStartX.Set(fromX);
    wram::btl::kMotionStartY.Set(SlotWord(wram::kAnimSlotFromY) & 0xFF);
    wram::btl::kMotionEndY.Set(SlotWord(wram::kAnimSlotToY) & 0xFF);
    if (toX >= fromX) {
        toX += overshoot;
        if (toX > 0xFF) toX = kClampValue;
    } else {
        toX = (toX - overshoot) & 0xFF;
    }
    wram::btl::kMotionEndX.Set(toX);
    BAnimComputeHeading();
    StoreAim(true);
    SetSlotWord(wram::kAnimSlotVarAC, 0);
    SetSlotByte(wram::kAnimSlotVarAB, Operand(0));
    BAnimStepArcMotion();
}

}  // extern "C"
