// The battle menu's choices: command records, dispatch, list cursor memory and entry
// offsets. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

extern "C" {
// X := offset of the three-column list entry under the acting member's cursor.
void BMenuEntryOffset3x4();
// X := offset of the member list entry under the acting member's cursor.
void BMenuEntryOffset2x4();
// X := index of the byte list entry under the cursor.
void BMenuEntryIndex2x1();
// A = X := position 0-7 of the eight-slot list's cursor.
void BMenuGridIndexB();
// X := offset of the entry-buffer entry under the cursor of the long list (state 45) or
// of the short list (state 48).
void BMenuEntryOffset2x3B();
void BMenuEntryOffset2x3();

// Y := offset of the command record the menu fills (A the same).
void BMenuCommandRecordOffset();
// Resets the menu's command record (command, argument, value 0xFF; targets, extra 0) and
// the action argument 0x02007A58; Y = the record offset.
void BMenuResetMemberCommand();
// X := offset of the command slot under the acting member's cursor in either list.
void BMenuCommandSlotOffset();
// X = party slot, Y = 12 x slot: the cursor kept to 0-3; carry set when that slot of the
// main (or alternate) list cannot be chosen.
void BMenuTestCommandSlot();
void BMenuTestAltCommandSlot();
// Entered with a confirmed slot of the main list: starts the record and moves the menu on
// by the command.
void BMenuRunChosenCommand();
// Carry set when the header entry of the acting member's list cannot be chosen.
void BMenuTestMemberListFlag();

// The item list's confirm: picks up, swaps or refuses (carry clear), or answers carry set
// to use the entry under the cursor.
void BMenuPickItemListEntry();
// X := offset of the item list entry under the cursor in the battle item list.
void BMenuItemCursorOffset();
// Starts the redraw of the item list's four visible rows from its scroll top (state 49).
void BMenuRequestItemListRedraw();

// Moves the list cursor frame (0x02000036-0x02000039) by the pad; the scroll request
// follows in 0x0200003C (0 none, 1 down, bit 7 up).
void BMenuMoveGridCursor();
}  // extern "C"
