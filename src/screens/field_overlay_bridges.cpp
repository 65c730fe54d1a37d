/*
 * Keeps the handles and objects of three overlay screens in one shared g_state, forwards calls to
 * them, and tells short taps from long presses. Each screen is opened first and calls made while
 * it is closed leave it alone. The event blow icon works in two steps: a request only records a
 * type, and the update, driven by the UI flags, creates or destroys the screen and applies the
 * type. Tap detection has to run before its result is read, since it first times the touch and
 * then decides whether a button or the field owns it.
 */
#include "screens/field_overlay_bridges.h"

#include "bridges/port_bridges.h"
#include "bridges/ui_bridges.h"
#include "store/display.h"
#include "store/virtual_pad.h"
#include "screens/field_overlays.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kRootPriority = 0x800000;
constexpr uint32_t kBlowIconPriority = 0x800EF0;
constexpr uint32_t kEventBlowIconPriority = 0x801000;
constexpr int kBlowIconScreen = 39;
constexpr int kNamePlateScreen = 261;
// Lies apart from -1, which is a real hide request, so a fresh icon has nothing pending.
constexpr int kNoType = -2;
constexpr double kTapSeconds = 0.25;

// UI flags: bits 0 and 1 keep the event blow icon up; bit 1 turns a hide request into
// the exclamation mark.
constexpr uint32_t kUiFlagsEventBlowIcon = 3;
constexpr uint32_t kUiFlagExclamation = 2;

// Idle goes to down on a touch, then to held after kTapSeconds; a release leads from either back
// to idle.
enum TapState : int { kTapIdle = 0, kTapDown = 2, kTapHeld = 3 };

struct BlowIcon {
    int handle = 0;
    cUiFlbFieldBlow* icon = nullptr;
    // No image chosen yet, so a first value of 0 still counts as a change.
    int lastValue = -1;
};

struct EventBlowIcon {
    int handle = 0;
    cUiFlbFieldBlow* icon = nullptr;
    int requested = kNoType;
    int shown = kNoType;
    // Updates to let pass before a pending request is applied.
    int delay = 0;
};

// shown stays 1 while the plate is hidden, which lets a restore bring back only a plate that had
// been shown.
struct NamePlate {
    int handle = -1;
    uint8_t shown = 0;
    uint8_t hidden = 0;
};

struct TapDetect {
    int state = kTapIdle;
    double downTime = 0.0;
    double lastTapTime = 0.0;
    double age = 0.0;
    uint8_t tapped = 0;
    // 1 when no button or pad claimed the touch in the last update.
    uint8_t forField = 0;
};

struct State {
    BlowIcon blow;
    EventBlowIcon eventBlow;
    int blowIconMode = 0;
    int blowIconAnchor = 0;
    NamePlate namePlate;
    TapDetect tap;
};

State g_state;

template <typename T>
T* ScreenObject(int handle) {
    // The cast does not check the class, so T must match the screen row the handle was created
    // from.
    return handle > 0 ? static_cast<T*>(UiGetScreen(handle)) : nullptr;
}

// Leaves requested, shown and delay alone; the next open resets them.
void DestroyEventBlowIcon() {
    UiResetAllTaps();
    UiDestroyScreen(g_state.eventBlow.handle);
    g_state.eventBlow.handle = 0;
    g_state.eventBlow.icon = nullptr;
}

}  // namespace

// Makes no UI call: the handles are forgotten, not destroyed.
void EmuResetFieldOverlayBridgeState() { g_state = State{}; }

