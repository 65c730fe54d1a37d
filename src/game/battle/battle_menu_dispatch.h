// The battle menu's choices: command records, dispatch, list cursor memory and entry
// offsets. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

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
// A := the first button sequence the recorded pad words form, 0-7, else 0xFF.
void BMenuMatchInputSequence();
// A = a reel position: A := the reel's symbol at stop (A >> 4), X := 2 x stop.
void BMenuReelSymbol1();
void BMenuReelSymbol2();
void BMenuReelSymbol3();

// Writes the argument and the chosen targets into the command record being filled (the
// second choice's bytes +5 to +7 while 0x02007ABC is set); commands 1 and 8 spend their
// item on the first choice. Y = the record offset.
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

// X := offset of the item list entry under the cursor in the battle item list.
void BMenuItemCursorOffset();

// Drains the pending item ring into the battle item list.
void BMenuMergePendingItems();

// ---- pending item merge ------------------------------------------------------------------
// The merge as a host-side caller in the middle of a frame runs it: the emulated registers,
// flags, stack pointer and direct page 0x02000010-0x02000013 are as they were afterwards.
void BMenuMergePendingItemsFromHost();
// X := offset of the lowest free record of the battle item list and the carry clear; the
// carry set and X = 1440 when none is free. A = 0x00FF (16 bits).
void BMenuFindFreeItemRecord();
// X = offset of a battle item list record: wram::ItemIdProbe() := the record's 9-bit id. A's
// low byte, X and Y kept, A's high byte 0; N and Z from A's low byte.
void BMenuLoadItemIdProbe();

// Item and hand picks
// Y = party slot: the item list's confirm. Holds the entry under the cursor, swaps it with
// the held one, or moves it into a held hand (carry clear); carry set: use the entry.
void BMenuPickItemListEntry();
// The hand slots' confirm: holds a hand, swaps the two hands, releases the held one (carry
// set when it holds a usable item), or puts the held list entry into the confirmed hand.
void BMenuPickHandSlot();
// 0x02007AD6 = a list entry, 0x02007AD8 = 5 x party slot: the entry's item into that hand,
// the hand's old item back into the list; a failed check requests the refusal sound.
void BMenuPutHeldEntryInSecondHand();
void BMenuPutHeldEntryInFirstHand();
// The pair rule of the items at 0x02007B0C-0x02007B0F: carry set = refused; allowed marks
// the party slot's equipment changed. X kept.
void BMenuCheckHandPair();
// Word 0x02000040 = a 9-bit item id: carry clear with X = its first record; carry set when
// none has it or the id byte is 0xFF.
void BMenuFindItemRecord();
// 0x0200002C := A := the bit of the party slot 0x0200629D. X kept.
void BMenuLoadMemberBit();
// The item list's four visible rows redrawn from its scroll top (state 49); Y = party slot.
void BMenuRequestItemListRedraw();
// X := 5 x party slot (A's high byte must be 0).
void BMenuHandRecordOffset();
// The hand row redrawn and sent, then BMenuResumeHandSlots.
void BMenuRedrawHandArea();
// The item list redrawn through state 49, then the hand slots (state 12) again.
void BMenuResumeHandSlots();
}  // extern "C"

namespace wram {
// Port-side words outside the emulated map, reached by raw address: the 9-bit item id the
// merge looks for and, in the word after it, the id of the block record under test (low
// byte id bits 0-7, high byte id bit 8).
inline uint32_t ItemIdKey() {
    static const uint32_t words = EmuArenaAlloc(4, 2);
    return words;
}
inline uint32_t ItemIdProbe() { return ItemIdKey() + 2; }
}  // namespace wram
