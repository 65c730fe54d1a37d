/*
 * Keeps the whole save as one block of bytes in memory, with slots, a global block, save times and
 * a header, and carries it to and from the save device in two numbered copies. Load reads both
 * copies, converts older layouts, picks the one with the higher write counter and rewrites a copy
 * that was unusable. The C functions then work on the single SaveContainer: the put functions
 * change only memory, and SaveWriteSlot or SavePutGlobal seals the block and writes the image.
 * Checksums are nested, one for each slot and the global block and one for the image, so the inner
 * ones have to be renewed before the outer one.
 */
#include "store/save_image.h"

#include "store/achievements.h"
#include "store/char_code_map.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/menu_game_data.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <zlib.h>

using namespace save;

namespace {

// The extra 1 is the terminating zero of the title strings; it is neither stored in the image nor
// compared.
static_assert(sizeof(kTitle) == kTitleSize + 1 && sizeof(kHandheldTitle) == kTitleSize + 1);
// SlotOffset(kSlotCount) is the first byte after the last slot, so this pins the global block
// directly behind the slots.
static_assert(kGlobalOffset == SlotOffset(kSlotCount));
// Parameter records are reset and copied in place inside the image, so a size mismatch would run
// into neighbouring data.
static_assert(kParamsSize == static_cast<uint32_t>(::kParamRecordSize));

// Builds the value byte by byte, so the image reads the same whatever the host's byte order or
// alignment. The bytes 01 02 00 00 give 513.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The low half goes first, which keeps the whole value little-endian.
void Put64(uint8_t* p, uint64_t v) {
    Put32(p, uint32_t(v));
    Put32(p + 4, uint32_t(v >> 32));
}

// zlib's crc32 continues from the value passed in, so a checksum can be taken over several pieces
// by feeding each result into the next call; 0 starts a new one.
uint32_t Crc(uint32_t crc, const uint8_t* data, uint32_t length) {
    return static_cast<uint32_t>(crc32(crc, data, length));
}

// CRC-32 of image bytes 16..end-1 with the CRC field (96..99) taken as zero.
uint32_t ImageCrcOf(const uint8_t* image, uint32_t end) {
    // Feeding four zeros in place of the stored field lets a const image be checked without
    // clearing it first. The pieces are bytes 16 to 95, the four zeros, and byte 100 up to the
    // end.
    static const uint8_t kZero[4] = {};
    uint32_t crc = Crc(0, image + kImageCrcStart, kImageCrcOffset - kImageCrcStart);
    crc = Crc(crc, kZero, 4);
    return Crc(crc, image + kImageCrcOffset + 4, end - (kImageCrcOffset + 4));
}

bool ImageCrcMatches(const uint8_t* image, uint32_t end) {
    return ImageCrcOf(image, end) == Get32(image + kImageCrcOffset);
}

// The CRC of a slot-shaped block (CRC at 0 over bytes 16..size-1).
uint32_t BlockCrc(const uint8_t* block, uint32_t size) { return AppComputeCrc32(block + 16, size - 16); }
bool BlockCrcGood(const uint8_t* block, uint32_t size) { return BlockCrc(block, size) == Get32(block); }

bool HasTitle(const uint8_t* p, const char* title) { return std::memcmp(p, title, kTitleSize) == 0; }

// Where the older formats kept what the migrations carry. Versions 513 and 512 share
// the current layout up to the migrated byte; 513 kept its save times (and the 16-byte
// tail) at 130928, 512 at 130904 after 65 bytes of the reserved block. The formats
// before them had no image CRC area, so everything after byte 95 sat 16 bytes lower.
constexpr uint32_t kMigratedEnd = kMigratedByteOffset + 1;
// Runs from the first save time to the end of the image, so one copy moves the times together with
// the tail behind them.
constexpr uint32_t kSaveTimesTailSize = kImageSize - kSaveTimesOffset;
constexpr uint32_t kSaveTimes513Offset = 130928;
constexpr uint32_t kSaveTimes512Offset = 130904;
constexpr uint32_t kReserved512Size = 65;
// By the offsets given above this is 112 - 96 = 16, which puts the old slots at 96, right where
// the CRC field is now.
constexpr uint32_t kOldShift = kSlotsOffset - kImageCrcOffset;
constexpr uint32_t kOldSlotsOffset = kSlotsOffset - kOldShift;

constexpr uint32_t kVersion513 = 513;
constexpr uint32_t kVersion512 = 512;

// How the device should treat the bytes it found in one place (a shorter file, as the
// older formats wrote, is judged as if padded with zeros).
SaveImageJudgement JudgeImage(const uint8_t* data, uint32_t length) {
    // Works on a full-size copy, so the fixed offsets below can be read however short the file is.
    // Bytes beyond kImageSize are ignored.
    std::vector<uint8_t> image(kImageSize, 0);
    std::memcpy(image.data(), data, length < kImageSize ? length : kImageSize);
    SaveImageJudgement judgement;
    if (HasTitle(image.data(), kTitle)) {
        const uint32_t version = Get32(image.data() + kVersionOffset);
        // Compared before anything else is examined: the layout of a newer format is unknown here,
        // so its checksum could not be judged.
        if (version > kCurrentVersion) {
            judgement.verdict = SaveImageVerdict::kRefuseNewer;
        } else if (version == kCurrentVersion) {
            judgement.verdict =
                ImageCrcMatches(image.data(), kImageSize) ? SaveImageVerdict::kAccept : SaveImageVerdict::kRefuseDamaged;
        } else {
            judgement.verdict = SaveImageVerdict::kAcceptOlder;
            // Formatted in one step: GCC 12 misreads the inlined string joins of "v" and
            // std::to_string as a copy that overlaps itself.
            char tag[16];
            // A version of 513 gives "v513". The longest result, ten digits with the letter and
            // the terminator, takes 12 of the 16 bytes.
            std::snprintf(tag, sizeof tag, "v%" PRIu32, version);
            judgement.tag = tag;
        }
    } else if (HasTitle(image.data() + kHandheldTitleOffset, kHandheldTitle)) {
        // Accepted as older, so the device keeps the original bytes aside before Import turns them
        // into the current layout.
        judgement.verdict = SaveImageVerdict::kAcceptOlder;
        judgement.tag = "handheld";
    } else {
        judgement.verdict = SaveImageVerdict::kRefuseDamaged;
    }
    return judgement;
}

// Tests the signed value, so a negative number is refused before it is used as an offset.
bool ValidSlot(int n) { return n >= 0 && n < static_cast<int>(kSlotCount); }

// Copies a fixed block out when the caller's buffer can take it.
int GetSlotBlock(int n, void* destination, int length, uint32_t offset, uint32_t size) {
    // `length` is the room at the destination and has to hold the whole block; a smaller buffer
    // gets nothing. The slot's checksum must match as well, so a slot altered by PutSlotBlock is
    // refused here until UpdateSlotCrc has run.
    SaveContainer& c = SaveContainer::Instance();
    if (!ValidSlot(n) || destination == nullptr || length < static_cast<int>(size) || !c.SlotCrcGood(n)) return 2;
    std::memcpy(destination, c.Slot(n) + offset, size);
    return 0;
}

// Here `length` is the number of bytes to store, and a source shorter than the block leaves the
// old bytes behind it in place. The slot's checksum is not renewed, which SaveWriteSlot does once
// all parts are in.
int PutSlotBlock(int n, const void* source, int length, uint32_t offset, uint32_t size) {
    SaveContainer& c = SaveContainer::Instance();
    if (!ValidSlot(n) || source == nullptr || length < 0 || length > static_cast<int>(size)) return 2;
    std::memcpy(c.Slot(n) + offset, source, static_cast<size_t>(length));
    return 0;
}

}  // namespace

