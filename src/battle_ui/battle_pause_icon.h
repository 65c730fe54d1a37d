// The battle's pause icon and pause screen: tapping the icon (or its buttons) pauses the
// battle, every tap group of the command interface goes off and the screens' timelines
// stop; tapping the pause screen (or the pause or confirm button while it is up) resumes.
#pragma once

#include <array>
#include <cstdint>

#include "battle_ui/parts/battle_command_ui.h"

class cBattleCommand;
class cUiFlbBattlePauseIcon;

// The listener of one of the two screens (0 the icon, 1 the pause screen): tap ids are
// numbered per screen, so the screen tells the two taps apart.
class cUiFlbBattlePauseIconController : public cBattleCommandViewTapEvent::TapEvent {
public:
    cUiFlbBattlePauseIconController(cUiFlbBattlePauseIcon* holder, int screen) : holder(holder), screen(screen) {}
    int OnTapDecide(int id) override;
    cUiFlbBattlePauseIcon* holder;
    int screen;
};

class cUiFlbBattlePauseIconView {
public:
    explicit cUiFlbBattlePauseIconView(cUiFlbBattlePauseIcon* holder) : holder(holder) {}
    virtual ~cUiFlbBattlePauseIconView() = default;
    cUiFlbBattlePauseIcon* holder;
};

class cUiFlbBattlePauseIcon {
public:
    // The tap groups switched off while paused and given back after.
    static constexpr std::array<int, 13> kSavedGroups = {0, 1, 2, 3, 4, 6, 8, 9, 11, 12, 13, 14, 15};

    explicit cUiFlbBattlePauseIcon(cBattleCommand* command) : command(command) {}
    ~cUiFlbBattlePauseIcon();
    cUiFlbBattlePauseIcon(const cUiFlbBattlePauseIcon&) = delete;
    cUiFlbBattlePauseIcon& operator=(const cUiFlbBattlePauseIcon&) = delete;

    // Icon, pause screen and press effect; false when one of them is missing.
    bool Create(int parent, const char* anchor);
    // Running state, effect hidden, taps registered (when command input begins).
    void Reset();
    // The icon shown with input (the rounds begin).
    void Show();
    void RequestPause();
    bool IsIconShownWithInput() const;
    // The pause screen is up, or comes up at the next update.
    bool HoldsPause() const { return (state == 1) != (request != 0); }
    // Whether the logical point lies in the icon's tap while the icon takes input.
    bool HitIcon(int x, int y) const;
    // Applies a pending flip (per frame).
    void Update();
    // A decided tap of screen 0 (the icon) or 1 (the pause screen); only the tap of the
    // current state counts.
    void Decide(int screen, int tapId);

    int32_t iconHandle = -1;
    int32_t pauseHandle = -1;
    std::array<int32_t, 2> taps = {-1, -1};
    int32_t effectHandle = -1;
    int32_t state = 0;
    uint8_t request = 0;
    cBattleCommand* command;
    cUiFlbBattlePauseIconController controller{this, 0};
    cUiFlbBattlePauseIconController pauseController{this, 1};
    cUiFlbBattlePauseIconView view{this};
    std::array<uint8_t, 13> savedGroups = {};
    uint8_t tapsRegistered = 0;

private:
    cBattleCommandUi* ScreenOf(int handle) const;
    // Puts the button group of the icon's keys on the tap of screen 0 (the icon: the pause
    // buttons) or 1 (the pause screen: the pause buttons and confirm).
    void BindKeys(int screen);
};
