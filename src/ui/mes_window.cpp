// The message window driver.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "store/buttons.h"
#include "store/display.h"
#include "store/param_record.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/vblank.h"
#include "machine/screen_mode.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/mes_override.h"
#include "ui/mes_text.h"

namespace {

constexpr int kFieldTextLimit = 3262;  // game text ids below it are field event texts
constexpr int kLineLimit = 127;        // a line holds fewer bytes than this
constexpr int kNameSize = 64;
constexpr int kNumberSize = 20;
constexpr int kAmountSize = 16;
constexpr int kFaceIndent = 40;
constexpr int kLineHeight = 12;
constexpr int kPointerIndent = 72;
constexpr int kItemNames = 4558;
constexpr int kAbilityNames = 5101;
constexpr int kBattleNames = 5581;
constexpr int kBattleWindowKind = 7;

// State bits.
constexpr uint8_t kWaitingPage = 0x80;
// While set, the end code holds the window open until input comes; while clear, the end returns 0
// at once. Open sets it from its flag, some codes clear it, and a field page break sets it again.
constexpr uint8_t kWaitAtEnd = 0x40;
// Left for the update that follows the wait frames: that update clears the bit and starts the new
// page.
constexpr uint8_t kPageBreak = 0x20;

// First text id of each window kind, indexed by `windowKind`. Kind 10 starts at 4558, the same
// base as the item names; kind 21 repeats the base of kind 13.
constexpr int kIdBases[22] = {0,    3262, 3685, 3941, 3949, 3973, 3990, 4014, 4270, 4526, 4558,
                              4829, 5085, 5093, 5101, 5400, 5454, 5474, 5549, 5581, 5613, 5093};
// Updates to wait per speed setting. Entry 7 is 0, so that setting goes on without a pause; the
// reader masks the setting with 7 to stay inside the table.
constexpr int kMessageSpeedWaits[8] = {40, 50, 60, 70, 80, 90, 90, 0};

// `length` counts the typed bytes, not the string's: a cleared line shows " " with length 0, so
// the first typed character overwrites the blank.
struct LineEntry {
    char text[kUiMesWindowLineSize];
    int32_t length;
    int32_t attribute;
};

// The text the readers see. `extra[0]` stays blank and choice n (from 1) lies in `extra[n]`;
// `extraCapacity` is the number of choices plus one, up to the array's size, and 0 before the
// first choice.
struct WindowBuffer {
    LineEntry lines[kUiMesWindowLines];
    int32_t currentLine;
    char extra[kUiMesWindowExtraLines][kUiMesWindowLineSize];
    int32_t extraCapacity;
    int32_t extraCount;
    uint8_t choiceMode;
    int32_t face;
    int32_t language;
    uint8_t ready;
};

// A byte string typed in place of the message (a name or a number).
struct Stream {
    std::string text;
    size_t at = 0;
    bool active = false;
};

// Typing state of the window. `stack[0]` is the opened message and the levels above it are texts
// inserted into it; `stack[depth]` is the one being read. An active `name` or `number` stream is
// typed out before that message goes on.
struct Driver {
    std::unique_ptr<cSpMessage> stack[kUiMesWindowStackDepth];
    int depth = 0;
    bool returnFlag = false;
    uint8_t state = 0;
    int16_t waitFrames = 0;
    // Countdown of a timed choice; in battle it also serves as a plain delay of 60 or 5 updates
    // without choices.
    int16_t choiceWaitFrames = 0;
    uint8_t startX = 0, startY = 0, penX = 0, penY = 0;
    uint8_t lineCount = 0;
    uint8_t linesPerPage = 3;
    uint8_t choiceCount = 0;
    // The message reached its end with choices: they take input until the next open.
    uint8_t choicesAtEnd = 0;
    char choiceText[kUiMesWindowLineSize] = {};
    int choiceLength = 0;
    Stream name, number;
    char amount[kAmountSize] = {};
    int16_t itemId = 0, abilityId = 0;
    // 1 types one character per update; 0 runs on within one update until a code stops it. The
    // first choice code clears it, and it stays 0 until the next open.
    uint8_t typing = 1;
    int16_t shownCode = 0;
    int16_t messageId = 0;
    uint16_t windowKind = 0;
    int32_t currentIndex = 0;
    int32_t amountValue = 0;
    int32_t width = 0, height = 0;
    std::vector<FieldWinPage> pages;
    // Lines per page in force on each scanned page (3, or 4 from the four-line code on):
    // the typing raises its own count only when it reaches the code, after the window of
    // the page is chosen.
    std::vector<uint8_t> pageLinesPerPage;
    bool pageFace = false;     // the current page shows a face
    bool noFaceCame = false;   // code 0xC3B1 came on this page
    bool pageCounted = false;  // the shown page was counted
    int shownPages = 0;
    uint16_t terminators[kEmuGlyphFontCount] = {};
};

WindowBuffer g_buffer;
Driver g_driver;
constinit UiMesFieldWindow g_fieldWindow;
constinit UiMesBattleCells g_battleCells;
constinit UiMesPauseIcon g_pauseIcon;
constinit Hook<int()> g_speed{"UiMesWindowSetSpeedSource"};

const HookList kFieldWindowHooks{g_fieldWindow,          g_fieldWindow.showFrame,  g_fieldWindow.showCursor,
                                 g_fieldWindow.peekChoice, g_fieldWindow.takeChoice, g_fieldWindow.nextPage,
                                 g_fieldWindow.setFace};
const HookList kBattleCellHooks{g_battleCells, g_battleCells.read, g_battleCells.copyActorName,
                                g_battleCells.signal};
const HookList kPauseIconHooks{g_pauseIcon, g_pauseIcon.takesTouches, g_pauseIcon.contains};
const HookList kSpeedHook{g_speed};

void ShowFieldFrame() { g_fieldWindow.showFrame(); }
void ShowFieldCursor() { g_fieldWindow.showCursor(); }
int PeekFieldChoice() { return g_fieldWindow.peekChoice(); }
int TakeFieldChoice() { return g_fieldWindow.takeChoice(); }
void NextFieldPage() { g_fieldWindow.nextPage(); }
void SetFieldFace(int face) { g_fieldWindow.setFace(face); }
int32_t ReadBattleCell(int cell) { return g_battleCells.read(cell); }
void CopyActorName(char* buffer, int length) { g_battleCells.copyActorName(buffer, length); }
void SignalBattleMessage() { g_battleCells.signal(); }
bool PauseIconTakesTouches() { return g_pauseIcon.takesTouches(); }
bool OnPauseIcon(int x, int y) { return g_pauseIcon.contains(x, y); }
int MessageSpeed() { return g_speed(); }

bool InBattle() { return EmuScreenMode == kScreenModeBattle; }
int Seq(int code) { return UiMesCharIndex(code); }

cSpMessage* Current() { return g_driver.stack[g_driver.depth].get(); }

int Language() { return std::clamp(UiMesLanguage(), 0, kUiMesLanguageCount - 1); }

// Creates just the missing messages and leaves existing ones with their cursors, so each entry
// point can call it first at no risk to a running text.
void EnsureStack() {
    for (auto& m : g_driver.stack) {
        if (m) continue;
        m = std::make_unique<cSpMessage>();
        m->Bind(mesdata::Block());
        m->SetLanguage(Language());
        m->SetCursor(-1);
    }
}

void SetLine(char* line, const char* text) {
    std::strncpy(line, text, kUiMesWindowLineSize - 1);
    // strncpy writes no terminator when the text fills the line, so the last byte is set by hand.
    line[kUiMesWindowLineSize - 1] = '\0';
}

// Appends when the line stays below 127 bytes; otherwise nothing.
void UiMesLineAppend(char* text, int32_t* length, const uint8_t* bytes, int n) {
    // A character goes in whole or not at all, so a UTF-8 sequence is not cut: at length 123 three
    // bytes still fit (126), at 124 they are dropped (127).
    if (*length + n >= kLineLimit) return;
    std::memcpy(text + *length, bytes, size_t(n));
    *length += n;
    text[*length] = '\0';
}

// Copies the text, so callers may pass a local buffer. A stream still running is replaced.
void StartStream(Stream& s, const char* text) {
    s.text = text;
    s.at = 0;
    s.active = true;
}

// The next character of a stream into `out`; -1 at its end.
int StreamNext(Stream& s, uint8_t* out) {
    if (s.at >= s.text.size()) return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(s.text.data()) + s.at;
    const int available = static_cast<int>(s.text.size() - s.at);
    int n = UiMesCopyChar(p, available, out);
    // A byte that starts no character is shown as '?' and skipped alone; without this the stream
    // would stand still and the update would loop forever.
    if (n == 0) n = 1, out[0] = '?';
    s.at += size_t(n);
    return n;
}

void UiMesWindowPushMessage(int gameTextId) {
    EnsureStack();
    // A refused insert leaves the current message on top, so typing goes on after the insert code
    // as if the inserted text were empty.
    if (g_driver.depth + 1 >= kUiMesWindowStackDepth) {  // the texts nest three inserts at most
        std::fprintf(stderr, "[mes] window: insert of text %d refused, four messages are open\n", gameTextId);
        return;
    }
    ++g_driver.depth;
    // Only the new level's cursor is set. The outer message's cursor already stands behind the
    // insert code, so a pop resumes there.
    Current()->SetCursor(UiMesRemapId(gameTextId, 0));
}

// Answers whether there is still something to read: false means the opened message itself has
// ended, at depth 0.
bool UiMesWindowPopMessage() {
    if (g_driver.returnFlag) {
        g_driver.returnFlag = false;
        return true;
    }
    if (g_driver.depth == 0) return false;
    --g_driver.depth;
    return true;
}

// Writes the gathered choice text to the slot `extraCount` without moving on, so repeating the
// call gives the same result. Leading spaces and all line breaks are dropped; with no free slot
// nothing is written.
void UiMesExtraLineCommit(const char* text, int length) {
    WindowBuffer& b = g_buffer;
    if (b.extraCount >= b.extraCapacity || b.extraCount >= kUiMesWindowExtraLines) return;
    char* line = b.extra[b.extraCount];
    int out = 0;
    // A text too long for a line leaves the slot empty instead of cut.
    if (length < kUiMesWindowLineSize) {
        const auto* p = reinterpret_cast<const uint8_t*>(text);
        bool leading = true;
        for (int i = 0; i < length;) {
            uint8_t c[6];
            int written = 0;
            // Bytes read and bytes written can differ (a quote code takes 3 and gives 1), so the
            // input moves by `n` and the output by `written`.
            const int n = UiMesCopyCharWritten(p + i, length - i, c, &written);
            if (n == 0) {
                ++i;
                continue;
            }
            // Blank means the ASCII space or the ideographic space U+3000.
            const bool blank = (written == 1 && c[0] == ' ') || (written == 3 && std::memcmp(c, "\xE3\x80\x80", 3) == 0);
            const bool lineFeed = p[i] == '\r' || p[i] == '\n';
            i += n;
            if (lineFeed || (leading && blank)) continue;
            leading = false;
            if (out + written >= kUiMesWindowLineSize) break;
            std::memcpy(line + out, c, size_t(written));
            out += written;
        }
    }
    line[out] = '\0';
}

// The count may pass the last slot; the clear here and the commit both check for that, so surplus
// choices are dropped.
void UiMesExtraLineNext() {
    WindowBuffer& b = g_buffer;
    ++b.extraCount;
    if (b.extraCount < kUiMesWindowExtraLines) b.extra[b.extraCount][0] = '\0';
}

// Input of this update: a touch, the emulated A key or the logical decide button.
bool ReadAdvance() {
    // Battle takes the held state of key and button, so holding one keeps messages going; the
    // field takes new presses (key repeats included), so one press turns one page.
    const bool battle = InBattle();
    const int touch = AppGetTouchState(0);
    bool touched = battle ? (touch == 1 || touch == 2) : touch == 1;
    // In battle a touch that both began on the pause icon and is still on it belongs to the icon
    // and does not advance the text. A touch that slid onto or off the icon still counts.
    if (touched && battle && PauseIconTakesTouches()) {
        int sx = 0, sy = 0, cx = 0, cy = 0;
        AppGetTouchStartIfDown(0, &sx, &sy);
        // The current point starts as the touch's start, which stands if the drag call writes
        // nothing.
        cx = sx, cy = sy;
        AppGetTouchDrag(0, &cx, &cy);
        int lsx = 0, lsy = 0, lcx = 0, lcy = 0;
        AppWindowToLogical(&lsx, &lsy, sx, sy);
        AppWindowToLogical(&lcx, &lcy, cx, cy);
        if (OnPauseIcon(lsx, lsy) && OnPauseIcon(lcx, lcy)) touched = false;
    }
    const bool key = ((battle ? EmuKeyState.held : EmuKeyState.newOrRepeated) & 1) != 0;
    const ButtonState* buttons = AppGetButtonState();
    const bool button = buttons && ((battle ? buttons->held : buttons->pressed) & 1) != 0;
    bool advance = touched || key || button;
    if (battle) advance = advance && g_buffer.ready;
    return advance;
}

int MessageSpeedWait() { return kMessageSpeedWaits[MessageSpeed() & 7]; }

// The sequence number of the next character's code minus that of 0xC3B7 (0 when the
// next character is no code).
int NextCodeArgument() {
    uint8_t c[6];
    // The character is consumed even when it turns out to be no code.
    const int n = Current()->NextChar(c, true);
    if (n != 3 || c[0] != 0) return 0;
    // The sequence numbers bridge the gaps between high bytes, which a plain subtraction of codes
    // would not. 0xC3BB gives 59 - 55 = 4, which a wait code turns into 4 x 15 = 60 updates; codes
    // below 0xC3B7 give 0.
    return std::max(0, Seq(c[1] << 8 | c[2]) - Seq(0xC3B7));
}

// Called on each update a page waits, so the flag makes the page count once; a new page or an open
// clears it.
void CountShownPage() {
    if (g_driver.pageCounted) return;
    g_driver.pageCounted = true;
    ++g_driver.shownPages;
}

// Shared part of a page change. It does not touch `penX`: callers set that themselves, from the
// face indent, the left edge or the window's start. Clearing the line buffer also empties the
// choice slots.
void NewPageCommon() {
    Driver& d = g_driver;
    d.penY = d.startY;
    d.lineCount = d.startY;
    UiMesLineBufferInit();
    d.pageCounted = false;
    d.noFaceCame = false;
}

// Pre-scans a field event text into page records.
void ScanPages() {
    Driver& d = g_driver;
    cSpMessage* m = Current();
    // The scan reads through the same cursor the typing uses, so its place is saved here and put
    // back at the end.
    const int byte = m->CursorByte(), chars = m->CursorCharacters(), index = m->CursorMessage();
    int linesPerPage = 3, count = 0;
    bool faceMark = false, inChoice = false, afterPage = false;
    FieldWinPage record{0, 0, 0, 0};
    // Stores the finished page and begins the next. With `countLine` the line still open counts
    // too: one line break and then a page code give 1 + 1 = 2 lines. Once choices have begun the
    // line count is left alone.
    auto close = [&](bool countLine) {
        if (countLine && !inChoice) record.lines = static_cast<uint8_t>(count + 1);
        d.pages.push_back(record);
        d.pageLinesPerPage.push_back(static_cast<uint8_t>(linesPerPage));
        // A face carries over to the following pages until code 0xC3B1 clears the mark.
        record = {0, static_cast<uint8_t>(faceMark), 0, 0};
        count = 0;
    };
    for (;;) {
        uint8_t c[6];
        const int n = m->NextChar(c, true);
        if (n < 0) {
            close(true);
            break;
        }
        int code = 0;
        if (n == 3 && c[0] == 0) code = (c[1] << 8 | c[2]) == 0 ? kMesCodeEnd : (c[1] << 8 | c[2]);
        else if (n >= 1 && c[0] == '\r') code = kMesCodeLineFeed;
        if (code == kMesCodeStop || code == kMesCodeEnd) {
            close(true);
            break;
        }
        // A line break directly behind a page code belongs to that code and opens no line on the
        // new page.
        const bool wasAfterPage = afterPage;
        afterPage = false;
        if (code >= kMesCodeFaceFirst && code <= kMesCodeFaceLast) {
            record.face = 1;
            faceMark = true;
        } else if (code == 0xC3B1) {
            faceMark = false;
        } else if (code == kMesCodeLineFeed) {
            // Line breaks among the choices do not count as text lines or fill the page.
            if (inChoice || wasAfterPage) continue;
            if (count < linesPerPage - 1) {
                record.lines = static_cast<uint8_t>(++count);
            } else {
                close(false);
            }
        } else if (code == 0xC3A9 || code == 0xC3AA || code == 0xC3B0) {
            close(true);
            afterPage = true;
        } else if (code == 0xC3AB) {
            inChoice = true;
            ++record.choices;
        } else if (code == 0xC3B5) {
            // Applies to the page being scanned as well, since the count is stored when the page
            // closes.
            linesPerPage = 4;
        }
    }
    // Typing must start from the first character, not from where the scan ended.
    m->SetCursor(index, byte, chars);
}

// The end of the message (step 9 of the update). `before` is the cursor byte before the
// end code, to which a message waiting for its end returns.
int EndOfMessage(bool advance, bool autoAdvance, int beforeByte, int beforeChars) {
    Driver& d = g_driver;
    WindowBuffer& b = g_buffer;
    // The end of an inserted text only returns to the outer message.
    if (UiMesWindowPopMessage()) return 1;
    if (!(d.state & kWaitAtEnd)) return 0;
    // The last choice has no following choice code to commit it, so it happens here. Each waiting
    // update comes through again and rewrites the same slot.
    UiMesExtraLineCommit(d.choiceText, d.choiceLength);
    int valid = -1;
    if (d.choiceCount > 0) {
        d.choicesAtEnd = 1;
        ShowFieldCursor();
        const int taken = TakeFieldChoice();
        if (taken >= 0 && taken < b.extraCapacity) valid = taken;
    }
    // Puts the cursor before the end code, so the next update reads it again and returns here.
    auto back = [&]() { Current()->SetCursor(Current()->CursorMessage(), beforeByte, beforeChars); };
    // A press alone does not close a window with choices; one must be taken.
    if (advance && d.choiceCount > 0 && valid < 0) {
        back();
        return 1;
    }
    if (!advance && !autoAdvance && valid < 0) {
        if (d.choiceCount == 0) {
            CountShownPage();
            if (!InBattle()) ShowFieldFrame();
        }
        back();
        return 1;
    }
    EmuResetTapClock();
    // Without a taken choice this point is reached with choices only by auto advance, which then
    // answers the first one: 2 + 0 = 2. Choice 1 gives 3.
    return d.choiceCount == 0 ? 0 : 2 + std::max(valid, 0);
}

void LineFeed() {
    Driver& d = g_driver;
    d.penX = d.startX;
    d.penY = static_cast<uint8_t>(d.penY + kLineHeight);
    ++d.lineCount;
    ++g_buffer.currentLine;
}

// Appends a typed character to the current line (or the choice text).
void TypeChar(const uint8_t* c, int n) {
    Driver& d = g_driver;
    WindowBuffer& b = g_buffer;
    // Choice text is gathered apart from the lines until the next choice code, a timed wait or the
    // message's end commits it.
    if (b.choiceMode) {
        if (d.choiceLength + n < kLineLimit) {
            std::memcpy(d.choiceText + d.choiceLength, c, size_t(n));
            d.choiceLength += n;
            d.choiceText[d.choiceLength] = '\0';
        }
    } else if (b.currentLine < kUiMesWindowLines) {
        LineEntry& line = b.lines[b.currentLine];
        UiMesLineAppend(line.text, &line.length, c, n);
    }
    // At most 7 bytes are copied, so the zeroed buffer keeps its terminator for the measuring.
    char text[8] = {};
    std::memcpy(text, c, size_t(std::min(n, 7)));
    int w = 0;
    // An arrow, stored as escape byte 1 and its code, is not measured and leaves the pen where it
    // is.
    if (text[0] != 1) Current()->MeasureText(text, &w, nullptr);
    d.penX = static_cast<uint8_t>(d.penX + w);
}

}  // namespace

