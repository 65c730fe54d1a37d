// The homing flight of the actor's figure toward the slot's to-point (a heading that turns
// by a limit growing over time), the to-point set from the script, and the window shape's
// centre put on the to-point or on the actor's figure.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace anim_motion;
using anim_script::Operand;

constexpr uint32_t kRampLimit = 16;
constexpr uint32_t kFlightRampMask = 3;
constexpr uint32_t kNearMargin = 4;
constexpr uint32_t kQuarterTurn = 0x40;
constexpr uint32_t kOpenTurn = 0xFF;
constexpr uint32_t kScreenMask = 0x1FF;
constexpr uint32_t kBandLow = 16;
constexpr uint32_t kBandHigh = 240;
constexpr uint32_t kShapeCentreShift = 8;

// The figure at offset f: home + displacement + step displacement, and home + displacement.
uint32_t FigureX(uint32_t f) {
    return (EmuMapRead16(wram::kPartyFigureRecord + f) + EmuMapRead16(wram::kPartyFigureOffsetX + f) +
            EmuMapRead16(wram::kPartyFigureSecondX + f)) & 0xFFFF;
}
uint32_t FigureY(uint32_t f) {
    return (EmuMapRead16(wram::kPartyFigureGroundY + f) + EmuMapRead16(wram::kPartyFigureOffsetY + f)) & 0xFFFF;
}

bool OutsideBand(uint32_t v) {
    const uint32_t p = v & kScreenMask;
    return p < kBandLow || p >= kBandHigh;
}

}  // namespace

// The slot's heading turned toward direct page 0x85 by this step's turn (ramp mask
// `rampMask`); then, when the distance's low byte is below the first operand + 4 (8-bit), the
// pointer onto the second operand: true, the steering is over.
bool anim_motion::TurnTowardAndTestNear(uint32_t rampMask) {
    emu::Put<16>(emu::kX, Slot());
    kFactor.Set(rampMask);
    BAnimComputeTurnStep();
    const uint32_t h = SlotByte(wram::kAnimSlotVarAE);
    const uint32_t turn = kWork22.Low().Get();
    const bool ahead = ((wram::btl::kMotionHeading.Get() - h) & 0x80) == 0;
    SetSlotByte(wram::kAnimSlotVarAE, ahead ? h + turn : h - turn);
    if ((kDistance.Get() & 0xFF) >= ((Operand(0) + kNearMargin) & 0xFF)) return false;
    StepOntoSecondOperand();
    Leave(false);
    return true;
}

extern "C" {

void BAnimAimActorAtToPoint() {
    BAnimLoadActorFigureOffset();
    const uint32_t f = emu::Get<16>(emu::kY);
    const uint32_t slot = emu::Get<16>(emu::kX);
    kWork22.Set(FigureX(f));
    kFactor.Set(FigureY(f));
    emu::Put<16>(emu::kA, 0);
    wram::btl::kMotionStartX.Set(ScreenByte(kWork22.Get()));
    wram::btl::kMotionStartY.Set(ScreenByte(kFactor.Get()));
    wram::btl::kMotionEndX.Set(EmuMapRead8(wram::kAnimSlotToX + slot));
    wram::btl::kMotionEndY.Set(EmuMapRead8(wram::kAnimSlotToY + slot));
    BAnimComputeHeading();
}

void BAnimComputeTurnStep() {
    const uint32_t slot = emu::Get<16>(emu::kX);
    uint32_t d = (wram::btl::kMotionHeading.Get() - EmuMapRead8(wram::kAnimSlotVarAE + slot)) & 0xFF;
    if ((d & 0x80) != 0) d = ((d ^ 0xFF) + 1) & 0xFF;
    const uint32_t limit = wram::kAnimTurnLimit.Get();
    if (d >= limit) d = limit;
    kWork22.Low().Set(d);
    if (limit < kRampLimit) {
        const uint32_t count = (wram::kAnimTurnRampCount.Get() + 1) & 0xFF;
        wram::kAnimTurnRampCount.Set(count);
        if ((count & kFactor.Low().Get()) == 0) wram::kAnimTurnLimit.Set(limit + 1);
    }
}

// 0xC6 v s: turn toward the to-point; while it is v + 4 or more away, fly v along the
// heading and come back by s. A figure leaving the 16-239 band lets the heading turn fully.
void BAnimCommandC6() {
    BAnimAimActorAtToPoint();
    if (TurnTowardAndTestNear(kFlightRampMask)) return;
    const uint32_t speed = Operand(0);
    const uint32_t f = wram::kAnimCurrentFigureOffset.Get();
    const uint32_t heading = SlotByte(wram::kAnimSlotVarAE);
    const uint32_t dx = ScaledSine(heading + kQuarterTurn, speed);
    EmuMapWrite16(wram::kPartyFigureOffsetX + f, EmuMapRead16(wram::kPartyFigureOffsetX + f) + dx);
    if (OutsideBand(FigureX(f))) wram::kAnimTurnLimit.Set(kOpenTurn);
    const uint32_t dy = ScaledSine(heading, speed);
    EmuMapWrite16(wram::kPartyFigureOffsetY + f, EmuMapRead16(wram::kPartyFigureOffsetY + f) + dy);
    const uint32_t y = FigureY(f) & kScreenMask;
    kSineOut.Set(y);
    if (OutsideBand(y)) wram::kAnimTurnLimit.Set(kOpenTurn);
    LoopBack(Operand(1));
    Leave(true);
}

// 0xD2 x y: the to-point (x, or 255 - x in a mirrored slot; y).
void BAnimCommandD2() {
    const uint32_t x = Operand(0);
    SetSlotWord(wram::kAnimSlotToX, SlotByte(wram::kAnimSlotFlip) != 0 ? x ^ 0xFF : x);
    StepOntoSecondOperand();
    SetSlotWord(wram::kAnimSlotToY, Operand(0));
    Leave(true);
}

// 0xC3: the shape's centre on the to-point.
void BAnimCommandC3() {
    wram::kAnimShapeX.Set(SlotWord(wram::kAnimSlotToX) & 0xFF);
    wram::kAnimShapeY.Set(SlotWord(wram::kAnimSlotToY) & 0xFF);
    anim_script::Advance(-1);
    Leave(false);
}

// 0xD3: the shape's centre on the actor's figure, 8 pixels right of its x.
void BAnimCommandD3() {
    BAnimLoadActorFigureOffset();
    const uint32_t f = emu::Get<16>(emu::kY);
    kWork22.Set(FigureX(f) + kShapeCentreShift);
    kFactor.Set(FigureY(f));
    anim_script::Advance(-1);
    wram::kAnimShapeX.Set(kWork22.Low().Get());
    wram::kAnimShapeY.Set(kFactor.Low().Get());
    Leave(true);
}

}  // extern "C"
