// The field engine: the game's top loop.
#pragma once

#include <cstdint>

extern "C" {
void FldRunGame();
// Copy work RAM 0x02000000-0x020000FF to its backup at 0x02001200, and back.
void FldSaveZeroPage();
void FldRestoreZeroPage();
// The party bytes of the character objects 0-15 into the character party bytes at
// 0x02001850 (keeping their bits 3-4), and back.
void FldStorePartyBytes();
void FldLoadPartyBytes();
}