extern "C" {

// Clears lines and choice slots but keeps face, language and the ready flag, which outlive a page.
void UiMesLineBufferInit() {
    WindowBuffer& b = g_buffer;
    for (LineEntry& line : b.lines) {
        SetLine(line.text, " ");
        line.length = 0;
        line.attribute = 0;
    }
    for (auto& line : b.extra) SetLine(line, " ");
    b.currentLine = 0;
    b.extraCapacity = 0;
    b.extraCount = 0;
    b.choiceMode = 0;
}

void UiMesWindowInit() {
    g_driver.windowKind = 0;
    g_driver.currentIndex = 0;
    g_driver.state = 0;
    UiMesLineBufferInit();
    g_buffer.face = -1;
    EnsureStack();
    for (auto& m : g_driver.stack) {
        m->Bind(mesdata::Block());
        m->SetLanguage(Language());
        m->SetCursor(-1);
    }
    g_driver.depth = 0;
    for (int i = 0; i < kEmuGlyphFontCount; ++i) g_driver.terminators[i] = EmuGlyphFont(i).GetSpecialCode(0);
    g_buffer.ready = 1;
}

// Resets the typing state but keeps kind, index, names and amount. The amount is turned into
// digits here, so UiMesWindowSetAmount must come before; the origin is zeroed here, so
// UiMesWindowSetOrigin must come after.
void UiMesWindowOpen(int id, uint32_t mapAddress, int firstTile, int openFlag) {
    Driver& d = g_driver;
    EnsureStack();
    UiMesLineBufferInit();
    g_buffer.language = UiGetLanguageSetting();
    for (auto& m : d.stack) {
        m->Bind(mesdata::Block());
        m->SetLanguage(g_buffer.language);
    }
    d.waitFrames = d.choiceWaitFrames = 0;
    d.startX = d.startY = d.penX = d.penY = 0;
    d.lineCount = 0;
    d.linesPerPage = 3;
    d.name = {};
    d.number = {};
    d.choiceCount = 0;
    d.choicesAtEnd = 0;
    d.choiceText[0] = '\0';
    d.choiceLength = 0;
    d.pages.clear();
    d.pageLinesPerPage.clear();
    d.pageFace = d.noFaceCame = d.pageCounted = false;
    d.returnFlag = false;
    std::snprintf(d.amount, sizeof d.amount, "%d", d.amountValue);
    d.typing = 1;
    d.state = openFlag ? kWaitAtEnd : 0;
    d.messageId = static_cast<int16_t>(id);
    d.depth = 0;
    Current()->SetCursor(UiMesRemapId(id, 0));
    // Needs the cursor set just above and the page lists emptied before. Only field event texts
    // are scanned; for other ids the lists stay empty.
    if (id < kFieldTextLimit) ScanPages();
    // Fills 8 rows of 32 map cells with consecutive tile numbers, 2 bytes each: column 1 of row 2
    // is cell 65, at byte offset 130, and gets `firstTile` + 65.
    if (mapAddress != 0) {
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 32; ++i)
                EmuMapWrite16(mapAddress + 2u * uint32_t(i + 32 * j), uint32_t(firstTile + i + 32 * j) & 0xFFFF);
    }
}

