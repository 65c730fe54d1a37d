// Object and party commands 0x35-0x3F: waiting for an object's action script, bits of an
// object's control byte, the leader's control state, the party slots, and making objects
// present, removing them and moving them into a party.
#include "game/events/command_operands.h"
#include "game/events/character_commands.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "native/object_record.h"
#include "render/sheet_upload.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kFirstListArgument = 0x31;
constexpr uint32_t kCharacterRecordsEnd = 0x250;  // 16 records of 37 bytes
constexpr uint32_t kRecordCharacterByte = 1;      // the character record byte 0x37 sets
constexpr uint32_t kRecordGraphicsSet = 18;
constexpr uint32_t kSheetResetCommand = 0xFDBF1A;
constexpr uint32_t kPartySlots = 4;
constexpr uint8_t kPresent = 0x40;
constexpr uint8_t kShown = 0x80;

using evtcmd::Argument;

using evtcmd::AdvanceBy;

// Y := the record offset of the object argument 1 names (argument 1 rewritten for a
// list member).
using evtcmd::ResolveObject;

uint32_t PartySlot(uint32_t k) { return wram::kPartyObjectSlots + 2 * k; }

// Argument 1 as rewritten names one of the 16 characters.
bool NamesCharacter(uint32_t* party) {
    const uint8_t n = Argument(1);
    *party = wram::kCharacterStatusCopy + n;
    return n < wram::kCharacterRecords;
}

uint32_t Leader() { return wram::kActiveLeader.Get(); }

}  // namespace

EvtEnd EvtCmdWaitForObject() {
    const uint8_t argument = Argument(1);
    uint32_t awaited = argument;
    if (argument >= kFirstListArgument) {
        // The entry's byte offset is formed in 8 bits; the party is not checked here.
        const uint32_t entry = EmuMapRead16(wram::kActiveLeader.address + ((2u * (argument - kFirstListArgument)) & 0xFF));
        awaited = EvtDivide(entry, wram::kFieldObjectRecordSize);
    }
    wram::kAwaitedObject.Set(awaited);
    wram::kEventWaitFlags.Set(0x80);
    return AdvanceBy(2);
}

EvtEnd EvtCmdClearObjectHold() {
    const uint32_t y = ResolveObject();
    obj::Set8(y, obj::kControl, obj::Get8(y, obj::kControl) & 0xEF);
    return AdvanceBy(2);
}

EvtEnd EvtCmdSetObjectAndCharacterByte() {
    const uint8_t value = Argument(2);
    obj::Set8(ResolveObject(), kRecordGraphicsSet, value);
    EvtResolveCharacterArgument();
    const uint32_t character = emu::Get<16>(emu::kY);
    if (character < kCharacterRecordsEnd) EmuMapWriteByte(wram::kGameBlock + character + kRecordCharacterByte, value);
    return AdvanceBy(3);
}

EvtEnd EvtCmdRaiseMapStateByte() {
    if (static_cast<uint32_t>(EvtGetScriptPointer()) == kSheetResetCommand) GfxResetSheetSelection();
    wram::kNewGameClearD.Set(1);
    return AdvanceBy(1);
}

EvtEnd EvtCmdLowerMapStateByte() {
    wram::kNewGameClearD.Set(0);
    return AdvanceBy(1);
}

EvtEnd EvtCmdLeaderControl2() {
    const uint32_t leader = Leader();
    obj::Set8(leader, obj::kControl, 2);
    obj::Set8(leader, obj::kSavedControl, 2);
    return AdvanceBy(1);
}

EvtEnd EvtCmdLeaderControl1() {
    const uint32_t leader = Leader();
    obj::Set8(leader, obj::kControl, 1);
    obj::Set8(leader, obj::kFacing, 2);
    obj::Set8(leader, obj::kSpeedLevel, 2);
    return AdvanceBy(1);
}

EvtEnd EvtCmdSetPartySlots() {
    for (uint32_t k = 1; k < kPartySlots; ++k) EmuMapWrite16(PartySlot(k), kEvtNoObject);
    EmuMapWrite16(PartySlot(0), ResolveObject());
    // An argument with bit 7 set ends the list; the slots after it stay empty.
    for (uint32_t k = 1; k < kPartySlots; ++k) {
        const uint8_t argument = Argument(k + 1);
        if (argument & 0x80) break;
        wram::kEventArgument1.Set(argument);
        EmuMapWrite16(PartySlot(k), ResolveObject());
    }
    wram::kPartyListRebuildPending.Set(1);
    return AdvanceBy(5);
}

EvtEnd EvtCmdMakeObjectPresent() {
    const uint32_t y = ResolveObject();
    const uint8_t status = obj::Get8(y, obj::kStatus);
    if (status & kPresent) return AdvanceBy(2);
    obj::Set8(y, obj::kStatus, (status & 0x3F) | kPresent);
    EvtTakeObjectSlot();
    uint32_t party;
    if (NamesCharacter(&party)) EmuMapWriteByte(party, EmuMapReadByte(party) | kPresent);
    return AdvanceBy(2);
}

EvtEnd EvtCmdRemoveObject() {
    const uint32_t y = ResolveObject();
    const uint8_t status = obj::Get8(y, obj::kStatus);
    if ((status & kPresent) == 0) return AdvanceBy(2);
    obj::Set8(y, obj::kStatus, status & 0x3F);
    obj::Set8(y, obj::kSavedControl, 0);
    EvtFreeObjectSlot();
    emu::Put<16>(emu::kY, y);
    EvtClearPartySlotsFrom();
    ObjGridSet(obj::Get16(y, obj::kTileX), 0xFF);
    uint32_t party;
    if (NamesCharacter(&party)) EmuMapWriteByte(party, EmuMapReadByte(party) & static_cast<uint8_t>(~(kPresent | kShown)));
    return AdvanceBy(2);
}

// The character party bytes hold 16 entries: an object that is no character (argument 1
// of 16 or more after the rewrite) is moved into the party without one, where the game
// would write into the gold and the bytes after the 16.
EvtEnd EvtCmdMoveObjectToParty() {
    FldLoadPartyBytes();
    const uint8_t p = Argument(2);
    emu::Put<8>(emu::kA, p);
    EvtFindFreePartyOrder();
    wram::kScratch1A.Set(p | emu::Get<8>(emu::kA));
    const uint32_t y = ResolveObject();
    const uint8_t status = (obj::Get8(y, obj::kStatus) & 0xE0) | wram::kScratch1A.Get();
    obj::Set8(y, obj::kStatus, status);
    wram::kScratch1A.Set(status);
    obj::Set8(y, obj::kSavedControl, 0);
    emu::Put<16>(emu::kY, y);
    EvtClearPartySlotsFrom();
    uint32_t party;
    if (NamesCharacter(&party)) EmuMapWriteByte(party, status);
    FldUpdatePartyEquipFlags();
    return AdvanceBy(3);
}
