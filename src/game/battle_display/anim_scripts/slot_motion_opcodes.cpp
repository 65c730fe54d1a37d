// Opcodes that move the current slot's sprite around its base position: the spiral, the
// radius stepped towards its limit along the ray, random start angles, the wobble, the base
// taken from the anchor or from the first slot of the group, and the side bit from the angle.
// None of them takes an operand: the script pointer stays on the opcode.
#include <cstdint>
#include <initializer_list>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace figure_opcodes;

constexpr uint32_t kSpiralStep = 2;      // radius growth per spiral step
constexpr uint32_t kSpiralRadiusEnd = 0x30;
constexpr uint32_t kRadiusStep = 8;
constexpr uint32_t kGroupMask = 0xFF80;  // slot offset of the first of each eight slots
constexpr uint32_t kWobbleAmplitude = 0x20;
constexpr uint32_t kHomingTurnLimit = 8;

// The radius after one step towards `limit`, stepping by 8 in 16 bits from r: the value
// before the first step that reaches the limit (r itself when r + 8 already does). When
// no step reaches it before the word wraps, none ever does (the wrap keeps the value's
// remainder by 8; only a limit above 0xFFF8 gets there): the radius stays.
uint32_t SteppedRadius(uint32_t r, uint32_t limit) {
    const uint32_t first = (r + kRadiusStep) & 0xFFFF;
    if (first >= limit) return r;
    const uint32_t steps = (limit - first + kRadiusStep - 1) / kRadiusStep;
    const uint32_t reached = first + steps * kRadiusStep;
    if (reached > 0xFFFF) return r;
    return reached - kRadiusStep;
}

}  // namespace

extern "C" {

// 0x0B: one spiral step from the radius and angle before it; then the angle falls by 4 and
// the radius grows by 2 while it stays below 0x30.
void BAnimOpcode0B() {
    const uint32_t radius = Byte(wram::kAnimSlotVarAC);
    const uint32_t angle = Byte(wram::kAnimSlotVarAB);
    SetWord(wram::kAnimSlotOffsetY, ScaledSine(angle, radius));
    SetWord(wram::kAnimSlotOffsetX, ScaledSine(angle + 0x40, radius));
    SetByte(wram::kAnimSlotVarAB, angle - 4);
    const uint32_t grown = (radius + kSpiralStep) & 0xFF;
    if (grown < kSpiralRadiusEnd) SetByte(wram::kAnimSlotVarAC, grown);
}

// 0x0C: base and offsets from the first slot of the current slot's group of eight.
void BAnimOpcode0C() {
    const uint32_t from = Slot() & kGroupMask;
    for (uint32_t field : {wram::kAnimSlotX, wram::kAnimSlotY, wram::kAnimSlotOffsetX, wram::kAnimSlotOffsetY})
        SetWord(field, EmuMapRead16(field + from));
}

// 0x0D: the radius word stepped by 8 towards its limit, then the figure placed on its ray.
void BAnimOpcode0D() {
    SetWord(wram::kAnimSlotVarAC, SteppedRadius(Word(wram::kAnimSlotVarAC), Word(wram::kAnimSlotVarAF)));
    emu::Put<16>(emu::kX, Slot());
    BAnimPlaceFigureOnRay();
}

// 0x0F: a homing turn limit of 8 and a direction near a half turn (0x7C-0x83), or near
// none (0xFC-0x03) for a slot whose flag byte is set.
void BAnimOpcode0F() {
    wram::kAnimTurnLimit.Set(kHomingTurnLimit);
    wram::kAnimTurnRampCount.Set(0);
    BAnimRandom();
    const uint32_t base = Byte(wram::kAnimSlotFlip) != 0 ? 0xFC : 0x7C;
    SetByte(wram::kAnimSlotVarAE, base + (emu::Get<8>(emu::kA) & 7));
}

// 0x10: the base position = the anchor.
void BAnimOpcode10() {
    SetWord(wram::kAnimSlotX, Word(wram::kAnimSlotToX));
    SetWord(wram::kAnimSlotY, Word(wram::kAnimSlotToY));
}

// 0x11: a random angle and radius 0.
void BAnimOpcode11() {
    BAnimRandom();
    SetByte(wram::kAnimSlotVarAB, emu::Get<8>(emu::kA));
    SetByte(wram::kAnimSlotVarAC, 0);
}

// 0x12: angle and radius 0.
void BAnimOpcode12() {
    SetByte(wram::kAnimSlotVarAB, 0);
    SetByte(wram::kAnimSlotVarAC, 0);
}

// 0x16: the slot's second base word cleared.
void BAnimOpcode16() { SetWord(wram::kAnimSlotBaseX, 0); }

// 0x1D: one wobble: the offsets moved by a sine and cosine of amplitude 0x20 at the angle
// that the frame counter gives (x 8).
void BAnimOpcode1D() {
    const uint32_t angle = (wram::btl::kFrameCounter.Get() * 8) & 0xFF;
    SetWord(wram::kAnimSlotOffsetX, Word(wram::kAnimSlotOffsetX) + ScaledSine(angle, kWobbleAmplitude));
    SetWord(wram::kAnimSlotOffsetY, Word(wram::kAnimSlotOffsetY) + ScaledSine(angle + 0x40, kWobbleAmplitude));
}

// 0x21: bit 0 of the sprite pass byte set while the angle points left (0x40-0xBF),
// cleared otherwise.
void BAnimOpcode21() {
    const uint32_t pass = Byte(wram::kAnimSprPass);
    const bool left = ((Byte(wram::kAnimSlotVarAB) + 0x40) & 0x80) != 0;
    SetByte(wram::kAnimSprPass, left ? (pass | 1) : (pass & 0xFE));
}

}  // extern "C"