// One step of the window: returns 0 at the end, 1 while running, 2 + n for choice n. Pending
// states come first, in the order wait, choice timer, page wait, page break; typing goes on only
// when none of them holds.
int UiMesWindowUpdate(int autoAdvance) {
    Driver& d = g_driver;
    WindowBuffer& b = g_buffer;
    EnsureStack();
    const bool battle = InBattle();
    const bool advance = ReadAdvance();

    d.shownCode = 0;
    // Input does not shorten this wait.
    if (d.waitFrames > 0) {
        --d.waitFrames;
        return 1;
    }

    if (d.choiceWaitFrames > 0) {
        --d.choiceWaitFrames;
        int peek = 0, taken = -1;
        if (d.choiceCount > 0) {
            ShowFieldCursor();
            const int p = PeekFieldChoice();
            // A choice outside the slots counts as the first one.
            peek = p >= 0 && p < b.extraCapacity ? p : 0;
            taken = TakeFieldChoice();
        }
        bool ended = d.choiceWaitFrames == 0;
        if (!battle) {
            if ((advance && d.choiceCount == 0) || taken >= 0) ended = true;
        } else if (advance && d.choiceWaitFrames < 55) {
            ended = true;
        }
        if (ended) d.choiceWaitFrames = 0;
        // With no choices the timer was only a delay, and the next update goes on from there.
        if (!ended || d.choiceCount == 0) return 1;
        // When the time runs out untaken, the choice peeked at in this update is the answer.
        return 2 + (taken >= 0 ? taken : peek);
    }

    if (d.state & kWaitingPage) {
        CountShownPage();
        if (!battle) ShowFieldFrame();
        if (!advance && !autoAdvance) return 1;
        d.state &= static_cast<uint8_t>(~kWaitingPage);
        // In battle the wait ends without a page change, and typing goes on in the same lines.
        if (battle) return 1;
        d.shownCode = static_cast<int16_t>(0xC3AA);
        // Code 0xC3B1 takes the face away only here, at the page change, so the page it stands on
        // keeps its indent.
        if (d.noFaceCame) d.pageFace = false;
        d.startX = d.penX = d.pageFace ? kFaceIndent : 0;
        NewPageCommon();
        NextFieldPage();
        // The face is set again after the window has moved to its next page.
        if (b.face >= 0) SetFieldFace(b.face);
        EmuResetTapClock();
        return 1;
    }

    if (d.state & kPageBreak) {
        d.state &= static_cast<uint8_t>(~kPageBreak);
        if (d.noFaceCame) d.pageFace = false;
        if (!battle) {
            d.startX = d.penX = 0;
            // The code that asked for the page break cleared this bit; setting it again lets the
            // last page wait for the reader.
            d.state |= kWaitAtEnd;
            d.shownCode = static_cast<int16_t>(0xC3AA);
            NewPageCommon();
            NextFieldPage();
            if (b.face >= 0) SetFieldFace(b.face);
        } else {
            d.penX = d.startX;
            NewPageCommon();
            if (d.windowKind != kBattleWindowKind) return 1;
        }
        uint8_t skipped[6];
        // Consumes one character behind the page code unseen. Other battle kinds return above,
        // because their break may come from a line feed that was already read, and the next
        // character is text.
        Current()->NextChar(skipped, true);
        return 1;
    }

    // Codes that need no pause are handled within one update; a typed character ends the update
    // unless typing is off.
    for (;;) {
        uint8_t c[6] = {};
        int n;
        // Kept so that the end code and code 0xC3BE can be read again while they wait.
        const int beforeByte = Current()->CursorByte(), beforeChars = Current()->CursorCharacters();
        if (d.name.active) {
            n = StreamNext(d.name, c);
            if (n < 0) {
                d.name.active = false;
                if (d.returnFlag) UiMesWindowPopMessage();
                continue;
            }
        } else if (d.number.active) {
            n = StreamNext(d.number, c);
            if (n < 0) {
                d.number.active = false;
                if (d.returnFlag) UiMesWindowPopMessage();
                continue;
            }
        } else {
            n = Current()->NextChar(c, true);
            if (n < 0) {
                // A text that runs out without an end code ends here, without waiting for input.
                if (UiMesWindowPopMessage()) continue;
                return 0;
            }
            if (n == 0) continue;  // a stray byte
        }

        int code = 0;
        if (n == 3 && c[0] == 0) code = (c[1] << 8 | c[2]) == 0 ? kMesCodeEnd : (c[1] << 8 | c[2]);
        else if (c[0] == '\r' || c[0] == '\n') code = kMesCodeLineFeed;

        if (code == 0) {
            TypeChar(c, n);
            if (d.typing) return 1;
            continue;
        }

        d.shownCode = static_cast<int16_t>(code);
        if (code >= kMesCodeFaceFirst && code <= kMesCodeFaceLast) {
            // Gives faces 0 to 22 for codes 0xC382 to 0xC398.
            const int face = Seq(code) - Seq(kMesCodeFaceFirst);
            d.startX = d.penX = kFaceIndent;
            d.pageFace = true;
            b.face = face;
            SetFieldFace(face);
            continue;
        }
        if (code >= kMesCodeNameFirst && code <= kMesCodeNameLast) {
            char name[kNameSize + 1] = {};
            UiMesCopyCharacterName(Seq(code) - Seq(kMesCodeNameFirst), name, kNameSize);
            StartStream(d.name, name);
            continue;
        }
        if (code >= kMesCodeArrowFirst && code <= 0xC896) {
            // Escape byte 1 replaces the 0, which would end the line buffer's C string; literal
            // texts use the same byte for their codes.
            const uint8_t literal[3] = {1, c[1], c[2]};
            TypeChar(literal, 3);
            if (d.typing) return 1;
            continue;
        }
        switch (code) {
        case kMesCodeStop:
        case kMesCodeEnd:
            return EndOfMessage(advance, autoAdvance != 0, beforeByte, beforeChars);
        case 0xC3A7:
            d.waitFrames = 60;
            return 1;
        case 0xC3A8:
            d.waitFrames = static_cast<int16_t>(battle ? MessageSpeedWait() : NextCodeArgument() * 15);
            return 1;
        // Clears the wait at the end, so the end code closes the window at once. With one line per
        // page, the next line feed of a field text waits for a page turn.
        case 0xC3A9:
            ++d.lineCount;
            d.state &= static_cast<uint8_t>(~kWaitAtEnd);
            d.penX = d.startX;
            d.penY = d.startY;
            d.startX = 0;
            d.linesPerPage = 1;
            return 1;
        case 0xC3AA: {
            d.state |= kWaitingPage;
            // The page code is reported when the page turns, not when the wait begins.
            d.shownCode = 0;
            const int byte = Current()->CursorByte(), chars = Current()->CursorCharacters();
            uint8_t next[6];
            const int m = Current()->NextChar(next, true);
            // A line break behind the page code is swallowed, or the new page would begin with an
            // empty line; any other character is given back.
            if (!(m >= 1 && next[0] == '\r')) Current()->SetCursor(Current()->CursorMessage(), byte, chars);
            return 1;
        }
        case 0xC3AB:
            // Commits the choice before this one. At the first choice the capacity is still 0, so
            // nothing is written and slot 0 stays blank; the move below then goes to slot 1.
            UiMesExtraLineCommit(d.choiceText, d.choiceLength);
            UiMesExtraLineNext();
            b.choiceMode = 1;
            ++d.choiceCount;
            // Room for the text before the choices and each choice, so that a choice can be
            // taken at the message's end.
            b.extraCapacity = std::min<int>(d.choiceCount + 1, kUiMesWindowExtraLines);
            d.choiceText[0] = '\0';
            d.choiceLength = 0;
            d.typing = 0;
            continue;
        case 0xC3AC:
            if (!battle) {
                UiMesExtraLineCommit(d.choiceText, d.choiceLength);
                // Argument 4 gives a timer of 60 updates.
                d.choiceWaitFrames = static_cast<int16_t>(NextCodeArgument() * 15);
            } else {
                d.state |= kWaitingPage;
                // The timer runs first, and the page wait set above comes after it. A press can
                // end the timer only once it is below 55, that is from the sixth update on.
                d.choiceWaitFrames = 60;
            }
            return 1;
        case 0xC3AD:
            StartStream(d.number, d.amount);
            continue;
        case 0xC3AE:
            UiMesWindowPushMessage(d.itemId + kItemNames);
            continue;
        case 0xC3AF:
            UiMesWindowPushMessage(d.abilityId + kAbilityNames);
            continue;
        case 0xC3B0:
            d.shownCode = 0;
            // The wait is counted down before the page break bit is looked at, so a field page
            // stays up for 30 more updates.
            d.waitFrames = battle ? 0 : 30;
            d.state &= static_cast<uint8_t>(~kWaitAtEnd);
            d.state |= kPageBreak;
            return 1;
        case 0xC3B1:
            // With -1 the page turn does not set the old face again.
            b.face = -1;
            d.noFaceCame = true;
            continue;
        case 0xC3B2:
            if (b.currentLine < kUiMesWindowLines) b.lines[b.currentLine].attribute = 1;
            continue;
        case kMesCodeLineFeed:
            if (d.windowKind == kBattleWindowKind) {
                // Battle kind 7 has three lines at most; later line breaks are dropped and the
                // text runs on in the third.
                if (d.lineCount < 2) LineFeed();
                continue;
            }
            if (!battle) {
                // On a three-line page the first two breaks move down (counts 0 and 1), and the
                // third, at count 2, waits for the page turn.
                if (d.lineCount >= d.linesPerPage - 1) {
                    d.state |= kWaitingPage;
                    return 1;
                }
                LineFeed();
                continue;
            }
            // In the other battle kinds each line is a page of its own: it stays for the message
            // speed's wait and is then replaced.
            d.waitFrames = static_cast<int16_t>(MessageSpeedWait());
            d.state &= static_cast<uint8_t>(~kWaitAtEnd);
            d.state |= kPageBreak;
            return 1;
        case 0xC3B5:
            d.linesPerPage = 4;
            continue;
        case 0xC3BE:
            SignalBattleMessage();
            if (advance) {
                if (!battle) continue;
                d.state |= kWaitAtEnd;
                // Being below 55 already, this short timer can be ended by a press at once.
                d.choiceWaitFrames = 5;
                return 1;
            }
            // Stays on this code, so the signal is given on each update until the reader advances.
            Current()->SetCursor(Current()->CursorMessage(), beforeByte, beforeChars);
            return 1;
        case 0xC488:
        case 0xC489: {
            char digits[kNumberSize];
            UiMesFormatNumber(digits, nullptr, ReadBattleCell(code - 0xC488));
            StartStream(d.number, digits);
            continue;
        }
        case 0xC48A: {
            const int k = NextCodeArgument();
            if (k == 0) {
                char name[kNameSize + 1] = {};
                CopyActorName(name, kNameSize);
                StartStream(d.name, name);
            } else if (k <= 3) {
                const int bases[4] = {0, kItemNames, kAbilityNames, kBattleNames};
                // Argument 1, 2 or 3 takes cell 0 as an index into item, ability or battle names:
                // argument 1 with cell value 12 inserts text 4558 + 12 = 4570. Arguments above 3
                // type nothing.
                UiMesWindowPushMessage(ReadBattleCell(0) + bases[k]);
            }
            continue;
        }
        case 0xC888:
            d.penX = kPointerIndent;
            continue;
        default:
            continue;  // codes of the drawing, not of the window
        }
    }
}

