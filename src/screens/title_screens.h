// The title menu with its module state (the remembered entry and a saved confirm style
// that outlive the screen), the title's corner button screen and the plain logo screen
// shown before the title.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

// Called each time a title menu opens (the battle command interface fills it at start, so
// that a new title starts the battle list's remembered positions afresh).
void UiSetTitleOpenedHook(void (*opened)());

class cUiFlbTitleMenu : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 65;
    static constexpr int kEntries = 4;
    static constexpr int kCursorBarId = 66;
    static constexpr int kFingerId = 216;

    ~cUiFlbTitleMenu() override;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;

    void ShowFooter();
    // Entries 0-3; other values are ignored.
    void AddEntry(int entry);
    // The row of the remembered entry among the added entries (0 when there is none).
    int GetVisibleRow() const;
    virtual void Release();
    int EntryOfTap(int id) const;

    int32_t taps[kEntries] = {-1, -1, -1, -1};
    int32_t state = 0;  // 1-3: entry 0-2 decided
    int32_t cursorBar = -1;
    int32_t finger = -1;
    cUiFlbBase* fingerScreen = nullptr;
};

class cUiFlbTitleRightBottomCorner : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 68;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    // State 1 shows button 0 or 1 and takes its tap and pad entry; 0 hides them.
    void SetButtonState(int state, int button);
    virtual void Release();

    uint8_t buttonStates[2] = {0, 0};
    bool pressed = false;
    int32_t taps[2] = {-1, -1};
    int32_t lastDecided = -1;
};

// Screen 67: the title's other corner screen. It has nothing of its own; nothing in the
// program creates it.
class cUiFlbTitleRightTopCorner : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 67;
};

class cUiFlbKORVLogo : public cUiFlbBase {
public:
    static constexpr int kScreenId = 64;
};

// The title module state (UiTitleMenuSetChoice is declared with the screen factories).
extern "C" {
// Remembered entry := entry (-1 none).
void UiTitleMenuSetCursor(int entry);
// The saved confirm style, -1 none.
int UiTitleMenuGetChoice();
void UiTitleMenuClearChoice();
}
