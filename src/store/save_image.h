// The save image: one fixed block of 147280 bytes that holds all persistent progress,
// kept in memory by the SaveContainer singleton and stored whole through the save
// device (store/save_device.h) as two logical copies.
//
// Image layout (little-endian numbers):
//
//   0       32  title "VESPERHOLMANDRIX     mobile     " (no terminator)
//   32       4  format version, 514
//   36      32  marker block (written by the game save packing)
//   68       4  save counter, incremented before every write
//   96       4  image CRC: CRC-32 of bytes 16..147279 with bytes 96..99 taken as zero
//   112         slots 0..4, 21008 bytes each
//   105152      global area (quick-save block), 25616 bytes
//   130768  64  achievement record
//   130832 8000 reserved block (cleared by Reset, otherwise carried)
//   147216  48  save times of slots 0..4 and of the global area (8 bytes each)
//
// Slot (21008 bytes): CRC of bytes 16..21007 at 0, game block (2560) at 16, first and
// second extension blocks (1024 each) at 2576 and 3600, parameter record (1552) at 4624.
// Global area (25616 bytes): CRC of bytes 16..25615 at 0, global game block (9216) at
// 16, parameter record (1552) at 9232.
//
// Result codes: the container functions answer 0 for success and 2 for a failure; the
// slot and global checks answer 0 holds data, 1 empty, 2 bad CRC.
//
// The get and put functions work on the live image only; nothing reaches the device
// until SaveContainer::Write runs. A put leaves the slot or global CRC stale on purpose:
// SaveWriteSlot / SavePutGlobal bring it up to date, and a get in between fails with 2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace save {

inline constexpr uint32_t kImageSize = 147280;
inline constexpr uint32_t kCurrentVersion = 514;

inline constexpr uint32_t kTitleOffset = 0;
inline constexpr uint32_t kTitleSize = 32;
inline constexpr char kTitle[] = "VESPERHOLMANDRIX     mobile     ";  // 32 bytes used
inline constexpr uint32_t kVersionOffset = 32;
inline constexpr uint32_t kMarkerOffset = 36;
inline constexpr uint32_t kMarkerSize = 32;
inline constexpr uint32_t kCounterOffset = 68;
inline constexpr uint32_t kImageCrcOffset = 96;
inline constexpr uint32_t kImageCrcStart = 16;  // bytes 0..15 are not covered

inline constexpr uint32_t kSlotCount = 5;
inline constexpr uint32_t kSlotsOffset = 112;
inline constexpr uint32_t kSlotSize = 21008;
inline constexpr uint32_t kSlotCrcStart = 16;
inline constexpr uint32_t kSlotGameOffset = 16;
inline constexpr uint32_t kSlotGameSize = 2560;
inline constexpr uint32_t kSlotExt1Offset = 2576;
inline constexpr uint32_t kSlotExt2Offset = 3600;
inline constexpr uint32_t kSlotExtSize = 1024;
inline constexpr uint32_t kSlotParamsOffset = 4624;
inline constexpr uint32_t kParamsSize = 1552;  // parameter record in a slot or the global area

inline constexpr uint32_t kGlobalOffset = 105152;
inline constexpr uint32_t kGlobalSize = 25616;
inline constexpr uint32_t kGlobalCrcStart = 16;
inline constexpr uint32_t kGlobalGameOffset = 16;
inline constexpr uint32_t kGlobalGameSize = 9216;
inline constexpr uint32_t kGlobalParamsOffset = 9232;

// A slot holds data when bytes 1020..1021 of its first extension block are "GM"; the
// global area when bytes 3580..3581 of its game block are.
inline constexpr uint32_t kExt1MarkOffset = 1020;
inline constexpr uint32_t kGlobalMarkOffset = 3580;

inline constexpr uint32_t kAchievementOffset = 130768;  // AchievementRecord, 64 bytes
inline constexpr uint32_t kAchievementSize = 64;
inline constexpr uint32_t kMigratedByteOffset = 130828;  // carried by the migrations, else unused
inline constexpr uint32_t kReservedOffset = 130832;
inline constexpr uint32_t kReservedSize = 8000;
inline constexpr uint32_t kSaveTimesOffset = 147216;  // slot n at + 8 n, global at + 40
inline constexpr uint32_t kGlobalTimeOffset = 147256;

// The handheld edition's save file, accepted as a copy's contents.
inline constexpr uint32_t kHandheldTitleOffset = 7936;
inline constexpr char kHandheldTitle[] = "VESPERHOLMANDRIX     QUIRVEN    ";  // 32 bytes used
inline constexpr uint32_t kHandheldGameOffset = 0;      // + 2560 n, n = 0..2
inline constexpr uint32_t kHandheldSlotCount = 3;
inline constexpr uint32_t kHandheldMarkerOffset = 8160;
inline constexpr uint32_t kHandheldExt1Offset = 8192;   // + 1024 n
inline constexpr uint32_t kHandheldExt2Offset = 11264;  // + 1024 n
inline constexpr uint32_t kHandheldGlobalOffset = 14336;  // 9216 bytes

inline constexpr uint32_t SlotOffset(uint32_t n) { return kSlotsOffset + kSlotSize * n; }

}  // namespace save

// SaveLoadState values.
enum SaveLoadState : int32_t {
    kSaveLoaded = 0,       // both copies valid
    kSaveNew = 1,          // no copy could be read; a fresh image was written
    kSaveLoading = 2,      // load under way
    kSaveRepaired = 3,     // a valid copy was kept, the others rewritten
    kSaveRecreated = 4,    // no copy valid but one existed (kept aside); a fresh image was written
    kSaveWriteFailed = 5,  // a write failed, or was withheld to keep a copy that could not be used
};

