// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; what is left are the battle menu's neighbours of other
// families. An entry-offset routine answers X.
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {
void AnswerCarry(bool set) {
    if (set)
        emu::Sec();
    else
        emu::Clc();
}
void AnswerY(int64_t v) { EmuSetY(static_cast<uint32_t>(v)); }
void AnswerAX(int64_t v) {
    emu::Put<8>(emu::kA, static_cast<uint32_t>(v));
    EmuSetX(static_cast<uint32_t>(v));
}
}  // namespace

extern "C" {
void BMenuClearLayoutCopies() { PendingCall("BMenuClearLayoutCopies", 0); }
void BMenuAwaitWindows() { PendingCall("BMenuAwaitWindows", 0); }
void BMenuRedrawWindowText() { PendingCall("BMenuRedrawWindowText", 0); }
void BMenuMergePendingItems() { PendingCall("BMenuMergePendingItems", 0); }
// The lowest free record answers its offset (1440: none, carry set).
void BMenuFindFreeItemRecord() {
    const auto x = static_cast<uint32_t>(PendingCall("BMenuFindFreeItemRecord", 1440));
    EmuSetX(x);
    emu::Put<16>(emu::kA, 0xFF);
    AnswerCarry(x >= 1440);
}
void BMenuLoadItemIdProbe() { PendingCall("BMenuLoadItemIdProbe", 0); }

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
void BMenuMatchInputSequence() {
    EmuSetA((EmuGetA() & 0xFF00) | static_cast<uint32_t>(PendingCall("BMenuMatchInputSequence", 0xFF) & 0xFF));
}
void BMenuReelSymbol1() { PendingCall("BMenuReelSymbol1", 0, {EmuGetA() & 0xFF}); }
void BMenuReelSymbol2() { PendingCall("BMenuReelSymbol2", 0, {EmuGetA() & 0xFF}); }
void BMenuReelSymbol3() { PendingCall("BMenuReelSymbol3", 0, {EmuGetA() & 0xFF}); }

void BMenuEntryIndex2x1() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryIndex2x1", 0))); }
void BMenuGridIndexB() { AnswerAX(PendingCall("BMenuGridIndexB", 0)); }
void BMenuEntryOffset2x3B() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3B", 0))); }
void BMenuEntryOffset2x3() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3", 0))); }
void BMenuItemCursorOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuItemCursorOffset", 0))); }
void BMenuCommandSlotOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuCommandSlotOffset", 0))); }
void BMenuResetMemberCommand() { AnswerY(PendingCall("BMenuResetMemberCommand", 0)); }
void BMenuTestCommandSlot() { AnswerCarry(PendingCall("BMenuTestCommandSlot", 0) != 0); }
void BMenuTestAltCommandSlot() { AnswerCarry(PendingCall("BMenuTestAltCommandSlot", 0) != 0); }
void BMenuRunChosenCommand() { PendingCall("BMenuRunChosenCommand", 0); }
}  // extern "C"

