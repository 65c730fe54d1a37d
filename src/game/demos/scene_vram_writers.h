// Word-by-word writers of the scenes' set-up routines into emulated video memory through
// the video-memory data port. Translated routines: Y = the video-memory word address;
// the source long pointer at 0x020000E7-0x020000E9, the byte count at 0x020000EB and (for
// background memory) the value added to every word at 0x020000ED. Both write whole words
// while the index is below the count (0 writes nothing) and return with Y = the index
// they stopped at.
#pragma once

#include <cstdint>

extern "C" {
// Into background video memory, each word plus the addend (16-bit sum).
void SceneWriteVramWords();
// Into the sprite part of video memory, relative to the sprite window; nothing added.
void SceneWriteObjVramWords();
}

// The writers with their operands set first: `bytes` from bank:offset to the word address.
void SceneWriteVramBlock(uint32_t bank, uint32_t offset, uint32_t bytes, uint32_t vramWord, uint32_t addend);
void SceneWriteObjVramBlock(uint32_t bank, uint32_t offset, uint32_t bytes, uint32_t vramWord);
