// Holds exactly the given keys on the keyboard, as key-down events the keyboard mapper
// reads, and runs one input update, so the logical buttons reflect them.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "store/buttons.h"
#include "store/controllers.h"
#include "store/settings.h"

// The keyboard record with only the given input slots bound (slot 0 confirm, 1 cancel, ...),
// and the input objects made anew with nothing held, confirm style 2 and nothing suppressed,
// so that the keys HoldKeys holds reach the logical buttons.
inline void BindKeyboardSlots(std::initializer_list<std::pair<int, SDL_Scancode>> slots) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    for (int slot = 0; slot < kInputSlotCount; ++slot) store->SetKeyPair(kKeyboardRecordName, slot, -1, -1, false);
    for (const auto& [slot, key] : slots) store->SetKeyPair(kKeyboardRecordName, slot, key, -1, false);
    AppResetControllerStates(InputDevicesGet());
    AppCreateInputObjects();
    AppSetConfirmStyle(2);
    AppSuppressInput(0);
}

template <typename Keys>
inline void HoldKeys(const Keys& keys) {
    KeyboardMapper& kb = InputDevicesGet()->Keyboard();
    kb.State().Clear();
    for (SDL_Scancode sc : keys) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        kb.OnEvent(e);
    }
    AppUpdateInput();
}

inline void HoldKeys(std::initializer_list<SDL_Scancode> keys) { HoldKeys<std::initializer_list<SDL_Scancode>>(keys); }

// The given keyboard slots bound for as long as it lives (BindKeyboardSlots); at its end
// every key is let go, and the key maps and the confirm style are put back, so that the
// next test's keys keep the bindings it expects.
class KeyboardSlotsInUse {
public:
    explicit KeyboardSlotsInUse(std::initializer_list<std::pair<int, SDL_Scancode>> slots) { BindKeyboardSlots(slots); }
    ~KeyboardSlotsInUse() {
        HoldKeys({});
        AppResetControllerStates(InputDevicesGet());
        AppSetConfirmStyle(confirmStyle_);
        KeyMapStore* store = AppGetKeyMapStore();
        store->Clear();
        for (const KeyMapRecord& record : maps_) store->Append(record);
    }
    KeyboardSlotsInUse(const KeyboardSlotsInUse&) = delete;
    KeyboardSlotsInUse& operator=(const KeyboardSlotsInUse&) = delete;

private:
    int confirmStyle_ = AppGetConfirmStyle();
    std::vector<KeyMapRecord> maps_ = AppGetKeyMapStore()->Records();
};
