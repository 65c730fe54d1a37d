// The set-up of one formation: the battle's work area cleared and filled, the party, its
// lists and the monsters set up, the arrangement and start gauges decided, and the battle
// display started (or a chained battle's stage display run).
#include <iterator>

#include "game/battle/action_queue.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/combatant_state.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/sound.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

// Cleared to 0 and filled with 0xFF at every set-up.
constexpr uint32_t kClearedFirst = 0x02003A20, kClearedBytes = 1204;
constexpr uint32_t kFilledFirst = 0x02002000, kFilledBytes = 5152;

// Each combatant's own bit (party slots 0-3, monsters 0-5), then the low halves of the
// party slots' magic list bases, 356 bytes apart; moved into work RAM as one block.
constexpr uint16_t kOwnBitsAndListBases[14] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0100, 0x0200, 0x0400,
                                               0x0800, 0x1000, 0x2000, 0x208E, 0x21F2, 0x2356, 0x24BA};
constexpr uint32_t kWorkRamBank = 0x7E0000;

constexpr uint16_t kChainStartFormation = 471;
// The frame byte of the play-time clock, 0 to 60: seeds the battle random index.
constexpr EmuByte kPlayFrameByte{wram::kPlayTimeClock + 3};
constexpr uint32_t kEventBytes = 20;
constexpr uint8_t kEventByteMask = 0x7F;   // the first copy loses bit 7
constexpr uint8_t kBattleEndMask = 0x6E;   // the battle-end copy loses bits 7, 4 and 0

constexpr uint8_t kControlByte = 0xBC;
constexpr uint8_t kMarkedControlByte = 0xBE;
constexpr uint8_t kStartAttackMultiplier = 20;

// Start messages, queued as battle action 0x25 with the message number.
constexpr uint8_t kStartMessageAction = 0x25;
constexpr uint8_t kMessageFirstStrike = 34;
constexpr uint8_t kMessageFromBehind = 35;
constexpr uint8_t kMessageFromSide = 36;
constexpr uint8_t kMessageSurrounded = 37;
constexpr uint8_t kFirstStrike = 0x40;
constexpr uint8_t kNoStartEvents = 0x04;

// A ready member enters with these flag bits and this action queued.
constexpr uint8_t kReadyFlags = 0x28;
constexpr uint8_t kReadyAction = 0x16;

// Graphics commands and the stage display command.
constexpr uint8_t kGfxStartDisplay = 0;
constexpr uint8_t kGfxRunScript = 4;
constexpr uint8_t kStageDisplayCommand = 0x12;

// The constant table, in host storage the block move reaches as a raw host address.
uint32_t ConstantTable() {
    static const uint32_t table = [] {
        const uint32_t raw = EmuArenaAlloc(sizeof kOwnBitsAndListBases);
        for (uint32_t i = 0; i < std::size(kOwnBitsAndListBases); ++i)
            EmuWrite16(raw + 2 * i, kOwnBitsAndListBases[i], 0);
        return raw;
    }();
    return table;
}

void CopyConstantTable() {
    const uint32_t table = ConstantTable();
    emu::Put<16>(kA, sizeof kOwnBitsAndListBases - 1);
    emu::Put<16>(kX, table & 0xFFFF);
    emu::Put<16>(kY, wram::kOwnBit.address & 0xFFFF);
    EmuBlockMoveFromHost(table & 0xFFFF0000u, kWorkRamBank);
}

void Fill(uint32_t first, uint32_t bytes, uint8_t value) {
    for (uint32_t a = first; a < first + bytes; ++a) EmuMapWrite8(a, value);
}

void ClearWorkArea() {
    Fill(kClearedFirst, kClearedBytes, 0x00);
    Fill(kFilledFirst, kFilledBytes, 0xFF);
    for (EmuWord w : {wram::kMonsterBitSetB, wram::kRemovedSet, wram::kSetAsideSet, wram::kCombatantBitSet,
                      dp::kBattleFlags.Word(), dp::kActionFlagsB2.Word()})
        w.Set(0);
}

void CopyEventBytes() {
    for (int i = kEventBytes - 1; i >= 0; --i) EmuMapWrite8(wram::kEventByteCopies + i, EmuMapRead8(wram::kStateBits + i));
}

// Ten draws, monster 5 first: each combatant's random byte, and its control byte.
void SeedCombatantBytes() {
    for (int x = 18; x >= 0; x -= 2) {
        BtlRandom();
        wram::ForCombatant(wram::kTickCounter, x).Set(emu::Get<8>(kA));
        const bool marked = static_cast<uint32_t>(x) == wram::kMeterOwner.Get();
        wram::ForCombatant(wram::kUpdateRequest, x).Low().Set(marked ? kMarkedControlByte : kControlByte);
    }
}

