// Native hooks of the battle logic: the meter owner's status test, the clamp of current
// HP and MP, fixes of the battle item list, the order of the party's magic list, and the
// hand-over of items chosen on the touch command interface to the item actions.
//
// They take their values in A, X and Y, leave their results there and never touch the
// emulated flags.
#include "machine/cpu_state.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"

uint16_t ChosenItemIds[4];
uint16_t ActiveItemId;

namespace {

constexpr uint32_t kItemCommand = 8;
constexpr uint32_t kPartySlots = 4;
constexpr uint32_t kPartyOffsets = 8;  // party combatant offsets are 0-7

// The battle item list in the work area: 5-byte records, the inventory's 288 slots, then
// the first-hand and second-hand items of party slots 0-3.
constexpr uint32_t kRecordBytes = 5;
constexpr uint32_t kInventoryRecords = 288;
constexpr uint32_t kFirstHandRecords = 288;
constexpr uint32_t kSecondHandRecords = 292;
constexpr uint8_t kHandItemUsable = 0x10;  // record byte 1

// Display record of combatant offset a at + 16a: status bytes 20-22 of the record.
constexpr uint32_t kDisplayStatusBytes = wram::kSlotChoiceFlags.address;
constexpr uint32_t kStatusBytes3And4 = wram::kStatusWord2.address;
constexpr uint32_t kStoppingStatuses = 0x021080;

uint32_t Record(uint32_t k) { return EmuGetWorkArea() + kRecordBytes * k; }
uint8_t RecordByte(uint32_t k, uint32_t b) { return EmuRead8(Record(k) + b, 0); }
uint32_t RecordItem(uint32_t k) { return RecordByte(k, 0) + 2u * (RecordByte(k, 3) & 0x80); }
void EmptyRecord(uint32_t at) {
    EmuWrite8(at, 0xFF, 0);
    for (uint32_t b = 1; b < kRecordBytes; ++b) EmuWrite8(at + b, 0, 0);
}

// The magic list's groups: runs of spell numbers (first, count).
struct Run {
    uint8_t first, count;
};
struct Group {
    Run runs[2];
};
constexpr Group kGroupA{{{45, 9}, {0, 0}}};
constexpr Group kGroupB{{{0, 24}, {54, 2}}};
constexpr Group kGroupC{{{24, 21}, {56, 1}}};
// By the low three bits of the configuration byte; 6 and 7 are not set by the game and
// take the first order.
constexpr const Group* kMagicOrders[8][3] = {
    {&kGroupA, &kGroupB, &kGroupC}, {&kGroupA, &kGroupC, &kGroupB}, {&kGroupB, &kGroupC, &kGroupA},
    {&kGroupB, &kGroupA, &kGroupC}, {&kGroupC, &kGroupA, &kGroupB}, {&kGroupC, &kGroupB, &kGroupA},
    {&kGroupA, &kGroupB, &kGroupC}, {&kGroupA, &kGroupB, &kGroupC},
};

}  // namespace

