// The field engine: the game's top loop, the frame services and the field rules.
//
// Translated routines take no arguments and work on the emulated registers; each comment
// says what a routine reads from and leaves in them where callers rely on it.
#pragma once

#include <cstdint>

// ---- the top loop and its port-side state -------------------------------------------------
extern "C" {
void FldRunGame();

// Port-side bytes of the field loop (host memory, outside the emulated map; the map-load
// flag FldMapJustLoaded is the field display's, native/field_display.h).
extern uint8_t FldSoftResetArmed;        // set and cleared by event commands
extern uint8_t FldAutoSaveArmed;         // 1 when the map was entered without the main menu
// The pending automatic save: 0 none, 1 field, 2 field then world map, 3 world-map travel
// (the kind passed to AppSaveGlobalData).
extern uint8_t FldAutoSaveRequest;
extern uint8_t FldAutoSaveCause;         // what the last event or hand-off allows the save (0 to 5)
extern uint8_t FldSnapshotAfterWorldMap; // 1 after a return from the world map
extern uint8_t FldMainMenuVisited;       // 1 after the main menu ran
// Nonzero: the menus were opened by touch (the field menu icon) and run in their touch
// versions; 0: opened by the menu key, so the menus that exist twice run in their
// handheld-style versions (each as its MenuTouchUiByMenu byte allows). Initially 1. The
// field frame and the world map's ground control set it at each menu request; the
// title's event command sets it to 1 before it opens the loading menu.
extern int MenuUseTouchUi;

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

// ---- the frame services, the button map, the play-time clock, exits and field icons ----
extern "C" {
// Around the end of every field frame: before it (scroll values, fades, display latch,
// window tables, line effects; A = 0, flags kept) and after it (transfers, circle-mask
// request, pad read, play-time tick, frame counters; flags, A's low byte, X, Y and the
// data bank kept; A's high byte 0).
void FldPrepareFrame();
void FldAnimateTiles();
void FldUpdateAfterFrame();

// The game's button map and pad reads (button words at 0x02000004-0x0200000D).
void FldSetUpButtonMap();
void FldSetDefaultButtonMap();
void FldSetCustomButtonMap();
void FldReadFieldPad();      // pad 1, no auto-repeat; A = 0
void FldReadPad();           // the pad of the slot in 0x02000201, with auto-repeat; A = 0
void FldReadBattlePad();     // the slot of 0x0200629D; battle input word; A = 0
void FldMapPadButtons();     // X = raw pad word
void FldRemapButtons();
void FldRemapButtonGroup();  // Y = map byte index
void FldAutoRepeatButtons();
void FldAutoRepeatLowByte();

// One frame of play time (0x0200021B-0x0200021E); A = 0.
void FldTickPlayTime();

// Map exits: the leader's tile against the current map's exit tables.
void FldCheckTileExits();  // A = 0 when no exit was taken
void FldCheckExtendedExits();
void FldSaveReturnPoint();   // A = the saved movement byte
void FldSetArrivalFacing();  // X kept

// The touch overlays of the idle field, the menu request and the pending automatic save.
void FldUpdateFieldIcons();
// Frames the overlays stay after the field stops being idle.
extern uint8_t FldIconHoldFrames;
}

// ---- field rules: translated routines that work on the emulated registers ----------------
extern "C" {
// Random sources: A (8-bit) := the next entry of the random table; X kept.
void FldRandom();
void FldRandomWithOffsetA();
void FldRandomWithOffsetB();
// Once per field frame: the step counter, the encounter check and its event start.
void FldCheckRandomEncounter();

// Healing and poison of the party on the field for one finished step.
void FldApplyPartyStepEffects();
// A (8-bit) = effect number: sends sound command 24 at once.
void FldPlaySoundEffect();

// Screen state of the field frame.
void FldRequestMapChange();
void FldPlaceLeaderAtEntry();
void FldUpdateWindowState();
void FldUpdateColourFade();
void FldUpdatePoisonFlash();
void FldDecompressLzssBlock();

// Inventory and character rules.
void FldAddItem();
void FldSetSlotItem();
void FldSetSlotCount();
void FldGetMaxHp();
void FldLearnLevelAbilities();
void FldUpdatePartyEquipFlags();
// A = bit number: Y = A >> 3, X = A & 7, A = A & 7.
void FldSplitBitIndex();

// Layer scrolling, shake and map sprites.
void FldUpdateLayerScroll();
void FldUpdateScreenShake();
void FldPlaceMapSprites();

// Party objects and game-state copies. The party bytes of the character objects 0-15 go
// into the character party bytes at 0x02001850 (keeping their bits 3-4), and back.
void FldStorePartyBytes();
void FldLoadPartyBytes();
void FldLoadCharacterMapWords();
void FldStoreCharacterPositions();
void FldLoadCharacterGraphicBits();
void FldStoreCharacterGraphicBits();
void FldResetCharacterObjectModes();
void FldBuildObjectOffsetTable();
void FldResetEventState();
void FldClearEventFlags();
void FldClearTreasureFlags();
void FldInitObjectFlags();
void FldUpdatePartyChange();

// Window line tables.
void FldStepWindowLineTables();
void FldRestoreWindowLineTables();
}

// The event start: the script at bank 0xFA, `offset` runs from the next frame on. The
// caller then sets up the object the script acts on.
void FldStartEventScript(uint16_t offset);

// ---- the game-mode bracket and the hand-offs --------------------------------------------------
extern "C" {
// Copy work RAM 0x02000000-0x020000FF to its backup at 0x02001200, and back; X = 0x100.
void FldSaveZeroPage();
void FldRestoreZeroPage();
// Blanks the screen, ends one frame, stops interrupts; leaves A = 0.
void FldBlankScreenAndStopInterrupts();
// Runs the world map; 0, or -1 when the world map asked for a restart (A holds it too).
int FldEnterWorldMap();
// Runs one battle from the field.
void FldStartBattle();
// The sound and screen transition before a field battle.
void FldPlayBattleTransition();
}

// ---- new game, game load and event start --------------------------------------------------
extern "C" {
void FldClearWorkRam();
void FldInitNewGame();
void FldLoadChosenGame();
void FldRestoreAfterGameLoad();
void FldRestoreCharacterBlock();
}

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
// Puts back the list the program starts with (the rows it carries itself).
void FldRestoreBuiltInExtraTriggers();
}
inline constexpr int kFldExtraTriggerCapacity = 1024;
// Rows in the extra trigger list now (its end entry not counted).
int FldExtraTriggerCount();
// Whether the extra trigger list holds a row for this map and cell (column in the low byte,
// row in the high byte).
bool FldExtraTriggerListed(uint16_t map, uint16_t cell);

