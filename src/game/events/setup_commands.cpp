// Character and object set-up commands 0x40-0x47: a character from the game's start data
// at the party's level, showing and hiding objects, bits of an object's graphics and kind
// bytes, the current party and the party's objects.
#include "game/events/command_operands.h"
#include "game/events/character_commands.h"
#include "game/events/character_levels.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "machine/cpu_ops.h"
#include "store/event_flags.h"
#include "native/map_patches.h"
#include "native/object_record.h"
#include "wram/events.h"

namespace {

// Byte offsets into one character record. HP, MP and their bases are 16-bit values with the low
// byte first, so each also takes up the next offset.
constexpr uint32_t kRecordStartIndex = 0x00;
constexpr uint32_t kRecordLevel = 0x08;
constexpr uint32_t kRecordHp = 0x09;
constexpr uint32_t kRecordHpBase = 0x0B;
constexpr uint32_t kRecordMp = 0x0D;
constexpr uint32_t kRecordMpBase = 0x0F;
constexpr uint32_t kRecordBeast = 0x1E;
constexpr uint8_t kNoBeast = 0xFF;
constexpr uint8_t kTopLevel = 99;
// Start-data level adjustment, chosen by bits 2-3 of the entry's byte 21.
constexpr int8_t kLevelAdjustments[4] = {0, 2, 5, -3};

constexpr uint32_t kMapBlockCommand = 0xFA7180;   // 0x41 there first patches a map block
constexpr uint32_t kFlagSkipCommand = 0xFD565E;   // 0x41 there is skipped with the next bytes
constexpr uint32_t kFlagSkipLength = 8;
constexpr uint32_t kSkipFlagA = 0x1A2, kSkipFlagB = 0x1A3;

constexpr uint8_t kPresent = 0x40;
constexpr uint8_t kShown = 0x80;

using evtcmd::Argument;

using evtcmd::AdvanceBy;

using evtcmd::ResolveObject;

// The character party byte of argument 1 as rewritten, when it names one of the 16.
bool CharacterPartyByte(uint32_t* address) {
    // Read this only after ResolveObject or EvtResolveCharacterArgument, which may rewrite
    // argument 1. The address is formed even for a number out of range, so callers use it only on
    // a true result.
    const uint8_t n = Argument(1);
    *address = wram::kCharacterStatusCopy + n;
    return n < wram::kCharacterRecords;
}

void CopyRecordWord(uint32_t record, uint32_t to, uint32_t from) {
    EmuMapWriteByte(record + to, EmuMapReadByte(record + from));
    EmuMapWriteByte(record + to + 1, EmuMapReadByte(record + from + 1));
}

}  // namespace

// Fills the record from the start-data entry, settles the level, derives HP, MP and experience
// from it, and finally resets the object. The level has to be stored before the helpers that
// depend on it run.
EvtEnd EvtCmdSetUpCharacter() {
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint8_t entryNumber = Argument(2);
    const uint32_t x = EvtMultiply(kEvtStartDataSize, entryNumber);
    emu::Put<16>(emu::kX, x);
    const uint32_t entry = kEvtStartData + x;
    const uint32_t record = wram::kGameBlock + y;
    // Entry bytes 2-9 fill record bytes 0x16-0x1D and entry bytes 15-20 fill 0x1F-0x24, the end of
    // the 37-byte record. Byte 0x1E between them has no source in the entry and is set to 0xFF.
    for (uint32_t i = 0; i < 8; ++i) EmuMapWriteByte(record + 0x16 + i, EmuMapReadByte(entry + 2 + i));
    EmuMapWriteByte(record + kRecordBeast, kNoBeast);
    for (uint32_t i = 0; i < 6; ++i) EmuMapWriteByte(record + 0x1F + i, EmuMapReadByte(entry + 15 + i));
    EmuMapWriteByte(record + kRecordHpBase, EmuMapReadByte(entry + 0));
    EmuMapWriteByte(record + kRecordMpBase, EmuMapReadByte(entry + 1));
    // The entry gives each base as a single byte, so the high bytes are cleared or a former value
    // would remain in them.
    EmuMapWriteByte(record + kRecordHpBase + 1, 0);
    EmuMapWriteByte(record + kRecordMpBase + 1, 0);

    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    EmuMapWriteByte(record + kRecordStartIndex, entryNumber);
    EvtAverageCharacterLevel();
    // Pulled in the reverse order of the pushes, giving back the record offset in Y and the entry
    // offset in X.
    emu::Pull<16>(emu::kY);
    emu::Pull<16>(emu::kX);
    EmuMapWriteByte(record + kRecordLevel, emu::Get<8>(emu::kA));

    // The adjusted level is taken in 8 bits: a wrap below 1 reads as negative.
    const int8_t d = kLevelAdjustments[(EmuMapReadByte(entry + 21) & 0x0C) >> 2];
    uint8_t level = static_cast<uint8_t>(d + EmuMapReadByte(record + kRecordLevel));
    // With adjustment -3, level 2 gives 0xFF and level 3 gives 0, and both become 1. With +5,
    // level 98 gives 103 and is cut to 99.
    if (level == 0 || (level & 0x80)) level = 1;
    if (level >= kTopLevel) level = kTopLevel;
    EmuMapWriteByte(record + kRecordLevel, level);

    EvtSetBaseHpForLevel();
    // Copied after the call, so current HP starts equal to the base the call leaves; MP follows
    // the same order.
    CopyRecordWord(record, kRecordHp, kRecordHpBase);
    EvtSetBaseMpForLevel();
    CopyRecordWord(record, kRecordMp, kRecordMpBase);
    EvtSetExperienceForLevel();

    // X carries the record offset across ResolveObject, which uses Y for the object, and it goes
    // back into Y for FldLearnLevelAbilities.
    emu::Put<16>(emu::kX, y);
    const uint32_t object = ResolveObject();
    obj::Set8(object, obj::kControl, (obj::Get8(object, obj::kControl) & 0xF0) | 1);
    obj::Set8(object, obj::kBehaviour, obj::Get8(object, obj::kBehaviour) | 1);
    // Clears the present and shown bits, so EvtCmdShowObject has no effect on this object until
    // its present bit is set again.
    obj::Set8(object, obj::kStatus, 0);
    emu::Put<16>(emu::kY, emu::Get<16>(emu::kX));
    FldLearnLevelAbilities();
    return AdvanceBy(3);
}

