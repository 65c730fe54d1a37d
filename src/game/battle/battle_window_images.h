// Battle window images: the window texts are drawn from numbered text templates into
// work-RAM window buffers, copied piece by piece into 64-byte-wide tile maps, and handed
// to the per-frame sender one 512-byte window transfer at a time. The status window's
// gauges and numbers are redrawn a line at a time, once per battle frame.
//
// Translated routines: they work on the emulated registers (see battle_regs.h).
#pragma once

extern "C" {
// ---- text templates and the status refresh ------------------------------------------------
// A (low byte) = template number 0-34: copies that template to 0x020056D6 and sets the
// window text drawer's parameters for it. A, X, Y and the flags are kept.
void BMenuLoadTextTemplate();
// Once per battle frame: one gauge line of the status window, and every second frame at
// most one number line (the number cycle stands while a list window opens or a drawn line
// waits for its upload).
void BMenuRefreshWindows();
// X = 2 x number phase (0-14): that phase's step of the number cycle.
void BMenuRefreshNumberStep();
// A = status window line 0-3: copies the line's slot's three status bytes to the menu's
// copies; A (16 bits) = 4 when the slot's second status byte is non-zero, else 0 (also for
// an empty line, which copies nothing).
void BMenuRefreshSlotStatus();
// The number pair (template 10 + line) of the line showing the acting member (line 0 when
// the member is on no line).
void BMenuDrawCurrentSlotText();

// ---- window pieces and the window transfer --------------------------------------------------
// A (low byte) = piece number 0-18: copies that rectangle of a window buffer into its tile
// map. A is kept; X and Y are changed. Another number is refused and logged.
void BMenuCopyWindowPiece();
// Copies the rectangle described by the battle direct page 0x10-0x17 (source, destination,
// row width in bytes, row count) to rows 64 bytes apart; A = 0, X and Y with high bytes 0.
void BMenuCopyTileRect();
// A (low byte) = transfer kind 0-3, Y = source offset in work RAM: waits with reduced
// battle frames while a window transfer is pending, then fills in the request. A = 0, Y
// kept. The caller raises the transfer flag afterwards. Another kind is refused and logged.
void BMenuQueueWindowTransfer();

// ---- set-up texts ----------------------------------------------------------------------------
// The battle windows' fixed texts, drawn once when the battle screen is set up.
void BMenuDrawSetUpTexts();
void BMenuDrawTemplate1();  // the status window's names
void BMenuDrawTemplate2();  // its number column
void BMenuDrawTemplate3();  // its gauge column
void BMenuDrawTemplate7();  // its column of number pairs
// Both side windows blank, then their two texts.
void BMenuResetSideWindows();

// ---- command list and the name-line highlight -------------------------------------------------
// Redraws the acting member's command list (alternate list, list of four or cross layout),
// lights the member's name line for the first two, and queues the window transfer of kind
// 1. A = 0. The caller raises the transfer flag.
void BMenuRedrawCommandList();
// X (16 bits) = the first status window line showing the acting member, A = its line-order
// byte; X = 0 and A = 0 when no line shows it.
void BMenuFindPartySlot();
// A = attribute (game layout), X = line: every name line normal, then line X in A. X kept,
// A = the converted attribute.
void BMenuHighlightNameLine();
// A = attribute (game layout), X = line (X AND 3 used): the attribute of that name line.
// X kept, A = the converted attribute.
void BMenuSetNameLineAttribute();
// A (low byte): a tile attribute in the game's layout turned into the window buffers'.
void BMenuConvertAttributeByte();

// ---- first-flag text ---------------------------------------------------------------------------
// X (16 bits) = 32 x party slot: A = X = the position of the first set bit of the slot's
// 32-bit flag field (31 when none of positions 0-30 is set).
void BMenuFindFirstSetBit();
// Template 33 with the first set bit of each party slot's flag field.
void BMenuDrawMemberFirstBits();
}
