// The slow tick: one of 16 slots per step. Slots 0-9 are the combatants, whose tick comes
// when their tick accumulator carries (more often with a larger speed factor); slots 10-15
// are battle-wide jobs: the pending timer request, the time counters and escape.
#include "game/battle/frame_step.h"

#include "game/battle/action_queue.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace wram;
using wram::btl::kBattleFlags;
using wram::btl::kBattleFlags2;
using wram::btl::kTargetMask;

constexpr uint32_t kCombatantSlots = 10;
constexpr uint32_t kLastCombatant = 18;

constexpr uint32_t kHoldBit = 0x10;
constexpr uint32_t kPeriodicQueued = 0x10;  // second flag byte: a periodic action waits
constexpr uint32_t kEscapeQueued = 0x04;    // battle flags: the escape command is queued

constexpr uint32_t kCommandPeriodicStrike = 0x22;
constexpr uint32_t kCommandTimerAction = 0x26;
constexpr uint32_t kCommandCountdownExpiry = 0x29;
constexpr uint32_t kCommandEscape = 0x2A;
constexpr uint32_t kCommandLinkedAction = 0x2D;

uint32_t CombatantX() { return emu::Get<8>(emu::kX); }
void SetX(uint32_t x) { emu::Put<16>(emu::kX, x & 0xFF); }

EmuByte TargetLow() { return kTargetMask.Low(); }

// A = command, X = argument: onto the global queue.
void QueueGlobal(uint32_t command, uint32_t argument) {
    emu::Put<8>(emu::kA, command);
    SetX(argument);
    BtlQueueAction();
}

void QueueFollowUp(uint32_t x, uint32_t command, uint32_t argument) {
    kStagedArgument.Set(argument);
    kStagedCommand.Set(command);
    SetX(x);
    BtlQueueFollowUpAction();
}

// ---- battle-wide jobs (slots 10 to 15) -----------------------------------------------------

// The timer request that the party timer left: the timer action of the combatant it names.
void RunPendingTimerRequest() {
    const uint32_t request = kPendingTimerRequest.Get();
    if (request & 0x8000) return;
    emu::Put<16>(emu::kA, request);
    BtlFindCombatantByBit();
    const uint32_t y = emu::Get<8>(emu::kY);
    kPendingTimerRequest.Set(0xFFFF);
    if (y & 0x80) {
        // An action for no combatant would be performed on nobody's behalf.
        static bool said = false;
        ::btl::LogOnce(said, "a timer request that names no combatant was dropped");
        return;
    }
    SetX(y);
    BtlQueueTimerAction();
}

void RunBattleTime() {
    kBattleTimeCounter.Set(kBattleTimeCounter.Get() + 1);
    for (int x = kLastCombatant; x >= 0; x -= 2) {
        if ((ForCombatant(kCombatantFlags, x).Get() & 1) && (ForCombatant(kStatusWord1, x).Get() & 0x00C0) == 0)
            ForCombatant(kTimeCounter, x).Set(ForCombatant(kTimeCounter, x).Get() + 1);
    }
    SetX(0);
}

void RunNothing() {}

void RunEscapeSlot() {
    if (kEscapeRequest.Get() == 0) return;
    if (kBattleFlags2.Get() & 0x02) {
        const uint32_t flags = kBattleFlags.Get();
        kBattleFlags.Set(flags | kEscapeQueued);
        if ((flags & kEscapeQueued) == 0) QueueGlobal(kCommandEscape, CombatantX());
        return;
    }
    if ((kSlotCounter.Get() & 0x70) == 0) BtlQueueEscapeCommand();
}

// Slots 10 to 15, in the game's order; each runs with X = 2 x (slot - 10).
using BattleWideJob = void (*)();
constexpr BattleWideJob kBattleWideJobs[6] = {
    RunPendingTimerRequest, RunBattleTime, RunNothing, RunNothing, RunNothing, RunEscapeSlot,
};

// The combatant's tick without hold: timer byte, escape, periodic actions, countdowns and
// the periodic marks.
void TickCombatant(uint32_t x) {
    const EmuByte timer = ForCombatant(kTimerByte, x);
    if (timer.Get() >= 2) {
        timer.Set(timer.Get() - 1);
        if (timer.Get() == 1) BtlQueueTimerAction();
    }
    SetX(x);
    BtlStepEscapeProgress();
    SetX(x);
    BtlQueuePeriodicAction();
    SetX(x);
    emu::Put<8>(emu::kA, 0);
    BtlStepCombatantCountdowns();
    const EmuByte ticks = ForCombatant(kTickCounter, x);
    ticks.Set(ticks.Get() + 1);
    // Bit 3 on every fourth tick, bit 4 on every eighth, two ticks out of step with bit 3.
    static constexpr uint8_t kPeriodicMarks[8] = {0x08, 0, 0x10, 0, 0x08, 0, 0, 0};
    const EmuByte turnFlags = ForCombatant(kTurnFlags, x);
    turnFlags.Set(turnFlags.Get() | kPeriodicMarks[ticks.Get() & 7]);
}

}  // namespace

