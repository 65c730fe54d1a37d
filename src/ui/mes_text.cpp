// The message text object.
#include "ui/mes_text.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "store/param_record.h"
#include "render/picture.h"
#include "ui/mes_data.h"
#include "ui/mes_override.h"
#include "ui/ui_icons.h"

namespace {

// U+200E, the left-to-right mark. It sits in the first three bytes of the line buffer, so a line
// can be handed out with or without it just by choosing the start address.
constexpr uint8_t kLtrMark[3] = {0xE2, 0x80, 0x8E};
constexpr int kNameSize = 64;
constexpr int kIconSwapMessage = 6498;  // shows icon 27 where its text names icon 25

// Label indexes whose font size is 16 whatever their range says, in search order.
constexpr int kFontSizeExceptions[24] = {8520, 8695, 8621, 8611, 8618, 8645, 8619, 8656, 8664, 8689, 8661, 8652,
                                         8666, 8603, 8627, 8662, 8706, 8615, 8683, 8708, 8633, 8653, 8710, 8616};

int Seq(int code) { return UiMesCharIndex(code); }

// UTF-8 length by the lead byte (up to 6); 0 for a continuation byte, 0xFE and 0xFF.
int LeadLength(uint8_t b) {
    if (b < 0x80) return 1;
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b < 0xFC) return 5;
    if (b < 0xFE) return 6;
    return 0;
}

bool IsArgCode(int code) { return code == kMesCodeArg || (code >= kMesCodeArg1 && code <= kMesCodeArg4); }

// The icon a code shows, or -1.
int IconOf(int code, int message) {
    // Each of the three code ranges maps onto its own run of icon numbers: the first icon code
    // gives 0, the first kind icon code 8 and the first arrow code 34. The result is not checked
    // against kUiMesIconCount here, so callers must do that.
    int icon = -1;
    if (code >= kMesCodeIconFirst && code <= kMesCodeIconLast) icon = Seq(code) - Seq(kMesCodeIconFirst);
    else if (code >= kMesCodeArrowFirst && code <= kMesCodeArrowLast) icon = 34 + Seq(code) - Seq(kMesCodeArrowFirst);
    else if (code >= kMesCodeKindIconFirst && code <= kMesCodeKindIconLast)
        icon = 8 + Seq(code) - Seq(kMesCodeKindIconFirst);
    if (icon == 25 && message == kIconSwapMessage) icon = 27;
    return icon;
}

// The replacement text of the quote and note codes, or null.
const char* QuoteOf(int code) {
    switch (code) {
    case kMesCodeApostrophe: return "'";
    case kMesCodeQuote: return "\"";
    case kMesCodeNote: return "\xE2\x99\xAA";
    default: return nullptr;
    }
}

// Bytes of `text` (n long) that fit `room`, cut at a character boundary.
size_t FitUtf8(const char* text, size_t n, size_t room) {
    // Reading text[room] is in bounds because n is larger than room past this line. For a two-byte
    // letter and room 1, text[1] is a continuation byte, so the cut falls back to 0 and nothing is
    // copied.
    if (n <= room) return n;
    size_t cut = room;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// A non-owning reference to a callable, so that a draw allocates nothing.
template <class Sig>
class FnRef;
// It keeps just the address of the callable, which must therefore outlive the last call. Taking a
// non-const reference rejects temporaries, which is why DrawSpan and MeasureSpan name their
// lambdas before assigning them. A default-built one must be tested before it is called.
template <class R, class... A>
class FnRef<R(A...)> {
public:
    FnRef() = default;
    template <class F>
    FnRef(F& f) : object_(&f), call_([](void* o, A... a) -> R { return (*static_cast<F*>(o))(a...); }) {}
    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... a) const { return call_(object_, a...); }

private:
    void* object_ = nullptr;
    R (*call_)(void*, A...) = nullptr;
};

}  // namespace

