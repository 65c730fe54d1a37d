// The small windows beside the large lists: the pair window above the item list (state
// 12), the header entry above the three-column list (state 22) and the option grid
// (state 33).
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_inputs_internal.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/battle.h"

namespace {

using namespace btl::inputs;
namespace dp = wram::btl;

constexpr uint8_t kPadRight = 0x01;
constexpr uint8_t kPadLeft = 0x02;
constexpr uint8_t kPadDown = 0x04;

// The script number goes in through the low byte of the emulated A, which is where
// BMenuLoadStateScript is handed its argument.
void LoadScript(uint32_t script) {
    emu::LoadImm<8>(emu::kA, script);
    BMenuLoadStateScript();
}

// ---- state 12: the pair window ---------------------------------------------------------

constexpr uint8_t kPairX[2] = {0x10, 0x80};
constexpr uint8_t kPairY = 0xA4;

// Back to the item list; a held entry stays held.
void LeavePairWindow() {
    // Only the marker is hidden here. kHeldEntryFlag is left alone, and while it is set
    // BMenuRunPairSwap writes the marker again from kHeldPairPosition each time it runs.
    wram::btl::kPointer2Shown.Set(0);
    Raise(dp::kMenuCursorSound);
    wram::kBMenuWindowMode.Set(10);
    LoadScript(8);
}

// ---- state 22: the header entry --------------------------------------------------------

constexpr uint8_t kHeaderX = 0x38;
constexpr uint8_t kHeaderY = 0xA0;
constexpr uint8_t kHeaderCommand = 0x19;

// ---- state 33: the option grid ---------------------------------------------------------

constexpr uint8_t kGridX[2] = {0x20, 0x80};
constexpr uint8_t kGridY[4] = {0x9C, 0xA4, 0xAC, 0xB4};
constexpr uint8_t kGridLastColumn = 1;
constexpr uint8_t kActingMemberKind = 2;
// The list cursor frame on the direct page: column, row, scroll top, largest column,
// previous column and row, scroll request.
constexpr EmuByte kFrameColumn{dp::kBMenuListCursorFrame};
constexpr EmuByte kFrameRow{dp::kBMenuListCursorFrame + 1};
constexpr EmuByte kFrameScroll{dp::kBMenuListCursorFrame + 2};
constexpr EmuByte kFrameLastColumn{dp::kBMenuListCursorFrame + 3};
constexpr EmuByte kFrameScrollRequest{dp::kBMenuListCursorFrame + 6};

}  // namespace

extern "C" {

// Runs one frame of the pair window: a direction moves or leaves first, then confirm and cancel
// act on the position that results. The position byte is kept per acting slot, so each member has
// its own place in the pair.
void BMenuRunPairSwap() {
    if (wram::kHeldEntryFlag.Get() != 0) wram::btl::kPointer2Shown.Set(wram::kHeldPairPosition.Get());
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(19);
        return;
    }
    const uint32_t slot = ActingSlot();
    const uint32_t position = kPairPosition + slot;
    // The whole byte is compared, so a direction counts only when it is the sole bit set; right
    // and down together (0x05) match no case and move nothing.
    switch (kPadHigh.Get()) {
    case kPadRight:
        Raise(dp::kMenuCursorSound);
        // Right steps 0 to 1; a second right resets the byte to 0 and goes back to the list, so
        // the position stays within the two entries.
        if (EmuMapRead8(position) == 1) {
            EmuMapWrite8(position, 0);
            LeavePairWindow();
            return;
        }
        EmuMapWrite8(position, EmuMapRead8(position) + 1);
        break;
    case kPadLeft:
        // Left at position 0 does nothing and makes no sound.
        if (EmuMapRead8(position) != 0) {
            Raise(dp::kMenuCursorSound);
            EmuMapWrite8(position, EmuMapRead8(position) - 1);
        }
        break;
    case kPadDown:
        LeavePairWindow();
        return;
    default:
        break;
    }
    if (Pressed(kPadLow)) {
        // A non-zero byte for this slot refuses the pick. Neither branch returns, so the cancel
        // test and the cursor placement below still run in the same frame.
        if (EmuMapRead8(wram::kPairRefusalBytes + slot) != 0) {
            Raise(dp::kMenuRefusalSound);
        } else {
            EmuMapWrite8(wram::kItemSlotChange.address + slot, 1);
            Raise(dp::kMenuConfirmSound);
            BMenuPickHandSlot();
        }
    }
    if (Pressed(dp::kMenuPadCancel)) {
        Raise(dp::kMenuConfirmSound);
        // Cancel works in two stages: with nothing held it leaves for the list, otherwise it drops
        // the held entry, hides both markers and stays in this window.
        if (wram::kHeldEntryFlag.Get() == 0) {
            wram::btl::kPointer2Shown.Set(0);
            wram::kBMenuWindowMode.Set(10);
            LoadScript(8);
            return;
        }
        wram::kHeldHandView.Set(0);
        BMenuRedrawHandArea();
        wram::btl::kPointer1Shown.Set(0);
        wram::btl::kPointer2Shown.Set(0);
        wram::kHeldEntryFlag.Set(0);
    }
    PlaceCursor(kPairX[EmuMapRead8(position) & 1], kPairY);
}

