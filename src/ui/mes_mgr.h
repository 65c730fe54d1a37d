// The message manager: the process-wide owner of the message texts. It hashes the 8838
// labels for lookup by name, keeps up to 512 live messages behind integer handles
// (dropping the 128 least recently used when full) and offers the plain C interface
// through which layouts, screens, menus and game code reach every text.
//
// Entry points answer -0x10000 (null for strings; nothing for those without a result)
// when the manager does not exist. Handles run 1 to 0xFFFFFE, then wrap to 0, skipping
// handles still live; a holder must expect its handle to be dropped (0xFFF00000).
#pragma once

#include <cstdint>

inline constexpr int kUiMesNoManager = -0x10000;
inline constexpr int kUiMesUnknownHandle = static_cast<int>(0xFFF00000u);
inline constexpr int kUiMesDrawUnknownHandle = static_cast<int>(0xFFD00000u);
inline constexpr int kUiMesUnknownLabel = static_cast<int>(0xFFC00000u);
inline constexpr int kUiMesMaxLive = 512;
inline constexpr int kUiMesDropBatch = 128;
inline constexpr char kUiMesNotFoundLabel[] = "Not Found Label";

extern "C" {
// Creates the message manager singleton (game init, right after UiMgrInit).
void UiMesMgrInit();
// Deletes the message manager singleton (shut-down, before UiMgrShutdown).
void UiMesMgrShutdown();
// Uploads the icon pictures as textures (machine reset, once the GL context exists).
void UiMesUploadIcons();

// ---- lookups ----
// Label index of a text id through the game (flag 0) or menu (flag 1) id table; an id not
// in the table is its own label index when 0..8837; -1 otherwise.
int UiMesRemapId(int id, int flag);
const char* UiMesLabelById(int id, int flag);
const char* UiMesLabelByIndex(int index);
// 0 when `name` is a layout text name ("MES" ..., at least 7 characters) whose label
// exists, else 0xFFC00000.
int UiMesCheckLabel(const char* name);
int UiMesLanguage();
const uint8_t* UiMesGetTextBlock();

// ---- live messages: creators answer the new handle ----
int UiMesCreateByIndex(int index);
int UiMesCreateById(int id);
int UiMesCreateByLabel(const char* name);
int UiMesCreateByLabelText(const char* name, const char* text);
int UiMesCreateByLabelValue(const char* name, int index);

// ---- operations on a handle: 0, or 0xFFF00000 for an unknown handle ----
int UiMesDestroy(int handle);
int UiMesPushTextArg(int handle, const char* text);
int UiMesPushMessageArg(int handle, int index);
int UiMesClearArgs(int handle);
int UiMesSetColour(int handle, int colour);  // 0xAARRGGBB
// Draws with the top-left at logical (x, y); 0, or 0xFFD00000 for an unknown handle.
int UiMesDrawAt(int handle, int x, int y, int z);
// The strip draw when the strip has a size and no colour component is negative, else
// as UiMesDrawAt; font size -1: the message's own.
int UiMesDrawEx(int handle, int x, int y, int z, int stripX, int stripY, int stripWidth, int stripHeight, float red,
                float green, float blue, float alpha, int fontSize);
// Sets the message's font size from its label (draws nothing).
int UiMesDraw(int handle);
int UiMesGetSize(int handle, int* width, int* height);
int UiMesGetSizeEx(int handle, int* width, int* height, int fontSize);

// ---- plain text through the default message ----
// The text of a label index with escapes and arguments resolved and line breaks
// dropped, at most `size` bytes with the terminating zero.
void UiMesGetText(int index, char* buffer, int size);
void UiMesGetTextLines(int index, char* buffer, int size);
void UiMesGetTextLine(int index, char* buffer, int size, int line);
// How many texts were made for a label that the message data does not know ("Not Found
// Label") since the start.
unsigned long UiMesNotFoundLabels();
}

class cSpMessage;

// Re-reads the labels after the message data changed (the data module calls it).
void UiMesMgrRehashLabels();
// The live record count and the text object of a handle (null when unknown; no use is
// counted), for tests and tools.
int UiMesLiveCount();
cSpMessage* UiMesPeekMessage(int handle);
// The label index of a label (exact match), -1 when unknown or without a manager.
int UiMesFindLabel(const char* label);
// Sets the handle counter (the last handle given), for tests of the wrap.
void UiMesSetHandleCounter(uint32_t value);
