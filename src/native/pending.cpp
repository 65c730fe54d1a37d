// Native field routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "native/battle_display.h"
#include "native/battle_native.h"
#include "native/battle_sprites.h"

extern "C" {
void NBtlSetMessageFlag() { PendingCall("NBtlSetMessageFlag", 0); }
int32_t NBtlReadValue(int index) { return static_cast<int32_t>(PendingCall("NBtlReadValue", 0, {index})); }
void NBtlCopyActorName(char* destination, int size) { if (destination && size > 0) destination[0] = '\0'; PendingCall("NBtlCopyActorName", 0, {size}); }
int32_t NBtlGetEffectType() { return static_cast<int32_t>(PendingCall("NBtlGetEffectType", -1)); }
int NBtlPutOverlaySprites(int first) { return static_cast<int>(PendingCall("NBtlPutOverlaySprites", 0, {first})); }
// Storage owned by the battle sprite emitters; it moves there when they are built.
BattleSpriteListState BattleSpriteList = {};
int32_t NFldBackdropColourOffset = 0;
int NBtlIsShiftedTargetEffect() { return static_cast<int>(PendingCall("NBtlIsShiftedTargetEffect", 0)); }
int NBtlMonsterScreenX(int n) { return static_cast<int>(PendingCall("NBtlMonsterScreenX", 0, {n})); }
int NBtlMonsterScreenY(int n) { return static_cast<int>(PendingCall("NBtlMonsterScreenY", 0, {n})); }
// Storage owned by the native battle routines; it moves there when they are built.
int8_t NBtlSelectedTargetSlot = -1;
void NBtlResetMonsterPositions() { PendingCall("NBtlResetMonsterPositions", 0); }
int32_t NBtlGfxBusy = 0;
void NBtlSelectEffectTarget(int mask) { PendingCall("NBtlSelectEffectTarget", 0, {mask}); }
void NBtlResetMonsterImages() { PendingCall("NBtlResetMonsterImages", 0); }
void NBtlBlankTileWordA() { PendingCall("NBtlBlankTileWordA", 0); }
void NBtlBlankTileWordB() { PendingCall("NBtlBlankTileWordB", 0); }
void NBtlUploadTileRows() { PendingCall("NBtlUploadTileRows", 0); }
// Storage owned by the mode-7 loaders; it moves there when they are built.
uint8_t NBtlMode7Dirty = 0;
}
