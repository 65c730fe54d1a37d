// Battle window geometry: the window-mode handlers that open and close the battle menu's
// windows through line strips, band exchanges and window images. Translated routines on
// the emulated machine, run by the window-mode handler as the work of their modes; each
// ends by leaving its wait mode at the head of the window-mode queue.
#pragma once

#include <cstdint>

extern "C" {
void BMenuOpenCommandWindow();     // mode 3
void BMenuCloseCommandWindow();    // mode 5
void BMenuOpenListWindow();        // modes 7, 19, 21, 27, 29, 32
void BMenuCloseListWindow();       // modes 8, 12, 18, 20, 22, 28, 30, 33
void BMenuOpenShortWindow();       // mode 9
void BMenuCloseShortWindow();      // mode 10
void BMenuOpenMarkedListWindow();  // modes 11, 17
void BMenuOpenLeftSideWindow();    // mode 23
void BMenuCloseSideWindow();       // modes 24, 26
void BMenuOpenRightSideWindow();   // mode 25
void BMenuOpenGaugeWindow();       // mode 37
void BMenuCloseGaugeWindow();      // mode 38
void BMenuOpenBitListWindow();     // mode 43
// Copies the command window image into the window image buffer. A = 0. Mode 31.
void BMenuCopyCommandImage();
}  // extern "C"

// The window work that runs inside the window-mode handler itself: modes 4 and 6 (reel
// window), 13 and 14 (window above the three-column list), 39 and 40 (menu put away for a
// message and back) and 44 (bit-list window closed).
void BMenuRunInlineWindowMode(uint32_t mode);
