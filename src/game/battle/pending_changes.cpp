// After an attack's targets: the booked damage and healing change HP or MP, knock
// combatants out, note who damaged whom, and become the numbers the display shows, one
// by one or as a group.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/target_outcome.h"
#include "machine/dma.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr int kLastCombatant = 18;
// Marks an entry with nothing booked. It differs from 0, which is a booked value and still gets a
// number on the display.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint16_t kHealingMark = 0x8000;
constexpr uint16_t kMissValue = 0x4000;
constexpr uint16_t kKnockOutStatus = 0x0080;
constexpr uint16_t kNoKnockOutStatus = 0x0002;
constexpr uint8_t kNumberCommand = 0x0B;
constexpr uint8_t kGroupCommand = 3;
constexpr uint32_t kGroupFrom = 5;
constexpr uint32_t kGroupSlots = 8;
constexpr uint32_t kGroupSlotSize = 20;
constexpr uint32_t kMpKind = 2;

// The two counts of values to show; the slot counter of the group buffer.
const EmuWord kShownCount = dp::kPassShift;
const EmuWord kSecondCount = dp::kResumePointer;
const EmuByte kGroupSlot = wram::kDisplayWord34.Low();
const EmuWord kPool = wram::kDisplayCondition;

unsigned groupSlotsRefused = 0;
bool groupSlotsRefusedSaid = false;

EmuWord Damage(uint32_t y) { return Of(wram::kPendingDamage, y); }
EmuWord Healing(uint32_t y) { return Of(wram::kPendingHealing, y); }
void Increment(EmuWord w) { w.Set(w.Get() + 1); }

// One batch of numbers. A group needs a free slot of the eight; with none left the
// numbers are shown singly rather than written past the buffer.
void ShowNumbers(uint32_t count) {
    bool group = count >= kGroupFrom;
    if (group && kGroupSlot.Get() >= kGroupSlots) {
        group = false;
        ++groupSlotsRefused;
        btl::LogOnce(groupSlotsRefusedSaid, "all eight number groups of the action were used; the numbers were shown singly");
    }
    // The carry picks the routine: clear runs the single one, set the group one. Both are called,
    // and each returns at once on the other's carry, so the flag is set up afresh before the
    // second call.
    SetCarry(group);
    BtlActShowNumbersSingly();
    SetCarry(group);
    BtlActShowNumbersAsGroup();
}

// Applies one target's booked values, then recasts them for display. Healing without damage moves
// into the damage entry, so 100 healed (0x0064) becomes 0x8064 there and joins the first batch.
// Only a target with both values keeps its healing entry and counts towards the second batch.
void ApplyOne(uint32_t attacker, uint32_t y) {
    const uint16_t own = Of(wram::kOwnBit, y).Get();
    if (Damage(y).Get() != kNone || Healing(y).Get() != kNone) {
        wram::kMissedTargets.Set(wram::kMissedTargets.Get() & ~own);
        SetX(attacker);
        SetY(y);
        BtlActApplyTargetChange();
        // Read only after the change is applied, because netting may have set the booked damage to
        // 0.
        const uint16_t damage = Damage(y).Get();
        if (y == wram::kEvadeKindSlotA.Get() && damage != kNone)
            kPool.Set(kPool.Get() > damage ? kPool.Get() - damage : 0);
        const uint16_t healing = Healing(y).Get();
        if (healing != kNone) {
            Healing(y).Set(healing | kHealingMark);
            Increment(kSecondCount);
            if (damage == kNone) {
                kSecondCount.Set(kSecondCount.Get() - 1);
                Damage(y).Set(healing | kHealingMark);
                Healing(y).Set(kNone);
            }
        }
    }
    // A booked target left the missed set above, so this normally catches targets with nothing
    // booked whose bit is still set.
    if (wram::kMissedTargets.Get() & own) Damage(y).Set(kMissValue);
    if (Damage(y).Get() != kNone) Increment(kShownCount);
}

}  // namespace

unsigned BtlActGetGroupSlotsRefused() { return groupSlotsRefused; }
// Clearing the said flag as well lets the next refusal be logged again.
void BtlActResetGroupSlotsRefused() {
    groupSlotsRefused = 0;
    groupSlotsRefusedSaid = false;
}

