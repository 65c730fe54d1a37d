/*
 * Moves the running game between work RAM and the save image, as numbered slots and as one quick
 * save. A slot is a summed 2560-byte game block, two extension blocks and a parameter record; the
 * quick save is a table of 23 rows packed end to end under one sum. Saving first copies the clock
 * and timers into the game block, because only what lies inside a block travels. A quick-save load
 * puts its first rows back at once and leaves the others in work-RAM staging for the apply steps.
 * Of those, music and data C must run before data A, which clears SaveLoadPending.
 */
#include "game/save/save_packing.h"

#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "game/field/field_game.h"
#include "store/param_record.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "sound/sound_bridge.h"
#include "wram/field.h"
#include "wram/sound.h"

using namespace savepack;

// The looping effect list is saved as its bytes; the block keeps them little-endian.
static_assert(std::endian::native == std::endian::little, "save rows copy host words as little-endian bytes");

extern "C" {
uint8_t SaveLastSlot = 0;
uint8_t SaveBlocksValid = 0;
uint8_t SaveGlobalState = 0;
uint8_t SaveLoadPending = 0;
uint8_t SaveQuickSaved = 0;
// Byte 16 holds the last slot plus 1 and bytes 24-31 four copies of the magic word.
uint8_t SaveMarkerCopy[32] = {};
uint8_t SaveFlagCopy[288] = {};
uint8_t SaveObjectSnapshot[1968] = {};
// Host memory that AppSaveGlobalData packs into; kGlobalStaging is a different place, in work RAM,
// and holds rows on their way back in.
uint8_t SaveGlobalStaging[9216] = {};
}

