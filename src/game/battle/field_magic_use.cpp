// Casting a spell on a character outside battle, and the field effect that spells and
// items share: the battle's own record loaders, magic formula and status routines run on
// the target's record values.
#include "game/battle/attack_data.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/combatant_state.h"
#include "game/battle/field_rules.h"
#include "game/battle/field_rules_internal.h"
#include "game/battle/target_outcome.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

using namespace btl_rules;

constexpr uint8_t kFractionOfMaximum = 0x80;  // 0x020011A4

void SetCarry(bool on) { EmuFlags = on ? EmuFlags | 1u : EmuFlags & ~1u; }

void PrepareItem() {
    emu::PushReg<8>(kA);
    emu::Push<8>(dp::kActionCommand.Get());
    // The item set-up takes the chosen battle item in place of this one only for the item
    // command; outside battle no command is in hand.
    dp::kActionCommand.Set(0);
    SetCarry(false);
    BtlActLoadAttackRecord();
    wram::kAttackFlags1.Set(wram::kAttackFlags1.Get() | 0x01);
    dp::kActionCommand.Set(emu::PullRaw<8>());
    emu::Pull<8>(kA);
}

void PrepareSpell() {
    BtlLoadAttackRecord();
    if (!(wram::kAttackFlags3.Get() & kFractionOfMaximum)) {
        SetCarry(true);
        BtlActCalcMagicDamage();
        return;
    }
    dp::kProduct0.Set(wram::kAttackPower.Get());
    emu::Put<16>(kA, wram::kTargetMaxHp.Get());
    BtlSetBoostMaxValue();
    if (emu::Get<16>(kA) > kHpCap) emu::Put<16>(kA, kHpCap);
    BtlActScaleBySixteenths();
    wram::kAttackAmount.Set(emu::Get<16>(kA));
}

}  // namespace

extern "C" {

void BtlSetBridgeCastSpell() {
    btl_rules::RunBridged([] {
        uint32_t offset = 0;
        if (!EnterTarget(&offset)) return;
        wram::kTargetMaxHp.Set(RecordWord(offset, kMaxHp).Get());

        emu::PushReg<16>(kY);
        emu::LoadImm<8>(kA, EmuHostRead8(RuleArgumentCellAddress()));
        emu::Put<16>(kX, 0);
        BtlSetRunFieldEffect();
        emu::Pull<16>(kY);

        uint32_t amount = wram::kAttackAmount.Get();
        if (dp::kSplitFlag.Get() != 0) amount = (amount >> 1) + (amount & 1);
        AddBeforeClamp(RecordWord(offset, kCurrentHp), amount);
        BtlSetClampCurrentHp();

        RecordByte(offset, kFirstStatus).Set(dp::kSetBits1.Low().Get());
        RecordByte(offset, kSecondStatus).Set(EmuByte{dp::kSetBits2.address + 1}.Get());
    });
}

void BtlSetRunFieldEffect() {
    emu::PushReg<8>(kX);
    emu::PushReg<8>(kY);
    EnterRuleBank();
    BtlSetPrepareFieldEffect();
    BtlActComputeStatusChanges();
    BtlMergeStatusChangeSets();
    LeaveRuleBank();
    btl::PullIndex8(kY);
    btl::PullIndex8(kX);
}

void BtlSetPrepareFieldEffect() {
    if (emu::Get<16>(kX) / 2 == 1)
        PrepareItem();
    else
        PrepareSpell();
}

}  // extern "C"
