// The battle menu's choices: command records, dispatch, list cursor memory and entry
// offsets. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

extern "C" {
// X := offset of the three-column list entry under the acting member's cursor.
void BMenuEntryOffset3x4();
// X := offset of the member list entry under the acting member's cursor.
void BMenuEntryOffset2x4();
// Y := A := 8 x (queue counter AND 3): the offset of the command record the menu fills.
void BMenuCommandRecordOffset();
// Moves the list cursor frame on the direct page by the pad's directions (no result).
void BMenuMoveGridCursor();
// X := A := 2 x row + column of the acting member's option grid cursor.
void BMenuGridIndexA();
// X := 356 x acting slot; carry := bit 7 of the member's header entry flags.
void BMenuTestMemberListFlag();
// The pair window's confirm: holds, exchanges or releases a pair entry, then redraws the
// item list (state 49) with 12 queued behind it.
void BMenuPickHandSlot();
// Redraws the pair window's line, then the item list (state 49) with 12 queued.
void BMenuRedrawHandArea();
// A := the first button sequence the recorded pad words form, 0-7, else 0xFF.
void BMenuMatchInputSequence();
// A = a reel position: A := the reel's symbol at stop (A >> 4), X := 2 x stop.
void BMenuReelSymbol1();
void BMenuReelSymbol2();
void BMenuReelSymbol3();

// Writes the argument and the chosen target masks into the acting member's command record.
void BMenuCommitCommandTarget();
// A = a group index: carry set when the group's side has any targetable member; A = X =
// the index AND 3.
void BMenuGroupHasTargets();
// First targetable slot of a group, walking an order: carry set with A = the slot's bit
// and X = its position in the group; carry clear when there is none. Group 0 by right
// edges descending, 1 and 3 by the party order, 2 by left edges ascending, 2Alt by right
// edges.
void BMenuDefaultTargetGroup0();
void BMenuDefaultTargetGroup1();
void BMenuDefaultTargetGroup2();
void BMenuDefaultTargetGroup2Alt();
void BMenuDefaultTargetGroup3();
// The target cursor one position on or back (0-3), into the side's other group on a wrap.
void BMenuStepTargetForward();
void BMenuStepTargetBack();
// A = the slot under the target cursor (0x80 and above: none), X = its index in the
// target rows, Y = its group.
void BMenuTargetAtCursor();
// Direct page 0x02000075 := the position of the nearest selectable monster below (above,
// left of, right of) the cursor in its group, 0xFF for none.
void BMenuFindTargetDown();
void BMenuFindTargetUp();
void BMenuFindTargetLeft();
void BMenuFindTargetRight();
// The direction search's steps: the best so far cleared and the cursor's tile position;
// Y = position: carry set for a selectable candidate with its distance stored; Y =
// position: the candidate becomes the best when it is nearer.
void BMenuTargetSearchStart();
void BMenuTestTargetCandidate();
void BMenuScoreTargetCandidate();
// X = a six-byte preference order: the default searches' workers over groups 0-3.
void BMenuSearchTargetGroup0();
void BMenuSearchTargetGroup1();
void BMenuSearchTargetGroup2();
void BMenuSearchTargetGroup3();
// The nearest targetable monster left (right) of the cursor in its group becomes the single
// target: carry set; carry clear and nothing written when there is none.
void BMenuMoveTargetLeftInGroup();
void BMenuMoveTargetRightInGroup();
// X := index of the byte list entry under the cursor.
void BMenuEntryIndex2x1();
// A = X := position 0-7 of the eight-slot list's cursor.
void BMenuGridIndexB();
// X := offset of the entry-buffer entry under the cursor of the long list (state 45) or
// of the short list (state 48).
void BMenuEntryOffset2x3B();
void BMenuEntryOffset2x3();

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

// The item list's confirm: picks up, swaps or refuses (carry clear), or answers carry set
// to use the entry under the cursor.
void BMenuPickItemListEntry();
// X := offset of the item list entry under the cursor in the battle item list.
void BMenuItemCursorOffset();
// Starts the redraw of the item list's four visible rows from its scroll top (state 49).
void BMenuRequestItemListRedraw();

// Drains the pending item ring into the battle item list.
void BMenuMergePendingItems();
}  // extern "C"
