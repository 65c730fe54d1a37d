// The battle item window's picks: a confirm in the item list (state 10) or on a hand slot
// (state 12) either holds an entry or a hand, or acts on what is held: uses the entry,
// swaps two entries or the two hands, or moves an item between the list and a hand.
//
// The battle item list (288 five-byte records) and the eight hand records behind it lie in
// the port's work area, reached with raw addresses. Two guards keep the picks inside it and
// keep items from vanishing:
// - an entry offset comes from remembered cursor bytes that a restored save can carry
//   damaged; an offset past the list (held or confirmed) is refused;
// - an item taken out of a hand must find a place in the list: the record that holds its
//   item when one does, below 99, else a free record. Each item id keeps at most one
//   record, so an item whose record is at 99 is never put into a second one; such a
//   move, like one that would find no free record once the incoming entry has left, is
//   refused before anything changes.
#include <cstdint>
#include <initializer_list>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;
namespace dp = wram::btl;

constexpr uint32_t kRecordBytes = 5;
constexpr uint32_t kListBytes = 1440;  // 288 records
constexpr uint32_t kFirstHands = 1440;
constexpr uint32_t kSecondHands = 1460;
constexpr uint32_t kLastHandOffset = 15;  // 5 x party slot 3
constexpr uint32_t kFullCount = 99;
constexpr uint32_t kEmpty = 0xFF;
constexpr uint8_t kFreedRecord[kRecordBytes] = {0xFF, 0x80, 0x00, 0x00, 0x00};
constexpr uint32_t kItemListState = 10;
constexpr uint32_t kHandSlotsState = 12;
constexpr uint32_t kRedrawState = 49;
constexpr uint32_t kHandRowVram = 0x5E40;
constexpr uint32_t kHandMarkerY = 0xA4;

