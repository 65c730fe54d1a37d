// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; what is left are the battle menu's neighbours of other
// families. An entry-offset routine answers X. A target search answers carry set with
// A = the answer's low byte and X = its bits 8-15 when its answer is non-zero; the moves
// within a group and the group test answer carry set when non-zero.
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
void AnswerSearch(const char* name) {
    const int64_t answer = PendingCall(name, 0);
    if (answer != 0) {
        EmuSetA(static_cast<uint32_t>(answer & 0xFF));
        EmuSetX(static_cast<uint32_t>(answer >> 8 & 0xFF));
    }
    AnswerCarry(answer != 0);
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
void BMenuDrainItemOverflow() { PendingCall("BMenuDrainItemOverflow", 0); }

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

void BMenuCommitCommandTarget() { PendingCall("BMenuCommitCommandTarget", 0); }
void BMenuGroupHasTargets() {
    const uint32_t group = EmuGetA() & 3;
    AnswerCarry(PendingCall("BMenuGroupHasTargets", 0, {group}) != 0);
    EmuSetA(group);
    EmuSetX(group);
}
void BMenuDefaultTargetGroup0() { AnswerSearch("BMenuDefaultTargetGroup0"); }
void BMenuDefaultTargetGroup1() { AnswerSearch("BMenuDefaultTargetGroup1"); }
void BMenuDefaultTargetGroup2() { AnswerSearch("BMenuDefaultTargetGroup2"); }
void BMenuDefaultTargetGroup2Alt() { AnswerSearch("BMenuDefaultTargetGroup2Alt"); }
void BMenuDefaultTargetGroup3() { AnswerSearch("BMenuDefaultTargetGroup3"); }
void BMenuStepTargetForward() { PendingCall("BMenuStepTargetForward", 0); }
void BMenuStepTargetBack() { PendingCall("BMenuStepTargetBack", 0); }
void BMenuTargetAtCursor() { EmuSetA(static_cast<uint32_t>(PendingCall("BMenuTargetAtCursor", 0xFF))); }
void BMenuFindTargetDown() { EmuMapWrite8(0x02000075, static_cast<uint32_t>(PendingCall("BMenuFindTargetDown", 0xFF))); }
void BMenuFindTargetUp() { EmuMapWrite8(0x02000075, static_cast<uint32_t>(PendingCall("BMenuFindTargetUp", 0xFF))); }
void BMenuMoveTargetLeftInGroup() { AnswerCarry(PendingCall("BMenuMoveTargetLeftInGroup", 0) != 0); }
void BMenuMoveTargetRightInGroup() { AnswerCarry(PendingCall("BMenuMoveTargetRightInGroup", 0) != 0); }

void BMenuEntryIndex2x1() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryIndex2x1", 0))); }
void BMenuGridIndexB() { AnswerAX(PendingCall("BMenuGridIndexB", 0)); }
void BMenuEntryOffset2x3B() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3B", 0))); }
void BMenuEntryOffset2x3() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3", 0))); }
void BMenuItemCursorOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuItemCursorOffset", 0))); }
void BMenuCommandSlotOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuCommandSlotOffset", 0))); }
void BMenuResetMemberCommand() { AnswerY(PendingCall("BMenuResetMemberCommand", 0)); }
void BMenuTestCommandSlot() { AnswerCarry(PendingCall("BMenuTestCommandSlot", 0) != 0); }
void BMenuTestAltCommandSlot() { AnswerCarry(PendingCall("BMenuTestAltCommandSlot", 0) != 0); }
void BMenuPickItemListEntry() { AnswerCarry(PendingCall("BMenuPickItemListEntry", 0) != 0); }
void BMenuRunChosenCommand() { PendingCall("BMenuRunChosenCommand", 0); }
void BMenuRequestItemListRedraw() { PendingCall("BMenuRequestItemListRedraw", 0); }
}  // extern "C"