// Lines not reached yet read as a blank. The pointer leads into the live buffer, whose text
// changes with typing and page turns.
const char* UiMesLineBufferGet(int n) {
    if (n < 0 || n >= kUiMesWindowLines || n > g_buffer.currentLine) return " ";
    return g_buffer.lines[n].text;
}

int UiMesLineAttribute(int n) {
    if (n < 0 || n >= kUiMesWindowLines || n > g_buffer.currentLine) return 0;
    return g_buffer.lines[n].attribute;
}

// Choices are read with n from 1 up; 0 gives the blank slot before them.
const char* UiMesExtraLineGet(int n) {
    if (n < 0 || n >= g_buffer.extraCapacity || n >= kUiMesWindowExtraLines) return " ";
    return g_buffer.extra[n];
}

// The pointer stays valid until the next open, which empties the list.
const uint8_t* UiMesPageRecordGet(int n, int* count) {
    if (count) *count = static_cast<int>(g_driver.pages.size());
    if (n < 0 || size_t(n) >= g_driver.pages.size()) return nullptr;
    return reinterpret_cast<const uint8_t*>(&g_driver.pages[size_t(n)]);
}

// Kind 10 with index 5 gives 4558 + 5 = 4563; an unknown kind counts from 0.
int UiMesLineOffset() {
    const int kind = g_driver.windowKind;
    const int base = kind >= 0 && kind < static_cast<int>(std::size(kIdBases)) ? kIdBases[kind] : 0;
    return base + g_driver.currentIndex;
}

