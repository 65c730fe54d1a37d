// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; what is left are the battle menu's neighbours of other
// families. An entry-offset routine answers X.
#include "common/pending_call.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

extern "C" {
void BMenuRunCommandWindow() { PendingCall("BMenuRunCommandWindow", 0); }
void BMenuRunItemList() { PendingCall("BMenuRunItemList", 0); }
void BMenuRunThreeColumnList() { PendingCall("BMenuRunThreeColumnList", 0); }
void BMenuRunMemberList() { PendingCall("BMenuRunMemberList", 0); }
void BMenuRunByteList() { PendingCall("BMenuRunByteList", 0); }
void BMenuRunEightSlotList() { PendingCall("BMenuRunEightSlotList", 0); }
void BMenuRunLongBufferList() { PendingCall("BMenuRunLongBufferList", 0); }
void BMenuRunShortBufferList() { PendingCall("BMenuRunShortBufferList", 0); }

void BMenuBeginTargeting() { PendingCall("BMenuBeginTargeting", 0); }

void BMenuRunTargetSelection() { PendingCall("BMenuRunTargetSelection", 0); }
void BMenuBeginTargetingFromList() { PendingCall("BMenuBeginTargetingFromList", 0); }

void BMenuEntryOffset3x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset3x4", 0))); }
void BMenuEntryOffset2x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x4", 0))); }
// Offsets and indexes answer their register; the lookups and routines whose result
// depends on their inputs leave the registers to an action a test sets.
void BMenuCommandRecordOffset() {
    const auto y = static_cast<uint32_t>(PendingCall("BMenuCommandRecordOffset", 0));
    EmuSetY(y);
    EmuSetA((EmuGetA() & 0xFF00) | (y & 0xFF));
}
void BMenuMoveGridCursor() { PendingCall("BMenuMoveGridCursor", 0); }
void BMenuGridIndexA() {
    const auto x = static_cast<uint32_t>(PendingCall("BMenuGridIndexA", 0));
    EmuSetX(x);
    EmuSetA((EmuGetA() & 0xFF00) | (x & 0xFF));
}
void BMenuTestMemberListFlag() {
    if (PendingCall("BMenuTestMemberListFlag", 0) != 0)
        emu::Sec();
    else
        emu::Clc();
}
void BMenuPickHandSlot() { PendingCall("BMenuPickHandSlot", 0); }
void BMenuRedrawHandArea() { PendingCall("BMenuRedrawHandArea", 0); }
void BMenuMatchInputSequence() {
    EmuSetA((EmuGetA() & 0xFF00) | static_cast<uint32_t>(PendingCall("BMenuMatchInputSequence", 0xFF) & 0xFF));
}
void BMenuReelSymbol1() { PendingCall("BMenuReelSymbol1", 0, {EmuGetA() & 0xFF}); }
void BMenuReelSymbol2() { PendingCall("BMenuReelSymbol2", 0, {EmuGetA() & 0xFF}); }
void BMenuReelSymbol3() { PendingCall("BMenuReelSymbol3", 0, {EmuGetA() & 0xFF}); }
}  // extern "C"

void BMenuStepEntryBufferList(uint32_t entry) {
    PendingCall("BMenuStepEntryBufferList", 0, {entry, EmuGetX()});
}
