// Battle graphics commands: what the display commands share with the battle menu.
#pragma once

extern "C" {
// Sends a block to video memory one piece of at most 1024 bytes a battle frame: byte
// count from the direct-page word 0x02000010, source X in bank A, VRAM word address Y.
// Returns when the block is sent.
void BGfxQueueVramTransfer();
// X = value, byte 0x02000068 = the zero glyph: the thousands, hundreds, tens and units as
// glyphs into 0x02000069-0x0200006C (the thousands not limited to 9).
void BGfxNumberToDigits();
// A (8-bit, high byte 0) = display command; display script pointer (0x02000076) on the
// 4-byte command, action record pointer (0x02000078) on the queue record: runs it.
void BGfxRunDisplayCommand();
// The battle text buffer filled with the other blank tile word.
void BGfxClearTextBufferB();
// The 1216-byte battle text buffer to VRAM word address 0x6000.
void BGfxUploadTextBuffer();
// Sends one piece (at most 1024 bytes) of the queued VRAM block when its request is set.
void BGfxServeVramTransfer();
// The eight wave tables of 32 words at 0x0200E794, amplitude 2k for table k.
void BGfxBuildWaveTables();
// The six monster slots' pictures (re)loaded: palette numbers, sizes and texture slots.
void BGfxLoadMonsterImages();
}
