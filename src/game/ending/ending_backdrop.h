// The ending's backdrop graphics: map layout tables, the floor map build and the object
// tile writer. Translated routines: registers and work RAM in and out.
#pragma once

extern "C" {
// The block list pointer 0x020000F7-0x020000F9 to layout table 1, 3 or 4 (0xF1:0904,
// 0xF1:0944, 0xF1:0964).
void EndSelectMapTable1();
void EndSelectMapTable3();
void EndSelectMapTable4();
// The 8 blocks of the layout table at 0x020000F7 from the source base at 0x020000F1 into
// the mode-7 map buffer at 0x0201B800.
void EndBuildFloorMap();
// Y = object video word address; the words of the source 0x020000E7-0x020000E9 (byte
// count 0x020000EB), each plus the word at 0x020000ED, through the sprite VRAM port.
void EndWriteObjectTiles();
}