// ---- container ----------------------------------------------------------------------

SaveContainer::SaveContainer() : image_(new uint8_t[kImageSize]()) {}

SaveContainer& SaveContainer::Instance() {
    static SaveContainer* container = new SaveContainer();  // lives until the process ends
    return *container;
}

uint32_t SaveContainer::Counter() const { return Get32(image_ + kCounterOffset); }

// Has to be the last step after a change, because the sum also covers the slots and the global
// block with their own checksums.
void SaveContainer::UpdateImageCrc() {
    Put32(image_ + kImageCrcOffset, 0);
    Put32(image_ + kImageCrcOffset, ImageCrcOf(image_, kImageSize));
}

bool SaveContainer::ImageCrcGood() const { return ImageCrcMatches(image_, kImageSize); }

// Doesn't check `n`, so the caller must keep it below kSlotCount.
void SaveContainer::UpdateSlotCrc(uint32_t n) {
    uint8_t* slot = image_ + SlotOffset(n);
    Put32(slot, BlockCrc(slot, kSlotSize));
}

void SaveContainer::UpdateGlobalCrc() { Put32(Global(), BlockCrc(Global(), kGlobalSize)); }

// The parameter is unsigned, so a negative number passed in becomes a huge one and fails the range
// test.
bool SaveContainer::SlotCrcGood(uint32_t n) const {
    return n < kSlotCount && BlockCrcGood(image_ + SlotOffset(n), kSlotSize);
}

