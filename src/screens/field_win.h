// The field message windows.
#pragma once

#include <cstdint>

extern "C" {
// Sets the page count and page index of the field-window system to 0.
void UiFieldWinResetPages();
// Advances the open field window to its next page (from the line buffers and page records).
void UiFieldWinNextPage();
// Shows the field-window frame screen once per page.
void UiFieldWinShowFrame();
// Shows the choice cursor animation once per page.
void UiFieldWinShowCursor();
// Loads face picture n and shows it when the current page has a face.
void UiFieldWinSetFace(int n);
// The choice of a tap in progress on the open field window, or -1.
int UiFieldWinPeekChoice();
// The choice of the last finished tap on the open field window, or -1.
int UiFieldWinTakeChoice();
// Closes the open field window, destroys every cached field-window screen, forgets the
// current type and resets tap group 0.
void UiFieldWinCloseAll();
// Closes the open field message window.
void UiFieldWinClose();
// Creates the field message window screen of type 0-14 once (kept per type); does
// nothing while that type's screen is alive. Type 7 is the 3-line window.
void UiFieldWinCreate(int type);
}

extern "C" {
// The field message's page list, then the window type of the current page and its texts.
void UiFieldWinBegin(int message);
void UiFieldWinSetupPage();
void UiFieldWinFillPage();
// The choice tap sounds of the open field window (silenced for a few messages).
void UiFieldWinSetChoiceTapSounds();
}
