// Battle window images: window texts, window pieces and the window transfer, the command
// list and the name-line highlight.
#pragma once

extern "C" {
// Draws the acting member's command list into the command window image and queues its
// window transfer. A = 0.
void BMenuRedrawCommandList();
// X = the name-window line showing the acting member (0 when none), A = its line byte.
void BMenuFindPartySlot();
// A = attribute (game layout), X = line: the line gets it, the other three 0x21. X kept.
void BMenuHighlightNameLine();
// A (8 bits) = piece 0-18: copies the piece into its tile map. A kept.
void BMenuCopyWindowPiece();
// A (8 bits) = transfer kind 0-3, Y = source offset in bank 0x7E: waits for a pending
// transfer, then fills the request; the caller raises the flag. A = 0, Y kept.
void BMenuQueueWindowTransfer();
// A (8 bits) = template 0-34: loads the window text template for drawing.
void BMenuLoadTextTemplate();
// The four-line text of each slot's first set flag bit, drawn from template 33.
void BMenuDrawMemberFirstBits();
}
