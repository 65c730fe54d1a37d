// Keys as the player presses them: key events pushed into SDL's queue, which the next host
// frame's event pump hands to the keyboard, so that frame's input update reads them. The
// keyboard has confirm on Return, cancel on Backspace and the four arrows bound while a
// FrameKeyboard lives; SDL's event subsystem must be running.
#pragma once

#include <SDL.h>

#include "support/held_keys.h"

namespace framekeys {

class FrameKeyboard : public KeyboardSlotsInUse {
public:
    FrameKeyboard()
        : KeyboardSlotsInUse({{0, SDL_SCANCODE_RETURN},
                              {1, SDL_SCANCODE_BACKSPACE},
                              {11, SDL_SCANCODE_UP},
                              {12, SDL_SCANCODE_DOWN},
                              {13, SDL_SCANCODE_LEFT},
                              {14, SDL_SCANCODE_RIGHT}}) {}
};

inline void Push(SDL_Scancode key, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

// One press: the key goes down before a frame and comes up before the next; `frame` runs
// one host frame (a menu step, say).
template <typename Frame>
void Press(SDL_Scancode key, Frame&& frame) {
    Push(key, true);
    frame();
    Push(key, false);
    frame();
}

}  // namespace framekeys
