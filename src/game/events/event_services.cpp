// Object, party and character arguments and the service steps of event commands.
#include "game/events/event_services.h"

#include "game/battle/item_inventory.h"
#include "game/events/event_script.h"
#include "game/events/flow_commands.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "native/field_mode.h"
#include "wram/events.h"

namespace {

// Turns the object and character arguments of event commands into record offsets and performs
// steps that several commands share. Most routines take their input from the emulated A or Y and
// leave results in A, X or Y, so a caller must set the register first. The offset that
// EvtResolveObjectArgument leaves in Y has the form the slot routines expect. An object's slot is
// recorded twice, in the slot table and in byte +40 of its record, and EvtTakeObjectSlot writes
// both so that EvtFreeObjectSlot can find the entry again.
constexpr uint32_t kFirstListArgument = 0x31;
constexpr uint32_t kNoCharacter = 17;
constexpr uint32_t kCharacterRecordSize = 37;
constexpr uint32_t kRecordPartyByte = 0;
constexpr uint32_t kRecordControl = 21;
constexpr uint32_t kRecordScriptPointer = 28;
constexpr uint32_t kRecordScriptWait = 31;
constexpr uint32_t kRecordObjectSlot = 40;
constexpr uint32_t kCharacterObjects = 16;
constexpr uint32_t kObjectSlotLast = 46;  // byte offset of the 24th entry

uint32_t Record(uint32_t offset) { return wram::kFieldObjectRecords + offset; }

}  // namespace

