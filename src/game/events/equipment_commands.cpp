// A character's current MP (0x8C) and the return of all its equipment and its phantom
// beast to the inventory (0x8D).
#include "game/battle/battle_rules.h"
#include "game/events/command_operands.h"
#include "game/events/character_commands.h"
#include "game/events/character_levels.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kCharacterRecordsEnd = 0x250;  // 16 records of 37 bytes
constexpr uint32_t kRecordMp = 13;
constexpr uint32_t kRecordBeast = 30;
constexpr uint32_t kRecordEquipment = 31;
constexpr uint32_t kEquipmentBytes = 6;
constexpr uint32_t kAccessoriesOnly = 13;  // this character gives back bytes 35 and 36 only
constexpr uint8_t kEmpty = 0xFF;
constexpr uint8_t kMaxCount = 99;
constexpr uint8_t kFillMp = 0x7F;
// MP amounts by bits 0-6 of the code: only entry 7 moves the MP, to one end or the other.
constexpr uint16_t kMpAmounts[8] = {0, 0, 0, 0, 0, 0, 0, 0x801F};

using evtcmd::Argument;

using evtcmd::AdvanceBy;

// One item back into the inventory: one more in the slot that holds it (none at 99), else
// the first empty slot; with neither the item is lost.
void ReturnItem(uint16_t item) {
    const uint32_t first = wram::kZeroWord.Get();
    for (uint32_t slot = first; slot < wram::kInventorySlots; ++slot) {
        emu::LoadImm<16>(emu::kX, slot);
        BtlSetGetItemWordAtX();
        if (emu::Get<16>(emu::kA) != item) continue;
        emu::At(wram::kInventoryCounts + slot);
        emu::Load<8>(emu::kA);
        BMenuMaskLow7();
        if (emu::Get<8>(emu::kA) == kMaxCount) return;
        emu::Inc<8>(emu::kA);
        FldSetSlotCount();
        return;
    }
    for (uint32_t slot = first; slot < wram::kInventorySlots; ++slot) {
        if (EmuMapReadByte(wram::kInventoryItems + slot) != kEmpty) continue;
        emu::LoadImm<16>(emu::kX, slot);
        ItemIdScratch().Set(item);
        FldSetSlotItem();
        emu::LoadImm<8>(emu::kA, 1);
        FldSetSlotCount();
        return;
    }
}

}  // namespace

// Amount codes 8-0x7E name no entry of the table and change nothing.
EvtEnd EvtCmdChangeMp() {
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    if (y >= kCharacterRecordsEnd) return AdvanceBy(3);
    EvtComputeMaxMp();
    const uint16_t maximum = wram::kScratch1E.Get();
    const uint32_t mpAt = wram::kGameBlock + y + kRecordMp;
    const uint8_t code = Argument(2);
    const uint8_t k = code & 0x7F;
    if (k == kFillMp) {
        EmuMapWrite16(mpAt, maximum);
    } else if (k < 8) {
        const uint16_t mp = EmuMapRead16(mpAt);
        if (code & 0x80) {
            const uint16_t v = static_cast<uint16_t>(mp - kMpAmounts[k]);
            EmuMapWrite16(mpAt, (v & 0x8000) ? 0 : v);
        } else {
            const uint16_t v = static_cast<uint16_t>(mp + kMpAmounts[k]);
            EmuMapWrite16(mpAt, v >= maximum ? maximum : v);
        }
    }
    return AdvanceBy(3);
}

// Character numbers of 16 and more name no record: the game would clear and hand out bytes
// from past the records (37 x c reaches far into the game block); nothing changes then.
EvtEnd EvtCmdTakeOffEquipment() {
    const uint8_t c = Argument(1);
    if (c >= wram::kCharacterRecords) return AdvanceBy(2);
    uint32_t x = EvtMultiply(wram::kCharacterRecordSize, c);
    uint32_t count = kEquipmentBytes;
    const uint32_t record = wram::kGameBlock + x;
    EmuMapWriteByte(record + kRecordBeast, kEmpty);
    if (c == kAccessoriesOnly) {
        x += 4;
        count = 2;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = wram::kGameBlock + x + kRecordEquipment + i;
        const uint8_t code = EmuMapReadByte(at);
        if (code == kEmpty) continue;
        emu::LoadImm<8>(emu::kA, code);
        BtlSetDecodeEquipCode();
        const uint16_t item = ItemIdScratch().Get();
        EmuMapWriteByte(at, kEmpty);
        ReturnItem(item);
    }
    FldUpdatePartyEquipFlags();
    return AdvanceBy(2);
}
