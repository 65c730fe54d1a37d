// The per-target special-effect table: its entry, its dispatch over the effect byte, and
// the members that take a few steps each (boosts, links between combatants, class bytes,
// pools, sets of combatants taken out, a pending action for the target).
#include "game/battle/action_queue.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_a_members.h"
#include "game/battle/target_outcome.h"
#include "render/battle_state.h"

using namespace btl_state;
using namespace btl_effect_a;

namespace {

namespace dp = wram::btl;
using emu::kA;

// Entries 0 to 91 answer effect bytes 0x00 to 0xB7, two byte values to an entry.
constexpr uint32_t kEntries = 92;
constexpr uint32_t kSavedXOffset = 2;  // above the saved flags and Y
constexpr uint8_t kMissMessage = 4;

// Both overloads read, mask and write back. The width of the place passed decides whether one byte
// or two are rewritten.
void Clear(EmuByte b, uint32_t bits) { b.Set(b.Get() & ~bits); }
void Clear(EmuWord w, uint32_t bits) { w.Set(w.Get() & ~bits); }
// This one only tests the bit; writing goes through the places' own Set member.
bool Set(EmuByte b, uint8_t bit) { return (b.Get() & bit) != 0; }

void AddBoost(uint32_t n) { dp::kBoostSteps.Set(dp::kBoostSteps.Get() + n); }

// The bits are ORed into the request byte, so earlier requests for the same combatant survive. Y
// is left holding y.
void RequestUpdate(uint32_t y, uint8_t bits) {
    SetY(y);
    SetA8(bits);
    BtlActRequestCombatantUpdateByte();
}

// The attacker (X) taken out together with Y's note of it.
void RequestKnockOut(uint32_t x, uint32_t y) {
    SetX(x);
    SetY(y);
    BtlActRequestKnockOutStatuses();
}

void Boost2OnBit4() {  // 0x08
    if (Set(Of(wram::kPowerKeepBits, Y()), 0x10)) AddBoost(2);
}

// Y is read before the roll, so the member does not depend on the random call preserving it.
void BoostOnCoin() {  // 0x10
    const uint32_t y = Y();
    BtlRandomCarry();
    if (!emu::Carry()) return;
    AddBoost(1);
    // Without status bit 15, or with a command already chosen, the boost stays at 1 step.
    // Otherwise it totals 1 + 3 = 4, and the command is rewritten along with its display.
    if (!Set(High(Of(wram::kStatusWord2, y)), 0x80) || dp::kActionCommand.Get() != 0) return;
    AddBoost(3);
    dp::kActionCommand.Set(8);
    // Byte arithmetic: an argument of 0 becomes 0xFF.
    dp::kActionArgument.Set(static_cast<uint8_t>(dp::kActionArgument2.Get() - 1));
    BtlActRewriteActionDisplay();
}

// With record flag 0x10 set, nothing is queued and only the closing display parameter changes.
// Otherwise A carries 0x27 and X the target into the queue call.
void QueueTargetsAction() {  // 0x20
    const uint32_t y = Y();
    if (Set(Of(wram::kRecordFlags, y), 0x10)) {
        wram::kClosingDisplayParam.Set(0x2C);
        return;
    }
    SetA8(0x27);
    SetX(y);
    BtlQueueAction();
}

// The target gets an action of its own, in front of its own chain.
void GiveTargetAnAction() {  // 0x26
    const uint32_t y = Y();
    // Combatant offsets advance by 2, so offset 8 is member 4 here. The flag and the update
    // request come before the allocation and therefore remain even when the pool is full.
    GfxSetMemberFlag(static_cast<int>(y / 2), 1);
    RequestUpdate(y, 0x01);
    BtlAllocActionEntry();
    const uint8_t e = emu::Get<8>(kA);
    SetY(y);
    // The pool is full: there is no entry to chain, and the allocation has said so.
    if (e >= wram::kActionPoolEntries) return;
    const EmuByte head = Of(wram::kActionQueueHead, y);
    // The old head must be linked behind the new entry before it is overwritten. With head 5 and
    // new entry 9, link 9 becomes 5 and the head becomes 9. A head of 0xFF means an empty chain,
    // and then no link is written here.
    if (head.Get() != 0xFF) EmuMapWrite8(wram::kActionEntryLinks + e, head.Get());
    head.Set(e);
    EmuMapWrite16(wram::kActionEntryWords + 2 * e, 0x0016);
    EmuMapWrite16(wram::kActionEntryTargets + 2 * e, 0);
    EmuMapWrite8(wram::kActionEntryWaits + 2 * e, 0);
}

void FillPoolsUnderStatus15() {  // 0x2E
    const uint32_t y = Y();
    if (!Set(High(Of(wram::kStatusWord1, y)), 0x80)) {
        LeaveOut(y);
        return;
    }
    Of(wram::kCurrentHp, y).Set(Of(wram::kMaximumHp, y).Get());
    Of(wram::kCurrentMp, y).Set(Of(wram::kMaximumMp, y).Get());
}

// Only the low half of the hit set is edited; bits in the high half stay even when attacker and
// target are the same.
void SelfOutOfHitSet() {  // 0x32
    const uint32_t x = Attacker(), y = Y();
    if (x == y) Clear(dp::kRecordHit.Low(), OwnByte(x));
}

// The sum is cut to a byte before the shift: 7 gives 4, 8 gives 4, and 255 gives 0.
void HalveStatRoundingUp() {  // 0x3E
    const EmuByte stat = Of(wram::kMultiplierByte, Y());
    stat.Set(static_cast<uint8_t>(stat.Get() + 1) >> 1);
}

// The target's MP is written last, so if attacker and target are the same combatant, its MP ends
// full while its HP ends at 0.
void GiveLifeForMp() {  // 0x40
    const uint32_t x = Attacker(), y = Y();
    RequestKnockOut(x, y);
    Or(wram::kRemovedSet, Own(x));
    Of(wram::kCurrentHp, x).Set(0);
    Of(wram::kCurrentMp, x).Set(0);
    Of(wram::kCurrentMp, y).Set(Of(wram::kMaximumMp, y).Get());
}

void BoostOnEqualStats() {  // 0x44
    const uint32_t x = Attacker(), y = Y();
    // 0x0D and the carry that the equal comparison leaves set.
    if (Of(wram::kMultiplierByte, x).Get() == Of(wram::kMultiplierByte, y).Get()) AddBoost(0x0D + 1);
}

void ReleaseMonster() {  // 0x46
    const uint32_t y = Y();
    // The reaction pass is switched off for a party target too, although nothing else happens to
    // it.
    wram::kReactionPassEnabled.Set(0);
    if (y < kFirstMonster) return;
    Clear(High(Of(wram::kStatusWord2, y)), 0x04);
    Or(wram::kRemovedSet, Own(y));
}

void MissUnderStatus2Bit15() {  // 0x4A
    const uint32_t y = Y();
    if (Set(High(Of(wram::kStatusWord2, y)), 0x80)) LeaveOut(y);
}

// A new doubled class, the other seven nullified, one of them absorbed instead.
void ShuffleClasses() {  // 0x4C
    const uint32_t y = Y();
    // The random pick works on a 16-bit mask, so the high byte has to be zero to keep the choice
    // among the eight classes.
    emu::Put<16>(kA, 0x00FF);
    BtlPickRandomBit();
    const uint8_t b1 = emu::Get<8>(kA);
    SetY(y);
    Of(wram::kDoubleClasses, y).Set(b1);
    Of(wram::kNullifyClasses, y).Set(b1 ^ 0xFF);
    // The second pick excludes the first. If b1 is 0x04, the mask is 0xFB and the absorbed class
    // can never be the doubled one. All three class bytes are replaced, not merged with their old
    // bits.
    emu::Put<16>(kA, b1 ^ 0xFF);
    BtlPickRandomBit();
    SetY(y);
    Of(wram::kAbsorbNullifyClasses.Low(), y).Set(emu::Get<8>(kA));
}

// The second OR is 16 bits wide, so the high half of the own-bit word lands in the byte after
// kEscapedParty.
void TakeOut(uint32_t y) {
    Or(wram::kRemovedSet, Own(y));
    Or(wram::kEscapedParty.Word(), Own(y));
}

void TakeTargetOut() { TakeOut(Y()); }  // 0x4E, 0x70, 0x96

void ToggleRowBit() {  // 0x56
    const EmuByte flags = Of(wram::kCombatantFlags2, Y());
    flags.Set(flags.Get() ^ 0x20);
}

// Both directions are written together so each side can find the other. Unlike LinkPairC, an
// existing link is overwritten without a check.
void LinkPairB() {  // 0x5A
    const uint32_t x = Attacker(), y = Y();
    Of(wram::kPairBForward, x).Set(y);
    Of(wram::kPairBBack, y).Set(x);
}

void LinkToPartyMember() {  // 0x5C
    const uint32_t x = Attacker(), y = Y();
    // Bit 0x80 in the link byte means no link: Unlink stores 0xFF there, while real combatant
    // offsets are small. An attacker already linked, or a monster target, counts as a miss before
    // anything is changed.
    if (!Set(Of(wram::kLinkedCombatant, x), 0x80) || y >= kFirstMonster) {
        LeaveOut(y);
        return;
    }
    Of(wram::kLinkedCombatant, x).Set(y);
    Of(wram::kReadyGate, y).Set(x);
    Or(Of(wram::kCombatantVariable, x), 0x80);
    // Unlink gives this bit back, but it does not restore the flag cleared on the next line.
    Clear(wram::kAllowedPartyHalf, OwnByte(y));
    Clear(Of(wram::kCombatantFlags, y), 0x80);
    RequestUpdate(y, 0x40);
}

void NoteOneShotTarget() {  // 0x5E
    Of(wram::kOneShotTarget, Attacker()).Set(Y());
}

void MissOnRecordBit2() {  // 0x60
    const uint32_t y = Y();
    if (Set(Of(wram::kRecordFlags, y), 0x04)) LeaveOut(y);
}

void TakeTargetOutByEffect() {  // 0x66, 0x72
    const uint32_t y = Y();
    Or(wram::kTakenOutByEffect, OwnByte(y));
    TakeOut(y);
}

void LinkPairC() {  // 0x68
    const uint32_t x = Attacker(), y = Y();
    // The attacker's forward link must still be free, so a second use cannot leave the first
    // partner with a back link that nobody matches.
    if (!Set(Of(wram::kPairCForward, x), 0x80)) {
        LeaveOut(y);
        return;
    }
    Of(wram::kPairCForward, x).Set(y);
    Of(wram::kPairCBack, y).Set(x);
}

void MarkTurnBit1() { Or(Of(wram::kTurnFlags2, Y()), 0x02); }  // 0x6E

void WatchTarget() {  // 0x74
    const uint32_t x = Attacker(), y = Y();
    wram::kSkippedCombatant.Set(x);
    wram::kWatchedCombatant.Set(y);
    // The high half of the attacker's own-bit word moves down into a byte mask: 0x0100 becomes
    // 0x01. An attacker whose bit lies in the low half adds nothing.
    Or(wram::kEffectMonsterMask.Low(), High(Of(wram::kOwnBit, x)).Get());
}

void MarkTurnBit6() { Or(Of(wram::kTurnFlags2, Y()), 0x40); }  // 0x7C

// Past the hit-rate roll the attack's statuses are withdrawn again.
void KeepStatusesByHitRate() {  // 0x7E
    const uint32_t y = Y();
    BtlRandom();
    SetY(y);
    // At a hit rate of 0x40, a roll of 0x3F keeps the statuses and 0x40 withdraws them. Withdrawal
    // clears these bits whoever requested them; a rate of 0 always withdraws.
    if (emu::Get<8>(kA) < wram::kAttackHitRate.Get()) return;
    Clear(Of(wram::kSetRequest1, y), wram::kAttackStatusA.Get());
    Clear(Of(wram::kSetRequest2, y), wram::kAttackStatusB.Get());
}

void LeaveOneHp() { Of(wram::kCurrentHp, Y()).Set(1); }  // 0x80

void Unlink() {  // 0x88
    const uint32_t x = Attacker(), y = Y();
    Clear(Of(wram::kCombatantVariable, x), 0x80);
    Of(wram::kLinkedCombatant, x).Set(0xFF);
    Of(wram::kReadyGate, y).Set(0xFF);
    Or(wram::kAllowedPartyHalf, OwnByte(y));
}

void RandomAmount() {  // 0x94
    BtlRandom();
    // The low three bits give 1 to 8 steps of 256, so the amount is never zero. A roll of 0x2D
    // gives 5 + 1 = 6 steps, or 1536.
    wram::kAttackAmount.Set(((emu::Get<8>(kA) & 7) + 1) << 8);
}

void FillMp() {  // 0x98
    const uint32_t y = Y();
    RequestUpdate(y, 0x80);
    Of(wram::kCurrentMp, y).Set(Of(wram::kMaximumMp, y).Get());
}

void LeaveTogether() {  // 0xA0
    const uint32_t x = Attacker(), y = Y();
    Or(wram::kRemovedSet.Low(), OwnByte(x));
    Or(wram::kTakenOutByEffect, OwnByte(x));
    RequestKnockOut(x, y);
    RequestKnockOut(y, y);
    // The roles are swapped for this call, with the target in X and the attacker in Y. Y is then
    // set back to the target.
    SetX(y);
    SetY(x);
    BtlActNoteAttackerRandomly();
    SetY(y);
}

void RequestSpecialEnd() {  // 0xA8
    const uint32_t x = Attacker(), y = Y();
    if (Set(wram::kFormationFlagsByte1, 0x08) || wram::kPartySideCount.Get() < 2) {
        LeaveOutWithMessage(y);
        return;
    }
    // This request goes to the attacker, not the target, and sets bit 0x2000 of the word.
    Or(High(Of(wram::kSetRequest2, x)), 0x20);
    wram::kSlotIdMark.Set(4);
}

// One class the target did not double yet (nor the battle cancelled) becomes doubled.
void DoubleOneClass() {  // 0xAC
    const uint32_t y = Y();
    // The union marks classes that cannot be chosen. With 0x03 doubled and 0x80 cancelled, m is
    // 0x83 and the pick comes from 0x7C. At 0xFF no class is left, and the target is left out.
    const uint8_t m = Of(wram::kDoubleClasses, y).Get() | wram::kCancelledClasses.Get();
    if (m == 0xFF) {
        LeaveOut(y);
        return;
    }
    emu::Put<16>(kA, m ^ 0xFF);
    BtlPickRandomBit();
    // The chosen bit is saved before BtlHighestBitNumber runs, because the class bytes need the
    // bit while the display parameter needs the number returned in X.
    const uint8_t b = emu::Get<8>(kA);
    BtlHighestBitNumber();
    SetY(y);
    wram::kClosingDisplayParam.Set(0x0B + X());
    Or(Of(wram::kDoubleClasses, y), b);
    // The class leaves the other three bytes, so it ends up only in the doubled one.
    Clear(Of(wram::kHalveClasses, y), b);
    Clear(Of(wram::kAbsorbNullifyClasses.Low(), y), b);
    Clear(Of(wram::kNullifyClasses, y), b);
}

void LiftInputBit() {  // 0xAE
    const uint32_t y = Y();
    if (Set(Of(wram::kCombatantFlags2, y), 0x04)) {
        LeaveOut(y);
        return;
    }
    wram::kClosingDisplayParam.Set(0x13);
    Clear(Of(wram::kSecondRequest, y), 0x04);
    wram::kReactionPassEnabled.Set(0);
}

void MarkNextHitTripled() {  // 0xB6
    // The flag ends at 1 whatever it held before, so repeated use does not add up.
    uint8_t& flag = BtlActBoostFlags[Y() / 2];
    flag = 0;
    ++flag;
}

using Member = void (*)();

// The members by entry (effect byte >> 1); null: no member.
constexpr Member kMembers[kEntries] = {
    nullptr, nullptr, nullptr, KnockOutAtOnce,                       // 0x00-0x06
    Boost2OnBit4, nullptr, nullptr, nullptr,                          // 0x08-0x0E
    BoostOnCoin, nullptr, nullptr, nullptr,                           // 0x10-0x16
    nullptr, KnockOutByRoll, nullptr, nullptr,                        // 0x18-0x1E
    QueueTargetsAction, nullptr, DrawFromMonster, GiveTargetAnAction,  // 0x20-0x26
    nullptr, nullptr, nullptr, FillPoolsUnderStatus15,                // 0x28-0x2E
    nullptr, SelfOutOfHitSet, nullptr, nullptr,                       // 0x30-0x36
    nullptr, nullptr, nullptr, HalveStatRoundingUp,                   // 0x38-0x3E
    GiveLifeForMp, ExchangeStatuses, BoostOnEqualStats, ReleaseMonster,  // 0x40-0x46
    nullptr, MissUnderStatus2Bit15, ShuffleClasses, TakeTargetOut,    // 0x48-0x4E
    StatusPerDraw, nullptr, nullptr, ToggleRowBit,                    // 0x50-0x56
    nullptr, LinkPairB, LinkToPartyMember, NoteOneShotTarget,         // 0x58-0x5E
    MissOnRecordBit2, nullptr, nullptr, TakeTargetOutByEffect,        // 0x60-0x66
    LinkPairC, KnockOutFollowUp, nullptr, MarkTurnBit1,               // 0x68-0x6E
    TakeTargetOut, TakeTargetOutByEffect, WatchTarget, ReplaceWithRandomStatus,  // 0x70-0x76
    nullptr, nullptr, MarkTurnBit6, KeepStatusesByHitRate,            // 0x78-0x7E
    LeaveOneHp, nullptr, nullptr, nullptr,                            // 0x80-0x86
    Unlink, nullptr, nullptr, nullptr,                                // 0x88-0x8E
    nullptr, nullptr, RandomAmount, TakeTargetOut,                    // 0x90-0x96
    FillMp, nullptr, nullptr, nullptr,                                // 0x98-0x9E
    LeaveTogether, nullptr, TakeFromTarget, LinkToMonster,            // 0xA0-0xA6
    RequestSpecialEnd, FollowMonstersChoice, DoubleOneClass, LiftInputBit,  // 0xA8-0xAE
    nullptr, nullptr, nullptr, MarkNextHitTripled,                    // 0xB0-0xB6
};

}  // namespace

