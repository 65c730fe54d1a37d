// Reserved items: an item chosen with command 0x01 or 0x08 is held back from the battle
// menu's item list until its action uses it; when the action code (or the results) puts
// the member into the return set, the item goes back to the list as an entry of count 1.
#include "game/battle/frame_step.h"

#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"

namespace {

using namespace wram;
using wram::btl::kScratchWord;

constexpr uint32_t kLastPartyMember = 6;
constexpr uint32_t kNoItem = 0xFF;

// Item records in the ROM image: 30 bytes per item number. Byte 0: bits 0-2 the kind, bits
// 4 and 5 flags; bytes 1-2 the equipment mask; byte 14 shown in the list entry.
constexpr uint32_t kItemRecords = 0x0862CC64;
constexpr uint32_t kItemRecordSize = 30;
constexpr uint32_t kRecordMask = 1;
constexpr uint32_t kRecordByte14 = 14;

// By item kind 0-7: shifted left by one, the flag bits of the entry's second byte; the bit
// shifted out switches the party test off (kinds 0, 2, 4 and 5).
constexpr uint8_t kItemKindFlags[8] = {0xA0, 0x08, 0x80, 0x04, 0x80, 0x80, 0x00, 0x00};

EmuByte EntryByte(uint32_t i) { return EmuByte{kItemListEntry + i}; }

// The record offset 30 x item on the mode-7 multiplier (low 16 bits of the product).
uint32_t ItemRecordOffset(uint32_t item) {
    EmuWrite16(EmuRegisterFilePtr + kEmuRegMode7Multiplicand, item, 0);
    EmuMode7MultiplyInline(kItemRecordSize);
    return EmuMapRead32(kEmuMode7Product) & 0xFFFF;
}

// Bit i set: the party member X = 2i cannot use an item with this equipment mask.
uint32_t UnusableBy(uint32_t mask) {
    uint32_t scratch = 0;
    for (int x = kLastPartyMember; x >= 0; x -= 2)
        scratch = (scratch << 1 | ((mask & ForCombatant(kEquipBits, x).Get()) == 0 ? 1 : 0)) & 0xFFFF;
    kScratchWord.Set(scratch);
    return scratch & 0xFF;
}

}  // namespace

extern "C" {

void BtlRunPendingPartyEvents() {
    for (int x = kLastPartyMember; x >= 0; x -= 2) {
        emu::Put<16>(emu::kX, x);
        const uint32_t own = ForCombatant(kOwnBit, x).Low().Get();
        const uint32_t returning = kReturnSet.Get();
        kReturnSet.Set(returning & ~own);
        if ((returning & own) == 0) continue;
        const EmuByte reserved = ForCombatant(kReservedItem, x);
        if (reserved.Get() == kNoItem) continue;
        ItemIdScratch().Set(reserved.Get());
        kItemListCount.Set(1);
        BtlBuildItemListEntry();
        emu::Put<8>(emu::kA, 5);
        BtlRunGraphicsCommand();
        reserved.Set(kNoItem);
    }
    emu::Put<16>(emu::kX, 0xFE);
}

void BtlBuildItemListEntry() {
    const uint32_t savedFlags = EmuFlags;
    EntryByte(1).Set(0x80);
    EntryByte(4).Set(0xFF);
    const uint32_t item = ItemIdScratch().Get();
    EntryByte(0).Set(item);
    if ((item & 0xFF) != kNoItem) {
        if (item >> 8) kItemListCount.Set(kItemListCount.Get() | 0x80);
        const uint32_t record = kItemRecords + ItemRecordOffset(item);
        EntryByte(2).Set(EmuMapRead8(record + kRecordByte14));
        const uint32_t b0 = EmuMapRead8(record);
        if (b0 & 0x20) EntryByte(1).Set(EntryByte(1).Get() & ~0x80u);
        if (b0 & 0x10) EntryByte(1).Set(EntryByte(1).Get() | 0x20);
        const uint32_t kindFlags = kItemKindFlags[b0 & 7];
        EntryByte(1).Set(EntryByte(1).Get() | ((kindFlags << 1) & 0xFF));
        if ((kindFlags & 0x80) == 0) EntryByte(4).Set(UnusableBy(EmuMapRead16(record + kRecordMask)));
    }
    EmuFlags = savedFlags;
}

}  // extern "C"
