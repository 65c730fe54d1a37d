// Which characters fight in the four party slots, and what each occupied slot takes from
// its character's record: presence, row bit, character bit, record offset and the display
// record the battle display draws the figure from.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/host.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

constexpr uint32_t kRecordSize = 37;
constexpr uint32_t kRecordCount = 16;
constexpr uint8_t kEmpty = 0xFF;
constexpr uint8_t kNotPresent = 0x80;
constexpr uint8_t kMonstersRule = 0x40;
constexpr uint8_t kIdBits = 0x3F;
// Character ids from this one on have no bit of their own in the items' equip masks.
constexpr uint8_t kFirstIdWithoutBit = 14;

// The formations fought by one character alone, and where that character's id is kept.
constexpr uint16_t kLoneFighterFormations[] = {574, 575};
// The chained battle's line-up: character record numbers in order, 0xFF used or empty.
// Its entry 3 is also the lone fighter's id.
constexpr uint32_t kLineUp = wram::kMenuExitCode.address;
constexpr uint32_t kLineUpEntries = 12;
constexpr EmuByte kLoneFighterId{kLineUp + 3};

// Special party records: 24 bytes; bit 7 of byte 0 empties the party first; four 5-byte
// entries from byte 4 (id with its flag bits, display byte, AI script number - 256).
constexpr uint32_t kSpecialParties = 0x0879F600;
constexpr uint32_t kSpecialPartySize = 24;
constexpr uint32_t kSpecialEntryFirst = 4;
constexpr uint32_t kSpecialEntrySize = 5;
constexpr uint32_t kSpecialEntries = 4;
constexpr uint8_t kGuestRecord = 10;

// Game flags: bit 3 keeps a guest out.
constexpr uint8_t kNoGuestFlag = 0x08;
constexpr uint8_t kGuestMayJoin = 0x01;
constexpr uint8_t kApplySpecialParty = 0x80;

// Display record bytes.
constexpr uint32_t kDisplayFigure = 0;
constexpr uint32_t kDisplayRecordWords = 1;  // bytes 1-6 from record bytes 2-7
constexpr uint32_t kDisplayCharacter = 24;
constexpr uint32_t kRecordGraphic = 1;
constexpr uint32_t kRecordWords = 2;
constexpr uint8_t kRowBit = 0x20;

EmuByte SlotId(uint32_t x) { return wram::ForCombatant(wram::kPartySlotId, x); }
EmuByte SlotHigh(uint32_t x) { return wram::ForCombatant(wram::kCharacterByte, x); }
uint8_t OwnBitLow(uint32_t x) { return wram::ForCombatant(wram::kOwnBit, x).Low().Get(); }
uint32_t RecordAddress(uint32_t c) { return wram::kGameBlock + kRecordSize * c; }
uint8_t PartyByte(uint32_t c) { return EmuMapRead8(wram::kCharacterStatusCopy + c); }

// The character id of record c, through the routine the game uses for it.
uint8_t ReadCharacterId(uint32_t c) {
    btl::LoadIndex8(kY, c);
    BtlSetReadCharacterId();
    return static_cast<uint8_t>(emu::Get<8>(kA));
}

void MarkForFullRestore(uint32_t x) { wram::SetBits(dp::kTargetMask.Low(), OwnBitLow(x)); }

bool IsLoneFighterFormation() {
    const uint16_t f = wram::kRememberedFormation.Get();
    for (uint16_t lone : kLoneFighterFormations)
        if (f == lone) return true;
    return false;
}

// Every character of the active party goes to the slot its party byte names; characters
// met later (lower record numbers) win a shared slot.
void PlaceActiveParty() {
    const uint8_t party = wram::kCurrentParty.Get();
    for (int c = kRecordCount - 1; c >= 0; --c) {
        const uint8_t partyByte = PartyByte(c);
        if ((partyByte & 0x07) != party) continue;
        dp::kPartyMembersFound.Set(dp::kPartyMembersFound.Get() + 1);
        const uint8_t id = ReadCharacterId(c);
        SlotId(2u * ((partyByte >> 3) & 0x03)).Set(id);
    }
}

// A guest (special party record 10) joins unless the game or the battle forbids it or the
// party is full.
void ApplyGuestRule() {
    if ((wram::kResetControl.Get() & kNoGuestFlag) != 0 || wram::kNoGuestByte.Get() != kEmpty ||
        dp::kPartyMembersFound.Get() >= 4)
        wram::ClearBits(wram::kBattleByte4, kGuestMayJoin);
    if ((wram::kBattleByte4.Get() & kGuestMayJoin) == 0) return;
    wram::kFormationFlags2.Low().Set(kGuestRecord);
    wram::SetBits(wram::kFormationFlagsByte1, kApplySpecialParty);
}

