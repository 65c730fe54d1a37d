// The party leader's step decisions: the rules for cutting a corner with one diagonal step.
//
// Direction codes: 0 none, 1 up, 2 right, 3 down, 4 left, 5 up-right, 6 down-right,
// 7 down-left, 8 up-left.
#pragma once

#include <cstdint>

namespace obj {
// By direction code 0-8: the index in the leader's neighbour tiles of the cell one step away.
inline constexpr uint8_t kStepNeighbourIndex[9] = {7, 4, 8, 10, 6, 5, 11, 9, 3};
// By direction code 1-8 (0 unused): the exit bits of a tile's second property byte that a
// step in that direction leaves through (0x01 right, 0x02 left, 0x04 down, 0x08 up).
inline constexpr uint8_t kStepExitMask[9] = {0x00, 0x08, 0x01, 0x04, 0x02, 0x09, 0x05, 0x06, 0x0A};

// A cell of a map where no diagonal step may end.
struct NoDiagonalCell {
    uint16_t map;  // map number AND 0x1FF
    uint8_t column;
    uint8_t row;
};
// Whether (map AND 0x1FF, column, row) is one of those cells.
bool IsNoDiagonalCell(uint16_t map, uint8_t column, uint8_t row);
}  // namespace obj

extern "C" {
// 1 when the tile one step away in direction `position` (1-8) may be left in direction
// `direction` (1-8): its second property byte has every exit bit of that direction.
int ObjCanLeaveNeighbour(int position, int direction);
// 0 when a diagonal step may not end on the leader's tile moved by (dx, dy) on this map.
int ObjIsDiagonalAllowedAt(int dx, int dy);
// 1 when an event trigger lies on the leader's tile moved by (dx, dy), the leader standing
// exactly on a tile under player control with no event running. Keeps Y, the register
// widths and the data bank; returns with A = 0.
int ObjHasTriggerAt(int dx, int dy);
}
