// The best-equipment pick an event asks for: one member of the current party gives back
// the weapons and armour it wears and takes, place by place, the best the party carries.
// The accessory places are left as they are.
#include "game/battle/battle_rules.h"
#include "game/battle/item_inventory.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

using namespace wram::btl;

constexpr uint32_t kRecordOffsets = 0x087109AC;  // ROM: word n, the record offset of character n
constexpr uint32_t kCharacters = 16;
constexpr uint32_t kPositions = 4;
constexpr uint32_t kRecordSize = 37;
constexpr uint8_t kNone = 0xFF;

// Party byte: bit 6 in a party, bits 0-2 the party number, bits 3-4 the position.
constexpr uint8_t kInParty = 0x40;
constexpr uint8_t kPartyNumber = 0x07;
constexpr uint8_t kPosition = 0x18;

// Places of the character record the pick fills.
constexpr uint32_t kFirstHand = 31;
constexpr uint32_t kSecondHand = 32;
constexpr uint32_t kArmourA = 33;
constexpr uint32_t kArmourB = 34;

// The equipment word's bits that steer the hands.
constexpr uint16_t kTwoHandedGrip = 0x08;
constexpr uint16_t kDualWield = 0x10;

EmuByte SlotCharacter(uint32_t p) { return EmuByte{kPickSlotCharacters + p}; }
EmuWord SlotRecord(uint32_t p) { return EmuWord{kPickSlotRecords + 2 * p}; }
EmuByte SlotPartyByte(uint32_t p) { return EmuByte{kPickSlotPartyBytes + p}; }
EmuByte Place(uint32_t byte) { return EmuByte{kEmuWorkRamBase + kPickRecord.Get() + byte}; }

// A record offset the game keeps for one of its 16 characters; the table in the image is
// not trusted to hold one.
bool IsCharacterRecord(uint32_t offset) {
    const uint32_t first = wram::kGameBlock - kEmuWorkRamBase;
    return offset >= first && (offset - first) % kRecordSize == 0 && (offset - first) / kRecordSize < kCharacters;
}

// One of the item worn in the place goes out of the inventory again.
void TakeOut(uint32_t byte) {
    emu::LoadImm<8>(emu::kA, Place(byte).Get());
    BtlSetDecodeEquipCode();
    BtlSetRemoveOneItem();
}

// The sorted list's pick, encoded, into the place.
void WritePick(uint32_t byte) {
    BtlSetEncodeEquipCode();
    Place(byte).Set(emu::Get<8>(emu::kA));
}

void FillPlace(uint32_t byte, void (*list)(), void (*pick)()) {
    list();
    BtlSetSortCandidates();
    pick();
    WritePick(byte);
    TakeOut(byte);
}

}  // namespace

extern "C" {

void BtlSetClearPartySlots() {
    for (uint32_t p = 0; p < kPositions; ++p) {
        SlotCharacter(p).Set(kNone);
        SlotRecord(p).Set(0);
        SlotPartyByte(p).Set(0);
    }
}

void BtlSetBuildPartySlots() {
    BtlSetClearPartySlots();
    const uint8_t party = wram::kCurrentParty.Get();
    for (uint32_t n = 0; n < kCharacters; ++n) {
        const uint8_t b = EmuMapRead8(wram::kCharacterStatusCopy + n);
        if ((b & kInParty) == 0 || (b & kPartyNumber) != party) continue;
        const uint32_t p = (b & kPosition) >> 3;
        SlotPartyByte(p).Set(b);
        SlotCharacter(p).Set(n);
    }
    for (uint32_t p = 0; p < kPositions; ++p) {
        const uint8_t c = SlotCharacter(p).Get();
        if (c != kNone) SlotRecord(p).Set(EmuMapRead16(kRecordOffsets + 2u * c));
    }
}

void BtlSetOptimumEquipment() {
    BtlSetBuildPartySlots();
    const uint8_t wanted = wram::kMenuOperand.Get();
    for (uint32_t p = 0; p < kPositions; ++p) {
        if (SlotCharacter(p).Get() != wanted) continue;
        // A character no position holds, or one whose record offset names no character
        // record, is left alone rather than re-equipping whoever the position last named.
        if (!IsCharacterRecord(SlotRecord(p).Get())) return;
        kPickPosition.Set(p);
        BtlSetCalcSlotCharacterStats();
        BtlSetPickBestEquipment();
        return;
    }
}

void BtlSetCalcSlotCharacterStats() {
    const uint32_t p = kPickPosition.Get();
    emu::LoadImm<16>(emu::kX, p);
    emu::LoadImm<8>(emu::kA, SlotCharacter(p).Get());
    BtlSetCalcCharacterStats();
}

void BtlSetGetSlotRecord() {
    const uint32_t record = SlotRecord(kPickPosition.Get()).Get();
    kPickRecordCopy.Set(record);
    emu::LoadImm<16>(emu::kY, record);
}

void BtlSetUnequipToInventory() {
    BtlSetGetSlotRecord();
    kPickRecord.Set(emu::Get<16>(emu::kY));
    for (uint32_t byte = kFirstHand; byte <= kArmourB; ++byte) {
        emu::LoadImm<8>(emu::kA, Place(byte).Get());
        BtlSetDecodeEquipCode();
        BtlSetAddOneItem();
        // A piece the inventory cannot take (its stack is full, no slot is free) stays
        // worn instead of being lost.
        if (!emu::Carry()) Place(byte).Set(kNone);
    }
}

void BtlSetPickBestEquipment() {
    BtlSetCalcSlotCharacterStats();
    const uint16_t equipment = wram::kWornBits12.Get();
    BtlSetUnequipToInventory();
    BtlSetGetSlotRecord();
    kPickRecord.Set(emu::Get<16>(emu::kY));

    // A place still holding a piece kept it because the inventory could not take it back.
    auto open = [](uint32_t byte) { return Place(byte).Get() == kNone; };
    const bool twoHanded = (equipment & kTwoHandedGrip) != 0;
    if (open(kFirstHand))
        FillPlace(kFirstHand, BtlSetListWeaponCandidates, twoHanded ? BtlSetPickTwoHandedWeapon : BtlSetPickCandidate);
    if (!twoHanded && open(kSecondHand))
        FillPlace(kSecondHand, (equipment & kDualWield) != 0 ? BtlSetListWeaponCandidates : BtlSetListShieldCandidates,
                  BtlSetPickCandidate);
    kPickArmourPlace.Set(2);
    if (open(kArmourA)) FillPlace(kArmourA, BtlSetListSlotCandidates, BtlSetPickCandidate);
    kPickArmourPlace.Set(3);
    if (open(kArmourB)) FillPlace(kArmourB, BtlSetListSlotCandidates, BtlSetPickCandidate);
}

}  // extern "C"
