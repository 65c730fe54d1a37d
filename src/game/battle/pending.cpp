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
void BMenuMergePendingItems() { PendingCall("BMenuMergePendingItems", 0); }
void BMenuRunCommandWindow() { PendingCall("BMenuRunCommandWindow", 0); }
void BMenuRunItemList() { PendingCall("BMenuRunItemList", 0); }
void BMenuRunThreeColumnList() { PendingCall("BMenuRunThreeColumnList", 0); }
void BMenuRunMemberList() { PendingCall("BMenuRunMemberList", 0); }
void BMenuRunByteList() { PendingCall("BMenuRunByteList", 0); }
void BMenuRunEightSlotList() { PendingCall("BMenuRunEightSlotList", 0); }
void BMenuRunLongBufferList() { PendingCall("BMenuRunLongBufferList", 0); }
void BMenuRunShortBufferList() { PendingCall("BMenuRunShortBufferList", 0); }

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

void BMenuEntryOffset3x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset3x4", 0))); }
void BMenuEntryOffset2x4() { EmuSetX(static_cast<uint32_t>(PendingCall("BMenuEntryOffset2x4", 0))); }
}  // extern "C"

void BMenuStepEntryBufferList(uint32_t entry) {
    PendingCall("BMenuStepEntryBufferList", 0, {entry, EmuGetX()});
}
void BMenuRunReelWindowState(uint32_t state) { PendingCall("BMenuRunReelWindowState", 0, {state}); }