bool SaveContainer::GlobalCrcGood() const { return BlockCrcGood(image_ + kGlobalOffset, kGlobalSize); }

// Builds an empty save with counter 0 and valid slot and global checksums, so SaveCheckSlot calls
// its slots empty (1) and not damaged (2). Without `write` the image checksum stays unset until
// UpdateImageCrc or Write runs.
int SaveContainer::Reset(bool write) {
    std::memset(image_, 0, kImageSize);
    std::memcpy(image_ + kTitleOffset, kTitle, kTitleSize);
    Put32(image_ + kVersionOffset, kCurrentVersion);
    for (uint32_t n = 0; n < kSlotCount; ++n) {
        // The record lies inside the bytes the slot checksum covers, so it is filled in first.
        AppResetParamRecord(Slot(n) + kSlotParamsOffset);
        UpdateSlotCrc(n);
        Put64(image_ + kSaveTimesOffset + 8 * n, 0);
    }
    AppResetParamRecord(Global() + kGlobalParamsOffset);
    UpdateGlobalCrc();
    return write ? Write() : 0;
}

// Returns 1 when the title was already there and 0 when the image had to be reset; the outcome of
// the write is not reported.
int SaveContainer::CheckTitle(bool write) {
    if (HasTitle(image_, kTitle)) return 1;
    Reset(write);
    return 0;
}

void SaveContainer::Migrate513(const uint8_t* source) {
    std::memcpy(image_, source, kMigratedEnd);
    // The reserved block is zeroed instead of copied, and the save times move from 130928 to their
    // present offset.
    std::memset(image_ + kReservedOffset, 0, kSaveTimesOffset - kReservedOffset);
    std::memcpy(image_ + kSaveTimesOffset, source + kSaveTimes513Offset, kSaveTimesTailSize);
    Put32(image_ + kVersionOffset, kCurrentVersion);
    UpdateImageCrc();
}

// Unlike version 513, the first 65 reserved bytes are carried over. The save times come from
// 130904.
void SaveContainer::Migrate512(const uint8_t* source) {
    std::memcpy(image_, source, kMigratedEnd);
    std::memcpy(image_ + kReservedOffset, source + kReservedOffset, kReserved512Size);
    std::memcpy(image_ + kSaveTimesOffset, source + kSaveTimes512Offset, kSaveTimesTailSize);
    Put32(image_ + kVersionOffset, kCurrentVersion);
    UpdateImageCrc();
}

void SaveContainer::MigrateOld(const uint8_t* source) {
    // Without the image CRC area everything after the header sat 16 bytes lower.
    std::memcpy(image_, source, kImageCrcOffset);
    // Old slot data began at byte 96 and goes to 112. The reserved bytes below are read 16 bytes
    // lower for the same reason. Save times are not carried over, so the image keeps the ones it
    // had, which are zero after Reset.
    std::memcpy(image_ + kSlotsOffset, source + kOldSlotsOffset, kMigratedEnd - kSlotsOffset);
    std::memcpy(image_ + kReservedOffset, source + kReservedOffset - kOldShift, kReserved512Size);
    Put32(image_ + kVersionOffset, kCurrentVersion);
    UpdateImageCrc();
}