// ItemListColumnX, ItemListRowY, the party-slot bit table and BattleSlotTimesFive.
constexpr uint8_t kItemListColumnX[2] = {0x10, 0x80};
constexpr uint8_t kItemListRowY[4] = {0x9C, 0xA4, 0xAC, 0xB4};
constexpr uint8_t kPartySlotBits[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
constexpr uint8_t kBattleSlotTimesFive[4] = {0, 5, 10, 15};

// ---- the item block --------------------------------------------------------------------

uint32_t At(uint32_t offset) { return EmuGetWorkArea() + offset; }
uint8_t Byte(uint32_t offset, uint32_t k) { return EmuRead8(At(offset) + k, 0); }
void SetByte(uint32_t offset, uint32_t k, uint32_t v) { EmuWrite8(At(offset) + k, v, 0); }
uint32_t ItemId(uint32_t offset) { return Byte(offset, 0) | (Byte(offset, 3) & 0x80u) << 1; }
uint32_t Count(uint32_t offset) {
    emu::Put<8>(kA, Byte(offset, 3));
    BMenuMaskLow7();
    return emu::Get<8>(kA);
}
void CopyRecord(uint32_t to, uint32_t from) {
    for (uint32_t k = 0; k < kRecordBytes; ++k) SetByte(to, k, Byte(from, k));
}
void FreeRecord(uint32_t offset) {
    for (uint32_t k = 0; k < kRecordBytes; ++k) SetByte(offset, k, kFreedRecord[k]);
}
uint8_t Scratch(uint32_t k) { return EmuMapRead8(wram::kPickScratchRecord + k); }
void CopyToScratch(uint32_t offset) {
    for (uint32_t k = 0; k < kRecordBytes; ++k) EmuMapWrite8(wram::kPickScratchRecord + k, Byte(offset, k));
}
void CopyFromScratch(uint32_t offset) {
    for (uint32_t k = 0; k < kRecordBytes; ++k) SetByte(offset, k, Scratch(k));
}
bool InList(uint32_t offset) { return offset < kListBytes; }
bool AnyFreeRecord() {
    for (uint32_t offset = 0; offset < kListBytes; offset += kRecordBytes)
        if (Byte(offset, 0) == kEmpty) return true;
    return false;
}
// The first record of a 9-bit item id, or kListBytes.
uint32_t FirstRecordOf(uint32_t id) {
    for (uint32_t offset = 0; offset < kListBytes; offset += kRecordBytes)
        if (ItemId(offset) == id) return offset;
    return kListBytes;
}

// Whether the hand's item (in the scratch copy) finds a place once `entry` has gone into
// the hand: the record of its item, when one holds it, below 99; else a free record (the
// entry's own, when it gives its last item).
bool ReturnHasRoom(uint32_t entry) {
    if (Scratch(0) == kEmpty) return true;  // an empty hand gives nothing back
    const uint32_t found = FirstRecordOf(Scratch(0) | (Scratch(3) & 0x80u) << 1);
    if (found != kListBytes) return Count(found) < kFullCount;
    return AnyFreeRecord() || Count(entry) < 2;
}
// The same when the hand holds the entry's own item and gives it back to the entry.
bool ReturnToEntryHasRoom(uint32_t entry) { return Count(entry) < kFullCount; }

// The scratch record goes into the first free record.
void ScratchIntoFreeRecord() {
    BMenuFindFreeItemRecord();
    const uint32_t x = emu::Get<16>(kX);
    if (emu::Carry() || !InList(x) || x % kRecordBytes != 0) return;
    CopyFromScratch(x);
}
// One more of the item in record x; a record at 99 keeps its count (the moves that reach
// here checked for room first).
void AddOne(uint32_t x) {
    if (Count(x) < kFullCount) SetByte(x, 3, Byte(x, 3) + 1);
}
// The hand's old item (scratch) back into the list.
void ReturnScratchItem() {
    dp::kPickItemId.Low().Set(Scratch(0));
    EmuMapWrite8(dp::kPickItemId.address + 1, Scratch(3) >> 7);
    BMenuFindItemRecord();
    if (emu::Carry())
        ScratchIntoFreeRecord();
    else
        AddOne(emu::Get<16>(kX));
}
// The entry's item into hand record h (one item, its id bit 8 kept); the entry gives one.
void EntryIntoHand(uint32_t entry, uint32_t hand) {
    for (uint32_t k : {0u, 1u, 2u, 4u}) SetByte(hand, k, Byte(entry, k));
    SetByte(hand, 3, 1 | (Byte(entry, 3) & 0x80u));
    if (Count(entry) >= 2)
        SetByte(entry, 3, Byte(entry, 3) - 1);
    else
        FreeRecord(entry);
}

// ---- work RAM ----------------------------------------------------------------------------

uint32_t PartySlot() { return wram::kBattleSlotByte.Get(); }
uint32_t ItemColumn(uint32_t slot) { return EmuMapRead8(wram::kItemListColumns + slot); }
void Increment(EmuByte b) { b.Set(b.Get() + 1); }

void RequestRefusal() {
    Increment(dp::kMenuRefusalSound);
    dp::kMenuConfirmSound.Set(0);
}
void ClearMarkers() {
    dp::kPointer1Shown.Set(0);
    dp::kPointer2Shown.Set(0);
}
// A refusal that only releases what is held; nothing is redrawn.
void RefuseAndRelease() {
    RequestRefusal();
    wram::kHeldHandView.Set(0);
    wram::kHeldEntryFlag.Set(0);
    ClearMarkers();
    emu::Clc();
}

// The item list's common end: redraw through state 49 back to state 10, nothing held. A
// completed hand move leaves the held hand byte to the next first confirm.
void ItemListEnd(bool keepHeldHand = false) {
    wram::kHeldHandView.Set(0);
    EmuMapWrite8(wram::kBMenuStateQueue, kItemListState);
    BMenuRequestItemListRedraw();
    if (!keepHeldHand) wram::kHeldPairPosition.Set(0);
    wram::kHeldEntryFlag.Set(0);
    ClearMarkers();
    emu::Clc();
}
void RefuseHandMove() {
    RequestRefusal();
    ItemListEnd();
}

void RequestHandRowUpload() {
    wram::kMapTransferDestination.Set(kHandRowVram);
    Increment(wram::kMapTransferRequest);
}

// Hand records: the first or second hand of the slot whose offset 5 x slot is `five`.
uint32_t FirstHand(uint32_t five) { return kFirstHands + five; }
uint32_t SecondHand(uint32_t five) { return kSecondHands + five; }

// The equipment checks of an entry going into a hand beside the hand `other`: an item
// with a hand class whose party-slot byte lets the slot hold it (an empty entry needs
// neither), and the pair rule.
bool MayGoIntoHand(uint32_t entry, uint32_t other) {
    if (Byte(entry, 0) != kEmpty) {
        BMenuLoadMemberBit();
        if ((Byte(entry, 1) & 0x18) == 0 || (Byte(entry, 4) & dp::kPickMemberBit.Get()) != 0) return false;
    }
    wram::kPairOtherId.Set(Byte(other, 0));
    wram::kPairOtherAttributes.Set(Byte(other, 1));
    wram::kPairIncomingId.Set(Byte(entry, 0));
    wram::kPairIncomingAttributes.Set(Byte(entry, 1));
    BMenuCheckHandPair();
    return !emu::Carry();
}

// The list's confirm while a hand is held: x = the entry, y = the party slot.
void PutEntryInHeldHand(uint32_t x) {
    const bool firstHeld = wram::kHeldPairPosition.Get() == 1;
    const uint32_t five = wram::kHeldEntryOffset.Get();
    if (five > kLastHandOffset) {
        RefuseHandMove();
        return;
    }
    if (!MayGoIntoHand(x, firstHeld ? SecondHand(five) : FirstHand(five))) {
        RefuseHandMove();
        return;
    }
    const uint32_t held = firstHeld ? FirstHand(five) : SecondHand(five);
    emu::PushReg<16>(kY);
    CopyToScratch(held);
    x = wram::kCurrentEntryOffset.Get();
    dp::kPickItemId.Low().Set(Byte(held, 0));
    EmuMapWrite8(dp::kPickItemId.address + 1, Byte(held, 3) >> 7);
    emu::Put<16>(kX, x);
    BMenuLoadItemIdProbe();
    const bool sameItem = dp::kPickItemId.Get() == ItemId(x);
    if (!(sameItem ? ReturnToEntryHasRoom(x) : ReturnHasRoom(x))) {
        emu::Pull<16>(kY);
        RefuseHandMove();
        return;
    }
    if (sameItem) {
        FreeRecord(held);
        AddOne(x);
    } else {
        EntryIntoHand(x, held);
        ReturnScratchItem();
    }
    ItemListEnd(true);
    emu::Pull<16>(kY);
}

// The hand slots' common end: the hand row redrawn and sent, then the list through state
// 49 back to state 12, nothing held.
void HandSlotsEnd() {
    wram::kHeldHandView.Set(0);
    BMenuDrawHandSlots();
    RequestHandRowUpload();
    wram::kHeldEntryFlag.Set(0);
    ClearMarkers();
    BMenuResumeHandSlots();
    emu::Clc();
}

// The held list entry into the slot's second or first hand; a failed check refuses.
void PutHeldEntryInHand(bool second) {
    const uint32_t entry = wram::kHeldEntryOffset.Get();
    const uint32_t five = wram::kCurrentEntryOffset.Get();
    if (!InList(entry) || five > kLastHandOffset) {
        RequestRefusal();
        return;
    }
    const uint32_t hand = second ? SecondHand(five) : FirstHand(five);
    const uint32_t other = second ? FirstHand(five) : SecondHand(five);
    if (ItemId(hand) == ItemId(entry)) return;  // the hand holds that item already
    // An item the hand may not take is turned away silently: the confirm sound stays.
    if (!MayGoIntoHand(entry, other)) return;
    CopyToScratch(hand);
    if (!ReturnHasRoom(entry)) {
        RequestRefusal();
        return;
    }
    EntryIntoHand(entry, hand);
    ReturnScratchItem();
}

}  // namespace

