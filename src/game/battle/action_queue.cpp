// The battle's action pool and the combatant rings.
#include "game/battle/action_queue.h"

#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/frame_step.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

BtlActionQueueFaults g_faults;
struct {
    bool poolFull, ringFull, brokenList;
} g_said;

void Report(uint32_t& count, bool& said, const char* text) {
    ++count;
    btl::LogOnce(said, text);
}

bool Free(uint8_t link) { return (link & 0x80) != 0; }

// A dropped action uses up the one-shot wait 0 as a queued one would, so it cannot fall on
// the next, unrelated action.
void UseUpNoWaitOnce() { dp::kBattleFlags2.Set(dp::kBattleFlags2.Get() & ~dp::kNextActionWaitsNot); }

uint32_t LinkOf(uint32_t e) { return wram::kActionEntryLinks + e; }

// The queueing routines' common body: a new entry at the end of the list whose head byte
// is at `head`. A full pool drops the action.
void QueueOn(uint32_t head, bool followUp) {
    emu::PushReg<8>(emu::kY);
    btl::PushStatus();
    BtlAllocActionEntry();
    const uint8_t entry = emu::Get<8>(emu::kA);
    if (Free(entry)) {
        UseUpNoWaitOnce();
        btl::PullStatus();
        btl::PullIndex8(emu::kY);
        return;
    }
    emu::Push<8>(entry);
    if (Free(EmuMapRead8(head))) {
        if (followUp) BtlAppendRingC();
        EmuMapWrite8(head, entry);
    }
    emu::Put<8>(emu::kA, EmuMapRead8(head));
    BtlLinkActionEntry();
}

// TXA; PHX; the store at the write index; PLX; INC write index. The 256th unread append
// would make the ring look empty, so it is refused.
void AppendRing(uint32_t ring, EmuByte readIndex, EmuByte writeIndex) {
    const uint8_t x = emu::Get<8>(emu::kX);
    emu::Put<8>(emu::kA, x);
    const uint8_t w = writeIndex.Get();
    const uint8_t next = static_cast<uint8_t>(w + 1);
    btl::LoadIndex8(emu::kX, x);
    if (next == readIndex.Get()) {
        Report(g_faults.ringFull, g_said.ringFull,
               "a combatant ring holds 255 unread combatants; the append is refused");
        return;
    }
    EmuMapWrite8(ring + w, x);
    writeIndex.Set(next);
    emu::SetNZ<8>(next);
}

}  // namespace

extern "C" {

// Entries are handed out from 127 downward.
void BtlAllocActionEntry() {
    emu::PushReg<8>(emu::kX);
    int e = wram::kActionPoolEntries - 1;
    while (e >= 0 && !Free(EmuMapRead8(LinkOf(e)))) --e;
    if (e < 0) {
        Report(g_faults.poolFull, g_said.poolFull, "all 128 action entries are in use; the action is dropped");
        emu::Put<8>(emu::kA, 0xFF);
    } else {
        EmuMapWrite8(LinkOf(e), e);
        emu::Put<8>(emu::kA, e);
    }
    btl::PullIndex8(emu::kX);
}

void BtlLinkActionEntry() {
    // The walk to the tail is bounded: a list holds at most the other 127 entries, and
    // every link on the way must be in use.
    uint32_t tail = emu::Get<8>(emu::kA);
    bool found = false;
    for (uint32_t steps = 0; steps <= wram::kActionPoolEntries; ++steps) {
        const uint8_t link = EmuMapRead8(LinkOf(tail));
        if (Free(link)) break;
        if (link == tail) {
            found = true;
            break;
        }
        tail = link;
    }
    const uint32_t entry = emu::PullRaw<8>();
    if (!found) {
        Report(g_faults.brokenList, g_said.brokenList, "an action list reaches no tail; the action is dropped");
        EmuMapWrite8(LinkOf(entry), 0xFF);
        UseUpNoWaitOnce();
    } else {
        EmuMapWrite8(LinkOf(tail), entry);
        BtlGetActionEntryByte();
        const uint32_t at = 2 * entry;
        EmuMapWrite8(wram::kActionEntryWaits + at, emu::Get<8>(emu::kA));
        EmuMapWrite16(wram::kActionEntryWords + at, wram::kStagedCommand.Word().Get());
        EmuMapWrite16(wram::kActionEntryTargets + at, dp::kTargetMask.Get());
    }
    btl::PullStatus();
    btl::PullIndex8(emu::kY);
}

void BtlQueueAction() {
    wram::kStagedCommand.Set(emu::Get<8>(emu::kA));
    wram::kStagedArgument.Set(emu::Get<8>(emu::kX));
    QueueOn(wram::kGlobalQueueHead.address, false);
}

void BtlQueueCombatantAction() { QueueOn(wram::kActionQueueHead.address + emu::Get<8>(emu::kX), false); }

void BtlQueueFollowUpAction() { QueueOn(wram::kFollowUpQueueHead.address + emu::Get<8>(emu::kX), true); }

void BtlQueueScriptAction() {
    emu::At(dp::kBattleFlags2.address);
    emu::Load<16>(emu::kA);
    emu::Lsr<16>(emu::kA);
    if (emu::Carry())
        BtlQueueFollowUpAction();
    else
        BtlQueueCombatantAction();
}

void BtlAppendRingA() {
    AppendRing(wram::kCombatantRingA, wram::kRingAReadIndex, wram::kRingAWriteIndex);
    emu::Put<8>(emu::kA, 0xFE);
    BtlAndCombatantFlags2();
}

void BtlAppendRingB() { AppendRing(wram::kCombatantRingB, wram::kRingBReadIndex, wram::kRingBWriteIndex); }

void BtlAppendRingC() { AppendRing(wram::kCombatantRingC, wram::kRingCReadIndex, wram::kRingCWriteIndex); }

}  // extern "C"

BtlActionQueueFaults BtlGetActionQueueFaults() { return g_faults; }

void BtlResetActionQueueFaults() {
    g_faults = {};
    g_said = {};
}