// The handheld image keeps blocks of one sort in a row, while a slot here holds one of each, so
// block n is fetched from its row at n times the block size. Title and version are not written;
// they stay as the image has them, which in ReadCopy is how Reset left them.
void SaveContainer::ImportHandheld(const uint8_t* source) {
    for (uint32_t n = 0; n < kHandheldSlotCount; ++n) {
        uint8_t* slot = Slot(n);
        std::memcpy(slot + kSlotGameOffset, source + kHandheldGameOffset + kSlotGameSize * n, kSlotGameSize);
        std::memcpy(slot + kSlotExt1Offset, source + kHandheldExt1Offset + kSlotExtSize * n, kSlotExtSize);
        std::memcpy(slot + kSlotExt2Offset, source + kHandheldExt2Offset + kSlotExtSize * n, kSlotExtSize);
        uint8_t* record = slot + kSlotParamsOffset;
        AppResetParamRecord(record);
        // Reads the names from the game block copied above and writes them into the fresh record,
        // so it must follow both the copy and the reset.
        AppImportCharacterNames(record + kParamNameAreaOffset, slot + kSlotGameOffset);
        UpdateSlotCrc(n);
    }
    uint8_t* global = Global();
    std::memcpy(global + kGlobalGameOffset, source + kHandheldGlobalOffset, kGlobalGameSize);
    AppResetParamRecord(global + kGlobalParamsOffset);
    // The quick-save block starts with the game block of the saved state.
    AppImportCharacterNames(global + kGlobalParamsOffset + kParamNameAreaOffset, global + kGlobalGameOffset);
    UpdateGlobalCrc();
    std::memcpy(image_ + kMarkerOffset, source + kHandheldMarkerOffset, kMarkerSize);
    UpdateImageCrc();
}

// Returns 0 when the image was taken in and 2 when it was refused. The source must have kImageSize
// readable bytes. Each refusal on title, version or checksum comes before the first write, so
// image_ then keeps its content.
int SaveContainer::Import(const uint8_t* source) {
    if (HasTitle(source, kTitle)) {
        const uint32_t version = Get32(source + kVersionOffset);
        if (version > kCurrentVersion) {
            std::fprintf(stderr, "save: image of a newer format (version %u) refused\n", version);
            return 2;
        }
        if (version == kCurrentVersion) {
            // A damaged image never gains a fresh CRC by being taken in.
            if (!ImageCrcMatches(source, kImageSize)) return 2;
            std::memcpy(image_, source, kImageSize);
        } else if (version == kVersion513) {
            Migrate513(source);
        } else if (version == kVersion512) {
            Migrate512(source);
        } else {
            // Reached by versions below the current one other than 513 and 512.
            MigrateOld(source);
        }
    } else if (HasTitle(source + kHandheldTitleOffset, kHandheldTitle)) {
        ImportHandheld(source);
    } else {
        return 2;
    }
    return ImageCrcGood() ? 0 : 2;
}

// The tracker is bound again whatever the result; after a refusal it sees the content the image
// had before.
bool SaveContainer::ImportImage(const uint8_t* source) {
    int result = Import(source);
    AchievementTracker::Bind(image_);
    return result == 0;
}

// Replaces the image in memory with copy n, which must be 0 or 1. Resetting first means that a
// missing or damaged copy leaves an empty save, and that the parts a migration doesn't carry start
// from defaults.
int SaveContainer::ReadCopy(int n) {
    Reset(false);
    // A shorter file fills only the front, and the zeros behind it match the padding JudgeImage
    // applied.
    std::vector<uint8_t> buffer(kImageSize, 0);
    SaveDeviceLoadReport report;
    if (AppSaveDeviceLoadJudged(buffer.data(), kImageSize, n, &JudgeImage, &report) != 0) {
        copyResult[n] = kCopyMissing;
    } else {
        // The device also returns 0 for bytes the judge refused. Import refuses them again, and
        // that is how a damaged copy is told from a missing one.
        copyResult[n] = Import(buffer.data()) == 0 ? kCopyValid : kCopyDamaged;
    }
    copyFound[n] = report.found;
    // A fallback counts only when it led to a valid copy, because Load takes this flag as a reason
    // to rewrite.
    copyFellBack[n] = copyResult[n] == kCopyValid && report.fellBack;
    AchievementTracker::Bind(image_);
    return copyResult[n];
}

