// The rules for cutting a corner: a held diagonal becomes one diagonal step only where both
// corner tiles can be left towards the other side, no trigger lies on either straight
// neighbour (a diagonal must not jump over a trigger a straight path would step on), and
// the target is not one of the listed cells where a map refuses diagonal steps.
#include <algorithm>
#include <iterator>

#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/objects/leader_steps.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "wram/objects.h"

namespace {

// The game's trigger table: 16-bit offsets by map number (relative to the table), each
// map's entries of 5 bytes {column, row, script address} running to the next map's offset.
constexpr uint32_t kTriggerTable = 0x085F5EF0;
constexpr uint16_t kFirstMapWithoutTable = 0x19F;
constexpr uint32_t kTriggerEntryBytes = 5;

// Map 344 has the same coordinates as map 340 and refuses the same four cells.
constexpr obj::NoDiagonalCell kNoDiagonalCells[] = {
    {30, 63, 30}, {30, 64, 31}, {30, 114, 16}, {30, 115, 15},
    {33, 30, 11}, {33, 30, 12}, {33, 31, 11}, {33, 31, 12},
    {58, 96, 46}, {58, 97, 47}, {58, 99, 41}, {58, 99, 43}, {58, 99, 46}, {58, 100, 42}, {58, 100, 43},
    {58, 100, 47}, {58, 101, 42}, {58, 102, 43}, {58, 103, 42}, {58, 104, 42}, {58, 104, 43}, {58, 104, 47},
    {58, 105, 41}, {58, 105, 43}, {58, 105, 46}, {58, 107, 47}, {58, 108, 46},
    {74, 40, 26}, {74, 41, 25}, {74, 43, 23}, {74, 44, 24}, {74, 45, 23}, {74, 51, 36}, {74, 52, 37},
    {75, 40, 26}, {75, 41, 25}, {75, 43, 23}, {75, 44, 24}, {75, 45, 23}, {75, 51, 36}, {75, 52, 37},
    {81, 33, 12}, {81, 34, 13},
    {123, 5, 9}, {123, 6, 8}, {123, 7, 9}, {123, 9, 9}, {123, 10, 8}, {123, 11, 9}, {123, 45, 51},
    {123, 46, 50}, {123, 47, 51}, {123, 49, 51}, {123, 50, 50}, {123, 51, 51}, {123, 53, 51}, {123, 54, 50},
    {123, 55, 51},
    {169, 12, 34}, {169, 13, 33},
    {200, 9, 25}, {200, 10, 24},
    {206, 10, 40}, {206, 10, 44}, {206, 11, 39}, {206, 11, 43}, {206, 12, 40}, {206, 12, 44}, {206, 14, 40},
    {206, 14, 44}, {206, 15, 39}, {206, 15, 43}, {206, 16, 40}, {206, 16, 44},
    {208, 80, 17}, {208, 81, 16},
    {209, 112, 12}, {209, 113, 11},
    {217, 50, 43}, {217, 51, 42},
    {219, 30, 13}, {219, 31, 12}, {219, 32, 13},
    {234, 10, 40}, {234, 11, 39},
    {245, 3, 49}, {245, 4, 48}, {245, 10, 53}, {245, 10, 54}, {245, 11, 53}, {245, 11, 54}, {245, 15, 49},
    {245, 16, 48}, {245, 17, 48}, {245, 18, 49},
    {250, 111, 50}, {250, 112, 51}, {250, 113, 50},
    {252, 36, 51}, {252, 37, 52}, {252, 37, 53}, {252, 37, 56}, {252, 38, 55}, {252, 39, 56}, {252, 40, 55},
    {252, 41, 56},
    {269, 50, 15}, {269, 50, 16}, {269, 50, 29}, {269, 50, 30}, {269, 50, 43}, {269, 50, 44}, {269, 51, 15},
    {269, 51, 16}, {269, 51, 29}, {269, 51, 30}, {269, 51, 43}, {269, 51, 44}, {269, 52, 15}, {269, 52, 16},
    {269, 52, 29}, {269, 52, 30}, {269, 52, 43}, {269, 52, 44},
    {288, 42, 41}, {288, 43, 40}, {288, 44, 41}, {288, 46, 41}, {288, 47, 40}, {288, 48, 41},
    {305, 10, 14}, {305, 11, 13}, {305, 12, 14}, {305, 15, 18}, {305, 16, 17}, {305, 17, 18},
    {330, 17, 14}, {330, 18, 13}, {330, 18, 14}, {330, 19, 14},
    {340, 27, 10}, {340, 27, 11}, {340, 28, 10}, {340, 28, 11},
    {344, 27, 10}, {344, 27, 11}, {344, 28, 10}, {344, 28, 11},
    {410, 4, 22}, {410, 4, 23}, {410, 5, 21}, {410, 5, 22},
};

uint8_t Offset8(uint8_t base, int delta) { return static_cast<uint8_t>(base + delta); }

// The leader's tile moved by (dx, dy): column in the low byte, row in the high byte.
uint16_t TargetCell(int dx, int dy) {
    return static_cast<uint16_t>(Offset8(wram::kPartyTileX.Get(), dx) | Offset8(wram::kPartyTileY.Get(), dy) << 8);
}

bool LeaderStandsOnTile(uint32_t leader) {
    return (obj::Get8(leader, obj::kX) & 0x0F) == 0 && obj::Get8(leader, obj::kXFraction) == 0 &&
           (obj::Get8(leader, obj::kY) & 0x0F) == 0 && obj::Get8(leader, obj::kYFraction) == 0;
}

bool RomTriggerAt(uint16_t map, uint16_t cell) {
    if (map >= kFirstMapWithoutTable) return false;
    const uint32_t start = EmuMapRead16(kTriggerTable + 2u * map);
    const uint32_t end = EmuMapRead16(kTriggerTable + 2u * map + 2);
    // Only whole entries before the next map's offset: a directory whose entries do not end
    // exactly there, or ends before it starts, must not send the scan on through the image.
    for (uint32_t k = start; k + kTriggerEntryBytes <= end; k += kTriggerEntryBytes)
        if (EmuMapRead16(kTriggerTable + k) == cell) return true;
    return false;
}

}  // namespace

