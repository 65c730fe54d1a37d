// The message manager.
#pragma once

#include <cstdint>

extern "C" {
// Creates the message manager singleton (game init, right after UiMgrInit).
void UiMesMgrInit();
// Deletes the message manager singleton (shut-down, before UiMgrShutdown).
void UiMesMgrShutdown();
void UiMesMgrReloadTextures();
// Writes the plain text of a message (escapes and arguments expanded, line breaks
// dropped) into the buffer, at most `size` bytes; nothing without a message manager.
void UiMesGetText(int id, char* buffer, int size);
// The label string of a message id, remapped through one of two tables by the flag;
// null when out of range or without a message manager.
const char* UiMesLabelById(int id, int table);

// Live messages of the layout texts. Creators answer the new handle; the handle
// operations answer 0, 0xFFF00000 for an unknown handle; all answer -0x10000 without a
// message manager.
// 0 when `name` is a layout text name ("MES" + anchor + "_" + label) whose label exists.
int UiMesCheckLabel(const char* name);
int UiMesCreateByLabel(const char* name);
int UiMesCreateByLabelText(const char* name, const char* text);
int UiMesCreateByLabelValue(const char* name, int index);
int UiMesDestroy(int handle);
int UiMesPushTextArg(int handle, const char* text);
int UiMesPushMessageArg(int handle, int index);
int UiMesClearArgs(int handle);
int UiMesSetColour(int handle, int colour);  // 0xAARRGGBB
int UiMesGetSize(int handle, int* width, int* height);
// Draws the message with its top-left at logical (x, y) and depth z in its current
// colour: 0, or 0xFFD00000 for an unknown handle.
int UiMesDrawAt(int handle, int x, int y, int z);
// Sets the message's font size from its label; draws nothing.
int UiMesDraw(int handle);
}

extern "C" {
// Live messages of the port's own layers (the opening credits). Creators answer the new
// handle; the others answer 0, or a negative code when the manager or handle is missing.
int UiMesCreateById(int id);
int UiMesCreateByIndex(int index);
// Measures a message at a size value; width and height become 0 for an unknown handle.
int UiMesGetSizeEx(int handle, int* width, int* height, int size);
// Draws a message at (x, y) in the colour given (0..1 each); with a positive source
// width and height and no negative colour component only that rectangle of the
// rendered text, else the whole message.
int UiMesDrawEx(int handle, int x, int y, int one, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                float red, float green, float blue, float alpha, int size);
}
