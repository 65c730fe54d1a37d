// Items gained during a battle wait in the pending item ring until the merge takes them into
// the battle item list: an item the list already holds gets its count raised (at most 99),
// a new one takes the lowest free record. With no free record left the item stays queued,
// and so do the ones behind it, until a record frees.
//
// The list lies in the port's work area outside the emulated map, as do the two id words
// the search compares; both are reached by raw address.
#include <array>
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_rules.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

constexpr uint32_t kRecordBytes = 5;
constexpr uint32_t kListBytes = 288 * kRecordBytes;  // the hand records behind it are not ours
constexpr uint8_t kFree = 0xFF;                       // byte 0 of a free record or an empty ring record
constexpr uint32_t kCountByte = 3;                    // bits 0-6 count, bit 7 id bit 8
constexpr uint8_t kMostOfAnItem = 99;

uint32_t ListByte(uint32_t offset) { return EmuRead8(EmuGetWorkArea() + offset, 0); }
void SetListByte(uint32_t offset, uint32_t v) { EmuWrite8(EmuGetWorkArea() + offset, v, 0); }
uint32_t PortWord(uint32_t raw) { return EmuRead16(raw, 0); }

// The 9-bit id of the record at the ring offset, as the id words hold one.
uint32_t RingItemId(uint32_t offset) {
    const uint32_t record = wram::kPendingItemRing + offset;
    return EmuMapRead8(record) | (EmuMapRead8(record + kCountByte) >> 7) << 8;
}

// Step 4: the lowest list record with the id in ItemIdKey; X = its offset, or 1440.
bool FindKeyInList() {
    emu::Put<16>(kX, 0);
    for (;;) {
        BMenuLoadItemIdProbe();
        if (PortWord(wram::ItemIdKey()) == PortWord(wram::ItemIdProbe())) return true;
        emu::Put<16>(kX, emu::Get<16>(kX) + kRecordBytes);
        emu::Cmp<16>(kX, kListBytes);
        if (emu::Zero()) return false;
    }
}

// Step 5: the ring record's count added to the list record's at X, id bit 8 kept.
void AddCount(uint32_t ringOffset) {
    const uint32_t x = emu::Get<16>(kX);
    emu::Put<8>(kA, EmuMapRead8(wram::kPendingItemRing + ringOffset + kCountByte));
    BMenuMaskLow7();
    const uint32_t gained = emu::Get<8>(kA);
    emu::Put<8>(kA, ListByte(x + kCountByte));
    BMenuMaskLow7();
    uint32_t count = emu::Get<8>(kA) + gained;
    if (count > kMostOfAnItem) count = kMostOfAnItem;
    emu::Put<8>(kA, (ListByte(x + kCountByte) & 0x80) | count);
    SetListByte(x + kCountByte, emu::Get<8>(kA));
}

// Step 6: the ring record's five bytes into the free list record at X, byte 0 first, the
// direct page byte counting them down.
void CopyRecord() {
    wram::btl::kSlotArgument.Set(kRecordBytes);
    while (wram::btl::kSlotArgument.Get() != 0) {
        emu::Put<8>(kA, EmuMapRead8(wram::kPendingItemRing + emu::Get<16>(kY)));
        SetListByte(emu::Get<16>(kX), emu::Get<8>(kA));
        emu::Put<16>(kX, emu::Get<16>(kX) + 1);
        emu::Put<16>(kY, emu::Get<16>(kY) + 1);
        wram::btl::kSlotArgument.Set(wram::btl::kSlotArgument.Get() - 1);
    }
}

}  // namespace

extern "C" {

void BMenuMergePendingItems() {
    do {
        for (;;) {
            const uint32_t n = wram::kPendingItemReads.Get() & 0x0F;
            wram::btl::kSlotArgument.Set(n);
            const uint32_t offset = n * kRecordBytes;
            emu::Put<16>(kY, offset);
            wram::btl::kWordCounter.Set(offset);
            emu::Put<8>(kA, EmuMapRead8(wram::kPendingItemRing + offset));
            emu::Cmp<8>(kA, kFree);
            if (emu::Zero()) break;

            EmuWrite16(wram::ItemIdKey(), RingItemId(offset), 0);
            if (FindKeyInList()) {
                AddCount(offset);
            } else {
                BMenuFindFreeItemRecord();
                // A new item and no room: it waits at the head of the ring for a record to free.
                if (emu::Carry()) return;
                CopyRecord();
            }
            emu::Put<16>(kY, wram::btl::kWordCounter.Get());
            EmuMapWrite8(wram::kPendingItemRing + emu::Get<16>(kY), kFree);
            wram::kPendingItemReads.Set(wram::kPendingItemReads.Get() + 1);
        }
        // Items that found their ring slot taken are newer than everything in the ring: once it
        // is drained they move into it and merge in turn.
        BGfxDrainItemOverflow();
    } while (emu::Carry());
}

void BMenuMergePendingItemsFromHost() {
    // The game code waits in the end of its frame meanwhile; what it keeps across the frame
    // must come back as it was.
    std::array<uint8_t, kEmuRegisterFileSize> registers{};
    for (uint32_t i = 0; i < kEmuRegisterFileSize; ++i) registers[i] = EmuRead8(EmuRegisterFilePtr + i, 0);
    const uint32_t flags = EmuFlags, zero = EmuZeroSource, value = EmuValue, operand = EmuOperand,
                   carry = EmuCarry, dest = EmuDestSelector, address = EmuEffectiveAddress,
                   mapped = EmuAddrMapped, stack = EmuStackPointer;
    const uint32_t scratch = EmuMapRead32(wram::btl::kSlotArgument.address);

    BMenuMergePendingItems();

    EmuMapWrite32(wram::btl::kSlotArgument.address, scratch);
    for (uint32_t i = 0; i < kEmuRegisterFileSize; ++i) EmuWrite8(EmuRegisterFilePtr + i, registers[i], 0);
    EmuFlags = flags, EmuZeroSource = zero, EmuValue = value, EmuOperand = operand;
    EmuCarry = carry, EmuDestSelector = dest, EmuEffectiveAddress = address;
    EmuAddrMapped = mapped, EmuStackPointer = stack;
}

void BMenuFindFreeItemRecord() {
    emu::LoadImm<16>(kA, 0);
    emu::LoadImm<16>(kX, 0);
    emu::LoadImm<8>(kA, kFree);
    for (;;) {
        emu::Cmp<8>(kA, ListByte(emu::Get<16>(kX)));
        if (emu::Zero()) {
            emu::Clc();
            return;
        }
        emu::Put<16>(kX, emu::Get<16>(kX) + kRecordBytes);
        emu::Cmp<16>(kX, kListBytes);
        if (emu::Zero()) break;
    }
    emu::Sec();
}

void BMenuLoadItemIdProbe() {
    emu::PushReg<8>(kA);
    const uint32_t x = emu::Get<16>(kX);
    EmuWrite8(wram::ItemIdProbe(), ListByte(x), 0);
    emu::Put<8>(kA, ListByte(x + kCountByte));
    emu::Asl<8>(kA);  // id bit 8 into the carry
    emu::LoadImm<16>(kA, 0);
    emu::Adc<16>(0);
    EmuWrite8(wram::ItemIdProbe() + 1, emu::Get<8>(kA), 0);
    emu::Pull<8>(kA);
}

}  // extern "C"