namespace {

// ---- work-RAM places ----------------------------------------------------------------

// The places the save rows copy are the shared work-RAM names (machine, field, host and
// sound headers); these are the sizes and the keeping places only the save code uses.
constexpr uint32_t kZeroPageSize = 0x100;
constexpr uint32_t kTimerBlockKept = 0x02001FA8;
constexpr uint32_t kTimerBlockSize = 24;
constexpr uint32_t kClockKept = 0x02001863;
constexpr uint32_t kClockSize = 3;
constexpr uint32_t kGameBlockSum = 0x02001FFE;
constexpr uint32_t kSoundCommandSize = 16;
// AppLoadGameForField writes one and the same seed byte to all six places.
constexpr uint32_t kFieldSeedBytes[] = {wram::kFieldRandomIndex.address, wram::kRandomAIndex.address,
                                        wram::kRandomBIndex.address,     wram::kRandomBOffset.address,
                                        wram::kRandomAOffset.address,    0x02001FA5};

// Host pointer of a work-RAM place; every caller passes fixed addresses inside work RAM.
uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

constexpr int kRowPartyRecordsBytes = 16 * 41;  // the 16 character records of row 22
constexpr uint32_t kPartyMask = 7;
constexpr uint32_t kRecordPartyByte = 0;
constexpr uint32_t kRecordFacing = 16;
constexpr uint32_t kExtMark = 1020;   // "GM"
constexpr uint32_t kExtSumAt = 1022;
constexpr uint32_t kExtPresenceByte = 10;
constexpr uint32_t kExtLastSlotInfo = 9;
constexpr int kSramFlagCount = 1024;
constexpr uint32_t kMarkerLastSlot = 16;
constexpr uint32_t kMarkerMagic = 24;
constexpr uint16_t kMagicWord = 0xE41B;
constexpr uint32_t kPackSumStart = 1;
constexpr uint32_t kPackSumEnd = 10;
// The packer starts its sum at 1 and adds 10 at the end, so a good block stores its plain byte sum
// plus 11.
constexpr uint16_t kQuickSaveSumBias = kPackSumStart + kPackSumEnd;
constexpr uint8_t kPresenceSlot = 0x0D;
constexpr uint8_t kPresenceFlag = 0x10;
constexpr uint8_t kPresenceGlobal = 0x02;

// ---- the quick-save rows ------------------------------------------------------------

enum class RowHome : uint8_t { Wram, Ext1, Ext2, MusicState, LoopingEffects, SnapshotEnable };

struct GlobalRowDef {
    RowHome home;
    uint32_t address;  // work-RAM rows
    uint32_t size;
};

// Row order and sizes are the layout of the saved block: no row numbers or lengths are stored, so
// changing either moves the later rows and makes existing quick saves unreadable in their old
// places.
constexpr GlobalRowDef kRows[kGlobalRowCount] = {
    {RowHome::Wram, 0x02001600, 2560},  // 0 game block
    {RowHome::Ext1, 0, 1024},           // 1
    {RowHome::Ext2, 0, 1024},           // 2
    {RowHome::Wram, 0x0200021F, 1},     // 3 last slot
    {RowHome::Wram, 0x02000744, 1},     // 4 town and dungeon maps only
    {RowHome::Wram, 0x02001127, 50},    // 5 town and dungeon maps only
    {RowHome::Wram, 0x02001300, 16},    // 6 sound command
    {RowHome::MusicState, 0, 4},        // 7
    {RowHome::LoopingEffects, 0, 16},   // 8
    {RowHome::Wram, 0x02030B80, 512},   // 9 tile snapshots
    {RowHome::SnapshotEnable, 0, 1},    // 10
    {RowHome::Wram, 0x02000541, 6},     // 11
    {RowHome::Wram, 0x0200074A, 1},     // 12
    {RowHome::Wram, 0x0200077B, 1},     // 13
    {RowHome::Wram, 0x0200078B, 1},     // 14
    {RowHome::Wram, 0x02001DC9, 2},     // 15
    {RowHome::Wram, 0x0200078F, 1},     // 16
    {RowHome::Wram, 0x0200055D, 1},     // 17
    {RowHome::Wram, 0x02007200, 512},   // 18
    {RowHome::Wram, 0x02007400, 512},   // 19
    {RowHome::Wram, 0x02000594, 144},   // 20
    {RowHome::Wram, 0x020000E5, 5},     // 21 zero page
    {RowHome::Wram, 0x02000867, 1968},  // 22 field-object records
};
constexpr int kFirstStagedRow = 6;
constexpr int kZeroPageRow = 21;
constexpr int kObjectRow = 22;

constexpr uint32_t RowOffset(int row) {
    uint32_t offset = 0;
    for (int r = 0; r < row; ++r) offset += kRows[r].size;
    return offset;
}
// Staging begins with row 6, so offsets there count from that row: row 9 sits at 16 + 4 + 16 = 36,
// while in the packed block it is at 4660 + 36 = 4696.
constexpr uint32_t StagedOffset(int row) { return RowOffset(row) - RowOffset(kFirstStagedRow); }
static_assert(RowOffset(kGlobalRowCount) == kGlobalPackedSize);
static_assert(RowOffset(6) == 4660 && StagedOffset(9) == 36 && StagedOffset(12) == 555);
static_assert(StagedOffset(21) == 1730 && StagedOffset(22) == 1735 && StagedOffset(kGlobalRowCount) == kStagedBytes);
// The last two bytes are reserved for the sum: 8363 packed bytes must fit in 9214.
static_assert(kGlobalPackedSize <= kGlobalBlockSize - 2);

// The live storage of a row.
uint8_t* RowStorage(int row) {
    const GlobalRowDef& r = kRows[row];
    switch (r.home) {
        case RowHome::Ext1: return Wram(kExt1);
        case RowHome::Ext2: return Wram(kExt2);
        case RowHome::MusicState: return SndMusicState;
        case RowHome::LoopingEffects: return reinterpret_cast<uint8_t*>(SndLoopingEffectList);
        case RowHome::SnapshotEnable: return &NFldSnapshotEnable;
        case RowHome::Wram: break;
    }
    return Wram(r.address);
}

// Where a row is packed from: zero-page rows come from the field's zero-page backup.
const uint8_t* RowPackSource(int row) {
    const GlobalRowDef& r = kRows[row];
    // Row 21 at 0x020000E5 lies 0xE5 into work RAM, below 0x100, so it is read from the backup at
    // offset 0xE5. Restoring uses RowStorage instead and therefore writes the live zero page.
    if (r.home == RowHome::Wram && r.address - kEmuWorkRamBase < kZeroPageSize)
        return Wram(wram::kZeroPageBackup + (r.address - kEmuWorkRamBase));
    return RowStorage(row);
}

void RestoreRow(int row, const uint8_t* from) { std::memcpy(RowStorage(row), from, kRows[row].size); }

void RestoreStagedRow(int row) { RestoreRow(row, Wram(kGlobalStaging) + StagedOffset(row)); }

struct PackOptions {
    bool zeroPageHeadUnsummed = false;     // row 21's first two bytes go in as 0, unsummed
    const uint8_t* objectSource = nullptr;  // row 22 from elsewhere
};

// Packs the 23 rows into a 9216-byte block with its sum.
void PackGlobalBlock(uint8_t* out, const PackOptions& options) {
    uint32_t sum = kPackSumStart;
    uint32_t pos = 0;
    for (int row = 0; row < kGlobalRowCount; ++row) {
        const uint8_t* src = RowPackSource(row);
        if (row == kObjectRow && options.objectSource != nullptr) src = options.objectSource;
        for (uint32_t i = 0; i < kRows[row].size; ++i) {
            // The two bytes still take up their places, keeping later offsets fixed. Leaving them
            // out of the sum changes nothing for the check, since they are stored as 0.
            if (row == kZeroPageRow && options.zeroPageHeadUnsummed && i < 2) {
                out[pos++] = 0;
                continue;
            }
            out[pos++] = src[i];
            sum += src[i];
        }
    }
    // Zeroes the 851 bytes between the packed rows and the sum, so that leftovers in the output
    // buffer cannot enter the check, which sums the whole block.
    std::memset(out + pos, 0, kGlobalBlockSize - 2 - pos);
    uint16_t stored = static_cast<uint16_t>(sum + kPackSumEnd);
    out[kGlobalBlockSize - 2] = static_cast<uint8_t>(stored);
    out[kGlobalBlockSize - 1] = static_cast<uint8_t>(stored >> 8);
}

// ---- sums and marks -----------------------------------------------------------------

uint16_t StoredSum(const uint8_t* block, uint32_t size) {
    return static_cast<uint16_t>(block[size - 2] | block[size - 1] << 8);
}

void StoreSum(uint8_t* block, uint32_t size, uint16_t sum) {
    block[size - 2] = static_cast<uint8_t>(sum);
    block[size - 1] = static_cast<uint8_t>(sum >> 8);
}

// A block of zeros passes, as its sum and its stored sum are both 0. AppReadSlotImage tells such
// an empty slot apart by the missing "GM" mark.
bool GameBlockSumGood(const uint8_t* block) { return StoredSum(block, kGameBlockSize) == AppSaveSum16(block, kGameBlockSize); }

// The extra 1 makes a zeroed block fail: it stores 0 where 1 is expected. The cast keeps the wrap
// at 16 bits, so a byte sum of 0xFFFF matches a stored 0.
bool ExtSumGood(const uint8_t* block) {
    return StoredSum(block, kExtSize) == static_cast<uint16_t>(AppSaveSum16(block, kExtSize) + 1);
}

bool QuickSaveSumGood(const uint8_t* block) {
    return StoredSum(block, kGlobalBlockSize) ==
           static_cast<uint16_t>(AppSaveSum16(block, kGlobalBlockSize) + kQuickSaveSumBias);
}

void StoreExtSum(uint8_t* block) { StoreSum(block, kExtSize, static_cast<uint16_t>(AppSaveSum16(block, kExtSize) + 1)); }

void MarkExt1() {
    Wram(kExt1)[kExtMark] = 'G';
    Wram(kExt1)[kExtMark + 1] = 'M';
}

bool HasMark(const uint8_t* ext1) { return ext1[kExtMark] == 'G' && ext1[kExtMark + 1] == 'M'; }

// Writes the word low byte first, 0x1B then 0xE4, four times over bytes 24-31.
void PutMagicWords(uint8_t* marker) {
    for (uint32_t i = 0; i < 8; i += 2) {
        marker[kMarkerMagic + i] = static_cast<uint8_t>(kMagicWord);
        marker[kMarkerMagic + i + 1] = static_cast<uint8_t>(kMagicWord >> 8);
    }
}

// One intact copy out of four is enough, so a marker with some damaged bytes is still recognised.
bool HasMagicWord(const uint8_t* marker) {
    for (uint32_t i = 0; i < 8; i += 2)
        if ((marker[kMarkerMagic + i] | marker[kMarkerMagic + i + 1] << 8) == kMagicWord) return true;
    return false;
}

// The clock and the timer block travel inside the game block.
void KeepClockAndTimers() {
    std::memcpy(Wram(kClockKept), Wram(wram::kPlayTimeClock), kClockSize);
    std::memcpy(Wram(kTimerBlockKept), Wram(wram::kEventTimers), kTimerBlockSize);
}

// Must run after the game block has been put back, or the clock and timers would be taken from the
// block that was there before.
void TakeBackClockAndTimers() {
    std::memcpy(Wram(wram::kEventTimers), Wram(kTimerBlockKept), kTimerBlockSize);
    std::memcpy(Wram(wram::kPlayTimeClock), Wram(kClockKept), kClockSize);
}

// The low three bits of the status byte are the party number: 0xC1 & 7 = 1 belongs to party 1,
// whatever its upper bits say.
bool InCurrentParty(int character) {
    return (EmuMapRead8(wram::kCharacterStatusCopy + static_cast<uint32_t>(character)) & kPartyMask) == wram::kCurrentParty.Get();
}

}  // namespace

