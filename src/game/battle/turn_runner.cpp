// A combatant's turn, one action a call: the head of its action queue is loaded into the
// action in hand, taken out and performed; placeholders are replaced by what the turn
// script or a random attack queues, a replay command by the party's recorded action, and
// a suspending command first sends the combatant through the start ring again.
#include "game/battle/action_queue.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/frame_step.h"
#include "game/battle/main_loop.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "native/battle_native.h"
#include "render/battle_effect_state.h"
#include "render/battle_state.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint8_t kReplayCommand = 0x12;  // also the empty mark of the command records
constexpr uint8_t kSuspendingCommand = 0x16;
constexpr uint8_t kRecordedTwice = 0x17;  // kept in record 2 beside record 1
constexpr uint8_t kPlaceholder = 0x1F;
constexpr uint8_t kFirstRetargeted = 0x1D;  // commands below lose their targets on re-target
// The two limits differ by one: command 0x1D keeps its targets on a re-target but can still be
// recorded or forced, while 0x1E and above escape all three.
constexpr uint8_t kFirstSpecial = 0x1E;     // commands from here are neither recorded nor forced
constexpr uint8_t kAimedCommand = 0x01;
constexpr uint8_t kHoldBits = 0x50;
constexpr uint8_t kCommandRecorded = 0x02;        // command table byte 0
constexpr uint8_t kCommandUsableConfused = 0x04;  // command table byte 0
constexpr uint8_t kEndOfTurnScript = 0x0D;
constexpr uint32_t kGfxPlayScript = 4;

uint32_t X() { return emu::Get<8>(emu::kX); }

// The table has two bytes per command, so command 5 is read at offset 10. This is byte 0, which
// holds the two property bits tested here.
uint8_t CommandTableByte(uint8_t command) { return EmuMapRead8(wram::kRomCommandTable + 2u * command); }

// The command is held in two places, and both must change together because later steps read one or
// the other.
void SetInHandCommand(uint8_t command) {
    dp::kActionCommand.Set(command);
    wram::kPerformedCommand.Word().Low().Set(command);
}

// Status bit 5 of word 1 turns an ordinary command into command 0 against one random
// combatant, taken among the actor's own side only where they count on the other side.
void ForceRandomPlainAttack(uint32_t x) {
    // X is saved around BtlPickRandomBit so that the caller still finds the actor in it.
    emu::PushReg<8>(emu::kX);
    // The cost has just been loaded from the queue entry, so the forced attack must clear it
    // afterwards to be free.
    wram::kMpCost.Set(0);
    // Bit 0 of the mask's byte index is the side: the low byte is the party (X 0-6), the high byte
    // the monsters. For X = 10 the high byte is narrowed and the low byte stays whole.
    const uint32_t side = x >= 8 ? 1 : 0;
    const EmuByte targets{dp::kTargetMask.address + side};
    targets.Set(targets.Get() & EmuByte{wram::kOpposingParty.address + side}.Get());
    wram::kPerformedCommand.Word().Set(0);
    dp::kActionCommand.Word().Set(0);
    emu::Put<16>(emu::kA, dp::kTargetMask.Get());
    BtlPickRandomBit();
    dp::kTargetMask.Set(emu::Get<16>(emu::kA));
    btl::PullIndex8(emu::kX);
}

// A placeholder is replaced now by the script's actions or a random attack.
void ReplacePlaceholder(uint32_t x) {
    // The placeholder leaves the queue before its replacement is queued; otherwise the turn loop
    // would meet it again at the head.
    BtlDropActionQueueHead();
    const bool random = wram::kSpecialBattleMode.Get() != 0 ||
                        (wram::ForCombatant(wram::kPairCBack, x).Get() & 0x80) == 0 ||
                        (wram::ForCombatant(wram::kStatusWord1, x).Get() & 0x3000) != 0;
    if (random)
        BtlQueueRandomMonsterAttack();
    else
        BtlRunTurnScript();
    // If nothing was queued, the turn loop finds an empty queue and goes on with this command in
    // hand instead of the placeholder.
    SetInHandCommand(kReplayCommand);
}

