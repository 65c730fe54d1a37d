// The battle frame loop: frame wait, display command entry, ready queue and frame update.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// ---- frame wait ----------------------------------------------------------------------------
// Runs one battle frame: latches, ends the emulated frame, the frame update, the menu's
// input, the ready member's menu, the window refresh, the member counters, the battle
// masks, the transition step and, unless the battle is held, the battle logic step. X and
// Y are the same on return; A's low byte holds the hold byte or the logic step's A.
void BGfxWaitFrame();
// As BGfxWaitFrame with the party figure latch, the party graphics step and the pending
// party effect, and without the transition step.
void BGfxWaitFrameFull();
// Every fourth frame one party slot's counter: the overlay number and its tile rows.
void BGfxUpdateMemberCounters();
// X = party slot: both counter tile rows of the slot from its counter byte (shown up to
// 99). A = 0, X = 2 x slot.
void BGfxDrawCounterTiles();
// The party and monster orientation masks, rebuilt.
void BGfxBuildBattleMasks();

// ---- frame update --------------------------------------------------------------------------
// The per-frame battle display update after the emulated frame has ended: sprites and
// tiles to the picture, figures, poses and looks, the row steps, one menu step, one
// pending sound, the counters, the shake and the pad. Keeps every register.
void BGfxFrameUpdate();

// ---- display mode entry ------------------------------------------------------------------
// The battle screen mode, the video and interrupt registers at their battle values, the
// direct page and the display's work area cleared, the display not busy. Data bank 0x7E,
// A = 0; X changed.
void BGfxEnterDisplayMode();

// ---- cursor memory across battles ---------------------------------------------------------
// Checks the four cursor save records (a damaged one reset), then gives each party slot the
// cursor bytes of the record its member owns. A, X and Y changed.
void BGfxRestoreCursorMemory();
// Record pointer at direct page 0x10: carry clear when its check byte matches, set when not.
void BGfxTestCursorSaveRecord();
// Record pointer at direct page 0x10: no cursor bytes, no owner, a matching check byte.
void BGfxResetCursorSaveRecord();
// A = identity byte, X = party slot (kept): the slot's cursor bytes from the lowest record
// that member owns; none: unchanged.
void BGfxLoadMemberCursorMemory();

// ---- ready queue and window refresh --------------------------------------------------------
// Compacts the ready queue and opens the head member's menu when nothing else is busy.
void BGfxOpenReadyMemberMenu();
// Renumbers the waiting members 0, 1, 2 ... in order; a repeated position is dropped.
void BGfxCompactReadyQueue();
// Byte 0x02000010 = position looked for, byte 0x02000012 = new value: the lowest member
// holding it gets the new value and the carry set; carry clear when none does.
void BGfxRenumberReadySlot();
// When the roster differs from what the name list shows and no menu is open, redraws the
// name list and waits a battle frame. A = 0 when nothing changed; A, X and Y are not kept.
void BGfxRedrawOnChange();
// The battle start record of the current battle, when it has one: events, flags, music.
void BGfxApplyBattleStartRecord();
// The redraw of BGfxRedrawOnChange without the comparison.
void BGfxRedrawNameList();
// The roster into the name list's shown copy.
void BGfxRefreshShownCopy();
// Draws window text 0, the name list.
void BGfxDrawNameListText();
// The four window regions into the window tile map and its transfer set up (the caller
// raises the transfer flag). A = 0.
void BGfxRefreshWindowRegions();

// ---- start record, stage rebuild, busy word ------------------------------------------------
// X = offset of the battle start record (24 x its index): its slot entries applied, by the
// members' identity or by slot position. X kept.
void BGfxApplyStartRecordSlots();
// After a background stage change: the party side of the battle screen rebuilt for the new
// stage, ending in the cursor memory restore. The battle stays held. A, X and Y changed.
void BGfxRebuildStageScreen();
// Non-zero while the battle graphics run a sequence (the results, a monster's dissolve);
// the touch command interface issues commands only while it is 0. Outside the emulated map.
extern uint32_t BattleGfxBusyWord;
// ---- display command entry ------------------------------------------------------------------
// The end sequence: the battle held, the background shaking, the menus closed, the cursor
// memory saved, the party faded out, the display's figure bytes cleared, the display idle.
void BGfxEndBattleDisplay();
// Empties the ready queue and waits battle frames until no member's menu is open.
void BGfxWaitMenusIdle();
// The four party slots' cursor memory into the checksummed save records for the next battle.
void BGfxSaveCursorMemory();
// Source word 0x02000014, destination word 0x02000010 (bank 0x7E): 24 bytes 4 apart copied.
void BGfxCopyCursorRecord();
// The same pointers: the byte at destination + 96 that brings the 24 source bytes to 0.
void BGfxStoreCursorCheckByte();
// Items the battle gained while their ring record was still taken wait outside the ring.
// The item merge calls this when it finds the ring drained: the waiting records go into the
// ring, oldest first, each where the queueing command would put it (write counter advanced),
// while the record there is empty. Carry set when any moved (the merge reads the ring again),
// clear when none waited. A, X, Y and the direct page are kept.
void BGfxDrainItemOverflow();
}  // extern "C"
