// The action performer: one action from its reset to its reactions, the display script
// the action builds, and the combatants it brings in or takes out.
#include "game/battle/action_queue.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/frame_step.h"
#include "game/battle/main_loop.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "render/battle_state.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;
using wram::ForCombatant;

// The last record offset of the 256-byte script: 63 records and the end record fit, a
// 65th record would wrap to the start and blank the script.
constexpr uint8_t kLastRecordOffset = 252;
constexpr uint8_t kEndOfScript = 0xFF;
constexpr uint8_t kPlayScript = 4;  // graphics command
constexpr uint8_t kReactionCommand = 0x1F;
// Attacker numbers (index / 2) that name a combatant.
constexpr uint8_t kCombatantCount = 10;

uint32_t g_droppedRecords;
bool g_saidDropped;

uint16_t OwnBit(uint32_t x) { return ForCombatant(wram::kOwnBit, x).Get(); }
uint8_t FlagsOf(uint32_t x) { return ForCombatant(wram::kCombatantFlags, x).Get(); }
uint8_t Status2High(uint32_t x) { return EmuMapRead8(wram::kStatusWord2.address + 1 + x); }

// The action staged in 0x02003A7A/0x02003A7B goes to the end of X's own action list.
void QueueOwnAction(uint32_t x, uint8_t command, uint8_t argument) {
    wram::kStagedCommand.Set(command);
    wram::kStagedArgument.Set(argument);
    btl::LoadIndex8(kX, x);
    BtlQueueFollowUpAction();
}

// The two combatant-set passes: each combatant whose bit leaves `set` gets `step`.
template <typename Step>
void ForEachLeaving(EmuWord set, Step step) {
    for (int x = 18; x >= 0; x -= 2) {
        const uint16_t own = OwnBit(x);
        const uint16_t before = set.Get();
        set.Set(before & ~own);
        if (before & own) step(static_cast<uint32_t>(x), own);
    }
}

// The attacker that a combatant reacts to, from the byte recorded during this action:
// its index, or -1 when none was recorded or the number names no combatant.
int RecordedAttacker(uint32_t x) {
    const uint8_t r = ForCombatant(wram::kRecordedAttacker, x).Get();
    if (!(r & 0x80)) return -1;
    const uint8_t number = r & 0x7F;
    if (number >= kCombatantCount) return -1;
    return 2 * number;
}

// A character who counters only in its own way: a party attacker of character 8 or 12
// with the status bit 12 of its second word, met by a target with bit 14 of its flags.
bool CountersOnlyItsOwnWay(uint32_t x, uint32_t j) {
    int flags = 0, status = 0, character = -1;
    emu::CallNative([&] { flags = GfxReadCombatantWord(0, static_cast<int>(x / 2)); });
    if (!(flags & 0x4000)) return false;
    emu::CallNative([&] { status = GfxReadBattlerStatus(1, static_cast<int>(j / 2)); });
    if (!(status & 0x1000)) return false;
    emu::CallNative([&] { character = GfxGetMemberCharacterNumber(static_cast<int>(j / 2)); });
    return character == 8 || character == 12;
}

}  // namespace

