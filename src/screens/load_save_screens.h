// The save menus' screens: the five-file save and load screen and the cloud save screen
// with its two buttons and two comparison pages. The menus register the taps and fill
// the texts; the screens keep the tap ids, highlight the chosen file, switch pages and
// set titles, button states and colours.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cUiFlbLoadSave : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 12;
    static constexpr int kFiles = 5;
    static constexpr int kTaps = 8;  // three buttons, then files 0 to 4

    void OnTapDecide(int id) override;

    void SetTapIds(const int32_t ids[kTaps]);
    void SetTitle(int mode);
    void ResetInstances();

    int32_t currentFile = 0;
    int32_t taps[kTaps] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

class cUiFlbLoadSaveCloud : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 265;

    void SetTapIds(int32_t first, int32_t second, int32_t third);
    // State 0 shown and tappable, 1 shown grey and not tappable, 2 hidden.
    void SetButtonState(int button, int state);
    int GetButtonState(int button) const;
    void SetButtonLabel(int button, const char* label);
    void SetTitleText(int title, const char* label);
    void SetTitleVisible(int title, bool shown);
    void SetPage(int page);
    void SetColours();

    int32_t page = 0;
    int32_t tapScreen = -1;  // the screen the cloud menu registered the button taps on
    int32_t taps[3] = {-1, -1, -1};
    int32_t buttonStates[2] = {0, 0};
};