extern "C" {

uint16_t AppSaveSum16(const uint8_t* block, uint32_t size) {
    // Sizes below 2 are turned away because size - 2 is unsigned and would wrap to a huge count.
    if (block == nullptr || size < 2) return 0;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size - 2; ++i) sum += block[i];
    return static_cast<uint16_t>(sum);
}

// ---- quick save -----------------------------------------------------------------------

// The party byte a member's record takes is the character's stored party byte whole: its
// shown and in-use bits keep the member in the field's object list once the save is made.
void AppFixPartyObjects() {
    // The active leader is a byte offset into the records, not a record number, so it is added
    // without multiplying by 41.
    uint32_t leader = wram::kFieldObjectRecords + wram::kActiveLeader.Get();
    for (int i = 0; i < 16; ++i) {
        if (!InCurrentParty(i)) continue;
        uint32_t record = wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * static_cast<uint32_t>(i);
        EmuMapWrite8(record + kRecordPartyByte, EmuMapRead8(wram::kCharacterStatusCopy + static_cast<uint32_t>(i)));
        // Members take the leader's facing, so the whole party is saved looking the same way.
        EmuMapWrite8(record + kRecordFacing, EmuMapRead8(leader + kRecordFacing));
    }
}

int AppSaveGlobalData(int kind) {
    if (kind != 2) {
        // The backup must be fresh before packing because row 21 is read from it;
        // FldRestoreZeroPage ends the bracket after the block has been handed over. Kind 2 does
        // neither and packs the backup as it stands.
        FldSaveZeroPage();
        EmuMapWrite8(wram::kMapLoadPosition.address, EmuMapRead8(wram::kLayer1TileX.address));
        wram::kDestinationTileX.Word().Set(wram::kPartyTileX.Word().Get());
        wram::kSavedLeader.Set(wram::kActiveLeader.Get());
        NFldSnapshotVisibleTiles();
    }
    std::memset(SaveGlobalStaging, 0, sizeof SaveGlobalStaging);
    AppFixPartyObjects();
    KeepClockAndTimers();
    MarkExt1();

    PackOptions options;
    options.zeroPageHeadUnsummed = true;
    // Kind 1 packs the records that AppSnapshotSaveRam copied earlier, so that call has to come
    // first; the party fix-up above touches only the live records.
    if (kind == 1) options.objectSource = SaveObjectSnapshot;
    PackGlobalBlock(SaveGlobalStaging, options);

    PutMagicWords(SaveMarkerCopy);
    SavePutMarkerBlock(SaveMarkerCopy, kMarkerSize);
    int result = SavePutGlobal(SaveGlobalStaging, kGlobalBlockSize);
    if (kind != 2) FldRestoreZeroPage();
    return result;
}

