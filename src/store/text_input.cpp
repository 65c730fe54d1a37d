#include "store/text_input.h"

#include <SDL.h>

#include <cstring>

namespace {

char g_text[kTextInputCapacity] = {};
int g_length = 1;     // characters in g_text (1 before anything is seeded)
int g_maxLength = 6;  // characters

// Text bytes the buffer can hold; the last byte always stays the terminator.
constexpr size_t kTextBytes = kTextInputCapacity - 1;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters in a UTF-8 string: every byte that does not continue a sequence starts one.
int CountCharacters(const char* s) {
    int n = 0;
    for (; *s; ++s) n += IsContinuation(static_cast<unsigned char>(*s)) ? 0 : 1;
    return n;
}

// The longest prefix of s[0..n) of at most `limit` bytes that ends between characters,
// so that a cut never leaves half a multi-byte sequence at the end of the buffer.
size_t CutAtCharacter(const char* s, size_t n, size_t limit) {
    if (n <= limit) return n;
    size_t m = limit;
    while (m > 0 && IsContinuation(static_cast<unsigned char>(s[m]))) --m;
    return m;
}

// Appends s[0..n) behind the buffer's text as far as whole characters fit.
void Append(const char* s, size_t n) {
    size_t used = std::strlen(g_text);
    size_t take = CutAtCharacter(s, n, kTextBytes - used);
    std::memcpy(g_text + used, s, take);
    g_text[used + take] = '\0';
}

// Drops the last character of the buffer.
void DropLastCharacter() {
    size_t used = std::strlen(g_text);
    if (used == 0) return;
    size_t p = used - 1;
    while (p > 0 && IsContinuation(static_cast<unsigned char>(g_text[p]))) --p;
    g_text[p] = '\0';
}

}  // namespace

extern "C" {

void AppSetTextInput(const char* text) {
    g_text[0] = '\0';
    if (text) Append(text, strnlen(text, kTextInputCapacity));
    g_length = CountCharacters(g_text);
}

void AppSetTextInputMax(int n) { g_maxLength = n; }

void AppStartTextInput() { SDL_StartTextInput(); }

void AppStopTextInput() { SDL_StopTextInput(); }

void AppGetTextInput(char* destination, int size) {
    if (!destination || size <= 0) return;
    size_t n = std::strlen(g_text) + 1;
    if (n > static_cast<size_t>(size)) n = static_cast<size_t>(size);
    std::memcpy(destination, g_text, n);
}

void AppHandleTextInputEvent(const SDL_Event* event) {
    if (!event) return;
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_BACKSPACE) {
        if (g_length > 0) {
            DropLastCharacter();
            g_length = CountCharacters(g_text);
        }
        return;
    }
    if (event->type == SDL_TEXTINPUT) {
        if (g_length < g_maxLength) {
            // An event carrying several characters is appended whole (as far as the
            // buffer holds it), so the length may pass the maximum by that event.
            const char* s = event->text.text;
            Append(s, strnlen(s, sizeof event->text.text));
            g_length = CountCharacters(g_text);
        }
        return;
    }
}

int AppGetTextInputLength() { return g_length; }

}  // extern "C"