extern "C" {

// Turns a two-byte code into a running number, with 63 added for each step of the high byte.
// 0xC380 gives 128 + 63 * 195 - 12413 = 0, and 0xC480 gives 63. Codes up to 0xC37F answer -1.
int UiMesCharIndex(int code) {
    if (code <= 0xC37F) return -1;
    return (code & 0xFF) + 63 * ((code >> 8) & 0xFF) - 12413;
}

int UiMesCopyChar(const uint8_t* source, int available, uint8_t* destination) {
    int written = 0;
    return UiMesCopyCharWritten(source, available, destination, &written);
}

int UiMesHasRightToLeft(const char* text, int limit) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    // Looks at raw bytes instead of decoding. Lead bytes 0xD6 to 0xDD cover U+0580 to U+077F,
    // where Hebrew and Arabic lie; 0xEF followed by 0xAD to 0xB7 or 0xB9 to 0xBB covers the
    // presentation forms from U+FB40 to U+FDFF and U+FE40 to U+FEFF. The next byte is read only
    // while it is inside `limit`.
    for (int i = 0; i < limit && p[i] != 0; ++i) {
        if (p[i] >= 0xD6 && p[i] <= 0xDD && i + 1 < limit && (p[i + 1] & 0xC0) == 0x80) return 1;
        if (p[i] == 0xEF && i + 1 < limit) {
            const uint8_t s = p[i + 1];
            if ((s >= 0xAD && s <= 0xB7) || (s >= 0xB9 && s <= 0xBB)) return 1;
        }
    }
    return 0;
}

void UiMesIconSize(int icon, int* width, int* height) {
    // Icons from 34 on take 12 units and the others 16; a number outside the set takes none, so
    // the pen stays where it is.
    const int size = icon < 0 || icon >= kUiMesIconCount ? 0 : icon >= 34 ? 12 : 16;
    if (width) *width = size;
    if (height) *height = size;
}

}  // extern "C"

// Answers the bytes consumed from the source, while *written tells how many went to the
// destination. The two differ for quote codes: an apostrophe code consumes 3 bytes and writes 1.
// The destination needs room for 6 bytes, the longest lead length. 0 means nothing could be taken:
// a stray byte, or a code or character cut off by the end.
int UiMesCopyCharWritten(const uint8_t* source, int available, uint8_t* destination, int* written) {
    *written = 0;
    if (source == nullptr || available <= 0) return 0;
    const uint8_t b = source[0];
    if (b == 0 || b == 1) {
        if (available < 3) return 0;
        if (const char* q = QuoteOf(source[1] << 8 | source[2])) {
            *written = static_cast<int>(std::strlen(q));
            std::memcpy(destination, q, size_t(*written));
        } else {
            *written = 3;
            std::memcpy(destination, source, 3);
        }
        return 3;
    }
    // A carriage return or line feed is taken together with the byte after it as one unit; as the
    // last byte of the source it is taken alone.
    if (b == '\r' || b == '\n') {
        *written = std::min(available, 2);
        std::memcpy(destination, source, size_t(*written));
        return *written;
    }
    const int n = LeadLength(b);
    if (n == 0 || n > available) return 0;
    std::memcpy(destination, source, size_t(n));
    *written = n;
    return n;
}

int UiMesCodeAt(const uint8_t* text, int available, uint8_t escape) {
    if (text == nullptr || available <= 0) return 0;
    if (text[0] == '\r' && available >= 2 && text[1] == '\n') return kMesCodeLineFeed;
    if (text[0] != escape || available < 3) return 0;
    const int code = text[1] << 8 | text[2];
    // 0 already means "no code here", so an escape holding the code 0 is reported as the end code
    // instead.
    return code == 0 ? kMesCodeEnd : code;
}

// ---- icons ----------------------------------------------------------------------------------------------

UiMesIconSet::UiMesIconSet() = default;

UiMesIconSet::~UiMesIconSet() {
    for (cBaseTexture*& p : pictures_) {
        delete p;
        p = nullptr;
    }
    // Texture names die with the GL context; the set is deleted at shut-down, after it.
}

void UiMesIconSet::Load() {
    for (int n = 0; n < kUiMesIconCount; ++n) {
        const char* path = UiIconPath(n);
        // The old picture is freed first, so the set can be loaded again. An icon without a path
        // leaves its slot null, and Upload passes over it.
        delete pictures_[n];
        pictures_[n] = path ? GfxLoadPng(path) : nullptr;
    }
}

void UiMesIconSet::Upload() {
    for (int n = 0; n < kUiMesIconCount; ++n) {
        const cBaseTexture* p = pictures_[n];
        if (p == nullptr) continue;
        const uint32_t w = p->GetWidth(0), h = p->GetHeight(0);
        // glTexImage2D reads w * h * 4 bytes from the data, so a smaller picture would be read
        // past its end. For 16 by 16 that is 1024 bytes.
        if (w == 0 || h == 0 || p->GetData(0) == nullptr || p->GetSize(0) < w * h * 4) continue;  // not RGBA
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, p->GetData(0));
        textures_[n] = name;
    }
}