namespace btl_effect_a {

uint32_t Attacker() {
    emu::StackRel(kSavedXOffset);
    return emu::Mem<8>();
}

void LeaveOut(uint32_t y) {
    const uint16_t own = Own(y);
    // The skip word is replaced and holds only the latest target left out, while the missed set
    // collects all of them.
    wram::kSkipWord.Set(own);
    Or(wram::kMissedTargets, own);
    Clear(dp::kRecordHit, own);
}

void LeaveOutWithMessage(uint32_t y) {
    wram::kClosingDisplayParam.Set(kMissMessage);
    LeaveOut(y);
}

}  // namespace btl_effect_a

extern "C" {

// The order of the pushes is a contract with Attacker(): flags on top, then Y, then X at offset 2.
// X is reloaded with the effect byte, so the stack holds the attacker's only copy for the members.
// Status is pulled before Y and X, in reverse order of the pushes.
void BtlActRunSpecialEffectA() {
    emu::PushReg<8>(emu::kX);
    emu::PushReg<8>(emu::kY);
    btl::PushStatus();
    btl::IndexTo8();
    btl::LoadIndex8(emu::kX, wram::kAttackEffect.Get());
    BtlActApplySpecialEffectA();
    btl::PullStatus();
    btl::PullIndex8(emu::kY);
    btl::PullIndex8(emu::kX);
}

void BtlActApplySpecialEffectA() {
    // The shift drops bit 0, so 0x10 and 0x11 reach the same member. Byte 0xB8 gives 92 and is
    // stopped by the bound before the table is read. An entry without a member returns with no
    // change.
    const uint32_t entry = X() >> 1;
    if (entry >= kEntries || kMembers[entry] == nullptr) return;
    kMembers[entry]();
}

// A holds the bits to add and Y the combatant; callers must load both first, as RequestUpdate
// does.
void BtlActRequestCombatantUpdateByte() { Or(Of(wram::kUpdateRequest.Low(), Y()), emu::Get<8>(kA)); }

}  // extern "C"
