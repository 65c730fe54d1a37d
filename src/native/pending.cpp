// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "native/battle_display.h"
#include "native/battle_native.h"
#include "native/battle_pointers.h"
#include "native/monster_figures.h"
#include "native/battle_sprites.h"

extern "C" {
void NBtlSetMessageFlag() { PendingCall("NBtlSetMessageFlag", 0); }
int32_t NBtlReadValue(int index) { return static_cast<int32_t>(PendingCall("NBtlReadValue", 0, {index})); }
void NBtlCopyActorName(char* destination, int size) { if (destination && size > 0) destination[0] = '\0'; PendingCall("NBtlCopyActorName", 0, {size}); }
int NBtlPutOverlaySprites(int first) { return static_cast<int>(PendingCall("NBtlPutOverlaySprites", 0, {first})); }
// Storage owned by the battle sprite emitters; it moves there when they are built.
BattleSpriteListState BattleSpriteList = {};
BattleFigureScreenPosState BattleFigureScreenPos = {};
int32_t NFldBackdropColourOffset = 0;
int32_t NBtlGfxBusy = 0;
int16_t NBtlPartyFigureLift(int recordOffset) { return static_cast<int16_t>(PendingCall("NBtlPartyFigureLift", 0, {recordOffset})); }
void NBtlBuildFigureOverlay() { PendingCall("NBtlBuildFigureOverlay", 0); }
void NBtlDrawAnimSlotsFront() { PendingCall("NBtlDrawAnimSlotsFront", 0, {EmuGetX()}); }
void NBtlDrawAnimSlotsBack() { PendingCall("NBtlDrawAnimSlotsBack", 0, {EmuGetX()}); }
}
