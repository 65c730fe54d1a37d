// What the player's motion routines and commands share: the direct-page words they hand to
// each other (step, heading and sine operands), the scaled sine, the screen byte of a
// position word and the loop of a command that runs again in the next step.
#pragma once

#include <cstdint>

#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace anim_motion {

// Step parameters: the distance word and the direction byte (bits 5-7).
inline constexpr EmuWord kStepDistance{0x02000010};
inline constexpr EmuByte kStepDirection{0x02000012};
// Operands of the clamped offset: the signed offset, the coordinate, the unclamped sum.
inline constexpr EmuByte kClampOffset{0x02000010};
inline constexpr EmuByte kClampCoordinate{0x02000012};
inline constexpr EmuByte kClampSum{0x02000014};
// Work word 0x22 (byte operand of the multiplier, loop distance, turn step, signed sine
// result), the factor word 0x24 of the sines, the product at 0x26 and the scaled sine's
// result word 0x28.
inline constexpr EmuWord kWork22{0x02000022};
inline constexpr EmuWord kFactor{0x02000024};
inline constexpr EmuWord kProductMiddle{0x02000027};
inline constexpr EmuWord kSineOut{0x02000028};
// The heading routine's results besides the points and the heading (wram::btl kMotion*).
inline constexpr EmuByte kDiffX{0x02000081};
inline constexpr EmuByte kSignX{0x02000082};
inline constexpr EmuByte kDiffY{0x02000083};
inline constexpr EmuByte kSignY{0x02000084};
inline constexpr EmuWord kDistance{0x02000086};
inline constexpr EmuWord kSpanX{0x02000088};
inline constexpr EmuWord kSpanY{0x0200008A};
inline constexpr EmuWord kCell{0x0200008C};

// The heading routine's angle table: 1024 entries, row x 32 + column of 8 x 8 cells.
const uint8_t* AnimAtanTable();

// The steering of 0xC6 and 0xED after their heading: the current slot's heading turned toward
// direct page 0x85 by at most the turn limit (ramp mask `rampMask`); true when the distance
// is below the first operand + 4, the pointer then on the second operand and X the slot.
bool TurnTowardAndTestNear(uint32_t rampMask);

using anim_flow::Leave;
using anim_flow::SetSlotByte;
using anim_flow::SetSlotWord;
using anim_flow::Slot;
using anim_flow::SlotByte;
using anim_flow::SlotWord;

// A position word as a screen byte: 0xFF when its bit 8 is set, else its low byte.
inline uint32_t ScreenByte(uint32_t word) { return (word & 0x100) != 0 ? 0xFF : (word & 0xFF); }

// factor x sine(angle) through the animation scripts' scaled sine (only the factor's low
// byte counts); the signed word it leaves at 0x28.
inline uint32_t ScaledSine(uint32_t angle, uint32_t factor) {
    kFactor.Set(factor & 0xFFFF);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaledSine();
    return kSineOut.Get();
}

// A looping command, the pointer on its first operand (P + 1): back by n, so that the
// player's step runs P + 2 - n next; or done, the pointer onto the second operand.
inline void LoopBack(uint32_t n) { anim_script::Advance(-static_cast<int32_t>(n & 0xFFFF)); }
inline void StepOntoSecondOperand() { anim_script::Advance(1); }

}  // namespace anim_motion
