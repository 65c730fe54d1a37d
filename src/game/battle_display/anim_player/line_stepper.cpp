// The line stepper: a point walked a number of steps along the slot's line with a Bresenham
// error term, forwards (towards the line's second point) or backwards. The longer axis moves
// by the whole count at once; the shorter axis is walked step by step, its error term kept in
// the slot from call to call so that a line walked in pieces ends where one walk would.
#include <cstdint>

#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

// Direct page: the point, the two distances, the step count and the error term.
constexpr EmuWord kPointX{0x02000010};
constexpr EmuWord kPointY{0x02000012};
constexpr EmuWord kDistX{0x02000022};
constexpr EmuWord kDistY{0x02000024};
constexpr EmuWord kSteps{0x02000026};
constexpr EmuWord kError{0x02000028};

// Y moved by one on every crossing of the threshold; the step count runs down to 0 (a count
// of 0 walks 65,536 steps). A step of 0 leaves everything as it is.
void WalkMinor(EmuWord step, EmuWord threshold, int delta) {
    const uint16_t s = step.Get(), t = threshold.Get();
    if ((s & 0xFF) == 0) return;
    uint16_t error = kError.Get(), count = kSteps.Get();
    uint16_t y = static_cast<uint16_t>(emu::Get<16>(emu::kY));
    do {
        error = static_cast<uint16_t>(error + s);
        if (error >= t) {
            error = static_cast<uint16_t>(error - t);
            y = static_cast<uint16_t>(y + delta);
        }
        --count;
    } while (count != 0);
    kError.Set(error);
    kSteps.Set(0);
    emu::Put<16>(emu::kY, y);
}

bool Shrinks(uint32_t field, uint32_t slot) { return (EmuMapRead8(field + slot) & 0x80) != 0; }

void StepLine(bool backwards) {
    const uint32_t slot = emu::Get<16>(emu::kX);
    kDistX.Set(EmuMapRead8(wram::kAnimSlotVarAF + slot));
    kDistY.Set(EmuMapRead8(wram::kAnimSlotVarB0 + slot));
    const bool xMajor = kDistX.Get() >= kDistY.Get();
    const EmuWord major = xMajor ? kPointX : kPointY;
    const EmuWord minor = xMajor ? kPointY : kPointX;
    // Walking backwards reverses both directions.
    const bool majorShrinks = Shrinks(xMajor ? wram::kAnimSlotVarAD : wram::kAnimSlotVarAE, slot) != backwards;
    const bool minorShrinks = Shrinks(xMajor ? wram::kAnimSlotVarAE : wram::kAnimSlotVarAD, slot) != backwards;
    emu::Put<16>(emu::kY, minor.Get());
    const uint16_t steps = kSteps.Get();
    major.Set(static_cast<uint16_t>(majorShrinks ? major.Get() - steps : major.Get() + steps));
    kError.Set(EmuMapRead8(wram::kAnimSlotVarA9 + slot));
    if (xMajor)
        minorShrinks ? BAnimStepMinorYMinus() : BAnimStepMinorYPlus();
    else
        minorShrinks ? BAnimStepMinorXMinus() : BAnimStepMinorXPlus();
    EmuMapWrite8(wram::kAnimSlotVarA9 + slot, kError.Get() & 0xFF);
    minor.Set(emu::Get<16>(emu::kY));
    emu::Put<16>(emu::kX, slot);
}

}  // namespace

extern "C" {

void BAnimStepLineForward() { StepLine(false); }
void BAnimStepLineBackward() { StepLine(true); }

void BAnimStepMinorYMinus() { WalkMinor(kDistY, kDistX, -1); }
void BAnimStepMinorYPlus() { WalkMinor(kDistY, kDistX, 1); }
void BAnimStepMinorXMinus() { WalkMinor(kDistX, kDistY, -1); }
void BAnimStepMinorXPlus() { WalkMinor(kDistX, kDistY, 1); }

}  // extern "C"
