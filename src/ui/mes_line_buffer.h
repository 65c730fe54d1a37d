// The message window driver: the game's field and battle message windows, typed letter
// by letter into four line buffers. Game code opens a message by its game text id and
// calls one update a frame (through the machine's message services); the driver obeys
// the texts' control codes (waits, pages, line feeds, choices, faces, names, numbers,
// inserted item and ability names) and tells the field-window screens when to show the
// frame, the face, the next page and the choice cursor. The screens read the lines.
#pragma once

#include <cstdint>

#include "common/hook.h"

inline constexpr int kUiMesWindowLines = 4;
inline constexpr int kUiMesWindowExtraLines = 6;
inline constexpr int kUiMesWindowLineSize = 128;
inline constexpr int kUiMesWindowStackDepth = 4;

// One page of the open message: {kind (0), face flag, line count, choice count}.
struct FieldWinPage {
    uint8_t kind;
    uint8_t face;
    uint8_t lines;
    uint8_t choices;
};

extern "C" {
// The flag that lets the next text-texture build of a message proceed (initially 1; a
// build clears it). The event hooks clear it while they run a series of messages through
// and set it again afterwards; the line buffers here build no text textures of their own.
extern int UiTextTextureBuildFlag;
void UiSetTextTextureBuildFlag(int value);

// Sets the driver up (game start).
void UiMesWindowInit();
// Opens message `id` (a game text id). With a map address, 8 rows of 32 tile entries
// (first tile + column + 32 x row) are written there. With `openFlag` the message waits
// for the player at its end.
void UiMesWindowOpen(int id, uint32_t mapAddress, int firstTile, int openFlag);
// One step a frame: 0 when the message is finished, 1 while it runs or waits, 2 + n when
// the player chose choice n. With `autoAdvance` pages and the end go on without input.
int UiMesWindowUpdate(int autoAdvance);

// Resets the line buffer (4 lines of 128 characters, 6 extra lines, counters).
void UiMesLineBufferInit();
// Line n up to the current line; a single space otherwise.
const char* UiMesLineBufferGet(int n);
// Attribute of line n up to the current line; 0 otherwise.
int UiMesLineAttribute(int n);
// Extra line n below the extra capacity; a single space otherwise.
const char* UiMesExtraLineGet(int n);
// Page record n of the open message (null beyond the records); *count (when not null)
// receives the number of records.
const uint8_t* UiMesPageRecordGet(int n, int* count);
// Id base of the window kind (0 for a kind outside 0..21) + the current index.
int UiMesLineOffset();

void UiMesWindowSetNames(int itemId, int abilityId);
// Start and pen position of the window's text.
void UiMesWindowSetOrigin(int x, int y);
// Types to the next wait instead of one character a frame.
void UiMesWindowSkip();
// Makes message `id` (game text id) the current text from its start.
void UiMesWindowSetMessage(int id);
// 1 while the window waits for the player at the end of a page.
int UiMesWindowIsWaiting();
// The window kind (index of the id bases), the current index and the amount that
// message services and native battle routines set.
void UiMesWindowSetKind(int kind);
void UiMesWindowSetIndex(int index);
int UiMesWindowKind();
int UiMesWindowIndex();
// Clears the typing flag that an open sets (the text then runs on to its next wait in
// one update) and the return flag.
void UiMesWindowClearFlags();
void UiMesWindowSetAmount(int amount);
// The window size as the machine's services pass it (kept, not used for layout).
void UiMesWindowSetSize(int width, int height);
// Ends the open message: the next update answers 0.
void UiMesWindowClose();
// The driver's state byte (bit 7 waiting at a page end, bit 6 waiting at the message end,
// bit 5 page break pending).
int UiMesWindowGetState();
// Lines typed on the current page.
int UiMesWindowGetLineCount();
// Lines of page n of the open message when it has no choices: 3, or 4 from the
// four-line code on, as the open's scan found them, so a page's window is known before
// its text is typed; past the scanned pages, the count the typing is at.
int UiMesWindowLinesPerPage(int page);
// 1 while the window waits for a choice to be taken.
int UiMesWindowChoiceInput();
// The last control code met (0 when none).
int UiMesWindowShownCode();
// The pen position in the window (for tests and tools).
void UiMesWindowPen(int* x, int* y);

// Decimal digits of `value` without leading zeros ("0" for 0), or zero-padded to the
// width byte that follows a "0" in `format`; at most 19 digits and the zero.
void UiMesFormatNumber(char* destination, const char* format, int value);
void UiMesCopyCharacterName(int n, char* destination, int size);
}

// What the driver asks of the folders above the layout framework; each fills its part at
// start (AppRegisterLayers). An entry called before that names itself and ends the process.
// The field message window's screen (the screens): the frame and the choice cursor of a
// page, the choice of a tap in progress and of the last finished tap (-1: none), the next
// page, and the face of a page.
struct UiMesFieldWindow {
    Hook<void()> showFrame{"UiMesFieldWindow.showFrame"};
    Hook<void()> showCursor{"UiMesFieldWindow.showCursor"};
    Hook<int()> peekChoice{"UiMesFieldWindow.peekChoice"};
    Hook<int()> takeChoice{"UiMesFieldWindow.takeChoice"};
    Hook<void()> nextPage{"UiMesFieldWindow.nextPage"};
    Hook<void(int face)> setFace{"UiMesFieldWindow.setFace"};
};
void UiMesWindowSetFieldWindow(const UiMesFieldWindow& window);
// The battle's message cells (the native battle routines): cell n's number, the name of
// the acting character, and the signal that a battle message reached its signal code.
struct UiMesBattleCells {
    Hook<int32_t(int cell)> read{"UiMesBattleCells.read"};
    Hook<void(char* buffer, int length)> copyActorName{"UiMesBattleCells.copyActorName"};
    Hook<void()> signal{"UiMesBattleCells.signal"};
};
void UiMesWindowSetBattleCells(const UiMesBattleCells& cells);
// The battle's pause icon (the battle command interface): whether it is up to take
// touches now, and whether a logical point lies on it. A touch that starts and stays on
// the icon does not advance a battle message.
struct UiMesPauseIcon {
    Hook<bool()> takesTouches{"UiMesPauseIcon.takesTouches"};
    Hook<bool(int x, int y)> contains{"UiMesPauseIcon.contains"};
};
void UiMesWindowSetPauseIcon(const UiMesPauseIcon& icon);
// The message speed setting, 0 to 7 (the menus' configuration).
void UiMesWindowSetSpeedSource(int (*speed)());
