// The body of the configuration menu (`cUiFlbCommonConfig`): a scrolling sheet of option
// rows on two pages, each row a header button and one button per value, and a music
// player row. It keeps the option values while the menu is open, highlights the chosen
// value of every option, applies the two volumes at once, plays music for the player,
// and fades the screen out when the window pattern or size changes so that the menu can
// restart with the new look.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class MenuGameData;
class cConfigMenu;
class cTapGroupFinger;

inline constexpr int kConfigEntries = 64;
inline constexpr int kConfigOptionRows = 12;   // rows 0-11 carry a value
inline constexpr int kConfigMaxValues = 12;
inline constexpr int kConfigMusicRecords = 75;
inline constexpr uint16_t kConfigNoMusic = 0xFFFF;

// The widget entry of value v of option row r (-1 beyond the row's values).
inline constexpr int8_t ConfigOptionValueEntries[kConfigOptionRows][kConfigMaxValues] = {
    {55, 56, 57, 58, -1, -1, -1, -1, -1, -1, -1, -1},
    {60, 61, 62, 63, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 8, 9, 10, 11, 12, -1, -1, -1, -1, -1, -1},
    {14, 15, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1},
    {51, 52, 53, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {21, 22, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {24, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {27, 28, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41},
    {47, 48, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
inline constexpr int kConfigValueCounts[kConfigOptionRows] = {4, 4, 2, 2, 6, 6, 3, 2, 2, 2, 12, 2};

struct ConfigMusicRecord {
    int32_t sound;
    char label[16];
};
// The music player's tracks, in the player's order.
const ConfigMusicRecord& ConfigMusicRecordAt(int n);

class cUiFlbCommonConfig : public cUiFlbTapBase, public cUiFlbTapExtension::cTapEventListener {
public:
    cUiFlbCommonConfig();
    ~cUiFlbCommonConfig() override;

    void Update() override;

    void SetMusic(int music);
    void CreatePages(int kind);
    void LoadValues(MenuGameData* data);
    void StoreSettings(MenuGameData* data) const;
    void Open(int parent, uint32_t priority, cConfigMenu* owner);
    void Refresh();
    void ShowChosenImages();
    void ChooseValue(int entry);
    // The row's value plus step, wrapped into its value count; -1 for other rows.
    int CycleValue(int row, int step) const;
    int RowOfListIndex(int index) const;
    void SendTap(int event, int entry);
    void FocusHeader(int entry);
    static bool IsHeaderEntry(int entry);
    int PageOfEntry(int entry) const;
    void Close();

    // Tap events of the two pages.
    void OnTapEvent(int event, int screenHandle, int tapId) override;

    int Value(int row) const { return row >= 0 && row < kConfigOptionRows ? values_[row] : -1; }
    int MusicRecord() const { return musicRecord_; }
    uint16_t SelectedMusic() const { return selectedMusic_; }
    uint16_t PlayingMusic() const { return playingMusic_; }
    int TapId(int entry) const { return entry >= 0 && entry < kConfigEntries ? taps_[entry] : -1; }
    int FocusedRow() const { return focusedRow_; }
    int TopPage() const { return topPage_; }
    int BottomPage() const { return bottomPage_; }

    int32_t configScreen = -1;   // the screen that shows the help line
    int32_t scissorParent = -1;
    uint8_t closing = 0;
    uint8_t patternChanged = 0;
    uint8_t sizeChanged = 0;
    uint8_t wide = 0;  // never set in this build

private:
    int EntryOfTap(int page, int tapId) const;
    void HideAllEffects();
    void ShowEffect(int entry);
    void HideEffect(int entry);
    void ColourValueLabels(int row);
    void WriteMusicName();
    void UpdateMusic();
    void RestoreMusic();

    int32_t parent_ = -1;
    int32_t topPage_ = -1;
    int32_t bottomPage_ = -1;
    int32_t taps_[kConfigEntries];
    int32_t effects_[kConfigEntries];
    int32_t values_[14] = {};
    int32_t entryCount_ = kConfigEntries;
    int32_t musicCount_ = 0;
    uint16_t fieldMusic_ = kConfigNoMusic;
    uint16_t selectedMusic_ = kConfigNoMusic;
    uint16_t playingMusic_ = kConfigNoMusic;
    uint8_t switchPending_ = 0;
    int32_t focusedRow_ = 0;
    int32_t musicRecord_ = 0;
    int32_t kind_ = 0;
    uint8_t open_ = 0;
};