void UiMesIconSet::Draw(int icon, int x, int y, int* width, int* height) const {
    UiMesIconSize(icon, width, height);
    // The size has been written by now, so an icon without a texture still moves the caller's pen
    // and the layout stays the same with or without the picture.
    if (icon < 0 || icon >= kUiMesIconCount || textures_[icon] == 0) return;
    // The push saves the enables, the texture state and the current colour; the matching pop gives
    // them back, so the changes below do not leak into the text drawn next.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures_[icon]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // With GL_MODULATE the texture is multiplied by the current colour; white lets the icon show
    // its own colours instead of the text colour.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0), glVertex2i(x, y);
    glTexCoord2f(1, 0), glVertex2i(x + 16, y);
    glTexCoord2f(0, 1), glVertex2i(x, y + 16);
    glTexCoord2f(1, 1), glVertex2i(x + 16, y + 16);
    glEnd();
    glPopAttrib();
}

// ---- the walk over a text ---------------------------------------------------------------------------------

// Collects the characters of one line into the message's line buffer and reports what
// the text holds: pending text (flushed at a line break, before a flush that moves the
// pen, at the end), icons and line breaks.
struct cSpMessage::Walk {
    enum class Flush { LineBreak, Overflow, BeforeIcon, End };

    Walk(cSpMessage& owner, Mode how, int index, int insertedIndex)
        : m(owner), mode(how), message(index), inserted(insertedIndex) {}

    cSpMessage& m;
    Mode mode;
    int message;   // label index of the text (-1 for literal texts)
    int inserted;  // the inserted message (WithMessage)
    // In Mode::Message this ends the walk at kMesCodeStop. MeasureSpan clears it, so the text
    // behind the stop counts towards the size as well. Mode::WithMessage ends there whatever the
    // flag says, and literal texts pass over the code.
    bool stopAtHalt = true;
    FnRef<void(const char* text, bool rtl, Flush why)> onFlush;
    FnRef<void(int icon)> onIcon;
    FnRef<void()> onLineBreak;

    int length = 0;  // text bytes in the line buffer (from byte 3)
    // Arguments are taken in the order their codes appear, from used_ and not args_, so
    // ReorderArgs must have run for this message before the walk.
    int nextArg = 0;

    char* Text() { return m.lineBuffer_ + 3; }

    // Hands the collected line to onFlush and empties the buffer. A right-to-left line is passed
    // from the start of the buffer, mark included, and its text then begins at byte 3. The pointer
    // is good only during the callback, as the next characters overwrite it. Empty lines are
    // reported too, so callbacks have to test for them.
    void FlushLine(Flush why) {
        Text()[length] = '\0';
        const bool rtl = mode != Mode::WithMessage && UiMesHasRightToLeft(Text(), kUiMesLineText);
        if (onFlush) onFlush(rtl ? m.lineBuffer_ : Text(), rtl, why);
        length = 0;
    }

    // A character of the text proper: flushes first when it would overflow the buffer.
    void AddChar(const char* bytes, int n) {
        if (length + n > kUiMesLineText) FlushLine(Flush::Overflow);
        // The buffer is empty after the flush above, so this drops just a character that would not
        // fit a whole line.
        if (n > kUiMesLineText) return;
        std::memcpy(Text() + length, bytes, size_t(n));
        length += n;
    }

    // Inserted text (a name, an argument) is cut at the room left.
    void AddInserted(const char* text) {
        const size_t n = FitUtf8(text, std::strlen(text), size_t(kUiMesLineText - length));
        std::memcpy(Text() + length, text, n);
        length += static_cast<int>(n);
    }