extern "C" {

// Y = party slot: X := the block offset of the entry under its item list cursor; the flags
// are kept across the native call.
void BMenuItemCursorOffset() { emu::CallNative(NBtlMenuWeightedSum); }

void BMenuPickItemListEntry() {
    Increment(dp::kMenuConfirmSound);
    const uint32_t m = emu::Get<16>(kY);
    BMenuItemCursorOffset();
    const uint32_t x = emu::Get<16>(kX);
    const bool holding = wram::kHeldEntryFlag.Get() != 0;
    const bool entryHeld = wram::kHeldPairPosition.Get() == 0;
    if (!InList(x) || (holding && entryHeld && !InList(wram::kHeldEntryOffset.Get()))) {
        if (holding) {
            RefuseHandMove();
        } else {
            RefuseAndRelease();
        }
        return;
    }
    if (!holding) {
        wram::kHeldPairPosition.Set(0);
        wram::kHeldEntryOffset.Set(x);
        Increment(wram::kHeldEntryFlag);
        dp::kPointer1X.Set(kItemListColumnX[EmuMapRead8(wram::kItemListColumns + m) & 1] + 3);
        const uint32_t y = kItemListRowY[EmuMapRead8(wram::kItemListRows + m) & 3];
        dp::kPointer1Y.Set(y | (emu::Get<16>(kA) & 0xFF00));
        dp::kPointer1Shown.Set(1);
        emu::Clc();
        return;
    }
    wram::kCurrentEntryOffset.Set(x);
    if (!entryHeld) {
        PutEntryInHeldHand(x);
        return;
    }
    if (x == wram::kHeldEntryOffset.Get()) {
        ClearMarkers();
        if (Byte(x, 0) == kEmpty || (Byte(x, 1) & 0x80) != 0) {
            RefuseAndRelease();
            return;
        }
        wram::kHeldHandView.Set(0);
        emu::Sec();
        return;
    }
    emu::PushReg<16>(kY);
    const uint32_t held = wram::kHeldEntryOffset.Get();
    CopyToScratch(x);
    CopyRecord(x, held);
    CopyFromScratch(held);
    wram::kHeldEntryFlag.Set(0);
    emu::Pull<16>(kY);
    ItemListEnd();
}

void BMenuCheckHandPair() {
    emu::PushReg<16>(kX);
    const uint32_t slot = PartySlot();
    bool allowed;
    if (wram::kPairIncomingId.Get() == kEmpty || wram::kPairOtherId.Get() == kEmpty) {
        allowed = true;
    } else if (EmuMapRead8(wram::kSlotStatBit4.address + slot) != 0) {
        allowed = !((wram::kPairIncomingAttributes.Get() & 0x08) && (wram::kPairOtherAttributes.Get() & 0x08));
    } else {
        allowed = ((wram::kPairIncomingAttributes.Get() | wram::kPairOtherAttributes.Get()) & 0x18) == 0x18;
    }
    if (allowed) {
        EmuMapWrite8(wram::kItemSlotChange.address + slot, 1);
        emu::Clc();
    } else {
        emu::Sec();
    }
    emu::Pull<16>(kX);
}

void BMenuFindItemRecord() {
    emu::Put<16>(kA, 0);
    emu::Put<16>(kX, 0);
    if (dp::kPickItemId.Low().Get() == kEmpty) {
        emu::Sec();
        return;
    }
    const uint32_t id = dp::kPickItemId.Get();
    for (uint32_t x = 0; x < kListBytes; x += kRecordBytes) {
        emu::Put<16>(kX, x);
        BMenuLoadItemIdProbe();
        if (ItemId(x) == id) {
            emu::Clc();
            return;
        }
    }
    emu::Put<16>(kX, kListBytes);
    emu::Sec();
}

void BMenuLoadMemberBit() {
    const uint32_t bit = kPartySlotBits[PartySlot() & 7];
    dp::kPickMemberBit.Set(bit);
    emu::Put<8>(kA, bit);
}

void BMenuRequestItemListRedraw() {
    const uint32_t slot = PartySlot();
    const uint32_t ring = wram::kBattleListRowSlot.Get();
    wram::kRedrawSlot.Set(ring == 4 ? 0 : ring + 1);
    wram::kRedrawRow.Set(EmuMapRead8(wram::kItemListTops + slot));
    wram::kRedrawRowsLeft.Set(4);
    wram::kBMenuStateByte.Set(kRedrawState);
    emu::Put<16>(kY, slot);
}

void BMenuHandRecordOffset() {
    emu::Put<8>(kA, kBattleSlotTimesFive[PartySlot() & 3]);
    emu::Put<16>(kX, emu::Get<16>(kA));
}

void BMenuResumeHandSlots() {
    EmuMapWrite8(wram::kBMenuStateQueue, kHandSlotsState);
    BMenuRequestItemListRedraw();
}

void BMenuRedrawHandArea() {
    BMenuDrawHandSlots();
    RequestHandRowUpload();
    BMenuResumeHandSlots();
}

void BMenuPutHeldEntryInSecondHand() { PutHeldEntryInHand(true); }
void BMenuPutHeldEntryInFirstHand() { PutHeldEntryInHand(false); }

void BMenuPickHandSlot() {
    emu::Put<16>(kA, 0);
    BMenuHandRecordOffset();
    const uint32_t five = emu::Get<16>(kX);
    const uint32_t slot = PartySlot();
    emu::Put<16>(kY, slot);
    const uint32_t c = ItemColumn(slot);
    if (wram::kHeldEntryFlag.Get() == 0) {
        wram::kHeldHandView.Set(1);
        const uint32_t other = c != 0 ? FirstHand(five) : SecondHand(five);
        wram::kHeldHandOtherId.Set(Byte(other, 0));
        wram::kHeldHandAttributes.Set(Byte(other, 1));
        wram::kHeldPairPosition.Set(c + 1);
        Increment(wram::kHeldEntryFlag);
        wram::kHeldEntryOffset.Set(five);
        dp::kPointer2X.Set(kItemListColumnX[c & 1] + 3);
        dp::kPointer2Y.Set(kHandMarkerY);
        dp::kPointer2Shown.Set(1);
        BMenuResumeHandSlots();
        emu::Clc();
        return;
    }
    wram::kCurrentEntryOffset.Set(five);
    const uint32_t held = wram::kHeldPairPosition.Get();
    if (held == 0) {
        if (c != 0)
            BMenuPutHeldEntryInSecondHand();
        else
            BMenuPutHeldEntryInFirstHand();
        HandSlotsEnd();
        return;
    }
    if (c + 1 == held) {
        wram::kHeldEntryFlag.Set(0);
        ClearMarkers();
        wram::kHeldHandView.Set(0);
        BMenuResumeHandSlots();
        const uint32_t hand = c != 0 ? SecondHand(five) : FirstHand(five);
        if (Byte(hand, 0) != kEmpty && (Byte(hand, 1) & 0x80) == 0)
            emu::Sec();
        else
            emu::Clc();
        return;
    }
    CopyToScratch(FirstHand(five));
    dp::kPickItemId.Set(kRecordBytes);
    CopyRecord(FirstHand(five), SecondHand(five));
    dp::kPickItemId.Set(0);
    CopyFromScratch(SecondHand(five));
    HandSlotsEnd();
    EmuMapWrite8(wram::kItemSlotChange.address + slot, 1);
}

}  // extern "C"