extern "C" {

void BtlRunSlowTick() {
    const uint32_t slot = kSlotCounter.Get() & 0x0F;
    kSlotCounter.Set(kSlotCounter.Get() + 1);
    if (slot >= kCombatantSlots) {
        SetX(2 * (slot - kCombatantSlots));
        kBattleWideJobs[slot - kCombatantSlots]();
        return;
    }
    const uint32_t x = 2 * slot;
    SetX(x);
    if ((ForCombatant(kCombatantFlags, x).Get() & 1) == 0) return;
    const EmuByte accumulator = ForCombatant(kTickAccumulator, x);
    const uint32_t sum = accumulator.Get() + ForCombatant(kSpeedFactor, x).Get();
    accumulator.Set(sum);
    if (sum < 0x100) return;
    const EmuByte hold = ForCombatant(kStatusCountdownB, x);
    const bool holding = ForCombatant(kCombatantFlags, x).Get() & kHoldBit;
    if (hold.Get() != 0 && holding) {
        hold.Set(hold.Get() - 1);
        if (hold.Get() == 0) {
            emu::Put<8>(emu::kA, 1);
            BtlStepCombatantCountdowns();
        }
    } else if (!holding) {
        TickCombatant(x);
    }
    SetX(x);
}

void BtlQueueTimerAction() {
    TargetLow().Set(0x0D);
    QueueGlobal(kCommandTimerAction, CombatantX());
}

void BtlStepEscapeProgress() {
    const ::btl::CombatantInX x;
    if (x >= 8 || kEscapeRequest.Get() == 0) return;
    const uint32_t own = ForCombatant(kOwnBit, x).Low().Get();
    if (own & (kEscapedParty.Get() | kOpposingParty.Get())) return;
    const uint32_t threshold = kEscapeThreshold.Get();
    if (threshold == 0) {
        BtlMarkEscapeReady();
        BtlQueueEscapeCommand();
        return;
    }
    const EmuByte progress = ForCombatant(kEscapeProgress, x);
    emu::Put<8>(emu::kA, ForCombatant(kEscapeStepBound, x).Get());
    BtlRandomBelow();
    const uint32_t p = (progress.Get() + 1 + emu::Get<8>(emu::kA)) & 0xFF;
    progress.Set(p);
    SetX(x);
    if (p >= threshold) BtlMarkEscapeReady();
}

void BtlMarkEscapeReady() {
    kEscapeReadySet.Set(kEscapeReadySet.Get() | ForCombatant(kOwnBit, CombatantX()).Low().Get());
}

void BtlQueueEscapeCommand() {
    if (kEscapeRequest.Get() == 0 || kEscapeReadySet.Get() == 0 || kSpecialBattleMode.Get() != 0) return;
    const uint32_t flags = kBattleFlags.Get();
    kBattleFlags.Set(flags | kEscapeQueued);
    if (flags & kEscapeQueued) return;
    const uint32_t x = emu::Get<16>(emu::kX);
    emu::Put<8>(emu::kA, kCommandEscape);
    BtlQueueAction();
    emu::Put<16>(emu::kX, x);
}

void BtlQueuePeriodicAction() {
    const ::btl::CombatantInX x;
    if (ForCombatant(kCombatantFlags2, x).Get() & kPeriodicQueued) return;
    // A mark is used up when it is examined, whether or not an action follows; a due bit 3
    // waits while bit 4 is set.
    const EmuByte turnFlags = ForCombatant(kTurnFlags, x);
    const uint32_t marks = turnFlags.Get();
    if (marks & 0x10) {
        turnFlags.Set(marks & ~0x10u);
        if ((ForCombatant(kStatusWord1, x).Get() & 0x0004) == 0) return;
        QueueFollowUp(x, kCommandPeriodicStrike, 0x04);
    } else if (marks & 0x08) {
        turnFlags.Set(marks & ~0x08u);
        if (((ForCombatant(kStatusWord1, x).Get() >> 8) | ForCombatant(kTurnFlags2, x).Get()) & 0x40)
            QueueFollowUp(x, kCommandPeriodicStrike, 0x40);
        else if (ForCombatant(kStatusWord2, x).Low().Get() & 0x02)
            QueueFollowUp(x, kCommandPeriodicStrike, 0x02);
        else
            return;
    } else {
        const uint32_t linked = ForCombatant(kLinkedCombatant, x).Get();
        if (linked & 0x80) return;
        kTargetMask.Set(ForCombatant(kOwnBit, linked).Get());
        QueueFollowUp(x, kCommandLinkedAction, 0);
    }
    emu::Put<8>(emu::kA, kPeriodicQueued);
    BtlOrCombatantFlags2();
}

void BtlStepCombatantCountdowns() {
    const ::btl::CombatantInX x;
    uint32_t mask = emu::Get<8>(emu::kA);
    struct Countdown {
        EmuByte base;
        uint32_t bit;
    };
    static constexpr Countdown kCountdowns[3] = {{kStatusCountdownC, 0x02}, {kStatusCountdownD, 0x04}, {kStatusCountdownA, 0x08}};
    for (const Countdown& c : kCountdowns) {
        const EmuByte count = ForCombatant(c.base, x);
        if (count.Get() == 0) continue;
        count.Set(count.Get() - 1);
        if (count.Get() != 0) continue;
        mask |= c.bit;
        if (c.bit == 0x04) ForCombatant(kCombatantFlags, x).Set(ForCombatant(kCombatantFlags, x).Get() & ~0x20u);
    }
    TargetLow().Set(mask);
    if (mask != 0) QueueGlobal(kCommandCountdownExpiry, x);
}

}  // extern "C"