extern "C" {

void BtlActPerformAction() {
    emu::PushReg<8>(kX);
    btl::PushStatus();
    BtlResetActionRecords();
    dp::kBattleFlags.Set(dp::kBattleFlags.Get() | 0x10);
    dp::kActionB4.Set(6);
    dp::kActionBD.Set(0);
    wram::kFollowUpAttack.Set(0);
    wram::kActionScratchEC9.Set(0);
    wram::kRepeatGrants.Set(0);
    const uint32_t actor = emu::Get<8>(kX);
    btl::LoadIndex8(kY, actor);
    dp::kActionFlagsB2.Set(0xFF);
    dp::kActionFlagsB3.Set(0xFF);
    for (uint32_t i = 0; i < wram::kActionSlotCount; ++i) EmuMapWrite8(wram::kAttackRecordNumber.address + i, 0xFF);
    // The re-application's repeat count is no per-action byte of its own; a count left
    // over from an earlier action would stop every later attack before its targets.
    wram::kReapplyRepeatCount.Set(0xFF);

    // A command number of 128 or more would wrap in the shift; it is no command either.
    const uint8_t command = dp::kActionCommand.Get();
    btl::LoadIndex8(kX, command < 0x80 ? command * 2 : 0xFE);
    emu::Clc();
    BtlActRunCommand();

    wram::kStatsOverride.Set(0xFF);
    emu::Put<8>(kA, kEndOfScript);
    BtlActQueueDisplayByte();
    BtlRefreshCombatantFlags();
    BtlActQueueReactions();
    BtlActDropIdleMonsterBits();
    emu::Put<8>(kA, kPlayScript);
    BtlRunGraphicsCommand();
    BtlRefreshTargetSets();
    BtlActBringInCombatants();
    BtlUpdateCombatantStates();
    BtlActTakeOutCombatants();
    BtlRunPendingPartyEvents();
    btl::PullStatus();
    btl::PullIndex8(kX);
}

void BtlActQueueDisplayEntry() {
    uint8_t offset = wram::kDisplayScriptOffset.Get();
    const bool end = wram::kStagedDisplayCommand.Get() == kEndOfScript;
    if (offset >= kLastRecordOffset) {
        if (!end) {
            ++g_droppedRecords;
            btl::LogOnce(g_saidDropped, "an action queued more than 63 display records; the rest are dropped");
            return;
        }
        offset = kLastRecordOffset;  // the end record always goes in, and never wraps
    }
    const uint32_t at = wram::kDisplayScript.address + offset;
    EmuMapWrite16(at, wram::kStagedDisplayCommand.Word().Get());
    EmuMapWrite16(at + 2, wram::kStagedDisplayParam2.Get());
    wram::kDisplayScriptOffset.Set(offset == kLastRecordOffset ? offset : offset + 4);
}

void BtlActQueueDisplayWord() {
    wram::kStagedDisplayCommand.Word().Set(emu::Get<16>(kA));
    BtlActQueueDisplayEntry();
}

void BtlActQueueDisplayByte() {
    wram::kStagedDisplayCommand.Set(emu::Get<8>(kA));
    BtlActQueueDisplayEntry();
}

void BtlActQueueDisplayWordKeepFlags() {
    btl::PushStatus();
    BtlActQueueDisplayWord();
    btl::PullStatus();
}

void BtlActDropIdleMonsterBits() {
    for (uint32_t x = 18; x >= 8; x -= 2) {
        const uint8_t bit = static_cast<uint8_t>(1u << ((x - 8) / 2));
        btl::LoadIndex8(kX, x);
        if (!(wram::kFallenMonsters.Low().Get() & bit)) continue;
        const bool idle = (Status2High(x) & 0x20) || (ForCombatant(wram::kTurnFlags, x).Get() & 0x80) ||
                          ForCombatant(wram::kFollowUpQueueHead, x).Get() == 0xFF;
        if (idle) wram::kMonsterBitSet.Low().Set(wram::kMonsterBitSet.Low().Get() & ~bit);
    }
}

void BtlActBringInCombatants() {
    ForEachLeaving(wram::kSetAsideSet, [](uint32_t x, uint16_t own) {
        wram::kMonsterBitSet.Low().Set(wram::kMonsterBitSet.Low().Get() | (own >> 8));
        btl::LoadIndex8(kX, x);
        emu::Put<8>(kA, 0x01);
        BtlOrCombatantFlags();
        const EmuByte status = ForCombatant(wram::kStatusWord1, x).Low();
        status.Set(status.Get() & 0x1D);
        EmuMapWrite8(wram::kStatusWord2.address + 1 + x, Status2High(x) & ~0x20);
        btl::LoadIndex8(kX, x);
        BtlQueueImmediateTurn();
    });
}

void BtlActTakeOutCombatants() {
    ForEachLeaving(wram::kRemovedSet, [](uint32_t x, uint16_t own) {
        wram::kMonsterBitSet.Low().Set(wram::kMonsterBitSet.Low().Get() & ~(own >> 8));
        btl::LoadIndex8(kX, x);
        emu::Put<8>(kA, 0xFE);
        BtlAndCombatantFlags();
        EmuMapWrite8(wram::kStatusWord2.address + 1 + x, Status2High(x) | 0x20);
        btl::LoadIndex8(kX, x);
        BtlDropCombatantPartners();
    });
}

void BtlActQueueReactions() {
    for (int xi = 18; xi >= 0; xi -= 2) {
        const uint32_t x = static_cast<uint32_t>(xi);
        btl::LoadIndex8(kX, x);
        if (!(FlagsOf(x) & 0x01) || wram::kReactionPassEnabled.Get() == 0) continue;
        dp::kTargetMask.Set(0);
        const int j = RecordedAttacker(x);
        if (j >= 0) {
            dp::kScratchWord.Low().Set(j);
            if (static_cast<uint32_t>(j) != x && !CountersOnlyItsOwnWay(x, j)) {
                dp::kTargetMask.Set(OwnBit(j));
                wram::kOpenReactionTargets.Set(wram::kOpenReactionTargets.Get() & ~OwnBit(x));
            }
        }
        const bool forced = (OwnBit(x) & wram::kTurnMarkSet.Get()) != 0;
        if (!forced && ((dp::kBattleFlags2.Get() & 0x01) || dp::kTargetMask.Get() == 0)) continue;
        if (!(ForCombatant(wram::kReactionBlock, x).Get() & 0x80) &&
            (ForCombatant(wram::kFollowUpQueueHead, x).Get() & 0x80)) {
            wram::kStagedCommand.Set(kReactionCommand);  // with the argument byte left there
            btl::LoadIndex8(kX, x);
            BtlQueueFollowUpAction();
            continue;
        }
        if (x < 8 && (wram::kAttackFlags1.Get() & 0x01)) {
            btl::LoadIndex8(kX, x);
            BtlActQueuePartyReaction();
        }
    }
}

void BtlActQueuePartyReaction() {
    const uint32_t x = emu::Get<8>(kX);
    if (ForCombatant(wram::kTurnFlags, x).Get() & 0x01) {
        QueueOwnAction(x, 7, 0x56);
        return;
    }
    if (dp::kTargetMask.Get() >> 8 == 0) return;
    if (x == wram::kSingledOutCombatant.Get()) {
        BtlRandom();
        const uint8_t r = emu::Get<8>(kA);
        if (r & 0x01) {
            QueueOwnAction(x, 2, 0xFC + ((r >> 1) & 1));
            return;
        }
    }
    if ((wram::kReactionSuppressed.Get() & OwnBit(x)) || !(ForCombatant(wram::kStatBits.Low(), x).Get() & 0x02)) return;
    BtlRandom();
    if (emu::Get<8>(kA) >= 0xC0) return;
    emu::Push<16>(0xA0CA);
    emu::Push<16>(0x3211);
    btl::LoadIndex8(kY, x);
    BtlLacksStatus();
    if (!emu::Carry()) return;
    QueueOwnAction(x, 0, 0);
}

}  // extern "C"

uint32_t BtlActGetDroppedDisplayRecords() { return g_droppedRecords; }

void BtlActResetDroppedDisplayRecords() {
    g_droppedRecords = 0;
    g_saidDropped = false;
}
