// Field engine routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"

extern "C" {
void FldSetUpPadMapping() { PendingCall("FldSetUpPadMapping", 0); }
void FldPlaceLeaderAtEntry() { PendingCall("FldPlaceLeaderAtEntry", 0); }
void FldPrepareFrame() { PendingCall("FldPrepareFrame", 0); }
void FldAnimateMapTiles() { PendingCall("FldAnimateMapTiles", 0); }
void FldRunVBlankWork() { PendingCall("FldRunVBlankWork", 0); }
void FldUpdateScreenShake() { PendingCall("FldUpdateScreenShake", 0); }
void FldRunEffectSlots() { PendingCall("FldRunEffectSlots", 0); }
void FldCheckTileExits() { PendingCall("FldCheckTileExits", 0); }
void FldCheckRandomEncounter() { PendingCall("FldCheckRandomEncounter", 0); }
void FldUpdateWindowState() { PendingCall("FldUpdateWindowState", 0); }
void FldStepWindowLineTables() { PendingCall("FldStepWindowLineTables", 0); }
void FldUpdateLayerScroll() { PendingCall("FldUpdateLayerScroll", 0); }
void FldUpdateLayer1Strips() { PendingCall("FldUpdateLayer1Strips", 0); }
void FldUpdateLayer2Strips() { PendingCall("FldUpdateLayer2Strips", 0); }
void FldUpdateLayer3Strips() { PendingCall("FldUpdateLayer3Strips", 0); }
void FldBuildInitialLayerStrips() { PendingCall("FldBuildInitialLayerStrips", 0); }
void FldPlaceMapSprites() { PendingCall("FldPlaceMapSprites", 0); }
void FldUpdatePartyChange() { PendingCall("FldUpdatePartyChange", 0); }
void FldUpdateFieldIcons() { PendingCall("FldUpdateFieldIcons", 0); }
int FldLoadSavedGame() { return static_cast<int>(PendingCall("FldLoadSavedGame", 0)); }
void FldOpenMainMenu() { PendingCall("FldOpenMainMenu", 0); }
void FldStorePartyBytes() { PendingCall("FldStorePartyBytes", 0); }
void FldStoreCharacterGraphicBits() { PendingCall("FldStoreCharacterGraphicBits", 0); }
void FldStoreCharacterPositions() { PendingCall("FldStoreCharacterPositions", 0); }
void FldLoadPartyBytes() { PendingCall("FldLoadPartyBytes", 0); }
void FldLoadCharacterMapWords() { PendingCall("FldLoadCharacterMapWords", 0); }
void FldLoadCharacterGraphicBits() { PendingCall("FldLoadCharacterGraphicBits", 0); }
void FldPlaySoundEffect() { PendingCall("FldPlaySoundEffect", 0, {EmuGetA() & 0xFF}); }
void FldBuildObjectOffsetTable() { PendingCall("FldBuildObjectOffsetTable", 0); }
void FldResetEventState() { PendingCall("FldResetEventState", 0); }
void FldClearEventFlags() { PendingCall("FldClearEventFlags", 0); }
void FldInitObjectFlags() { PendingCall("FldInitObjectFlags", 0); }
void FldClearTreasureFlags() { PendingCall("FldClearTreasureFlags", 0); }
void FldResetCharacterObjectModes() { PendingCall("FldResetCharacterObjectModes", 0); }
void FldRestoreWindowLineTables() { PendingCall("FldRestoreWindowLineTables", 0); }
}
