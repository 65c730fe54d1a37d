// The bookkeeping of a battle frame: the button-pair request, the opening band, the frame
// counters, the battle timer row's tiles and the field's timer display.
#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_pointers.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// The division leaves its remainder in the direct-page word that the rider lift's slot
// byte also uses.
constexpr EmuWord kRemainder = wram::btl::kBaseLiftSlot.Word();

constexpr uint8_t kButtonPair = 0x30;
constexpr uint8_t kBrightest = 0x0F;
// The opening band: the value at its inner edges, one more per line outward.
constexpr uint8_t kBandEdgeValue = 0xE0;
constexpr uint8_t kEdgeStep = 2;
constexpr uint32_t kLineStep = 4;

constexpr uint8_t kTimerRowShown = 0x40;
constexpr uint8_t kTimerRebuildFrames = 60;
constexpr uint16_t kPerMinute = 60;
// Tiles of the timer row: digits, separator, blank.
constexpr uint8_t kDigitTile = 0x53, kSeparatorTile = 0xCF, kBlankTile = 0xFF;
// The first event timer's frames left, after its flags byte.
constexpr EmuWord kEventTimer0Frames{wram::kEventTimers + 1};

uint32_t TimerTile(uint32_t n) { return wram::kTimerRowTiles + 2 * n; }

// A value below 256 in tens and units, by repeated subtraction.
void SplitTens(uint8_t v, uint8_t& tens, uint8_t& units) {
    tens = 0;
    while (v >= 10) {
        v -= 10;
        ++tens;
    }
    units = v;
}

uint16_t Divide(uint16_t dividend, uint16_t divisor) {
    wram::btl::kScratch2C.Set(dividend);
    wram::btl::kDivisor.Set(divisor);
    BGfxDivide16();
    return wram::btl::kQuotient.Get();
}

}  // namespace

extern "C" {

void BGfxUpdateFrameCounters() {
    wram::kEscapeRequest.Set(0);
    BGfxStepOpeningEffect();
    const bool held = (wram::kBattleFlagsF4B.Get() & 1) != 0 || wram::kStatusRowsForAll.Get() != 0 ||
                      wram::kStatusMaskRequest.Get() != 0;
    if (!held && (wram::btl::kBattlePadB.Get() & kButtonPair) == kButtonPair) wram::kEscapeRequest.Set(1);
    const EmuWord frames = wram::btl::kFrameCounter.Word();
    frames.Set(frames.Get() + 1);
    ++*BattlePortFrameCounter;
    BGfxUpdateTimerDigits();
    wram::btl::kFrameByte47.Set(0);
    FldUpdateTimerDisplay();
}

void BGfxStepOpeningEffect() {
    if (wram::kOpeningRunning.Get() == 0) return;
    const uint8_t brightness = wram::kBtlShadowBrightness.Get() & 0x0F;
    if (brightness != kBrightest) wram::kBtlShadowBrightness.Set(brightness + 1);
    uint8_t y = static_cast<uint8_t>(2 * wram::kOpeningUpperEdge.Get());
    uint8_t x = static_cast<uint8_t>(2 * wram::kOpeningLowerEdge.Get());
    uint8_t a = kBandEdgeValue;
    // An odd edge never brings Y to 0 in steps of 4: the band stops at its last whole step.
    do {
        EmuMapWrite8(wram::kOpeningLinesA + y, a);
        EmuMapWrite8(wram::kOpeningLinesA + 2 + y, a);
        EmuMapWrite8(wram::kOpeningLinesB + x, a);
        EmuMapWrite8(wram::kOpeningLinesB + 2 + x, a);
        if (a != 0xFF) ++a;
        x = static_cast<uint8_t>(x + kLineStep);
        y = static_cast<uint8_t>(y - kLineStep);
    } while (y >= kLineStep);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    wram::kOpeningLowerEdge.Set(wram::kOpeningLowerEdge.Get() + kEdgeStep);
    const uint8_t upper = wram::kOpeningUpperEdge.Get();
    wram::kOpeningUpperEdge.Set(upper - kEdgeStep);
    // The same end for an odd edge, which steps past 0.
    if (upper <= kEdgeStep) wram::kOpeningRunning.Set(0);
}

void BGfxUpdateTimerDigits() {
    if ((wram::kTimerRowFlags.Get() & kTimerRowShown) == 0) return;
    const uint8_t wait = wram::kTimerRebuildCountdown.Get();
    if (wait != 0) {
        wram::kTimerRebuildCountdown.Set(wait - 1);
        return;
    }
    wram::kTimerRebuildCountdown.Set(kTimerRebuildFrames);
    const uint16_t totalSeconds = Divide(kEventTimer0Frames.Get(), kPerMinute);
    const uint8_t minutes = static_cast<uint8_t>(Divide(totalSeconds, kPerMinute));
    const uint8_t seconds = static_cast<uint8_t>(kRemainder.Get());
    uint8_t tens, units;
    SplitTens(minutes, tens, units);
    EmuMapWrite8(TimerTile(1), kDigitTile + units);
    EmuMapWrite8(TimerTile(0), tens != 0 ? kDigitTile + tens : kBlankTile);
    SplitTens(seconds, tens, units);
    EmuMapWrite8(TimerTile(4), kDigitTile + units);
    EmuMapWrite8(TimerTile(3), kDigitTile + tens);
    EmuMapWrite8(TimerTile(2), kSeparatorTile);
}

void BGfxDivide16() {
    const uint16_t keptX = emu::Get<16>(emu::kX);
    wram::btl::kQuotient.Set(0);
    kRemainder.Set(0);
    uint32_t dividend = wram::btl::kScratch2C.Get();
    const uint32_t divisor = wram::btl::kDivisor.Get();
    if (dividend != 0 && divisor != 0) {
        // Restoring shift-and-subtract, every bit through the carry as the steps have it.
        uint32_t carry = EmuFlags & 1u, remainder = 0, quotient = 0;
        for (int step = 0; step < 16; ++step) {
            dividend = dividend << 1 | carry;
            carry = dividend >> 16;
            dividend &= 0xFFFF;
            remainder = remainder << 1 | carry;
            remainder &= 0xFFFF;
            carry = remainder >= divisor ? 1 : 0;
            if (carry) remainder -= divisor;
            quotient = quotient << 1 | carry;
            carry = quotient >> 16;
            quotient &= 0xFFFF;
        }
        wram::btl::kScratch2C.Set(dividend);
        kRemainder.Set(remainder);
        wram::btl::kQuotient.Set(quotient);
        EmuFlags = (EmuFlags & ~1u) | carry;
    }
    emu::Put<16>(emu::kA, 0);
    emu::SetNZ<16>(0);
    emu::Put<16>(emu::kX, keptX);
}

}  // extern "C"
