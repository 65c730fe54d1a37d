// Combatant state update: after an action has changed the combatants, each present one has
// its turn reset or released, its update requests carried out (bit 0 first, then bits 7
// down to 1), and a due turn handed to ring A or B when its statuses allow.
#include "game/battle/action_queue.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/frame_step.h"
#include "game/battle/main_loop.h"

using namespace btl_state;

namespace {

// The pool has 128 entries: a chain that is still not empty after that many removals is
// damaged, and removing on would never end.
constexpr int kPoolEntries = 128;

uint8_t Flags(uint32_t x) { return Of(wram::kCombatantFlags, x).Get(); }

// Unlike Flags, which is given x, the three mask helpers take the combatant from the X register,
// so callers must put X back first after any call that may change it.
void OrFlags(uint8_t bits) {
    SetA8(bits);
    BtlOrCombatantFlags();
}

void AndFlags(uint8_t mask) {
    SetA8(mask);
    BtlAndCombatantFlags();
}

void AndFlags2(uint8_t mask) {
    SetA8(mask);
    BtlAndCombatantFlags2();
}

// Writes 0xFF over x's entries in a ring, from the read position up to the write
// position. Walking modulo 256 keeps a wrapped write position from hiding entries, and an
// empty ring has nothing to strike.
void StrikeFromRing(uint32_t ring, EmuByte read, EmuByte write, uint32_t x) {
    const uint8_t end = write.Get();
    // y is a byte and wraps: with read position 0xFE and write position 0x02 it visits 0xFE, 0xFF,
    // 0x00 and 0x01. Struck entries keep their place, so neither position has to move.
    for (uint8_t y = read.Get(); y != end; ++y) {
        SetY(y);
        if (EmuMapRead8(ring + y) == x) EmuMapWrite8(ring + y, 0xFF);
    }
    SetY(end);
}

// The steps of update request bits 7 down to 1, in that order.
void ListAvailabilityStep() { BtlUpdateListAvailability(); }
// Bit 7 of the second flag byte set here is what BtlUpdateReadyBits later turns into one new ring
// entry. X still names the combatant because the cancel restores it.
void CancelStep() {
    BtlCancelCombatantActions();
    SetA8(0x80);
    BtlOrCombatantFlags2();
}
void TimerStep() { BtlSetCombatantTimer(); }
void TimerResetStep() { Of(wram::kTimerByte, X()).Set(0); }
void CommandAvailabilityStep() {
    // A monster's request is dropped here, since BtlUpdateCommandAvailability would only log it
    // and return.
    if (X() < 8) BtlUpdateCommandAvailability();
}
void TurnRateStep() { BtlCalcTurnRate(); }
void MeterStep() { BtlUpdateMeterStatus(); }

using Step = void (*)();
constexpr Step kRequestSteps[7] = {ListAvailabilityStep, CancelStep, TimerStep, TimerResetStep,
                                   CommandAvailabilityStep, TurnRateStep, MeterStep};

}  // namespace

