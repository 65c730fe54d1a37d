// Holds exactly the given keys on the keyboard, as key-down events the keyboard mapper
// reads, and runs one input update, so the logical buttons reflect them.
#pragma once

#include <SDL.h>

#include <initializer_list>

#include "store/buttons.h"
#include "store/controllers.h"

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
