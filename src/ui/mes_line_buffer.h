// The native message window's line buffer and the text-texture build flag.
#pragma once

#include <cstdint>

extern "C" {
// Lets the next text-texture build of a message proceed (initially 1; a build clears it).
void UiSetTextTextureBuildFlag(int value);
// Starts a message in the native message window.
void UiMesLineBufferOpen(int id, int parameter1, int parameter2, bool flag, int option);
// Runs one step of the native message window; answers 1 while the message is still running.
int UiMesLineBufferUpdate(int mode);
// Resets the window's line buffer (4 lines of 128 characters, 6 extra lines, counters).
void UiMesLineBufferInit();
// Line n of the line buffer; a single space beyond the used lines.
const char* UiMesLineBufferGet(int n);
// Attribute of line n; 0 beyond the used lines.
int UiMesLineAttribute(int n);
// The window's line offset for its current state.
int UiMesLineOffset();
// Page record n of the open message (null beyond the records); *count (when not null)
// receives the number of records.
const uint8_t* UiMesPageRecordGet(int n, int* count);
// Sets the message window up (game start).
void UiMesWindowInit();
// Start and pen position of the window's text.
void UiMesWindowSetOrigin(int x, int y);
void UiMesWindowSetSize(int width, int height);
// Makes message `id` the window's current text.
void UiMesWindowSetMessage(int id);
// Closes the window's text.
void UiMesWindowClose();
// The window's state byte.
int UiMesWindowGetState();
// Lines typed on the current page.
int UiMesWindowGetLineCount();
}
