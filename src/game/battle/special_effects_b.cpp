// The once-per-repeat special-effect table: its entry, the dispatch over the 92 entries and
// the members that take a line or two. The longer members live beside it, by family.
#include <array>
#include <cstdint>

#include "game/battle/battle_actions.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_b_steps.h"

using namespace effect_b;

namespace {

using emu::kX;
using wram::ClearBits;
using wram::SetBits;

constexpr uint32_t kEntries = 92;

constexpr EmuByte kRecordFlags{dp::kActionRecord};
// The attacker's current HP, which the HP and MP changes draw from for absorbing attacks.
constexpr EmuWord kAbsorbPool = wram::kDisplayCondition;
constexpr EmuByte kMessage = wram::kClosingDisplayParam;

void Increment(EmuByte place) { place.Set(place.Get() + 1); }

// 0x02: with chance one half every target goes through the per-target take.
void TakeFromEveryTarget() {
    BtlRandomCarry();
    if (emu::Carry()) return;
    wram::kAttackEffect.Set(0xA4);
    if (dp::kActionCommand.Get() == 0) dp::kActionCommand.Set(6);
}

void MarkMissedAction() {  // 0x04
    SetBits(wram::kAttackFlags1, 0x20);
    SetBits(dp::kActionFlagsB2, 0x02);
}

void SetFlags08And02() {  // 0x0A
    SetBits(wram::kAttackFlags1, 0x08);
    SetBits(wram::kAttackFlags3, 0x02);
}

void SetFlags08And02OnMp() {  // 0x0C
    SetBits(wram::kAttackFlags2, 0x80);
    SetFlags08And02();
}

// 0x16: below 0x80 the attack gives way to a follow-up attack 0x65 in one more repeat.
void MaybeFollowWith65() {
    if (Draw() >= 0x80) return;
    wram::kAttackPower.Set(0);
    wram::kPendingFollowUpAttack.Set(0x65);
    Increment(wram::kRepeatCounter);
}

void SetFlags20And01() {  // 0x18
    SetBits(wram::kAttackFlags1, 0x20);
    SetBits(wram::kAttackFlags3, 0x01);
}

void FillAbsorbPool() { kAbsorbPool.Set(Of(wram::kCurrentHp, Y()).Get()); }  // 0x22

// 0x34, 0x36, 0xB0, 0xB2, 0xB4: a fixed amount, taken as it stands.
void FixedAmount(uint32_t amount) {
    SetBits(wram::kAttackFlags1, 0x60);
    TakeAmountAsItStands();
    wram::kAttackAmount.Set(amount);
}
void Amount1000() { FixedAmount(1000); }
void AmountOfCurrentHp() { FixedAmount(Of(wram::kCurrentHp, Y()).Get()); }
void Amount2000() { FixedAmount(2000); }
void Amount9999() { FixedAmount(9999); }
void Amount1() { FixedAmount(1); }

void ShowAsCommand22() {  // 0x4E, party attackers only
    if (Y() >= 8) return;
    dp::kActionCommand.Set(0x22);
    SetBits(kRecordFlags, 0x10);
}

// 0x50: four draws from the target set, one per word, for the per-target effect to count.
void DrawFourTargets() {
    for (int y = 6; y >= 0; y -= 2) {
        SetY(y);
        EmuMapWrite16(wram::kDrawnTargets + y, PickBit(dp::kRecordHit.Get()));
    }
    // The loop counts Y down past 0, as the count register does.
    SetY(0xFE);
}

// 0x52: each target stays with chance one half.
void DropHalfTheTargets() {
    ClearBits(dp::kRecordHit.Low(), Draw());
    ClearBits(EmuByte{dp::kRecordHit.address + 1}, Draw());
}

void RepeatFromAttacker7Times() {  // 0x58
    wram::kReapplyRepeatCount.Set(7);
    dp::kRecordExtraSet.Set(OwnWord(Y()));
}

void ThreeRepeatsWithoutEffect() {  // 0x64
    wram::kRepeatCounter.Set(3);
    SetBits(dp::kTargetingFlags, 0x40);
    wram::kAttackEffect.Set(0);
}

// 0x6C: the attack swaps between HP and MP; back on HP it repeats once more at a quarter
// of its power.
void SwapHpAndMp() {
    wram::kAttackFlags2.Set(wram::kAttackFlags2.Get() ^ 0x80);
    if (wram::kAttackFlags2.Get() & 0x80) {
        dp::kActionCommand.Set(0x12);
        return;
    }
    Increment(wram::kRepeatCounter);
    wram::kAttackPower.Set(wram::kAttackPower.Get() >> 2);
}

void AmountOfMissingHp() {  // 0x7A
    TakeAmountAsItStands();
    const uint32_t y = Y();
    wram::kAttackAmount.Set(Of(wram::kMaximumHp, y).Get() - Of(wram::kCurrentHp, y).Get());
}

void HalveAmount() { wram::kAttackAmount.Set(wram::kAttackAmount.Get() >> 1); }  // 0x82

void QuarterAmount() {  // 0x84
    wram::kAttackAmount.Set(wram::kAttackAmount.Get() >> 1);
    HalveAmount();
}

// 0x86: the attacker takes the special turn when none is set, else it counts as missed.
void TakeSpecialTurn() {
    if (wram::kSpecialTurnCount.Get() & 0x80) {
        wram::kSpecialCombatant.Set(Y());
        wram::kSpecialTurnCount.Set(2);
        return;
    }
    SetBits(wram::kMissedTargets, OwnWord(Y()));
}

void FollowWithRandomAttack() {  // 0x92
    BtlActPickRandomAttack();
    wram::kPendingFollowUpAttack.Set(emu::Get<8>(emu::kA));
    Increment(wram::kRepeatCounter);
}

void RepeatFromAttackerAtRandom() {  // 0x94
    dp::kActionArgument.Set(0x7D);
    wram::kReapplyRepeatCount.Set(Draw() & 3);
    dp::kRecordExtraSet.Set(OwnWord(Y()));
}

void CancelWithMessage9() {  // 0x96
    if (!(dp::kBattleFlags2.Get() & 0x04)) return;
    BtlActClearTargets();
    wram::kAttackEffect.Set(0);
    kMessage.Set(9);
}

void AmountToHp() { ClearBits(wram::kAttackFlags2, 0x80); }  // 0x98

void MissEveryoneSometimes() {  // 0xA0: 106 draws in 256
    if (Draw() < 0x96) return;
    BtlActClearTargets();
}

using Member = void (*)();
struct Row {
    uint8_t value;
    Member member;
};
// The members by effect value; every value without a row has no member here.
constexpr Row kRows[] = {
    {0x02, TakeFromEveryTarget},
    {0x04, MarkMissedAction},
    {0x0A, SetFlags08And02},
    {0x0C, SetFlags08And02OnMp},
    {0x0E, BtlActPayDoubleBoostMp},
    {0x12, BtlActRollDiceAmount},
    {0x14, BtlActAddMissingHpToAmount},
    {0x16, MaybeFollowWith65},
    {0x18, SetFlags20And01},
    {0x1C, BtlActBreakWeapon},
    {0x1E, BtlActPayDoubleBoostMp},
    {0x22, FillAbsorbPool},
    {0x26, BtlActDropTargetsByStatus},
    {0x2A, BtlActShareHpAmongOthers},
    {0x2C, BtlActLeaveBattle},
    {0x30, BtlActEndBattleWithTransition},
    {0x32, BtlActTakeHpAsAmountOnSelf},
    {0x34, Amount1000},
    {0x36, AmountOfCurrentHp},
    {0x38, BtlActKeepTargetsWithStatus},
    {0x3A, BtlActHitRateFromMoney},
    {0x3C, BtlActStepsOverPowerAmount},
    {0x4E, ShowAsCommand22},
    {0x50, DrawFourTargets},
    {0x52, DropHalfTheTargets},
    {0x54, BtlActStatTimesPowerAmount},
    {0x58, RepeatFromAttacker7Times},
    {0x60, BtlActPickNewTarget},
    {0x62, BtlActCancelAttackClass},
    {0x64, ThreeRepeatsWithoutEffect},
    {0x66, BtlActAimAtStricken},
    {0x6C, SwapHpAndMp},
    {0x7A, AmountOfMissingHp},
    {0x82, HalveAmount},
    {0x84, QuarterAmount},
    {0x86, TakeSpecialTurn},
    {0x88, BtlActAimAtLinked},
    {0x92, FollowWithRandomAttack},
    {0x94, RepeatFromAttackerAtRandom},
    {0x96, CancelWithMessage9},
    {0x98, AmountToHp},
    {0x9A, BtlActEndBattleWithTransition},
    {0xA0, MissEveryoneSometimes},
    {0xA2, BtlActSpendMoneyAsAmount},
    {0xB0, Amount2000},
    {0xB2, Amount9999},
    {0xB4, Amount1},
};

constexpr std::array<Member, kEntries> MemberTable() {
    std::array<Member, kEntries> table{};
    for (const Row& row : kRows) table[row.value >> 1] = row.member;
    return table;
}
constexpr std::array<Member, kEntries> kMembers = MemberTable();

}  // namespace

extern "C" {

void BtlActRunSpecialEffectB() {
    emu::PushReg<8>(kX);
    btl::PushStatus();
    SetY(X());
    btl::LoadIndex8(kX, wram::kAttackEffect.Get());
    BtlActApplySpecialEffectB();
    btl::PullStatus();
    btl::PullIndex8(kX);
}

void BtlActApplySpecialEffectB() {
    // The carry goes through to the member untouched: the attacker's leave notes it.
    const uint32_t entry = X() >> 1;
    if (entry >= kEntries) return;
    if (const Member member = kMembers[entry]) member();
}

void BtlActClearTargets() { dp::kRecordHit.Set(0); }

}  // extern "C"
