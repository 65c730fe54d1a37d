// Battle routines that are not built yet; see common/pending_call.h. Every routine of the
// battle's rules is built now; a neighbour that is still missing is answered in its own
// folder's pending file.
#include <cstdint>

#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_state.h"

extern "C" {
// Storage owned by the menu sequencer; it moves there when that is built.
uint8_t BMenuListCaptionFlag = 0;
void BMenuRequestStepsAndWait() { PendingCall("BMenuRequestStepsAndWait", 0); }
void BMenuRequestStepsAndRelease() { PendingCall("BMenuRequestStepsAndRelease", 0); }
void BMenuRequestTransferAndSteps() { PendingCall("BMenuRequestTransferAndSteps", 0); }

void BMenuRedrawCommandList() { PendingCall("BMenuRedrawCommandList", 0); }
void BMenuFindPartySlot() { PendingCall("BMenuFindPartySlot", 0); }
void BMenuHighlightNameLine() { PendingCall("BMenuHighlightNameLine", 0, {EmuGetA() & 0xFF, EmuGetX()}); }
void BMenuCopyWindowPiece() { PendingCall("BMenuCopyWindowPiece", 0, {EmuGetA() & 0xFF}); }
void BMenuQueueWindowTransfer() { PendingCall("BMenuQueueWindowTransfer", 0, {EmuGetA() & 0xFF, EmuGetY()}); }
void BMenuLoadTextTemplate() { PendingCall("BMenuLoadTextTemplate", 0, {EmuGetA() & 0xFF}); }
void BMenuDrawMemberFirstBits() { PendingCall("BMenuDrawMemberFirstBits", 0); }

void BMenuDrawText() { PendingCall("BMenuDrawText", 0); }
}
