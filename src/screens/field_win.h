// The field message windows.
#pragma once

#include <cstdint>

extern "C" {
// Sets the page count and page index of the field-window system to 0.
void UiFieldWinResetPages();
// Closes the open field window, destroys every cached field-window screen, forgets the
// current type and resets tap group 0.
void UiFieldWinCloseAll();
}
