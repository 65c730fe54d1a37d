// The small routines of the circle and arc motions: a slot's offsets on the circle of its
// radius and direction, one arc frame, the slot's two points as screen bytes and the
// heading between them, and a coordinate moved by a signed byte with a clamp at 0xF8.
#include <cstdint>

#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace anim_motion;

constexpr uint32_t kQuarterTurn = 0x40;
constexpr uint32_t kSwayAmplitude = 0x18;
constexpr uint32_t kSwayPhase = 0x90;
constexpr uint32_t kClampValue = 0xF8;

}  // namespace

extern "C" {

// Replaces the offsets: (r cos d, r sin d), r = the radius's low byte, d = the direction.
void BAnimSetCircleOffsets() {
    const uint32_t radius = SlotWord(wram::kAnimSlotVarAC);
    const uint32_t direction = SlotByte(wram::kAnimSlotVarAE);
    SetSlotWord(wram::kAnimSlotOffsetX, ScaledSine(direction + kQuarterTurn, radius));
    SetSlotWord(wram::kAnimSlotOffsetY, ScaledSine(direction, radius));
    Leave(true);
}

void BAnimStepArcMotion() {
    const uint32_t phase = SlotByte(wram::kAnimSlotVarAB);
    SetSlotWord(wram::kAnimSlotVarAC, ScaledSine(phase, SlotWord(wram::kAnimSlotVarAF)));
    BAnimSetCircleOffsets();
    const uint32_t swayAngle = ((((phase + kQuarterTurn) & 0xFF) << 1) + kSwayPhase) & 0xFF;
    const uint32_t sway = ScaledSine(swayAngle, kSwayAmplitude);
    SetSlotWord(wram::kAnimSlotOffsetY, SlotWord(wram::kAnimSlotOffsetY) + sway);
    Leave(true);
}

void BAnimLoadMotionPoints() {
    wram::btl::kMotionStartX.Set(ScreenByte(SlotWord(wram::kAnimSlotFromX)));
    wram::btl::kMotionStartY.Set(ScreenByte(SlotWord(wram::kAnimSlotFromY)));
    wram::btl::kMotionEndX.Set(ScreenByte(SlotWord(wram::kAnimSlotToX)));
    wram::btl::kMotionEndY.Set(ScreenByte(SlotWord(wram::kAnimSlotToY)));
    emu::Put<16>(emu::kX, Slot());
}

void BAnimGetMotionAngle() {
    BAnimLoadMotionPoints();
    BAnimComputeHeading();
    emu::Put<8>(emu::kA, wram::btl::kMotionHeading.Get());
}

// A sum from -8 to 247 comes back as its low byte; any other gives 0xF8.
void BAnimAddClampedOffset() {
    const uint32_t c = kClampCoordinate.Get();
    const uint32_t d = kClampOffset.Get();
    const uint32_t sum = (c + (d | ((d & 0x80) != 0 ? 0xFF00 : 0))) & 0xFFFF;
    const uint32_t low = sum & 0xFF;
    kClampSum.Set(low);
    const bool outside = (sum & 0x100) != 0;
    const uint32_t result = outside ? (low >= kClampValue ? low : kClampValue) : (low >= kClampValue ? kClampValue : low);
    emu::Put<8>(emu::kA, result);
}

}  // extern "C"
