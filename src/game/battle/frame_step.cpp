// The per-frame battle logic step: entered commands on every call, and at most every
// second frame the clocks: the slow tick, the battle meter, and each combatant's turn
// gauge (which makes it ready) and wait gauge (which makes its actions due).
#include "game/battle/frame_step.h"

#include "game/battle/action_queue.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "native/battle_native.h"
#include "wram/battle.h"

namespace {

using namespace wram;
using wram::btl::kBattleFlags2;
using wram::btl::kFrameCounter;
using wram::btl::kSlotArgument;

constexpr uint32_t kLastCombatant = 18;

// Flag byte bits of the clocks.
constexpr uint32_t kPresent = 0x01;
constexpr uint32_t kNeedsInput = 0x02;
constexpr uint32_t kRequestSent = 0x04;
constexpr uint32_t kReady = 0x08;
constexpr uint32_t kDue = 0x20;
constexpr uint32_t kPendingTurnBit = 0x80;
constexpr uint32_t kGaugesStopped = 0x74;  // request sent, hold bits, acting

uint32_t CombatantX() { return emu::Get<8>(emu::kX); }

// Sets X to the combatant with a clear high byte (8-bit index registers).
void SetX(uint32_t x) { emu::Put<16>(emu::kX, x & 0xFF); }

void OrFlags(uint32_t bits) {
    emu::Put<8>(emu::kA, bits);
    BtlOrCombatantFlags();
}

// While the player asks to escape, ordinary party members do not carry out their chosen
// actions; monsters, members with status bit 1, suspended members and members counted on
// the monsters' side go on.
bool EscapeHoldsActions(uint32_t x) {
    if (kEscapeRequest.Get() == 0) return false;
    if (ForCombatant(kStatusWord1, x).Get() & 0x0002) return false;
    const uint32_t own = ForCombatant(kOwnBit, x).Low().Get();
    if (own == 0) return false;
    return (own & kSuspendedSet.Get()) == 0 && (own & kOpposingParty.Get()) == 0;
}

// The clocks of every combatant, from the last monster down to the first party member.
void AdvanceClocks() {
    for (int x = kLastCombatant; x >= 0; x -= 2) {
        SetX(x);
        if (static_cast<uint32_t>(x) == kMeterOwner.Get()) BtlRunMeterCountdown();
        const uint32_t flags = ForCombatant(kCombatantFlags, x).Get();
        if ((flags & kPresent) == 0) continue;
        if (static_cast<uint32_t>(x) == kSkippedCombatant.Get()) continue;
        if (flags & kGaugesStopped) continue;
        if ((flags & kReady) && !EscapeHoldsActions(x)) BtlAdvanceWaitGauge();
        if (ForCombatant(kTurnGauge, x).Get() >> 8) BtlAdvanceTurnGauge();
    }
}

}  // namespace

extern "C" {

void BtlOrCombatantFlags() {
    const EmuByte flags = ForCombatant(kCombatantFlags, CombatantX());
    const uint32_t v = flags.Get() | emu::Get<8>(emu::kA);
    flags.Set(v);
    emu::Put<8>(emu::kA, v);
    emu::SetNZ<8>(v);
}

void BtlOrCombatantFlags2() {
    const EmuByte flags = ForCombatant(kCombatantFlags2, CombatantX());
    const uint32_t v = flags.Get() | emu::Get<8>(emu::kA);
    flags.Set(v);
    emu::Put<8>(emu::kA, v);
    emu::SetNZ<8>(v);
}

void BtlRunFrameStep() {
    const uint32_t savedFlags = EmuFlags;
    ::btl::IndexTo8();
    BtlTakeCommandInputs();
    const uint32_t frame = kFrameCounter.Get();
    const uint32_t last = kLastStepFrame.Get();
    if (kInputBusy.Get() & kWaitForInputOption.Get()) {
        kLastStepFrame.Set(frame);
    } else if (frame != last && frame != ((last + 1) & 0xFF)) {
        kBattleStepCounter.Set(kBattleStepCounter.Get() + 1);
        BtlRunSlowTick();
        AdvanceClocks();
        BtlSetPublishPartyGauges();
        kLastStepFrame.Set(kFrameCounter.Get());
    }
    emu::LoadImm<16>(emu::kA, 0);
    EmuFlags = savedFlags;
}

void BtlRunMeterCountdown() {
    const ::btl::CombatantInX x;
    const uint32_t countdown = kMeterCountdown.Get(), step = kMeterStep.Get();
    kMeterCountdown.Set(countdown - step);
    if (countdown < step) {
        EmuByte{kMeterCountdown.address + 1}.Set(0);
        emu::CallNative(NBtlCheckActorStatus);
        if (emu::Get<8>(emu::kA) != 0) {
            BtlSpendMeter();
            kMeterOwner.Set(0xFF);
            kStagedCommand.Set(4);
            SetX(x);
            BtlQueueFollowUpAction();
        }
    }
    ForCombatant(kMeterDisplay, x).Set(kMeterCountdown.Get() >> 8);
}

void BtlAdvanceTurnGauge() {
    const ::btl::CombatantInX x;
    int steps = 0;
    emu::CallNative([&] { steps = BCmdPort().turnSteps(); });
    const EmuWord gauge = ForCombatant(kTurnGauge, x);
    const uint32_t increment = ForCombatant(kTurnIncrement, x).Get();
    uint32_t g = gauge.Get();
    bool full = false;
    for (int i = 0; i < steps && !full; ++i) {
        g += increment;
        full = g > 0xFFFF;
        g &= 0xFFFF;
    }
    gauge.Set(g);
    if (!full) return;
    if (x < 8) BtlQueueEscapeCommand();
    EmuByte{gauge.address + 1}.Set(0);
    EmuByte{ForCombatant(kWaitGauge, x).address + 1}.Set(0);
    ForCombatant(kCommandValueSum, x).Set(0xFF);
    SetX(x);
    if ((ForCombatant(kCombatantFlags, x).Get() & kReady) == 0) {
        OrFlags(kReady);
        if ((emu::Get<8>(emu::kA) & kNeedsInput) == 0) {
            BtlAppendRingA();
            return;
        }
    }
    OrFlags(kPendingTurnBit);
    BtlRequestCommandInput();
}

void BtlRequestCommandInput() {
    const ::btl::CombatantInX x;
    if (x >= 8) {
        BtlAppendRingA();
        return;
    }
    if ((ForCombatant(kSecondRequest, x).Get() & 0x80) == 0 || (kBattleFlags2.Get() & 0x80)) return;
    OrFlags(kRequestSent);
    const uint32_t statusHigh = ForCombatant(kStatusWord2, x).Get() >> 8;
    kSlotArgument.Set(x / 2 | ((statusHigh & 0x10) ? 0x80 : 0));
    emu::Put<8>(emu::kA, 2);
    BtlRunGraphicsCommand();
}

void BtlAdvanceWaitGauge() {
    const ::btl::CombatantInX x;
    const EmuWord gauge = ForCombatant(kWaitGauge, x);
    const uint32_t w = gauge.Get() + (ForCombatant(kTurnIncrement, x).Get() >> 1);
    gauge.Set(w);
    const EmuByte sum = ForCombatant(kCommandValueSum, x);
    if (w <= 0xFFFF && (w >> 8) < sum.Get()) return;
    sum.Set(0xFF);
    BtlAppendRingB();
    OrFlags(kDue);
}

}  // extern "C"
