// Actions that run outside a combatant's turn: the global queue, and each combatant's
// follow-up queue with the reaction scripts that its script entries stand for.
#include "game/battle/battle_actions.h"
#include "game/battle/battle_regs.h"
#include "game/battle/main_loop.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint8_t kScriptEntry = 0x1F;
constexpr uint8_t kFirstAlwaysPerformed = 0x1E;
constexpr uint8_t kHoldBits = 0x50;

uint32_t X() { return emu::Get<8>(emu::kX); }

// Takes entry e off the list whose head byte is given: the tail links to itself.
void UnlinkHead(EmuByte head, uint8_t e) {
    const uint8_t next = EmuMapRead8(wram::kActionEntryLinks + e);
    head.Set(next == head.Get() ? 0xFF : next);
    EmuMapWrite8(wram::kActionEntryLinks + e, 0xFF);
}

// Whether a party member's follow-up with a command below 0x1E is still carried out.
bool PartyFollowUpStands(uint32_t x) {
    const uint8_t own = wram::ForCombatant(wram::kOwnBit, x).Low().Get();
    if ((own & wram::kEscapedParty.Get()) != 0) return false;
    if ((own & wram::kOpposingParty.Get()) != 0) return true;
    if (wram::kMonsterSideCount.Get() == 0) return false;
    return (wram::ForCombatant(wram::kCombatantFlags, x).Get() & kHoldBits) == 0;
}

// The reaction script runs restricted unless it is the combatant's first run since it was
// marked, or no other combatant is special, and its coming statuses allow a normal run.
bool RestrictedRun(uint32_t x, uint16_t own) {
    const uint16_t marked = wram::kTurnMarkSet.Get();
    if ((marked & own) != 0) {
        wram::kTurnMarkSet.Set(marked & ~own);
        const uint16_t ranOnce = wram::kOpenReactionTargets.Get();
        wram::kOpenReactionTargets.Set(ranOnce | own);
        if ((ranOnce & own) != 0) return true;
    } else {
        const uint8_t special = wram::kSpecialCombatant.Get();
        if ((special & 0x80) == 0 && special != x) return true;
    }
    return (wram::ForCombatant(wram::kPreviewStatus1, x).Get() & 0xB000) != 0 ||
           (wram::ForCombatant(wram::kPreviewStatus2, x).Get() & 0x0210) != 0 ||
           (wram::ForCombatant(wram::kPairCBack, x).Get() & 0x80) == 0;
}

}  // namespace

extern "C" {

void BtlRunGlobalQueueAction() {
    const uint8_t e = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    emu::Push<8>(e);
    btl::LoadIndex8(emu::kY, static_cast<uint8_t>(e << 1));
    emu::Clc();
    BtlLoadQueuedAction();
    emu::Pull<8>(emu::kA);
    btl::LoadIndex8(emu::kY, e);
    UnlinkHead(wram::kGlobalQueueHead, e);
    wram::SetBits(dp::kBattleFlags2, 0x01);
    BtlActPerformAction();
}

void BtlRunFollowUps() {
    const uint32_t x = X();
    wram::kPendingFollowUp.Set(wram::kPendingFollowUp.Get() >> 1 | 0x80);
    wram::SetBits(dp::kBattleFlags2, 0x01);
    const EmuByte head = wram::ForCombatant(wram::kFollowUpQueueHead, x);
    uint8_t e = 0;
    for (;;) {
        e = head.Get();
        if ((e & 0x80) != 0) return;
        btl::LoadIndex8(emu::kY, static_cast<uint8_t>(e << 1));
        emu::Clc();
        BtlLoadQueuedAction();
        if (emu::Get<8>(emu::kA) != kScriptEntry) break;
        BtlDropFollowUpHead();
        BtlRunScriptTurn();
    }
    UnlinkHead(head, e);

    const bool perform = dp::kActionCommand.Get() >= kFirstAlwaysPerformed || x >= 8 || PartyFollowUpStands(x);
    if (perform) {
        wram::SetBits(wram::ForCombatant(wram::kUpdateRequest, x).Low(), 0x04);
        BtlActPerformAction();
        BtlRecordPartyAction();
    }
    if (head.Get() != 0xFF) {
        wram::kPendingFollowUp.Set(static_cast<uint8_t>(x));
        return;
    }
    if ((dp::kBattleFlags.Get() & 0x80) != 0) return;
    BtlEndCombatantTurn();
}

void BtlDropFollowUpHead() {
    emu::PushReg<8>(emu::kX);
    emu::Inc<8>(emu::kX);
    BtlDropActionQueueHead();
    btl::PullIndex8(emu::kX);
}

void BtlRunScriptTurn() {
    btl::PushStatus();
    const uint32_t x = X();
    wram::kScriptMode.Set(0);
    const uint16_t own = wram::ForCombatant(wram::kOwnBit, x).Get();
    emu::Put<16>(emu::kA, own);
    const uint16_t gate = wram::kScriptGate1.Get();
    if ((gate & own) != 0) {
        wram::kScriptGate1.Set(gate & ~own);
        if (RestrictedRun(x, own)) wram::kScriptMode.Set(0xFFFF);
        dp::kScriptPointer.Set(wram::ForCombatant(wram::kReactionScript, x).Get());
        dp::kResumePointer.Set(wram::ForCombatant(wram::kReactionScriptResume, x).Get());
        dp::kPauseSection.Word().Set(wram::ForCombatant(wram::kReactionScriptSection, x).Word().Get());
        emu::Clc();
        emu::Put<16>(emu::kA, 0);
        BtlRunCombatantScript();
        wram::ForCombatant(wram::kReactionScriptResume, x).Set(dp::kResumePointer.Get());
        wram::ForCombatant(wram::kReactionScriptSection, x).Set(dp::kScriptSection.Get());
    }
    btl::PullStatus();
}

}  // extern "C"
