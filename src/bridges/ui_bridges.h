// UI and message bridges of translated code: screens of the UI manager opened by table
// id, the countdown, the blow icon's key mode, the port's progress flags, album
// conditions and navigation hints, and the native message window with the handheld-style
// text services. The field overlays (blow icons, name plate, short taps) are in
// screens/field_overlay_bridges.h.
//
// Screen handles are held while positive (the UI manager answers 0 without a manager
// and negative codes on failure). Everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "machine/machine_hooks.h"  // the screen services of the folders below
#include "machine/wram.h"

// Work-RAM areas written here (places in machine/wram.h).
inline constexpr uint32_t kEmuGlyphTileBufferBytes = 0x4000;
inline constexpr int kEmuGlyphTilesPerRow = 32;

inline constexpr int kEmuAlbumRowCount = 441;
inline constexpr int kEmuNavigationHintCount = 131;
inline constexpr int kEmuMessageProgressCount = 158;  // pairs, the last one the end (-1)
inline constexpr int32_t kEmuNoCondition = -1;

// One album row: its label and four condition codes (0: none).
struct EmuAlbumRow {
    const char* label;
    uint16_t codes[4];
};
// One navigation hint: message label (null: row not used), start, end and gate
// conditions (-1: none), and the place on the navigation map.
struct EmuNavigationHint {
    const char* label;
    int32_t start;
    int32_t end;
    int32_t gate;
    int32_t placeX;
    int32_t placeY;
};
// One message-progress pair {message id, port progress flag}; the table ends with -1.
struct EmuMessageProgress {
    int32_t messageId;
    int32_t flag;
};

// The tables (program data, in progress_tables.cpp): the rows known here (album rows 0
// and 440, hint rows 0 and 129, the first message-progress pair; the other rows empty),
// in use until the program's table is registered.
extern const std::array<EmuAlbumRow, kEmuAlbumRowCount> kEmuAlbumRows;
extern const std::array<EmuNavigationHint, kEmuNavigationHintCount> kEmuNavigationHints;
extern const EmuMessageProgress kEmuMessageProgress[];

// Registers the program's album condition table: kEmuAlbumRowCount rows, kept by
// reference (the caller's data must outlive its use; labels may be null). A table with
// another row count, a code that names no flag (a progress flag from 1024, a port-array
// flag from 128, an event flag from 1792) or rows 0 and 440 other than the rows known
// here is refused with a message, and the table in use stays. null puts back the rows
// known here. Answers 1 when the table is taken, else 0.
int EmuSetAlbumConditionTable(const EmuAlbumRow* rows, uint32_t count);
// Registers the program's navigation-hint table: kEmuNavigationHintCount rows, copied with
// their labels. Refused with a message, the table in use staying, when the row count
// differs, a condition is neither -1 nor a code that names a progress flag, an album row
// or one of the two event flags, a place lies outside 0..0xFFFF, rows 0 and 129 differ
// from the rows known here or the last row has a label. null puts back the rows known
// here. Answers 1 when the table is taken, else 0.
int EmuSetNavigationHintTable(const EmuNavigationHint* rows, uint32_t count);
// Registers the program's message-progress table: kEmuMessageProgressCount pairs, copied,
// the last with message id -1 and no other. Refused with a message, the table in use
// staying, when the count differs, a message id lies outside 0..0xFFFF, a flag names no
// progress flag or the first pair differs from the one known here. null puts back the
// pair known here. Answers 1 when the table is taken, else 0.
int EmuSetMessageProgressTable(const EmuMessageProgress* pairs, uint32_t count);

// Row `index` of the navigation-hint table, null outside it.
const EmuNavigationHint* EmuNavigationHintRow(int index);
// The countdown's formatted text ("MM:SS"), read by the countdown screen.
const char* EmuGetCountdownText();
// Every module state of these bridges back to its start-of-process value (the field
// overlays' own: EmuResetFieldOverlayBridgeState).
void EmuResetUiBridgeState();
// Puts the screen services that the folders below the bridges call (EmuOpenUiScreen,
// EmuCloseUiScreen) into the machine's hooks; the field overlays put theirs
// (EmuFillFieldOverlayHooks, from RegisterScreens).
void EmuFillUiHooks(EmuUiHooks& hooks);

