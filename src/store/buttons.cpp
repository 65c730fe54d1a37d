/*
 * Turns the input driver's bit masks into logical buttons, and those into the active-low key
 * register that the game reads. AppCreateInputObjects must come first; then AppUpdateInput
 * refreshes the button state, one of the two mapping functions writes it to the register, and
 * AppUpdateKeyRepeat derives new and repeating keys from the result. The confirm style decides
 * which controller button confirms, and suppression blanks the mapping for a while. The movement
 * mapping also leaves overlay flags for actions that it does not express as keys.
 */
#include "store/buttons.h"

#include <memory>

#include "store/controllers.h"
#include "store/menu_game_data.h"
#include "machine/memory_map.h"

namespace {

// Constant initialisation gives the sources their values before any dynamic initialiser runs, so
// the hook list below can refer to them whatever the start-up order.
constinit AppButtonSources g_sources;
const HookList kButtonSourceHooks{g_sources, g_sources.messageLanguage, g_sources.touchMoveState,
                                  g_sources.blowIconKeyMode};

using Vok::SmartPhone::Input;

std::unique_ptr<Input> g_input;
bool g_objectsExist = false;
bool g_keyInputMode = false;
int g_suppressFrames = 0;
ButtonState g_buttons = {};

// -1 means not chosen yet. Resolving it asks for the message language, so that is put off until a
// style is first needed.
int g_confirmStyle = -1;
int g_defaultConfirmStyle = -1;

struct OverlayFlags {
    uint8_t cancel, up, down, shoulder;
};
OverlayFlags g_overlay = {};

KeyRepeatState g_keyRepeat = {{}, 10, 3, 0, 0, 0};

// The handheld-style menus' key register: on while one runs; the buttons held when it
// was switched on and not let go since.
bool g_menuKeyRegister = false;
// Logical buttons, not register keys. Bits only leave this mask while the menu register is on, one
// by one as their buttons are let go.
uint32_t g_menuKeysHeldBack = 0;

int g_backRequestState = 0;
int g_backRequestFlag = 0;
int g_menuRequestState = 0;
int g_menuRequestFlag = 0;

// Driver bits to game bits; every row whose driver bits are all held adds its game bits.
struct DriverRow {
    uint32_t driver, game;
};
// Driver bits 0x2 and 0x8 are absent because their meaning depends on the confirm style. As an
// example, driver mask 0x11 matches two rows and gives game mask 0x18.
constexpr DriverRow kDriverRows[] = {
    {0x10000, 0x1}, {0x4, 0x4},     {0x1, 0x8},     {0x10, 0x10},   {0x20, 0x20},     {0x80, 0x80},
    {0x40, 0x40},   {0x100, 0x100}, {0x800, 0x200}, {0x4000, 0x400}, {0x8000, 0x800}, {0x80000, 0x4000},
};
constexpr uint32_t kDriverControllerB = 0x2;
constexpr uint32_t kDriverControllerA = 0x8;

// KEYINPUT bits (active low).
enum : uint16_t {
    kKeyA = 0x001,
    kKeyB = 0x002,
    kKeyStart = 0x008,
    kKeyRight = 0x010,
    kKeyLeft = 0x020,
    kKeyUp = 0x040,
    kKeyDown = 0x080,
    kKeyR = 0x100,
    kKeyL = 0x200,
    kKeyDirections = kKeyRight | kKeyLeft | kKeyUp | kKeyDown,
};

// Logical buttons to the handheld keys of the handheld-style menus.
struct MenuKeyRow {
    uint32_t buttons;
    uint16_t key;
};
constexpr MenuKeyRow kMenuKeyRows[] = {
    {kButtonConfirm, kKeyA},
    {kButtonCancel, kKeyB},
    {kButtonStart | kButtonStart2, kKeyStart},
    {kButtonRight, kKeyRight},
    {kButtonLeft, kKeyLeft},
    {kButtonUp, kKeyUp},
    {kButtonDown, kKeyDown},
    {kButtonRightShoulder, kKeyR},
    {kButtonLeftShoulder, kKeyL},
};

constexpr EmuWord kKeyInput{kKeyInputAddress};

}  // namespace

