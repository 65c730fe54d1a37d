// The command intake: the battle menu and the touch command interface put every chosen
// command into the command input queue, a ring of four 8-byte records; once per frame the
// intake takes them, releases each member's waiting turn, rewrites the command where the
// battle rules want another command, argument or target mask, and queues it on the
// member's action queue. Also the entry byte of every queued action.
#include "game/battle/frame_step.h"

#include "game/battle/action_queue.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

using namespace wram;
using wram::btl::kBattleFlags2;
using wram::btl::kNextActionWaitsNot;
using wram::btl::kTargetMask;

constexpr uint32_t kRecordSize = 8;
constexpr uint32_t kRecords = 4;
constexpr uint32_t kRingMask = 0x18;  // read positions 0, 8, 16, 24
constexpr uint32_t kPartySlots = 4;

// Offsets in a record.
constexpr uint32_t kSlotByte = 0;
constexpr uint32_t kCommandByte = 1;
constexpr uint32_t kArgumentByte = 2;
constexpr uint32_t kTargetWord = 3;
constexpr uint32_t kSecondArgumentByte = 5;
constexpr uint32_t kSecondTargets = 3;  // added to the record offset: the second target word

constexpr uint32_t kDualCommand = 0x17;  // two actions: command 0x02, then command 0x17
constexpr uint32_t kUnusable = 0xEE;     // an argument that names nothing usable

// Attack records in the ROM image: 14 bytes per attack number; byte 5 is the entry byte.
constexpr uint32_t kAttackEntryBytes = 0x0862BC39;
constexpr uint32_t kAttackRecordSize = 14;

// Argument offsets by command.
struct ArgumentOffset {
    uint8_t command, offset;
};
constexpr ArgumentOffset kArgumentOffsets[5] = {
    {0x19, 0x00}, {0x0C, 0x8B}, {0x1D, 0x83}, {0x0A, 0x5D}, {0x07, 0x55},
};

// Command 0x0F: the argument entered picks the argument queued; 0xFF draws one at random.
constexpr uint8_t kCommand0FArguments[8] = {0x94, 0x94, 0x43, 0xFF, 0x80, 0x7F, 0x81, 0xFE};

// Commands 0x00-0x1F whose entered target mask is dropped: 0x07, 0x0A, 0x10, 0x11, 0x13.
constexpr uint8_t kTargetClearingCommands[4] = {0x80, 0x04, 0x0B, 0x00};

bool ClearsTargets(uint32_t c) { return c < 0x20 && (kTargetClearingCommands[c / 8] >> (c % 8)) & 1; }

EmuByte RecordByte(uint32_t offset) { return EmuByte{kCommandInputQueue + offset}; }

// Byte 3 of entry i of a party member's list.
uint32_t ListEntryByte(uint32_t x, uint32_t i) {
    return EmuMapRead8(0x02000000 + ForCombatant(kListPointer, x).Get() + 4 * i + 3);
}

uint32_t AttackEntryByte(uint32_t a) { return EmuMapRead8(kAttackEntryBytes + kAttackRecordSize * a); }

// A record for slot 4 to 0x7F would name a monster; the writers only store 0-3 or 0xFF.
void DropBadRecord(uint32_t y) {
    static bool said = false;
    ::btl::LogOnce(said, "a command record for no party slot was dropped");
    RecordByte(y + kSlotByte).Set(0xFF);
    kInputReadPosition.Set((y + kRecordSize) & kRingMask);
}

void QueueForMember(uint32_t x, uint32_t y, uint32_t commandWord, bool adjust) {
    emu::Put<16>(emu::kY, y);
    BtlLoadInputTargets();
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kA, commandWord);
    if (adjust) BtlAdjustInputCommand();
    BtlStageInputCommand();
    BtlQueueCombatantAction();
}

}  // namespace

