// The ending scenes' graphics routines: mode-7 map blocks, the sprite tile block, the
// 2-bit tile expansion, the block of the streamed map, and the sine lookup.
// Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The expansion's index list (64 tile numbers) in the ROM image.
inline constexpr uint32_t kEndTileIndexList = 0x08701041;

extern "C" {
// The 8 blocks of layout table 4 from 0x0200FC1A, table 3 from 0x0201041A, table 1 from
// 0x02012CFA into the mode-7 map buffer.
void EndDrawMode7BlocksA();
void EndDrawMode7BlocksB();
void EndDrawMode7BlocksC();
// The 0x580 bytes of sprite tiles at 0x0200D7BA converted in place and written to the
// sprite part of VRAM from word 0x6C00.
void EndLoadSpriteTileBlock();
// A = the entry A AND 0xFF of the sine table (signed 16-bit).
void EndSine();
// 64 tiles at 0x0200C400: for tile n, the 16 bytes of 2-bit tile (index list byte n)
// at 0x0200C000, then 16 zero bytes.
void EndExpandTwoBitTiles();
// The source pointer 0x020000E7-0x020000E9 to 0x7E:C000.
void EndSetTileSourceC000();
// Entries 0x8010-0x8015 and 0x8030-0x8035 into the streamed map at offsets 0x5A0, 0x5E0.
void EndDrawStreamedBlock();
// Word 0x020000E0 = first value, pointer 0x020000EB-0x020000ED = map base, word
// 0x020000E7 = end offset, Y = start offset: value, value + 1, ... at every second byte
// while Y is below the end offset (an end at or below the start writes nothing).
void EndFillMapRun();
}