// Empty slots take the next unused line-up entries in order. A record number outside the
// sixteen records counts as an empty entry: it names no character.
void PlaceLineUp() {
    for (uint32_t x = 0; x < 8; x += 2) {
        SlotHigh(x).Set(kEmpty);
        if (SlotId(x).Get() != kEmpty) continue;
        for (uint32_t e = 0; e < kLineUpEntries; ++e) {
            const uint8_t record = EmuMapRead8(kLineUp + e);
            if (record == kEmpty || record >= kRecordCount) continue;
            EmuMapWrite8(kLineUp + e, kEmpty);
            SlotId(x).Set(ReadCharacterId(record));
            break;
        }
    }
}

// The slot a special party entry takes: the one already holding its character, else the
// first empty one; -1 when there is neither.
int SlotForEntry(uint8_t id) {
    for (int x = 6; x >= 0; x -= 2)
        if (SlotId(x).Get() == id) return x;
    for (int x = 0; x < 8; x += 2)
        if (SlotId(x).Get() == kEmpty) return x;
    return -1;
}

void ApplySpecialParty() {
    if ((wram::kFormationFlagsByte1.Get() & kApplySpecialParty) == 0) return;
    const uint32_t record = kSpecialParties + kSpecialPartySize * wram::kFormationFlags2.Low().Get();
    if ((EmuMapRead8(record) & 0x80) != 0)
        for (uint32_t x = 0; x < 8; x += 2) SlotId(x).Set(kEmpty);
    for (uint32_t e = 0; e < kSpecialEntries; ++e) {
        const uint32_t entry = record + kSpecialEntryFirst + kSpecialEntrySize * e;
        const uint8_t idByte = EmuMapRead8(entry);
        if (idByte == kEmpty) continue;
        const int x = SlotForEntry(idByte & kIdBits);
        if (x < 0) continue;
        MarkForFullRestore(x);
        SlotId(x).Set(idByte);
        SlotHigh(x).Set(EmuMapRead8(entry + 1));
        const uint8_t script = EmuMapRead8(entry + 2);
        if (script == kEmpty) continue;
        emu::Put<16>(kA, 0x0100u + script);
        btl::LoadIndex8(kY, x);
        BtlLoadMonsterScript();
    }
}

// Slot X takes the values of character record c.
void DescribeSlot(uint32_t x, uint32_t c, uint8_t id) {
    wram::ForCombatant(wram::kCombatantFlags2, x).Set(PartyByte(c) & kRowBit);
    const uint8_t high = SlotHigh(x).Get();
    SlotHigh(x).Set(c);
    const uint32_t source = RecordAddress(c);
    const uint32_t display = wram::kPartySlotRecord.address + 16u * x;
    EmuMapWrite8(display + kDisplayFigure, high == kEmpty ? EmuMapRead8(source + kRecordGraphic) : high);
    EmuMapWrite8(display + kDisplayCharacter, id);
    for (uint32_t i = 0; i < 6; ++i)
        EmuMapWrite8(display + kDisplayRecordWords + i, EmuMapRead8(source + kRecordWords + i));
    // Characters without a bit of their own fit no item by its equip mask.
    wram::ForCombatant(wram::kEquipBits, x).Set(id < kFirstIdWithoutBit ? 1u << id : 0u);
    wram::ForCombatant(wram::kCharacterRecordOffset, x).Set(kRecordSize * c);
}

void FinishSlots() {
    for (int x = 6; x >= 0; x -= 2) {
        const uint8_t idByte = SlotId(x).Get();
        if (idByte == kEmpty) continue;
        const EmuByte flags = wram::ForCombatant(wram::kCombatantFlags, x);
        if ((idByte & kNotPresent) == 0) flags.Set(flags.Get() + 1);
        if ((idByte & kMonstersRule) != 0) wram::SetBits(wram::kOpposingParty, OwnBitLow(x));
        const uint8_t id = idByte & kIdBits;
        SlotId(x).Set(id);
        for (int c = kRecordCount - 1; c >= 0; --c)
            if (EmuMapRead8(RecordAddress(c)) == id) DescribeSlot(x, c, id);
    }
}

}  // namespace

extern "C" {

void BtlSetAssignPartySlots() {
    btl::PushStatus();
    dp::kPartyMembersFound.Set(0);
    dp::kTargetMask.Low().Set(0);
    if (wram::kChainedBattleMode.Get() != 0) {
        if (IsLoneFighterFormation()) {
            SlotId(0).Set(kLoneFighterId.Get());
            MarkForFullRestore(0);
            wram::kSpecialBattleMode.Set(wram::kSpecialBattleMode.Get() - 1);
        } else {
            PlaceActiveParty();
            ApplyGuestRule();
        }
    } else {
        PlaceLineUp();
    }
    ApplySpecialParty();
    FinishSlots();
    btl::PullStatus();
}

void BtlSetReadCharacterId() {
    emu::Put<16>(kA, (kRecordSize << 8) | emu::Get<8>(kY));
    BtlMultiply8x8();
    emu::Transfer<16>(kA, kY);
    emu::At(wram::kGameBlock + emu::Get<16>(kY));
    emu::Load<8>(kA);
}

}  // extern "C"