// A suspending command: false when the combatant was parked (suspended and sent through ring A).
bool TakeSuspension(uint32_t x) {
    const uint16_t own = wram::ForCombatant(wram::kOwnBit, x).Get();
    emu::Put<16>(emu::kA, own);
    const uint16_t suspended = wram::kSuspendedSet.Get();
    wram::kSuspendedSet.Set(suspended & ~own);
    // The second visit finds the bit set, clears it and lets the action go ahead. The first visit
    // sets the bit and parks the combatant with its entry still queued, which is how the same
    // command comes back for that second visit.
    if ((suspended & own) != 0) return true;
    wram::kSuspendedSet.Set(suspended | own);
    const EmuByte flags = wram::ForCombatant(wram::kCombatantFlags, x);
    flags.Set((flags.Get() | 0x08) & 0xDF);
    wram::ForCombatant(wram::kWaitGaugeHigh, x).Set(0);
    BtlAppendRingA();
    return false;
}

enum class Taken { kEntry, kHeld };

// Unlinks the head h from X's action queue, unless the combatant is held.
Taken TakeHead(uint32_t x, uint8_t h) {
    const uint8_t next = EmuMapRead8(wram::kActionEntryLinks + h);
    uint8_t newHead = next;
    // A link that points to its own entry marks the end of the queue. Taking that entry empties
    // the queue, so the new head becomes 0xFF.
    if (next == h) {
        wram::ClearBits(dp::kBattleFlags2, 0x80);
        // A special combatant spends one of its turns when it reaches its last entry, not once per
        // action. At zero the owner becomes 0xFF, for nobody. This comes before the hold test, so
        // it does not depend on the entry being unlinked.
        if (x == wram::kSpecialCombatant.Get()) {
            const uint8_t left = static_cast<uint8_t>(wram::kSpecialTurnCount.Get() - 1);
            wram::kSpecialTurnCount.Set(left);
            if (left == 0) wram::kSpecialCombatant.Set(0xFF);
        }
        newHead = 0xFF;
    }
    // Nothing has been unlinked yet, so a held combatant keeps this entry at its queue head.
    if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & kHoldBits) != 0) {
        emu::LoadImm<8>(emu::kA, 0x80);
        BtlOrCombatantFlags2();
        return Taken::kHeld;
    }
    EmuMapWrite8(wram::kActionEntryLinks + h, 0xFF);
    wram::ForCombatant(wram::kActionQueueHead, x).Set(newHead);
    return Taken::kEntry;
}

}  // namespace

