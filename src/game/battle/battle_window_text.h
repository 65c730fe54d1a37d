// The battle windows' drawers: the message text and the window text with their control
// codes, the window frames laid out at battle start, the list rows of the menu's list
// windows, row-by-row list scrolling, the charge gauge cells and the list position marker.
//
// Every routine is a translated routine: no host arguments, the work on the emulated
// registers and work RAM. What they draw are 16-bit cells (tile number low, cell attribute
// high) in work-RAM tile maps; a text line is two cell rows, the upper one taking a mark
// tile under every glyph.
#pragma once

#include <cstdint>

extern "C" {

// 356 x party slot: where each member's list block starts in the member list blocks.
extern const uint16_t BattleMemberBlockOffsets[4];

// ---- message text ------------------------------------------------------------------
// Draws the text the message request block (0x020088AB) names; doubles its row width in
// place, so the block serves one call. A = 0 at the end.
void BMenuDrawText();
// A (high byte 0) = control code, 0x02000048 on the code byte; returns on the last byte
// the code consumed. With a high byte set the code does nothing.
void BMenuRunMessageTextCode();
void BMenuAdvanceMessagePointer();
// Line break: both row pointers two rows down by the request's row length; Y = 0, A = 0.
void BMenuTextNewLine();
// A = glyph: glyph below, blank mark above, both with the current attribute; Y += 2.
void BMenuPutMessageGlyph();
void BMenuPutGaugeGlyph();
// A = value 0-255: end tile, four fill tiles, end tile; X left advanced.
void BMenuDrawGauge();
// A = byte offset into the record at the long pointer 0x02000010: 4 or 3 digit cells.
void BMenuDrawNumber4();
void BMenuDrawNumber3();
// The digit glyphs into 0x02000069-0x0200006C; Y kept, X = 0.
void BMenuFormatNumber4();
void BMenuFormatNumber3();
void BMenuBlankLeadingZerosFF();
void BMenuBlankLeadingZeros67();

// ---- window text -------------------------------------------------------------------
// Draws the text the window request block (0x020088B1) names, whole cells with the
// attribute in A's high byte; doubles the row width in place. A = 0 at the end.
void BMenuDrawWindowText();
void BMenuRunWindowTextCode();
void BMenuAdvanceWindowTextPointer();
// A = cell: the cell below, the mark cell 0x02000055 above; Y += 2.
void BMenuPutWindowGlyph();
// 0x02000030 = byte 0x0200002C x byte 0x0200002E; 0x0200002E and X end 0, A's high byte kept.
void BMenuMultiply8x8();

// ---- window frames -------------------------------------------------------------------
// Battle start: frames into the layout buffer, the three snapshots, nine VRAM blocks.
void BMenuLayOutWindows();
// A = window index 0-14 (high byte 0).
void BMenuDrawWindowFrame();
void BMenuDrawWindowFrameAlt();
void BMenuDrawWindowFrameEffect();
void BMenuClearWindowBuffer();
// A = transfer 0-8: the layout buffer's first 512 bytes to that VRAM block.
void BMenuSendWindowBuffer();
void BMenuBuildWindowSnapshots();
void BMenuFillWindowBlocks();
void BMenuFillBlockRow();
void BMenuAdvanceRowPointer();
void BMenuDrawFrameRow();
void BMenuDrawFrameColumn();
void BMenuPutFrameCell();
void BMenuConvertFrameAttribute();
void BMenuAddTileBase();

// ---- list rows ------------------------------------------------------------------------
// A = row number (except the hand slots and the head row): one row into the strip buffer
// 0x02005E4E.
void BMenuSetRowTextParams();
void BMenuDrawItemListRow();
void BMenuDrawHandSlots();
void BMenuDrawLongListRow();
void BMenuDrawListRow14();
void BMenuDrawListHeadRow14();
void BMenuDrawListRow27();
void BMenuDrawListRow30();
void BMenuDrawListRow33();
void BMenuDrawListRow42();
// A = flags byte: 4 when bit 7 is set, else 0.
void BMenuTintIfUnusable();
// A = item's party-slot mask, 0x0200002C/0x0200002D its id and attribute bytes,
// 0x02000040 the slot's bit: 4 (refused) or 8 (allowed).
void BMenuTintForHeldHand();

// ---- list scrolling -----------------------------------------------------------------
// prepare: steps 3 and the list's state second in the queue; forward: A = new top row,
// draws the new bottom row; back: A = new top row, draws it.
void BMenuScrollPrepare10();
void BMenuScrollDown10();
void BMenuScrollUp10();
void BMenuScrollPrepare27();
void BMenuScrollDown27();
void BMenuScrollUp27();
void BMenuScrollPrepare48();
void BMenuScrollDown48();
void BMenuScrollUp48();
void BMenuScrollPrepare14();
void BMenuScrollDown14();
void BMenuScrollUp14();
void BMenuScrollPrepare30();
void BMenuScrollDown30();
void BMenuScrollUp30();
void BMenuScrollPrepare45();
void BMenuScrollDown45();
void BMenuScrollUp45();
// The strip buffer's upload into the off-screen row slot.
void BMenuQueueListRowUpload();
// Menu state 49: one of the item list's four visible rows a frame.
void BMenuRedrawItemListRows();

// ---- charge gauge and list marker -----------------------------------------------------
// A = tile, Y = byte offset in the gauge row: four cells of that tile; Y += 8, X += 4.
void BMenuFillGaugeHalf();
// A = charge value, Y as above: four cells of fill pattern (A AND 0x7F) >> 2; Y += 8.
void BMenuDrawGaugeHalf();
// A = the list's top row (flags of its load), 0x02000036 the last top row, 0x0200002E
// the scale: the marker's sprite record.
void BMenuPlaceListMarker();
// 0x02000030 (32 bits) = low byte of 0x0200002C x word 0x0200002E; X = 0.
void BMenuMultiply8x16();

}  // extern "C"
