// Battle window geometry: the window-mode handlers that open and close the battle menu's
// windows through line strips, band exchanges and window images. Translated routines on
// the emulated machine, run by the window-mode handler as the work of their modes; each
// ends by leaving its wait mode at the head of the window-mode queue.
#pragma once

extern "C" {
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
// Copies the command window image into the window image buffer. A = 0. Mode 31.
void BMenuCopyCommandImage();
}  // extern "C"