int UiTextTextureBuildFlag = 1;

void UiSetTextTextureBuildFlag(int value) { UiTextTextureBuildFlag = value; }

// The numbers are looked up when typing meets the item or ability code, so they must be set before
// that.
void UiMesWindowSetNames(int itemId, int abilityId) {
    g_driver.itemId = static_cast<int16_t>(itemId);
    g_driver.abilityId = static_cast<int16_t>(abilityId);
}

void UiMesWindowSetOrigin(int x, int y) {
    g_driver.startX = g_driver.penX = static_cast<uint8_t>(x);
    g_driver.startY = g_driver.penY = static_cast<uint8_t>(y);
}

void UiMesWindowSkip() { g_driver.typing = 0; }

// Swaps the text being read and drops open inserts, but keeps typed lines, waits and page records.
void UiMesWindowSetMessage(int id) {
    EnsureStack();
    g_driver.depth = 0;
    Current()->SetCursor(UiMesRemapId(id, 0));
}

int UiMesWindowIsWaiting() { return (g_driver.state & kWaitingPage) ? 1 : 0; }

void UiMesWindowSetKind(int kind) { g_driver.windowKind = static_cast<uint16_t>(kind); }
void UiMesWindowSetIndex(int index) { g_driver.currentIndex = index; }
int UiMesWindowKind() { return g_driver.windowKind; }
int UiMesWindowIndex() { return g_driver.currentIndex; }

