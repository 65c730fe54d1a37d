// Pieces shared by the strip builders, the whole-map refreshes and the tile blocks of the
// three background layers (k = 0, 1, 2 for layers 1 to 3).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace fld {

inline constexpr uint32_t kAxisX = 0;
inline constexpr uint32_t kAxisY = 1;

uint8_t LayerTileX(uint32_t k);
uint8_t LayerTileY(uint32_t k);
// True when the axis's scroll speed plus extra speed is negative (16 bits): the new cells
// come in at the left or top edge (tile position - 7), else at tile position + 8.
bool LayerScrollsBack(uint32_t k, uint32_t axis);
// The builders' zero-page work: column at 0x0200002A, row byte at 0x0200002B and the copy
// of both that the cell reads point through.
void SetWorkColumn(uint8_t c);
void SetWorkCell(uint8_t c, uint8_t rowByte);
// The metatile cells of layers 1 and 2, read (dp) through data bank 0x7F: the bank is set
// and resolved through the operand service once, from the pointer the routine has put at
// 0x0200002D, and left 0 when the reader goes. A cell is then at column c, row byte r of
// that bank.
class MetatileCells {
public:
    MetatileCells();
    ~MetatileCells();
    MetatileCells(const MetatileCells&) = delete;
    MetatileCells& operator=(const MetatileCells&) = delete;
    uint8_t operator()(uint8_t c, uint8_t rowByte) const {
        return EmuMapRead8(region_ | static_cast<uint32_t>(rowByte) << 8 | c);
    }

private:
    uint32_t region_;
};
// Quadrant q (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) of metatile m.
uint16_t QuadrantWord(uint32_t tables, uint32_t q, uint8_t m);
// Metatile m's four tile words as two pairs 0x40 bytes apart: quadrant 0 with `pairedWith`
// at `at`, the other two at `at + 0x40` (a row strip or map image pairs 0 with 1, the top
// half; a column strip pairs 0 with 2, the left half).
void PutMetatileWords(uint32_t tables, uint8_t m, uint32_t at, uint32_t pairedWith);
uint8_t ReadLayer3Cell(uint8_t c, uint8_t r);
// The four tile words of a layer-3 cell, by quadrant position.
void ComposeLayer3Cell(uint8_t cell, uint16_t words[4]);
// True while the layer-3 row request must wait for a refresh image of layer 3.
bool Layer3RowHeld();

}  // namespace fld
