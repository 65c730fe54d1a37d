// The window shape commands: the shape's parameter block set from the script and the actor,
// its centre put on the slot's from-point, centre and radius stepped inside their limits, and
// the shape drawn into the window line tables.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace anim_flow;

// Direct page: the step operands.
constexpr EmuByte kStepX{0x02000022};
constexpr EmuByte kStepY{0x02000024};
constexpr EmuByte kStepRadius{0x02000026};

constexpr uint8_t kMirroredDirection = 0xC0;
constexpr uint8_t kPlainDirection = 0x40;
// A negative horizontal step is not taken while the centre is left of this.
constexpr uint8_t kLeftmostStepBack = 33;

// 1 when the slot's actor faces the mirrored way: a party member's facing bit, or a monster
// whose two facing bytes agree in bit 0.
uint32_t ActorFacingBit() {
    const uint32_t a = SlotByte(wram::kAnimSlotActor);
    if ((a & 0x80) == 0) return EmuMapRead8(wram::kMemberFacing.address + a) & 1;
    const uint32_t m = (((a & 0x7F) - 4) * 2) & 0xFF;
    return (EmuMapRead8(wram::btl::kMonsterFlipA + m) ^ EmuMapRead8(wram::kMonsterFlip + m) ^ 1) & 1;
}

// p + d (8-bit), held at the limit when it reaches or passes it; a value above its limit is
// pulled down by any step.
void ClampedStep(EmuByte p, EmuByte limit, uint8_t d) {
    const uint8_t v = static_cast<uint8_t>(p.Get() + d);
    p.Set(v >= limit.Get() ? limit.Get() : v);
}

void StepCentreX(uint8_t d) {
    if ((d & 0x80) != 0 && wram::kAnimShapeX.Get() < kLeftmostStepBack) return;
    ClampedStep(wram::kAnimShapeX, wram::kAnimShapeXLimit, d);
}

}  // namespace

extern "C" {

void BAnimCommandA5() {
    BattleDisplayFlags.window0Request = 1;
    wram::kAnimShapeX.Set(anim_script::Operand(0));
    wram::kAnimShapeY.Set(anim_script::Operand(1));
    wram::kShapeSize.Set(anim_script::Operand(2));
    wram::kAnimShapeXLimit.Set(anim_script::Operand(3));
    wram::kAnimShapeYLimit.Set(anim_script::Operand(4));
    wram::kAnimShapeRadiusLimit.Set(anim_script::Operand(5));
    wram::kShapeWaveAmplitude.Set(anim_script::Operand(6));
    wram::kShapeWavePhase.Set(ActorFacingBit() != 0 ? kMirroredDirection : kPlainDirection);
    anim_script::Advance(6);
    Leave(true);
}

void BAnimCommandA6() {
    kStepX.Set(anim_script::Operand(0));
    kStepY.Set(anim_script::Operand(1));
    kStepRadius.Set(anim_script::Operand(2));
    anim_script::Advance(2);
    StepCentreX(kStepX.Get());
    ClampedStep(wram::kAnimShapeY, wram::kAnimShapeYLimit, kStepY.Get());
    ClampedStep(wram::kShapeSize, wram::kAnimShapeRadiusLimit, kStepRadius.Get());
    Leave(false);
}

void BAnimCommandA7() {
    BGfxDrawCircleWindow();
    anim_script::Advance(-1);
    Leave(false);
}

void BAnimCommandA8() {
    wram::kAnimShapeX.Set(SlotByte(wram::kAnimSlotFromX));
    wram::kAnimShapeY.Set(SlotByte(wram::kAnimSlotFromY));
    anim_script::Advance(-1);
    Leave(false);
}

void BAnimCommandA9() {
    kStepX.Set(anim_script::Operand(0));
    kStepY.Set(anim_script::Operand(1));
    if (ActorFacingBit() != 0) kStepX.Set(static_cast<uint8_t>(0 - kStepX.Get()));
    StepCentreX(kStepX.Get());
    ClampedStep(wram::kAnimShapeY, wram::kAnimShapeYLimit, kStepY.Get());
    anim_script::Advance(1);
    Leave(false);
}

}  // extern "C"