extern "C" {

void EvtResolveObjectArgument() {
    const uint32_t argument = wram::kEventArgument1.Get();
    if (argument < kFirstListArgument) {
        emu::Put<8>(emu::kA, wram::kFieldObjectRecordSize);
        emu::Put<16>(emu::kY, EvtMultiply(wram::kFieldObjectRecordSize, argument));
        return;
    }
    uint32_t y;
    uint32_t number = kFirstListArgument;
    if (EvtPartyListMember(argument - kFirstListArgument, &y))
        number = EvtDivide(y, wram::kFieldObjectRecordSize);
    else
        y = kEvtNoObject;
    // Later readers of the argument get the object number, not the list position: argument 0x32
    // with offset 123 in entry 1 becomes 3, and Y is 123.
    wram::kEventArgument1.Set(number);
    emu::Put<8>(emu::kA, number);
    emu::Put<16>(emu::kY, y);
}

void EvtResolveCharacterArgument() {
    uint32_t c = wram::kEventArgument1.Get();
    if (c >= kFirstListArgument) {
        uint32_t y;
        // The object number serves directly as the character number: list offset 82 gives 82 / 41
        // = 2, so Y becomes 37 x 2 = 74.
        c = EvtPartyListMember(c - kFirstListArgument, &y) ? EvtDivide(y, wram::kFieldObjectRecordSize) : kNoCharacter;
    }
    emu::Put<8>(emu::kA, kCharacterRecordSize);
    emu::Put<16>(emu::kY, EvtMultiply(kCharacterRecordSize, c));
}

void EvtFindFreePartyOrder() {
    const uint8_t party = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    wram::kScratch1A.Set(party);
    auto taken = [party](uint8_t order) {
        for (uint32_t i = 0; i < kCharacterObjects; ++i) {
            const uint8_t b = EmuMapReadByte(Record(wram::kFieldObjectRecordSize * i) + kRecordPartyByte);
            // Bit 0x40 must be set for a record to count, bits 0-2 are the party and bits 3-4 the
            // order. 0x49 therefore takes order 0x08 in party 1.
            if ((b & 0x40) && (b & 7) == party && (b & 0x18) == order) return true;
        }
        return false;
    };
    uint8_t order = 0;
    // Party 0 gets order 0 without a search; for other parties 0x18 is the answer once the first
    // three are taken.
    if (party != 0) {
        if (!taken(0x00)) order = 0x00;
        else if (!taken(0x08)) order = 0x08;
        else if (!taken(0x10)) order = 0x10;
        else order = 0x18;
    }
    emu::Put<8>(emu::kA, order);
    // The emulated N and Z flags follow the result as they would after a load, so a caller can
    // branch on order 0.
    emu::SetNZ<8>(order);
}

void EvtClearPartySlotsFrom() {
    const uint32_t y = emu::Get<16>(emu::kY);
    for (uint32_t s = 0; s < 4; ++s) {
        if (EmuMapRead16(wram::kPartyObjectSlots + 2 * s) != y) continue;
        // Continues with the same s, so a match in slot 1 empties slots 1, 2 and 3. Without a
        // match no slot changes.
        for (; s < 4; ++s) EmuMapWrite16(wram::kPartyObjectSlots + 2 * s, kEvtNoObject);
        return;
    }
}

void EvtTakeObjectSlot() {
    const uint32_t y = emu::Get<16>(emu::kY);
    // x is a byte offset, two per entry. The search stops at 46 without testing that entry, so the
    // check below must tell a free last entry from a full table.
    uint32_t x = 0;
    while (x < kObjectSlotLast && EmuMapRead16(wram::kObjectSlotList + x) != kEvtEmptyEntry) x += 2;
    emu::Put<16>(emu::kX, x);
    // A full table gives no entry: taking the last one from its holder would let either
    // object's removal free the other's slot.
    if (EmuMapRead16(wram::kObjectSlotList + x) != kEvtEmptyEntry) {
        EmuMapWriteByte(Record(y) + kRecordObjectSlot, kEvtNoObjectSlot);
        return;
    }
    EmuMapWrite16(wram::kObjectSlotList + x, y);
    // The byte offset is stored, not the entry number; at most 46, it cannot be mistaken for
    // kEvtNoObjectSlot.
    EmuMapWriteByte(Record(y) + kRecordObjectSlot, x);
}

void EvtFreeObjectSlot() {
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint32_t x = EmuMapReadByte(Record(y) + kRecordObjectSlot);
    emu::Put<16>(emu::kX, x);
    // An object without an entry holds 0xFF, which fails the range test, so nothing is freed. Odd
    // values are refused because they would straddle two entries. Byte +40 keeps its old value.
    if (x <= kObjectSlotLast && x % 2 == 0) EmuMapWrite16(wram::kObjectSlotList + x, kEvtEmptyEntry);
    emu::Put<16>(emu::kA, 0);
}

void ObjStartActionScript(int n, uint32_t address) {
    const uint32_t record = Record(wram::kFieldObjectRecordSize * (static_cast<uint32_t>(n) & 0xFF));
    EmuMapWriteByte(record + kRecordControl, (EmuMapReadByte(record + kRecordControl) & 0xF0) | 1);
    EmuMapWriteByte(record + kRecordScriptWait, 0);
    // Skips two leading bytes, just as an object command's action script begins after its command
    // and argument bytes.
    const uint32_t script = address + 2;
    EmuMapWriteByte(record + kRecordScriptPointer, script);
    EmuMapWriteByte(record + kRecordScriptPointer + 1, script >> 8);
    EmuMapWriteByte(record + kRecordScriptPointer + 2, script >> 16);
}

void EvtPushReturnPosition() { EvtPushLoopStart(emu::Get<8>(emu::kA)); }

void EvtBackupGameState() {
    AppBackupSramBlocks();
    // Through the work-RAM data port, whose 17-bit address advances with every byte.
    const uint32_t to = wram::kGameStateBackup - kEmuWorkRamBase;
    // The port address must be complete, low byte first here, before the first data byte goes
    // through.
    EmuMapWriteByte(kEmuWramPort + 1, to);
    EmuMapWriteByte(kEmuWramPort + 2, to >> 8);
    EmuMapWriteByte(kEmuWramPort + 3, to >> 16);
    for (uint32_t i = 0; i < wram::kGameStateSize; ++i) {
        EmuMapWriteByte(kEmuWramPort, EmuMapReadByte(wram::kGameBlock + i));
        EmuWriteWramPort();
    }
}

void EvtStartMessageWindow() {
    wram::kMessageWindowState.Set(1);
    emu::CallNative([] { NFldOpenFieldMessage(); });
}

void EvtStopScreenEffectEntries() {
    // Entries are four bytes apart, and only byte 2 of each is cleared.
    for (uint32_t e = 0; e < 4; ++e) EmuMapWriteByte(wram::kMapSprites + 4 * e + 2, 0);
}

void EvtRunOptimumEquipment() {
    // The character is the menu operand byte (the ending reads its start scene from the
    // same byte). The pick builds the party slots itself and leaves a character none of
    // them holds as it is, so the argument goes to it unchecked.
    FldStorePartyBytes();
    FldSaveZeroPage();
    // The data bank register is kept by hand around the native call. The restores run in reverse
    // order of the saves: data bank, zero page, then party bytes.
    const uint8_t dataBank = EmuRead8(EmuRegisterFilePtr + kEmuRegDataBank, 0);
    emu::CallNative([] { BtlSetOptimumEquipment(); });
    EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, dataBank, 0);
    FldRestoreZeroPage();
    FldLoadPartyBytes();
}

}  // extern "C"
