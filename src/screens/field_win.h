// The field message windows.
#pragma once

#include <cstdint>

extern "C" {
// Sets the page count and page index of the field-window system to 0.
void UiFieldWinResetPages();
}
