// A small field map for the party leader's tests, on top of FieldObjectWorld: a 16 x 16
// layer-1 map of lower-level floor with a set of tiles whose property bytes stand for the
// kinds the leader's rules tell apart (walls, the two levels, both levels, two-level
// bridges, stairs, doors, tiles that may be left only in some directions, tiles drawn in
// front), the leader standing on a tile under player control, and the game's ROM trigger
// list planted for one map.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "native/object_motion.h"
#include "support/field_objects.h"
#include "wram/field.h"
#include "wram/objects.h"

namespace leader_field {

// Tile numbers of the map and their property bytes.
enum Tile : uint8_t {
    kFloor = 0x01,        // lower level, every exit
    kUpper = 0x02,        // upper level
    kBoth = 0x03,         // belongs to both levels
    kBridge = 0x04,       // two-level tile: the upper level crosses above objects below
    kWall = 0x07,         // never entered
    kUpperFront = 0x08,   // lower level, the upper sprite half drawn in front
    kLowerFront = 0x09,   // lower level, the lower sprite half drawn in front
    kUpDownOnly = 0x0A,   // lower level, left only up or down
    kDoorA = 0x15,        // closed doors: walls with the door bit
    kDoorB = 0x17,
    kDoorWide = 0x1C,
    kFakeDoor = 0x1D,     // a tile set where 0x15 is no door is shown by its own tile number
    kStairFall = 0x30,    // stair falling to the right (down-right / up-left)
    kStairRise = 0x31,    // stair rising to the right (up-right / down-left)
    kStairTwoLevel = 0x32,
    kNoTile = 0xF7,
};

struct TileKind {
    uint8_t tile, first, second;
};
inline constexpr TileKind kTileKinds[] = {
    {kFloor, 0x01, 0x0F},      {kUpper, 0x02, 0x0F},     {kBoth, 0x03, 0x0F},       {kBridge, 0x04, 0x0F},
    {kWall, 0x07, 0x00},       {kUpperFront, 0x09, 0x0F}, {kLowerFront, 0x11, 0x0F}, {kUpDownOnly, 0x01, 0x0C},
    {kDoorA, 0x27, 0x00},      {kDoorB, 0x27, 0x00},     {kDoorWide, 0x27, 0x00},   {kFakeDoor, 0x07, 0x00},
    {kStairFall, 0x81, 0x0F},  {kStairRise, 0x41, 0x0F}, {kStairTwoLevel, 0xC4, 0x0F}, {kNoTile, 0xF7, 0x00},
};

inline constexpr uint32_t kTriggerTable = 0x085F5EF0;

class LeaderField {
public:
    LeaderField() { Reset(); }
    // The map and the leader anew, without the arena copy of a second world: zeroed work
    // and internal RAM as FieldObjectWorld starts, the tiles and the leader standing.
    static void Reset() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        EmuResetPortBridgeState();
        PendingReset();
        UiFlags = 0;
        for (uint32_t n = 0; n <= 48; ++n) EmuMapWrite16(wram::kObjectRecordOffsetTable + 2 * n, 41 * n);
        std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
        wram::kLayer0WidthMask.Set(0x0F);
        wram::kLayer0HeightMask.Set(0x0F);
        wram::kEventAddressHigh.Set(0xFA);
        wram::kCurrentParty.Set(1);
        wram::kFieldMapNumber.Set(1);
        for (int k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, obj::kNullRecord);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) FieldObjectWorld::SetTile(x, y, kFloor);
        for (const TileKind& k : kTileKinds) FieldObjectWorld::SetProperty(k.tile, k.first, k.second);
        FieldObjectWorld::List({0});
        Stand(8, 8);
        EmuMapWrite8(wram::kMaskFlagB2, 1);  // the lower level
        wram::kLeaderSpriteSlot.Set(0x00F8);
        ObjPendingPriorityChange = {-1, 0, 0, 0};
        ObjStepProbe = {0xFF, 0, 0};
        LeaderLastStepDirection = -1;
        ObjLeaderMaskMode = 0;
    }
    // The last cell NFldGetFacingTile found (column low, row high): a step's target, or
    // the faced tile that the talk reads.
    static uint32_t TargetCell() { return wram::kScratch1E.Get(); }
    ~LeaderField() {
        ObjPendingPriorityChange = {-1, 0, 0, 0};
        LeaderLastStepDirection = -1;
        ObjLeaderMaskMode = 0;
    }
    LeaderField(const LeaderField&) = delete;
    LeaderField& operator=(const LeaderField&) = delete;

    // The leader (object 0, list entry 0, the visited object) on tile (x, y) under player
    // control, with the tile bytes the field frame keeps and its surroundings read.
    static void Stand(uint8_t x, uint8_t y, uint8_t facing = 2) {
        FieldObjectWorld::Place(0, x, y, 0xC1, obj::kModePlayer);
        FieldObjectWorld::Set(0, obj::kFacing, facing);
        wram::kPartyTileX.Set(x);
        wram::kPartyTileY.Set(y);
        wram::kCurrentObject.Set(0);
        ObjReadLeaderNeighbourhood();
    }
    static void Put(uint8_t x, uint8_t y, uint8_t tile) {
        FieldObjectWorld::SetTile(x, y, tile);
        ObjReadLeaderNeighbourhood();
    }
    static uint8_t Level() { return EmuMapRead8(wram::kMaskFlagB2); }
    static void SetLevel(uint8_t v) { EmuMapWrite8(wram::kMaskFlagB2, v); }

    // Map m's ROM triggers from the table offset `at`: the directory entries m and m + 1.
    static void RomTriggers(uint16_t map, uint16_t at, std::initializer_list<std::array<uint8_t, 2>> cells) {
        uint16_t k = at;
        for (const auto& c : cells) {
            RomImageSandbox::At(kTriggerTable + k) = c[0];
            RomImageSandbox::At(kTriggerTable + k + 1) = c[1];
            k += 5;
        }
        RomImageSandbox::At(kTriggerTable + 2 * map) = at & 0xFF;
        RomImageSandbox::At(kTriggerTable + 2 * map + 1) = at >> 8;
        RomImageSandbox::At(kTriggerTable + 2 * map + 2) = k & 0xFF;
        RomImageSandbox::At(kTriggerTable + 2 * map + 3) = k >> 8;
    }

    // Every grid cell that holds a value, as (cell index, value).
    static std::vector<std::pair<uint32_t, uint8_t>> MarkedCells() {
        std::vector<std::pair<uint32_t, uint8_t>> out;
        for (uint32_t c = 0; c < wram::kObjectGridSize; ++c) {
            const uint8_t v = EmuMapRead8(wram::kObjectGrid + c);
            if (v != 0xFF) out.emplace_back(c, v);
        }
        return out;
    }

private:
    FieldObjectWorld world_;
};

}  // namespace leader_field
