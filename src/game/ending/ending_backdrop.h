// The ending's backdrop graphics: the unpack buffer, the sprite and background tile
// uploads, the mode-7 map build from the layout tables, the backdrop set-ups and the
// high-resolution floor pictures. Translated routines: registers and work RAM in and out.
#pragma once

#include <cstdint>

// The one place every packed block of the ending unpacks to, and its room: the saved
// work block at 0x02014000 and the staging areas lie behind it.
inline constexpr uint32_t kEndUnpackBuffer = 0x0200C000;
inline constexpr uint32_t kEndUnpackCapacity = 0x02014000 - kEndUnpackBuffer;
// The slot number scenes pass with a floor picture.
inline constexpr int kEndFloorPictureSlot = 160;

extern "C" {
// A = source bank, Y = source offset: the packed block unpacked to 0x7E:C000 (at most
// the buffer's room; a longer block is cut, with a message).
void EndUnpackToBuffer();
// The backdrop block (0xDF:7D5E) into the unpack buffer.
void EndUnpackBackdropBlock();
// The sprite-tile block rearranged and sent as 2-bit tiles to VRAM words 0x7000
// (0x0C00 bytes) and 0x7E00 (0x200 bytes from 0xF2:D818).
void EndLoadSpriteTiles();
// Words from the pointer at 0x020000E7 to the pointer at 0x020000EB while Y is below
// the length at 0x020000EF; an odd length is refused.
void EndCopyWords();
// Background tile set A (0x18E0 bytes at 0x0201141A) or B (0x0EE0 bytes at 0x0200ED3A)
// of the backdrop block to the tile staging area 0x02019800.
void EndLoadBackdropTilesA();
void EndLoadBackdropTilesB();
// Y = object video word address; the words of the source 0x020000E7-0x020000E9 (byte
// count 0x020000EB), each plus the word at 0x020000ED, through the sprite VRAM port,
// while the index is below the count; an odd count is refused.
void EndWriteObjectTiles();
// The backdrop block's first 0x17BA bytes converted to packed pixels and written to the
// object video word 0x6000.
void EndUploadObjectTiles();
// The block list pointer 0x020000F7-0x020000F9 to layout table 1 to 4 (0xF1:0904,
// 0xF1:0924, 0xF1:0944, 0xF1:0964).
void EndSelectMapTable1();
void EndSelectMapTable2();
void EndSelectMapTable3();
void EndSelectMapTable4();
// Y = block offset from the source base 0x020000F1-0x020000F3, 0x020000E7 = staging
// offset: 32 rows of 32 source bytes into the first byte of each staging cell.
void EndCopyMapBlock();
// The 8 blocks of the layout table at 0x020000F7 from the source base at 0x020000F1
// into the map staging buffer.
void EndBuildFloorMap();
// Table 3 from 0x0200DD3A, table 2 from 0x02012CFA, table 1 from 0x0200FC1A.
void EndBuildGrasslandMapHalf();
void EndBuildSeaMapHalf();
void EndBuildCloudMapHalf();
// The grassland's tile rows, 8-bit tiles and both map halves.
void EndUploadGrasslandMap();
// The backdrop set-ups of the floor shots.
void EndSetupGrasslandBackdrop();
void EndSetupSeaBackdropA();
void EndSetupSeaBackdropB();
void EndSetupCloudBackdrop();
void EndSetupCloudAirshipBackdrop();
void EndSetupAirshipBackdrop();
// Screen mode 17, the perspective floor (made once) with the picture, the floor layer on
// and the ending's floor-release flag set. The slot number is not used.
void EndShowFloorPicture(int slot, const char* path);
}

// A layout table selector and a source base, then the map build.
void EndBuildMapHalfFrom(void (*selectTable)(), uint32_t sourceBase);

// The floor pictures of the backdrops.
inline constexpr const char* kEndCloudPicture = "Graphic/Ending/EndCloud.png";
inline constexpr const char* kEndCloudAirshipPicture = "Graphic/Ending/EndCloudAirship.png";
inline constexpr const char* kEndSeaShipPicture = "Graphic/Ending/EndSeaShip.png";
inline constexpr const char* kEndGrasslandPicture = "Graphic/Ending/EndGrassland.png";
inline constexpr const char* kEndAirshipPicture = "Graphic/Ending/EndAirship.png";
