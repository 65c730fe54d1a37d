// Character level, object and party commands 0x77-0x7F and 0x82: a character raised to
// the party's average level, bits and bytes of object records, the map of a party, the
// return to the marked party, the current party placed on a tile, and a character's name.
#include "game/events/command_operands.h"
#include "game/events/character_commands.h"
#include "game/events/character_levels.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "bridges/port_bridges.h"
#include "store/event_flags.h"
#include "native/object_record.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kCharacterRecordsEnd = 0x250;  // 16 records of 37 bytes
constexpr uint32_t kCharacterObjectsEnd = 0x290;  // 16 object records of 41 bytes
constexpr uint32_t kRecordName = 2;
constexpr uint32_t kRecordLevel = 8;
constexpr uint32_t kRecordHp = 9;
constexpr uint32_t kRecordMaxHp = 11;
constexpr uint32_t kRecordMp = 13;
constexpr uint32_t kRecordMaxMp = 15;
constexpr uint32_t kHoldCommand = 0xFD56C3;  // 0x78 there is skipped with the next bytes
constexpr uint32_t kHoldSkipLength = 6;
constexpr uint32_t kHoldFlagA = 418, kHoldFlagB = 419;
constexpr uint8_t kNameFill = 0xFF;

// The growth range of the maximum-value routines and the party's pixel position share the
// zero-page words named for their other uses.
const EmuWord& kFirstIndex = wram::kMaxHpHalf;
const EmuWord& kEndIndex = wram::kMaxHpQuarter;
const EmuWord& kPixelX = wram::kScratch26;
const EmuWord& kPixelY = wram::kExitDeltaY;

using evtcmd::Argument;

using evtcmd::AdvanceBy;

using evtcmd::ResolveObject;

template <typename Op>
EvtEnd ChangeControl(Op op) {
    const uint32_t y = ResolveObject();
    obj::Set8(y, obj::kControl, op(obj::Get8(y, obj::kControl)));
    return AdvanceBy(2);
}

void CopyRecordWord(uint32_t record, uint32_t to, uint32_t from) {
    EmuMapWrite16(record + to, EmuMapRead16(record + from));
}

}  // namespace

// An argument that names no character gives the offset of a 17th record past the 16; the
// command then changes nothing rather than write there.
EvtEnd EvtCmdRaiseToAverageLevel() {
    EvtAverageCharacterLevel();
    emu::PushReg<8>(emu::kA);
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    if (y >= kCharacterRecordsEnd) {
        emu::Pull<8>(emu::kA);
        return AdvanceBy(2);
    }
    const uint32_t record = wram::kGameBlock + y;
    const uint8_t level = EmuMapReadByte(record + kRecordLevel);
    kFirstIndex.Set(static_cast<uint8_t>(level - 1));
    emu::Pull<8>(emu::kA);
    const uint8_t average = emu::Get<8>(emu::kA);
    if (average >= level) {
        EmuMapWriteByte(record + kRecordLevel, average);
        kEndIndex.Set(static_cast<uint8_t>(average - 1));
        FldAddLevelHpGain();
        FldAddLevelMpGain();
        CopyRecordWord(record, kRecordHp, kRecordMaxHp);
        CopyRecordWord(record, kRecordMp, kRecordMaxMp);
        FldLearnLevelAbilities();
    }
    EvtSetExperienceForLevel();
    return AdvanceBy(2);
}

EvtEnd EvtCmdSetObjectHold() {
    if (static_cast<uint32_t>(EvtGetScriptPointer()) == kHoldCommand && !EvtTestFlag(kHoldFlagA) &&
        !EvtTestFlag(kHoldFlagB))
        return AdvanceBy(kHoldSkipLength);
    return ChangeControl([](uint8_t c) { return static_cast<uint8_t>(c | 0x10); });
}

EvtEnd EvtCmdSetPartyMap() {
    const uint8_t party = Argument(1);
    const uint16_t map = static_cast<uint16_t>(Argument(3) << 8 | Argument(2));
    for (uint32_t y = 0; y != kCharacterObjectsEnd; y += wram::kFieldObjectRecordSize) {
        const uint8_t status = obj::Get8(y, obj::kStatus);
        if ((status & 0x40) && (status & 7) == party) obj::Set16(y, obj::kMap, map);
    }
    return AdvanceBy(4);
}

