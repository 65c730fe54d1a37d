// The game's logical buttons, the emulated key register KEYINPUT of the field and the
// world map, the auto-repeat of the emulated keys for the framework menus, and the
// small input services the menus and screens call.
//
// Game button bits of ButtonState:
//   0x1 confirm, 0x2 cancel, 0x4 third face button (controller Y), 0x8 fourth face
//   button (controller X), 0x10 up, 0x20 down, 0x40 left, 0x80 right, 0x100 right
//   shoulder, 0x200 left shoulder, 0x400 and 0x4000 start, 0x800 (no source here).
//
// Emulated keys (KEYINPUT at 0x04000130, active low): 0 A, 1 B, 2 Select, 3 Start,
// 4 Right, 5 Left, 6 Up, 7 Down, 8 R, 9 L.
#pragma once

#include <cstdint>

#include "common/hook.h"

namespace Vok::SmartPhone {
class Input;
}

inline constexpr uint32_t kKeyInputAddress = 0x04000130;

enum : uint32_t {
    kButtonConfirm = 0x1,
    kButtonCancel = 0x2,
    kButtonThird = 0x4,
    kButtonFourth = 0x8,
    kButtonUp = 0x10,
    kButtonDown = 0x20,
    kButtonLeft = 0x40,
    kButtonRight = 0x80,
    kButtonRightShoulder = 0x100,
    kButtonLeftShoulder = 0x200,
    kButtonStart = 0x400,
    kButtonStart2 = 0x4000,
};

// Refreshed once per host frame from the input core's masks.
struct ButtonState {
    uint32_t held;
    uint32_t pressed;   // newly pressed this frame
    uint32_t released;
    uint32_t repeat;    // auto-repeat
};

// Auto-repeat of the ten emulated keys, kept in host memory.
struct KeyRepeatState {
    // {delay count, repeat count} per key, from key bit 9 (L) down to key bit 0 (A).
    uint8_t counters[10][2];
    uint8_t delayLimit;   // 10
    uint8_t repeatLimit;  // 3
    uint16_t pressed;     // newly pressed (bits as in KEYINPUT, active high)
    uint16_t held;
    uint16_t repeating;   // pressed or repeating
};

extern "C" {
// Creates the input object with a PC driver (replacing an earlier one), marks the
// objects as existing, clears ButtonState and the key-input mode. Answers 1.
int AppCreateInputObjects();
// Once a host frame: updates the input core, counts the suppress counter down and maps
// the core's masks into ButtonState.
void AppUpdateInput();
// Driver bit mask -> game button mask (0 while input is suppressed).
uint32_t AppMapDriverButtons(uint32_t driverMask);
const ButtonState* AppGetButtonState();
// Clears the input core's masks and counters and the driver's mask.
void AppClearInputState();
// Clears bits in the held and newly pressed masks of ButtonState.
void AppClearButtons(uint32_t mask);
// ButtonState reads empty for `frames` - 1 updates.
void AppSuppressInput(int frames);

int AppIsKeyInputMode();
void AppSetKeyInputMode(int flag);

// Confirm style 1: controller B confirms; 2: controller A confirms.
int AppGetConfirmStyle();
void AppSetConfirmStyle(int style);
int AppDefaultConfirmStyle();

int AppGetInputDriverStatus();

// Writes the held logical buttons into KEYINPUT (field and world-map modes).
void AppMapKeysToKeyRegister();

// The handheld-style menus take their keys from KEYINPUT alone, which the host frame
// otherwise leaves released in the framework menus' screen modes (the touch menus read
// the logical buttons themselves). While this is on, the host frame writes the held
// buttons there for them (AppMapMenuKeysToKeyRegister). Buttons already held when it is
// switched on count only after they were let go, so the press that opened the menu is
// not taken a second time.
void AppSetMenuKeyRegister(int on);
int AppIsMenuKeyRegister();
// KEYINPUT from the held buttons for a handheld-style menu: confirm A, cancel B, start
// Start, the four directions as they are held, the shoulders R and L; Select has no
// button. The host frame has set KEYINPUT to 0xFFFF before.
void AppMapMenuKeysToKeyRegister();

// Flags of the last key-register write, read by the world-map travel code.
int AppGetMoveOverlayCancel();
int AppGetMoveOverlayUp();
int AppGetMoveOverlayDown();
int AppGetMoveOverlayShoulder();
// The same four flags under the names the world-map code uses.
int AppIsWmActionHeld();
int AppIsWmClimbHeld();
int AppIsWmDescendHeld();
int AppIsWmStrafeHeld();

// Auto-repeat of the emulated keys for the framework menus. AppUpdateKeyRepeat reads
// KEYINPUT and answers the pressed-or-repeating mask; the held and newly pressed masks
// are in AppGetKeyRepeatState.
void AppResetKeyRepeat();
uint32_t AppUpdateKeyRepeat();
const KeyRepeatState* AppGetKeyRepeatState();

// Back and menu requests: this system has no source for them.
int AppIsBackRequested();
void AppAckBackRequest(int flag);
void AppAckMenuRequest(int flag);
void AppResetMenuRequest();
int AppLockKeyRequests();
}

// What the buttons read of the layers above them, filled at start-up (AppRegisterLayers).
struct AppButtonSources {
    // The message language id; -65536 without a message manager.
    Hook<int()> messageLanguage{"AppButtonSources.messageLanguage"};
    // The touch-movement overlay: 0 closed, 1 open, 2 long press.
    Hook<int()> touchMoveState{"AppButtonSources.touchMoveState"};
    // The key mode word of the overlay's blow icon (1: overlay mode).
    Hook<int()> blowIconKeyMode{"AppButtonSources.blowIconKeyMode"};
};
void AppSetButtonSources(const AppButtonSources& sources);

// The input object (null before AppCreateInputObjects).
Vok::SmartPhone::Input* AppGetInputObject();
