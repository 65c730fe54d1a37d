// The list rows of the battle menu's list windows: each row is a window text built from a
// fixed template and the list's data, drawn into the strip buffer.
#include <cstdint>
#include <initializer_list>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/battle.h"
#include "wram/native.h"

// Builds single rows for the battle menu's lists. A row routine copies a fixed template into the
// shared row text, patches ids, counts and attribute bytes at fixed offsets, then has the text
// drawn into the strip buffer. The list routines take the row number in the low byte of A, while
// the head row and the hand slots depend only on the current party slot. Template layout and patch
// offsets must change together, and patching must follow the copy, which would otherwise overwrite
// it.
extern "C" const uint16_t BattleMemberBlockOffsets[4] = {0, 356, 712, 1068};

namespace {

using namespace btl::window;
namespace dp = wram::btl;

// Row templates (window text), by the lists that use them.
constexpr uint8_t kTemplateA[21] = {0xFF, 0xFF, 0x04, 0x21, 0x0F, 0x00, 0xFF, 0xFF, 0x04, 0x21, 0x0F,
                                    0x00, 0xFF, 0xFF, 0x04, 0x21, 0x0F, 0x00, 0x05, 0x09, 0x00};
constexpr uint8_t kTemplateB[14] = {0xFF, 0xFF, 0xFF, 0x04, 0x21, 0x19, 0x00, 0xFF, 0xFF, 0x04, 0x21, 0x19, 0x00, 0x00};
constexpr uint8_t kTemplateC[13] = {0x05, 0x06, 0x04, 0x21, 0x06, 0x00, 0x05, 0x04, 0x04, 0x21, 0x06, 0x00, 0x00};
// Same layout as templates C and E, differing only in bytes 4 and 10; the entry bytes go to
// offsets 5 and 11 in all three.
constexpr uint8_t kTemplateD[13] = {0x05, 0x06, 0x04, 0x21, 0x17, 0x00, 0x05, 0x04, 0x04, 0x21, 0x17, 0x00, 0x00};
constexpr uint8_t kTemplateE[13] = {0x05, 0x06, 0x04, 0x21, 0x18, 0x00, 0x05, 0x04, 0x04, 0x21, 0x18, 0x00, 0x00};
constexpr uint8_t kTemplateF[21] = {0x05, 0x04, 0x04, 0x21, 0x0E, 0x00, 0x00, 0xCF, 0x02, 0x00, 0xFF,
                                    0xFF, 0x04, 0x21, 0x0E, 0x00, 0x00, 0xCF, 0x02, 0x00, 0x00};
constexpr uint8_t kTemplateG[23] = {0xFF, 0xFF, 0x31, 0xB9, 0x37, 0xC1, 0x89, 0xFF, 0xFF, 0x04, 0x21, 0x1A,
                                    0x00, 0x05, 0x06, 0x03, 0x5D, 0x03, 0x5F, 0xFF, 0x16, 0x00, 0x00};

constexpr uint8_t kList42First[8] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
// Same positions as the first table, with 0xFF in the places that have no entry.
constexpr uint8_t kList42Second[8] = {0x00, 0x01, 0x02, 0xFF, 0x04, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kBattleSlotTimesFive[4] = {0, 5, 10, 15};
constexpr uint8_t kSlotBits[4] = {1, 2, 4, 8};

constexpr uint32_t kStripBuffer = wram::kMapTransferSource;
constexpr uint32_t kLongList = wram::kCommandItemWords;
constexpr uint32_t kList30 = wram::kCommand10Kinds;
constexpr uint32_t kList33 = wram::kAbilitySetDList;
constexpr uint32_t kHandEquipRule = wram::kSlotStatBit4.address;
// 144 rows of two five-byte records fill the item block.
constexpr uint32_t kItemListRows = 144;
// The hand records follow the item block directly: 144 rows of 10 bytes end at 1440, and four
// 5-byte records for the first hand end at 1460.
constexpr uint32_t kFirstHandRecords = 1440;
constexpr uint32_t kSecondHandRecords = 1460;

void CopyTemplate(const uint8_t* bytes, uint32_t count) {
    for (uint32_t x = 0; x < count; ++x) EmuMapWrite8(wram::kBattleRowText + x, bytes[x]);
}
uint8_t RowByte(uint32_t offset) { return EmuMapRead8(wram::kBattleRowText + offset); }
void SetRowByte(uint32_t offset, uint32_t v) { EmuMapWrite8(wram::kBattleRowText + offset, v); }
// The tint is ORed into the attribute already in the row: flags with bit 7 set turn 0x21 into
// 0x25, and without it 0x21 stays.
void TintRowByte(uint32_t offset, uint32_t flags) {
    CallWithALow(BMenuTintIfUnusable, flags);
    SetRowByte(offset, RowByte(offset) | ALow());
}

void DrawRow() {
    BMenuSetRowTextParams();
    BMenuDrawWindowText();
}

uint32_t PartySlot() { return wram::kBattleSlotByte.Get(); }

// The routines that keep Y push it around their work.
class KeepY {
public:
    KeepY() { emu::PushReg<16>(emu::kY); }
    // Runs when the row routine's scope ends, after the drawing, so the caller gets its Y back
    // whatever the drawing did to it.
    ~KeepY() { emu::Pull<16>(emu::kY); }
    // A copy would pull from the emulated stack a second time without a matching push.
    KeepY(const KeepY&) = delete;
    KeepY& operator=(const KeepY&) = delete;
};

// A five-byte item record, read from the port work area.
struct ItemRecord {
    // The count byte is shared: its low seven bits are the count and bit 7 extends the id to nine
    // bits.
    uint8_t id, attributes, targeting, count, slotMask;
};
ItemRecord WorkAreaRecord(uint32_t offset) {
    const uint32_t base = EmuGetWorkArea() + offset;
    return {EmuRead8(base, 0), EmuRead8(base + 1, 0), EmuRead8(base + 2, 0), EmuRead8(base + 3, 0),
            EmuRead8(base + 4, 0)};
}
constexpr ItemRecord kEmptyRecord{0xFF, 0, 0, 0, 0};

// One entry of template F: id at +0 and +1, the mark at +2, the count at +4.
void ItemEntry(uint32_t at, uint32_t id, uint32_t countByte) {
    // An entry is blank if its id byte is 0xFF or its count is zero. The id is still written in
    // both cases; only the count and the mark before it are wiped.
    bool blank = true;
    if (id != 0xFF) {
        SetRowByte(at + 4, countByte & 0x7F);
        blank = (countByte & 0x7F) == 0;
    }
    if (blank) {
        SetRowByte(at + 4, 0);
        SetRowByte(at + 2, 0xFF);
    }
    SetRowByte(at, id);
    // The high byte of the id: id 0x12 with count byte 0x83 gives entry 0x0112 and a count of 3.
    SetRowByte(at + 1, countByte >> 7);
}

// A is the row number and each row shows two consecutive bytes of the list, so row 3 reads bytes 6
// and 7.
void EntryByteRow(const uint8_t* bytes, uint32_t base) {
    KeepY keep;
    const uint32_t y = 2 * ALow();
    CopyTemplate(bytes, 13);
    SetRowByte(5, EmuMapRead8(base + y));
    SetRowByte(11, EmuMapRead8(base + y + 1));
    DrawRow();
}

}  // namespace

extern "C" {

// Also leaves the strip buffer address in X and the attribute in A, so values held there do not
// survive DrawRow.
void BMenuSetRowTextParams() {
    wram::kWindowTextSource.Set(wram::kBattleRowText & 0xFFFF);
    wram::kWindowTextFirstCell.Set(kStripBuffer & 0xFFFF);
    wram::kWindowTextRowWidth.Set(0x20);
    wram::kWindowTextAttribute.Set(0x21);
    SetX(kStripBuffer & 0xFFFF);
    SetALow(0x21);
}

// Moves bit 7 down to bit 2, giving 4 when it is set and 0 otherwise.
void BMenuTintIfUnusable() { SetALow((ALow() & 0x80) >> 5); }

// Takes an item's slot mask in A and returns tint 4 or 8 there. The caller must first put the
// slot's bit in kTextCounter, and the item's id and attributes in the low and high bytes of
// kMenuFactorA.
void BMenuTintForHeldHand() {
    const uint32_t mask = ALow();
    const uint32_t held = wram::kHeldHandAttributes.Get();
    uint32_t tint;
    // The tests run in order and the first match decides. A mask containing the slot's bit gives
    // 4, then an 0xFF id on either side gives 8. If the slot's equip rule is zero, bits 3 and 4
    // must both appear among the two items' attributes: 0x08 with 0x10 gives 8, 0x08 with 0x08
    // gives 4. Otherwise 4 results only when both items have bit 3.
    if (mask & dp::kTextCounter.Get())
        tint = 4;
    else if (wram::kHeldHandOtherId.Get() == 0xFF || dp::kMenuFactorA.Low().Get() == 0xFF)
        tint = 8;
    else if (EmuMapRead8(kHandEquipRule + EmuMapRead16(wram::kBattleSlotByte.address)) == 0)
        tint = ((EmuMapRead8(dp::kMenuFactorA.address + 1) | held) & 0x18) == 0x18 ? 8 : 4;
    else if ((held & 0x08) == 0)
        tint = 8;
    else
        tint = (EmuMapRead8(dp::kMenuFactorA.address + 1) & 0x08) != 0 ? 4 : 8;
    SetALow(tint);
}

void BMenuDrawListRow33() { EntryByteRow(kTemplateD, kList33); }
void BMenuDrawListRow30() { EntryByteRow(kTemplateE, kList30); }

void BMenuDrawListRow42() {
    KeepY keep;
    const uint32_t x = 2 * ALow();
    CopyTemplate(kTemplateC, 13);
    const uint32_t slot = PartySlot();
    // The first byte of the slot's 32-byte party record picks the table; zero selects the one
    // without gaps.
    const uint8_t* table = EmuMapRead8(wram::kPartySlotRecord.address + 32 * slot) == 0 ? kList42First : kList42Second;
    // Rows past the four pairs would read past the tables.
    SetRowByte(5, x < 8 ? table[x] : 0xFF);
    SetRowByte(11, x + 1 < 8 ? table[x + 1] : 0xFF);
    DrawRow();
}

void BMenuDrawListRow14() {
    KeepY keep;
    dp::kTextCounter.Set(3 * ALow());
    // Records are four bytes, three to a row. Row 2 of slot 1 gives 4 * 6 + 356 = 380, and the
    // 4-byte head of the member block moves the first record to 384.
    const uint32_t y = 4 * dp::kTextCounter.Get() + BattleMemberBlockOffsets[PartySlot() & 3];
    CopyTemplate(kTemplateA, 21);
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t record = wram::kBattleMemberListBlock + 4 + y + 4 * k;
        SetRowByte(5 + 6 * k, EmuMapRead8(record));
        TintRowByte(3 + 6 * k, EmuMapRead8(record + 1));
    }
    DrawRow();
}

void BMenuDrawListRow27() {
    KeepY keep;
    dp::kTextCounter.Set(2 * ALow());
    const uint32_t y = 4 * dp::kTextCounter.Get() + BattleMemberBlockOffsets[PartySlot() & 3];
    CopyTemplate(kTemplateB, 14);
    // This list begins 260 bytes into the member block, after the head and the 256 bytes that
    // follow it. Row 1 of slot 0 reads the records at 268 and 272.
    const uint32_t records = wram::kBattleMemberListBlock + 260 + y;
    SetRowByte(6, EmuMapRead8(records));
    SetRowByte(12, EmuMapRead8(records + 4));
    TintRowByte(4, EmuMapRead8(records + 1));
    TintRowByte(10, EmuMapRead8(records + 5));
    DrawRow();
}

void BMenuDrawListHeadRow14() {
    CopyTemplate(kTemplateG, 23);
    // The head is the first four bytes of the member block: id at +0, flags at +1 and the value
    // for the row's end at +3.
    const uint32_t head = wram::kBattleMemberListBlock + BattleMemberBlockOffsets[PartySlot() & 3];
    SetX(head - wram::kBattleMemberListBlock);
    SetRowByte(12, EmuMapRead8(head));
    SetRowByte(21, EmuMapRead8(head + 3));
    TintRowByte(10, EmuMapRead8(head + 1));
    DrawRow();
}

void BMenuDrawLongListRow() {
    KeepY keep;
    // Two entries of three bytes make a row; the third byte of an entry is not used here, and the
    // template's attribute is left untinted.
    const uint32_t y = 6 * ALow();
    CopyTemplate(kTemplateF, 21);
    for (uint32_t e = 0; e < 2; ++e) {
        const uint32_t entry = kLongList + y + 3 * e;
        ItemEntry(5 + 10 * e, EmuMapRead8(entry), EmuMapRead8(entry + 1));
    }
    DrawRow();
}

void BMenuDrawItemListRow() {
    static bool saidRow = false;
    KeepY keep;
    const uint32_t row = ALow();
    if (row >= kItemListRows)
        btl::LogOnce(saidRow, "battle item list: row past the item block; its entries drawn blank");
    CopyTemplate(kTemplateF, 21);
    ItemRecord records[2];
    for (uint32_t e = 0; e < 2; ++e) {
        // The bound keeps a row past 143 from reading the hand records that follow the block. The
        // substitute's 0xFF id makes ItemEntry draw a blank.
        records[e] = row < kItemListRows ? WorkAreaRecord(10 * row + 5 * e) : kEmptyRecord;
        ItemEntry(5 + 10 * e, records[e].id, records[e].count);
    }
    const uint32_t slot = EmuMapRead16(wram::kBattleSlotByte.address);
    // One bit per party slot, tested against each item's slot mask by BMenuTintForHeldHand.
    dp::kTextCounter.Set(kSlotBits[slot & 3]);
    for (uint32_t e = 0; e < 2; ++e) {
        const uint32_t at = 3 + 10 * e;
        // With no hand item held, only the item's own attribute bit 7 matters; otherwise the tint
        // depends on how the item compares with the held one.
        if (wram::kHeldHandView.Get() == 0) {
            TintRowByte(at, records[e].attributes);
            continue;
        }
        dp::kMenuFactorA.Low().Set(records[e].id);
        EmuMapWrite8(dp::kMenuFactorA.address + 1, records[e].attributes);
        CallWithALow(BMenuTintForHeldHand, records[e].slotMask);
        SetRowByte(at, RowByte(at) | ALow());
    }
    DrawRow();
}

void BMenuDrawHandSlots() {
    const uint32_t slot = EmuMapRead16(wram::kBattleSlotByte.address) & 3;
    SetX(slot);
    SetY(kBattleSlotTimesFive[slot]);
    CopyTemplate(kTemplateF, 21);
    // Y holds the slot times five, so slot 2 reads its records at 1450 and 1470. Unlike the list
    // rows, this routine does not restore Y.
    const ItemRecord hands[2] = {WorkAreaRecord(kFirstHandRecords + Y()), WorkAreaRecord(kSecondHandRecords + Y())};
    for (uint32_t e = 0; e < 2; ++e) {
        const uint32_t at = 5 + 10 * e;
        // Hand entries never show a count, so the count and its mark are blanked whatever the
        // record holds; bit 7 of the count byte still goes into the id.
        SetRowByte(at + 4, 0);
        SetRowByte(at + 2, 0xFF);
        SetRowByte(at, hands[e].id);
        SetRowByte(at + 1, hands[e].count >> 7);
    }
    dp::kTextCounter.Set(kSlotBits[slot]);
    DrawRow();
}

}  // extern "C"