EvtEnd EvtCmdShowObject() {
    const uint32_t command = static_cast<uint32_t>(EvtGetScriptPointer());
    if (command == kMapBlockCommand) EvtPatchMapBlock(0x1B, 0x26, 2, 1);
    // With both flags clear, the script moves 8 bytes on: this command's 2 and the 6 after it.
    if (command == kFlagSkipCommand && !EvtTestFlag(kSkipFlagA) && !EvtTestFlag(kSkipFlagB))
        return AdvanceBy(kFlagSkipLength);
    const uint32_t y = ResolveObject();
    const uint8_t status = obj::Get8(y, obj::kStatus);
    if ((status & kPresent) == 0 || (status & kShown) != 0) return AdvanceBy(2);
    obj::Set8(y, obj::kStatus, status | kShown);
    // Bits 4-5 are forced to the value 2 and the rest kept: 0x31 becomes 0x21.
    obj::Set8(y, obj::kUpperAttribute, (obj::Get8(y, obj::kUpperAttribute) & 0xCF) | 0x20);
    obj::Set8(y, obj::kLowerAttribute, (obj::Get8(y, obj::kLowerAttribute) & 0xCF) | 0x20);
    uint32_t party;
    if (CharacterPartyByte(&party)) EmuMapWriteByte(party, EmuMapReadByte(party) | kShown);
    return AdvanceBy(2);
}

// The present bit stays set, unlike in EvtCmdRemoveObject, so the object can be shown again later.
EvtEnd EvtCmdHideObject() {
    const uint32_t y = ResolveObject();
    obj::Set8(y, obj::kStatus, obj::Get8(y, obj::kStatus) & 0x7F);
    obj::Set8(y, obj::kSavedControl, 0);
    ObjGridSet(obj::Get16(y, obj::kTileX), 0xFF);
    obj::Set8(y, obj::kControl, obj::Get8(y, obj::kControl) & 0xF0);
    uint32_t party;
    if (CharacterPartyByte(&party)) EmuMapWriteByte(party, EmuMapReadByte(party) & 0x7F);
    return AdvanceBy(2);
}

EvtEnd EvtCmdSetObjectPalette() {
    const uint32_t y = ResolveObject();
    wram::kScratch1A.Set((Argument(2) * 2) & 0xFF);
    const uint8_t bits = wram::kScratch1A.Get();
    // The doubled argument lands in bits 1-3, which 0xF1 has cleared: argument 5 gives 0x0A and
    // turns 0x27 into 0x2B.
    obj::Set8(y, obj::kUpperAttribute, (obj::Get8(y, obj::kUpperAttribute) & 0xF1) | bits);
    obj::Set8(y, obj::kLowerAttribute, (obj::Get8(y, obj::kLowerAttribute) & 0xF1) | bits);
    return AdvanceBy(3);
}

EvtEnd EvtCmdSetObjectKind() {
    const uint32_t y = ResolveObject();
    wram::kScratch1A.Set(Argument(2) & 0xE0);
    // Only bits 5-7 are replaced, so bit 0, which EvtCmdSetUpCharacter sets, survives.
    obj::Set8(y, obj::kBehaviour, (obj::Get8(y, obj::kBehaviour) & 0x1F) | wram::kScratch1A.Get());
    return AdvanceBy(3);
}

EvtEnd EvtCmdRequestPartyRebuild() {
    wram::kPartyListRebuildPending.Set(1);
    return AdvanceBy(1);
}

EvtEnd EvtCmdSetCurrentParty() {
    wram::kCurrentParty.Set(Argument(1));
    // The slots hold object offsets of the former party, so all four are emptied. No rebuild is
    // requested here; EvtCmdRequestPartyRebuild does that.
    for (uint32_t k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, kEvtNoObject);
    return AdvanceBy(2);
}

EvtEnd EvtCmdRefreshPartyObjects() {
    // The refresh comes first, so the store that follows works on the state it leaves.
    ObjRefreshPartyObjects();
    FldStorePartyBytes();
    return AdvanceBy(1);
}
