// The play-time clock: hours, minutes, seconds and frames at 60 frames a second, stopping
// at 99:59:00.
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "wram/field.h"

namespace {
constexpr uint8_t kFramesPerSecond = 60;
constexpr uint8_t kLastSecond = 59;
constexpr uint8_t kLastMinute = 59;
constexpr uint8_t kLastHour = 99;
}  // namespace

extern "C" {

void FldTickPlayTime() {
    if (wram::kPlayTimeClockFrames.Get() == kFramesPerSecond) {
        wram::kPlayTimeClockFrames.Set(0);
        if (wram::kPlayTimeClockSeconds.Get() != kLastSecond) {
            wram::kPlayTimeClockSeconds.Set(wram::kPlayTimeClockSeconds.Get() + 1u);
        } else {
            wram::kPlayTimeClockSeconds.Set(0);
            if (wram::kPlayTimeClockMinutes.Get() != kLastMinute) {
                wram::kPlayTimeClockMinutes.Set(wram::kPlayTimeClockMinutes.Get() + 1u);
            } else {
                wram::kPlayTimeClockMinutes.Set(0);
                if (wram::kPlayTimeClockHours.Get() != kLastHour) wram::kPlayTimeClockHours.Set(wram::kPlayTimeClockHours.Get() + 1u);
            }
        }
    }
    // At 99:59 the seconds stay 0, so the clock shows 99:59:00 from then on.
    if (wram::kPlayTimeClockHours.Get() == kLastHour && wram::kPlayTimeClockMinutes.Get() == kLastMinute) wram::kPlayTimeClockSeconds.Set(0);
    wram::kPlayTimeClockFrames.Set(wram::kPlayTimeClockFrames.Get() + 1u);
    emu::LoadImm<16>(emu::kA, 0);
}

}  // extern "C"
