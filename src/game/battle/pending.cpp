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

namespace {
// A carry answer: non-zero sets the carry.
void AnswerCarry(int64_t v) {
    if (v != 0)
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
void BMenuRunReelSelection() { PendingCall("BMenuRunReelSelection", 0); }
void BMenuRunPairSwap() { PendingCall("BMenuRunPairSwap", 0); }
void BMenuRunHeaderEntry() { PendingCall("BMenuRunHeaderEntry", 0); }
void BMenuRunOptionGrid() { PendingCall("BMenuRunOptionGrid", 0); }
void BMenuRunLeftCommandState() { PendingCall("BMenuRunLeftCommandState", 0); }
void BMenuRunRightCommandState() { PendingCall("BMenuRunRightCommandState", 0); }
void BMenuRunGaugeSelect() { PendingCall("BMenuRunGaugeSelect", 0); }
void BMenuRunPadSequence() { PendingCall("BMenuRunPadSequence", 0); }

void BMenuRunTargetSelection() { PendingCall("BMenuRunTargetSelection", 0); }
void BMenuBeginTargetingFromList() { PendingCall("BMenuBeginTargetingFromList", 0); }
void BMenuBeginTargeting() { PendingCall("BMenuBeginTargeting", 0); }

void BMenuEntryOffset3x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset3x4", 0))); }
void BMenuEntryOffset2x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x4", 0))); }
void BMenuEntryIndex2x1() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryIndex2x1", 0))); }
void BMenuGridIndexB() { AnswerAX(PendingCall("BMenuGridIndexB", 0)); }
void BMenuEntryOffset2x3B() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3B", 0))); }
void BMenuEntryOffset2x3() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x3", 0))); }
void BMenuItemCursorOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuItemCursorOffset", 0))); }
void BMenuCommandSlotOffset() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuCommandSlotOffset", 0))); }
void BMenuCommandRecordOffset() { AnswerY(PendingCall("BMenuCommandRecordOffset", 0)); }
void BMenuResetMemberCommand() { AnswerY(PendingCall("BMenuResetMemberCommand", 0)); }
void BMenuTestCommandSlot() { AnswerCarry(PendingCall("BMenuTestCommandSlot", 0)); }
void BMenuTestAltCommandSlot() { AnswerCarry(PendingCall("BMenuTestAltCommandSlot", 0)); }
void BMenuTestMemberListFlag() { AnswerCarry(PendingCall("BMenuTestMemberListFlag", 0)); }
void BMenuPickItemListEntry() { AnswerCarry(PendingCall("BMenuPickItemListEntry", 0)); }
void BMenuRunChosenCommand() { PendingCall("BMenuRunChosenCommand", 0); }
void BMenuRequestItemListRedraw() { PendingCall("BMenuRequestItemListRedraw", 0); }
void BMenuMoveGridCursor() { PendingCall("BMenuMoveGridCursor", 0); }
}  // extern "C"

void BMenuRunReelWindowState(uint32_t state) { PendingCall("BMenuRunReelWindowState", 0, {state}); }
