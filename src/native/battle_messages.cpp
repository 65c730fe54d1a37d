// The battle message window on the machine's native message window: opening a message by
// kind and index, stepping it once a battle frame, and the values its texts insert.
#include "native/battle_messages.h"

#include <cstdint>

#include "bridges/ui_bridges.h"
#include "store/param_record.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_command_port.h"
#include "native/battle_display.h"
#include "ui/mes_line_buffer.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/host.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Opens and steps battle messages in the native message window and supplies the values their texts
// insert. Starting a message settles its index and kind first, then clears the text area, opens
// the window and places it according to the kind. The update is meant to run once a frame and
// returns 0 when the message is over. The cell, name and signal functions are handed to the window
// as callbacks by RegisterNativeHooks.
constexpr int kNoMessage = 0;
constexpr int kWideIndexKind = 2;      // messageKind asking for the second index range
constexpr uint32_t kWideIndexStep = 256;
constexpr uint32_t kWideIndexGap = 8;  // indexes past 282 skip eight more
constexpr uint32_t kWideIndexLast = 282;
constexpr int kPlainKind = 2;          // the kind the four messages below are shown as
constexpr int kOwnAreaKind = 7;        // messages with their own text area, reset at their end
constexpr int kReadyClearMessage = 4030;
constexpr int kSignalCode = 1552;

constexpr uint32_t kTextAreaBytes = 8192;
constexpr uint32_t kTextTiles = 0x06004000, kWindowMap = 0x0600C100, kCentredWindowMap = 0x0600C0F6;
constexpr int kFirstMapEntry = 0x6000;
constexpr uint32_t kOwnTextTiles = 0x0600E000, kOwnWindowMap = 0x0600B800;
constexpr int kOwnFirstMapEntry = 0x6100;
constexpr int kScreenWidth = 240;

constexpr uint32_t kMessageCellCount = 4, kMessageCellBytes = 3;
constexpr uint32_t kPartySlotCount = 4;

bool IsPlainKindMessage(int n) { return n == 4038 || n == 4237 || n == 4238 || n == 4240; }

bool IsCentredKind(int kind) { return kind == 1 || kind == 10 || kind == 14 || kind == 19 || kind == 21; }

}  // namespace

extern "C" {

void NBtlStartBattleMessage() {
    if (UiMesWindowKind() == kNoMessage) {
        BattleDisplayFlags.messageKind = 0;
        return;
    }
    if (BattleDisplayFlags.messageKind == kWideIndexKind) {
        // Moves the index into the second range: 26 becomes 282 and stays, while 27 becomes 283
        // and then 291.
        uint32_t index = (static_cast<uint32_t>(UiMesWindowIndex()) + kWideIndexStep) & 0xFFFF;
        if (index > kWideIndexLast) index = (index + kWideIndexGap) & 0xFFFF;
        UiMesWindowSetIndex(static_cast<int>(index));
    }
    const int n = EmuGetMessageLineOffset() & 0xFFFF;
    if (IsPlainKindMessage(n)) UiMesWindowSetKind(kPlainKind);
    // The kind is read again because the line above may have replaced it; the layout must follow
    // the final kind.
    const int kind = UiMesWindowKind();
    if (kind == kOwnAreaKind) {
        EmuFill(0, kOwnTextTiles, kTextAreaBytes);
        EmuOpenMessage(n, kOwnTextTiles, kOwnWindowMap, 0, kOwnFirstMapEntry);
        EmuSetMessageWindowPos(16, 0);
    } else {
        const int width = EmuMeasureText(n);
        EmuFill(0, kTextTiles, kTextAreaBytes);
        if (IsCentredKind(kind)) {
            EmuOpenMessage(n, kTextTiles, kCentredWindowMap, 0, kFirstMapEntry);
            // A text 100 wide goes to (240 - 100) / 2 - 4 = 66. The map for centred kinds also
            // starts five entries before the ordinary one.
            EmuSetMessageWindowPos(((kScreenWidth - width) >> 1) - 4, 5);
        } else {
            EmuOpenMessage(n, kTextTiles, kWindowMap, 0, kFirstMapEntry);
            EmuSetMessageWindowPos(16, 5);
        }
    }
    EmuMarkProgressForMessage(n);
    if (n == kReadyClearMessage)
        for (uint32_t s = 0; s < kPartySlotCount; ++s) BCmdPort().setSlotReady(static_cast<int>(s), 0);
    // The request is used up here; left set, the next message would have its index shifted too.
    BattleDisplayFlags.messageKind = 0;
}

// The window kind is not cleared at the end, so this function alone does not make a finished
// message count as unset.
int NBtlUpdateBattleMessage() {
    const int kind = UiMesWindowKind();
    if (kind == kNoMessage) return 0;
    if (kind != kOwnAreaKind) EmuClearMessageFlags();
    if (EmuUpdateMessageWindow() != 0) {
        // The signal is written on each running frame on which this code is the shown one, not
        // just the first.
        if (UiMesWindowShownCode() == kSignalCode) NBtlSetMessageSignal();
        return 1;
    }
    if (kind == kOwnAreaKind) EmuResetMessageWindow();
    return 0;
}

int32_t NBtlReadMessageCell(int cell) {
    // The text engine passes cells 0 to 3 only; anything else reads as 0 rather than
    // running past the cells.
    if (cell < 0 || static_cast<uint32_t>(cell) >= kMessageCellCount) return 0;
    // Cells are packed three bytes apart, low byte first: cell 2 starts at offset 6, and bytes
    // 0x10, 0x27, 0x00 read as 10000. The result is never negative.
    const uint32_t at = wram::kBattleMessageCells + kMessageCellBytes * static_cast<uint32_t>(cell);
    return static_cast<int32_t>(EmuMapRead8(at) | EmuMapRead8(at + 1) << 8 | EmuMapRead8(at + 2) << 16);
}

void NBtlCopyActorName(char* buffer, int length) {
    const uint32_t slot = wram::kMessageSecondCell.Get();
    // Member records are 32 bytes apart. The character id found there is not the record number, so
    // NBtlCopyCharacterName has to search for it.
    const int id = EmuMapRead8(wram::kMemberCharacter.address + 32 * slot);
    NBtlCopyCharacterName(id, buffer, length);
}

// The first matching record wins. Ids are compared with a single byte, so one outside 0 to 255
// matches nothing.
void NBtlCopyCharacterName(int id, char* buffer, int length) {
    for (uint32_t c = 0; c < wram::kCharacterRecords; ++c) {
        if (EmuMapRead8(wram::kGameBlock + wram::kCharacterRecordSize * c) == id) {
            AppCopyCharacterName(static_cast<int>(c), buffer, length);
            return;
        }
    }
}

void NBtlSetMessageSignal() { wram::kBtlMessageSignal.Set(1); }

}  // extern "C"

void RegisterNativeHooks() { UiMesWindowSetBattleCells({NBtlReadMessageCell, NBtlCopyActorName, NBtlSetMessageSignal}); }