// Both copies pass through the same image, so only their results and counters are remembered, and
// the winner is read again if it is no longer in memory. Afterwards loadState tells whether the
// save was loaded, repaired, recreated, new or could not be written.
void SaveContainer::Load() {
    loadState = kSaveLoading;
    int result[2];
    uint32_t counter[2] = {0, 0};
    for (int n = 0; n < 2; ++n) {
        result[n] = ReadCopy(n);
        // Taken at once, since the next ReadCopy resets the image and the counter with it.
        if (result[n] == kCopyValid) counter[n] = Counter();
    }
    const bool valid[2] = {result[0] == kCopyValid, result[1] == kCopyValid};
    const bool allValid = valid[0] && valid[1];
    // "New" only when there was nothing at all: a copy that was there but could not be
    // read makes this a recreation, which the player is told about.
    const bool allMissing = result[0] == kCopyMissing && result[1] == kCopyMissing && !copyFound[0] && !copyFound[1];

    if (!valid[0] && !valid[1]) {
        Reset(false);
        bool failed = false;
        for (int k = 0; k < 2; ++k) {
            // Counting starts from the 0 that Reset left, so copy 0 is written with 1 and copy 1
            // with 2.
            Put32(image_ + kCounterOffset, Counter() + 1);
            UpdateImageCrc();
            if (AppSaveDeviceSave(image_, kImageSize, k) != 0) failed = true;
        }
        loadState = failed ? kSaveWriteFailed : (allMissing ? kSaveNew : kSaveRecreated);
        return;
    }

    // The counter wraps: between two valid copies, one at 0xFFFFFFFF means a copy at 0
    // is the newer one. A lone valid copy wins whatever its counter.
    const bool wrapped = allValid && (counter[0] == 0xFFFFFFFFu || counter[1] == 0xFFFFFFFFu);
    bool candidate[2];
    // With counters 0xFFFFFFFF and 0 only the copy at 0 stays a candidate, although a plain
    // comparison would prefer the other.
    for (int k = 0; k < 2; ++k) candidate[k] = valid[k] && (!wrapped || counter[k] == 0);
    int winner = -1;
    // Equal counters go to copy 1, which is already in memory and needs no second read.
    if (candidate[1] && counter[1] >= (candidate[0] ? counter[0] : 0)) {
        winner = 1;
    } else if (candidate[0]) {
        winner = 0;
    }
    // The image holds copy 1 after the first pass. Reading copy 0 again finds what the
    // first pass left (anything unusable is already kept aside), so its report is not
    // taken over.
    if (winner == 0) {
        // ReadCopy overwrites this flag, and the repair step below still needs the value from the
        // first pass.
        const bool fellBack = copyFellBack[0];
        ReadCopy(0);
        copyFellBack[0] = fellBack;
    }
    // The next write goes to the other copy: winner 1 gives 0, winner 0 gives 1.
    if (winner >= 0) nextCopy = (winner + 1) % 2;

    // A copy that was valid only through the device's other place is rewritten too.
    bool repair[2];
    for (int k = 0; k < 2; ++k) repair[k] = !valid[k] || copyFellBack[k];
    if (!repair[0] && !repair[1]) {
        loadState = kSaveLoaded;
        return;
    }
    // A rewritten copy gets the winner's content under a higher counter: if copy 1 won with 7,
    // copy 0 is written with 8. A copy the device has closed for this run refuses the write, which
    // ends in kSaveWriteFailed.
    bool failed = false;
    for (int k = 0; k < 2; ++k) {
        if (!repair[k]) continue;
        Put32(image_ + kCounterOffset, Counter() + 1);
        UpdateImageCrc();
        if (AppSaveDeviceSave(image_, kImageSize, k) != 0) failed = true;
    }
    loadState = failed ? kSaveWriteFailed : kSaveRepaired;
}

