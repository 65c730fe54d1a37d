// The outward flight of a slot's sprite along its heading, deflected by 24 at every
// arrival, and the two-axis swing of its offsets on two sines.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace anim_motion;
using anim_script::Operand;

constexpr uint32_t kFlightEnd = 0xF0;
constexpr uint32_t kDeflection = 24;
constexpr uint32_t kSwingStepX = 4;
constexpr uint32_t kSwingStepY = 6;
constexpr EmuByte kSwingAmplitude{0x02000024};

// The offset folded into the base position.
void Settle(uint32_t base, uint32_t offset) {
    SetSlotWord(base, SlotWord(base) + SlotWord(offset));
    SetSlotWord(offset, 0);
}

uint32_t SignedSineWord(uint32_t angle) {
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaleSineWord();
    return kWork22.Get();
}

}  // namespace

extern "C" {

// 0xC1 r s: the sprite at the current radius along the heading; the radius grows by r; back
// by s until it reaches 240 (the flight ends) or the distance (arrival: the offset becomes
// part of the base, the heading turns by 24 and the next leg is 240 long).
void BAnimCommandC1() {
    SetSlotByte(wram::kAnimSlotVarAB, Operand(0));
    BAnimSetCircleOffsets();
    kWork22.Set(SlotByte(wram::kAnimSlotVarAB));
    const uint32_t radius = (SlotWord(wram::kAnimSlotVarAC) + kWork22.Get()) & 0xFFFF;
    SetSlotWord(wram::kAnimSlotVarAC, radius);
    if (radius >= kFlightEnd) {
        StepOntoSecondOperand();
    } else if (radius >= SlotWord(wram::kAnimSlotVarAF)) {
        SetSlotWord(wram::kAnimSlotVarAF, kFlightEnd);
        SetSlotWord(wram::kAnimSlotVarAC, 0);
        Settle(wram::kAnimSlotX, wram::kAnimSlotOffsetX);
        Settle(wram::kAnimSlotY, wram::kAnimSlotOffsetY);
        SetSlotByte(wram::kAnimSlotVarAE, SlotByte(wram::kAnimSlotVarAE) + kDeflection);
        StepOntoSecondOperand();
    } else {
        LoopBack(Operand(1));
    }
    Leave(true);
}

// 0xD7 a: the offsets on sines of the two phases at about a / 2; the phases on by 4 and 6.
void BAnimCommandD7() {
    kSwingAmplitude.Set(Operand(0));
    const uint32_t phaseX = SlotByte(wram::kAnimSlotVarAB);
    SetSlotWord(wram::kAnimSlotOffsetX, SignedSineWord(phaseX));
    const uint32_t phaseY = SlotByte(wram::kAnimSlotVarAC);
    SetSlotWord(wram::kAnimSlotOffsetY, SignedSineWord(phaseY));
    SetSlotByte(wram::kAnimSlotVarAB, phaseX + kSwingStepX);
    SetSlotByte(wram::kAnimSlotVarAC, phaseY + kSwingStepY);
    Leave(true);
}

}  // extern "C"
