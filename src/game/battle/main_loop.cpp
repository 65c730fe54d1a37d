// The battle: one call runs it from the set-up to the close of the display. Every pass
// lets one battle frame go by and then does at most one unit of work, in a fixed order
// of priority; with nothing to do it asks the outcome check whether the battle is over.
#include <cstdio>

#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/main_loop.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "store/achievements.h"
#include "store/display.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/field_sprites.h"
#include "render/sheet_upload.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kStatusAndBattleBytes = 0x60;  // status words 1 and 2, then 56 battle-wide bytes
constexpr uint32_t kNoneBytes = 0x10;             // 0x2003ED4-0x2003EE3
constexpr uint8_t kEmptyRecord = 0x12;
constexpr uint8_t kBattleDataBank = 0x7E;

// Graphics commands of the passes.
constexpr uint32_t kGfxFrame = 1;
constexpr uint32_t kGfxRedrawWindows = 6;
constexpr uint32_t kGfxClose = 9;

// Outcome answers.
enum : int { kNextPass = 1, kSetUpAgain = 2, kLeave = 3, kCheckAgain = 4 };

struct Ring {
    uint32_t base;
    EmuByte read;
    EmuByte write;
};
constexpr Ring kRingA{wram::kCombatantRingA, wram::kRingAReadIndex, wram::kRingAWriteIndex};
constexpr Ring kRingB{wram::kCombatantRingB, wram::kRingBReadIndex, wram::kRingBWriteIndex};
constexpr Ring kRingC{wram::kCombatantRingC, wram::kRingCReadIndex, wram::kRingCWriteIndex};

// Takes the next combatant from a ring, passing over struck entries (bit 7 set); false
// when the ring is empty. X holds the combatant taken.
bool TakeFromRing(const Ring& ring) {
    for (;;) {
        uint8_t read = ring.read.Get();
        if (read == ring.write.Get()) return false;
        const uint8_t combatant = EmuMapRead8(ring.base + read);
        ring.read.Set(static_cast<uint8_t>(read + 1));
        if ((combatant & 0x80) != 0) continue;
        emu::LoadImm<8>(emu::kA, combatant);
        btl::LoadIndex8(emu::kX, combatant);
        return true;
    }
}

uint32_t X() { return emu::Get<8>(emu::kX); }

void SetDataBank(uint8_t bank) { EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank, 0); }

// 8-bit index registers: the high bytes of X and Y become 0. The battle code takes its
// indexes 8 bits wide by itself; the register file's width bits stay as they are, since
// the native routines the battle calls read X and Y through them and are handed 16-bit
// offsets (record and sheet offsets) by some callers.
void MakeIndexes8Bit() { btl::IndexTo8(); }

void RunGraphics(uint32_t command) {
    emu::LoadImm<8>(emu::kA, command);
    BtlRunGraphicsCommand();
}

