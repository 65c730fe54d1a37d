// Time-related values of a combatant: the timer byte the slow tick counts down, the speed
// factor and turn increment that pace its turns, and the battle meter, a countdown owned
// by at most one combatant that draws on the magic-point reserve of the game state.
#include "game/battle/frame_step.h"

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace wram;
using wram::btl::kBattleFlags2;
using wram::btl::kScratchWord;

constexpr uint32_t kMenuEntries = 4;
constexpr uint32_t kMenuEntrySize = 3;
constexpr uint32_t kLongestMeterStep = 0x800;

void SetX(uint32_t x) { emu::Put<16>(emu::kX, x & 0xFF); }

// A = a x b through the battle multiplier.
uint32_t Multiply(uint32_t a, uint32_t b) {
    emu::Put<16>(emu::kA, (a & 0xFF) | (b & 0xFF) << 8);
    BtlMultiply8x8();
    return emu::Get<16>(emu::kA);
}

// While the meter runs, its owner's menu offers command 4 in place of command 3, and the
// other way round when it stops.
void SwapMeterCommands(uint32_t x, uint32_t from) {
    for (uint32_t i = 0; i < kMenuEntries; ++i) {
        const EmuByte command{kBattleMenus + 6 * x + kMenuEntrySize * i};
        if (command.Get() == from) command.Set(from ^ 7);
    }
}

void StartMeter(uint32_t x) {
    kMeterOwner.Set(x);
    kMeterCountdown.Set(0xFFFF);
    emu::Put<16>(emu::kA, 0xFFFF);
    SetX(kMagicPointReserve.Get());
    BtlDivide16by8();
    uint32_t q = emu::Get<16>(emu::kA);
    if (kBattleFlagByte.Get() & 0x02) q >>= 1;
    q >>= 3;
    if (q >= kLongestMeterStep) q = kLongestMeterStep - 1;
    kMeterStep.Set(q + 1);
}

void EndMeter(uint32_t x) {
    BtlSpendMeter();
    kMeterOwner.Set(0xFF);
    ForCombatant(kMeterDisplay, x).Set(0);
    if (x < 8) {
        SetX(x);
        BtlUpdateCommandAvailability();
    }
    kMeterCountdown.Set(0);
}

}  // namespace

extern "C" {

void BtlSetCombatantTimer() {
    const ::btl::CombatantInX x;
    const uint32_t p = kAttackMultiplier.Get();
    emu::Put<8>(emu::kA, p);
    BtlRandomBelow();
    const uint32_t e = (p + emu::Get<8>(emu::kA)) & 0xFF;
    kScratchWord.Low().Set(e);
    const uint32_t timer = e <= 60 ? 81 - e : 20;
    ForCombatant(kTimerByte, x).Set(timer);
    emu::Put<8>(emu::kA, timer);
}

void BtlCalcTurnRate() {
    const uint32_t savedFlags = EmuFlags;
    const ::btl::CombatantInX x;
    const uint32_t status2 = ForCombatant(kStatusWord2, x).Get();
    uint32_t f = 0x20;
    if ((status2 & 0x0004) == 0) f = (status2 & 0x0008) ? 0x54 : 0x40;
    ForCombatant(kSpeedFactor, x).Set(f);
    const uint32_t g = f + f / 2;
    const uint32_t s = (ForCombatant(kSpeedByte, x).Get() + 20) & 0xFF;
    const uint32_t r = x < 8 ? Multiply(g, s) : Multiply(g, Multiply(kMonsterTurnScale.Get(), s) >> 8);
    ForCombatant(kTurnIncrement, x).Set(r >> 4);
    EmuFlags = savedFlags;
}

void BtlUpdateMeterStatus() {
    const ::btl::CombatantInX x;
    if ((kBattleFlags2.Get() & 0x01) == 0 && (ForCombatant(kTurnGauge, x).Get() >> 8) == 0) {
        emu::Put<8>(emu::kA, 0x88);
        BtlOrCombatantFlags();
    }
    const bool statusSet = (ForCombatant(kStatusWord2, x).Get() & 0x0800) != 0;
    // Monsters have no battle menu: the same offsets would reach the menu variables that
    // follow the party's four menus.
    if (x < 8) SwapMeterCommands(x, statusSet ? 3 : 4);
    if (!statusSet)
        EndMeter(x);
    else if ((kMeterOwner.Get() & 0x80) && (kBattleFlagByte.Get() & 0x04) == 0)
        StartMeter(x);
}

void BtlSpendMeter() {
    if (kMeterOwner.Get() & 0x80) return;
    kMagicPointReserve.Set(Multiply(kMagicPointReserve.Get(), kMeterCountdown.Get() >> 8) >> 8);
}

}  // extern "C"
