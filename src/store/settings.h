// The settings file "settings.bin" and the in-memory key-mapping store.
//
// Both programs (the game and the launcher) use this code unchanged, so it holds
// standard C++ and the platform folder only: no SDL, no OpenGL, no Qt.
//
// File layout, all integers little-endian, no magic, no checksum:
//   SettingsBlock                64 bytes (16 words)
//   KeyMapRecord x word 14       436 bytes each, in store order
//
// The block is kept in memory as 16 host-order words; the file is read and written
// with explicit little-endian conversion, so every bit of the words the programs do
// not interpret goes back to the file unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- settings block -----------------------------------------------------------------

struct SettingsBlock {
    static constexpr int kWordCount = 16;
    static constexpr int kFileSize = 64;

    static constexpr int kWidthWord = 0;        // window width in pixels
    static constexpr int kHeightWord = 1;       // window height in pixels
    static constexpr int kFullScreenWord = 4;   // lowest byte (file offset 16): 0 windowed, 1 desktop full screen
    static constexpr int kRecordCountWord = 14; // number of KeyMapRecords that follow (set on save)
    static constexpr int kLanguageWord = 15;    // display language id, 0..12

    static constexpr int32_t kLanguageCount = 13;

    int32_t words[kWordCount];

    // The full-screen byte at file offset 16; bytes 17 to 19 are kept as they are.
    uint8_t FullScreen() const { return static_cast<uint8_t>(static_cast<uint32_t>(words[kFullScreenWord]) & 0xFFu); }
    void SetFullScreen(uint8_t on) {
        words[kFullScreenWord] = static_cast<int32_t>((static_cast<uint32_t>(words[kFullScreenWord]) & ~0xFFu) | on);
    }
    int32_t Language() const { return words[kLanguageWord]; }
};
static_assert(sizeof(SettingsBlock) == SettingsBlock::kFileSize);

// ---- key-mapping records ------------------------------------------------------------

struct KeyPair {
    int32_t key;   // SDL scancode (keyboard) or device bit (controller); -1 unassigned
    int32_t code;  // PC keyboard scan code (set 1, extended + 0x100) for key names; -1 for controllers
};

inline constexpr int kKeyMapSlotCount = 25;          // logical key slots 0..24
inline constexpr int kKeyMapNameLength = 32;         // bytes of the name field, compared whole
inline constexpr int32_t kKeyMapKindKeyboard = 0;
inline constexpr int32_t kKeyMapKindController = 1;
inline constexpr const char kKeyboardRecordName[] = "Keyboard_Default_GUID";

struct KeyMapRecord {
    static constexpr int kFileSize = 436;

    char name[kKeyMapNameLength];    // zero-padded; not necessarily zero-terminated when read from a file
    KeyPair current[kKeyMapSlotCount];
    KeyPair saved[kKeyMapSlotCount];
    int32_t kind;                    // 0 keyboard, 1 controller

    // The name as text, bounded by the field (stops at the first zero byte).
    std::string Name() const;
};
static_assert(sizeof(KeyMapRecord) == KeyMapRecord::kFileSize);

// The process-wide list of device records, in insertion order. Names are compared over
// the whole 32-byte field; a name longer than the field keeps its first 32 bytes, the
// same way when a record is added and when one is looked up, so a long controller name
// always finds its own record, the one a settings file holds for it too.
class KeyMapStore {
public:
    static constexpr int kNameCompareLength = kKeyMapNameLength;

    // True when a record has that name.
    bool Contains(const char* name) const;
    // Appends a new record (slot n -> key n, code -1 in both mappings) and answers true;
    // when a record with the name exists, only its kind is set and the answer is false.
    bool AddRecord(const char* name, int32_t kind);
    // Sets the kind of every record with that name.
    void SetKind(const char* name, int32_t kind);
    // False when no record has the name. Otherwise every current pair of the first record
    // with the name whose key equals `key` becomes {-1, -1}, then current[slot] =
    // {key, code}, and saved[slot] too unless keepSaved. A slot outside 0..24 changes
    // nothing and answers false.
    bool SetKeyPair(const char* name, int slot, int32_t key, int32_t code, bool keepSaved);
    // Current pair of the slot in the first record with the name; {-1, -1} when none.
    KeyPair GetPair(const char* name, int slot) const;
    // Current pair of the slot in the first record of kind 0 (the keyboard); {-1, -1} when none.
    KeyPair FindFirstOfKind(int slot) const;
    // Every record's saved pairs become a copy of its current pairs.
    void SnapshotCurrent();
    // Every record's current pairs become a copy of its saved pairs.
    void RevertToSaved();
    // The current pairs of every record with the name go back to the device's start:
    // slot n -> key n for a controller, unmapped for the keyboard record. Saved pairs,
    // name and kind stay.
    void ResetDevice(const char* name);
    // 1 and the zero-terminated name (cut to fit `size`, at a UTF-8 boundary) when `code`
    // is one of the 99 key codes; 0 and nothing written otherwise. Languages 3, 4, 5, 6,
    // 11 and 12 have their own tables, every other id uses the English names.
    static int GetKeyName(int32_t code, int32_t language, char* out, size_t size);

