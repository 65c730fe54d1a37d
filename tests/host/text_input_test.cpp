// The rename screens' edited text: characters counted as code points, the maximum,
// Backspace, and the 128-byte buffer that no input may overrun.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/text_input.h"

namespace text_input_test {

namespace {

void Type(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    AppHandleTextInputEvent(&e);
}

void Backspace() {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = SDLK_BACKSPACE;
    AppHandleTextInputEvent(&e);
}

// The whole buffer as a string (reads at most the capacity).
std::string Text() {
    char out[kTextInputCapacity + 8];
    std::memset(out, 'Z', sizeof out);
    AppGetTextInput(out, kTextInputCapacity);
    size_t n = strnlen(out, kTextInputCapacity);
    EXPECT_LT(n, static_cast<size_t>(kTextInputCapacity)) << "the buffer must stay terminated";
    return std::string(out, n);
}

bool EndsOnCharacter(const std::string& s) {
    // The last lead byte's sequence is complete.
    size_t i = s.size();
    size_t cont = 0;
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i, ++cont;
    if (i == 0) return cont == 0;
    unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    size_t need = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    return need == cont;
}

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSetTextInput("");
        AppSetTextInputMax(6);
    }
};

TEST_F(TextInputTest, MaximumCountsCharactersAndBackspaceMakesRoom) {
    for (const char* c : {"a", "b", "c", "d", "e", "f", "g"}) Type(c);
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(AppGetTextInputLength(), 6);
    Backspace();
    EXPECT_EQ(Text(), "abcde");
    Type("x");
    Type("y");
    EXPECT_EQ(Text(), "abcdex");

    // Two-byte characters count one each toward the maximum; Backspace removes both bytes.
    AppSetTextInput("");
    for (int i = 0; i < 7; ++i) Type("\xC3\xA9");
    EXPECT_EQ(AppGetTextInputLength(), 6);
    EXPECT_EQ(Text().size(), 12u);
    Backspace();
    EXPECT_EQ(AppGetTextInputLength(), 5);
    EXPECT_EQ(Text().size(), 10u);
    Type("\xF0\x9F\x98\x80");  // four bytes, one character
    EXPECT_EQ(AppGetTextInputLength(), 6);
    Backspace();
    EXPECT_EQ(Text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(TextInputTest, BackspaceOnEmptyTextAndOtherEventsDoNothing) {
    Backspace();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(AppGetTextInputLength(), 0);

    AppSetTextInput("ab");
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_BACKSPACE;
    AppHandleTextInputEvent(&e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    AppHandleTextInputEvent(&e);
    AppHandleTextInputEvent(nullptr);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(TextInputTest, OneEventWithSeveralCharactersMayPassTheMaximum) {
    AppSetTextInput("abcde");
    Type("xyz");  // length 5 < 6: appended whole
    EXPECT_EQ(Text(), "abcdexyz");
    EXPECT_EQ(AppGetTextInputLength(), 8);
    Type("q");
    EXPECT_EQ(Text(), "abcdexyz");
    Backspace();
    Backspace();
    Type("q");  // still at the maximum
    EXPECT_EQ(Text(), "abcdex");
    Backspace();
    Type("q");
    EXPECT_EQ(Text(), "abcdeq");
}

TEST_F(TextInputTest, SeedingCountsCharactersAndStaysInsideTheBuffer) {
    AppSetTextInput("\xC3\xA9t\xC3\xA9");  // 5 bytes, 3 characters
    EXPECT_EQ(AppGetTextInputLength(), 3);
    Type("a");
    Type("b");
    Type("c");
    Type("d");
    EXPECT_EQ(Text(), "\xC3\xA9t\xC3\xA9" "abc");

    // Longer than the buffer: cut to at most 127 bytes, between characters, terminated.
    std::string ascii(300, 'k');
    AppSetTextInput(ascii.c_str());
    EXPECT_EQ(Text(), std::string(127, 'k'));
    EXPECT_EQ(AppGetTextInputLength(), 127);

    std::string threes;
    for (int i = 0; i < 60; ++i) threes += "\xE3\x81\x82";  // 180 bytes of 3-byte characters
    AppSetTextInput(threes.c_str());
    std::string t = Text();
    EXPECT_EQ(t.size(), 126u);  // 42 whole characters; a 43rd would need byte 129
    EXPECT_TRUE(EndsOnCharacter(t));
    EXPECT_EQ(AppGetTextInputLength(), 42);

    AppSetTextInput(nullptr);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(AppGetTextInputLength(), 0);
}

TEST_F(TextInputTest, TextEventsNeverOverrunTheBuffer) {
    AppSetTextInputMax(1000);
    // Four-byte characters, seven to an event: the buffer fills to 124 bytes and the
    // remaining three bytes cannot hold another one.
    const std::string seven = [] {
        std::string s;
        for (int i = 0; i < 7; ++i) s += "\xF0\x9F\x98\x80";
        return s;
    }();
    for (int i = 0; i < 10; ++i) Type(seven.c_str());
    std::string t = Text();
    EXPECT_EQ(t.size(), 124u);
    EXPECT_TRUE(EndsOnCharacter(t));
    EXPECT_EQ(AppGetTextInputLength(), 31);

    // ASCII fills it to the last byte before the terminator.
    Type("abcdefgh");
    t = Text();
    EXPECT_EQ(t.size(), 127u);
    EXPECT_EQ(t.substr(124), "abc");
    EXPECT_EQ(AppGetTextInputLength(), 34);
    Backspace();
    EXPECT_EQ(AppGetTextInputLength(), 33);
    EXPECT_EQ(Text().size(), 126u);
}

TEST_F(TextInputTest, CopyOutIsBoundedBySize) {
    AppSetTextInput("hello");
    char out[8];
    std::memset(out, '#', sizeof out);
    AppGetTextInput(out, 3);  // fills size: no terminator
    EXPECT_EQ(std::string(out, 4), "hel#");
    std::memset(out, '#', sizeof out);
    AppGetTextInput(out, 8);
    EXPECT_STREQ(out, "hello");
    EXPECT_EQ(out[6], '#');
    AppGetTextInput(out, 0);
    AppGetTextInput(nullptr, 5);
}

TEST_F(TextInputTest, StartAndStopPlatformTextInput) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    AppStartTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    AppStopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace

}  // namespace text_input_test