EvtEnd EvtCmdSetObjectEventBytes() {
    const uint32_t y = ResolveObject();
    for (uint32_t i = 0; i < 3; ++i) obj::Set8(y, obj::kEventAddress + i, Argument(2 + i));
    return AdvanceBy(5);
}

EvtEnd EvtCmdReturnToMarkedParty() {
    EmuClearPartySwitch();
    const uint8_t marked = wram::kContactPreviousParty.Get();
    if (marked != wram::kCurrentParty.Get()) {
        wram::kCurrentParty.Set(static_cast<uint8_t>(marked - 1));
        ObjSwitchActiveParty();
    }
    return AdvanceBy(1);
}

EvtEnd EvtCmdSetObjectBit6() {
    return ChangeControl([](uint8_t c) { return static_cast<uint8_t>(c | 0x40); });
}

EvtEnd EvtCmdClearObjectBit6() {
    return ChangeControl([](uint8_t c) { return static_cast<uint8_t>(c & 0xBF); });
}

EvtEnd EvtCmdPlacePartyOnTile() {
    const uint8_t x = Argument(1), y = Argument(2);
    kPixelX.Set(x * 16u);
    kPixelY.Set(y * 16u);
    wram::kCharacterCounter.Set(0);
    const uint8_t party = wram::kCurrentParty.Get();
    for (uint32_t r = 0; r != kCharacterObjectsEnd; r += wram::kFieldObjectRecordSize) {
        const uint8_t status = obj::Get8(r, obj::kStatus);
        if ((status & 0x40) && (status & 7) == party) {
            // The cell is freed only while it still holds this object (counted 2n).
            const uint32_t cell = obj::Get16(r, obj::kTileX);
            if (ObjGridGet(cell) == wram::kCharacterCounter.Get()) ObjGridSet(cell, 0xFF);
            obj::Set16(r, obj::kX, kPixelX.Get());
            obj::Set16(r, obj::kY, kPixelY.Get());
            obj::Set8(r, obj::kXFraction, 0);
            obj::Set8(r, obj::kYFraction, 0);
            obj::Set8(r, obj::kTileX, x);
            obj::Set8(r, obj::kTileY, y);
        }
        wram::kCharacterCounter.Set(wram::kCharacterCounter.Get() + 2);
    }
    emu::Put<16>(emu::kY, kCharacterObjectsEnd);
    wram::kAfterBattle.Set(1);
    wram::kDestinationTileX.Set(x);
    EmuMapWriteByte(wram::kMapLoadPosition.address, x);
    wram::kDestinationTileY.Set(y);
    wram::kDestinationMapTileY.Set(y);
    wram::kMapLoadPending.Set(1);
    emu::Put<16>(emu::kA, 3);
    return EvtEnd::AdvanceStop;
}

// A name is kept with its trailing fill bytes turned into 0; the first byte is kept as it
// stands. An argument that names no character changes nothing.
EvtEnd EvtCmdNameCharacter() {
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    if (y >= kCharacterRecordsEnd) return AdvanceBy(3);
    const uint32_t x = EvtMultiply(kEvtNameSize, Argument(2));
    emu::Put<16>(emu::kX, x);
    const uint32_t entry = kEvtNameTable + x;
    const uint32_t name = wram::kGameBlock + y + kRecordName;
    uint32_t i = kEvtNameSize - 1;
    for (; i > 0 && EmuMapReadByte(entry + i) == kNameFill; --i) EmuMapWriteByte(name + i, 0);
    for (;; --i) {
        EmuMapWriteByte(name + i, EmuMapReadByte(entry + i));
        if (i == 0) break;
    }
    AppSetDefaultName(Argument(1), Argument(2));
    return AdvanceBy(3);
}

EvtEnd EvtCmdMarkFirstParty() {
    wram::kContactPreviousParty.Set(1);
    return AdvanceBy(1);
}
