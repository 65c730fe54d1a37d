// Item, gold, phantom beast and character status commands: the inventory through the
// field's FldAddItem, the 24-bit gold amount, the phantom beast bits, and a character's
// status word and HP.
#include "game/events/command_operands.h"
#include "game/events/item_commands.h"

#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kCharacterRecordsEnd = 0x250;  // 16 records of 37 bytes
constexpr uint32_t kCharacterRecordSize = 37;
constexpr uint32_t kRecordHp = 9;
constexpr uint32_t kRecordStatus = 20;
constexpr uint32_t kRecordBeast = 30;
constexpr uint8_t kNoBeast = 0xFF;
constexpr uint8_t kBeastArgumentBase = 0x36;
constexpr uint8_t kJumpingBeast = 15;
constexpr uint32_t kJumpingBeastScript = 0xFCEA66;
constexpr uint8_t kShortageFlag = 0x40;  // event flag 446
constexpr uint32_t kRemoveSlots = 256;   // 0x81 looks at the first 256 slots only
constexpr uint8_t kEmptySlot = 0xFF;
constexpr uint8_t kFillHp = 0x7F;
constexpr uint16_t kHpAmounts[8] = {1, 2, 4, 8, 16, 32, 64, 128};

using evtcmd::Argument;
uint16_t ArgumentWord(uint32_t first) { return static_cast<uint16_t>(Argument(first + 1) << 8 | Argument(first)); }

using evtcmd::AdvanceBy;

uint32_t Gold() { return EmuMapReadByte(wram::kGold + 2) << 16 | EmuMapRead16(wram::kGold); }
void SetGold(uint32_t amount) {
    EmuMapWrite16(wram::kGold, amount & 0xFFFF);
    EmuMapWriteByte(wram::kGold + 2, amount >> 16);
}

EvtEnd AddItem(uint16_t item, uint32_t length) {
    ItemNumberArg().Set(item);
    FldAddItem();
    return AdvanceBy(length);
}

// The character record of argument 1, or no value when it names no character.
bool CharacterRecord(uint32_t* record) {
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    if (y >= kCharacterRecordsEnd) return false;
    *record = wram::kGameBlock + y;
    return true;
}

template <typename Op>
EvtEnd ChangeStatus(Op op) {
    uint32_t record;
    if (CharacterRecord(&record)) EmuMapWrite16(record + kRecordStatus, op(EmuMapRead16(record + kRecordStatus), ArgumentWord(2)));
    return AdvanceBy(4);
}

// i := argument 1 - 0x36, written back to argument 1; beasts 0-127 are the 16 bytes of bits,
// a larger i (an argument below 0x36 or above 0xB5) would reach the inventory and names none.
bool BeastArgument(uint8_t* beast) {
    const uint8_t i = static_cast<uint8_t>(Argument(1) - kBeastArgumentBase);
    wram::kEventArgument1.Set(i);
    *beast = i;
    return i < wram::kPhantomBeastCount;
}

}  // namespace

EvtEnd EvtCmdAddItem() { return AddItem(Argument(1), 2); }

EvtEnd EvtCmdAddWideItem() { return AddItem(ArgumentWord(1), 3); }

// Compares the whole 9-bit item number (argument 1 has bit 8 clear) and counts in bits 0-6,
// so a slot of item 256 + argument 1 is left alone and an emptied slot holds no id.
EvtEnd EvtCmdRemoveItem() {
    const uint8_t item = Argument(1);
    for (uint32_t slot = 0; slot < kRemoveSlots; ++slot) {
        const uint32_t countAt = wram::kInventoryCounts + slot;
        const uint8_t countByte = EmuMapReadByte(countAt);
        if (EmuMapReadByte(wram::kInventoryItems + slot) != item || (countByte & 0x80) != 0) continue;
        const uint8_t count = countByte & 0x7F;
        if (count <= 1) {
            EmuMapWriteByte(wram::kInventoryItems + slot, kEmptySlot);
            EmuMapWriteByte(countAt, 0);
        } else {
            EmuMapWriteByte(countAt, count - 1);
        }
        break;
    }
    return AdvanceBy(2);
}