void AppSetButtonSources(const AppButtonSources& sources) { g_sources = sources; }

Vok::SmartPhone::Input* AppGetInputObject() { return g_input.get(); }

extern "C" {

int AppCreateInputObjects() {
    auto input = std::make_unique<Input>();
    // The driver is attached before the object is published in g_input, so the rest of the code
    // can't see an input object without one.
    input->SetDriver(std::make_unique<Vok::PC::InputDriverPC>());
    g_input = std::move(input);
    g_objectsExist = true;
    g_buttons = {};
    g_keyInputMode = false;
    return 1;
}

void AppUpdateInput() {
    if (!g_objectsExist || !g_input) return;
    g_input->Update();
    // Counted down before the mapping, so AppSuppressInput(3) gives empty masks for the next two
    // updates and real ones on the third. The input object itself keeps updating meanwhile.
    if (g_suppressFrames > 0) --g_suppressFrames;
    g_buttons.held = AppMapDriverButtons(g_input->Held());
    g_buttons.pressed = AppMapDriverButtons(g_input->Pressed());
    g_buttons.released = AppMapDriverButtons(g_input->Released());
    g_buttons.repeat = AppMapDriverButtons(g_input->Repeat());
}

uint32_t AppMapDriverButtons(uint32_t driverMask) {
    if (g_suppressFrames > 0) return 0;
    uint32_t game = 0;
    for (const DriverRow& row : kDriverRows)
        if ((driverMask & row.driver) == row.driver) game |= row.game;
    int style = AppGetConfirmStyle();
    // Any style other than 1 or 2 leaves both controller buttons unmapped; the table rows still
    // apply.
    if (style == 1) {
        if (driverMask & kDriverControllerB) game |= kButtonConfirm;
        if (driverMask & kDriverControllerA) game |= kButtonCancel;
    } else if (style == 2) {
        if (driverMask & kDriverControllerA) game |= kButtonConfirm;
        if (driverMask & kDriverControllerB) game |= kButtonCancel;
    }
    return game;
}

const ButtonState* AppGetButtonState() { return &g_buttons; }

void AppClearInputState() {
    if (!g_objectsExist || !g_input) return;
    Vok::SmartPhone::InputCore& core = g_input->Core();
    if (!core.Driver()) return;
    // Clears the sources only. The masks in g_buttons keep their values until the next
    // AppUpdateInput.
    core.ClearMasks();
    core.Driver()->Clear();
}

void AppClearButtons(uint32_t mask) {
    // Lets a caller consume a button for the rest of the frame. Released and repeat bits are left
    // alone, and the next AppUpdateInput rebuilds all four masks.
    g_buttons.held &= ~mask;
    g_buttons.pressed &= ~mask;
}

void AppSuppressInput(int frames) { g_suppressFrames = frames; }

int AppIsKeyInputMode() { return g_keyInputMode && g_objectsExist ? 1 : 0; }

void AppSetKeyInputMode(int flag) {
    if (g_objectsExist) g_keyInputMode = flag != 0;
}

int AppDefaultConfirmStyle() {
    // Worked out once and then kept, so the message language must be settled before the first call
    // and a later change has no effect. Languages 0, 1 and 7 to 10 give style 2, where A confirms;
    // language 2 gives style 1.
    if (g_defaultConfirmStyle < 0) {
        int lang = g_sources.messageLanguage();
        bool aConfirms = lang == 0 || lang == 1 || (lang >= 7 && lang <= 10);
        g_defaultConfirmStyle = aConfirms ? 2 : 1;
    }
    return g_defaultConfirmStyle;
}

int AppGetConfirmStyle() {
    if (g_confirmStyle == -1) g_confirmStyle = AppDefaultConfirmStyle();
    return g_confirmStyle;
}

void AppSetConfirmStyle(int style) {
    // A negative style goes back to the language's default.
    if (style < 0) style = AppDefaultConfirmStyle();
    g_confirmStyle = style;
}

int AppGetInputDriverStatus() { return g_objectsExist && g_input ? g_input->Status() : 0; }

void AppMapKeysToKeyRegister() {
    // Reset on each call, so a flag lasts only as long as its button is held in a mode that uses
    // it.
    g_overlay = {};
    const uint32_t held = g_buttons.held;
    const bool confirm = held & kButtonConfirm, cancel = held & kButtonCancel;
    const bool up = held & kButtonUp, down = held & kButtonDown;
    const bool left = held & kButtonLeft, right = held & kButtonRight;
    // Starts from the present register value, so keys that no branch touches keep their state.
    uint16_t keys = kKeyInput.Get();

    if (g_sources.blowIconKeyMode() == 1) {
        // The overlay of the event blow-icon screen: cancel acts on the icon; down is
        // not passed on.
        keys |= kKeyDirections;
        if (cancel) g_overlay.cancel = 1;
        if (left) keys &= ~kKeyLeft;
        if (right) keys &= ~kKeyRight;
        if (up) keys &= ~kKeyUp;
    } else if (g_sources.touchMoveState() >= 1) {
        keys |= kKeyDirections;
        if (held & kButtonRightShoulder) {
            // Strafing: the directions reach the register as they are.
            g_overlay.shoulder = 1;
            // Opposite directions can't both reach the register here: left wins over right, and up
            // over down.
            if (left)
                keys &= ~kKeyLeft;
            else if (right)
                keys &= ~kKeyRight;
            if (up)
                keys &= ~kKeyUp;
            else if (down)
                keys &= ~kKeyDown;
        } else {
            // Confirm drives up; up and down climb and descend through the flags.
            if (confirm) keys &= ~kKeyUp;
            if (cancel) g_overlay.cancel = 1;
            if (left)
                keys &= ~kKeyLeft;
            else if (right)
                keys &= ~kKeyRight;
            if (up)
                g_overlay.up = 1;
            else if (down)
                g_overlay.down = 1;
        }
    } else {
        int config = MenuGameDataConfigByte(11);
        // A negative config value falls back to 1, which allows diagonals.
        int diagonal = config < 0 ? 1 : config;
        keys |= kKeyDirections;
        if (confirm) keys &= ~kKeyA;
        if (left || up || right || down) {
            // Picks a single direction, in the order left, up, right, down, which is the final
            // result when diagonals are off.
            if (left)
                keys &= ~kKeyLeft;
            else if (up)
                keys &= ~kKeyUp;
            else if (right)
                keys &= ~kKeyRight;
            else
                keys &= ~kKeyDown;
            // Adds the second key of a diagonal. With up and right held, the direction bits go
            // from 0xF0 to 0xB0 above and to 0xA0 here; without diagonals they stay at 0xB0, up
            // alone.
            if (diagonal == 1) {
                if (up && left)
                    keys &= ~(kKeyUp | kKeyLeft);
                else if (down && left)
                    keys &= ~(kKeyDown | kKeyLeft);
                else if (down && right)
                    keys &= ~(kKeyDown | kKeyRight);
                else if (up && right)
                    keys &= ~(kKeyUp | kKeyRight);
            }
        }
    }
    kKeyInput.Set(keys);
}

void AppSetMenuKeyRegister(int on) {
    // Captured only on the change from off to on, so a repeated call can't hold back buttons
    // pressed since. This keeps the press that opened a menu from acting inside it.
    if (on != 0 && !g_menuKeyRegister) g_menuKeysHeldBack = g_buttons.held;
    if (on == 0) g_menuKeysHeldBack = 0;
    g_menuKeyRegister = on != 0;
}

int AppIsMenuKeyRegister() { return g_menuKeyRegister ? 1 : 0; }

void AppMapMenuKeysToKeyRegister() {
    // A button drops out of the mask once it is up, so its next press gets through. This must
    // precede the line below, which hides what is still held back.
    g_menuKeysHeldBack &= g_buttons.held;
    const uint32_t held = g_buttons.held & ~g_menuKeysHeldBack;
    uint16_t keys = kKeyInput.Get();
    // Only presses keys and never releases any, so the register must already show the unmapped
    // keys as released. Either start button gives the Start key.
    for (const MenuKeyRow& row : kMenuKeyRows)
        if ((held & row.buttons) != 0) keys &= static_cast<uint16_t>(~row.key);
    kKeyInput.Set(keys);
}

// These getters return what the last AppMapKeysToKeyRegister left; the menu mapping does not reset
// the flags. In ordinary movement they are all 0.
int AppGetMoveOverlayCancel() { return g_overlay.cancel; }
int AppGetMoveOverlayUp() { return g_overlay.up; }
int AppGetMoveOverlayDown() { return g_overlay.down; }
int AppGetMoveOverlayShoulder() { return g_overlay.shoulder; }
// The Wm getters read the same four flags under other names, so a change to a flag's meaning
// affects both sets of callers.
int AppIsWmActionHeld() { return g_overlay.cancel; }
int AppIsWmClimbHeld() { return g_overlay.up; }
int AppIsWmDescendHeld() { return g_overlay.down; }
int AppIsWmStrafeHeld() { return g_overlay.shoulder; }

void AppResetKeyRepeat() {
    // Clearing the whole state also zeroes the limits, so they are put back at once; with zero
    // limits a held key would fire on every update.
    g_keyRepeat = {};
    g_keyRepeat.delayLimit = 10;
    g_keyRepeat.repeatLimit = 3;
}

uint32_t AppUpdateKeyRepeat() {
    KeyRepeatState& s = g_keyRepeat;
    // Inverts the active-low register so that a set bit means pressed, and keeps its ten key bits.
    uint16_t pressed = static_cast<uint16_t>(~kKeyInput.Get() & 0x3FF);
    // Compares with the previous call's keys, so this should run once per frame and after the
    // mapping. A second call in the same frame would see no new presses.
    uint16_t newly = pressed & static_cast<uint16_t>(~s.held);
    s.pressed = newly;
    s.held = pressed;
    uint16_t mask = 0;
    for (int bit = 9; bit >= 0; --bit) {
        uint16_t b = static_cast<uint16_t>(1u << bit);
        // The rows run from the highest bit down: bit 9 uses row 0 and bit 0 uses row 9.
        uint8_t* c = s.counters[9 - bit];  // {delay, repeat}
        if (newly & b) {
            c[0] = c[1] = 0;
            mask |= b;
        } else if (pressed & b) {
            // The delay fills first, then the repeat counter. With limits 10 and 3, a key fires
            // when pressed, again on the 14th update after that, and then on every fourth: 18, 22
            // and so on.
            if (c[0] < s.delayLimit)
                ++c[0];
            else if (c[1] < s.repeatLimit)
                ++c[1];
            else {
                c[1] = 0;
                mask |= b;
            }
        } else {
            // Letting go clears both counters, so the next press waits out the full delay again.
            c[0] = c[1] = 0;
        }
    }
    s.repeating = mask;
    return mask;
}

const KeyRepeatState* AppGetKeyRepeatState() { return &g_keyRepeat; }

int AppIsBackRequested() { return 0; }

void AppAckBackRequest(int flag) {
    g_backRequestState = 2;
    g_backRequestFlag = flag;
}

void AppAckMenuRequest(int flag) {
    g_menuRequestState = 3;
    g_menuRequestFlag = flag;
}

void AppResetMenuRequest() { g_menuRequestState = 0; }

int AppLockKeyRequests() { return 0; }

}  // extern "C"
