// List windows of the battle menu open over four battle frames: each frame draws one
// list row into the single row buffer and asks the native upload to send it to the next
// band of the window's tile map at the start of the following frame, before the next row
// overwrites the buffer. The one-line windows above a list go the same way in one frame.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/native.h"

namespace {

using emu::kA;
using emu::kX;

constexpr uint16_t kBlankTile = 0x01FF;
constexpr uint32_t kRowBufferBytes = 0x80;
constexpr uint32_t kSlideOffsetBytes = 16;
// Video-memory word addresses of the window's four bands, by the step byte's low bits.
constexpr uint16_t kBandAddresses[4] = {0x5C00, 0x5C40, 0x5C80, 0x5CC0};

// The remembered scroll tops (+ slot) inside the remembered cursors.
constexpr uint32_t kThreeColumnTops = wram::kBMenuRememberedCursors + 0x04;
constexpr uint32_t kMemberListTops = wram::kBMenuRememberedCursors + 0x10;
constexpr uint32_t kByteListTops = wram::kBMenuRememberedCursors + 0x1C;
constexpr uint32_t kItemListTops = wram::kBMenuRememberedCursors + 0x38;
constexpr uint32_t kNoTops = 0;  // the list always opens at row 0

// Byte 3 of a three-column entry and of a member list entry, at + the entry offset.
constexpr uint32_t kThreeColumnValues = wram::kBattleMemberListBlock + 7;
constexpr uint32_t kMemberListValues = wram::kBattleMemberListBlock + 0x107;

struct ListOpening {
    uint8_t state;
    uint32_t tops;                // remembered scroll tops, or kNoTops
    void (*locate)();             // first frame: the entry under the cursor, or null
    uint32_t values;              // ... whose value is shown beside the caption
    void (*drawRow)();            // A = row; null: the window has no rows
    uint8_t mode;
    uint8_t script;
};

constexpr ListOpening kListOpenings[] = {
    {6, kNoTops, nullptr, 0, nullptr, 4, 1},
    {9, kItemListTops, nullptr, 0, BMenuDrawItemListRow, 7, 2},
    {13, kThreeColumnTops, BMenuEntryOffset3x4, kThreeColumnValues, BMenuDrawListRow14, 11, 4},
    {25, kMemberListTops, BMenuEntryOffset2x4, kMemberListValues, BMenuDrawListRow27, 17, 7},
    {28, kByteListTops, nullptr, 0, BMenuDrawListRow30, 19, 9},
    {31, kNoTops, nullptr, 0, BMenuDrawListRow33, 21, 10},
    {40, kNoTops, nullptr, 0, BMenuDrawListRow42, 27, 13},
};

uint32_t ActingSlot() { return wram::kBattleSlotByte.Word().Get(); }

void SetModeAndLoadScript(uint8_t mode, uint8_t script) {
    wram::kBMenuWindowMode.Set(mode);
    emu::LoadImm<8>(kA, script);
    BMenuLoadStateScript();
}

// A one-line window: its line drawn into the row buffer and sent to `address` at once.
void OpenLine(void (*drawLine)(), uint16_t address, uint8_t mode, uint8_t script) {
    drawLine();
    wram::kMapTransferDestination.Set(address);
    wram::kMapTransferRequest.Set(wram::kMapTransferRequest.Get() + 1);
    SetModeAndLoadScript(mode, script);
}

}  // namespace

extern "C" {

void BMenuFillTilemap() {
    emu::Put<16>(kX, wram::kZeroWord.Get());
    emu::LoadImm<16>(kA, kBlankTile);
    do {
        const uint32_t x = emu::Get<16>(kX);
        EmuMapWrite16(wram::kMapTransferSource + x, emu::Get<16>(kA));
        emu::Put<16>(kX, x + 2);
    } while (emu::Get<16>(kX) != kRowBufferBytes);
    emu::LoadImm<16>(kA, 0);
}

void BMenuAdvanceWindowOpening() {
    const uint32_t band = wram::kListOpenStep.Get() & 3;
    emu::Put<16>(kX, 2 * band);
    wram::kMapTransferDestination.Set(kBandAddresses[band]);
    wram::kMapTransferRequest.Set(wram::kMapTransferRequest.Get() + 1);
    wram::kListNextRow.Set(wram::kListNextRow.Get() + 1);
    wram::kListOpenStep.Set(wram::kListOpenStep.Get() + 1);
    if (wram::kListOpenStep.Get() == 0x84) {
        wram::kListOpenStep.Set(0);
        emu::Sec();
    } else {
        emu::Clc();
    }
}

void BMenuClearSlideOffsets() {
    for (uint32_t x = 0; x < kSlideOffsetBytes; ++x) EmuMapWrite8(wram::kSlideOffsets + x, 0);
    emu::Put<16>(kX, kSlideOffsetBytes);
    emu::LoadImm<8>(kA, 0);
}

}  // extern "C"

void BMenuRunListOpenState(uint32_t state) {
    const ListOpening* open = nullptr;
    for (const ListOpening& o : kListOpenings)
        if (o.state == state) open = &o;
    if (open == nullptr) return;

    if (state == 6) BMenuClearSlideOffsets();
    if (state == 9) {
        wram::kHeldEntryFlag.Set(0);
        wram::kHeldHandView.Set(0);
    }
    // Written first, so the step is right whichever way it was entered.
    wram::kBMenuStateByte.Set(state);

    // An opening left half-way keeps its step byte between 0x80 and 0x83: the next
    // opening then draws on from the row it had reached.
    if ((wram::kListOpenStep.Get() & 0x80) == 0) {
        if (open->locate != nullptr) {
            open->locate();
            wram::kListEntryValue.Set(EmuMapRead8(open->values + emu::Get<16>(kX)));
        }
        BMenuFillTilemap();
        wram::kListNextRow.Set(open->tops == kNoTops ? 0 : EmuMapRead8(open->tops + ActingSlot()));
        wram::kListOpenStep.Set(0x80);
    }
    if (open->drawRow != nullptr) {
        // The row routines take the row in a 16-bit A.
        emu::LoadImm<16>(kA, wram::kListNextRow.Get());
        open->drawRow();
    }
    BMenuAdvanceWindowOpening();
    if (!emu::Carry()) return;
    SetModeAndLoadScript(open->mode, open->script);
}

void BMenuOpenPairLine() { OpenLine(BMenuDrawHandSlots, 0x5E40, 9, 3); }

void BMenuOpenHeaderLine() { OpenLine(BMenuDrawListHeadRow14, 0x5B80, 13, 6); }