class cUiFlbBase;
// Shows (1) or hides (-1) the time on the countdown's screen (screen 22, a battle
// screen). The battle screens fill it at start-up (AppRegisterLayers); a countdown shown
// before that is a start-up fault and ends the process with a message naming the hook.
using EmuCountdownTimeFn = void (*)(cUiFlbBase* screen, int visible);
void EmuSetCountdownTimeVisibility(EmuCountdownTimeFn show);

extern "C" {
// ---- countdown ------------------------------------------------------------------------------
void EmuShowCountdown(int frames);
void EmuCloseCountdown();
// Once a drawn frame: applies a pending show (1) or hide (-1) of the countdown time.
void EmuApplyCountdownRequest();
// The key mode word of the touch-movement overlay's blow icon (1: overlay mode); closing
// the icon clears it.
int EmuGetBlowIconKeyMode();
void EmuSetBlowIconKeyMode(int mode);

// ---- speaker name plate -------------------------------------------------------------------
void EmuMarkProgressForNamePlate(int messageId);

// ---- progress flags, album and hints ---------------------------------------------------------
void EmuSetProgressFlag(int flag, int on);
// Emulated address of the byte holding event flag n (bit 14: the port flag array) and
// its mask; outputs may be null.
void EmuGetEventFlagBit(uint32_t n, uint32_t* byteAddress, uint32_t* mask);
// -1 for a row beyond 440 or without codes, 0 when a code's flag is clear, else 1.
int EmuEvalAlbumEntryConditions(int row);
int EmuTestHintCondition(int32_t code);
// The label of the hint to show, or null; *index (when not null) the row the scan ended on.
const char* EmuSelectNavigationHint(int* index);
void EmuMarkProgressForMessage(int messageId);
void EmuMarkProgressForChoice(int messageId, int choice);
void EmuMarkProgressForMap();

// ---- message window and text ----------------------------------------------------------------
void EmuResetMessageWindow();
void EmuOpenMessage(int id, int parameter1, int parameter2, int flag, int option);
int EmuUpdateMessageWindow();
// Clears the window's typing and return flags (before each update of a battle message
// whose window kind is not 7: such a message shows up to its next wait at once).
void EmuClearMessageFlags();
int EmuGetMessageWindowState();
void EmuSetMessageWindowPos(int x, int y);
void EmuSetMessageWindowSize(int width, int height);
void EmuCloseMessageWindow();
void EmuSelectMessageText(int n);
// Width in pixels of string n of text table 0 (font 0, codes below 1507).
int EmuMeasureText(int n);
// Draws 16-bit codes (at a raw or emulated address) up to font `font`'s terminator into
// the glyph tile buffer at x (advanced by each width), y; answers 0x02022500.
uint32_t EmuDrawCodes(uint32_t codes, int* x, int y, int font);
int EmuGetFontSpaceCode();
const char* EmuGetMessageLine(int n);
int EmuGetMessageLineOffset();
// Page record n of the open message (null beyond), its four bytes as one value (0
// beyond), the record count.
const uint8_t* EmuGetMessagePage(int n);
uint32_t EmuGetMessagePageInfo(int n);
int EmuGetMessagePageCount();
int EmuGetMessageLineCount();
int EmuQueryMessageLine(int n);
// |v| as ten zero-padded decimal digits in a 16-byte buffer; answers its raw address.
uint32_t EmuFormatDecimal(int32_t v);
// Raw address of 5-byte record n (0..255) of the port work area.
uint32_t EmuGetBattleRecord5(int n);
void EmuClearPortWorkArea();
void EmuMarkTileFlags();
}

// Field message window choices
extern "C" {
// Text of choice n of the open message; a single space beyond its choices.
const char* EmuGetMessageChoiceText(int n);
// Non-zero while the choices of the open message take input.
int EmuGetMessageChoiceInput();
}
