// The field objects' sprites: the frame that rebuilds the objects' part of the game's
// sprite table, the bindings of its entries to rectangles of the objects' character and
// mount sheets, and the upload of the game's own object tiles.
//
// Entries are named either by number n (0-127) or by their address 0x02000300 + 4n in the
// sprite table; a binding number is the entry number.
#pragma once

#include <cstdint>

// The object being drawn, set by each draw routine.
struct ObjectDrawContextRecord {
    uint16_t recordOffset;  // also in work RAM 0x020000DA
    uint16_t index;         // record offset / 41: sheet slot 18 + index, mount slot 66 + index
    uint8_t pose;           // displayed pose (+15)
    uint8_t sheet;          // character picture number (+18)
};

// One row of the game's sprite tile sources: the sheet's tile graphics at ROM bank
// `bank` (0x80-0xFF), 16-bit offset `offset` (a multiple of 32).
struct SpriteTileSource {
    uint16_t sheet;
    uint8_t bank;
    uint16_t offset;
};

// One row of the game's pose tiles: for pose `pose` (0-63) the byte offsets (multiples of
// 32) of its six tiles from the sheet's tile source, in the order upper-left top,
// upper-right top, upper-left bottom, upper-right bottom, lower-left, lower-right.
struct PoseTiles {
    uint16_t pose;
    uint16_t offsets[6];
};

inline constexpr uint32_t kObjectSheetSlotBase = 18;
inline constexpr uint32_t kObjectMountSlotBase = 66;
inline constexpr uint32_t kSpriteTileSheetCount = 165;  // sheets 0-164
inline constexpr uint32_t kPoseTileCount = 64;
// The first tile of object VRAM slot n (0-23): four slots of four tiles a row, the rows 32
// tiles apart.
inline constexpr uint8_t kVramSlotTileTable[24] = {0,  4,  8,   12,  32,  36,  40,  44,  64,  68,  72,  76,
                                                   96, 100, 104, 108, 128, 132, 136, 140, 160, 164, 168, 172};

extern "C" {
extern ObjectDrawContextRecord ObjectDrawContext;

// ---- the frame --------------------------------------------------------------------------
// Once a field frame: the table cleared, the pose latch of this frame's upload group, the
// band counters, one draw routine per listed active object, then the leader's re-layering.
void NFldDrawObjectSprites();
void NFldMoveLeaderSprite();
// Y = band offset k; bit 8 of the x word at 0x0200002A into the normal band's upper or
// lower high table.
void NFldSetUpperXHigh();
void NFldSetLowerXHigh();
// 1 for sheet 17 drawn as a large mount (+1 AND 0x60 = 0x20) on map 14.
int NFldUsesMap14Sheet17(uint32_t recordOffset);
// The draw routines the frame chooses from (Y = record offset).
void NFldDrawStandardSprite();
void NFldDrawAnimatedSprite();
void NFldDrawLargeMountSprite();
void NFldDrawQuarterMountSprite();
void NFldDrawWholeMountSprite();
// Placements of the standard and animated routines, one per band: the next band offset
// from the top down (a full band drops the placement), the entries, their bindings and
// the x-bit-8 flags. The character form reads the scratch words 0x0200001A (upper tile and
// attribute) and 0x0200001C (lower); the animated form X = record offset, 0x0200001A/1B.
void NFldPlaceCharacterNormal(int x, int upperY, int lowerY);
void NFldPlaceCharacterFront(int x, int upperY, int lowerY);
void NFldPlaceCharacterBack(int x, int upperY, int lowerY);
void NFldPlaceAnimatedNormal(int x, int y);
void NFldPlaceAnimatedFront(int x, int y);
void NFldPlaceAnimatedBack(int x, int y);

// ---- bindings ----------------------------------------------------------------------------
void NFldBindPoseCell(int entry, int slot, int code, int u, int v, int w, int h, int sheet);
void NFldBindPoseCellOwned(uint32_t address, int slot, int code, int u, int v, int w, int h, int sheet, int upper);
void NFldBindGridCell(uint32_t address, int slot, int code, int dx, int dy, int u, int v, int w, int h, int cellWidth,
                      int cellHeight);
void NFldBindMountQuarter(uint32_t address, int slot, int index, int u, int v, int w, int h);
void NFldBindMountCell(uint32_t address, int slot, int code, int u, int v, int w, int h);
void NFldUnbindEntry(uint32_t address);
void NFldCopyEntryBinding(uint32_t from, uint32_t to);
// The one or two entries of a character sprite, by the sheet's composition row.
void NFldBindObjectImage(uint32_t upper, uint32_t lower, int slot, int code, int sheet);
// The pose's cell of a character sheet (255: none); tables A, S and B with their changes.
int NFldPoseCell(int sheet, int pose);

// ---- tile upload -------------------------------------------------------------------------
// Refreshes the game's tiles of the six object VRAM slots of this frame's group.
void NFldUploadObjectSprites();
// The rows of the sprite tile-source and pose-tile tables (SpriteTileSourceTable,
// PoseTileTable) beyond those built in come from the game data. Rows are checked (sheet
// below 165, bank 0x80-0xFF, offsets multiples of 32; pose below 64); a bad row refuses the
// whole call, which answers 0 and changes nothing. A row given replaces the sheet's or
// pose's row; the others stay.
int NFldRegisterSpriteTileSources(const SpriteTileSource* rows, int count);
int NFldRegisterPoseTiles(const PoseTiles* rows, int count);
// Back to the built-in rows only (tests).
void NFldResetSpriteTileTables();
}
