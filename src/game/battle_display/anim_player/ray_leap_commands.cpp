// Ray leaps: the actor's figure (and the slot's sprite with it) placed along the slot's
// direction at its radius, lifted on a jump arc over the distance; the leap out, the leap
// home, and the slot's base position steered home on the to-point.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace anim_motion;
using anim_script::Operand;

constexpr uint32_t kQuarterTurn = 0x40;
constexpr uint32_t kArcStart = 0x80;
constexpr uint32_t kArcHeight = 32;
constexpr uint32_t kWideDivisor = 0xFF;
constexpr uint32_t kSteerRampMask = 7;
// The divider's dividend, divisor and quotient ($4204-$4205, $4206, $4214).
constexpr uint32_t kDividend = 0x03007204;
constexpr uint32_t kDivisor = 0x03007206;
constexpr uint32_t kQuotient = 0x03007214;

void AddSlotWord(uint32_t field, uint32_t change) { SetSlotWord(field, SlotWord(field) + change); }

// The leap's figure offset, as the ray placement leaves it in Y.
uint32_t Figure() { return wram::kAnimCurrentFigureOffset.Get(); }

void Leap(bool out) {
    emu::Put<16>(emu::kX, Slot());
    BAnimPlaceFigureOnRay();
    const uint32_t height = kSineOut.Get();
    const uint32_t step = Operand(0);
    kWork22.Set(step);
    const uint32_t radius = SlotWord(wram::kAnimSlotVarAC);
    bool over;
    if (out) {
        over = radius >= SlotWord(wram::kAnimSlotVarAF);
        if (!over) SetSlotWord(wram::kAnimSlotVarAC, radius + step);
    } else {
        const uint32_t shrunk = (radius - step) & 0xFFFF;
        SetSlotWord(wram::kAnimSlotVarAC, shrunk);
        over = (shrunk & 0x8000) != 0;
    }
    if (over) {
        StepOntoSecondOperand();
        const uint32_t f = Figure();
        if (!out) {
            EmuMapWrite16(wram::kPartyFigureOffsetX + f, 0);
            EmuMapWrite16(wram::kPartyFigureOffsetY + f, 0);
        }
        EmuMapWrite16(wram::kPartyFigureHeight + f, 0);
    } else {
        AddSlotWord(wram::kAnimSlotOffsetY, height);
        const uint32_t n = Operand(1);
        kWork22.Set(n);
        LoopBack(n);
    }
    Leave(true);
}

}  // namespace

extern "C" {

void BAnimPlaceFigureOnRay() {
    const uint32_t slot = emu::Get<16>(emu::kX);
    const uint32_t radius = EmuMapRead16(wram::kAnimSlotVarAC + slot);
    const uint32_t direction = EmuMapRead8(wram::kAnimSlotVarAE + slot);
    const uint32_t x = ScaledSine(direction + kQuarterTurn, radius);
    BAnimLoadActorFigureOffset();
    uint32_t f = emu::Get<16>(emu::kY);
    EmuMapWrite16(wram::kPartyFigureOffsetX + f, x);
    SetSlotWord(wram::kAnimSlotOffsetX, x);
    const uint32_t y = ScaledSine(direction, radius);
    // 0xFFFF over the distance's low byte (255 for a distance of 256 or more).
    EmuMapWrite8(kDividend, 0xFF);
    EmuMapWrite8(kDividend + 1, 0xFF);
    EmuMapWrite8(kDivisor, SlotByte(wram::kAnimSlotVarB0) != 0 ? kWideDivisor : SlotByte(wram::kAnimSlotVarAF));
    emu::CallNative(EmuHardwareDivide);
    const uint32_t q = EmuMapRead16(kQuotient);
    f = Figure();
    kWork22.Set(SlotByte(wram::kAnimSlotVarAC));
    EmuMapWrite16(wram::kPartyFigureOffsetY + f, y);
    SetSlotWord(wram::kAnimSlotOffsetY, y);
    kFactor.Set(q);
    BAnimMultiply8x16();
    const uint32_t angle = kArcStart + ((EmuMapRead8(kProductMiddle.address) >> 1) & 0x7F);
    const uint32_t height = ScaledSine(angle, kArcHeight);
    EmuMapWrite16(wram::kPartyFigureHeight + Figure(), height);
    emu::Put<16>(emu::kY, Figure());
    Leave(true);
}

// 0xA0 s n: the figure placed at the radius; while the radius is below the distance it
// grows by s and the script comes back by n; at the end the jump height is cleared.
void BAnimCommandA0() { Leap(true); }

// 0xA1 s n: the figure placed at the radius, which shrinks by s; back by n while it stays
// 0 or above; below 0 the figure is home again.
void BAnimCommandA1() { Leap(false); }

// 0xED d n: the heading turned toward the to-point; while that is d + 4 or more away, the
// base position moves d along the heading and the script comes back by n.
void BAnimCommandED() {
    wram::btl::kMotionStartX.Set(ScreenByte(SlotWord(wram::kAnimSlotX)));
    wram::btl::kMotionStartY.Set(ScreenByte(SlotWord(wram::kAnimSlotY)));
    wram::btl::kMotionEndX.Set(SlotWord(wram::kAnimSlotToX) & 0xFF);
    wram::btl::kMotionEndY.Set(SlotWord(wram::kAnimSlotToY) & 0xFF);
    BAnimComputeHeading();
    if (TurnTowardAndTestNear(kSteerRampMask)) return;
    const uint32_t d = Operand(0);
    const uint32_t h = SlotByte(wram::kAnimSlotVarAE);
    AddSlotWord(wram::kAnimSlotX, ScaledSine(h + kQuarterTurn, d));
    AddSlotWord(wram::kAnimSlotY, ScaledSine(h, d));
    LoopBack(Operand(1));
    Leave(true);
}

}  // extern "C"
