/*
 * Keeps the port's live parameters in one byte array and changes them in place. The three views
 * own no data: BindViews points each at its area, so a setter writes straight into the record.
 * Assign takes a stored copy in as a block when its version word matches, and CopyOut hands the
 * block back, so a change reaches a stored copy only after the record is copied out. Default names
 * need a text source set beforehand. The palette position and the phantom beast routine also
 * depend on the menus' game-data view and on work RAM.
 */
#include "store/param_record.h"

#include <cstring>

#include "store/char_code_map.h"
#include "store/default_names.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "wram/host.h"

namespace {

// Work-RAM places the record's views consult.

constexpr uint8_t kCursorMemoryBit = 0x40;
constexpr int kCharacterRecordSize = 37;
constexpr int kRecordPhantomBeast = 30;  // equipped phantom beast, 255 for none
constexpr int kDefaultNameMessage = 6086;

const char kEmptyName[1] = {0};
ParamMessageTextSource g_messageText = nullptr;
// Handed out for a character outside the table, so a caller still gets a full-sized entry to read.
const uint8_t kNoCommandMemory[kCommandMemorySize] = {};
const uint8_t kNoCommandMemoryFlags[kCommandMemoryFlagsSize] = {1, 0, 1, 0};

// Length of a text cut to at most `limit` bytes without splitting a UTF-8 character:
// when the cut falls inside a multi-byte character, that character is left out whole.
int CutUtf8(const uint8_t* text, int length, int limit) {
    // Past this line `limit` is below `length`, so text[limit] in the loop is still part of the
    // text.
    if (length <= limit) return length;
    // The byte at the cut is the first one dropped. With 27 bytes, limit 26 and a three-byte
    // character at 24 to 26, the cut steps back from 26 to 24 and the whole character goes.
    int cut = limit;
    while (cut > 0 && (text[cut] & 0xC0) == 0x80) --cut;
    return cut;
}

// Entry n becomes the first `length` bytes of `text`, cut to fit with its terminator.
void StoreName(uint8_t* area, int n, const uint8_t* text, int length) {
    uint8_t* entry = area + kParamNameEntrySize * n;
    // Clearing the entry supplies the terminator and removes the tail of a longer old name. `text`
    // must not point into this same entry, which is empty from here on.
    std::memset(entry, 0, kParamNameEntrySize);
    int kept = CutUtf8(text, length, kParamNameEntrySize - 1);
    std::memcpy(entry, text, static_cast<size_t>(kept));
}

// Answers `limit` when no zero byte comes first, so the text need not be terminated within its
// buffer.
int TextLength(const char* text, int limit) {
    int n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

bool CursorMemoryOn() { return (wram::kConfigByte1.Get() & kCursorMemoryBit) != 0; }

// Written byte by byte, so the stored order is little-endian on every host and `p` needs no
// alignment. Version 256 becomes 0, 1, 0, 0.
void PutWord32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
// would be shifted into the sign bit.
uint32_t GetWord32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// Setting 0 falls to the default, so a freshly reset record, whose volume bytes are zero, plays at
// full volume.
float AppVolumeFactor(int setting) {
    switch (setting) {
        case 1: return 0.0f;
        case 2: return 0.333f;
        case 3: return 0.666f;
        default: return 1.0f;
    }
}

void ParamSetMessageTextSource(ParamMessageTextSource source) { g_messageText = source; }

// ---- MobileNameView -----------------------------------------------------------------

const char* MobileNameView::GetName(int n) const {
    if (n < 0 || n >= kParamNameCount) return kEmptyName;
    // The pointer leads into the record itself, so its text changes with a later SetName, Reset or
    // Assign. Copy the name to keep it.
    return reinterpret_cast<const char*>(area + kParamNameEntrySize * n);
}

// The result is terminated only if the name is shorter than `length`: an eight-letter name with
// length 5 fills all five bytes without a zero. A buffer of 27 bytes has room for any entry.
void MobileNameView::CopyName(int n, char* buffer, int length) const {
    if (buffer == nullptr || length <= 0) return;
    std::memset(buffer, 0, static_cast<size_t>(length));
    const char* name = GetName(n);
    for (int i = 0; i < length; ++i) {
        buffer[i] = name[i];
        if (name[i] == 0) break;
    }
}

void MobileNameView::SetName(int n, const char* text, int bufferLength) {
    // A buffer length above 27 is refused outright and the old name stays; it is not cut down to
    // 27.
    if (n < 0 || n >= kParamNameCount || bufferLength > kParamNameEntrySize || text == nullptr) return;
    // A negative buffer length counts as 0, which empties the entry.
    int length = TextLength(text, bufferLength < 0 ? 0 : bufferLength);
    StoreName(area, n, reinterpret_cast<const uint8_t*>(text), length);
}

void MobileNameView::SetDefaultName(int n, int k) {
    char text[kParamNameEntrySize] = {};
    // Without a source the text stays empty and the entry is cleared below. The source is asked
    // before `n` is checked, so it runs even for an entry that is then refused.
    if (g_messageText != nullptr) g_messageText(kDefaultNameMessage + k, text, kParamNameEntrySize);
    if (n < 0 || n >= kParamNameCount) return;
    StoreName(area, n, reinterpret_cast<const uint8_t*>(text), TextLength(text, kParamNameEntrySize));
}

// ---- MobileOptionView -----------------------------------------------------------------

const uint8_t* MobileOptionView::GetCommandMemory(int c) const {
    if (c < 0 || c >= kCommandMemoryCharacters) return kNoCommandMemory;
    // Points into the record, so later stores show through it. Character 33 has bytes 332 to 341
    // of the area, right up to the flags at 342.
    return area + kOptCommandMemory + kCommandMemorySize * c;
}

void MobileOptionView::SetCommandMemory(int c, const uint8_t* bytes) {
    // `bytes` must hold a full entry of ten bytes, as the copy has no length of its own.
    if (c < 0 || c >= kCommandMemoryCharacters || bytes == nullptr) return;
    std::memcpy(area + kOptCommandMemory + kCommandMemorySize * c, bytes, kCommandMemorySize);
}

const uint8_t* MobileOptionView::GetCommandMemoryFlags(int c) const {
    if (c < 0 || c >= kCommandMemoryCharacters) return kNoCommandMemoryFlags;
    return area + kOptCommandMemoryFlags + kCommandMemoryFlagsSize * c;
}

void MobileOptionView::SetCommandMemoryFlags(int c, const uint8_t* bytes) {
    if (c < 0 || c >= kCommandMemoryCharacters || bytes == nullptr) return;
    std::memcpy(area + kOptCommandMemoryFlags + kCommandMemoryFlagsSize * c, bytes, kCommandMemoryFlagsSize);
}

bool MobileOptionView::IsAutoBattle() const { return area[kOptAutoBattle] != 0; }
// Stored as exactly 1 or 0, though the getter takes any non-zero byte as on.
void MobileOptionView::SetAutoBattle(bool on) { area[kOptAutoBattle] = on ? 1 : 0; }
uint8_t MobileOptionView::GetCommandLayout() const { return area[kOptCommandLayout]; }
void MobileOptionView::SetCommandLayout(uint8_t value) { area[kOptCommandLayout] = value; }
uint8_t MobileOptionView::GetMusicVolume() const { return area[kOptMusicVolume]; }
void MobileOptionView::SetMusicVolume(uint8_t value) { area[kOptMusicVolume] = value; }
uint8_t MobileOptionView::GetEffectVolume() const { return area[kOptEffectVolume]; }
void MobileOptionView::SetEffectVolume(uint8_t value) { area[kOptEffectVolume] = value; }
float MobileOptionView::GetMusicVolumeFactor() const { return AppVolumeFactor(GetMusicVolume()); }
float MobileOptionView::GetEffectVolumeFactor() const { return AppVolumeFactor(GetEffectVolume()); }
void MobileOptionView::SetByte481(uint8_t value) { area[kOptByte481] = value; }

uint8_t MobileOptionView::GetByte0() const {
    // After a reset the byte is 0, so with cursor memory on this answers 0, not 255, until
    // something is stored.
    if (MenuGameData::Get() == nullptr || !CursorMemoryOn()) return 255;
    return area[kOptPalettePosition];
}

void MobileOptionView::SetByte0(uint8_t value) {
    if (MenuGameData::Get() == nullptr) return;
    // With cursor memory off the store overwrites the old position with 255, so switching the
    // setting on later does not bring that position back.
    area[kOptPalettePosition] = CursorMemoryOn() ? value : 255;
}

// ---- MobileFlagView -----------------------------------------------------------------------

namespace {

// Byte and mask of a bit in an array of `count` flags; false when it lies beyond.
bool FlagBit(uint32_t n, uint32_t count, int* byte, uint8_t* mask) {
    // On false neither output is written, so the callers must return at once. Flag 13 gives byte 1
    // and mask 0x20.
    if (n >= count) return false;
    *byte = static_cast<int>(n >> 3);
    *mask = static_cast<uint8_t>(1u << (n & 7));
    return true;
}

constexpr uint32_t kPortFlagMarker = 0x8000;

}  // namespace

int MobileFlagView::TestEventFlag(uint32_t number) const {
    int byte;
    uint8_t mask;
    // Only bit 15 is dropped: 0x8005 becomes flag 5, while 0x10005 stays above the count and tests
    // as clear.
    if (!FlagBit(number & ~kPortFlagMarker, kPortFlagCount, &byte, &mask)) return 0;
    return (area[kFlagPortBits + byte] & mask) != 0;
}

void MobileFlagView::SetEventFlag(uint32_t number, bool on) {
    int byte;
    uint8_t mask;
    if (!FlagBit(number & ~kPortFlagMarker, kPortFlagCount, &byte, &mask)) return;
    // The other seven bits of the byte belong to other flags and must keep their values.
    if (on)
        area[kFlagPortBits + byte] |= mask;
    else
        area[kFlagPortBits + byte] &= static_cast<uint8_t>(~mask);
}

int MobileFlagView::TestAlbumFlag(uint32_t n) const {
    int byte;
    uint8_t mask;
    // No marker is removed here, so an album number with bit 15 set is refused.
    if (!FlagBit(n, kAlbumFlagCount, &byte, &mask)) return 0;
    return (area[kFlagAlbumBits + byte] & mask) != 0;
}

void MobileFlagView::SetAlbumFlag(uint32_t n, bool on) {
    int byte;
    uint8_t mask;
    if (!FlagBit(n, kAlbumFlagCount, &byte, &mask)) return;
    if (on)
        area[kFlagAlbumBits + byte] |= mask;
    else
        area[kFlagAlbumBits + byte] &= static_cast<uint8_t>(~mask);
}

// ---- cMobileAdditionalParam -----------------------------------------------------------------

cMobileAdditionalParam* cMobileAdditionalParam::GetInstance() {
    // Built once, on the first call, and not deleted here, so the pointer can be kept.
    static cMobileAdditionalParam* instance = new cMobileAdditionalParam();
    return instance;
}

// Both steps are needed: the array has no initialiser, and the views start with null areas.
cMobileAdditionalParam::cMobileAdditionalParam() {
    Reset();
    BindViews();
}

// Static, so it serves stored copies as well as the live record. `record` must have room for all
// 1552 bytes. The clearing comes first because it would wipe the version and the hint text mode.
void cMobileAdditionalParam::ResetRecord(uint8_t* record) {
    if (record == nullptr) return;
    std::memset(record, 0, kParamRecordSize);
    PutWord32(record, kParamRecordVersion);
    record[kParamFlagAreaOffset + kFlagHintTextMode] = 1;
}

void cMobileAdditionalParam::Reset() { ResetRecord(record_); }

void cMobileAdditionalParam::Assign(const uint8_t* stored) {
    // A record of another version does not reset anything: the live values from before the call
    // stay in force.
    if (stored == nullptr) {
        Reset();
    } else if (GetWord32(stored) == kParamRecordVersion) {
        std::memcpy(record_, stored, kParamRecordSize);
        // Names come from save files: keep every entry terminated, so that no reader
        // runs on into the next entry.
        for (int n = 0; n < kParamNameCount; ++n)
            record_[kParamNameAreaOffset + kParamNameEntrySize * n + kParamNameEntrySize - 1] = 0;
    }
    BindViews();
}

void cMobileAdditionalParam::CopyOut(uint8_t* destination) const {
    if (destination != nullptr) std::memcpy(destination, record_, kParamRecordSize);
}

// The views hold raw pointers into this object. A copied object's views would still point at the
// first one's bytes, which the deleted copy operations prevent.
void cMobileAdditionalParam::BindViews() {
    names_.area = record_ + kParamNameAreaOffset;
    options_.area = record_ + kParamOptionAreaOffset;
    flags_.area = record_ + kParamFlagAreaOffset;
}

uint8_t cMobileAdditionalParam::GetExtraByte() { return GetInstance()->record_[kParamFlagAreaOffset + kFlagExtraByte]; }

void cMobileAdditionalParam::SetExtraByte(uint8_t value) {
    GetInstance()->record_[kParamFlagAreaOffset + kFlagExtraByte] = value;
}

// ---- C interface ----------------------------------------------------------------------------------

extern "C" {

void AppInitParamAndCharMap() {
    // Called only for its side effect of constructing the record.
    cMobileAdditionalParam::GetInstance();
    AppBuildCharMap();
}

void AppResetParam() { cMobileAdditionalParam::GetInstance()->Reset(); }

void AppResetParamRecord(uint8_t* record) { cMobileAdditionalParam::ResetRecord(record); }

void AppCopyCharacterName(int n, char* buffer, int length) {
    cMobileAdditionalParam::GetInstance()->Names().CopyName(n, buffer, length);
}

void AppSetDefaultName(int n, int k) { cMobileAdditionalParam::GetInstance()->Names().SetDefaultName(n, k); }

void AppUnequipPhantomBeastsOf12And13() {
    if (MenuGameData::Get() == nullptr) return;
    // The view is bound to the live game block whenever game code runs.
    for (int c : {12, 13}) {
        // For characters 12 and 13 this is byte 474 and byte 511 of the game block.
        uint32_t place = wram::kGameBlock + kCharacterRecordSize * c + kRecordPhantomBeast;
        if (EmuMapRead8(place) != 255) EmuMapWrite8(place, 255);
    }
}

}  // extern "C"
