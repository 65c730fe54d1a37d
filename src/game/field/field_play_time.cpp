// The play-time clock: hours, minutes, seconds and frames at 60 frames a second, stopping
// at 99:59:00.
#include "game/field/field_game.h"
#include "game/field/wram.h"
#include "machine/cpu_ops.h"

namespace {
constexpr uint8_t kFramesPerSecond = 60;
constexpr uint8_t kLastSecond = 59;
constexpr uint8_t kLastMinute = 59;
constexpr uint8_t kLastHour = 99;
}  // namespace

extern "C" {

void FldTickPlayTime() {
    if (wram::kPlayFrames.Get() == kFramesPerSecond) {
        wram::kPlayFrames.Set(0);
        if (wram::kPlaySeconds.Get() != kLastSecond) {
            wram::kPlaySeconds.Set(wram::kPlaySeconds.Get() + 1u);
        } else {
            wram::kPlaySeconds.Set(0);
            if (wram::kPlayMinutes.Get() != kLastMinute) {
                wram::kPlayMinutes.Set(wram::kPlayMinutes.Get() + 1u);
            } else {
                wram::kPlayMinutes.Set(0);
                if (wram::kPlayHours.Get() != kLastHour) wram::kPlayHours.Set(wram::kPlayHours.Get() + 1u);
            }
        }
    }
    // At 99:59 the seconds stay 0, so the clock shows 99:59:00 from then on.
    if (wram::kPlayHours.Get() == kLastHour && wram::kPlayMinutes.Get() == kLastMinute) wram::kPlaySeconds.Set(0);
    wram::kPlayFrames.Set(wram::kPlayFrames.Get() + 1u);
    emu::LoadImm<16>(emu::kA, 0);
}

}  // extern "C"