// Result of reading one device copy.
enum SaveCopyResult : int32_t {
    kCopyValid = 0,
    kCopyMissing = 1,  // the device could not read it
    kCopyDamaged = 2,  // foreign title, bad checksum, or a newer format
};

class SaveContainer {
public:
    // The singleton, created on first use and never moved.
    static SaveContainer& Instance();

    uint8_t* Image() { return image_; }
    const uint8_t* Image() const { return image_; }
    uint8_t* Slot(uint32_t n) { return image_ + save::SlotOffset(n); }
    uint8_t* Global() { return image_ + save::kGlobalOffset; }

    int32_t loadState = kSaveLoaded;
    int32_t copyResult[2] = {kCopyDamaged, kCopyDamaged};
    int32_t nextCopy = 0;

    // What the last read of each copy found beyond its result: whether anything was
    // there at all, and whether the device had to fall back from the place it preferred
    // (the copy is then rewritten from the loaded image, as a damaged one is).
    bool copyFound[2] = {false, false};
    bool copyFellBack[2] = {false, false};

    // Zero the image and put a fresh title, version, slots and global area in; writes
    // when `write` is set (result of Write), else answers 0. The counter is 0 after it.
    int Reset(bool write);
    // 1 when the title is the current one; else Reset(write) and 0.
    int CheckTitle(bool write);

    // Take a source image (kImageSize bytes) of any accepted kind into the live image:
    // the current format as it is, the older formats migrated (their slots and global
    // area keep their own CRCs, which the gets check), the handheld edition's file
    // imported. 0 when the result carries a good image CRC; 2 otherwise. A source that
    // is not accepted (foreign title, a current-format image with a bad CRC, a newer
    // version) leaves the live image unchanged.
    int Import(const uint8_t* source);
    // Import, then rebind the achievement record whatever the result.
    bool ImportImage(const uint8_t* source);
    // Read device copy n (0 or 1) into a freshly reset image; sets copyResult[n],
    // copyFound[n] and copyFellBack[n]. The device tries its other place when the first
    // cannot be read or is refused, and keeps aside what it cannot use.
    int ReadCopy(int n);
    // Start-up load with copy selection and repair. A copy that was there but could not
    // be used makes the load a repair or a recreation (never a silent "new"); the device
    // refuses to write a copy it could neither read nor keep aside (load state 5).
    void Load();
    // Increment the counter, update the image CRC, store through device copy nextCopy,
    // then advance nextCopy. 0, or 2 when the device failed.
    int Write();

    // Migrations from older formats into the (reset) live image.
    void Migrate513(const uint8_t* source);
    void Migrate512(const uint8_t* source);
    void MigrateOld(const uint8_t* source);
    void ImportHandheld(const uint8_t* source);

    void UpdateImageCrc();
    bool ImageCrcGood() const;
    uint32_t Counter() const;

    // Recompute the CRC of slot n / of the global area.
    void UpdateSlotCrc(uint32_t n);
    void UpdateGlobalCrc();
    bool SlotCrcGood(uint32_t n) const;
    bool GlobalCrcGood() const;

private:
    SaveContainer();
    SaveContainer(const SaveContainer&) = delete;
    SaveContainer& operator=(const SaveContainer&) = delete;

    uint8_t* image_;
};

extern "C" {
// Standard CRC-32 (zlib's), started from 0.
uint32_t AppComputeCrc32(const void* data, uint32_t length);
// The current time in seconds since 1970, kept to its low 32 bits.
uint64_t SaveCurrentTime();

SaveContainer* SaveGetContainer();
void SaveLoad();
int SaveGetLoadState();
int SaveCheckTitle(int write);
int SaveCheckSlot(int n);
int SaveCheckGlobal();
int SaveClearSlot(int n, int write);
int SaveClearGlobal(int write);

// Gets: 2 for a bad slot number, a null destination, a length below the block size
// or a bad CRC; else the block is copied (the block size, not `length`, bytes).
int SaveGetSlotGame(int n, void* destination, int length);
int SaveGetSlotExt1(int n, void* destination, int length);
int SaveGetSlotExt2(int n, void* destination, int length);
int SaveGetSlotParams(int n, void* destination, int length);
int SaveLoadSlotParams(int n);
// Copies `length` (0..9216) bytes of the global game block and loads the global
// parameter record into the live record; 2 with nothing changed for a bad CRC, a null
// destination or a length outside 0..9216.
int SaveGetGlobal(void* destination, int length);
int SaveGetMarkerBlock(void* destination, int length);  // length 0..32

// Puts: 2 for a bad slot number, a null source or a length outside 0..block size;
// else `length` bytes are copied in (no CRC update).
int SavePutSlotGame(int n, const void* source, int length);
int SavePutSlotExt1(int n, const void* source, int length);
int SavePutSlotExt2(int n, const void* source, int length);
int SavePutMarkerBlock(const void* source, int length);  // length 0..32
int SaveWriteSlot(int n);
// Stores `length` (0..9216) bytes into the global game block, the live parameter
// record, the global CRC and time, then writes. 2 with nothing changed or written for
// a null source or a length outside 0..9216.
int SavePutGlobal(const void* source, int length);
int SaveWrite();
int SaveSlotSize();
// Null: 0. Else 1 when the image was accepted and carries a good CRC, 0 otherwise.
int SaveImportImage(const void* image);
}
