// The message manager.
#pragma once

#include <cstdint>

extern "C" {
void UiMesMgrReloadTextures();
// Writes the plain text of a message (escapes and arguments expanded, line breaks
// dropped) into the buffer, at most `size` bytes; nothing without a message manager.
void UiMesGetText(int id, char* buffer, int size);
}
