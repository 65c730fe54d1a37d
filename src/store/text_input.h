// The edited text of the rename screens: the screen seeds it, starts text input, the
// event pump feeds every event to AppHandleTextInputEvent, and the screen reads the
// text back and stops text input when it closes.
//
// The buffer holds UTF-8 and is always zero-terminated inside its 128 bytes; the
// length and the maximum count code points, not bytes.
#pragma once

#include <cstdint>

union SDL_Event;

inline constexpr int kTextInputCapacity = 128;  // bytes, terminator included

extern "C" {
// Seeds the buffer with text (at most 127 bytes, cut between whole characters) and
// sets the length to the number of characters it holds. A null text empties it.
void AppSetTextInput(const char* text);

// The maximum length in characters (6 at start).
void AppSetTextInputMax(int n);

// Start and stop the platform's text input events.
void AppStartTextInput();
void AppStopTextInput();

// Copies the buffer out, at most `size` bytes; no terminator is added when the text
// fills `size`.
void AppGetTextInput(char* destination, int size);

// Backspace removes the last character; text events append while the length is below
// the maximum. Every other event is ignored.
void AppHandleTextInputEvent(const SDL_Event* event);

// The current length in characters (read by tests and diagnostics).
int AppGetTextInputLength();
}
