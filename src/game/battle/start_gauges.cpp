// The combatants' time gauges at the start of a battle, and the party's gauge and timer
// bytes copied for the battle menu after every gauge step.
#include <initializer_list>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;

namespace {

namespace dp = wram::btl;

// A gauge high byte of 0xFF is one not given yet; it also starts the gauge full.
constexpr uint8_t kNotGiven = 0xFF;
constexpr uint8_t kFull = 0xFF;
constexpr uint16_t kAllPositions = 0x03FF;
constexpr uint8_t kFirstStrike = 0x40;
constexpr uint8_t kMonsterEarlyStart = 2;
enum Arrangement : uint8_t { kNormal = 0, kFromBehind = 1, kSurrounded = 2, kFromSide = 3 };

// Speed, a random part below it, the position and the absent combatants; past 255 the
// gauge starts full.
uint8_t RandomStart(uint32_t x) {
    const uint8_t speed = wram::ForCombatant(wram::kSpeedByte, x).Get();
    emu::Put<8>(kA, speed);
    BtlRandomBelow();
    uint32_t sum = speed;
    for (uint32_t part : {emu::Get<8>(kA), uint32_t{dp::kPositionStep.Get()}, uint32_t{dp::kAbsentStep.Get()}}) {
        sum += part;
        if (sum > 0xFF) return kFull;
    }
    return sum == 0xFF ? kFull : static_cast<uint8_t>(sum + 1);
}

// The start gauge of X.
uint8_t StartGauge(uint32_t x, uint8_t position) {
    const bool firstStrike = (dp::kBattleFlags.Get() & kFirstStrike) != 0;
    const uint8_t code = wram::kArrangementCode.Get();
    const bool partyRule =
        x < 8 && (wram::ForCombatant(wram::kOwnBit, x).Low().Get() & wram::kOpposingParty.Get()) == 0;
    if (partyRule) {
        if (firstStrike || code == kFromSide) return kFull;
        if (code == kFromBehind || code == kSurrounded) return static_cast<uint8_t>(8 * position + 1);
        return RandomStart(x);
    }
    if (firstStrike || code == kFromSide) return kMonsterEarlyStart;
    return RandomStart(x);
}

}  // namespace

extern "C" {

void BtlSetRollStartGauges() {
    btl::PushStatus();
    dp::kAbsentStep.Set(0);
    for (int x = 18; x >= 0; x -= 2)
        if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & 0x01) == 0)
            dp::kAbsentStep.Set(dp::kAbsentStep.Get() + 16);
    dp::kFreePositions.Set(kAllPositions);
    for (int x = 18; x >= 0; x -= 2) {
        // Every combatant takes a position of its own, whatever happens to its gauge.
        emu::Put<16>(kA, dp::kFreePositions.Get());
        BtlPickRandomBit();
        const uint16_t bit = static_cast<uint16_t>(emu::Get<16>(kA));
        dp::kFreePositions.Set(dp::kFreePositions.Get() & ~bit);
        BtlSetHighestBitNumber();
        const uint8_t position = static_cast<uint8_t>(emu::Get<8>(kX));
        dp::kPositionStep.Set(8u * position);

        const EmuByte gauge = wram::ForCombatant(wram::kTurnGaugeHigh, x);
        if (gauge.Get() != kNotGiven || wram::kStageDisplayValue.Get() != 0xFF) continue;
        gauge.Set(StartGauge(x, position));
    }
    btl::PullStatus();
}

void BtlSetHighestBitNumber() {
    uint32_t n = 0;
    emu::Lsr<16>(kA);
    while (!emu::Zero()) {
        ++n;
        emu::Lsr<16>(kA);
    }
    emu::Put<16>(kX, n);
}

void BtlSetPublishPartyGauges() {
    for (int s = 3; s >= 0; --s) {
        const uint32_t x = 2u * s;
        EmuMapWrite8(wram::kMenuGaugeCopies + s, wram::ForCombatant(wram::kTurnGaugeHigh, x).Get() - 1);
        EmuMapWrite8(wram::kMenuMeterCopies + s, wram::ForCombatant(wram::kMeterDisplay, x).Get());
        EmuMapWrite8(wram::kMenuTimerCopies + s, wram::ForCombatant(wram::kTimerByte, x).Get());
    }
}

}  // extern "C"
