// The small common screens placed around other screens' content: backgrounds, the bottom
// and top panels, the finger cursor, the progress summary of a save slot or of the
// running game, the navigation hint's animated question mark, the save-data notice, the
// navigation-map markers and the battle slot panel.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class MenuGameData;

class cUiFlbCommonBg : public cUiFlbBase {};
class cUiFlbCommonTopPanel : public cUiFlbBase {};
class cUiFlbCommonSlot : public cUiFlbBase {};
class cUiFlbCommonBtmPanelS : public cUiFlbTapBase {};

class cUiFlbCommonBtmPanel : public cUiFlbTapBase {
public:
    // The plain screen load: the panel does not become a tap screen.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // 0 the back icon, 1 the back label.
    void SetBackStyle(int style);

    int32_t backStyle = 0;
    int32_t owner = -1;  // for the owner's use
};

class cUiFlbCommonCurYubi : public cUiFlbBase {
public:
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // 0 points left, 1 right; other values only stored.
    void SetDirection(int direction);

    int32_t direction = 0;
};

class cUiFlbCommonProgress : public cUiFlbBase {
public:
    // Location, time, steps and money of the running game; nothing without game data.
    void ShowSummary(bool timer, bool live);
    // The map number shown for a map: two maps count as 143 once flag 164 is set.
    static int RemapLocation(MenuGameData* data, int map);
    void SetLocationLabel(const char* label);
    void SetTime(int a, int b);
    void SetSteps(int value);
    void SetGold(int value);

    int32_t owner = 0;  // for the owner's use
    MenuGameData* data = nullptr;  // the view last read
};

class cUiFlbCommonQuestion : public cUiFlbAnimeBase {
public:
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    // Plays the bubble with the button of choice 0 or 1.
    void Play(int choice);
    void ShowSecondButton();

    uint8_t playing = 0;
    int32_t target = -1;  // the navigation hint's handle, told when the bubble has played
    int32_t choice = 0;
};

class cUiFlbCommonSaveDataDamage : public cUiFlbTapBase {
public:
    static constexpr int kLineBytes = 64;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // Kind 0-2 chooses the notice's text; its first three lines fill the three lines.
    void SetKind(int kind);
};

class cUiFlbCommonNaviMapPoint : public cUiFlbBase {
public:
    void Open();
    void SetHeading(int frame);
    // Map coordinates placed by the navigation map's size; (0, 0) while it is closed.
    void SetPos(int x, int y);
    // Hidden while the map is closed or changing size.
    void Refresh();

    int32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
};
