// Small buttons and overlays of the touch field: the dash-shoes toggle, the party-change
// button, the play-time display and the left/right selector of the world-map scenes. Game
// code drives each through plain hooks (field_overlays.h and below); the host frame runs
// the two per-frame updates. The virtual pad (virtual_pad_screen.h) and the speaker name
// plate (field_overlays.h) are built beside them.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;

// Screen 40 ("UI_COMMON_FIELD_DASHOES"): a toggle button whose icon shows while the dash
// is on.
class cUiFlbFieldDashoes : public cUiFlbTapBase {
public:
    using ToggleCallback = void (*)(int on);

    // Press effect under the owner, the button's tap, the icon picture; shows the button on.
    void SetUp(int owner);
    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;
    // Input and screen on, the icon as `on` says.
    void ShowButton(int on);
    // Input and screen off.
    void HideButton();

    int TapId() const { return tap_; }
    bool Touched() const { return touched_ != 0; }
    void ClearTouched() { touched_ = 0; }
    bool ButtonShown() const { return shown_ != 0; }

    ToggleCallback toggleCallback = nullptr;

private:
    int32_t owner_ = -1;
    int32_t effect_ = -1;
    int32_t tap_ = -1;
    cBaseTexture* icon_ = nullptr;
    uint8_t touched_ = 0;
    uint8_t on_ = 0;
    uint8_t shown_ = 0;
};

// Screen 32 ("UI_COMMON_FIELD_PARTY_CHANGE"): the button that switches the party on the
// maps with two parties.
class cUiFlbFieldPartyChange : public cUiFlbTapBase {
public:
    // 0 excludes the button's images; 1 includes those marked shown, then the button.
    void SetImages(int mode);
    // Marks the icon and the button shown and includes both.
    void SetImagesOn();
    void CreateEffect();
    // The button's tap with its effect, and tap group 5 over it (L and R press it).
    void RegisterTap();
    void SetEnabled(int on);
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    // Taps reset, the tap and its effect gone, tap group 5 deleted.
    void Close();

    int owner = 0;

    int ImagesOn() const { return imagesOn_; }
    int TapId() const { return tap_; }
    bool Pressed() const { return pressed_ != 0; }
    void ClearPressed() { pressed_ = 0; }
    bool Held() const { return held_ != 0; }
    void ClearHeld() { held_ = 0; }
    bool Enabled() const { return enabled_ != 0; }

private:
    int32_t imagesOn_ = 0;
    uint8_t imageFlags_[4] = {0, 1, 0, 1};
    uint8_t pressed_ = 0;
    uint8_t held_ = 0;
    int32_t effect_ = 0;
    int32_t tap_ = 0;
    uint8_t enabled_ = 0;
};

// Screen 33 ("UI_COMMON_FIELD_TIME"): the count-down time of an event timer.
class cUiFlbFieldTime : public cUiFlbBase {
public:
    // Base load; the time text starts excluded.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // -1 excludes the time text; 1 includes it with the text of the last UiPlayTimeShow.
    void SetMode(int mode);
    int Mode() const { return mode_; }

private:
    int32_t mode_ = -1;
};

// Screen 36 ("UI_COMMON_FIELD_SNAKE_LR"): a left/right choice, visible only in frames that
// game code counts with UiLrSelectUpdate.
class cUiFlbFieldSnake : public cUiFlbTapBase {
public:
    // Images and taps of both sides, the cursor screen, tap group 6 with the cursor on the
    // right.
    void SetUp();
    void Update() override;
    void OnTapDecide(int id) override;
    // Tap group 6 deleted, both taps removed and excluded.
    void Release();

    void CountShowFrame() { ++showCounter_; }
    int Selection() const { return selection_; }
    void SetSelection(int selection) { selection_ = selection; }
    int CursorScreen() const { return cursor_; }
    int LeftTap() const { return leftTap_; }
    int RightTap() const { return rightTap_; }
    // Whether the selector is drawn and takes taps.
    bool Visible() const { return drawEnabled != 0 && (flags & kUiScreenInput) != 0; }

private:
    void SetVisible(bool visible);

    int32_t own_ = -1;
    int32_t leftTap_ = -1;
    int32_t rightTap_ = -1;
    int32_t cursor_ = -1;
    int32_t showCounter_ = 0;
    int32_t selection_ = 1;
    int32_t shownSelection_ = -1;
};

extern "C" {
// The dash-shoes button as the field drives it (the other hooks are in field_overlays.h).
void UiDashShoesShow();
// The button's toggle: the dash is on or off.
void UiDashShoesOnToggle(int on);
// The dash-shoes button's show conditions as bits: 1 available, 2 no window up, 4 the
// field allows it (the button shows while all three are set).
int UiDashShoesConditions();
// Forgets the buttons' screens and puts their state back to the start (tests, with the
// UI manager gone).
void UiResetFieldButtonState();
}