extern "C" {

void BtlUpdateCombatantStates() {
    // Combatant indexes are even, 18 down to 0. Stepping below 0 wraps the unsigned x to
    // 0xFFFFFFFE, which fails the bound and ends the loop.
    for (uint32_t x = 18; x < 0x80; x -= 2) {
        EmuSetX(x);
        if ((Flags(x) & 0x01) == 0) continue;
        const EmuByte preview = Of(wram::kPreviewRequest, x);
        preview.Set(preview.Get() & 0x7F);
        if ((Of(wram::kStatusWord1, x).Get() & 0x80) != 0 || (Of(wram::kCombatantFlags2, x).Get() & 0x40) != 0)
            BtlResetCombatantTurn();

        const EmuByte requests = Of(wram::kUpdateRequest.Low(), x);
        if (requests.Get() != 0) {
            if (requests.Get() & 0x01) BtlStartWaitGauge();
            // The byte is shifted in place: a step sees (and may add to) what is left of it.
            for (int i = 0; i < 8; ++i) {
                // Pass i tests what was bit 7 - i; the eighth pass only shifts out bit 0, handled
                // above. With 0x41, BtlStartWaitGauge runs first, pass 1 sees 0x82 and runs
                // CancelStep, and the byte ends as 0 if no step adds to it. A bit added by a step
                // counts by its place in the shifted byte.
                const uint8_t before = requests.Get();
                requests.Set(static_cast<uint8_t>(before << 1));
                if (i < 7 && (before & 0x80) != 0) {
                    SetX(x);
                    kRequestSteps[i]();
                }
            }
        }
        SetX(x);
        BtlUpdatePartyReadiness();
        BtlUpdateReadyBits();
        // Bits 4 and 6 are fresh from BtlUpdateReadyBits; either one still set means the combatant
        // is not ready. BtlQueueTriggeredActions also reads bit 4, so it has to come after that
        // call.
        if (Flags(x) & 0x50) AndFlags2(0xFD);
        BtlQueueTriggeredActions();
    }
}

void BtlResetCombatantTurn() {
    const KeepX keepX;
    const uint32_t x = X();
    // The zero bits of the mask are 2, 3, 5 and 14; its low byte 0xD3 is the mask
    // BtlCancelCombatantActions uses too.
    EmuSetA(0xBFD3);
    BtlAndCombatantFlags16();
    EmuByte{Of(wram::kTurnGauge, x).address + 1}.Set(1);
    BtlReleaseCombatantWait();
}

void BtlReleaseCombatantWait() {
    const KeepX keepX;
    const uint32_t x = X();
    uint8_t mask = 0xF9;
    const bool held = (Of(wram::kStatusWord2, x).Get() & 0x2000) != 0;
    // Bit 7 marks a due turn. It goes to ring A and is cleared only if nothing blocks it: flags
    // 0x86 become 0x00, but 0x80 while held or removed, so the turn waits for a later release.
    // OwnLow is 0 for a monster, so the removed set never blocks one here.
    if (!held && (OwnLow(x) & wram::kRemovedSet.Low().Get()) == 0 && (Flags(x) & 0x80) != 0) {
        mask = 0x79;
        BtlAppendRingA();
    }
    SetX(x);
    AndFlags(mask);
    if (x < 8) {
        wram::btl::kSlotArgument.Set(x / 2);
        SetA8(3);
        BtlRunGraphicsCommand();
    }
}

// Bit 1 is set first and BtlReleaseCombatantWait clears it again, so the hold lasts only on the
// paths that return without a release: no turn due, actions already queued, or command input just
// requested.
void BtlUpdatePartyReadiness() {
    const KeepX keepX;
    const uint32_t x = X();
    if (x >= 8) return;
    if (Of(wram::kPartySlotId, x).Get() == 0x0D) return;
    if ((Of(wram::kOwnScriptHigh, x).Get() & 0x80) == 0) return;
    if (wram::kSpecialBattleMode.Get() != 0) return;

    // Hold bit 1; the combatant named in 0x2003404 also gets bits 3 and 7.
    uint8_t hold = 0x02;
    if (x == wram::kSpecialCombatant.Get()) hold |= 0x88;
    wram::btl::kScratchWord.Low().Set(hold);
    OrFlags(hold);

    if (OwnLow(x) & wram::kRemovedSet.Low().Get()) {
        BtlReleaseCombatantWait();
        return;
    }
    const uint8_t gate = Of(wram::kReadyGate, x).Get() & Of(wram::kPairCBack, x).Get();
    if ((gate & 0x80) != 0 && LacksStatus(x, 0xB0C2, 0x2101)) {
        SetX(x);
        if ((Flags(x) & 0x80) == 0) return;
        // A head with bit 7 clear is a queued action, so the member already has something to do
        // and is not asked for a command.
        if ((Of(wram::kActionQueueHead, x).Get() & 0x80) == 0) return;
        OrFlags(0x08);
        BtlRequestCommandInput();
        SetX(x);
        return;
    }
    SetX(x);
    BtlReleaseCombatantWait();
}

// Starts from not ready, with bits 4 and 6 both set, and takes them back as the tests pass: bit 4
// after the first group, bit 6 after the second. An early return therefore leaves the remaining
// bits set.
void BtlUpdateReadyBits() {
    const KeepX keepX;
    const uint32_t x = X();
    OrFlags(0x50);
    const uint8_t special = wram::kSpecialCombatant.Get();
    if ((special & 0x80) == 0 && special != x) return;
    if ((Of(wram::kStatusWord1, x).Get() & 0xC0) != 0 || (Of(wram::kStatusWord2, x).Get() & 0x10) != 0) return;
    AndFlags(0xEF);
    if ((Of(wram::kLinkedMember, x).Get() & 0x80) == 0) return;
    if ((Of(wram::kStatusWord1, x).Get() & 0x8000) != 0) return;
    if ((Of(wram::kStatusWord2, x).Get() & 0x0200) != 0) return;
    if ((Of(wram::kReadyGate, x).Get() & 0x80) == 0) return;
    AndFlags(0xBF);
    const EmuByte flags2 = Of(wram::kCombatantFlags2, x);
    if ((flags2.Get() & 0x80) == 0) return;
    // The mark is used up even when the queue turns out empty (head 0xFF); if a test above fails,
    // it stays for a later pass.
    flags2.Set(flags2.Get() & 0x7F);
    if (Of(wram::kActionQueueHead, x).Get() == 0xFF) return;
    if (flags2.Get() & 0x01)
        BtlAppendRingB();
    else
        BtlAppendRingA();
}

void BtlCancelCombatantActions() {
    const KeepX keepX;
    const uint32_t x = X();
    const EmuByte head = Of(wram::kActionQueueHead, x);
    int removed = 0;
    while ((head.Get() & 0x80) == 0) {
        // The count reaches 128 only after 128 removals, so a chain using the whole pool can still
        // empty. After a break the ring and gauge steps below still run.
        if (removed++ == kPoolEntries) {
            static bool said = false;
            btl::LogOnce(said, "BtlCancelCombatantActions: an action chain that does not empty was left as it was");
            break;
        }
        SetX(x);
        BtlDropActionQueueHead();
    }
    SetX(x);
    StrikeFromRing(wram::kCombatantRingA, wram::kRingAReadIndex, wram::kRingAWriteIndex, x);
    const EmuByte gaugeHigh{Of(wram::kTurnGauge, x).address + 1};
    // Only a gauge whose high byte is 0 is changed; the 1 written by BtlResetCombatantTurn does
    // not match.
    if (gaugeHigh.Get() == 0) {
        gaugeHigh.Set(0xFF);
        AndFlags(0xD3);
    }
    if (x < 8) {
        SetA8(0x2C);
        BtlQueueAction();
    }
}

void BtlStartWaitGauge() {
    const KeepX keepX;
    const uint32_t x = X();
    wram::kSuspendedSet.Set(wram::kSuspendedSet.Get() | Of(wram::kOwnBit, x).Get());
    const EmuByte flags = Of(wram::kCombatantFlags, x);
    // Clears bits 2, 5 and 6 and sets bit 3: 0x64 becomes 0x08.
    flags.Set((flags.Get() & 0x9B) | 0x08);
    StrikeFromRing(wram::kCombatantRingB, wram::kRingBReadIndex, wram::kRingBWriteIndex, x);
    const EmuByte second = Of(wram::kSecondRequest, x);
    second.Set(second.Get() & 0x7F);
    EmuByte{Of(wram::kWaitGauge, x).address + 1}.Set(0);
    Of(wram::kCommandValueSum, x).Set(0xE0);
}

void BtlQueueTriggeredActions() {
    const KeepX keepX;
    const uint32_t x = X();
    if (Flags(x) & 0x10) return;
    if ((Of(wram::kStatusWord1, x).Get() & 0x0200) == 0) return;
    const EmuByte second = Of(wram::kSecondRequest, x);
    if ((second.Get() & 0x02) == 0) return;
    // The bit is known to be set, so the XOR clears it and one request queues its actions once.
    second.Set(second.Get() ^ 0x02);
    const uint8_t v = EmuByte{Of(wram::kStatBits, x).address + 1}.Get();
    constexpr uint8_t kTargets[3] = {0x25, 0x1C, 0x24};
    for (int bit = 0; bit < 3; ++bit) {
        // Each of the low three bits queues its own action 0x26: v = 0x05 queues one with target
        // mask 0x25, then one with 0x24.
        if ((v & (1u << bit)) == 0) continue;
        wram::btl::kTargetMask.Low().Set(kTargets[bit]);
        const uint16_t a = EmuGetA();
        SetA8(0x26);
        BtlQueueAction();
        EmuSetA(a);
    }
}

void BtlAndCombatantFlags2() { AndIntoCombatantByte(wram::kCombatantFlags2); }

void BtlClearFlags2Bit1() {
    SetA8(0xFD);
    BtlAndCombatantFlags2();
}

}  // extern "C"
