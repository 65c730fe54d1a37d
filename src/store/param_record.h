// The port's persistent parameter record (`cMobileAdditionalParam`): what the port adds
// to the game's own save data. One live copy is a process-wide singleton; every save
// slot and the global area of the save image carry a stored copy, moved in and out
// whole. Menus, screens and the port bridges read and change the live copy through
// three views over its areas.
//
// Record layout (1552 bytes, little-endian):
//      0    4  version, 256 (a stored record of any other version is ignored)
//      4  512  name area: 16 entries of 27 bytes, zero-terminated UTF-8; the other
//              80 bytes are zero
//    516  522  option area (offsets below are within the area)
//   1038  514  flag area (offsets below are within the area)
#pragma once

#include <cstdint>

// ---- record layout ------------------------------------------------------------------

inline constexpr int kParamRecordSize = 1552;
inline constexpr uint32_t kParamRecordVersion = 256;

inline constexpr int kParamNameAreaOffset = 4;
inline constexpr int kParamNameAreaSize = 512;
inline constexpr int kParamNameCount = 16;
inline constexpr int kParamNameEntrySize = 27;  // 26 text bytes and the terminator

inline constexpr int kParamOptionAreaOffset = 516;
inline constexpr int kParamOptionAreaSize = 522;
inline constexpr int kOptPalettePosition = 0;        // 255 for none
inline constexpr int kOptAutoBattle = 1;
inline constexpr int kOptCommandMemory = 2;          // 34 x 10 bytes
inline constexpr int kOptCommandMemoryFlags = 342;   // 34 x 4 bytes
inline constexpr int kOptCommandLayout = 478;
inline constexpr int kOptMusicVolume = 479;          // setting 0-3
inline constexpr int kOptEffectVolume = 480;         // setting 0-3
inline constexpr int kOptByte481 = 481;              // 2 once the configuration menu stored
inline constexpr int kCommandMemoryCharacters = 34;
inline constexpr int kCommandMemorySize = 10;
inline constexpr int kCommandMemoryFlagsSize = 4;

inline constexpr int kParamFlagAreaOffset = 1038;
inline constexpr int kParamFlagAreaSize = 514;
inline constexpr int kFlagFirstShowing = 0;
inline constexpr int kFlagPortBits = 1;              // 128 bytes: port flags 0-1023
inline constexpr int kFlagBattleInterfaceOnce = 129;
inline constexpr int kFlagExtraByte = 130;
inline constexpr int kFlagHintTextMode = 131;        // 1 after every reset
inline constexpr int kFlagNaviMapSize = 132;         // navigation map size index 0-2
inline constexpr int kFlagAlbumBits = 133;           // 16 bytes: album entries 0-127
inline constexpr int kPortFlagCount = 1024;
inline constexpr int kAlbumFlagCount = 128;

// `AppVolumeFactor`: setting 0 -> 1.0, 1 -> 0.0 (off), 2 -> 0.333, 3 -> 0.666, else 1.0.
float AppVolumeFactor(int setting);

// ---- views ----------------------------------------------------------------------------

// `MobileNameView`: the names of characters 0-15.
class MobileNameView {
public:
    // Entry n for n below 16, else a shared empty string. Always zero-terminated.
    const char* GetName(int n) const;
    // Zero-fills `length` bytes of the buffer, then copies entry n (the empty string for
    // n above 15) until its terminator has been copied or `length` bytes are written.
    void CopyName(int n, char* buffer, int length) const;
    // For n below 16 and a buffer length of at most 27: entry n becomes the text. The
    // text is read no further than `bufferLength` bytes or its terminator; a text of
    // more than 26 bytes is cut at the last whole UTF-8 character that fits.
    void SetName(int n, const char* text, int bufferLength);
    // Entry n becomes the plain text of message 6086 + k (cut the same way).
    void SetDefaultName(int n, int k);

    uint8_t* area = nullptr;  // the record's name area
};