// Unlike AppSaveGlobalData, this makes no zero-page backup of its own and packs row 21 whole from
// the existing one. The block is built in the work-RAM area at kGlobalWorkArea, overwriting what
// was there.
int AppPackGlobalData() {
    AppFixPartyObjects();
    KeepClockAndTimers();
    MarkExt1();
    PackGlobalBlock(Wram(kGlobalWorkArea), PackOptions{});
    PutMagicWords(SaveMarkerCopy);
    SavePutMarkerBlock(SaveMarkerCopy, kMarkerSize);
    SaveQuickSaved = 1;
    // Cleared only after packing, so row 6 of the saved block still carries the sound command.
    std::memset(Wram(wram::kSoundCommand.address), 0, kSoundCommandSize);
    return SavePutGlobal(Wram(kGlobalWorkArea), kGlobalBlockSize);
}

int AppLoadGlobalData() {
    // Stage the block and check its sum before anything live changes. Fetching the
    // block also loads its parameter record, so the live record is kept to put back.
    std::vector<uint8_t> staged(kGlobalBlockSize);
    std::vector<uint8_t> liveParams(kParamRecordSize);
    cMobileAdditionalParam* params = cMobileAdditionalParam::GetInstance();
    params->CopyOut(liveParams.data());
    if (SaveGetGlobal(staged.data(), static_cast<int>(kGlobalBlockSize)) != 0) return -1;
    if (!QuickSaveSumGood(staged.data())) {
        params->Assign(liveParams.data());
        return -1;
    }

    uint8_t* block = Wram(kGlobalWorkArea);
    std::memcpy(block, staged.data(), kGlobalBlockSize);
    std::memset(Wram(kGlobalStaging), 0, kGlobalStagingClear);
    uint32_t pos = 0;
    for (int row = 0; row <= 3; ++row) {
        RestoreRow(row, block + pos);
        pos += kRows[row].size;
    }
    // Town and dungeon maps (above 3) take rows 4 and 5 and finish in the apply steps;
    // the world maps skip them.
    if ((wram::kDestinationMap.Get() & 0x3FF) > 3) {
        for (int row = 4; row <= 5; ++row) {
            RestoreRow(row, block + pos);
            pos += kRows[row].size;
        }
        SaveLoadPending = 1;
    }
    std::memcpy(Wram(kGlobalStaging), block + pos, kStagedBytes);
    // Needs row 0 in place, since the kept clock and timers are inside the game block.
    TakeBackClockAndTimers();
    uint8_t last = wram::kLoadSlot.Get();
    // The load slot counts from 1, so 3 checks slot 2. A slot that is empty, damaged or lacks its
    // parameters is forgotten rather than left as the current one.
    if (last != 0 && AppValidateSlot(last - 1) != 1) wram::kLoadSlot.Set(0);
    return 0;
}

