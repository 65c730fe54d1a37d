// Battle window geometry: which part of the window layer each lower screen line shows.
//
// The battle menu opens and closes its windows by changing the battle line tables: a line
// strip writes one value pair into a run of records of line table 1 or 2, a band
// exchange swaps a run of line table 3 with a prepared band. The window modes fill those
// requests and the frame update carries them out. The hide and restore pair puts the
// menu windows away around a battle message.
//
// All routines are translated routines without host arguments: their inputs and results
// are the emulated registers and work RAM, as each comment says.
#pragma once

extern "C" {

// ---- line tables -------------------------------------------------------------------------
// Start contents of the battle line tables; clears the 128 bytes at 0x02005F7E. A = 0.
void BMenuInitLineTables();
// Second values of band table A into the direct-page line table (records 0-59) and band
// table B records 4-51; 0x02007AD0 := 4. A = 0.
void BMenuRestoreWindowLineTable();
// The counterpart: 0x0060 into the direct-page table (all 64) and band table B records
// 4-51; 0x02007AD0 := 4. A = 0, X = 0, high byte of Y cleared.
void BMenuResetWindowLineTable();
// X = first value, Y = second value: line table 1 records 163-210. X = 0x34C.
void BMenuSetLowerLinePair();

// ---- strips and exchanges ----------------------------------------------------------------
// A (8 bits) = strip record 0-27; the low byte of direct page 0x10 picks the open (0) or
// close order. Fills the strip request but its flag, selecting line table 2. A = 0.
void BMenuSetUpScrollStrips();
// A (8 bits) = exchange record 0-10; order as above. Fills the exchange request but its
// flag.
void BMenuSetUpBandExchange();
// Per-frame steps: carry out a raised strip or exchange request unless a window
// transfer is pending.
void BMenuDrawScrollStrips();
void BMenuRunBandExchange();
// X = byte offset into the selected table: one strip of four records.
void BMenuWriteScrollStrip();

// ---- window modes ------------------------------------------------------------------------
void BMenuOpenCommandWindow();     // mode 3
void BMenuOpenReelWindow();        // mode 4
void BMenuCloseCommandWindow();    // mode 5
void BMenuCloseReelWindow();       // mode 6
void BMenuOpenListWindow();        // modes 7, 19, 21, 27, 29, 32
void BMenuCloseListWindow();       // modes 8, 12, 18, 20, 22, 28, 30, 33
void BMenuOpenShortWindow();       // mode 9
void BMenuCloseShortWindow();      // mode 10
void BMenuOpenMarkedListWindow();  // modes 11, 17
void BMenuOpenHeaderWindow();      // mode 13: the window above the three-column list
void BMenuCloseHeaderWindow();     // mode 14
void BMenuOpenLeftSideWindow();    // mode 23
void BMenuCloseSideWindow();       // modes 24, 26
void BMenuOpenRightSideWindow();   // mode 25
void BMenuOpenGaugeWindow();       // mode 37
void BMenuCloseGaugeWindow();      // mode 38
void BMenuPutMenuAway();           // mode 39: before a battle message
void BMenuBringMenuBack();         // mode 40: after it
void BMenuOpenBitListWindow();     // mode 43
void BMenuCloseBitListWindow();    // mode 44

// Copies the command window image into the window image buffer. A = 0.
void BMenuCopyCommandImage();
// A (8 bits) into bytes 0, 4, ..., 68 of the four attribute blocks. X = 0x48.
void BMenuSetBlockAttributes();
// The side and gauge windows' shared steps.
void BMenuSetUpSideWindowSteps();
void BMenuDrawLeftSideWindow();
void BMenuDrawRightSideWindow();
void BMenuDrawGaugeWindow();

// ---- windows around battle messages ------------------------------------------------------
void BMenuHideWindows();
void BMenuRestoreWindows();
void BMenuRestoreWindowsAndWait();
void BMenuReloadWindowGraphics();
void BMenuBlankWindowRows();
// Y = VRAM word address: sends the 128-byte blank row buffer there.
void BMenuSendBlankRow();

}  // extern "C"
