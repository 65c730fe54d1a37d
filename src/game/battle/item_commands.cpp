// Commands that use an item (1, 8, 9), attack by number (2, 7, 10, 12, 15; 23 and 29
// share the handlers of 2 and 12), prepare the queued command's attack on the actor
// itself (3, 4, 5, 11), or hand the action on (13 and 14 to another command or actor,
// 16 to a command run inside it under a borrowed model).
#include "game/battle/action_queue.h"
#include "game/battle/attack_data.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace btl_state;
namespace dp = wram::btl;

constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kLastCombatant = 18;
constexpr uint8_t kItemCommand = 1;
constexpr uint8_t kAttackCommand = 2;
// The targeting step's bit for items whose entry stays pending after the action.
constexpr uint8_t kKeepPendingItem = 0x10;
// An item record that adds any of these statuses may reach combatants that cannot be
// targeted otherwise.
constexpr uint8_t kUntargetableStatuses = 0xC2;
// Command 2's one-time extra action for character 0: command 35 with argument 6.
constexpr uint8_t kExtraActionBit = 0x02;
constexpr uint8_t kExtraActionCommand = 0x23, kExtraActionArgument = 6;
constexpr uint8_t kNameItem = 1, kNameKind2 = 2, kNameKind4 = 4, kNameKind7 = 7, kNameKind8 = 8;

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }
EmuByte High(EmuWord w) { return EmuByte{w.address + 1}; }
// The high byte of status word 2: bit 0 marks a command-16 actor, bit 3 enables command
// 4, bit 4 selects command 14's hand-over.
EmuByte StatusHigh2(uint32_t x) { return High(Of(wram::kStatusWord2, x)); }
// The high byte of the word 0x02003414; its bit 7 keeps the action's target mask.
EmuByte TargetMemoryKeep() { return High(wram::kTargetMemoryMode); }

// X = actor and the action's targeting set up for attack number `a`; the set-up's carry.
bool PrepareTargeting(uint32_t actor, uint8_t a) {
    SetX(actor);
    SetA8(a);
    BtlActPrepareCommandTargeting();
    return emu::Carry();
}

void ResolveAs(uint32_t actor) {
    SetX(actor);
    BtlActResolveAttack();
}

void ResolveOnSelf(uint32_t actor) {
    SetX(actor);
    BtlActResolveAttackOnSelf();
}

// X = actor: the attack of the queued entry's command, prepared with no attacker stats.
void PrepareActionAttack(uint32_t actor) {
    SetX(actor);
    BtlActPrepareActionAttack();
}

// The common end of the item commands: the targeting for the queued item, the item's
// pending entry and return mark, then either the attack the targeting step loaded or
// the item's own record.
void RunItemTail() {
    const uint32_t actor = Y();
    wram::kAttackNameKind.Set(kNameItem);
    const bool ownRecord = PrepareTargeting(actor, wram::kPerformedArgument.Get());

    const uint8_t flags2 = dp::kBattleFlags2.Get();
    dp::kBattleFlags2.Set(flags2 & ~kKeepPendingItem);
    if (!(flags2 & kKeepPendingItem)) Of(wram::kReservedItem, actor).Set(0xFF);
    SetBits(wram::kReturnSet, Of(wram::kOwnBit, actor).Low().Get());

    if (ownRecord) {
        // Commands 8 and 9 load the attacker's level and multiplier with the record;
        // command 1 does not.
        const bool withStats = dp::kActionCommand.Get() >= kAttackCommand;
        SetX(actor);
        SetA8(wram::kArgumentRecordNumber.Get());
        SetCarry(withStats);
        BtlActLoadAttackRecord();
        if (!(wram::kAttackStatusA.Low().Get() & kUntargetableStatuses)) {
            const uint16_t targetable = wram::kPartyCounted.Word().Get() | wram::kPartyCountedForMonsters.Word().Get();
            dp::kTargetMask.Set(dp::kTargetMask.Get() & targetable);
            ClearBits(dp::kActionFlagsB3, 0x04);
        }
        ResolveAs(actor);
        return;
    }

    if (dp::kActionCommand.Get() == kItemCommand) {
        dp::kActionCommand.Set(kAttackCommand);
        dp::kActionArgument.Set(wram::kAttackRecordNumber.Get());
    }
    dp::kActionBD.Set(0);
    SetX(actor);
    BtlActLoadAttackerStats();
    SetBits(wram::kAttackFlags2, 0x02);
    SetBits(wram::kAttackFlags3, 0x20);
    ClearBits(dp::kTargetingFlags, 0x08);
    wram::kAttackSplitPower.Set(0);
    ResolveAs(actor);
}

