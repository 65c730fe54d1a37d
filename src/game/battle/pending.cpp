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
}  // namespace

extern "C" {
void BMenuClearLayoutCopies() { PendingCall("BMenuClearLayoutCopies", 0); }
void BMenuAwaitWindows() { PendingCall("BMenuAwaitWindows", 0); }
void BMenuRedrawWindowText() { PendingCall("BMenuRedrawWindowText", 0); }
void BMenuDrainItemOverflow() { PendingCall("BMenuDrainItemOverflow", 0); }

// Offsets and indexes answer their register; the lookups and routines whose result
// depends on their inputs leave the registers to an action a test sets.
void BMenuPickHandSlot() { PendingCall("BMenuPickHandSlot", 0); }
void BMenuRedrawHandArea() { PendingCall("BMenuRedrawHandArea", 0); }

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

void BMenuItemCursorOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuItemCursorOffset", 0))); }
void BMenuPickItemListEntry() { AnswerCarry(PendingCall("BMenuPickItemListEntry", 0) != 0); }
void BMenuRequestItemListRedraw() { PendingCall("BMenuRequestItemListRedraw", 0); }
}  // extern "C"

