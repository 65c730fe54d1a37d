// What the battle menu remembers while the player chooses: the command record it fills for
// the command being entered, the command slots of the acting member's two command lists
// under the remembered command cursor, and the grid cursor of the list windows.
#include <cstdint>
#include <initializer_list>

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
namespace dp = wram::btl;

constexpr uint32_t kSlotBytes = 3;
// 12 x party slot: where a member's four slots start in either command list.
constexpr uint8_t kCommandListStarts[4] = {0, 12, 24, 36};
constexpr uint32_t kStateByteOffset = 1;  // bit 7 set: the slot cannot be chosen

constexpr uint32_t kLastVisibleRow = 3;
constexpr uint8_t kPadUp = 0x08, kPadDown = 0x04, kPadLeft = 0x02, kPadRight = 0x01;
constexpr uint8_t kScrollDown = 0x01, kScrollUp = 0xFF, kScrollLeftWrap = 0xBF;

void Raise(EmuByte request) { request.Set(request.Get() + 1); }

// X = party slot, Y = 12 x slot: the remembered cursor kept to 0-3, carry set when the
// slot under it in the list at `list` cannot be chosen. X comes back as it went in.
void TestSlot(uint32_t list) {
    emu::PushReg<16>(kX);
    const EmuByte cursor{wram::kCommandCursors + emu::Get<16>(kX)};
    cursor.Set(cursor.Get() & 3);
    dp::kMenuFactorA.Low().Set(cursor.Get());
    dp::kMenuFactorB.Low().Set(kSlotBytes);
    BMenuMultiply8x8();
    emu::Transfer<16>(kY, kA);
    emu::Clc();
    emu::Adc<16>(dp::kMenuProduct.Low().Get());
    emu::Transfer<16>(kA, kX);
    emu::Indexed(list + kStateByteOffset, kX);
    emu::Load<8>(kA);
    const bool refused = emu::Negative();
    emu::Pull<16>(kX);
    refused ? emu::Sec() : emu::Clc();
}

// A move inside the grid asks for the cursor sound; a move out of it only for a scroll.
void RowUpOrScroll(uint8_t request) {
    const uint32_t row = dp::kListCursorRow.Get();
    if (row != 0) {
        Raise(dp::kMenuCursorSound);
        dp::kListCursorRow.Set(row - 1);
    } else {
        dp::kListScrollRequest.Set(request);
    }
}

void RowDownOrScroll() {
    const uint32_t row = dp::kListCursorRow.Get();
    if (row != kLastVisibleRow) {
        Raise(dp::kMenuCursorSound);
        dp::kListCursorRow.Set(row + 1);
    } else {
        dp::kListScrollRequest.Set(kScrollDown);
    }
}

}  // namespace

extern "C" {

void BMenuCommandRecordOffset() {
    emu::At(wram::kBMenuCommandCounter.address);
    emu::Load<8>(kA);
    emu::And<8>(3);
    emu::Asl<8>(kA);
    emu::Asl<8>(kA);
    emu::Asl<8>(kA);
    emu::Transfer<16>(kA, kY);
}

void BMenuResetMemberCommand() {
    BMenuCommandRecordOffset();
    const uint32_t record = wram::kCommandInputQueue + emu::Get<16>(kY);
    wram::kBMenuActionArgument.Set(0xFF);
    for (uint32_t field : {1u, 2u, 5u}) EmuMapWrite8(record + field, 0xFF);
    for (uint32_t field : {3u, 4u, 6u, 7u}) EmuMapWrite8(record + field, 0);
    emu::LoadImm<16>(kA, 0);
}

void BMenuCommandSlotOffset() {
    const uint32_t slot = wram::kBattleSlotByte.Word().Get();
    dp::kMenuFactorA.Low().Set(EmuMapRead8(wram::kCommandCursors + slot));
    dp::kMenuFactorB.Low().Set(kSlotBytes);
    BMenuMultiply8x8();
    // The party slot is 0-3; the table has no room for more.
    emu::LoadImm<8>(kA, kCommandListStarts[slot & 3]);
    emu::Clc();
    emu::Adc<8>(dp::kMenuProduct.Low().Get());
    emu::Transfer<16>(kA, kX);
}

void BMenuTestCommandSlot() { TestSlot(wram::kBattleMenus); }

void BMenuTestAltCommandSlot() { TestSlot(wram::kLinkedAttackLists); }

void BMenuMoveGridCursor() {
    dp::kListCursorPrevious.Set(dp::kListCursorPosition.Get());
    dp::kListScrollRequest.Set(0);
    const uint32_t column = dp::kListCursorColumn.Get();
    const uint32_t lastColumn = dp::kListCursorLastColumn.Get();
    // Two or more directions at once move nothing.
    switch (dp::kMenuPadDirectionsPressed.Get() & 0x0F) {
    case kPadUp: RowUpOrScroll(kScrollUp); break;
    case kPadDown: RowDownOrScroll(); break;
    case kPadLeft:
        if (column != 0) {
            Raise(dp::kMenuCursorSound);
            dp::kListCursorColumn.Set(column - 1);
        } else {
            dp::kListCursorColumn.Set(lastColumn);
            RowUpOrScroll(kScrollLeftWrap);
        }
        break;
    case kPadRight:
        if (column != lastColumn) {
            Raise(dp::kMenuCursorSound);
            dp::kListCursorColumn.Set(column + 1);
        } else {
            dp::kListCursorColumn.Set(0);
            RowDownOrScroll();
        }
        break;
    default: break;
    }
}

}  // extern "C"