    // Record access for the settings file and the launcher.
    size_t Count() const { return records_.size(); }
    const KeyMapRecord& Record(size_t index) const { return records_[index]; }
    const std::vector<KeyMapRecord>& Records() const { return records_; }
    void Append(const KeyMapRecord& record) { records_.push_back(record); }
    void Clear() { records_.clear(); }

    // The 32-byte name field a name is stored and compared as: its first 32 bytes,
    // zero-padded; a name of 32 bytes or more fills the field and has no terminating zero.
    static void MakeNameField(const char* name, char field[kKeyMapNameLength]);
    // A new record with the default mapping (slot n -> key n, code -1, both mappings).
    static KeyMapRecord NewRecord(const char* name, int32_t kind);

private:
    KeyMapRecord* FindRecord(const char* name);
    const KeyMapRecord* FindRecord(const char* name) const;

    std::vector<KeyMapRecord> records_;
};

// ---- the keyboard's default keys -------------------------------------------------------

struct DefaultKeyboardKey {
    int slot;          // logical key slot (input id)
    int32_t key;       // SDL scancode
    int32_t scanCode;  // PC keyboard scan code (set 1, extended + 0x100)
};

// The keyboard's default mapping, always set in this order.
inline constexpr DefaultKeyboardKey DefaultKeyboardKeys[] = {
    {11, 82, 0x148}, {12, 81, 0x150}, {13, 80, 0x14B}, {14, 79, 0x14D},  // arrows
    {0, 40, 0x1C},   {1, 42, 0x0E},   {3, 41, 0x01},   {2, 27, 0x2D},    // Enter, Backspace, Escape, X
    {9, 225, 0x2A},  {10, 229, 0x36}, {4, 43, 0x0F},   {6, 44, 0x39},    // shifts, Tab, Space
};

// The twelve default keys into the keyboard record's current pairs, and into its saved
// pairs too unless currentOnly. Nothing when the store has no keyboard record.
void AppSetDefaultKeyboardKeys(KeyMapStore* store, bool currentOnly);

// Makes sure the keyboard record exists: a new one has every slot unmapped and then the
// twelve default keys, in both pair sets; an existing one only becomes kind 0 again.
void AppInstallDefaultKeyboardMap();

// ---- singletons and the file ----------------------------------------------------------

// The settings file's path: "settings.bin" in the user's data folder, or in the working
// folder when there is no user, the folder cannot be made, or the whole path would not
// stay below 1024 bytes (a longer path is never cut into another name).
std::string AppBuildSettingsPath();

extern "C" {
// The settings block, created with the defaults on first use.
SettingsBlock* AppGetSettings();
// Writes the defaults (zero-filled first, so unused bytes are 0).
void AppDefaultSettings(SettingsBlock* block);
int32_t AppGetWindowWidthSetting();
int32_t AppGetWindowHeightSetting();
int32_t AppGetFullScreenSetting();   // the byte at offset 16

// The key-mapping store, created empty on first use.
KeyMapStore* AppGetKeyMapStore();

// Reads the file into the block and appends its records to the store. Answers 1 when the
// file was read, 0 when it is missing, could not be read or is damaged (too short, a
// record count the file cannot hold); then the block holds the defaults and the store is
// unchanged. The caller writes a fresh file then, which succeeds for a missing file and
// for a damaged one, which is first moved aside whole as "<path>.damaged.bak" (a number
// goes before ".bak" when that name is taken) and named on standard error. A file that
// is there but could not be read, or a damaged one that could not be moved aside, is
// refused by AppSaveSettings for the rest of the run (until a later load reads it), so
// the player's settings are never lost to a read error or a damaged byte. A language
// outside 0..12 is replaced by the default.
int AppLoadSettings(SettingsBlock* block, const char* path);
// Sets word 14 to the store's record count and writes the block and every record. The
// file is written beside the target under a temporary name and renamed over it, so a
// crash never leaves a half-written file. 1 on success, 0 when nothing was replaced
// (also for a file held back by the load above).
int AppSaveSettings(SettingsBlock* block, const char* path);
}