void ReadConfiguration() {
    const uint8_t settings = wram::kBattleSettings.Get();
    if ((settings & 0x80) == 0) wram::kBattleMenuMode.Set(0);
    if ((settings & 0x08) != 0) wram::kWaitForInputOption.Set(wram::kWaitForInputOption.Get() + 1);
    wram::kMonsterTurnScale.Set(255 - 24 * (settings & 0x07));
    if ((wram::kConfigByte1.Get() & 0x80) != 0) wram::kMessageOption.Set(0);
    wram::kInputBusy.Set(0);
}

uint8_t StartMessage() {
    if ((wram::kFormationFlagsByte3.Get() & kNoStartEvents) != 0) return 0;
    const bool firstStrike = (dp::kBattleFlags.Get() & kFirstStrike) != 0;
    switch (wram::kArrangementCode.Get()) {
    case 1: return kMessageFromBehind;
    case 2: return kMessageSurrounded;
    case 3: return firstStrike ? kMessageFirstStrike : kMessageFromSide;
    default: return firstStrike ? kMessageFirstStrike : 0;
    }
}

void QueueStartMessage() {
    const uint8_t message = StartMessage();
    if (message == 0) return;
    emu::LoadImm<8>(kA, kStartMessageAction);
    btl::LoadIndex8(kX, message);
    btl::LoadIndex8(kY, message);
    BtlQueueAction();
}

// Members marked to enter ready start with a full gauge, in the turn runner's ring, with
// their first action queued.
void QueueReadyMembers() {
    for (int x = 6; x >= 0; x -= 2) {
        if ((wram::ForCombatant(wram::kOwnBit, x).Low().Get() & wram::kSuspendedSet.Low().Get()) == 0) continue;
        wram::SetBits(wram::ForCombatant(wram::kCombatantFlags, x), kReadyFlags);
        wram::ForCombatant(wram::kTurnGaugeHigh, x).Set(0);
        btl::LoadIndex8(kX, x);
        BtlAppendRingB();
        wram::kStagedCommand.Set(kReadyAction);
        btl::LoadIndex8(kX, x);
        BtlQueueCombatantAction();
    }
}

void StartDisplay() {
    const uint8_t stage = wram::kStageDisplayValue.Get();
    if (stage == 0xFF) {
        emu::LoadImm<8>(kA, kGfxStartDisplay);
        BtlRunGraphicsCommand();
        return;
    }
    const uint32_t script = wram::kDisplayScript.address;
    EmuMapWrite8(script + 0, kStageDisplayCommand);
    EmuMapWrite8(script + 1, stage);
    EmuMapWrite8(script + 2, 0xFF);
    EmuMapWrite8(script + 3, wram::kMonstersCounted.Get());
    wram::kDisplayScriptEnd.Set(0xFF);
    emu::LoadImm<8>(kA, kGfxRunScript);
    BtlRunGraphicsCommand();
}

}  // namespace

extern "C" {

void BtlSetSetUpBattle() {
    btl::PushStatus();
    ClearWorkArea();
    CopyConstantTable();
    btl::IndexTo8();
    if (wram::kFormationNumber.Get() == kChainStartFormation) wram::kChainedBattleMode.Set(0);
    CopyEventBytes();
    dp::kBtlRandomIndex.Set(static_cast<uint8_t>(kPlayFrameByte.Get() * 4));

    BtlResolveFormation();
    BtlSetAssignPartySlots();
    wram::kBattleFlagByte.Set(wram::kBattleFlagByte.Get() & kEventByteMask);
    wram::kBattleEndFlags.Set(wram::kBattleEndFlags.Get() & kBattleEndMask);
    SeedCombatantBytes();
    BtlSetSetUpParty();
    ReadConfiguration();

    BtlSetBuildItemList();
    BtlSetBuildAbilityLists();
    BtlRefreshMonsterRecords();
    BtlRecalcCombatantRecords();
    BtlRefreshCombatantFlags();
    wram::kAttackMultiplier.Set(kStartAttackMultiplier);
    BtlUpdateCombatantStates();
    BtlRefreshTargetSets();
    BtlChooseArrangement();
    BtlUpdateAllCombatants();
    BtlSetApplyArrangement();
    BtlSetRollStartGauges();

    QueueStartMessage();
    BtlRefreshMonsterRoster();
    BtlSetPublishPartyGauges();
    dp::kTargetMask.Set(0);
    QueueReadyMembers();
    StartDisplay();
    btl::IndexTo8();
    btl::PullStatus();
}

}  // extern "C"