extern "C" {

void BtlTakeCommandInputs() {
    for (uint32_t taken = 0; taken < kRecords; ++taken) {
        const uint32_t y = kInputReadPosition.Get();
        const uint32_t slot = RecordByte(y + kSlotByte).Get();
        if (slot & 0x80) return;
        if (slot >= kPartySlots) {
            DropBadRecord(y);
            continue;
        }
        const uint32_t x = 2 * slot;
        emu::Put<16>(emu::kX, x);
        emu::Put<16>(emu::kY, y);
        BtlAppendRingA();
        emu::Put<8>(emu::kA, 0x7B);  // command request sent and pending turn end here
        BtlAndCombatantFlags();
        RecordByte(y + kSlotByte).Set(0xFF);
        kInputReadPosition.Set((y + kRecordSize) & kRingMask);
        QueueForMember(x, y, RecordByte(y + kCommandByte).Get() | RecordByte(y + kArgumentByte).Get() << 8, true);
        if (RecordByte(y + kCommandByte).Get() == kDualCommand)
            QueueForMember(x, y + kSecondTargets, kDualCommand | RecordByte(y + kSecondArgumentByte).Get() << 8, false);
    }
}

void BtlLoadInputTargets() {
    kTargetMask.Set(EmuWord{kCommandInputQueue + kTargetWord + emu::Get<8>(emu::kY)}.Get());
}

void BtlAdjustInputCommand() {
    const uint32_t x = emu::Get<16>(emu::kX), y = emu::Get<16>(emu::kY);
    const uint32_t member = x & 0xFF;
    const uint32_t word = emu::Get<16>(emu::kA);
    uint32_t c = word & 0xFF, a = word >> 8;
    if (c == kDualCommand) c = 0x02;
    if (c == 0x19) {
        if (a == 0xFF) a = ForCombatant(kDefaultArgument19, member).Get();
        kListEntry0Disabled.Set(kListEntry0Disabled.Get() | ForCombatant(kOwnBit, member).Low().Get());
    }
    if (c == 0x01 || c == 0x08) ForCombatant(kReservedItem, member).Set(a);
    if (c == 0x0F) {
        // The map has eight entries; a larger argument draws a random one.
        uint32_t mapped = a < 8 ? kCommand0FArguments[a] : 0xFF;
        if (a < 2) {
            if (a == 0)
                kTargetMask.Low().Set(0x0F);
            else
                EmuByte{kTargetMask.address + 1}.Set(0x3F);
            kTargetMask.Low().Set(kTargetMask.Low().Get() ^ kOpposingParty.Get());
        }
        if (mapped == 0xFF) {
            BtlActPickRandomAttack();
            mapped = emu::Get<8>(emu::kA);
        }
        a = mapped;
    }
    if (c == 0x13) {
        ForCombatant(kCommand13Kind, member).Set(a);
        kLastKind13.Set(a);
        emu::Put<16>(emu::kY, member);
        BtlPickArgForCommand13();
        a = emu::Get<8>(emu::kA);
    }
    if (c == 0x10) {
        ForCombatant(kModelNumber, member).Set(a);
        emu::Put<16>(emu::kY, member);
        BtlPickArgForCommand10();
        a = emu::Get<8>(emu::kA);
    }
    // Only the arguments 0-7 have a bit in the usable set; a larger one is unusable.
    if (c == 0x0A && (a & 0x80) == 0 && (a >= 8 || ((1u << a) & kAbilityMaskChar5.Get()) == 0)) a = 0xFF;
    for (const ArgumentOffset& o : kArgumentOffsets) {
        if (o.command != c) continue;
        a += o.offset;
        if (a > 0xFF) a = kUnusable;
    }
    if (c == 0x19) {
        emu::Put<16>(emu::kX, x);
        emu::Put<16>(emu::kY, y);
        BtlRandom();
        const uint32_t r = emu::Get<8>(emu::kA);
        if (a == 0x1C && r >= 0xAB) a = 0x22;
        if (a == 0x1E) a = r < 0x49 ? 0x1E : r < 0x92 ? 0x21 : r < 0xDB ? 0x20 : 0x1F;
    }
    if (ClearsTargets(c)) kTargetMask.Set(0);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    emu::Put<16>(emu::kA, c | a << 8);
}

void BtlStageInputCommand() {
    const uint32_t x = emu::Get<8>(emu::kX);
    kStagedCommand.Word().Set(emu::Get<16>(emu::kA));
    if (ForCombatant(kStatusWord1, x).Get() & 0x2002) kTargetMask.Set(0);
}

void BtlGetActionEntryByte() {
    emu::LoadImm<16>(emu::kA, 0);
    const uint32_t flags = kBattleFlags2.Get();
    if (flags & kNextActionWaitsNot) {
        kBattleFlags2.Set(flags & ~kNextActionWaitsNot);
        return;
    }
    const uint32_t x = emu::Get<8>(emu::kX);
    const uint32_t c = kStagedCommand.Get(), a = kStagedArgument.Get();
    uint32_t entry = 0;
    if (c == 0x19) {
        entry = x < 8 ? ListEntryByte(x, 0) : AttackEntryByte(a);
    } else if (c == 0x0C || c == 0x02 || c == kDualCommand) {
        if (x >= 8) {
            entry = AttackEntryByte(a);
        } else {
            const uint32_t i = EmuMapRead8(kArgumentListIndex + a);
            entry = i == 0xFF ? 0 : ListEntryByte(x, i);
        }
    }
    emu::LoadImm<8>(emu::kA, entry);
}

}  // extern "C"
