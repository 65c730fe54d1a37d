// The touch elements over the field and the world map that help the player find the
// way: the menu icon (opens the main menu), the navigation hint (a button with a speech
// bubble telling where to go next) and the navigation map (a mini-map in three sizes
// with place, party and airship markers). Game code reaches them through the hooks in
// field_overlays.h; each element is one screen class plus the hooks' module state.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;

// Screen 31: the menu icon ("UI_COMMON_FIELD_MENU").
class cUiFlbFieldMenuIcon : public cUiFlbTapBase {
public:
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // Applies the keep-enabled request of the frame to the icon's tap, then drops it.
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    // Creates the press effect and registers the icon's tap.
    void SetUp();
    // Removes the tap and destroys the effect.
    void Release();
    void HideImages();
    // Shows the icon and lets button 4 press it; the touches count from now on.
    void Enable();
    void Disable();

    uint8_t tapped = 0;
    uint8_t pressedDown = 0;
    int32_t effect = 0;
    int32_t tap = 0;
    uint8_t enabled = 0;
    uint8_t appliedKeepEnabled = 0;
    uint8_t keepEnabledRequest = 0;
};

// Screen 30: the navigation hint ("UI_COMMON_FIELD_QUESTION"). Mode 0 shows the hint
// text in the bubble, mode 1 only the question button; the tap of the other mode
// switches over.
class cUiFlbFieldQuestion : public cUiFlbTapBase {
public:
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    // Puts the navigator's picture into its (hidden) instance.
    void LoadNavigator();
    // The images of the hint mode, its taps and the question bubble.
    void SetUp();
    // Registers the tap that switches to the other hint mode than `mode`.
    void SetTaps(int mode);
    // Shows the navigator and the hint text of the current hint.
    void ShowHintText();
    void SetVisible(int on);
    void RemoveTaps();
    // As RemoveTaps, and the press effects and the bubble go.
    void Close();

    int32_t ownHandle = 0;
    int32_t taps[2] = {-1, -1};
    int32_t effects[2] = {-1, -1};
    int32_t currentMode = 0;
    int32_t visible = 0;
    cBaseTexture* navigator = nullptr;
    int32_t pressed = 0;
    int32_t pendingEntry = -1;
    // The tap the installed button group presses while the hint is shown (-1: none).
    int32_t groupEntry = -1;
    int32_t bubble = 0;
    cUiFlbBase* bubbleObject = nullptr;
};

// Screen 34: the navigation map ("UI_COMMON_FIELD_NAVIMAP"). Size index 0 is the small
// map, 1 the middle one, 2 the large one.
class cUiFlbFieldNaviMap : public cUiFlbTapBase {
public:
    static constexpr int kMapImages = 12;
    static constexpr int kAirshipImages = 16;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // Ends a size change when the timeline has played, and drops a press that dragged.
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;

    // 1 once album entry 217 holds, 2 while an airship is in use.
    void UpdateVariant();
    // Shows map frame `frame` of the variant and the airship image that goes with it.
    void ShowFrame(int frame);
    // Registers the size taps of size index `size` and the L button over the next size.
    void SetTaps(int size);
    void RemoveTaps();
    void ShowCorners(int size);
    void HideCorners();

    int32_t ownHandle = 0;
    int32_t taps[4] = {0, 0, 0, 0};
    int32_t touchX = 0;
    int32_t touchY = 0;
    int32_t changing = 0;
    int32_t pressed = 0;
    int32_t variant = 0;
    int32_t largeTap = 0;
};

extern "C" {
// The menu icon's handle; 0 when it is closed.
int UiFieldMenuIconHandle();
// Size index 0 (also kept in the parameter record: the next map opens small).
void UiNaviMapResetSize();
// Hint mode 1: the next hint opens without its text.
void UiNaviHintResetMode();
// Marker n (0 place, 1 party, 2 airship): hidden while the map is closed or changing.
void UiNaviMapMarkerRefresh(int n);
// The process-wide map image index (frame + 4 x variant), 1 at start.
int UiNaviMapImageIndex();
// Forgets every screen and state of the three elements (between tests, with the UI
// manager gone).
void UiResetFieldNavigationState();
}