    // Resolves one code; false ends the walk.
    bool Code(int code) {
        if (mode == Mode::WithMessage) {
            if (code == kMesCodeStop || code == kMesCodeEnd) return false;
            // Here kMesCodeArg stands for the inserted message, at each place it occurs. The other
            // codes, icons and quotes among them, are passed over without output.
            if (code == kMesCodeArg) {
                char plain[kUiMesLineText + 1];
                const int n = m.AppendPlain(inserted, plain, kUiMesLineText + 1, true, false);
                plain[n] = '\0';
                AddInserted(plain);
            }
            return true;
        }
        if (const char* q = QuoteOf(code)) {
            AddChar(q, static_cast<int>(std::strlen(q)));
            return true;
        }
        const int icon = IconOf(code, message);
        if (icon >= 0) {
            if (icon >= kUiMesIconCount) return true;
            // A literal text draws what is pending before the icon, so the pen stands behind it.
            // In message texts the icon is reported at once and the pending text follows with the
            // next flush.
            if (mode == Mode::Literal && length > 0) FlushLine(Flush::BeforeIcon);
            if (onIcon) onIcon(icon);
            return true;
        }
        if (mode == Mode::Literal) return true;  // names, arguments and ends are skipped
        if (code == kMesCodeEnd) return false;
        if (code == kMesCodeStop) return !stopAtHalt;
        if (code >= kMesCodeNameFirst && code <= kMesCodeNameLast) {
            // One byte more than the size passed on, all zero at first, so the name is terminated
            // even if all 64 bytes get filled.
            char name[kNameSize + 1] = {};
            AppCopyCharacterName(Seq(code) - Seq(kMesCodeNameFirst), name, kNameSize);
            AddInserted(name);
            return true;
        }
        if (IsArgCode(code)) {
            // A text with more argument codes than pushed arguments shows nothing for the surplus
            // ones.
            if (nextArg >= m.argCount_) return true;
            const Arg& arg = m.used_[nextArg++];
            if (arg.kind == 0) {
                AddInserted(arg.text);
            } else if (arg.kind == 1) {
                char plain[kUiMesLineText + 1];
                // The inserted message is fetched without arguments: its own argument codes must
                // not use up those of the outer text.
                const int n = m.AppendPlain(arg.index, plain, kUiMesLineText + 1, true, false);
                plain[n] = '\0';
                AddInserted(plain);
            }
        }
        return true;
    }

    void Run(const uint8_t* text, int size) {
        // Literal texts are zero-terminated strings, so their codes start with byte 1; message
        // texts have a known length and use 0. Either way a code is three bytes long, the escape
        // and then the code with its high byte first.
        const uint8_t escape = mode == Mode::Literal ? 1 : 0;
        int i = 0;
        while (i < size) {
            const uint8_t b = text[i];
            if (mode == Mode::Literal && b == 0) break;
            if (b == escape) {
                if (i + 3 > size) break;  // a cut escape ends the text
                const int code = text[i + 1] << 8 | text[i + 2];
                i += 3;
                if (!Code(code == 0 ? kMesCodeEnd : code)) break;
                continue;
            }
            // Only the pair breaks a line. A single '\r' or '\n' has a lead length of 1 and is
            // collected like a letter.
            if (b == '\r' && i + 1 < size && text[i + 1] == '\n') {
                FlushLine(Flush::LineBreak);
                if (onLineBreak) onLineBreak();
                i += 2;
                continue;
            }
            const int n = LeadLength(b);
            if (n == 0) {  // stray byte
                ++i;
                continue;
            }
            if (i + n > size) break;
            AddChar(reinterpret_cast<const char*>(text + i), n);
            i += n;
        }
        // Every way out of the loop passes here, a stop code or a cut character included, so
        // pending text is never lost and the callbacks always see one End flush.
        FlushLine(Flush::End);
    }
};

// ---- cSpMessage -----------------------------------------------------------------------------------------

cSpMessage::cSpMessage() {
    // Written once: the walk stores its text from byte 3 on, so the mark stays in place for each
    // later line.
    std::memcpy(lineBuffer_, kLtrMark, 3);
    template_.SetFontSize(28);
    // -1 is 0xFFFFFFFF, opaque white.
    template_.SetColour(-1);
}

cSpMessage::~cSpMessage() = default;

void cSpMessage::Bind(const uint8_t* block) {
    block_ = block;
    // The offsets follow the header and the range table, whose entries take 4 bytes each. The
    // block is not copied, so it has to outlive its use here.
    offsets_ = block ? block + kUiMesBlockHeader + 4 * kUiMesRangeCount : nullptr;
    UiMesBindFetch(block);
}

cSpMessage::Span cSpMessage::Fetch(int index, int language) const {
    if (block_ == nullptr || !mesdata::HasBlock()) return {};
    uint32_t offset = 0, size = 0;
    mesdata::TextSpan(index, language, &offset, &size);
    // The block's size is set beforehand because UiMesFetchText writes the length only when an
    // override applies. The returned text ends by its length and may hold zero bytes, so string
    // functions must not be used on it.
    int length = static_cast<int>(size);
    const uint8_t* text = UiMesFetchText(index, static_cast<int>(offset), 0, &length);
    if (text == nullptr) return {};
    return {text, std::max(length, 0)};
}

