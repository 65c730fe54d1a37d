// Game save packing: which parts of the game's work RAM make up a save slot and the
// quick-save block, how they are summed and marked, how they move into the save image
// (store/save_image.h) and back, and how a quick-save load is applied in steps while the
// next field map loads. Also the two 1024-byte extension blocks in work RAM (the
// handheld-style save memory holding, among other things, the inventory) and the small
// operations game code and menus call on them.
//
// Work RAM (emulated addresses):
//   0x02001600 2560  game block of a slot; its sum in the last two bytes
//   0x02001188   24  timer block, kept at 0x02001FA8 inside the game block
//   0x0200021B    3  play-time clock bytes, kept at 0x02001863 inside the game block
//   0x02039000 1024  first extension block ("GM" at 1020, sum at 1022), backup +0x400
//   0x02039800 1024  second extension block (sum at 1022), backup +0x400
//   0x0203A000 9216  work area of the quick-save block
//   0x02026500 4096  staging of quick-save rows 6-22 until the apply steps run
//
// Sums are 16-bit byte sums of a block without its last two bytes (AppSaveSum16),
// stored little-endian in those bytes: plain for the slot game block, + 1 for the
// extension blocks, + 11 for the quick-save block.
//
// Loads stage what they read and check every sum before anything reaches live work RAM
// or the parameter record: a damaged slot or quick save is refused whole.
#pragma once

#include <cstdint>

#include "store/inventory.h"
#include "store/save_state.h"

namespace savepack {

inline constexpr uint32_t kGameBlock = 0x02001600;
inline constexpr uint32_t kGameBlockSize = 2560;
inline constexpr uint32_t kExt2 = 0x02039800;
inline constexpr uint32_t kExtSize = 1024;
inline constexpr uint32_t kExtBackupDistance = 0x400;
inline constexpr uint32_t kGlobalWorkArea = 0x0203A000;
inline constexpr uint32_t kGlobalBlockSize = 9216;
inline constexpr uint32_t kGlobalStaging = 0x02026500;
inline constexpr uint32_t kGlobalStagingClear = 4096;
inline constexpr uint32_t kStagedBytes = 3703;  // rows 6-22
inline constexpr uint32_t kLastSlotInfoBuffer = 0x02020000;
inline constexpr uint32_t kSlotImageSize = 3584;  // game block + first extension block

inline constexpr int kGlobalRowCount = 23;
inline constexpr uint32_t kGlobalPackedSize = 8363;

inline constexpr int kFlagAreaSize = 288;
inline constexpr int kObjectRecordsSize = 1968;  // 48 field-object records of 41 bytes
inline constexpr int kMarkerSize = 32;

}  // namespace savepack

extern "C" {

// ---- host state ---------------------------------------------------------------------
extern uint8_t SaveLastSlot;      // last slot loaded or saved, plus 1; 0 none
extern uint8_t SaveBlocksValid;   // result of the last AppCheckSramBlocks
extern uint8_t SaveGlobalState;   // 1 holds data, 0 empty, 255 damaged
extern uint8_t SaveLoadPending;   // a quick-save load waits for the apply steps
extern uint8_t SaveQuickSaved;    // set by AppPackGlobalData
extern uint8_t SaveMarkerCopy[32];
extern uint8_t SaveFlagCopy[288];
extern uint8_t SaveObjectSnapshot[1968];
extern uint8_t SaveGlobalStaging[9216];

// ---- sums ---------------------------------------------------------------------------
// Sum of all bytes of a block but its last two, modulo 65536.
uint16_t AppSaveSum16(const uint8_t* block, uint32_t size);

// ---- quick save -----------------------------------------------------------------------
// Packs the quick-save block (kind 2: the world map, without the field preparation)
// and writes the image; answers the result of SavePutGlobal.
int AppSaveGlobalData(int kind);
// The save menu's quick save and quit; answers the result of SavePutGlobal.
int AppPackGlobalData();
// 0, or -1 when the global area is damaged or the block's sum is wrong (then nothing
// is restored).
int AppLoadGlobalData();
void AppApplyLoadedMusic();
void AppApplyLoadedDataC();
void AppApplyLoadedDataA();
void AppApplyLoadedDataB();
void AppApplyLoadedObjects();
void AppFixPartyObjects();
void AppSnapshotSaveRam();

// ---- slots ------------------------------------------------------------------------------
// Answers the result of SaveWriteSlot; 2 for a slot number outside 0-4.
int AppSaveGameToSlot(int n);
void AppLoadGameFromSlot();
void AppLoadGameForField();
// Buffers are host buffers: 3584 bytes for a slot image, 1024 for an extension block.
int AppReadSlotImage(int n, uint8_t* buffer);                                    // 1, 0, -1
int AppReadSlotParams(int n, uint8_t* buffer, uint8_t* destination, int length);  // 1, 0, -1
int AppReadSlotExtension(int n, uint8_t* buffer);                                // 1 or 0
int AppValidateSlot(int n);                                                      // 1, 0, -1
// Rebuilds the slot-presence byte 0x02000201; answers the quick-save state 1, 0, -1.
int AppScanSaveSlots();
int AppCheckGlobalSave();  // 1 holds data, 0 empty, -1 damaged
int AppClearGlobalSave();
int AppClearSaveSlot(int n);

// ---- extension blocks ---------------------------------------------------------------------
int AppCheckSramBlocks();
void AppStoreSramBlocks();
void AppBackupSramBlocks();
void AppRestoreSramBlocks();
void AppClearSramBlocks();
int AppTestSramFlag(int n);

// ---- small operations -------------------------------------------------------------------
void AppCopyFlagArea();
void AppRestoreFlagArea();
void AppClearTimerBlock();
// The music and effect volumes of the options in the parameter record, given to the mixer.
void SaveApplyVolumes();

// ---- the save staging of the machine's start (store/save_state.h) ----------------------
void AppResetSaveState();
void AppLoadLastSlotInfo();
}

// Gives the machine's start the save staging steps above (SaveStaging); the program's start
// calls it (as every test program does before its tests).
void RegisterSaveHooks();
