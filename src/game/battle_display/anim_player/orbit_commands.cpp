// Orbits: the actor's figure swung around an ellipse about the slot's offset point (the
// orbit state kept in the slot's base position), and the slot's offset point swung around
// a shared ellipse while the layer-1 line table is rewritten from a rotating ring.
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

constexpr uint32_t kQuarterTurn = 0x40;
constexpr uint32_t kSharedRadiusLimit = 0x40;
constexpr uint32_t kRingStep = 2;
constexpr uint32_t kRingBytes = 0x100;
constexpr EmuByte kTurnPositive{0x02000010};

// The orbit state of 0xD8 in the slot's base position words.
constexpr uint32_t kOrbitAngle = wram::kAnimSlotX;
constexpr uint32_t kOrbitRadius = wram::kAnimSlotX + 1;
constexpr uint32_t kOrbitLimit = wram::kAnimSlotY;

}  // namespace

extern "C" {

// 0xD8 r a s: the actor's figure on the ellipse (vertical radius half the horizontal) about
// the offset point; the radius grows by r up to the limit, where the script skips s bytes;
// the angle turns by a, the way the actor faces.
void BAnimCommandD8() {
    const uint32_t actor = SlotByte(wram::kAnimSlotActor);
    kTurnPositive.Set(EmuMapRead8(wram::btl::kPartyNumberFlip + actor) != 0 ? 0xFF : 0x00);
    const uint32_t angle = SlotByte(kOrbitAngle);
    const uint32_t radius = SlotByte(kOrbitRadius);
    const uint32_t x = ScaledSine(angle + kQuarterTurn, radius);
    BAnimLoadActorFigureOffset();
    EmuMapWrite16(wram::kPartyFigureOffsetX + emu::Get<16>(emu::kY), SlotWord(wram::kAnimSlotOffsetX) + x);
    const uint32_t y = ScaledSine(angle, radius >> 1);
    BAnimLoadActorFigureOffset();
    EmuMapWrite16(wram::kPartyFigureOffsetY + emu::Get<16>(emu::kY), SlotWord(wram::kAnimSlotOffsetY) + y);
    const uint32_t skip = Operand(2);
    const uint32_t step = Operand(0);
    const uint32_t turn = Operand(1);
    kFactor.Set(skip);
    kWork22.Set(step | turn << 8);
    anim_script::Advance(2);
    uint32_t grown = (radius + step) & 0xFF;
    if ((grown & 0x80) != 0) grown = 0;
    const uint32_t limit = SlotByte(kOrbitLimit);
    if (grown >= limit) {
        anim_script::Advance(static_cast<int32_t>(skip));
        grown = limit;
    }
    SetSlotByte(kOrbitRadius, grown);
    SetSlotByte(kOrbitAngle, kTurnPositive.Get() != 0 ? angle + turn : angle - turn);
    Leave(true);
}

// 0xDA ax ay: the offset point on the shared ellipse, both angles turned, the radius grown
// by one up to 0x40, and the layer-1 line table copied from the ring 8 bytes further on.
void BAnimCommandDA() {
    SetSlotWord(wram::kAnimSlotOffsetX, wram::kOrbitCentreX.Get() + ScaledSine(wram::kOrbitAngleX.Get(), wram::kOrbitRadiusX.Get()));
    SetSlotWord(wram::kAnimSlotOffsetY, wram::kOrbitCentreY.Get() + ScaledSine(wram::kOrbitAngleY.Get(), wram::kOrbitRadiusY.Get()));
    const uint32_t ax = Operand(0);
    const uint32_t ay = Operand(1);
    anim_script::Advance(1);
    wram::kOrbitAngleX.Set(wram::kOrbitAngleX.Get() + ax);
    wram::kOrbitAngleY.Set(wram::kOrbitAngleY.Get() + ay);
    uint32_t radius = (wram::kOrbitRadiusX.Get() + 1) & 0xFF;
    if (radius >= kSharedRadiusLimit) radius = kSharedRadiusLimit;
    wram::kOrbitRadiusX.Set(radius);
    wram::kOrbitRadiusY.Set(radius >> 1);
    const uint32_t phase = wram::kOrbitRingPhase.Get();
    wram::kOrbitRingPhase.Set(phase + kRingStep);
    const uint32_t start = (phase * 4) & 0xFF;
    for (uint32_t i = 0; i < kRingBytes; i += 2)
        EmuMapWrite16(wram::kBtlLayerScrollSource + i, EmuMapRead16(wram::kOrbitLineRing + ((start + i) & 0xFF)));
    Leave(true);
}

}  // extern "C"
