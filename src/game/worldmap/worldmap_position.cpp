// The world-map position advance and the flight descent step.
#include <cstdio>

#include "game/worldmap/worldmap_core.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

// (factor x speed) >> 8 through the 8 x 8 multiplier, as the game computes it: the low
// product's high byte is added to the high product in the move-delta word.
uint32_t AxisStep(uint32_t factor, uint32_t speed) {
    // Zeroing this word first lets the word at +1 be read back as just the low product's high
    // byte. With factor 0x80 and speed 0x0180 the low product is 0x4000, which leaves 0x40; the
    // high product is 0x80, and the answer is 0xC0, or 128 x 384 / 256.
    EmuMapWrite16(wram::wm::kWmLongPointer + 1, 0);
    EmuMapWrite8(kEmuMultiplicandA, factor);
    EmuMapWrite8(kEmuMultiplicandB, speed & 0xFF);
    EmuMultiplyInline();
    EmuMapWrite16(wram::wm::kWmLongPointer, EmuMapRead16(kEmuRemainder));
    EmuMapWrite8(kEmuMultiplicandB, speed >> 8);
    EmuMultiplyInline();
    EmuMapWrite16(wram::wm::kWmLongPointer, EmuMapRead16(kEmuRemainder) + EmuMapRead16(wram::wm::kWmLongPointer + 1));
    return EmuMapRead16(wram::wm::kWmLongPointer);
}

// A 24-bit position (word at `low`, carry or borrow into the word at low + 2) and its
// scroll counter move by d.
void MoveAxis(uint32_t low, uint32_t counter, uint32_t d, bool down) {
    const uint32_t v = EmuMapRead16(low), high = EmuMapRead16(low + 2);
    if (down) {
        EmuMapWrite16(low, v - d);
        EmuMapWrite16(low + 2, high - (v < d ? 1 : 0));
        EmuMapWrite16(counter, EmuMapRead16(counter) - d);
    } else {
        EmuMapWrite16(low, v + d);
        // Both operands fit 16 bits, so the carry is 0 or 1: 0xFFF0 + 0x20 leaves 0x0010 and
        // carries 1.
        EmuMapWrite16(low + 2, high + ((v + d) >> 16));
        EmuMapWrite16(counter, EmuMapRead16(counter) + d);
    }
}

}  // namespace

extern "C" {

void WmAdvancePosition() {
    const uint32_t heading = (wram::wm::kWmViewFlags.Get() & 0x20) ? wram::wm::kWmMoveHeading.Get() : wram::wm::kWmViewHeading.Get();
    if (heading >= 360) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "[worldmap] heading %u is outside the sine table; the position is kept\n", heading);
        }
        return;
    }
    // One half turn of table serves both halves of the circle, and the two flags carry the signs.
    // Heading 300 gives index 120 with left 0 and up 1, so x grows and y shrinks.
    const uint32_t idx = heading >= 180 ? heading - 180 : heading;
    const uint8_t* table = WmSineTable();
    wram::wm::kWmSineWord.Set(uint32_t{table[idx + 1]} << 8 | table[idx]);
    wram::wm::kWmCosineWord.Set(uint32_t{table[kWmCosineOffset + idx + 1]} << 8 | table[kWmCosineOffset + idx]);
    if (heading >= 180) {
        wram::wm::kWmMoveLeft.Set(0);
        wram::wm::kWmMoveUp.Set(heading >= 270 ? 1 : 0);
    } else {
        wram::wm::kWmMoveLeft.Set(1);
        wram::wm::kWmMoveUp.Set(heading < 90 ? 1 : 0);
    }
    const uint32_t speed = wram::wm::kWmSpeed.Get();
    const uint32_t dy = AxisStep(table[kWmCosineOffset + idx], speed);
    MoveAxis(0x02000037, wram::wm::kWmScrollAccumulatorY.address, dy, wram::wm::kWmMoveUp.Get() != 0);
    const uint32_t dx = AxisStep(table[idx], speed);
    MoveAxis(0x02000033, wram::wm::kWmScrollAccumulatorX.address, dx, wram::wm::kWmMoveLeft.Get() != 0);
    // Masking after both moves wraps the position at 4096: a step past 4095 goes on from 0.
    wram::wm::kWmPositionX.Set(wram::wm::kWmPositionX.Get() & 0x0FFF);
    wram::wm::kWmPositionY.Set(wram::wm::kWmPositionY.Get() & 0x0FFF);
}

void WmStepDescentSpeed() {
    const uint32_t speed = wram::wm::kWmClimbRate.Get();
    const uint32_t sum = (wram::wm::kWmAltitude.Get() + speed) & 0xFFFF;
    // The sum is only tested, never stored. A negative one means this rate would take the altitude
    // below zero, so the rate stops and bit 2 of the leave request is raised.
    if (sum & 0x8000) {
        wram::wm::kWmClimbRate.Set(0);
        wram::wm::kWmLeaveRequest.Set((wram::wm::kWmLeaveRequest.Get() & 0x00FE) | 0x0004);
        return;
    }
    const uint32_t v = (speed - 0x20) & 0xFFFF;
    // The rate falls by 0x20 a call down to a floor of 0xFE00 (-512). From 0xFE10 the new value is
    // 0xFDF0, whose difference from the floor is negative, so 0xFE10 stays.
    if (((v - 0xFE00) & 0x8000) == 0) wram::wm::kWmClimbRate.Set(v);
}

}  // extern "C"
