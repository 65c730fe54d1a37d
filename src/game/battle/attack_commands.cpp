// Commands that prepare an attack and hand it to the resolution: on the action's targets
// (17, 22, 24 to 28, 30, 45) or on the actor alone (19, 20, 21, 34, 38, 41), with the
// weapon attack's hand choice and extra swings (22).
#include "game/battle/attack_data.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/command_handlers.h"
#include "game/battle/frame_step.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "wram/field.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;

constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kLastCombatant = 18;

// Command 19: the background byte each background is met with, and the background a
// change leads to, one byte per background.
constexpr uint32_t kBackgroundMatches = 0x0862AAB8;  // by the battle's background byte
constexpr uint32_t kBackgroundChanges = 0x0862ABB0;  // by the combatant's kind

constexpr uint8_t kTakenOutMark = 0x20;  // high byte of status word 2
constexpr uint8_t kEmptyCommand = 0x12;
constexpr uint8_t kAttackByNumber = 2;
constexpr uint8_t kNumberedAttackCommand = 0x0C;
constexpr uint8_t kSelfChangeCommand = 0x20;
constexpr uint8_t kHoldAttack = 0x0D;
constexpr uint8_t kCounterLimit = 14;
constexpr uint8_t kFixedPower = 0x10;

// The targeting of the action's command with the attack number as the dispatch leaves A:
// the command number x 2.
void PrepareCommandTargetingAsDispatched() {
    emu::Transfer<8>(kX, kA);
    SetX(Y());
    BtlActPrepareCommandTargeting();
}

void QueueDisplayWord(uint32_t word) {
    emu::Put<16>(kA, word);
    BtlActQueueDisplayWordKeepFlags();
}

void MarkWeaponRange(uint8_t model) {
    SetA8(model);
    BtlActMarkWeaponRange();
}

}  // namespace