void AppApplyLoadedMusic() {
    if (SaveLoadPending == 0) return;
    // The three sound rows go back before the sound code is asked to resume the music.
    for (int row = 6; row <= 8; ++row) RestoreStagedRow(row);
    SndRestoreMusicAfterLoad();
}

void AppApplyLoadedDataC() {
    if (SaveLoadPending == 0) return;
    uint8_t kept[6];
    // Holds the current six bytes across the row restore, in case the save has no tile snapshots
    // to go with its own.
    std::memcpy(kept, Wram(wram::kLayer1TileX.address), sizeof kept);
    for (int row = 9; row <= 11; ++row) RestoreStagedRow(row);
    // Row 10 has just been restored, so this tests the saved value of the enable byte, not the one
    // from before the load.
    if (NFldSnapshotEnable == 0) std::memcpy(Wram(wram::kLayer1TileX.address), kept, sizeof kept);
}

// Current party members get back only their facing byte and other characters' records stay
// untouched, while records 16-47 return whole: 1968 - 656 = 1312 bytes, or 32 records of 41. DataB
// restores the first 16 records in full.
void AppApplyLoadedObjects() {
    const uint8_t* staged = Wram(kGlobalStaging) + StagedOffset(kObjectRow);
    for (int i = 0; i < 16; ++i) {
        if (!InCurrentParty(i)) continue;
        uint32_t at = wram::kFieldObjectRecordSize * static_cast<uint32_t>(i) + kRecordFacing;
        Wram(wram::kFieldObjectRecords)[at] = staged[at];
    }
    std::memcpy(Wram(wram::kFieldObjectRecords) + kRowPartyRecordsBytes, staged + kRowPartyRecordsBytes,
                kObjectRecordsSize - kRowPartyRecordsBytes);
}

