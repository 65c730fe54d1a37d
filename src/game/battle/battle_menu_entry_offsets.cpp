// The list windows remember, per party slot, their scroll top, cursor column and cursor row;
// on a confirm the list's handler turns that position into the offset of the chosen entry
// in the list's array.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

// The remembered position of one list: scroll top, column, row (one byte per party slot).
struct Remembered {
    uint32_t tops, columns, rows;
};
constexpr Remembered kThreeColumnList{wram::kThreeColumnTops, wram::kThreeColumnColumns, wram::kThreeColumnRows};
constexpr Remembered kMemberList{wram::kMemberListTops, wram::kMemberListColumns, wram::kMemberListRows};
constexpr Remembered kByteList{wram::kByteListTops, wram::kByteListColumns, wram::kByteListRows};
constexpr Remembered kLongBufferList{wram::kLongBufferTops, wram::kLongBufferColumns, wram::kLongBufferRows};
constexpr Remembered kShortBufferList{wram::kShortBufferTops, wram::kShortBufferColumns, wram::kShortBufferRows};

// Scratch of the arithmetic: the value added to twice itself, or the column word.
constexpr EmuWord kScratch = wram::btl::kTextCounter.Word();
constexpr EmuByte kScratchLow = wram::btl::kTextCounter;

uint32_t Slot() { return wram::kBattleSlotByte.Word().Get(); }

// The member's list block offset; the party slot is 0-3, the table has no room for more.
uint32_t MemberBlockOffset(uint32_t slot) { return BattleMemberBlockOffsets[slot & 3]; }

// Top + row in 8 bits.
uint8_t ListRow(const Remembered& list, uint32_t slot) {
    return static_cast<uint8_t>(EmuMapRead8(list.tops + slot) + EmuMapRead8(list.rows + slot));
}

// 3 x v in 8 bits, through the scratch byte.
uint8_t Triple8(uint8_t v) {
    kScratchLow.Set(v);
    return static_cast<uint8_t>(2 * v + kScratchLow.Get());
}

// Leaves the offset in X and A = 0; the routines that index with Y give the caller's Y back.
void Answer(uint32_t offset) {
    emu::Put<16>(kX, offset & 0xFFFF);
    emu::LoadImm<16>(kA, 0);
}

// An entry of `size` bytes (3 or 4) under the cursor of a list `columns` wide, plus `base`.
void EntryOffset(const Remembered& list, uint32_t columns, uint32_t size, uint32_t base) {
    emu::PushReg<16>(kY);
    const uint32_t slot = Slot();
    emu::Put<16>(kY, slot);
    const uint8_t row = ListRow(list, slot);
    const uint8_t lineStart = columns == 3 ? Triple8(row) : static_cast<uint8_t>(2 * row);
    const uint8_t entry = static_cast<uint8_t>(lineStart + EmuMapRead8(list.columns + slot));
    uint32_t offset;
    if (size == 4) {
        offset = 4u * entry;
    } else {
        kScratch.Set(entry);
        offset = 2u * entry + kScratch.Get();
    }
    Answer(offset + base);
    emu::Pull<16>(kY);
}

// 2 x row + column of a grid of two columns and four rows, without a scroll top. The 8-bit
// index is left in A as well.
void GridIndex(uint32_t columns, uint32_t rows) {
    const uint32_t slot = Slot();
    const uint8_t index = static_cast<uint8_t>(2 * EmuMapRead8(rows + slot) + EmuMapRead8(columns + slot));
    emu::Put<16>(kX, index);
    emu::LoadImm<8>(kA, index);
}

}  // namespace

extern "C" {

void BMenuEntryOffset3x4() { EntryOffset(kThreeColumnList, 3, 4, MemberBlockOffset(Slot())); }

void BMenuEntryOffset2x4() { EntryOffset(kMemberList, 2, 4, MemberBlockOffset(Slot())); }

void BMenuEntryOffset2x3() { EntryOffset(kShortBufferList, 2, 3, 0); }

void BMenuEntryOffset2x3B() { EntryOffset(kLongBufferList, 2, 3, 0); }

// The column is added after the doubling in 16 bits, so the last of the 256 entries is
// reached.
void BMenuEntryIndex2x1() {
    const uint32_t slot = Slot();
    kScratch.Set(EmuMapRead8(kByteList.columns + slot));
    Answer(2u * ListRow(kByteList, slot) + kScratch.Get());
}

void BMenuGridIndexA() { GridIndex(wram::kOptionGridColumns, wram::kOptionGridRows); }

void BMenuGridIndexB() { GridIndex(wram::kEightSlotColumns, wram::kEightSlotRows); }

void BMenuTestMemberListFlag() {
    emu::Put<16>(kX, MemberBlockOffset(Slot()));
    emu::LoadImm<16>(kA, 0);
    emu::Indexed(wram::kMemberListHeadFlags, kX);
    emu::Load<8>(kA);
    emu::Negative() ? emu::Sec() : emu::Clc();
}

}  // extern "C"
