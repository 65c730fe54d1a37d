// The field engine: the game's top loop.
#pragma once

#include <cstdint>

extern "C" {
void FldRunGame();
// Copy work RAM 0x02000000-0x020000FF to its backup at 0x02001200, and back.
void FldSaveZeroPage();
void FldRestoreZeroPage();
}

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
// 1 when the last menu request came from a tap on the icon, 0 from the menu button.
extern uint8_t FldMenuOpenedByTouch;

// Host bytes of the top loop: the map was loaded this frame; the map was entered without
// the main menu in between; the pending automatic save (0 none, else the kind passed to
// AppSaveGlobalData); what the last event or hand-off allows the save (0 to 5).
extern uint8_t FldMapJustLoaded;
extern uint8_t FldAutoSaveArmed;
extern uint8_t FldAutoSaveRequest;
extern uint8_t FldAutoSaveCause;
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
void FldSplitBitIndex();

// Layer scrolling, shake and map sprites.
void FldUpdateLayerScroll();
void FldUpdateScreenShake();
void FldPlaceMapSprites();

// Party objects and game-state copies.
void FldLoadPartyBytes();
void FldStorePartyBytes();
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
