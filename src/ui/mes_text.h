// cSpMessage: one message of the text block (or a literal text) turned into drawn
// lines. It resolves the texts' control codes (icons, names, arguments, quotes, line
// breaks, ends), lays a text out line by line (lines break only at CR LF), draws each
// line through a UiTextLine, measures texts and extracts plain text. Its character
// cursor feeds the letter-by-letter message window.
//
// Control codes: in block texts a 0 byte, in literal texts a 1 byte, followed by a
// 16-bit big-endian code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/font.h"

class cBaseTexture;

inline constexpr int kUiMesIconCount = 42;
inline constexpr int kUiMesMaxArgs = 5;
inline constexpr int kUiMesLineText = 252;   // text bytes a line buffer holds
inline constexpr int kUiMesArgText = 252;    // bytes kept of a string argument

// Control codes used by more than one file.
enum : uint16_t {
    kMesCodeStop = 0xC381,
    kMesCodeFaceFirst = 0xC382,
    kMesCodeFaceLast = 0xC398,
    kMesCodeNameFirst = 0xC399,
    kMesCodeNameLast = 0xC3A6,
    kMesCodeLineFeed = 0xC3B3,
    kMesCodeIconFirst = 0xC7BC,
    kMesCodeIconLast = 0xC884,
    kMesCodeApostrophe = 0xC885,
    kMesCodeQuote = 0xC886,
    kMesCodeNote = 0xC887,
    kMesCodeArg = 0xC889,
    kMesCodeArrowFirst = 0xC88B,
    kMesCodeArrowLast = 0xC892,
    kMesCodeKindIconFirst = 0xC897,
    kMesCodeKindIconLast = 0xC8B0,
    kMesCodeArg1 = 0xC8B1,
    kMesCodeArg4 = 0xC8B4,
    kMesCodeEnd = 0xC8B5,
};

extern "C" {
// Sequence number of a control code above 0xC37F: low byte + 63 x high byte - 12413;
// -1 for smaller codes.
int UiMesCharIndex(int code);
// Bytes of the character at `source` (at most `available` are read) copied to
// `destination` (room for 6): 0xC885 and 0xC886 give "'" and '"', 0xC887 U+266A, another
// escape its 3 raw bytes, CR or LF 2 bytes, else one UTF-8 character by its lead byte.
// Answers the bytes consumed; 0 for a continuation byte, 0xFE, 0xFF, or a character that
// would run past `available`.
int UiMesCopyChar(const uint8_t* source, int available, uint8_t* destination);
// Whether the first `limit` bytes hold a right-to-left character.
int UiMesHasRightToLeft(const char* text, int limit);
// Icon size: 16 x 16, 12 x 12 for the arrows 34 to 41, 0 x 0 above 41.
void UiMesIconSize(int icon, int* width, int* height);
}

// UiMesCopyChar that also reports the bytes written (1 for a quote, 3 for the note).
int UiMesCopyCharWritten(const uint8_t* source, int available, uint8_t* destination, int* written);

// The code at a text position: 0xC3B3 at CR LF, 0 at another plain byte, the code of an
// escape (escape byte `escape`), code 0 read as 0xC8B5.
int UiMesCodeAt(const uint8_t* text, int available, uint8_t escape = 0);

// The 42 icon pictures of the message texts, shared by a manager's messages.
class UiMesIconSet {
public:
    UiMesIconSet();
    ~UiMesIconSet();
    UiMesIconSet(const UiMesIconSet&) = delete;
    UiMesIconSet& operator=(const UiMesIconSet&) = delete;

    // Loads the pictures from the paths the screens give (none for 24).
    void Load();
    // One RGBA texture per loaded picture (needs a current GL context).
    void Upload();
    // Draws icon n as a 16 x 16 quad at (x, y); the size is written even without picture.
    void Draw(int icon, int x, int y, int* width, int* height) const;

private:
    cBaseTexture* pictures_[kUiMesIconCount] = {};
    unsigned textures_[kUiMesIconCount] = {};
};

class cSpMessage {
public:
    struct Arg {
        uint8_t kind = 255;  // 0 string, 1 message, 255 none
        int32_t index = -1;
        char text[kUiMesArgText + 1] = {};
    };

    cSpMessage();
    virtual ~cSpMessage();
    cSpMessage(const cSpMessage&) = delete;
    cSpMessage& operator=(const cSpMessage&) = delete;