void AppApplyLoadedDataA() {
    if (SaveLoadPending == 0) return;
    for (int row = 12; row <= 21; ++row) RestoreStagedRow(row);
    AppApplyLoadedObjects();
    // Ends the staged load: from here the music step, data C and this step do nothing until
    // another load sets the flag.
    SaveLoadPending = 0;
}

// Does not look at SaveLoadPending, so the caller must know that staging still holds a loaded
// block.
void AppApplyLoadedDataB() {
    const uint8_t* staged = Wram(kGlobalStaging);
    RestoreRow(kZeroPageRow, staged + StagedOffset(kZeroPageRow));
    std::memcpy(Wram(wram::kFieldObjectRecords), staged + StagedOffset(kObjectRow), kRowPartyRecordsBytes);
}

void AppSnapshotSaveRam() { std::memcpy(SaveObjectSnapshot, Wram(wram::kFieldObjectRecords), kObjectRecordsSize); }

// ---- slots ------------------------------------------------------------------------------

int AppSaveGameToSlot(int n) {
    if (n < 0 || n >= static_cast<int>(save::kSlotCount)) return 2;
    KeepClockAndTimers();
    uint8_t* game = Wram(kGameBlock);
    StoreSum(game, kGameBlockSize, AppSaveSum16(game, kGameBlockSize));
    SavePutSlotGame(n, game, static_cast<int>(kGameBlockSize));
    // Must be set before AppStoreSramBlocks, which takes its target slot from SaveLastSlot - 1.
    SaveLastSlot = static_cast<uint8_t>(n + 1);
    AppStoreSramBlocks();
    wram::kLoadSlot.Set(SaveLastSlot);
    SaveMarkerCopy[kMarkerLastSlot] = SaveLastSlot;
    PutMagicWords(SaveMarkerCopy);
    SavePutMarkerBlock(SaveMarkerCopy, kMarkerSize);
    return SaveWriteSlot(n);
}

void AppLoadGameFromSlot() {
    // Load slot and exit code are cleared first and set to the slot plus 1 and 0xFF only at the
    // very end, so a refused load leaves both at 0. The slot number has to be read before the exit
    // code is cleared.
    wram::kLoadSlot.Set(0);
    int n = wram::kMenuExitCode.Get();
    wram::kMenuExitCode.Set(0);
    if (n >= static_cast<int>(save::kSlotCount)) return;

    // Stage the three blocks and check every sum; a slot that fails any of them is
    // refused whole and the running game stays as it was.
    uint8_t game[kGameBlockSize], ext1[kExtSize], ext2[kExtSize];
    if (SaveGetSlotGame(n, game, sizeof game) != 0 || !GameBlockSumGood(game)) return;
    if (SaveGetSlotExt1(n, ext1, sizeof ext1) != 0 || SaveGetSlotExt2(n, ext2, sizeof ext2) != 0) return;
    if (!ExtSumGood(ext1) || !ExtSumGood(ext2)) return;

    std::memcpy(Wram(kGameBlock), game, sizeof game);
    SaveLastSlot = static_cast<uint8_t>(n + 1);
    std::memcpy(Wram(kExt1), ext1, sizeof ext1);
    std::memcpy(Wram(kExt2), ext2, sizeof ext2);
    SaveLoadSlotParams(n);
    // Checks the live copies again and records the answer in SaveBlocksValid.
    if (AppCheckSramBlocks() == 1) {
        TakeBackClockAndTimers();
        wram::kLoadSlot.Set(SaveLastSlot);
        wram::kMenuExitCode.Set(0xFF);
        // The options live in the parameter record, so the volumes follow SaveLoadSlotParams.
        SaveApplyVolumes();
    }
}

void AppLoadGameForField() {
    AppLoadGameFromSlot();
    // Reduced to a byte: a frame count of 250 gives 263, stored as 7. The seeding happens even
    // when the slot was refused.
    uint8_t seed = static_cast<uint8_t>(EmuFrameCounter + 13);
    for (uint32_t place : kFieldSeedBytes) EmuMapWrite8(place, seed);
}