// The counter goes up before the checksum is taken, because the checksum has to cover the new
// value. Slot and global checksums are not renewed here; callers that changed those blocks do that
// first. The target alternates even after a failed write.
int SaveContainer::Write() {
    Put32(image_ + kCounterOffset, Counter() + 1);
    UpdateImageCrc();
    int result = AppSaveDeviceSave(image_, kImageSize, nextCopy);
    nextCopy = (nextCopy + 1) % 2;
    return result == 0 ? 0 : 2;
}

// ---- C interface ------------------------------------------------------------------------

extern "C" {

uint32_t AppComputeCrc32(const void* data, uint32_t length) {
    return Crc(0, static_cast<const uint8_t*>(data), length);
}

// The time is cut to 32 bits before it is widened, so the upper half of a stored save time is
// zero.
uint64_t SaveCurrentTime() { return static_cast<uint32_t>(std::time(nullptr)); }

SaveContainer* SaveGetContainer() { return &SaveContainer::Instance(); }

void SaveLoad() { SaveContainer::Instance().Load(); }

int SaveGetLoadState() { return SaveContainer::Instance().loadState; }

int SaveCheckTitle(int write) { return SaveContainer::Instance().CheckTitle(write != 0); }

// Gives 0 for a slot in use, 1 for an intact slot without the mark, and 2 for a bad number or
// checksum. The checksum is tested first, so the mark is never read from a damaged slot.
int SaveCheckSlot(int n) {
    SaveContainer& c = SaveContainer::Instance();
    if (!ValidSlot(n) || !c.SlotCrcGood(n)) return 2;
    const uint8_t* mark = c.Slot(n) + kSlotExt1Offset + kExt1MarkOffset;
    return mark[0] == 'G' && mark[1] == 'M' ? 0 : 1;
}

// Same answers as SaveCheckSlot, with the mark taken from the global game block.
int SaveCheckGlobal() {
    SaveContainer& c = SaveContainer::Instance();
    if (!c.GlobalCrcGood()) return 2;
    const uint8_t* mark = c.Global() + kGlobalGameOffset + kGlobalMarkOffset;
    return mark[0] == 'G' && mark[1] == 'M' ? 0 : 1;
}

// Renewing the checksum makes the cleared slot count as empty, not damaged. Without `write` the
// change stays in memory until a later write.
int SaveClearSlot(int n, int write) {
    SaveContainer& c = SaveContainer::Instance();
    if (!ValidSlot(n)) return 2;
    std::memset(c.Slot(n), 0, kSlotSize);
    AppResetParamRecord(c.Slot(n) + kSlotParamsOffset);
    c.UpdateSlotCrc(n);
    Put64(c.Image() + kSaveTimesOffset + 8 * n, 0);
    return write ? c.Write() : 0;
}

int SaveClearGlobal(int write) {
    SaveContainer& c = SaveContainer::Instance();
    std::memset(c.Global(), 0, kGlobalSize);
    AppResetParamRecord(c.Global() + kGlobalParamsOffset);
    c.UpdateGlobalCrc();
    return write ? c.Write() : 0;
}

int SaveGetSlotGame(int n, void* destination, int length) {
    return GetSlotBlock(n, destination, length, kSlotGameOffset, kSlotGameSize);
}

int SaveGetSlotExt1(int n, void* destination, int length) {
    return GetSlotBlock(n, destination, length, kSlotExt1Offset, kSlotExtSize);
}

int SaveGetSlotExt2(int n, void* destination, int length) {
    return GetSlotBlock(n, destination, length, kSlotExt2Offset, kSlotExtSize);
}

int SaveGetSlotParams(int n, void* destination, int length) {
    return GetSlotBlock(n, destination, length, kSlotParamsOffset, kParamsSize);
}

// On failure the current parameters stay as they were, but the menu data is released all the same.
int SaveLoadSlotParams(int n) {
    SaveContainer& c = SaveContainer::Instance();
    int result = 2;
    if (ValidSlot(n) && c.SlotCrcGood(n)) {
        cMobileAdditionalParam::GetInstance()->Assign(c.Slot(n) + kSlotParamsOffset);
        result = 0;
    }
    MenuGameData::Release();  // rebuilt from the new record on next use
    return result;
}

// Unlike the slot getters, this takes `length` as the number of bytes to copy, so part of the
// block may be asked for. Success also replaces the current parameter object's content with the
// global record.
int SaveGetGlobal(void* destination, int length) {
    SaveContainer& c = SaveContainer::Instance();
    if (destination == nullptr || length < 0 || length > static_cast<int>(kGlobalGameSize) || !c.GlobalCrcGood()) {
        return 2;
    }
    std::memcpy(destination, c.Global() + kGlobalGameOffset, static_cast<size_t>(length));
    cMobileAdditionalParam::GetInstance()->Assign(c.Global() + kGlobalParamsOffset);
    return 0;
}

int SaveGetMarkerBlock(void* destination, int length) {
    if (destination == nullptr || length < 0 || length > static_cast<int>(kMarkerSize)) return 2;
    std::memcpy(destination, SaveContainer::Instance().Image() + kMarkerOffset, static_cast<size_t>(length));
    return 0;
}

// The three slot puts may come in any order, but SaveWriteSlot has to follow them, or the slot
// keeps a checksum for its former content.
int SavePutSlotGame(int n, const void* source, int length) {
    return PutSlotBlock(n, source, length, kSlotGameOffset, kSlotGameSize);
}

int SavePutSlotExt1(int n, const void* source, int length) {
    return PutSlotBlock(n, source, length, kSlotExt1Offset, kSlotExtSize);
}

int SavePutSlotExt2(int n, const void* source, int length) {
    return PutSlotBlock(n, source, length, kSlotExt2Offset, kSlotExtSize);
}

// Changes memory only; the block reaches the device with the next write.
int SavePutMarkerBlock(const void* source, int length) {
    if (source == nullptr || length < 0 || length > static_cast<int>(kMarkerSize)) return 2;
    std::memcpy(SaveContainer::Instance().Image() + kMarkerOffset, source, static_cast<size_t>(length));
    return 0;
}

// The current parameters go into the slot before its checksum is taken. The save time lies outside
// the slot, so it can follow, but it must be set before Write seals the image.
int SaveWriteSlot(int n) {
    SaveContainer& c = SaveContainer::Instance();
    if (!ValidSlot(n)) return 2;
    cMobileAdditionalParam::GetInstance()->CopyOut(c.Slot(n) + kSlotParamsOffset);
    c.UpdateSlotCrc(n);
    Put64(c.Image() + kSaveTimesOffset + 8 * n, SaveCurrentTime());
    return c.Write();
}

// Stores, seals and writes in one call. A shorter source leaves the rest of the global game block
// as it was.
int SavePutGlobal(const void* source, int length) {
    SaveContainer& c = SaveContainer::Instance();
    if (source == nullptr || length < 0 || length > static_cast<int>(kGlobalGameSize)) return 2;
    std::memcpy(c.Global() + kGlobalGameOffset, source, static_cast<size_t>(length));
    cMobileAdditionalParam::GetInstance()->CopyOut(c.Global() + kGlobalParamsOffset);
    c.UpdateGlobalCrc();
    Put64(c.Image() + kGlobalTimeOffset, SaveCurrentTime());
    return c.Write();
}

int SaveWrite() { return SaveContainer::Instance().Write(); }

int SaveSlotSize() { return static_cast<int>(kSlotSize); }

// Returns 1 for success and 0 for failure, the reverse of the functions above that give 0 or 2.
// The caller must supply kImageSize readable bytes, as no length is passed.
int SaveImportImage(const void* image) {
    if (image == nullptr) return 0;
    return SaveContainer::Instance().ImportImage(static_cast<const uint8_t*>(image)) ? 1 : 0;
}

}  // extern "C"