int cSpMessage::GetFontSize(int index) const {
    if (block_ == nullptr) return -1;
    for (int exception : kFontSizeExceptions)
        if (exception == index) return 16;
    // Ranges must ascend. The first one starting beyond the index ends the search, and the top bit
    // of the range before it decides. With starts 0, 100 and 200, index 150 stops at 200 and takes
    // the flag of the range at 100: 19 if set, 28 if not. An index before the first start or from
    // the last start on gets 19.
    for (int i = 0; i < kUiMesRangeCount; ++i) {
        const int start = static_cast<int>(mesdata::Range(i) & 0x7FFFFFFFu);
        if (start > index) {
            if (i == 0) return 19;
            return (mesdata::Range(i - 1) & 0x80000000u) ? 19 : 28;
        }
    }
    return 19;
}

// The template has to change along with the existing lines, since NextLine styles new lines from
// it; SetColour follows the same rule.
void cSpMessage::SetFontSize(int size) {
    fontSize_ = size;
    template_.SetFontSize(size);
    for (auto& line : lines_) line->SetFontSize(size);
}

void cSpMessage::SetColour(int32_t argb) {
    template_.SetColour(argb);
    for (auto& line : lines_) line->SetColour(argb);
}

void cSpMessage::PushTextArg(const char* text) {
    if (argCount_ >= kUiMesMaxArgs) return;
    Arg& arg = args_[argCount_++];
    arg.kind = 0;
    arg.index = -1;
    // The caller's string may not outlive the call: keep a copy.
    const char* t = text ? text : "";
    // Counting stops one byte past the limit: enough for FitUtf8 to see that the text is too long,
    // and to read the byte at the cut, without scanning a long string to its end.
    const size_t n = FitUtf8(t, strnlen(t, kUiMesArgText + 1), kUiMesArgText);
    std::memcpy(arg.text, t, n);
    arg.text[n] = '\0';
}

void cSpMessage::PushMessageArg(int index) {
    if (argCount_ >= kUiMesMaxArgs) return;
    Arg& arg = args_[argCount_++];
    arg.kind = 1;
    // Only the index is kept; the text is fetched when the message is drawn or read, in the
    // language of that moment.
    arg.index = index;
    arg.text[0] = '\0';
}

// Arguments are pushed in the order of the language 0 text, but a translation may name them in
// another. If that text holds Arg1 then Arg2 and the current one Arg2 then Arg1, used_[0] becomes
// args_[1] and used_[1] becomes args_[0]. args_ itself stays as pushed, so the order can be worked
// out afresh for each draw.
void cSpMessage::ReorderArgs(int index) {
    auto codes = [](Span t, int* list) {
        int n = 0;
        for (int i = 0; t.data && i < t.length && n < kUiMesMaxArgs;) {
            if (t.data[i] == 0 && i + 3 <= t.length) {
                const int code = t.data[i + 1] << 8 | t.data[i + 2];
                if (IsArgCode(code)) list[n++] = code;
                // A code is stepped over whole, because one of its own bytes may be zero and would
                // be taken for a new escape.
                i += 3;
            } else {
                ++i;
            }
        }
        return n;
    };
    int base[kUiMesMaxArgs], current[kUiMesMaxArgs];
    const int baseCount = codes(Fetch(index, 0), base);
    const int currentCount = codes(Fetch(index, language_), current);
    for (int i = 0; i < kUiMesMaxArgs; ++i) used_[i] = args_[i];
    int matched = 0;
    for (int j = 0; j < currentCount; ++j) {
        for (int k = 0; k < baseCount; ++k) {
            if (base[k] == current[j]) {
                used_[j] = args_[k];
                ++matched;
                break;
            }
        }
    }
    for (int i = matched; i < kUiMesMaxArgs; ++i) used_[i] = args_[i];
}

// Line objects are reused from draw to draw, and `used` counts those taken in this one. They are
// held by pointer, so a returned reference stays valid when the vector grows.
UiTextLine& cSpMessage::NextLine(size_t* used) {
    if (*used == lines_.size()) {
        auto line = std::make_unique<UiTextLine>();
        line->SetColour(template_.Colour());
        line->SetFontSize(template_.FontSize());
        lines_.push_back(std::move(line));
    }
    return *lines_[(*used)++];
}

void cSpMessage::TrimLines(size_t used) {
    if (lines_.size() > used) lines_.resize(used);
}

void cSpMessage::DrawLine(UiTextLine& line, const char* text, int x, int y, int z, const Style& style) {
    // A strip draw gets font size and colour with the call. The plain path relies on what
    // SetFontSize, SetColour or NextLine stored in the line earlier.
    if (style.Strip()) {
        line.DrawStrip(text, fontSize_, x, y, z, style.stripX, style.stripY, style.stripWidth, style.stripHeight,
                       style.red, style.green, style.blue, style.alpha);
        return;
    }
    line.SetPosition(x, y, z);
    line.SetText(text);
    line.Draw();
}