// Fills up to 3584 bytes, the game block and then the first extension block at 2560. Answers 1 for
// a good slot, 0 for one without the "GM" mark and -1 for a failed read or sum; after -1 the
// buffer may be partly filled.
int AppReadSlotImage(int n, uint8_t* buffer) {
    if (buffer == nullptr) return -1;
    if (SaveGetSlotGame(n, buffer, static_cast<int>(kGameBlockSize)) != 0) return -1;
    if (!GameBlockSumGood(buffer)) return -1;
    uint8_t* ext1 = buffer + kGameBlockSize;
    if (SaveGetSlotExt1(n, ext1, static_cast<int>(kExtSize)) != 0) return -1;
    if (!HasMark(ext1)) return 0;
    return ExtSumGood(ext1) ? 1 : -1;
}

int AppReadSlotParams(int n, uint8_t* buffer, uint8_t* destination, int length) {
    int result = AppReadSlotImage(n, buffer);
    // The destination is written only for a good image; 0 and -1 pass through unchanged.
    if (result != 1) return result;
    return SaveGetSlotParams(n, destination, length) == 0 ? 1 : -1;
}

int AppReadSlotExtension(int n, uint8_t* buffer) {
    if (buffer == nullptr || SaveGetSlotExt2(n, buffer, static_cast<int>(kExtSize)) != 0) return 0;
    return ExtSumGood(buffer) ? 1 : 0;
}

int AppValidateSlot(int n) {
    int size = SaveSlotSize();
    // Too small a slot size and a failed allocation both answer 0, the same as an empty slot.
    if (size < static_cast<int>(kSlotImageSize + kParamRecordSize)) return 0;
    uint8_t* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
    if (buffer == nullptr) return 0;
    int result = AppReadSlotImage(n, buffer);
    if (result == 1)
        result = SaveGetSlotParams(n, buffer + kSlotImageSize, static_cast<int>(kParamRecordSize)) == 0 ? 1 : -1;
    delete[] buffer;
    return result;
}

int AppScanSaveSlots() {
    std::memset(SaveFlagCopy, 0, sizeof SaveFlagCopy);
    SaveGetMarkerBlock(SaveMarkerCopy, kMarkerSize);
    wram::kMenuOperand.Set(0);
    if (!HasMagicWord(SaveMarkerCopy)) {
        std::memset(SaveMarkerCopy, 0, sizeof SaveMarkerCopy);
        return 0;
    }
    // Shares the staging area of the quick-save rows, so a scan between a quick-save load and its
    // apply steps would overwrite the waiting rows.
    uint8_t* buffer = Wram(kGlobalStaging);
    for (int n = 0; n < static_cast<int>(save::kSlotCount); ++n) {
        // A slot refused before its extension block was read must not show the last one's.
        std::memset(buffer + kGameBlockSize, 0, kExtSize);
        // Only an empty slot is skipped; a damaged one, answering -1, still counts as present. The
        // bits add up over all slots, so the result tells that some slot exists, not which.
        if (AppReadSlotImage(n, buffer) == 0) continue;
        uint8_t presence = wram::kMenuOperand.Get() | kPresenceSlot;
        if (buffer[kGameBlockSize + kExtPresenceByte] != 0) presence |= kPresenceFlag;
        wram::kMenuOperand.Set(presence);
    }
    switch (SaveCheckGlobal()) {
        case 0:
            SaveGlobalState = 1;
            wram::kMenuOperand.Set(wram::kMenuOperand.Get() | kPresenceGlobal);
            return 1;
        case 2:
            SaveGlobalState = 255;
            wram::kMenuOperand.Set(wram::kMenuOperand.Get() | kPresenceGlobal);
            return -1;
        default:
            SaveGlobalState = 0;
            return 0;
    }
}

int AppCheckGlobalSave() {
    switch (SaveCheckGlobal()) {
        case 0: SaveGlobalState = 1; return 1;
        case 1: SaveGlobalState = 0; return 0;
        // Anything but 0 and 1 from SaveCheckGlobal counts as damaged.
        default: SaveGlobalState = 255; return -1;
    }
}

int AppClearGlobalSave() { return SaveClearGlobal(1); }
int AppClearSaveSlot(int n) { return SaveClearSlot(n, 1); }

void AppResetSaveState() {
    SaveQuickSaved = 0;
    SaveLoadPending = 0;
    SaveGlobalState = 0;
    SaveLastSlot = 0;
    AppClearSramBlocks();
    std::memset(SaveMarkerCopy, 0, sizeof SaveMarkerCopy);
    std::memset(SaveFlagCopy, 0, sizeof SaveFlagCopy);
    SaveCheckTitle(1);
}