extern "C" {

// Performs at most one action for the combatant in X. It returns early when the combatant is
// parked or held, and also when more entries remain; the end-of-turn work waits until the queue is
// empty or an end is requested.
void BtlRunCombatantTurn() {
    const uint32_t x = X();
    // The shift and the OR leave bit 7 set: 6 becomes 0x83. A plain combatant offset is stored
    // further down if this turn has to continue.
    wram::kPendingTurn.Set(wram::kPendingTurn.Get() >> 1 | 0x80);
    SetInHandCommand(kReplayCommand);

    for (;;) {
        const uint8_t h = wram::ForCombatant(wram::kActionQueueHead, x).Get();
        if ((h & 0x80) != 0) break;
        // Y is the entry's offset in the tables of 16-bit words, twice its number; the link table
        // uses the number itself.
        btl::LoadIndex8(emu::kY, static_cast<uint8_t>(h << 1));
        emu::LoadImm<8>(emu::kA, EmuMapRead8(wram::kActionEntryWords + 2u * h));
        emu::CallNative([] { NBtlTakeChosenItem(); });
        emu::CallNative([] { NBtlSelectEffectTarget(0); });
        // The replay rewrites this same entry, so it has to run before the entry is loaded.
        if (emu::Get<8>(emu::kA) == kReplayCommand) BtlReplayRecordedAction();
        // Carry set tells BtlLoadQueuedAction that this load belongs to a turn, which enables the
        // re-target step.
        emu::Sec();
        BtlLoadQueuedAction();
        // This is the command as queued, even when confusion has replaced the one in hand, so
        // placeholders and suspensions are still recognised.
        const uint8_t command = static_cast<uint8_t>(emu::Get<8>(emu::kA));
        if (command == kPlaceholder) {
            ReplacePlaceholder(x);
            continue;
        }
        if (command == kSuspendingCommand && !TakeSuspension(x)) return;
        if (TakeHead(x, h) == Taken::kHeld) return;
        break;
    }

    const EmuByte flags = wram::ForCombatant(wram::kCombatantFlags, x);
    // Bits 0x08 and 0x20 are cleared and 0x40 is set before the action. If 0x08 is found set after
    // it, it was set while the action ran.
    flags.Set((flags.Get() & 0xD7) | 0x40);
    if ((flags.Get() & 0x01) != 0) {
        wram::SetBits(wram::ForCombatant(wram::kUpdateRequest, x), 0x8004);
        BtlActPerformAction();
        BtlRecordPartyAction();
    }
    // Bit 0x80 stays set when the turn continues with another queued action; the end of the turn
    // clears it again.
    wram::SetBits(dp::kBattleFlags, 0xA0);

    const uint8_t requests = wram::kTurnControl.Get();
    // The request is used up here. It ends the turn even if entries are still queued.
    wram::kTurnControl.Set(requests & ~0x10);
    if ((requests & 0x10) == 0 && wram::ForCombatant(wram::kActionQueueHead, x).Get() != 0xFF) {
        wram::kPendingTurn.Set(static_cast<uint8_t>(x));
        return;
    }

    if ((flags.Get() & 0x08) == 0) {
        const uint8_t gauge = wram::ForCombatant(wram::kTurnGaugeHigh, x).Get();
        // The high byte stops at 0xFF, since one more step would wrap it to 0.
        if (gauge != 0xFF) wram::ForCombatant(wram::kTurnGaugeHigh, x).Set(gauge + 1);
    }
    wram::ForCombatant(wram::kCommandValueSum, x).Set(0xFF);
    wram::ForCombatant(wram::kWaitGaugeHigh, x).Set(0);
    wram::ClearBits(dp::kBattleFlags, 0x80);
    BtlEndCombatantTurn();
}

// Y is the entry's word offset, and carry set marks a turn's own load. Targets come first, then
// re-targeting, the cost and the confusion override, each working on what the earlier steps left.
// A returns the queued command, zero-extended to 16 bits.
void BtlLoadQueuedAction() {
    const uint32_t x = X();
    const uint32_t y = emu::Get<8>(emu::kY);
    const bool turnAction = emu::Carry();
    btl::PushStatus();
    dp::kTargetMask.Set(EmuMapRead16(wram::kActionEntryTargets + y));
    const uint16_t word = EmuMapRead16(wram::kActionEntryWords + y);
    emu::Put<16>(emu::kA, word);
    wram::kPerformedCommand.Word().Set(word);
    dp::kActionCommand.Word().Set(word);
    btl::PullStatus();
    const uint8_t queued = static_cast<uint8_t>(word);
    emu::Push<8>(queued);

    if (turnAction && queued < kFirstRetargeted) {
        const uint8_t own = wram::ForCombatant(wram::kOwnBit, x).Low().Get();
        const uint8_t retarget = wram::kPartyBitSet.Low().Get();
        // The combatant's re-target bit serves for one load; its stored targets are dropped and
        // the mask left 0 unless a touch choice replaces it.
        wram::kPartyBitSet.Low().Set(retarget & ~own);
        if ((retarget & own) != 0) {
            dp::kTargetMask.Set(0);
            // The target the player chose on the touch interface stands.
            if (wram::kPerformedCommand.Word().Low().Get() == kAimedCommand && x / 2 < 4 && BCmdPushedTargetMasks[x / 2] != 0)
                dp::kTargetMask.Set(BCmdPushedTargetMasks[x / 2]);
        }
    }
    wram::kMpCost.Set(EmuMapRead8(wram::kActionEntryWaits + y));

    const uint8_t inHand = dp::kActionCommand.Get();
    if ((wram::ForCombatant(wram::kStatusWord1, x).Low().Get() & 0x20) != 0 && inHand < kFirstSpecial &&
        (CommandTableByte(inHand) & kCommandUsableConfused) == 0)
        ForceRandomPlainAttack(x);

    emu::Put<16>(emu::kA, 0);
    emu::Pull<8>(emu::kA);
}

// A suspending command in record 3 takes precedence and is replayed alone. Otherwise record 1
// overwrites the entry at Y, and record 2, unless its command is the empty mark, is queued as a
// further action.
void BtlReplayRecordedAction() {
    const uint32_t y = emu::Get<8>(emu::kY);
    if (wram::kRecord3Action.Low().Get() == kSuspendingCommand) {
        EmuMapWrite16(wram::kActionEntryWords + y, wram::kRecord3Action.Get());
        EmuMapWrite16(wram::kActionEntryTargets + y, wram::kRecord3Targets.Get());
        return;
    }
    EmuMapWrite16(wram::kActionEntryWords + y, wram::kRecord1Action.Get());
    EmuMapWrite16(wram::kActionEntryTargets + y, wram::kRecord1Targets.Get());
    if (wram::kRecord2Action.Low().Get() == kReplayCommand) return;
    wram::kStagedCommand.Word().Set(wram::kRecord2Action.Get());
    dp::kTargetMask.Set(wram::kRecord2Targets.Get());
    wram::SetBits(dp::kBattleFlags2, dp::kNextActionWaitsNot);
    BtlQueueCombatantAction();
}

// Does nothing on an empty queue. The removed entry's link is set to 0xFF, and Y is kept.
void BtlDropActionQueueHead() {
    const EmuByte head = wram::ForCombatant(wram::kActionQueueHead, X());
    const uint8_t e = head.Get();
    if ((e & 0x80) != 0) return;
    emu::PushReg<8>(emu::kY);
    const uint8_t next = EmuMapRead8(wram::kActionEntryLinks + e);
    head.Set(next == e ? 0xFF : next);
    emu::LoadImm<8>(emu::kA, 0xFF);
    EmuMapWrite8(wram::kActionEntryLinks + e, 0xFF);
    btl::PullIndex8(emu::kY);
}

// An ordinary recorded command fills record 1 and empties record 2; command 0x17 fills record 2
// and leaves record 1, so a replay gives both. Both cases empty record 3. Emptying changes just
// the command byte.
void BtlRecordPartyAction() {
    emu::PushReg<8>(emu::kX);
    btl::PushStatus();
    const uint8_t command = wram::kPerformedCommand.Word().Low().Get();
    if (X() < 8 && command < kFirstSpecial && (CommandTableByte(command) & kCommandRecorded) != 0) {
        wram::kRecord3Action.Low().Set(kReplayCommand);
        if (command == kRecordedTwice) {
            wram::kRecord2Action.Set(wram::kPerformedCommand.Word().Get());
            wram::kRecord2Targets.Set(wram::kPerformedTargets.Get());
        } else {
            wram::kRecord2Action.Low().Set(kReplayCommand);
            wram::kRecord1Action.Set(wram::kPerformedCommand.Word().Get());
            wram::kRecord1Targets.Set(wram::kPerformedTargets.Get());
        }
    }
    btl::PullStatus();
    btl::PullIndex8(emu::kX);
}

// Copies the combatant's script position into the shared script variables, runs the script, then
// stores the resume position back so that its next turn continues from there.
void BtlRunTurnScript() {
    const uint32_t x = X();
    wram::kScriptMode.Set(0);
    dp::kScriptPointer.Set(wram::ForCombatant(wram::kTurnScript, x).Get());
    dp::kResumePointer.Set(wram::ForCombatant(wram::kTurnScriptResume, x).Get());
    dp::kPauseSection.Word().Set(wram::ForCombatant(wram::kTurnScriptSection, x).Word().Get());
    emu::Clc();
    BtlRunCombatantScript();
    wram::ForCombatant(wram::kTurnScriptResume, x).Set(dp::kResumePointer.Get());
    wram::ForCombatant(wram::kTurnScriptSection, x).Set(dp::kScriptSection.Get());
}

void BtlEndCombatantTurn() {
    const uint32_t x = X();
    emu::CallNative([] { NBtlResetMonsterImages(); });
    emu::CallNative([] { GfxResetBattlePictureSelectors(); });
    // The touch choice lasts for the whole turn, including several queued actions, and is cleared
    // here so that it cannot aim the next one.
    if (x / 2 < 4) BCmdPushedTargetMasks[x / 2] = 0;
    wram::kDisplayScript.Set(kEndOfTurnScript);
    // 0xFF ends the one-entry display script before the graphics command plays it.
    wram::kDisplayScriptEnd.Set(0xFF);
    emu::LoadImm<8>(emu::kA, kGfxPlayScript);
    BtlRunGraphicsCommand();
}

}  // extern "C"
