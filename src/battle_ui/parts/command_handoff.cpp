// The hand-off of chosen commands into the game's command ring: four 8-byte records that
// the battle logic's intake takes once per battle frame, starting at its read position and
// stopping at the first record whose slot byte is 0xFF.
//
// A command is written into the first empty record counted from the reader's position, so
// the intake always reaches it. Writing at an index of our own would overwrite a command
// the intake has not taken yet, or leave one behind an empty record where the intake never
// looks. When all four records are full the command waits here, in order, and is written
// at the next push or at the manager's next update.
#include <cstdint>
#include <deque>

#include "battle_ui/parts/battle_views.h"
#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "render/battle_state.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kRecordSize = 8;
constexpr uint32_t kRecords = 4;
constexpr uint32_t kEmptySlot = 0xFF;
constexpr uint32_t kEscapeButtons = 0x30;
// Phantom-beast order of the ROM image, one byte per beast.
constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr int kStatusKeepsDefending = 0x2000;

struct Record {
    uint8_t bytes[kRecordSize];
};

std::deque<Record>& Waiting() {
    static std::deque<Record> waiting;
    return waiting;
}

uint32_t RecordAddress(uint32_t w) { return wram::kCommandInputQueue + kRecordSize * w; }

// The first empty record from the reader's position on, or kRecords when all are full.
uint32_t FirstFreeRecord() {
    const uint32_t read = (wram::kInputReadPosition.Get() / kRecordSize) % kRecords;
    for (uint32_t i = 0; i < kRecords; ++i) {
        const uint32_t w = (read + i) % kRecords;
        if (EmuMapRead8(RecordAddress(w)) == kEmptySlot) return w;
    }
    return kRecords;
}

void Flush() {
    auto& waiting = Waiting();
    while (!waiting.empty()) {
        const uint32_t w = FirstFreeRecord();
        if (w == kRecords) return;
        // The slot byte goes last: the record is whole before it stops counting as empty.
        const Record& r = waiting.front();
        for (uint32_t i = kRecordSize; i-- > 0;) EmuMapWrite8(RecordAddress(w) + i, r.bytes[i]);
        waiting.pop_front();
    }
}

// Commands that act while the member stands defended: a member whose status keeps it so
// defends instead; any other has its guarding status bits set aside for the action.
bool IsGuardedCommand(int command, int argument) {
    if (command == 9) return true;
    if (command == 12 && argument == 19) return true;
    if (command == 1 && argument == 252) return true;
    return command == 25 && EmuMapRead8(kBeastOrder + (static_cast<uint32_t>(argument) & 0xFF)) - 1 == 15;
}

uint8_t Lo(int v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t Hi(int v) { return static_cast<uint8_t>(v >> 8 & 0xFF); }

}  // namespace

void BCmdPushCommand(int slot, int command, int argument, int mask, int value, int extra) {
    if (slot < 0 || slot > 3) return;
    if (IsGuardedCommand(command, argument)) {
        if (GfxReadBattlerStatus(0, slot) & kStatusKeepsDefending) {
            command = 21;
            argument = 0;
        } else {
            GfxSuppressBattlerStatusBits(slot, 1);
        }
    }
    Waiting().push_back(Record{{Lo(slot), Lo(command), Lo(argument), Lo(mask), Hi(mask), Lo(value), Lo(extra), Hi(extra)}});
    BCmdPushedTargetMasks[slot] = static_cast<uint16_t>(mask);
    Flush();
}

void BCmdFlushPendingCommands() { Flush(); }

int BCmdPendingCommandCount() { return static_cast<int>(Waiting().size()); }

// A new battle starts with a fresh ring: commands still waiting belong to the last one.
void BCmdResetCommandQueue() { Waiting().clear(); }

void BCmdSetEscapeHeld() { wram::btl::kBattlePadB.Set(wram::btl::kBattlePadB.Get() | kEscapeButtons); }

void BCmdWriteBusy(int busy) { wram::kInputBusy.Set(busy != 0 ? 1 : 0); }