void cSpMessage::DrawSpan(Span text, Mode mode, int message, int inserted, int x, int y, int z, const Style& style) {
    size_t used = 0;
    int penX = x, penY = y;
    Walk walk(*this, mode, message, inserted);
    auto flush = [&](const char* line, bool rtl, Walk::Flush why) {
        // With the mark in front the first byte is never zero, so emptiness must be tested at byte
        // 3.
        if (line[rtl ? 3 : 0] == '\0') return;
        DrawLine(NextLine(&used), line, penX, penY, z, style);
        // The pen moves right only if more may follow on the same line. The width is measured
        // without the mark, at the size the line was drawn with.
        if (why == Walk::Flush::Overflow || why == Walk::Flush::BeforeIcon) {
            int w = 0;
            UiMeasureTextAtSize(line + (rtl ? 3 : 0), fontSize_, &w, nullptr);
            penX += w;
        }
    };
    auto icon = [&](int n) {
        int w = 0;
        if (icons_) icons_->Draw(n, penX, penY, &w, nullptr);
        else UiMesIconSize(n, &w, nullptr);
        penX += w;
    };
    auto lineBreak = [&]() {
        penY += LineStep();
        if (mode == Mode::Literal) penX = x;
    };
    walk.onFlush = flush;
    walk.onIcon = icon;
    walk.onLineBreak = lineBreak;
    walk.Run(text.data, text.length);
    // A shorter text than last time leaves lines over; they are released here.
    TrimLines(used);
}

// Walks the text as a draw does but only adds up sizes: the width is that of the widest line, the
// height one line height for each line with text or an icon. "ab\r\n\r\ncd" therefore measures two
// line heights, as the empty line in the middle adds none.
void cSpMessage::MeasureSpan(Span text, Mode mode, int message, int inserted, int* width, int* height) {
    int lineHeight = 0;
    UiMeasureTextAtSize("Ay", fontSize_, nullptr, &lineHeight);
    int w = 0, h = 0, lineWidth = 0;
    bool content = false;
    auto endLine = [&]() {
        if (content) {
            w = std::max(w, lineWidth);
            h += lineHeight;
        }
        lineWidth = 0;
        content = false;
    };
    Walk walk(*this, mode, message, inserted);
    walk.stopAtHalt = false;
    auto flush = [&](const char* line, bool rtl, Walk::Flush why) {
        const char* t = line + (rtl ? 3 : 0);
        if (t[0] != '\0') {
            int tw = 0;
            UiMeasureTextAtSize(t, fontSize_, &tw, nullptr);
            lineWidth += tw;
            content = true;
        }
        // At a line break Run calls onLineBreak right after the flush, and that closes the line;
        // the last line has no such call and is closed here.
        if (why == Walk::Flush::End) endLine();
    };
    auto icon = [&](int n) {
        int iw = 0;
        UiMesIconSize(n, &iw, nullptr);
        lineWidth += iw;
        content = true;
    };
    walk.onFlush = flush;
    walk.onIcon = icon;
    walk.onLineBreak = endLine;
    walk.Run(text.data, text.length);
    if (width) *width = w;
    if (height) *height = h;
}

void cSpMessage::Draw(int index, int x, int y, int z, int stripX, int stripY, int stripWidth, int stripHeight,
                      float red, float green, float blue, float alpha, int fontSize) {
    const Span text = Fetch(index, language_);
    // The font size must be set before DrawSpan, which draws and measures with fontSize_. It stays
    // set afterwards, so a later DrawText uses it too.
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
    ReorderArgs(index);
    DrawSpan(text, Mode::Message, index, -1, x, y, z, {stripX, stripY, stripWidth, stripHeight, red, green, blue, alpha});
}

void cSpMessage::DrawText(const char* text, int x, int y, int z, int stripX, int stripY, int stripWidth,
                          int stripHeight, float red, float green, float blue, float alpha) {
    // The text is drawn at whatever font size was set last, since there is no message index to
    // take one from.
    if (text == nullptr) text = "";
    DrawSpan({reinterpret_cast<const uint8_t*>(text), static_cast<int>(std::strlen(text))}, Mode::Literal, -1, -1, x,
             y, z, {stripX, stripY, stripWidth, stripHeight, red, green, blue, alpha});
}

