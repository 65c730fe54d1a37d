// The configuration menu of the touch interface: the configuration screen with the
// configuration widget inside it, the back button, the pad cursor over the option rows,
// the restart after a window-pattern change, and the two-choice prompt of menu id 18.
// One step per frame; the step answers 0x01000000 while the menu runs and the end word
// ((state AND 0x7DFF) OR 0x200) << 16 OR operand when it leaves.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string_config.h"
#include "ui/tap_group.h"

class MenuGameData;
class cUiFlbCommonConfig;
class cUiFlbFieldMenuConfig;

extern "C" {
// After a restart: the first visible list row to restore and the widget entry whose value
// choices reopen (29 the window pattern, 46 the window size); -1 when not set.
extern int32_t ConfigRestartScrollRow;
extern int32_t ConfigRestartFocusEntry;
}

// State words of the configuration menu; bit 15 leaves, the low 7 bits then name the next
// menu (0 ends the menu system, 127 is no menu).
enum ConfigMenuState : uint16_t {
    kConfigTouch = 1,
    kConfigPrompt = 11,
    kConfigLeaveSystem = 0x8000,
    kConfigBackToMain = 0x8001,
    kConfigRestart = 0x8008,
    kConfigLeavePrompt = 0x80FF,
};

class cConfigMenu : public cGradation, public cBackButton {
public:
    // The pad cursor over the option rows: Up and Down move between rows and keep the row
    // in view, Left and Right change the row's value, A on the music row plays or stops.
    class cTapGroupConfig : public cTapGroupFinger {
    public:
        cTapGroupConfig(int columns, int orientation) : cTapGroupFinger(columns, orientation) {}
        bool Update() override;

        cConfigMenu* owner = nullptr;
    };

    // A non-zero low byte of the flag opens the prompt of menu id 18.
    explicit cConfigMenu(int promptFlag);
    ~cConfigMenu() override;

    // One frame (the runner's record is not read).
    uint32_t Step(void* runnerRecord = nullptr);

    void Start();
    void Bind();
    void CreateScreens();
    void Cleanup();
    uint16_t UpdateTouch();
    uint16_t UpdateChoicePrompt();

    uint16_t StateWord() const { return auxWord1; }
    cUiFlbCommonConfig* Widget() const;
    cUiFlbFieldMenuConfig* ConfigScreen() const;

    cMenuStringConfig strings;
    MenuGameData* data = nullptr;
    int32_t configHandle = -1;
    int32_t backgroundHandle = -1;
    int32_t widgetHandle = -1;
    int32_t backTap = -1;
    int32_t backButton = -1;
    int32_t promptChoice = 0;
};

// A new cursor group of the configuration menu, or null when it cannot be made.
cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation);
// The menu the group reports to (nothing for a group of another kind).
void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner);
