// The slot's drawn offset put on a circle (0xE8) or an ellipse half as tall (0xEF) around its
// base position, radius and angle then stepped; or at a random point of a box given by two
// bit masks (0xE9).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace anim_flow;

// Direct page: the shape flag (left set), the random draws, the scaled sine and its factor.
constexpr EmuByte kEllipse{0x0200001A};
constexpr EmuByte kRandomX{0x02000010};
constexpr EmuByte kRandomY{0x02000012};
constexpr EmuWord kScaledSine{0x02000022};
constexpr EmuByte kSineFactor{0x02000024};

constexpr uint8_t kQuarterTurn = 64;

void ScaledSine(uint32_t angle) {
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaleSineWord();
}

// The offsets from the radius and angle held now, then both stepped by the operands. A
// mirrored slot takes the bits of the sine inverted (one less than its negation).
void Orbit(bool ellipse) {
    kEllipse.Set(ellipse ? 1 : 0);
    kSineFactor.Set(SlotByte(wram::kAnimSlotVarAC));
    ScaledSine(SlotByte(wram::kAnimSlotVarAB));
    if (SlotByte(wram::kAnimSlotFlip) != 0) kScaledSine.Set(kScaledSine.Get() ^ 0xFFFF);
    SetSlotWord(wram::kAnimSlotOffsetX, kScaledSine.Get());
    if (kEllipse.Get() != 0) kSineFactor.Set(kSineFactor.Get() >> 1);
    ScaledSine(SlotByte(wram::kAnimSlotVarAB) + kQuarterTurn);
    SetSlotWord(wram::kAnimSlotOffsetY, kScaledSine.Get());
    SetSlotByte(wram::kAnimSlotVarAC, SlotByte(wram::kAnimSlotVarAC) + anim_script::Operand(0));
    SetSlotByte(wram::kAnimSlotVarAB, SlotByte(wram::kAnimSlotVarAB) + anim_script::Operand(1));
    anim_script::Advance(1);
    Leave(false);
}

}  // namespace

extern "C" {

void BAnimCommandE8() { Orbit(false); }
void BAnimCommandEF() { Orbit(true); }

void BAnimCommandE9() {
    BAnimRandom();
    kRandomX.Set(emu::Get<8>(emu::kA));
    BAnimRandom();
    kRandomY.Set(emu::Get<8>(emu::kA));
    uint32_t x = kRandomX.Get() & anim_script::Operand(0);
    if (SlotByte(wram::kAnimSlotFlip) != 0) x = (0 - x) & 0xFFFF;
    SetSlotWord(wram::kAnimSlotOffsetX, x);
    SetSlotWord(wram::kAnimSlotOffsetY, kRandomY.Get() & anim_script::Operand(1));
    anim_script::Advance(1);
    Leave(false);
}

}  // extern "C"