void cSpMessage::DrawTextForMessage(int index, const char* text, int x, int y, int z, int stripX, int stripY,
                                    int stripWidth, int stripHeight, float red, float green, float blue, float alpha,
                                    int fontSize) {
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
    std::string shown = text ? text : "";
    if (index == kUiMesYearLineMessage) {
        const size_t at = shown.find("2014");
        if (at != std::string::npos) {
            shown.insert(at + 4, ", 2015");
            int w = 0;
            UiMeasureText(", 2015", &w, nullptr);
            // Half the added width is taken off x so that text placed around a centre stays
            // centred: if ", 2015" is 60 wide, the line starts 30 further left.
            x -= w / 2;
        }
    }
    DrawText(shown.c_str(), x, y, z, stripX, stripY, stripWidth, stripHeight, red, green, blue, alpha);
}

void cSpMessage::DrawWithMessage(int index, int inserted, int x, int y, int z, int stripX, int stripY,
                                 int stripWidth, int stripHeight, float red, float green, float blue, float alpha,
                                 int fontSize) {
    // ReorderArgs is not needed here, because this mode fills its argument code from `inserted`
    // and never reads used_.
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
    DrawSpan(Fetch(index, language_), Mode::WithMessage, index, inserted, x, y, z,
             {stripX, stripY, stripWidth, stripHeight, red, green, blue, alpha});
}

void cSpMessage::SetText(const char* text) { template_.SetText(text); }

void cSpMessage::LayoutText(int index, const char* text, int fontSize) {
    (void)text;
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
}

void cSpMessage::LayoutTextLines(const char* text) { (void)text; }

// No lines are built; the font size is the whole effect, and it holds for the DrawText and
// MeasureText calls that follow.
void cSpMessage::Layout(int index, int fontSize) { SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize); }

void cSpMessage::Measure(int index, int* width, int* height, int fontSize) {
    // Measuring changes the font size of the message for good, just as drawing does.
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
    ReorderArgs(index);
    MeasureSpan(Fetch(index, language_), Mode::Message, index, -1, width, height);
}

void cSpMessage::MeasureWithMessage(int index, int inserted, int* width, int* height, int fontSize) {
    SetFontSize(fontSize < 0 ? GetFontSize(index) : fontSize);
    MeasureSpan(Fetch(index, language_), Mode::WithMessage, index, inserted, width, height);
}

void cSpMessage::MeasureText(const char* text, int* width, int* height) {
    if (text == nullptr) text = "";
    MeasureSpan({reinterpret_cast<const uint8_t*>(text), static_cast<int>(std::strlen(text))}, Mode::Literal, -1,
                -1, width, height);
}

// Answers the bytes added, without a terminating zero. A right-to-left text gets the mark in
// front. With room 11 and five two-byte Hebrew letters, 10 bytes are usable: 3 for the mark, and 6
// of the remaining 7 for three whole letters, so 9 is returned.
int cSpMessage::AppendArg(const Arg& arg, char* out, int room) {
    if (arg.kind == 1) return AppendPlain(arg.index, out, room, true, false);
    if (arg.kind != 0 || room <= 1) return 0;
    int n = 0;
    const int limit = room - 1;
    if (UiMesHasRightToLeft(arg.text, kUiMesArgText) && limit >= 3) {
        std::memcpy(out, kLtrMark, 3);
        n = 3;
    }
    const size_t take = FitUtf8(arg.text, std::strlen(arg.text), size_t(limit - n));
    std::memcpy(out + n, arg.text, take);
    return n + static_cast<int>(take);
}

// Copies characters while the position plus the character stays below room - 2; the
// caller writes the terminating zero at the answered position (always below room).
int cSpMessage::AppendPlain(int index, char* out, int room, bool dropLineBreaks, bool withArgs) {
    if (room <= 0 || plainDepth_ > 2) return 0;  // a message argument inside a message argument
    // No return may be added between here and the decrement, or the depth would stay raised and
    // later calls would come back empty.
    ++plainDepth_;
    const Span t = Fetch(index, language_);
    int pos = 0, nextArg = 0;
    bool full = false;
    auto put = [&](const char* bytes, int n) {
        // With room 10 this lets through 7 bytes at most. `full` ends the loop, so a shorter
        // character cannot slip in after one that was left out.
        if (pos + n >= room - 2) {
            full = true;
            return;
        }
        std::memcpy(out + pos, bytes, size_t(n));
        pos += n;
    };
    for (int i = 0; t.data && i < t.length && !full;) {
        const uint8_t b = t.data[i];
        if (b == 0) {
            if (i + 3 > t.length) break;
            const int code = t.data[i + 1] << 8 | t.data[i + 2];
            i += 3;
            // Only the end code stops the copy. kMesCodeStop, icons and names are passed over, so
            // plain text runs on behind a stop.
            if (code == 0 || code == kMesCodeEnd) break;
            if (const char* q = QuoteOf(code)) {
                put(q, static_cast<int>(std::strlen(q)));
            } else if (IsArgCode(code) && withArgs && nextArg < argCount_) {
                // With `withArgs` false an argument code leaves no trace in the output; nested
                // message arguments are read that way.
                pos += AppendArg(used_[nextArg++], out + pos, room - pos);
            }
            continue;
        }
        if (b == '\r' && i + 1 < t.length && t.data[i + 1] == '\n') {
            if (!dropLineBreaks) put("\r\n", 2);
            i += 2;
            continue;
        }
        const int n = LeadLength(b);
        if (n == 0) {
            ++i;
            continue;
        }
        if (i + n > t.length) break;
        put(reinterpret_cast<const char*>(t.data + i), n);
        i += n;
    }
    --plainDepth_;
    return std::min(pos, room - 1);
}

