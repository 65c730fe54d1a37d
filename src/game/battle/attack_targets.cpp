// Who an attack reaches besides its own targets: a substitute who takes the attack in the
// target's place, and the opposing combatants aligned with a physical attacker.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;

constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kLastCombatant = 18;
constexpr uint16_t kPartyBits = 0x000F, kMonsterBits = 0x3F00;
constexpr uint8_t kMonsterAlignedArrangement = 2, kPartyAlignedArrangement = 3;

// Scratch of the substitute choice on the direct page (the status recalculation uses the
// same bytes for its own sets).
constexpr EmuWord kEligibleSet = dp::kPassShift;
constexpr EmuByte kBestCandidate = dp::kClearBits1.Low();
constexpr EmuByte kStoodInFor = dp::kStatusCopy1.Low();
constexpr EmuWord kBestCandidateHp = dp::kResumePointer;

uint16_t Own(uint32_t x) { return Of(wram::kOwnBit, x).Get(); }
bool None(uint8_t v) { return v & 0x80; }

// A combatant may stand in: present, unlinked, unpaired and free of the blocking statuses.
bool MayStandIn(uint32_t x) {
    if (!(Of(wram::kCombatantFlags, x).Get() & 0x01)) return false;
    if (!None(Of(wram::kLinkedMember, x).Get())) return false;
    if (!None(Of(wram::kReadyGate, x).Get())) return false;
    if (Of(wram::kStatusWord1, x).Get() & 0xA0D2) return false;
    return !(Of(wram::kStatusWord2, x).Get() & 0x3210);
}

// Marks on the side opposing the attacker: a combatant is marked when its orientation bit
// is set exactly when the attacker's is.
void MarkAligned(uint8_t attackerAligned, uint8_t orientation, EmuByte marks, int first, int last) {
    for (int i = first; i >= last; i -= 2) {
        const uint16_t own = Own(i);
        const uint8_t m = first < static_cast<int>(kFirstMonster) ? own & 0xFF : own >> 8;
        if (((m & orientation) != 0) == (attackerAligned != 0)) marks.Set(marks.Get() | m);
    }
}

}  // namespace

extern "C" {

void BtlActPickSubstituteTarget() {
    btl::PushStatus();
    const uint32_t attacker = X();
    const uint16_t mask = dp::kTargetMask.Get();
    if (!(dp::kActionFlagsB2.Get() & 0x02) && mask != 0) {
        kBestCandidate.Set(0xFF);
        EmuSetA(mask);
        BtlFindCombatantByBit();
        const uint32_t t = Y();
        kStoodInFor.Set(t);
        kBestCandidateHp.Set(0);

        // The target's designated candidate is tried whatever the target's statuses.
        const uint8_t designated = Of(wram::kPairBForward, t).Get();
        if (!None(designated)) {
            SetX(designated);
            BtlActTestSubstituteCandidate();
            SetY(t);
            BtlActTakeSubstitute();
        }

        const uint16_t status = Of(wram::kStatusWord1, t).Get();
        if ((status & 0x0200) && !(status & 0x0010) && None(Of(wram::kReadyGate, t).Get())) {
            kEligibleSet.Set((t < kFirstMonster ? kPartyBits : kMonsterBits) & ~Own(t) & ~Own(attacker));
            for (int x = kLastCombatant; x >= 0; x -= 2) {
                if (!(Of(wram::kStatBits, x).Get() & 0x40) || !(Own(x) & kEligibleSet.Get())) continue;
                SetX(x);
                BtlActTestSubstituteCandidate();
            }
            if (kBestCandidateHp.Get() != 0) {
                SetY(t);
                BtlActTakeSubstitute();
            }
        }
    }
    SetX(attacker);
    btl::PullStatus();
}

void BtlActTestSubstituteCandidate() {
    btl::PushStatus();
    const uint32_t x = X();
    if (MayStandIn(x)) {
        dp::kRecordExtraSet.Set(dp::kRecordExtraSet.Get() | Own(x));
        const uint16_t hp = Of(wram::kCurrentHp, x).Get();
        // An equal HP replaces the earlier candidate.
        if (hp >= kBestCandidateHp.Get()) {
            kBestCandidateHp.Set(hp);
            kBestCandidate.Set(x);
        }
    }
    btl::PullStatus();
}

void BtlActTakeSubstitute() {
    const uint8_t x = kBestCandidate.Get();
    SetX(x);
    if (None(x)) return;
    const uint32_t y = Y();
    // Once one substitute has taken over, the target it stood in for is no longer this one.
    if (y != kStoodInFor.Get()) return;
    kStoodInFor.Set(x);
    dp::kRecordReplaced.Set(y / 2);
    btl::PushStatus();
    dp::kTargetMask.Set(Own(x));
    btl::PullStatus();
}

void BtlActMarkAlignedTargets() {
    if (!(wram::kAttackFlags1.Get() & 0x01)) {
        emu::Clc();
        return;
    }
    const uint32_t x = X();
    const uint8_t arrangement = wram::kArrangementCode.Get();
    const uint16_t own = Own(x);
    if (x >= kFirstMonster) {
        if (arrangement == kMonsterAlignedArrangement) {
            const uint8_t aligned = (own >> 8) & wram::kMonsterOrientation.Get();
            dp::kScratchWord.Low().Set(aligned);
            MarkAligned(aligned, wram::kPartyOrientation.Get(), wram::kAlignedTargets.Low(), 6, 0);
        }
        SetCarry(arrangement >= kMonsterAlignedArrangement);
    } else {
        if (arrangement == kPartyAlignedArrangement) {
            const uint8_t aligned = own & wram::kPartyOrientation.Get();
            dp::kScratchWord.Low().Set(aligned);
            MarkAligned(aligned, wram::kMonsterOrientation.Get(), EmuByte{wram::kAlignedTargets.address + 1}, 18, 8);
        }
        SetCarry(arrangement >= kPartyAlignedArrangement);
    }
}

}  // extern "C"
