// Lines for the figure jumps: two points measured into a direction and a distance per axis,
// and the commands that take the points from the actor's and target's figures or from the
// slot's two reference points and store the measured line in the slot.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace anim_flow;

// The target's point sits this much lower than its figure's.
constexpr uint8_t kTargetDrop = 4;
// Non-zero: the line of 0xE7 ends this much higher.
constexpr EmuByte kLineRaiseFlag = wram::kMovingCopyTall;
constexpr uint8_t kLineRaise = 24;

// Direction and distance from a to b along one axis.
void MeasureAxis(uint8_t a, uint8_t b, EmuByte step, EmuByte distance) {
    if (a == b) return;
    if (a > b) {
        step.Set(0xFF);
        distance.Set(static_cast<uint8_t>(a - b));
    } else {
        step.Set(0x01);
        distance.Set(static_cast<uint8_t>(b - a));
    }
}

// The figure point of a combatant: a party member's or a monster's table entry. Only the
// doubled index's low byte counts, so any index stays inside work RAM.
struct Point {
    uint8_t x, y;
};
Point FigurePoint(uint32_t combatant) {
    if ((combatant & 0x80) != 0) {
        const uint32_t m = (((combatant & 0x7F) - 4) * 2) & 0xFF;
        return {EmuMapRead8(wram::kMonsterAnchorX + m), EmuMapRead8(wram::kMonsterAnchorY + m)};
    }
    const uint32_t n = (combatant & 3) * 2;
    return {EmuMapRead8(wram::kPartyAnchorX + n), EmuMapRead8(wram::kFigureDepthKey + n)};
}

// The measured line into the slot, with the longer distance as its total and distance left.
void StoreLineInSlot() {
    BAnimMeasureLine();
    emu::Put<16>(emu::kX, Slot());
    anim_script::Advance(-1);
    SetSlotByte(wram::kAnimSlotVarAD, wram::kAnimLineStepX.Get());
    SetSlotByte(wram::kAnimSlotVarAE, wram::kAnimLineStepY.Get());
    SetSlotByte(wram::kAnimSlotVarAF, wram::kAnimLineDistX.Get());
    SetSlotByte(wram::kAnimSlotVarB0, wram::kAnimLineDistY.Get());
    const uint8_t dx = wram::kAnimLineDistX.Get(), dy = wram::kAnimLineDistY.Get();
    const uint8_t d = dx >= dy ? dx : dy;
    SetSlotByte(wram::kAnimSlotVarAA, d);
    SetSlotByte(wram::kAnimSlotVarAC, d);
    SetSlotByte(wram::kAnimSlotVarA9, 0);
    SetSlotByte(wram::kAnimSlotVarAB, 0);
}

}  // namespace

extern "C" {

void BAnimMeasureLine() {
    wram::kAnimLineStepX.Word().Set(0);
    wram::kAnimLineDistX.Word().Set(0);
    MeasureAxis(wram::kAnimLineX0.Get(), wram::kAnimLineX1.Get(), wram::kAnimLineStepX, wram::kAnimLineDistX);
    MeasureAxis(wram::kAnimLineY0.Get(), wram::kAnimLineY1.Get(), wram::kAnimLineStepY, wram::kAnimLineDistY);
    emu::Put<16>(emu::kX, 0);
}

void BAnimLoadActorTargetPoints() {
    emu::Put<16>(emu::kX, Slot());
    const Point from = FigurePoint(SlotByte(wram::kAnimSlotActor));
    const Point to = FigurePoint(SlotByte(wram::kAnimSlotTarget));
    wram::kAnimLineX0.Set(from.x);
    wram::kAnimLineY0.Set(from.y);
    wram::kAnimLineX1.Set(to.x);
    wram::kAnimLineY1.Set(static_cast<uint8_t>(to.y + kTargetDrop));
}

void BAnimCommandE4() {
    BAnimLoadActorTargetPoints();
    StoreLineInSlot();
}

void BAnimCommandE7() {
    emu::Put<16>(emu::kX, Slot());
    wram::kAnimLineX0.Set(SlotByte(wram::kAnimSlotFromX));
    wram::kAnimLineY0.Set(SlotByte(wram::kAnimSlotFromY));
    wram::kAnimLineX1.Set(SlotByte(wram::kAnimSlotToX));
    uint8_t endY = static_cast<uint8_t>(SlotByte(wram::kAnimSlotToY));
    if (kLineRaiseFlag.Get() != 0) endY = static_cast<uint8_t>(endY - kLineRaise);
    wram::kAnimLineY1.Set(endY);
    StoreLineInSlot();
}

// The reference points go to the straight motion's points the other way round: the to-point
// first.
void BAnimCommandF2() {
    emu::Put<16>(emu::kX, Slot());
    wram::btl::kMotionEndX.Set(SlotByte(wram::kAnimSlotFromX));
    wram::btl::kMotionEndY.Set(SlotByte(wram::kAnimSlotFromY));
    wram::btl::kMotionStartX.Set(SlotByte(wram::kAnimSlotToX));
    wram::btl::kMotionStartY.Set(SlotByte(wram::kAnimSlotToY));
    BAnimAimSlot();
}

}  // extern "C"
