// The field engine: the game's top loop.
#pragma once

#include <cstdint>

extern "C" {
void FldRunGame();
// Copy work RAM 0x02000000-0x020000FF to its backup at 0x02001200, and back.
void FldSaveZeroPage();
void FldRestoreZeroPage();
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
