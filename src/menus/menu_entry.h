// The menu system as the machine's menu-mode entry and the host frame reach it.
#pragma once

#include <cstdint>

extern "C" {
// Makes the buffer one free block of the menu heap (blocks left from before are
// forgotten). A buffer too small for one block header leaves the heap empty.
void MenuHeapInit(void* buffer, uint32_t bytes);
// First fit over the heap's blocks in address order; the request is rounded up to a
// multiple of 4. Null when no free block can hold it (nothing changes).
void* MenuHeapAlloc(uint32_t bytes);
// Frees the block whose payload is given and merges it with free neighbours. A pointer
// that is not the payload of a used block of the heap is ignored (with a message).
void MenuHeapFree(void* payload);
// Unpacks handheld-format data at `source` into `destination`: 1 when the source is an
// LZ77 stream (first byte 0x10-0x1F) decoded whole, 0 otherwise. Kinds this system has
// no decoder for (Huffman, run-length, difference filters) answer 0 and write nothing.
// Both pointers must lie in the emulated memory arena: the source is read no further
// than its storage, the destination written no further than its storage (palette and
// video memory stay in their region).
int MenuDecompress(void* destination, const void* source);
// A heap block holding the unpacked data of an LZ77 source, or null: for data that is
// not compressed (the caller then uses it as it is), for a kind without a decoder, when
// the heap cannot hold the unpacked size (nothing is decoded) and for a damaged stream.
void* MenuDecompressToHeap(const void* source);
// The menu system: reads the menu request from work RAM, runs the menus from the first
// menu of its type, writes the result. A request type above 15 runs no menu and answers
// 0. Answers 0.
int MenuRun();
// Runs menus by id from the first (request word = id << 16 | operand) until a menu
// answers an id outside 1-28.
void MenuDispatch(int firstId, int operand);
}

extern "C" {
// One byte per menu that forces its touch version whatever MenuUseTouchUi says: main,
// item, config (id 8), special, save of id 19, save of ids 10 and 25, save of ids 9 and
// 20, equip, status, phantom beast, party. All 1; nothing writes them.
extern uint8_t MenuTouchUiByMenu[11];
}
