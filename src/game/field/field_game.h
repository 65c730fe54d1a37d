// The field engine: the game's top loop.
#pragma once

#include <cstdint>

extern "C" {
void FldRunGame();
// Copy work RAM 0x02000000-0x020000FF to its backup at 0x02001200, and back.
void FldSaveZeroPage();
void FldRestoreZeroPage();
}

// ---- the top loop and its port-side state -------------------------------------------------
extern "C" {
// Port-side bytes of the field loop (host memory, outside the emulated map).
extern uint8_t FldSoftResetArmed;        // set and cleared by event commands
extern uint8_t FldMapJustLoaded;         // 1 for the frame in which a map was loaded
extern uint8_t FldAutoSaveRequest;       // 0 none, 1 field, 2 field then world map, 3 world-map travel
extern uint8_t FldLastMenuType;          // type byte of the last menu request
extern uint8_t FldSnapshotAfterWorldMap; // 1 after a return from the world map
extern uint8_t FldAutoSaveCause;         // 0 to 5
extern uint8_t FldMainMenuVisited;       // 1 after the main menu ran
extern uint8_t FldAutoSaveArmed;         // 1 when the map was entered without the main menu

// 1 when the field is idle enough to arm the automatic save, and then arms it.
void FldCheckAutoSavePoint();
}

// Where the top loop goes on after one of its steps.
enum class FldNext { Frame, MapCycle, GameStart };

// The steps of FldRunGame, for tests: the game start, the map cycle start, and one field
// frame (with the hand-offs it runs) answering where the loop continues.
void FldGameStart();
void FldMapCycleStart();
FldNext FldRunFieldFrame();

// The wait while the window lacks the focus: pumps host events until the focus comes
// back or a shut-down begins. The pump is injectable (null restores the default, which
// pumps and then sleeps a moment so that the wait does not spin a core).
using FldPumpFn = void (*)();
void FldSetFocusPump(FldPumpFn pump);
void FldWaitForFocus();

// ---- the game-mode bracket and the hand-offs --------------------------------------------------
extern "C" {
// Blanks the screen, ends one frame, stops interrupts; leaves A = 0.
void FldBlankScreenAndStopInterrupts();
// Runs the world map; 0, or -1 when the world map asked for a restart (A holds it too).
int FldEnterWorldMap();
// Runs one battle from the field.
void FldStartBattle();
// The sound and screen transition before a field battle.
void FldPlayBattleTransition();

// ---- new game, game load and event start --------------------------------------------------
void FldClearWorkRam();
void FldInitNewGame();
void FldLoadChosenGame();
void FldRestoreAfterGameLoad();
void FldRestoreCharacterBlock();
}
// The event start sequence for a script at bank 0xFA, `offset`, up to its caller's last step.
void FldStartEventScript(uint16_t offset);

// ---- field event triggers ---------------------------------------------------------------------
extern "C" {
void FldCheckEventTriggers();
int FldCheckExtraTrigger(int map, int x, int y);
void FldClassifyEventStart(int scriptOffset);
// The extra trigger list: `count` rows of 8 bytes (map word, x, y, script offset word, bank
// byte, 0), in the order they are matched; a map may appear in several groups. Answers 0,
// or -1 (nothing changed) for a null list with rows, a row whose map is 0 or whose last
// byte is not 0, or more rows than the list holds. Null with count 0 empties the list.
int FldSetExtraTriggerList(const uint8_t* rows, int count);
}
inline constexpr int kFldExtraTriggerCapacity = 1024;
// Rows in the extra trigger list now (its end entry not counted).
int FldExtraTriggerCount();

// ---- event timers --------------------------------------------------------------------------
extern "C" {
void FldTickTimers();
void FldCheckTimerExpiry();
void FldUpdateTimerDisplay();
void FldIsTimerShown();
}

// ---- the field's other routines the loop calls (pending until they are built) ----------------
extern "C" {
void FldSetUpPadMapping();
void FldPlaceLeaderAtEntry();
void FldPrepareFrame();
void FldAnimateMapTiles();
void FldRunVBlankWork();
void FldUpdateScreenShake();
void FldRunEffectSlots();
void FldCheckTileExits();
void FldCheckRandomEncounter();
void FldUpdateWindowState();
void FldStepWindowLineTables();
void FldUpdateLayerScroll();
void FldUpdateLayer1Strips();
void FldUpdateLayer2Strips();
void FldUpdateLayer3Strips();
void FldBuildInitialLayerStrips();
void FldPlaceMapSprites();
void FldUpdatePartyChange();
void FldUpdateFieldIcons();
int FldLoadSavedGame();   // 0, or -1: restart the game
void FldOpenMainMenu();
void FldStorePartyBytes();
void FldStoreCharacterGraphicBits();
void FldStoreCharacterPositions();
void FldLoadPartyBytes();
void FldLoadCharacterMapWords();
void FldLoadCharacterGraphicBits();
void FldPlaySoundEffect();  // the effect number in A (8-bit)
void FldBuildObjectOffsetTable();
void FldResetEventState();
void FldClearEventFlags();
void FldInitObjectFlags();
void FldClearTreasureFlags();
void FldResetCharacterObjectModes();
void FldRestoreWindowLineTables();
}