    virtual void DrawTextForMessage(int index, const char* text, int x, int y, int z, int stripX, int stripY,
                                    int stripWidth, int stripHeight, float red, float green, float blue, float alpha,
                                    int fontSize);
    virtual void DrawText(const char* text, int x, int y, int z, int stripX, int stripY, int stripWidth,
                          int stripHeight, float red, float green, float blue, float alpha);
    virtual void Draw(int index, int x, int y, int z, int stripX, int stripY, int stripWidth, int stripHeight,
                      float red, float green, float blue, float alpha, int fontSize);
    virtual void DrawWithMessage(int index, int inserted, int x, int y, int z, int stripX, int stripY,
                                 int stripWidth, int stripHeight, float red, float green, float blue, float alpha,
                                 int fontSize);
    virtual void SetText(const char* text);
    virtual void LayoutText(int index, const char* text, int fontSize);
    virtual void LayoutTextLines(const char* text);
    virtual void Layout(int index, int fontSize);

    // Binds the text block (and the text fetch to it).
    void Bind(const uint8_t* block);
    // 16, 19 or 28 by the font-size rule; -1 without a bound block.
    int GetFontSize(int index) const;
    void SetFontSize(int size);
    void SetColour(int32_t argb);
    int FontSize() const { return fontSize_; }
    void SetLanguage(int language) { language_ = language; }
    void SetIcons(const UiMesIconSet* icons) { icons_ = icons; }

    // Arguments (at most 5; a string is copied, at most 252 bytes).
    void PushTextArg(const char* text);
    void PushMessageArg(int index);
    void ClearArgs() { argCount_ = 0; }
    int ArgCount() const { return argCount_; }

    void Measure(int index, int* width, int* height, int fontSize);
    void MeasureWithMessage(int index, int inserted, int* width, int* height, int fontSize);
    void MeasureText(const char* text, int* width, int* height);

    char* GetPlainText(int index, char* buffer, int size, bool dropLineBreaks);
    char* GetTextLine(int index, char* buffer, int size, int line);

    // The character cursor: the next character of the cursor message copied to
    // `destination` (room for 6 bytes); -1 at the text's end, else the bytes copied.
    int NextChar(uint8_t* destination, bool advance);
    int SeekChars(int count);
    void SetCursor(int index, int byte = 0, int characters = 0) {
        cursorMessage_ = index, cursorByte_ = byte, cursorCharacters_ = characters;
    }
    int CursorMessage() const { return cursorMessage_; }
    int CursorByte() const { return cursorByte_; }
    int CursorCharacters() const { return cursorCharacters_; }

    // The line elements of the last draw (the template apart).
    size_t LineCount() const { return lines_.size(); }
    const UiTextLine& Line(size_t i) const { return *lines_[i]; }
    const UiTextLine& Template() const { return template_; }

private:
    struct Span {
        const uint8_t* data = nullptr;
        int length = 0;
    };
    struct Style {
        int stripX, stripY, stripWidth, stripHeight;
        float red, green, blue, alpha;
        bool Strip() const {
            return stripWidth > 0 && stripHeight > 0 && red >= 0 && green >= 0 && blue >= 0 && alpha >= 0;
        }
    };
    enum class Mode { Message, Literal, WithMessage };
    struct Walk;

    Span Fetch(int index, int language) const;
    void ReorderArgs(int index);
    int LineStep() const { return fontSize_ == 28 ? 16 : 12; }
    UiTextLine& NextLine(size_t* used);
    void TrimLines(size_t used);
    void DrawLine(UiTextLine& line, const char* text, int x, int y, int z, const Style& style);
    void DrawSpan(Span text, Mode mode, int message, int inserted, int x, int y, int z, const Style& style);
    void MeasureSpan(Span text, Mode mode, int message, int inserted, int* width, int* height);
    // Appends the plain text of a message to `out` (at most `room` bytes, NUL kept apart).
    int AppendPlain(int index, char* out, int room, bool dropLineBreaks, bool withArgs);
    int AppendArg(const Arg& arg, char* out, int room);

    std::vector<std::unique_ptr<UiTextLine>> lines_;
    UiTextLine template_;
    const uint8_t* block_ = nullptr;
    const uint8_t* offsets_ = nullptr;
    int language_ = 0;
    int fontSize_ = 28;
    int cursorMessage_ = 0;
    int cursorByte_ = 0;
    int cursorCharacters_ = 0;
    char lineBuffer_[256] = {};
    int argCount_ = 0;
    Arg args_[kUiMesMaxArgs];
    Arg used_[kUiMesMaxArgs];  // the arguments reordered for the current language
    const UiMesIconSet* icons_ = nullptr;
    int plainDepth_ = 0;
};