// The sum saturates as one 24-bit number: testing the halves apart would let amounts of
// 0x990000-0x99967E stay above the maximum and later additions wrap the high byte.
EvtEnd EvtCmdAddGold() {
    const uint32_t sum = Gold() + ArgumentWord(1);
    SetGold(sum > wram::kGoldMax ? wram::kGoldMax : sum);
    return AdvanceBy(3);
}

// A shortage is the borrow of the 24-bit subtraction itself, so it holds for any amount
// held, even one loaded above the maximum.
EvtEnd EvtCmdTakeGold() {
    wram::kEventFlags440.Set(wram::kEventFlags440.Get() & ~kShortageFlag);
    const uint32_t held = Gold();
    const uint32_t taken = ArgumentWord(1);
    const uint32_t difference = (held - taken) & 0xFFFFFF;
    wram::kCommandScratch.Set(difference & 0xFFFF);
    EmuMapWriteByte(wram::kCommandScratch.address + 2, difference >> 16);
    if (taken > held)
        wram::kEventFlags440.Set(wram::kEventFlags440.Get() | kShortageFlag);
    else
        SetGold(difference);
    return AdvanceBy(3);
}

EvtEnd EvtCmdGiveBeast() {
    uint8_t beast;
    if (!BeastArgument(&beast)) return AdvanceBy(2);
    const uint32_t at = wram::kPhantomBeastBits + (beast >> 3);
    EmuMapWriteByte(at, EmuMapReadByte(at) | 1u << (beast & 7));
    if (beast == kJumpingBeast) {
        EvtSetScriptPointer(kJumpingBeastScript);
        return EvtEnd::WaitCheck;
    }
    return AdvanceBy(2);
}

EvtEnd EvtCmdTakeBeast() {
    uint8_t beast;
    if (BeastArgument(&beast)) {
        emu::LoadImm<16>(emu::kA, beast);
        FldSplitBitIndex();
        const uint32_t at = wram::kPhantomBeastBits + emu::Get<16>(emu::kY);
        EmuMapWriteByte(at, EmuMapReadByte(at) & ~(1u << emu::Get<16>(emu::kX)));
        for (uint32_t y = 0; y != kCharacterRecordsEnd; y += kCharacterRecordSize) {
            const uint32_t equipped = wram::kGameBlock + y + kRecordBeast;
            if (EmuMapReadByte(equipped) == beast) EmuMapWriteByte(equipped, kNoBeast);
        }
    }
    return AdvanceBy(2);
}

EvtEnd EvtCmdAndStatus() { return ChangeStatus([](uint16_t s, uint16_t m) { return s & m; }); }
EvtEnd EvtCmdOrStatus() { return ChangeStatus([](uint16_t s, uint16_t m) { return s | m; }); }
EvtEnd EvtCmdXorStatus() { return ChangeStatus([](uint16_t s, uint16_t m) { return s ^ m; }); }

// Argument 2: bit 7 takes, bits 0-6 index the amounts 1-128 (0x7F fills to the maximum).
// Indices 8-0x7E name no amount and change nothing.
EvtEnd EvtCmdChangeHp() {
    uint32_t record;
    if (!CharacterRecord(&record)) return AdvanceBy(3);
    FldGetMaxHp();
    const uint16_t maximum = wram::kScratch1E.Get();
    const uint8_t code = Argument(2);
    const uint8_t n = code & 0x7F;
    const uint32_t hpAt = record + kRecordHp;
    const uint16_t hp = EmuMapRead16(hpAt);
    if (n == kFillHp) {
        EmuMapWrite16(hpAt, maximum);
    } else if (n < 8) {
        const uint16_t amount = kHpAmounts[n];
        if ((code & 0x80) != 0) {
            if (hp != 0) {
                const int16_t left = static_cast<int16_t>(hp - amount);
                EmuMapWrite16(hpAt, left > 0 ? static_cast<uint16_t>(left) : 1);
            }
        } else {
            const uint16_t sum = static_cast<uint16_t>(hp + amount);
            EmuMapWrite16(hpAt, sum < maximum ? sum : maximum);
        }
    }
    return AdvanceBy(3);
}