void AppLoadLastSlotInfo() {
    std::memset(SaveFlagCopy, 0, sizeof SaveFlagCopy);
    SaveGetMarkerBlock(SaveMarkerCopy, kMarkerSize);
    // The default of 1 stays unless the last slot reads back good.
    Wram(kExt1)[kExtLastSlotInfo] = 1;
    // With no last slot the stored 0 wraps to 255, which the range check below turns away together
    // with other impossible numbers.
    uint8_t s = static_cast<uint8_t>(SaveMarkerCopy[kMarkerLastSlot] - 1);
    if (s >= save::kSlotCount) return;
    uint8_t* buffer = Wram(kLastSlotInfoBuffer);
    if (AppReadSlotImage(s, buffer) == 1) Wram(kExt1)[kExtLastSlotInfo] = buffer[kGameBlockSize + kExtLastSlotInfo];
}

// ---- extension blocks ---------------------------------------------------------------------

int AppCheckSramBlocks() {
    SaveBlocksValid = ExtSumGood(Wram(kExt1)) && ExtSumGood(Wram(kExt2)) ? 1 : 0;
    return SaveBlocksValid;
}

void AppStoreSramBlocks() {
    int s = SaveLastSlot - 1;
    // The mark is part of the summed bytes, so it goes in before the sum is stored.
    MarkExt1();
    StoreExtSum(Wram(kExt1));
    // If the first block cannot be stored, the second is neither summed nor stored.
    if (SavePutSlotExt1(s, Wram(kExt1), static_cast<int>(kExtSize)) != 0) return;
    StoreExtSum(Wram(kExt2));
    SavePutSlotExt2(s, Wram(kExt2), static_cast<int>(kExtSize));
}

void AppBackupSramBlocks() {
    std::memcpy(Wram(kExt1 + kExtBackupDistance), Wram(kExt1), kExtSize);
    std::memcpy(Wram(kExt2 + kExtBackupDistance), Wram(kExt2), kExtSize);
}

void AppRestoreSramBlocks() {
    std::memcpy(Wram(kExt1), Wram(kExt1 + kExtBackupDistance), kExtSize);
    std::memcpy(Wram(kExt2), Wram(kExt2 + kExtBackupDistance), kExtSize);
}

void AppClearSramBlocks() {
    // The last slot's info byte survives the clearing of both blocks and their backups.
    uint8_t keep = Wram(kExt1)[kExtLastSlotInfo];
    for (uint32_t block : {kExt1, kExt1 + kExtBackupDistance, kExt2, kExt2 + kExtBackupDistance})
        std::memset(Wram(block), 0, kExtSize);
    Wram(kExt1)[kExtLastSlotInfo] = keep;
    AppResetParam();
}

int AppTestSramFlag(int n) {
    if (n < 0 || n >= kSramFlagCount) return 0;
    // Flag 13 is bit 5 of byte 1. The 1024 flags cover the first 128 bytes, so flags 72-87 are the
    // same bits as the info byte 9 and the presence byte 10.
    return (Wram(kExt1)[n >> 3] >> (n & 7)) & 1;
}

// ---- small operations -------------------------------------------------------------------

void AppCopyFlagArea() { std::memcpy(SaveFlagCopy, Wram(wram::kTreasureFlagBits), kFlagAreaSize); }
// AppScanSaveSlots, AppLoadLastSlotInfo and AppResetSaveState zero the copy, so restoring after
// any of them without a new AppCopyFlagArea clears the live flags.
void AppRestoreFlagArea() { std::memcpy(Wram(wram::kTreasureFlagBits), SaveFlagCopy, kFlagAreaSize); }
void AppClearTimerBlock() { std::memset(Wram(wram::kEventTimers), 0, kTimerBlockSize); }

void SaveApplyVolumes() {
    MobileOptionView& options = cMobileAdditionalParam::GetInstance()->Options();
    SndSetMusicVolume(options.GetMusicVolumeFactor());
    SndSetEffectVolume(options.GetEffectVolumeFactor());
}

}  // extern "C"

void RegisterSaveHooks() { SaveStaging = {AppResetSaveState, AppLoadLastSlotInfo}; }