// Commands 3 and 4: the queued command's attack on the actor itself, with 8 as the high
// byte of the attack's second status word; command 4 also sets bit 2 of flags 3.
void ResolveMarkedOnSelf(bool command4) {
    const uint32_t actor = Y();
    PrepareActionAttack(actor);
    High(wram::kAttackStatusB).Set(0x08);
    if (command4) SetBits(wram::kAttackFlags3, 0x04);
    ResolveOnSelf(actor);
}

// Command 14's hand-over partner, when it names a combatant.
bool IsCombatant(uint32_t x) { return x % 2 == 0 && x <= kLastCombatant; }

}  // namespace

extern "C" {

// ---- item commands ------------------------------------------------------------------------

void BtlActCommand1() {
    wram::kTargetMemoryMode.Low().Set(0);
    ClearBits(dp::kActionFlagsB3, 0x80);
    RunItemTail();
}

void BtlActCommand8() {
    dp::kActionBD.Set(2);
    ClearBits(dp::kActionFlagsB3, 0x10);
    RunItemTail();
}

void BtlActCommand9() {
    dp::kActionArgument.Set(dp::kActionArgument.Get() - 0xA3);
    RunItemTail();
}

// ---- numbered attacks ---------------------------------------------------------------------

void BtlActCommand2() {
    const uint32_t actor = Y();
    if (actor < kFirstMonster && Of(wram::kPartySlotId, actor).Get() == 0) {
        const uint8_t flags = wram::kBattleEndFlags.Get();
        wram::kBattleEndFlags.Set(flags & ~kExtraActionBit);
        if (flags & kExtraActionBit) {
            SetA8(kExtraActionCommand);
            SetX(kExtraActionArgument);
            BtlQueueAction();
        }
    }
    BtlActRunCommandAttackPlain();
}

void BtlActCommand7() {
    const uint32_t actor = Y();
    const uint8_t a = dp::kActionArgument.Get();
    const uint8_t subCode = a - 0x55;
    dp::kActionArgument.Set(subCode);
    PrepareTargeting(actor, a);
    BtlActLoadAttackerStats();
    if (subCode == 1) {
        // The party mode alternates: switched on, the attack has no power and no name.
        const EmuByte mode = Of(wram::kTurnFlags, actor);
        mode.Set(mode.Get() ^ 0x01);
        if (mode.Get() & 0x01) {
            dp::kActionArgument.Set(0x80);
            wram::kAttackPower.Set(0);
            SetBits(wram::kAttackFlags3, 0x20);
            ClearBits(wram::kAttackFlags1, 0x01);
            ResolveAs(actor);
            return;
        }
        ClearBits(dp::kBattleFlags, 0x10);
    }
    wram::kAttackNameKind.Set(kNameKind4);
    ResolveAs(actor);
}

void BtlActCommand10() {
    const uint32_t actor = Y();
    uint8_t a = dp::kActionArgument.Get();
    if (a & 0x80) {
        ClearBits(dp::kActionFlagsB3, 0x01);
        wram::kClosingDisplayParam.Set(0x43);
        a = 0x5D;
    } else {
        wram::kAttackNameKind.Set(kNameKind8);
    }
    dp::kActionArgument.Set(a - 0x5D);
    PrepareTargeting(actor, a);
    BtlActLoadAttackerStats();
    ResolveAs(actor);
}

void BtlActCommand12() { BtlActRunCommandAttackPlain(); }

void BtlActCommand15() {
    ClearBits(dp::kBattleFlags, 0x10);
    const uint8_t a = dp::kActionArgument.Get();
    if (a == 0x94 || a < 0x51) {
        SetA8(a == 0x94 ? kNameKind7 : kNameKind2);
        BtlActRunCommandAttack();
        return;
    }
    if (a == 0xFE) wram::kClosingDisplayParam.Set(7);
    BtlActCommand2();
}

// ---- self-targeted commands ---------------------------------------------------------------

void BtlActCommand3() { ResolveMarkedOnSelf(false); }

void BtlActCommand4() {
    if (!(StatusHigh2(Y()).Get() & 0x08)) {
        BtlActQueueActorDisplay();
        return;
    }
    ResolveMarkedOnSelf(true);
}

void BtlActCommand5() {
    const uint32_t actor = Y();
    PrepareActionAttack(actor);
    wram::kAttackEffect.Set(0xA4);
    ResolveAs(actor);
}

void BtlActCommand11() {
    const uint32_t actor = Y();
    SetBits(Of(wram::kTurnFlags, actor), 0x04);
    PrepareActionAttack(actor);
    ResolveOnSelf(actor);
}

// ---- commands that hand the action on -------------------------------------------------

void BtlActCommand13() {
    const uint32_t actor = Y();
    PrepareActionAttack(actor);
    dp::kActionArgument2.Set(0xFF);
    wram::kAttackEffect.Set(0xAA);
    ResolveAs(actor);

    // The effect may leave a combatant that performs the attack it chose, with the first
    // actor's stats.
    const uint8_t r = wram::kStatsOverride.Get();
    if (r & 0x80) return;
    wram::kStatsOverride.Set(actor);
    Of(wram::kModelByte, actor).Set(Of(wram::kModelByte, r).Get());
    Of(wram::kRecordByte1F, actor).Set(Of(wram::kRecordByte1F, r).Get());
    TargetMemoryKeep().Set(0);
    dp::kActionArgument.Set(wram::kPendingFollowUpAttack.Get());
    wram::kPendingFollowUpAttack.Set(0xFF);
    SetBits(dp::kActionFlagsB2, 0x01);  // the name is queued again
    SetY(r);
    BtlActRedispatchByArgument();
}

void BtlActCommand14() {
    const uint32_t actor = Y();
    const uint32_t partner = Of(wram::kLinkedMonster, actor).Get();
    // The partner byte is game state that may hold anything: only a combatant takes the
    // action over, otherwise the actor performs the command's own attack.
    if ((StatusHigh2(actor).Get() & 0x10) && IsCombatant(partner)) {
        BtlActQueueActorDisplay();
        SetY(partner);
        BtlActRedispatchByArgument();
        return;
    }
    if (StatusHigh2(actor).Get() & 0x10) {
        static bool said = false;
        btl::LogOnce(said, "command 14 named no combatant to hand the action to; the actor performs it");
    }
    PrepareActionAttack(actor);
    wram::kAttackEffect.Set(0xA6);
    ClearBits(wram::kAttackFlags1, 0x01);
    SetBits(wram::kAttackFlags3, 0x20);
    ResolveAs(actor);
}

void BtlActCommand16() {
    const uint32_t actor = Y();
    const EmuByte model = Of(wram::kModelNumber, actor);
    if (model.Get() == 0xFF) {
        // Borrow the model of the last command-16 actor, or of combatant 0.
        uint32_t j = wram::kLastModelBorrower.Get();
        if (j >= 20) j = 0;
        model.Set(Of(wram::kModelNumber, j).Get());
        Of(wram::kCommand10Flag, actor).Set(0);
    }
    wram::kLastModelBorrower.Set(actor);
    SetBits(StatusHigh2(actor), 0x01);
    BtlActLoadCombatantModelBytes();
    SetX(actor);
    BtlMarkStatusWord();

    SetA8(dp::kActionArgument.Get());
    BtlAttackToActionWord();
    const uint8_t command = EmuGetA() & 0xFF;
    dp::kActionCommand.Set(command);
    SetX(command * 2);
    BtlActRunCommand();
    // The combatant the inner attack was resolved for: the actor, or a partner that
    // took the attack over.
    BtlMaskStatusSets();
}

}  // extern "C"