// `MobileOptionView`: the battle command options and the volume settings.
class MobileOptionView {
public:
    // Characters 0-33; above 33 the getters answer shared entries (ten zero bytes, and
    // the flags 1, 0, 1, 0) and the setters do nothing.
    const uint8_t* GetCommandMemory(int c) const;
    void SetCommandMemory(int c, const uint8_t* bytes);
    const uint8_t* GetCommandMemoryFlags(int c) const;
    void SetCommandMemoryFlags(int c, const uint8_t* bytes);

    bool IsAutoBattle() const;
    void SetAutoBattle(bool on);
    uint8_t GetCommandLayout() const;
    void SetCommandLayout(uint8_t value);
    uint8_t GetMusicVolume() const;
    void SetMusicVolume(uint8_t value);
    uint8_t GetEffectVolume() const;
    void SetEffectVolume(uint8_t value);
    float GetMusicVolumeFactor() const;
    float GetEffectVolumeFactor() const;
    void SetByte481(uint8_t value);

    // The remembered battle command palette position: answered (and stored) only while
    // the menus' game-data view exists and its cursor-memory setting is on; 255
    // otherwise. Without the view a store does nothing.
    uint8_t GetByte0() const;
    void SetByte0(uint8_t value);

    uint8_t* area = nullptr;  // the record's option area
};

// `MobileFlagView`: the port progress flags and the event album flags. Callers pass port
// flags as 0x8000 + k; the bit 15 marker is ignored, so k and 0x8000 + k name the same
// flag. Flags beyond the record (k of 1024 or more, album entries of 128 or more) test
// as clear and are never stored.
class MobileFlagView {
public:
    int TestEventFlag(uint32_t number) const;
    void SetEventFlag(uint32_t number, bool on);
    int TestAlbumFlag(uint32_t n) const;
    void SetAlbumFlag(uint32_t n, bool on);

    uint8_t* area = nullptr;  // the record's flag area
};

// ---- the record -------------------------------------------------------------------------

class cMobileAdditionalParam {
public:
    // The singleton, constructed (reset) on first use.
    static cMobileAdditionalParam* GetInstance();

    cMobileAdditionalParam();
    virtual ~cMobileAdditionalParam() = default;
    cMobileAdditionalParam(const cMobileAdditionalParam&) = delete;
    cMobileAdditionalParam& operator=(const cMobileAdditionalParam&) = delete;

    // All zero but the version (256) and the hint text mode (1).
    void Reset();
    // Null resets; a stored record of version 256 is copied in whole (each name entry
    // is then kept terminated); any other version is ignored.
    void Assign(const uint8_t* stored);
    // Copies the 1552 bytes out.
    void CopyOut(uint8_t* destination) const;

    // Flag-area byte 130, set and read by translated code (on the singleton).
    static uint8_t GetExtraByte();
    static void SetExtraByte(uint8_t value);

    const uint8_t* Record() const { return record_; }
    MobileNameView& Names() { return names_; }
    MobileOptionView& Options() { return options_; }
    MobileFlagView& Flags() { return flags_; }

    // Resets a stored record in place (the image's slots and global area).
    static void ResetRecord(uint8_t* record);

private:
    void BindViews();

    uint8_t record_[kParamRecordSize];
    MobileNameView names_;
    MobileOptionView options_;
    MobileFlagView flags_;
};

extern "C" {
// Creates the singleton, then builds the character-code map (game init).
void AppInitParamAndCharMap();
// Resets the live record (clearing the save blocks).
void AppResetParam();
// Resets a stored record of the save image in place.
void AppResetParamRecord(uint8_t* record);
// `MobileNameView::CopyName` on the live record, for native routines that show names.
void AppCopyCharacterName(int n, char* buffer, int length);
// `MobileNameView::SetDefaultName` on the live record (event interpreter).
void AppSetDefaultName(int n, int k);
// Through the menus' game-data view: characters 12 and 13 lose their equipped
// phantom beast (record byte 30 becomes 255).
void AppUnequipPhantomBeastsOf12And13();
}