// One pass: a battle frame, the party steps, then at most one unit of work. Answers the
// outcome check's answer when it ends the passes (set up again, leave), else 0.
int RunPass() {
    dp::kBtlRandomIndex.Set(static_cast<uint8_t>(dp::kBtlRandomIndex.Get() + 1));
    if (wram::kSpecialTurnCount.Get() == 0) wram::kSpecialTurnCount.Set(0xFF);

    RunGraphics(kGfxFrame);
    BtlApplyPartyItemSlots();
    if (wram::kRedrawSet.Get() != 0) BtlSendCommandMenuUpdates();

    const uint8_t globalHead = wram::kGlobalQueueHead.Get();
    if (globalHead != 0xFF) {
        emu::LoadImm<8>(emu::kA, globalHead);
        BtlRunGlobalQueueAction();
        return 0;
    }

    const uint8_t requests = wram::kTurnControl.Get();
    if ((requests & 0x04) != 0) {
        wram::kTurnControl.Set(requests & ~0x04);
        BtlCancelMarkedPartyActions();
        return 0;
    }

    const uint8_t pendingFollowUp = wram::kPendingFollowUp.Get();
    bool followUp = true;
    if ((pendingFollowUp & 0x80) == 0)
        btl::LoadIndex8(emu::kX, pendingFollowUp);
    else
        followUp = TakeFromRing(kRingC);
    if (followUp) {
        // While the party has no counting member in this formation, follow-ups wait: a
        // combatant taken from the ring is dropped, a pending one stays pending.
        if (wram::kRememberedFormation.Get() == 0x0180 && wram::kPartyCounted.Get() == 0) return 0;
        BtlRunFollowUps();
        return 0;
    }

    const uint8_t gone = wram::kFallenMonsters.Low().Get() & wram::kMonsterBitSet.Low().Get();
    emu::LoadImm<8>(emu::kA, gone);
    if (gone != 0) {
        wram::ClearBits(wram::kMonsterBitSet.Low(), gone);
        return 0;
    }

    const uint8_t flags = dp::kBattleFlags.Get();
    if ((flags & 0x20) != 0) {
        dp::kBattleFlags.Set(flags & ~0x20);
        BtlRefreshMonsterRoster();
        RunGraphics(kGfxRedrawWindows);
    }
    wram::ClearBits(dp::kBattleFlags, 0x04);

    int outcome = BtlSetCheckOutcome(0);
    while (outcome == kCheckAgain) outcome = BtlSetCheckOutcome(1);
    if (outcome == kNextPass) return 0;
    if (outcome == kSetUpAgain || outcome == kLeave) return outcome;

    wram::kScriptGate1.Set(0xFFFF);
    wram::kOpenReactionTargets.Set(0xFFFF);
    wram::ClearBits(dp::kBattleFlags2, 0x01);

    if (TakeFromRing(kRingA)) {
        BtlStartReadyTurn();
        return 0;
    }

    const uint8_t pendingTurn = wram::kPendingTurn.Get();
    if ((pendingTurn & 0x80) == 0) {
        btl::LoadIndex8(emu::kX, pendingTurn);
    } else if (!TakeFromRing(kRingB)) {
        wram::kIdleMarker.Set(0);
        return 0;
    }
    // The renderer's acting slot: the member whose suppressed status bits the end of an
    // effect of this turn gives back.
    GfxSetSuppressedMember(static_cast<int>(X() / 2));
    BtlRunCombatantTurn();
    return 0;
}

}  // namespace

extern "C" {

void BtlPrepareBattleVariables() {
    emu::Put<16>(emu::kA, 0);
    for (uint32_t i = kStatusAndBattleBytes; i-- > 0;) wram::ForCombatant(wram::kStatusWord1, i).Low().Set(0);
    emu::Dec<8>(emu::kA);
    for (uint32_t i = kNoneBytes; i-- > 0;) wram::ForCombatant(wram::kRememberedFormation, i).Low().Set(0xFF);
    btl::LoadIndex8(emu::kX, 0xFF);
    emu::LoadImm<8>(emu::kA, kEmptyRecord);
    wram::kRecord3Action.Low().Set(kEmptyRecord);
    wram::kRecord2Action.Low().Set(kEmptyRecord);
    for (uint8_t& flag : BtlActBoostFlags) flag = 0;
}

void BtlRunBattle() {
    btl::PushStatus();
    BCmdPort().setMode(1);
    MakeIndexes8Bit();
    emu::LoadImm<8>(emu::kA, kBattleDataBank);
    SetDataBank(kBattleDataBank);
    BtlPrepareBattleVariables();

    int outcome = kSetUpAgain;
    while (outcome == kSetUpAgain) {
        BtlSetSetUpBattle();
        BCmdPort().setMode(2);
        do outcome = RunPass();
        while (outcome == 0);
    }

    RunGraphics(kGfxClose);
    btl::PullStatus();
    GfxSetBattleDrawers(0);
    BCmdPort().setMode(0);
    AppAchievementCheckCollections();
    GfxRestoreBattleSheets();
    AppClearTouches();
    GfxResetObjTileImages();
}

}  // extern "C"