char* cSpMessage::GetPlainText(int index, char* buffer, int size, bool dropLineBreaks) {
    // Without a bound block the buffer is returned as it came, not emptied, so a caller should not
    // count on a terminating zero in that case.
    if (block_ == nullptr || buffer == nullptr || size <= 0) return buffer;
    ReorderArgs(index);
    const int n = AppendPlain(index, buffer, size, dropLineBreaks, true);
    buffer[n] = '\0';
    return buffer;
}

char* cSpMessage::GetTextLine(int index, char* buffer, int size, int line) {
    if (buffer == nullptr || size <= 0) return buffer;
    const Span t = Fetch(index, language_);
    int pos = 0, i = 0;
    // Lines count from 0. Asking for a line past the last one uses up the whole text here, and the
    // result is an empty string.
    for (int skipped = 0; t.data && i < t.length && skipped < line;) {
        if (t.data[i] == 0) {
            i += 3;
        } else if (t.data[i] == '\r' && i + 1 < t.length && t.data[i + 1] == '\n') {
            i += 2;
            ++skipped;
        } else {
            ++i;
        }
    }
    while (t.data && i < t.length) {
        const uint8_t b = t.data[i];
        if (b == 0) {
            // Codes are dropped, so neither quotes nor arguments appear in a line read this way.
            // The step may pass the end of the text; the loop test catches that.
            i += 3;
            continue;
        }
        if (b == '\r') break;
        const int n = LeadLength(b);
        if (n == 0) {
            ++i;
            continue;
        }
        // A character is taken whole or not at all, and with size 10 at most 8 bytes are copied.
        if (i + n > t.length || pos + n > size - 2) break;
        std::memcpy(buffer + pos, t.data + i, size_t(n));
        pos += n;
        i += n;
    }
    buffer[pos] = '\0';
    return buffer;
}

// Answers -1 at the end of the text, 0 for a byte that gives no character, else the bytes written.
// A reading loop must therefore go on at 0 and stop at -1. Without `advance` the cursor stays,
// which allows a look ahead.
int cSpMessage::NextChar(uint8_t* destination, bool advance) {
    const Span t = Fetch(cursorMessage_, language_);
    if (t.data == nullptr || cursorByte_ >= t.length) return -1;
    int written = 0;
    const int consumed = UiMesCopyCharWritten(t.data + cursorByte_, t.length - cursorByte_, destination, &written);
    if (consumed == 0) {  // a stray byte or a character cut by the text's end: step over it
        if (advance) ++cursorByte_;
        return 0;
    }
    if (advance && cursorByte_ + consumed <= t.length) {
        cursorByte_ += consumed;
        ++cursorCharacters_;
    }
    return written;
}

// Character widths vary, so the cursor is walked anew from the start of the text. A code counts as
// one character: seeking 2 over a code and a two-byte letter leaves cursorByte_ at 5. The old
// character position is returned, and a count past the end stops at the last whole character.
int cSpMessage::SeekChars(int count) {
    const int previous = cursorCharacters_;
    const Span t = Fetch(cursorMessage_, language_);
    cursorByte_ = 0;
    cursorCharacters_ = 0;
    while (t.data && cursorCharacters_ < count && cursorByte_ < t.length) {
        const uint8_t b = t.data[cursorByte_];
        int n = b == 0 ? 3 : (b == '\r' || b == '\n') ? 2 : std::max(LeadLength(b), 1);
        if (cursorByte_ + n > t.length) break;
        cursorByte_ += n;
        ++cursorCharacters_;
    }
    return previous;
}