namespace obj {
bool IsNoDiagonalCell(uint16_t map, uint8_t column, uint8_t row) {
    const uint16_t key = map & 0x1FF;
    return std::any_of(std::begin(kNoDiagonalCells), std::end(kNoDiagonalCells), [&](const NoDiagonalCell& c) {
        return c.map == key && c.column == column && c.row == row;
    });
}
}  // namespace obj

extern "C" {

int ObjCanLeaveNeighbour(int position, int direction) {
    if (position < 0 || position > 8 || direction < 1 || direction > 8) return 0;
    const uint8_t tile = EmuMapRead8(wram::kLeaderNeighbourTiles + obj::kStepNeighbourIndex[position]);
    const uint8_t mask = obj::kStepExitMask[direction];
    return (EmuMapRead8(wram::kTileProperties2 + tile) & mask) == mask ? 1 : 0;
}

int ObjIsDiagonalAllowedAt(int dx, int dy) {
    const uint16_t cell = TargetCell(dx, dy);
    return obj::IsNoDiagonalCell(wram::kFieldMapNumber.Get(), cell & 0xFF, cell >> 8) ? 0 : 1;
}

int ObjHasTriggerAt(int dx, int dy) {
    EmuSetA(0);
    const uint16_t cell = TargetCell(dx, dy);
    const uint32_t leader = wram::kActiveLeader.Get();
    if (!LeaderStandsOnTile(leader) || !fld::EventIsIdle() || (obj::Get8(leader, obj::kControl) & 0x0F) != obj::kModePlayer)
        return 0;
    const uint16_t map = wram::kFieldMapNumber.Get();
    if (FldExtraTriggerListed(map, cell)) return 1;
    return RomTriggerAt(map, cell) ? 1 : 0;
}

}  // extern "C"