void BMenuRunHeaderEntry() {
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(21);
        return;
    }
    // Unlike the pair window's exact match, one bit out of right, down or 0x80 is enough to leave.
    // For example, 0x81 plays the confirm sound and also resets the column to 0, while 0x04 plays
    // the cursor sound and keeps the column.
    const uint32_t leave = kPadHigh.Get() & 0x85;
    if (leave != 0) {
        Raise((leave & 0x80) ? dp::kMenuConfirmSound : dp::kMenuCursorSound);
        if (leave & kPadRight) EmuMapWrite8(kThreeColumnColumn + ActingSlot(), 0);
        wram::kBMenuWindowMode.Set(14);
        LoadScript(4);
        return;
    }
    if (Pressed(kPadLow)) {
        BMenuTestMemberListFlag();
        // Carry set means refusal. Otherwise X holds the offset of the member's block, and it is
        // read before any further call can change it.
        if (emu::Carry()) {
            Raise(dp::kMenuRefusalSound);
        } else {
            const uint32_t header = wram::kBattleMemberListBlock + EmuGetX();
            Raise(dp::kMenuConfirmSound);
            const uint32_t record = CommandRecord();
            EmuMapWrite8(record + kRecordCommand, kHeaderCommand);
            // Byte 0 of the header entry becomes the action argument and byte 2 the target kind;
            // both are set before targeting begins.
            wram::kBMenuActionArgument.Set(EmuMapRead8(header));
            wram::kBMenuTargetKind.Set(EmuMapRead8(header + 2));
            BMenuBeginTargeting();
            return;
        }
    }
    PlaceCursor(kHeaderX, kHeaderY);
}

// Works on a shared cursor frame: the slot's saved column and row are copied in,
// BMenuMoveGridCursor changes them there, and the result is copied back before the buttons are
// tested.
void BMenuRunOptionGrid() {
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(32);
        return;
    }
    const uint32_t slot = ActingSlot();
    kFrameColumn.Set(EmuMapRead8(kGridColumn + slot));
    kFrameRow.Set(EmuMapRead8(kGridRow + slot));
    kFrameScroll.Set(0);
    kFrameLastColumn.Set(kGridLastColumn);
    BMenuMoveGridCursor();
    // The grid does not scroll: a move over its edge keeps the old place.
    if (kFrameScrollRequest.Get() == 0) {
        EmuMapWrite8(kGridColumn + slot, kFrameColumn.Get());
        EmuMapWrite8(kGridRow + slot, kFrameRow.Get());
    }
    // Cancel is tested before confirm, so it wins when both arrive in one frame; a move made in
    // that frame has already been saved.
    if (Pressed(dp::kMenuPadCancel)) {
        Raise(dp::kMenuConfirmSound);
        wram::kBMenuWindowMode.Set(22);
        LoadScript(0);
        return;
    }
    if (Pressed(kPadLow)) {
        BMenuGridIndexA();
        // The index is taken from X after the call, not from A.
        const uint32_t option = EmuMapRead8(wram::kAbilitySetDList + EmuGetX());
        // Bit 7 marks an entry that cannot be chosen, so only values 0 to 0x7F reach the action
        // argument.
        if (option & 0x80) {
            Raise(dp::kMenuRefusalSound);
        } else {
            Raise(dp::kMenuConfirmSound);
            wram::kBMenuActionArgument.Set(option);
            wram::kBMenuTargetKind.Set(kActingMemberKind);
            BMenuBeginTargeting();
            return;
        }
    }
    // Reads the saved bytes rather than the frame, so a rejected move leaves the cursor at its old
    // place. The masks keep both indexes inside the two-column and four-row tables.
    PlaceCursor(kGridX[EmuMapRead8(kGridColumn + slot) & 1], kGridY[EmuMapRead8(kGridRow + slot) & 3]);
}

}  // extern "C"