void UiMesWindowClearFlags() {
    g_driver.typing = 0;
    g_driver.returnFlag = false;
}
void UiMesWindowSetAmount(int amount) { g_driver.amountValue = amount & 0xFFFF; }

void UiMesWindowSetSize(int width, int height) {
    g_driver.width = width;
    g_driver.height = height;
}

// Stops reading and waiting but leaves the typed lines and page records, which can still be read
// until the next open.
void UiMesWindowClose() {
    Driver& d = g_driver;
    EnsureStack();
    d.depth = 0;
    d.returnFlag = false;
    Current()->SetCursor(-1);
    d.state = 0;
    d.waitFrames = d.choiceWaitFrames = 0;
    d.name = {};
    d.number = {};
}

int UiMesWindowGetState() { return g_driver.state; }
int UiMesWindowGetLineCount() { return g_driver.lineCount; }
// Pages that were not scanned get the count now in force.
int UiMesWindowLinesPerPage(int page) {
    const Driver& d = g_driver;
    return page >= 0 && size_t(page) < d.pageLinesPerPage.size() ? d.pageLinesPerPage[size_t(page)] : d.linesPerPage;
}
int UiMesWindowChoiceInput() {
    return g_driver.choiceCount > 0 && (g_driver.choiceWaitFrames > 0 || g_driver.choicesAtEnd != 0) ? 1 : 0;
}
// The codes lie above 0x7FFF and are stored as negative numbers; the cast gives 0xC3AA back
// instead of a sign-extended value.
int UiMesWindowShownCode() { return static_cast<uint16_t>(g_driver.shownCode); }

void UiMesWindowPen(int* x, int* y) {
    if (x) *x = g_driver.penX;
    if (y) *y = g_driver.penY;
}

void UiMesFormatNumber(char* destination, const char* format, int value) {
    if (destination == nullptr) return;
    int width = 0;
    if (format) {
        const char* zero = std::strchr(format, '0');
        if (zero && zero[1] != '\0') width = static_cast<uint8_t>(zero[1]);
    }
    width = std::min(width, kNumberSize - 1);  // the destination holds 20 bytes
    std::snprintf(destination, kNumberSize, "%0*lld", width, static_cast<long long>(value));
}

void UiMesCopyCharacterName(int n, char* destination, int size) { AppCopyCharacterName(n, destination, size); }

}  // extern "C"

void UiMesWindowSetFieldWindow(const UiMesFieldWindow& window) { g_fieldWindow = window; }
void UiMesWindowSetBattleCells(const UiMesBattleCells& cells) { g_battleCells = cells; }
void UiMesWindowSetPauseIcon(const UiMesPauseIcon& icon) { g_pauseIcon = icon; }
void UiMesWindowSetSpeedSource(int (*speed)()) { g_speed = speed; }