extern "C" {

uint16_t BtlActSavedPower = 0;

void BtlActMarkWeaponRange() {
    const uint8_t model = emu::Get<8>(kA);
    if (model < 0x1D || model > 0x24) return;
    SetA8(2);
    dp::kActionBD.Set(2);
}

// 0x2003EF8 bit 0 marks the combatant changing the background; the change is taken from
// its kind (0x20032E1) unless the background already is the one for that kind.
void BtlActCommand19() {
    const uint32_t y = Y();
    wram::SetBits(Of(wram::kStatusWord2.Low(), y), 0x01);
    dp::kActionArgument2.Set(0xFF);
    const EmuByte kind = Of(wram::kCommand13Kind, y);
    uint8_t v = kind.Get();
    if (v & 0x80) {
        v = wram::kLastKind13.Get();
        kind.Set(v);
    }
    if (v == EmuMapRead8(kBackgroundMatches + wram::kBattleBackground.Get())) {
        BtlActCommand2();
        return;
    }
    BtlRandomCarry();
    if (emu::Carry()) {
        const uint8_t background = EmuMapRead8(kBackgroundChanges + v);
        dp::kActionArgument2.Set(background);
        wram::kBattleBackground.Set(background);
        BtlActCommand2();
        return;
    }
    wram::ClearBits(Of(wram::kStatusWord2.Low(), y), 0x01);
    SetX(y);
    wram::kClosingDisplayParam.Set(6);
    dp::kActionCommand.Set(kSelfChangeCommand);
    emu::LoadImm<8>(kA, kSelfChangeCommand);
    BtlActPrepareAttack();
    BtlActResolveAttackOnSelf();
}

void BtlActCommand17() {
    SetX(Y());
    BtlActPrepareActionAttack();
    wram::kAttackEffect.Set(0xA8);
    wram::ClearBits(wram::kAttackFlags1, 0x01);
    dp::kTargetMode.Set(0x40);
    BtlActResolveAttack();
}

void BtlActCommand20() {
    SetX(Y());
    const EmuByte flags = Of(wram::kCombatantFlags2, X());
    flags.Set(flags.Get() ^ 0x20);
    BtlActPrepareActionAttack();
    BtlActResolveAttackOnSelf();
}

void BtlActCommand21() {
    SetX(Y());
    emu::LoadImm<8>(kA, 0x02);
    BtlOrCombatantFlags2();
    BtlActPrepareActionAttack();
    BtlActResolveAttackOnSelf();
}

// The weapon attack: one hand, or either at random when both hold a weapon; a weapon
// that may strike again adds one to three repeats.
void BtlActCommand22() {
    BtlActSavedPowerFlag = 1;
    PrepareCommandTargetingAsDispatched();
    const uint32_t x = X();
    // The carry picks the hand; the targeting set-up left it clear (the first hand).
    if (ActorByte(wram::kSlotPower, x + 1) != 0) {
        emu::Sec();
        if (ActorByte(wram::kSlotPower, x) != 0) BtlRandomCarry();
    }
    BtlActPrepareWeaponAttack();
    BtlActSavedPower = wram::kAttackPower.Get();

    wram::kAttackFlags3.Set(0x20);
    wram::SetBits(dp::kActionFlagsB3, 0x20);
    dp::kActionBD.Set(dp::kActionBD.Get() + 1);
    MarkWeaponRange(ActorByte(wram::kSlotWeaponModel, x));
    MarkWeaponRange(ActorByte(wram::kSlotWeaponModel, x + 1));

    if (ActorByte(wram::kBoostBits.Low(), x) & 0x80) {
        wram::kRepeatGrants.Set(wram::kRepeatGrants.Get() - 1);
        BtlRandom();
        const uint8_t r = emu::Get<8>(kA);
        uint8_t repeats = wram::kRepeatCounter.Get() + 1;
        if (r < 0x40) ++repeats;
        if (r < 0x10) ++repeats;
        wram::kRepeatCounter.Set(repeats);
    }
    SetX(x);
    wram::ClearBits(Of(EmuByte{wram::kStatusWord2.address + 1}, x), kTakenOutMark);
    BtlActResolveAttack();
}

void BtlActCommand24() {
    SetX(Y());
    BtlActPrepareActionAttack();
    wram::kAttackPower.Set(wram::kAttackPower.Get() + 1);
    wram::SetBits(wram::kAttackFlags1, 0x60);
    wram::kTargetMemoryMode.Low().Set(0);
    if (X() >= kFirstMonster) wram::kAttackNameKind.Set(5);
    wram::kAttackEffect.Set(0xA2);
    BtlActResolveAttack();
}

void BtlActCommand25() {
    emu::LoadImm<8>(kA, 2);
    BtlActRunCommandAttack();
}

void BtlActCommand26() {
    dp::kActionArgument.Set(0x2E);
    emu::LoadImm<8>(kA, 5);
    BtlActRunCommandAttack();
}

void BtlActCommand27() {
    dp::kActionArgument.Set(0x82);
    emu::LoadImm<8>(kA, 5);
    BtlActRunCommandAttack();
}

void BtlActCommand28() {
    PrepareCommandTargetingAsDispatched();
    wram::SetBits(wram::kAttackFlags3, 0x20);
    wram::kAttackEffect.Set(0xA0);
    BtlActResolveAttack();
}

// The attack runs under command 12's targeting; its display word follows the attack's own.
void BtlActCommand30() {
    dp::kActionCommand.Set(kNumberedAttackCommand);
    BtlActRunCommandAttackPlain();
    QueueDisplayWord(0x2106);
}

// An attack on the actor itself, its power from the actor's maximum HP; bit 1 of the
// argument gives attack flag 0, bit 2 steps the actor's counter.
void BtlActCommand34() {
    if (wram::kMonsterSideCount.Get() == 0) return;
    const uint32_t y = Y();
    wram::ClearBits(Of(wram::kCombatantFlags2, y), 0x10);
    if (Of(wram::kCombatantFlags, y).Get() & 0x10) return;

    BtlActPrepareActionAttack();
    wram::ClearBits(dp::kActionFlagsB3, 0x90);
    dp::kActionCommand.Set(kEmptyCommand);
    wram::kAttackFlags1.Set(0x68);
    const uint8_t argument = dp::kActionArgument.Get();
    wram::kAttackFlags3.Set((wram::kAttackFlags3.Get() & 0xFE) | ((argument >> 1) & 0x01));
    if (argument & 0x04) {
        const EmuByte counter = Of(wram::kSelfAttackCounter, y);
        const uint8_t c = counter.Get();
        dp::kActionBD.Set(c);
        const uint8_t next = c + 2;
        counter.Set(next >= kCounterLimit + 1 ? kCounterLimit : next);
        wram::kAttackClass.Set(8);
    }

    dp::kProduct0.Set(Of(wram::kResistance, y).Get());
    emu::Put<16>(kA, Of(wram::kMaximumHp, y).Get());
    BtlActMultiply16By8();
    const uint32_t q = emu::Get<16>(kA) >> 2;
    wram::kAttackPower.Set(q < 0xFE ? q + 2 : 0xFF);
    SetX(y);
    BtlActResolveAttackOnSelf();
}

// A combatant named by a monster script makes an attack on itself. The script's byte is
// used as an index of the per-combatant arrays, so one that names no combatant does
// nothing.
void BtlActCommand38() {
    const uint8_t x = dp::kActionArgument.Get();
    if ((x & 1) || x > kLastCombatant) {
        static bool said = false;
        btl::LogOnce(said, "command 38 named no combatant and was skipped");
        return;
    }
    SetX(x);
    const uint8_t attack = dp::kTargetMask.Low().Get();
    dp::kActionArgument.Set(attack);
    if (attack == kHoldAttack) {
        wram::SetBits(Of(wram::kUpdateRequest.Low(), x), 0x10);
        if (wram::kMonsterSideCount.Get() == 0) return;
    }
    emu::Put<16>(kA, attack << 8 | kAttackByNumber);
    dp::kActionCommand.Set(kAttackByNumber);
    BtlSetupActionTargeting();
    BtlActLoadAttackerStats();
    wram::ClearBits(dp::kBattleFlags, 0x10);
    wram::kAttackFlags2.Set(2);
    wram::SetBits(wram::kAttackFlags3, 0x20);
    wram::kAttackSplitPower.Set(0);
    BtlActResolveAttackOnSelf();
}

// The actor is the performed entry's argument. The low four bits of the target mask,
// shifted out one by one, each add a status to the attack.
void BtlActCommand41() {
    const uint32_t x = wram::kPerformedArgument.Get();
    SetX(x);
    BtlActPrepareActionAttack();
    dp::kActionCommand.Set(kEmptyCommand);
    wram::ClearBits(dp::kBattleFlags, 0x10);
    const EmuByte statusB = wram::kAttackStatusB.Low();
    const EmuByte statusBHigh{wram::kAttackStatusB.address + 1};
    const EmuByte statusAHigh{wram::kAttackStatusA.address + 1};
    for (int bit = 0; bit < 4; ++bit) {
        emu::At(dp::kTargetMask.address);
        emu::LsrMem<16>();
        if (!emu::Carry()) continue;
        switch (bit) {
            case 0: wram::SetBits(statusB, 0x10); break;
            case 1: wram::SetBits(statusB, 0x80); break;
            case 2: wram::SetBits(statusBHigh, 0x02); break;
            default:
                if (ActorByte(EmuByte{wram::kStatusWord1.address + 1}, x) & 0x80) {
                    wram::SetBits(statusAHigh, 0x80);
                    dp::kActionCommand.Set(kAttackByNumber);
                    dp::kActionArgument.Set(0x78);
                }
                break;
        }
    }
    wram::SetBits(wram::kAttackFlags3, 0x04);
    SetX(x);
    BtlActResolveAttackOnSelf();
}

// A fixed attack of power 0x10 that may not miss.
void BtlActCommand45() {
    wram::ClearBits(Of(wram::kCombatantFlags2, Y()), 0x10);
    SetX(Y());
    BtlActPrepareActionAttack();
    wram::kAttackLevel.Set(0);
    wram::kAttackMultiplier.Set(kFixedPower);
    wram::kAttackPower.Set(kFixedPower);
    wram::kAttackFlags1.Set(0x28);
    wram::kAttackFlags2.Set(2);
    wram::SetBits(wram::kAttackFlags3, 0x02);
    wram::SetBits(wram::kTurnControl, 0x02);
    wram::ClearBits(dp::kActionFlagsB2, 0x80);
    dp::kActionCommand.Set(kEmptyCommand);
    BtlActResolveAttack();
}

}  // extern "C"