// ---- palette animation: Y = record offset (0 or 8) ------------------------------------------
extern "C" {
void FldAnimatePalettes();     // once per field frame: records 0 and 8
void FldStepPaletteCycle();    // A = 0 when the step cycle just completed, else 1
void FldRotatePaletteRange();  // A = 0; Y kept
void FldPulsePaletteRange();   // A = 0
void FldCopyPaletteFrame();    // A = 0
}

// ---- event timers --------------------------------------------------------------------------
extern "C" {
void FldTickTimers();
void FldCheckTimerExpiry();
void FldUpdateTimerDisplay();
void FldIsTimerShown();
}

// ---- routines of the loop that are not built yet (pending.cpp) -------------------------------
extern "C" {
void FldOpenMainMenu();
}

// ---- the background layers: strips, whole-map refreshes and tile blocks ----------------------
extern "C" {
// Per field frame after the scroll step and the refreshes: builds the strips whose request
// byte is 1 (at most one of layer 3, the layer-1 column, then the layer-2 column or the rows).
void FldBuildPendingStrips();
// The strip builders. A row builder's flag 0 follows the scroll direction; any other
// value builds the row 8 cells below the tile position (the map set-up's first picture).
void FldBuildLayer1Column();
void FldBuildLayer1Row(int fixedSide);
void FldBuildLayer2Column();
void FldBuildLayer2Row(int fixedSide);
void FldBuildLayer3Column();
void FldBuildLayer3Row(int fixedSide);
// One map row of 16 layer-3 cells: start column in 0x0200002A, row in 0x0200002B, start
// byte offset in Y; writes into the layer-3 image (its first 128 bytes are the row strip).
void FldComposeLayer3Row();
// Whole-map refresh, half a window a call, driven by the refresh state bytes.
void FldRefreshLayer1Tilemap();
void FldRefreshLayer2Tilemap();
void FldRefreshLayer3Tilemap();
// Writes the tile block at the long pointer 0x0200008C into the layer map at offset
// 0x0200002B x 256 (0x00, 0x40, 0x80), top-left cell (0x0200008F, 0x02000090); A = 0.
void FldPutTileBlock();
// Host state of the layer-3 row hold: set while a layer-3 refresh image may still be
// waiting for its copy (the image's first 128 bytes are the row strip's buffer).
extern uint8_t FldLayer3ImageOutstanding;
}

// ---- the slot reload that keeps the levels ------------------------------------------------------
extern "C" {
// Loads the slot in 0x0200021F (plus one) and gives every character whose record still
// belongs to it the level and experience it had before, with the HP and MP those levels
// are worth. -1 when nothing was loaded (the top loop starts the game again), else 0.
int FldLoadSlotKeepingLevels();
// Y = character record offset; first table index in the word 0x02000020, end index (not
// included) in 0x02000022. The maximum HP (MP) word := its base plus the gains at those
// indexes, at most 9999 (999), bits 14-15 clear; nothing is added when the end lies below
// the first. A := 0 (16 bits); Y kept.
void FldAddLevelHpGain();
void FldAddLevelMpGain();
}

// ---- the global-save request under the world map's names ---------------------------------
// The world map and its travel code name the automatic save's three host bytes after their
// roles: the request (the field's armed byte), its stage (3 serve before the travel
// update, 2 after it; the field's request byte) and its kind (the cause the events set).
// One byte each: these are the field's bytes under a second name.
inline uint8_t& GlobalSaveRequest = FldAutoSaveArmed;
inline uint8_t& GlobalSaveStage = FldAutoSaveRequest;
inline uint8_t& GlobalSaveKind = FldAutoSaveCause;