extern "C" {

void NBtlCheckActorStatus() {
    const uint32_t a = wram::kMeterOwner.Get();
    const uint32_t display = kDisplayStatusBytes + 16 * a;
    const uint32_t s1 = EmuMapRead8(display) | EmuMapRead8(display + 1) << 8 | EmuMapRead8(display + 2) << 16;
    const uint32_t s2 = EmuMapRead8(wram::kStatusWord1.address + 1 + a) | EmuMapRead8(kStatusBytes3And4 + a) << 8 |
                        EmuMapRead8(kStatusBytes3And4 + 1 + a) << 16;
    wram::kMeterCountdown.Low().Set(0);
    EmuSetA((EmuGetA() & 0xFF00) | (((s1 | s2) & kStoppingStatuses) != 0 ? 0 : 0xFF));
}

void NBtlClampCurrentValues() {
    const uint32_t p = wram::kRecordValuesBase + EmuGetXWidth();
    for (uint32_t current = p; current <= p + 4; current += 4) {
        const uint16_t maximum = EmuMapRead16(current + 2);
        if (maximum < EmuMapRead16(current)) EmuMapWrite16(current, maximum);
    }
}

void NBtlClearEmptyItemRecord() {
    const uint32_t offset = (EmuGetY() + 1u) & 0xFFFF;
    // The record must lie inside the work area's list.
    if (offset + kRecordBytes > kEmuWorkAreaSize) return;
    const uint32_t at = EmuGetWorkArea() + offset;
    if ((EmuRead8(at + 3, 0) & 0x7F) == 0 && EmuRead8(at, 0) != 0xFF) EmptyRecord(at);
}

void NBtlOrderMagicList() {
    uint32_t i = 0;
    for (const Group* group : kMagicOrders[wram::kPadConfig.Get() & 7]) {
        for (const Run& run : group->runs)
            for (uint32_t n = run.first; n < run.first + run.count; ++n)
                EmuMapWrite8(wram::kStatBlock.address + i++, EmuMapRead8(wram::kSpellBytesBySpell + n));
        while (i % 3 != 0) EmuMapWrite8(wram::kStatBlock.address + i++, 0xFF);
    }
}

void NBtlStoreChosenItem() {
    const uint32_t slot = wram::kBattleSlotByte.Get();
    if (slot >= kPartySlots) return;  // no party slot is entering a command
    const uint32_t x = EmuGetX();
    ChosenItemIds[slot] = static_cast<uint16_t>(EmuMapRead8(wram::kCommandItemWords + x) +
                                                2 * (EmuMapRead8(wram::kCommandItemWords + x + 1) & 0x80));
}

void NBtlTakeChosenItem() {
    const uint32_t slot = ((EmuGetX() & 0xFF) >> 1) & 0x7F;
    if (slot < kPartySlots && (EmuGetA() & 0xFF) == kItemCommand) ActiveItemId = ChosenItemIds[slot];
}

void NBtlWriteActiveItem() {
    if (EmuGetXWidth() < kPartyOffsets && wram::btl::kActionCommand.Get() == kItemCommand)
        wram::kStagedDisplayParam2.Set(ActiveItemId);
}

uint8_t BtlActLoadingAttacker;

void NBtlActiveItemOffset() {
    if (BtlActLoadingAttacker < kPartyOffsets && wram::btl::kActionCommand.Get() == kItemCommand)
        EmuSetX((30u * ActiveItemId) & 0xFFFF);
}

void NBtlUseUpChosenItem() {
    const uint32_t y = EmuGetYWidth();
    uint32_t item;
    if (EmuMapRead8(wram::kListCommandCodes + y) == kItemCommand) {
        const uint32_t slot = wram::kBattleSlotByte.Get();
        if (slot >= kPartySlots) return;  // no party slot is entering a command
        item = ChosenItemIds[slot];
    } else {
        item = EmuMapRead8(wram::kListCommandCodes + y + 1);
    }
    for (uint32_t k = 0; k < kInventoryRecords; ++k) {
        if (RecordItem(k) != item) continue;
        const uint8_t countByte = RecordByte(k, 3);
        const uint32_t count = countByte & 0x7F;
        if (count > 1)
            EmuWrite8(Record(k) + 3, (count - 1) | (countByte & 0x80), 0);
        else
            EmptyRecord(Record(k));
        return;
    }
}

void NBtlHandItemCode() {
    const uint32_t slot = EmuGetA() & 0xFF;
    uint32_t code = 0xFF;
    if (slot < kPartySlots) {  // only party slots have hand records
        const uint32_t hands[2] = {kFirstHandRecords + slot, kSecondHandRecords + slot};
        for (uint32_t k : hands) {
            if ((RecordByte(k, 1) & kHandItemUsable) == 0) continue;
            code = (RecordByte(k, 0) + 1u) | ((RecordByte(k, 3) & 0x80) != 0 ? 0x100 : 0);
            break;
        }
    }
    EmuSetX(code);
}

void NBtlMenuWeightedSum() {
    const uint32_t y = EmuGetYWidth();
    const uint32_t column = wram::kMenuWeightBytes + y;
    EmuSetX((10u * EmuMapRead8(column) + 5u * EmuMapRead8(column + 4) + 10u * EmuMapRead8(column + 8)) & 0xFFFF);
}

}  // extern "C"