extern "C" {

// ---- blow icon of the touch-movement overlay ---------------------------------------------------------

void EmuOpenBlowIcon() {
    BlowIcon& b = g_state.blow;
    if (b.icon) return;
    const int handle = UiCreateScreen(kBlowIconScreen, -1, nullptr, kBlowIconPriority);
    cUiFlbFieldBlow* icon = ScreenObject<cUiFlbFieldBlow>(handle);
    if (!icon) {
        // A created screen whose object cannot be fetched is destroyed here, because its handle is
        // stored nowhere.
        if (handle > 0) UiDestroyScreen(handle);
        return;
    }
    b.handle = handle;
    b.icon = icon;
    // The icon registers its tap on this screen, so the owner has to be set before a type is.
    icon->SetOwner(handle);
}

int EmuCloseBlowIcon() {
    BlowIcon& b = g_state.blow;
    if (!b.icon) return 0;
    UiResetAllTaps();
    // Needs the living icon, so it comes before the screen is destroyed.
    b.icon->RemoveTap();
    const int result = UiDestroyScreen(b.handle);
    b = BlowIcon{};
    EmuSetBlowIconKeyMode(0);
    return result;
}

void EmuSetBlowIconParams(int a, int b, int c, int d) {
    if (g_state.blow.icon) g_state.blow.icon->SetHitArea(a, b, c, d);
}

// An answer of 0 can mean no icon, an unchanged value or a missed hit test.
int EmuSetBlowIconValue(int n) {
    BlowIcon& b = g_state.blow;
    if (!b.icon || n == b.lastValue) return 0;
    b.lastValue = n;
    b.icon->SetType(n);
    return b.icon->HitTest();
}

void EmuSetBlowIconPos(int x, int y) {
    if (g_state.blow.icon) g_state.blow.icon->SetPos(x, y);
}

int EmuQueryBlowIcon() { return g_state.blow.icon ? g_state.blow.icon->UpdateHit() : -1; }

void EmuShowBlowIcon() {
    if (g_state.blow.icon) UiShowScreen(g_state.blow.handle);
}

void EmuHideBlowIcon() {
    if (g_state.blow.icon) UiHideScreen(g_state.blow.handle);
}

// ---- event blow icon ------------------------------------------------------------------------------

void EmuOpenEventBlowIcon() {
    EventBlowIcon& e = g_state.eventBlow;
    if (e.icon) return;
    const int handle = UiCreateScreen(kBlowIconScreen, -1, nullptr, kEventBlowIconPriority);
    cUiFlbFieldBlow* icon = ScreenObject<cUiFlbFieldBlow>(handle);
    if (!icon) {
        if (handle > 0) UiDestroyScreen(handle);
        return;
    }
    e.handle = handle;
    e.icon = icon;
    icon->SetOwner(handle);
    icon->SetVisibleMode(0);
    // Both equal means nothing is pending, but it also wipes an earlier request; the update saves
    // that around its call.
    e.requested = e.shown = kNoType;
    UiSetScreenPos(handle, 240, 128);
    e.delay = 1;
}

// Nothing changes on screen until the next updates. With bit 1 of the UI flags set, -1 is stored
// as 1; with only bit 0 set it stays -1.
int EmuRequestEventBlowIcon(int type) {
    if (type == -1 && (UiTestFlags(kUiFlagExclamation) != 0))
        g_state.eventBlow.requested = 1;
    else
        g_state.eventBlow.requested = type;
    return 0;
}

static void PlaceEventBlowIcon(int x, int y) {
    // Doubles both coordinates and moves x by 24: (100, 50) becomes (224, 100).
    if (g_state.eventBlow.icon) UiSetScreenPos(g_state.eventBlow.handle, 2 * x + 24, 2 * y);
}

// With the flags set, the icon closed and type 2 requested, the first update opens the screen,
// restores the 2 and uses up the delay of 1; the second finds 2 against -2 and calls ShowOnly(2).
void EmuUpdateEventBlowIcon() {
    EventBlowIcon& e = g_state.eventBlow;
    if (UiTestFlags(kUiFlagsEventBlowIcon) != 0) {
        const int requested = e.requested;
        EmuOpenEventBlowIcon();
        e.requested = requested;
    } else if (e.icon) {
        DestroyEventBlowIcon();
    }
    if (e.requested == e.shown) return;
    if (e.delay > 0) {
        --e.delay;
        return;
    }
    if (!e.icon) return;
    // Recorded before the range tests, so a type outside -1 to 3 is taken once and leaves the icon
    // as it is.
    e.shown = e.requested;
    if (e.shown >= 0 && e.shown <= 3)
        e.icon->ShowOnly(e.shown);
    else if (e.shown == -1)
        e.icon->SetVisibleMode(0);
}

void EmuCloseEventBlowIcon() {
    if (g_state.eventBlow.icon) DestroyEventBlowIcon();
}

int EmuSetBlowIconMode(int mode) { return g_state.blowIconMode = mode; }
int EmuGetBlowIconMode() { return g_state.blowIconMode; }
int EmuSetBlowIconAnchor(int anchor) { return g_state.blowIconAnchor = anchor; }
static int BlowIconAnchor() { return g_state.blowIconAnchor; }

// ---- speaker name plate -------------------------------------------------------------------------

void EmuOpenNamePlate() {
    NamePlate& p = g_state.namePlate;
    if (p.handle > 0) return;
    const int handle = UiCreateScreen(kNamePlateScreen, -1, nullptr, kRootPriority);
    // On failure the hint and the dash shoes stay untouched, and a later close does nothing.
    if (handle <= 0) return;
    p.handle = handle;
    UiNaviHintOpen();
    UiNaviHintRequestHide(1);
    UiDashShoesHide();
    UiDashShoesSetNoWindow(0);
}

void EmuShowNamePlate(int messageId) {
    NamePlate& p = g_state.namePlate;
    if (p.handle <= 0) return;
    const char* label = UiMesLabelById(messageId, 0);
    // A null label is replaced, so SetName never receives null.
    if (cUiFlbFieldWinName* plate = ScreenObject<cUiFlbFieldWinName>(p.handle)) plate->SetName(label ? label : "");
    UiShowScreen(p.handle);
    p.hidden = 0;
    p.shown = 1;
}

void EmuHideNamePlate(int /*mode*/) {
    NamePlate& p = g_state.namePlate;
    if (p.handle <= 0 || !p.shown || p.hidden) return;
    UiHideScreen(p.handle);
    p.hidden = 1;
}

void EmuRestoreNamePlate() {
    NamePlate& p = g_state.namePlate;
    if (p.handle <= 0 || !p.shown || !p.hidden) return;
    UiShowScreen(p.handle);
    p.hidden = 0;
}

void EmuCloseNamePlate() {
    NamePlate& p = g_state.namePlate;
    if (p.handle <= 0) return;
    UiDestroyScreen(p.handle);
    p = NamePlate{};
    // Undoes the hide request and the window flag set on opening.
    UiNaviHintSetHidden(0);
    UiDashShoesSetNoWindow(1);
}

int EmuIsNamePlateShown() { return g_state.namePlate.shown; }

// ---- taps ---------------------------------------------------------------------------------------------

void EmuUpdateTapDetect() {
    TapDetect& t = g_state.tap;
    const double now = EmuBridgeNow();
    t.age = now - t.lastTapTime;
    if (t.age >= kTapSeconds) t.tapped = 0;

    const int touch = AppGetTouchState(0);
    if (t.state == kTapIdle && touch == kAppTouchStateDown) {
        t.state = kTapDown;
        // A new touch ends the previous tap at once.
        t.tapped = 0;
        t.age = kTapSeconds;
        t.downTime = now;
    }
    if (t.state == kTapDown && now - t.downTime >= kTapSeconds) t.state = kTapHeld;
    if (t.state != kTapIdle && touch == kAppTouchStateUp) {
        if (now - t.downTime < kTapSeconds) {
            t.tapped = 1;
            t.age = 0.0;
            t.lastTapTime = now;
        }
        t.state = kTapIdle;
    }

    // The controls of the touch field that may own the touch, in order.
    const bool idle = t.state == kTapIdle;
    if (UiFieldMenuIconIsTouched()) {
        if (idle) UiFieldMenuIconClearTouch();
    } else if (UiPartyChangeGetState()) {
        if (idle) UiPartyChangeReset();
    } else if (UiTouchRdIsActive()) {
        if (idle) UiTouchRdUpdate();
    } else if (UiNaviHintIsPressed()) {
        if (idle) UiNaviHintClearPressed();
    } else if (UiNaviMapIsTapped()) {
        if (idle) UiNaviMapClearTapped();
    } else if (!UiDashShoesIsTouched()) {
        AppShowVirtualPad(1);
        t.forField = 1;
        return;
    } else if (idle) {
        UiDashShoesClearTouched();
    }
    // A tap on a control must not also count as a field tap.
    t.tapped = 0;
    AppShowVirtualPad(0);
    t.forField = 0;
}

int EmuWasTapped() { return g_state.tap.tapped; }
void EmuClearTapped() { g_state.tap.tapped = 0; }
int EmuWasTouchForField() { return g_state.tap.forField; }
// Makes a touch in progress look old, so once the clock is past 0.25 it turns into a held one and
// its release gives no tap.
static void ResetTapClock() { g_state.tap.downTime = 0.0; }

}  // extern "C"

void EmuFillFieldOverlayHooks(EmuUiHooks& hooks) {
    hooks.placeEventBlowIcon = PlaceEventBlowIcon;
    hooks.blowIconAnchor = BlowIconAnchor;
    hooks.resetTapClock = ResetTapClock;
}