extern "C" {

// Every target's HP or MP changes before the first number is queued. A target with 50 damage and
// 30 healing loses 20 once, yet shows 50 in the first batch and the marked 30 (0x801E) in the
// second.
void BtlActApplyPendingChanges() {
    const uint16_t x = EmuGetX(), y = EmuGetY();
    const uint32_t attacker = x & 0xFF;
    kShownCount.Set(0);
    kSecondCount.Set(0);
    for (int t = kLastCombatant; t >= 0; t -= 2) ApplyOne(attacker, t);
    ShowNumbers(kShownCount.Get());
    if (kSecondCount.Get() != 0) {
        uint32_t count = 0;
        for (int t = kLastCombatant; t >= 0; t -= 2) {
            // The display routines read only the damage entries, so the second batch has to be
            // copied there. Targets whose healing was already shown hold none by now and drop out.
            Damage(t).Set(Healing(t).Get());
            if (Damage(t).Get() != kNone) ++count;
        }
        ShowNumbers(count);
    }
    for (int t = kLastCombatant; t >= 0; t -= 2) {
        Damage(t).Set(kNone);
        Healing(t).Set(kNone);
    }
    EmuSetX(x);
    EmuSetY(y);
}

void BtlActShowNumbersSingly() {
    if (emu::Carry()) return;
    for (int t = kLastCombatant; t >= 0; t -= 2) {
        const uint16_t value = Damage(t).Get();
        if (value == kNone) continue;
        wram::kStagedDisplayParam2.Set(value);
        // Low byte the command, high byte the combatant's number: index 6 gives 0x030B.
        emu::Put<16>(kA, kNumberCommand | (t / 2) << 8);
        BtlActQueueDisplayWord();
    }
    emu::Clc();
}

void BtlActShowNumbersAsGroup() {
    if (!emu::Carry()) return;
    btl::PushStatus();
    const uint16_t a = EmuGetA(), x = EmuGetX(), y = EmuGetY();
    emu::Put<8>(kA, kGroupCommand);
    BtlActQueueDisplayByte();
    const uint32_t n = kGroupSlot.Get();
    kGroupSlot.Set(n + 1);
    // The block move takes the length less one in A. Its 20 bytes are the damage words of all ten
    // combatants, empty entries included.
    emu::Put<16>(kA, kGroupSlotSize - 1);
    emu::Put<16>(emu::kX, wram::kPendingDamage.address & 0xFFFF);
    emu::Put<16>(emu::kY, (wram::kNumberGroups + kGroupSlotSize * n) & 0xFFFF);
    EmuBlockMove(wram::kPendingDamage.address & 0xFFFF0000u, wram::kNumberGroups & 0xFFFF0000u);
    EmuSetA(a);
    EmuSetX(x);
    EmuSetY(y);
    btl::PullStatus();
}

// Carry from the HP or MP change means points were lost, and only then is the attacker noted.
// Damaging oneself records no link and leaves the reaction bit alone.
void BtlActApplyTargetChange() {
    btl::PushStatus();
    const uint16_t x16 = EmuGetX(), y16 = EmuGetY();
    const uint32_t attacker = x16 & 0xFF, y = y16 & 0xFF;
    SetX((wram::kAttackFlags2.Get() & 0x80) ? kMpKind : 0);
    BtlActChangeHpOrMp();
    if (emu::Carry()) {
        emu::Put<8>(kA, attacker);
        SetX(attacker);
        SetY(y);
        dp::kScratchWord.Low().Set(attacker);
        emu::Sec();
        BtlActNoteAttacker();
        if (y != attacker) {
            Of(wram::kRecordedLink, y).Set(attacker);
            wram::kReactionSuppressed.Set(wram::kReactionSuppressed.Get() & ~OwnLow(y));
        }
    }
    EmuSetX(x16);
    EmuSetY(y16);
    btl::PullStatus();
}

// Takes the target in Y and the kind in X, 0 for HP or 2 for MP. Returns carry set for a loss,
// even one that finds the value already at 0, and clear for a gain or no change.
void BtlActChangeHpOrMp() {
    const uint32_t y = Y();
    const bool mp = X() == kMpKind;
    const EmuWord current = Of(mp ? wram::kCurrentMp : wram::kCurrentHp, y);
    const EmuWord maximum = Of(mp ? wram::kMaximumMp : wram::kMaximumHp, y);
    BtlActNetPendingChange();
    const uint16_t net = emu::Get<16>(kA);
    if (net == 0) {
        emu::Clc();
        return;
    }
    const uint32_t v = current.Get();
    if (emu::Carry()) {
        const uint32_t sum = v + net;
        current.Set(sum >= maximum.Get() ? maximum.Get() : sum);
        emu::Clc();
    } else {
        // A loss arrives as a negative 16-bit number: 0xFFEC becomes 20.
        const uint32_t loss = (0x10000u - net) & 0xFFFF;
        if (loss >= v) {
            current.Set(0);
            // Running out of MP knocks out only a target with bit 0 of its kPowerKeepBits set;
            // running out of HP always comes here.
            if (!mp || (Of(wram::kPowerKeepBits, y).Get() & 0x01)) BtlActKnockOut();
            emu::Sec();
        } else {
            current.Set(v - loss);
            emu::Sec();
        }
    }
    if (mp) {
        // The carry is this routine's answer to its caller, so it is kept across the update
        // request.
        const uint32_t carry = EmuFlags & 1u;
        emu::Put<16>(kA, kKnockOutStatus);
        SetY(y);
        BtlRequestUpdate();
        EmuFlags = (EmuFlags & ~1u) | carry;
    }
}

// Leaves healing less damage in A, with carry set when healing is at least the damage. 30 healed
// against 50 gives 0xFFEC with carry clear.
void BtlActNetPendingChange() {
    const uint32_t y = Y();
    const uint16_t damage = Damage(y).Get();
    uint32_t d = damage == kNone ? 0 : damage;
    if (damage != kNone && (Of(wram::kOwnBit, y).Get() & wram::kZeroDamageSet.Get())) {
        Damage(y).Set(0);
        d = 0;
    }
    // Only the local amount is dropped here; the booked damage stays for the display and for the
    // pool in ApplyOne.
    if (BtlActEvadeSlotFilled()) d = 0;
    const uint16_t healing = Healing(y).Get();
    const uint32_t h = healing == kNone ? 0 : healing;
    const uint16_t net = (h - d) & 0xFFFF;
    emu::Put<16>(kA, net);
    SetCarry(h >= d);
    emu::SetNZ<16>(net);
}

// HP goes to 0 even when the status word's 0x0002 bit holds back the knock-out status. Carry is
// set again at the end because the caller reads it as a loss.
void BtlActKnockOut() {
    const uint32_t y = Y();
    emu::Sec();
    SetX(0);
    wram::kFollowUpAttack.Set(0);
    Of(wram::kCurrentHp, y).Set(0);
    if (!(Of(wram::kStatusWord1, y).Get() & kNoKnockOutStatus)) {
        emu::Put<16>(kA, kKnockOutStatus);
        BtlActAddStatusRequest();
    }
    emu::Sec();
}

}  // extern "C"
