// The leader under the pad: one table of step decisions (turning first, diagonals, the
// staircase walk, blocked sides), the stair steps and the level they give, the busy field,
// what a step starts and the cells the leader holds in the object grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "game/objects/object_pass.h"
#include "bridges/port_bridges.h"
#include "support/leader_field.h"
#include "native/object_motion.h"
#include "store/menu_game_data.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"

namespace leader_movement_test {

namespace {

using W = FieldObjectWorld;
using namespace leader_field;

constexpr uint16_t kRight = 0x0100, kLeft = 0x0200, kDown = 0x0400, kUp = 0x0800;

// Whether the movement took down UI request bits that Move() put up.
bool Cleared(uint32_t mask) { return (UiFlags & mask) == 0; }
// A step sets the leader's speed from its direction; standing leaves it at rest.
bool Stepped() {
    const uint32_t r = wram::kActiveLeader.Get();
    return obj::Get16(r, obj::kXSpeed) != 0 || obj::Get16(r, obj::kYSpeed) != 0;
}

// One call of the leader movement from rest. The cells around the leader that an earlier
// step reserved with its mark are freed first, as the object pass leaves a step's target
// after the step; its own cell and other objects' marks stay.
void Move(uint16_t pad, bool eightWay = false) {
    PendingReset();
    const uint32_t r = wram::kActiveLeader.Get();
    obj::Set16(r, obj::kXSpeed, 0);
    obj::Set16(r, obj::kYSpeed, 0);
    const int x = obj::Get16(r, obj::kX) >> 4, y = obj::Get16(r, obj::kY) >> 4;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && W::Grid((x + dx) & 0x0F, (y + dy) & 0x0F) == (r / 41) * 2)
                W::SetGrid((x + dx) & 0x0F, (y + dy) & 0x0F, 0xFF);
    // The menus' decoded movement option (bit 7 of the configuration byte at
    // 0x02001D4F, read while their game-data view exists): 1 is eight directions.
    const uint8_t config = EmuMapRead8(0x02001D4F);
    EmuMapWrite8(0x02001D4F, eightWay ? config | 0x80 : config & 0x7F);
    MenuGameData::Get();
    EmuMapWrite8(0x02001D4F, config);
    UiFlags = 0x03;  // the action bubble and the second blow icon up
    wram::kHeldButtons.Set(pad);
    ObjMoveLeader();
    MenuGameData::Release();
}

class LeaderMovement : public ::testing::Test, public LeaderField {};

TEST_F(LeaderMovement, StepDecisionsByPadOptionFacingAndBlockedSides) {
    enum Block { kNone = 0, kBlockUp = 1, kBlockRight = 2, kCornerUp = 4 };
    struct Case {
        const char* what;
        uint16_t pad;
        bool eightWay;
        uint8_t f0;
        int blocks;
        int last;
        // results
        uint8_t facing, pose, direction;
        bool step;
        int lastAfter, clear2;
    };
    const Case cases[] = {
        {"a new direction only turns", kRight, false, 2, kNone, -1, 1, 0x47, 0, false, -1, 1},
        {"the same direction steps", kRight, false, 1, kNone, -1, 1, 0x47, 2, true, 2, 1},
        {"turning first also with the option", kLeft, true, 2, kNone, -1, 3, 0x07, 0, false, -1, 1},
        {"up alone needs facing up whatever the option", kUp, true, 1, kNone, -1, 0, 0x04, 0, false, -1, 1},
        {"down alone steps when facing down", kDown, false, 2, kNone, -1, 2, 0x01, 3, true, 3, 1},
        {"no pad: no step", 0, false, 2, kNone, 3, 2, 0x00, 0, false, 3, 0},
        {"diagonal at once with the option", kRight | kUp, true, 2, kNone, -1, 1, 0x47, 5, true, 5, 1},
        {"diagonal with the option off when facing right", kRight | kUp, false, 1, kNone, -1, 1, 0x47, 5, true, 5, 1},
        {"down-left diagonal", kLeft | kDown, true, 0, kNone, -1, 3, 0x07, 7, true, 7, 1},
        {"refused corner: right after anything else", kRight | kUp, false, 1, kCornerUp, 1, 1, 0x47, 2, true, 2, 1},
        {"refused corner: up after right", kRight | kUp, false, 1, kCornerUp, 2, 0, 0x04, 1, true, 1, 1},
        {"refused corner with the option: up after right turns", kRight | kUp, true, 1, kCornerUp, 2, 0, 0x04, 0, false, 2, 1},
        {"right blocked, option off: up at once", kRight | kUp, false, 1, kBlockRight, -1, 0, 0x04, 1, true, 1, 1},
        {"right blocked, option on: turns up first", kRight | kUp, true, 1, kBlockRight, -1, 0, 0x04, 0, false, -1, 1},
        {"right blocked, option on, facing up: steps up", kRight | kUp, true, 0, kBlockRight, -1, 0, 0x04, 1, true, 1, 1},
        {"up blocked: right", kRight | kUp, false, 1, kBlockUp, 1, 1, 0x47, 2, true, 2, 1},
        {"both blocked: the attempt still counts", kRight | kUp, false, 1, kBlockUp | kBlockRight, -1, 1, 0x47, 0, false, 2, 0},
        {"right wins over left", kRight | kLeft, false, 1, kNone, -1, 1, 0x47, 2, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Stand(8, 8, c.f0);
        W::Set(0, obj::kPose, 0);
        if (c.blocks & kBlockUp) Put(8, 7, kWall);
        if (c.blocks & kBlockRight) Put(9, 8, kWall);
        if (c.blocks & kCornerUp) Put(8, 7, kUpDownOnly);  // the tile above cannot be left to the right
        LeaderLastStepDirection = c.last;
        const uint32_t stack = EmuValueStackIndex();
        wram::kCommandScratch.Set(0xFFFF);
        wram::kBrightness.Set(0xF0);  // full: the talk looks at the faced tile
        Move(c.pad, c.eightWay);
        EXPECT_EQ(EmuValueStackIndex(), stack) << "the value stack is balanced around the native calls";
        EXPECT_EQ(W::Get(0, obj::kFacing), c.facing);
        EXPECT_EQ(W::Get(0, obj::kPose), c.pose);
        EXPECT_EQ(W::Get(0, obj::kDirection), c.direction);
        EXPECT_EQ(Stepped(), c.step);
        EXPECT_EQ(LeaderLastStepDirection, c.lastAfter);
        EXPECT_EQ(Cleared(0x02), c.clear2 != 0);
        EXPECT_TRUE(Cleared(0x01));
        EXPECT_EQ(W::Get(0, obj::kBehaviour) & 1, 1);
        // The talk closes the movement by asking for the tile the leader faces (A = facing
        // + 1): the faced cell of the leader's tile is left as the step target scratch; the
        // treasure check (only when no step is taken) leaves it as its own scratch.
        const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
        const uint16_t faced = static_cast<uint16_t>((8 + dy[c.facing & 3]) << 8 | (8 + dx[c.facing & 3]));
        // A faced wall is a counter: the talk looks one cell further.
        const bool wall = (c.facing == 0 && (c.blocks & kBlockUp)) || (c.facing == 1 && (c.blocks & kBlockRight));
        const uint16_t looked = static_cast<uint16_t>(
            wall ? (8 + 2 * dy[c.facing & 3]) << 8 | (8 + 2 * dx[c.facing & 3]) : faced);
        EXPECT_EQ(TargetCell(), looked) << "the talk reads the faced tile last";
        if (c.step)
            EXPECT_NE(wram::kCommandScratch.Get(), faced);
        else
            EXPECT_EQ(wram::kCommandScratch.Get(), faced);
    }
}

TEST_F(LeaderMovement, RefusedCellOfTheMapAlternatesStraightSteps) {
    wram::kFieldMapNumber.Set(33);
    Stand(8, 8, 1);  // tile bytes as the field frame keeps them: (29, 12) on map 33
    wram::kPartyTileX.Set(29);
    wram::kPartyTileY.Set(12);
    LeaderLastStepDirection = 2;
    Move(kRight | kUp);
    EXPECT_EQ(W::Get(0, obj::kDirection), 1) << "(30, 11) refuses the diagonal: up after right";
    wram::kPartyTileX.Set(32);
    wram::kPartyTileY.Set(13);
    Stand(8, 8, 1);
    wram::kPartyTileX.Set(32);
    wram::kPartyTileY.Set(13);
    Move(kRight | kUp);
    EXPECT_EQ(W::Get(0, obj::kDirection), 5);
}

TEST_F(LeaderMovement, TriggerOnAStraightNeighbourKeepsTheStepsStraight) {
    wram::kFieldMapNumber.Set(7);
    RomTriggers(7, 0x20, {{8, 7}});  // above the leader
    Stand(8, 8, 1);
    wram::kPartyTileX.Set(8);
    wram::kPartyTileY.Set(8);
    LeaderLastStepDirection = 5;
    Move(kRight | kUp);
    EXPECT_EQ(W::Get(0, obj::kDirection), 2);
}

TEST_F(LeaderMovement, DiagonalProbesFromTheSideTileThenFromTheTileAcross) {
    // From the tile beside the leader (both levels) the lower bridge up-right is refused;
    // from the tile above (lower floor) it is allowed.
    for (uint8_t above : {uint8_t(kFloor), uint8_t(0x60)}) {
        SCOPED_TRACE(int(above));
        Reset();
        W::SetProperty(0x60, 0x03, 0x0F);
        W::SetProperty(0x61, 0x05, 0x0F);
        Put(9, 8, 0x60);
        Put(9, 7, 0x61);
        Put(8, 7, above);
        Stand(8, 8, 1);
        LeaderLastStepDirection = 1;
        Move(kRight | kUp, true);
        EXPECT_EQ(W::Get(0, obj::kDirection), above == kFloor ? 5 : 2);
    }
}

TEST_F(LeaderMovement, ClosedDoorOpensInsteadOfAStep) {
    struct Case {
        const char* what;
        uint16_t pad;
        bool eightWay, rightBlocked;
    };
    const Case cases[] = {
        {"up alone", kUp, false, false},
        {"a pair that chooses up", uint16_t(kUp | kRight), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        W::SetProperty(kDoorA, 0x21, 0x0F);  // a door the step test would let the leader enter
        Put(8, 7, kDoorA);
        if (c.rightBlocked) Put(9, 8, kWall);
        Stand(8, 8, 0);
        Move(c.pad, c.eightWay);
        EXPECT_EQ(EmuMapRead8(wram::kLayerMap0 + 8 + 256 * 7), 0x14) << "the open block";
        EXPECT_EQ(EmuMapRead8(wram::kLayerMap0 + 8 + 256 * 6), 0x04);
        EXPECT_FALSE(Stepped());
        EXPECT_EQ(W::Get(0, obj::kFacing), 0);
        EXPECT_EQ(W::Get(0, obj::kDirection), 0);
    }
}

TEST_F(LeaderMovement, StairStepsTakeTheDiagonalAndLevelOfTheStairWithoutTheGrid) {
    struct Case {
        const char* what;
        uint8_t own;
        uint16_t pad;
        int neighbourX, neighbourY;
        uint8_t neighbour;
        uint8_t direction;  // 0: no stair step
        uint8_t facing;
    };
    const Case cases[] = {
        {"falling stair, right: down-right", kStairFall, kRight, 9, 9, kStairFall, 6, 1},
        {"falling stair, left: up-left", kStairFall, kLeft, 7, 7, kStairFall, 8, 3},
        {"rising stair, right: up-right", kStairRise, kRight, 9, 7, kStairRise, 5, 1},
        {"rising stair, left: down-left", kStairRise, kLeft, 7, 9, kStairRise, 7, 3},
        {"falling stair without stair below-right", kStairFall, kRight, 9, 9, kFloor, 0, 1},
        {"stair onto no tile", kStairFall, kRight, 9, 9, kNoTile, 0, 1},
        {"up and down play no part", kStairFall, kUp, 9, 9, kStairFall, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Put(8, 8, c.own);
        Put(c.neighbourX, c.neighbourY, c.neighbour);
        Stand(8, 8, c.facing);
        W::SetGrid(c.neighbourX, c.neighbourY, 0x22);  // an object there does not matter
        wram::kStepFlag.Set(0);
        Move(c.pad);
        if (c.direction != 0) {
            EXPECT_EQ(W::Get(0, obj::kDirection), c.direction);
            EXPECT_EQ(wram::kLeaderStepDirection.Get(), c.direction);
            EXPECT_EQ(W::Get(0, obj::kSteps), 1);
            EXPECT_EQ(wram::kStepFlag.Get(), 1);
            EXPECT_TRUE(Stepped());
            EXPECT_NE(TargetCell(), uint32_t(c.neighbourX | c.neighbourY << 8))
                << "no step test: the stair's cell is never looked up";
            EXPECT_EQ(W::Grid(c.neighbourX, c.neighbourY), 0x22);
            EXPECT_EQ(W::Get(0, obj::kFacing), c.facing);
        } else {
            EXPECT_LT(W::Get(0, obj::kDirection), 5) << "no stair step";
        }
    }
    // The stair's level bits become the leader's level, unless they are 3 or the stair
    // has bit 2 (a two-level stair).
    constexpr uint8_t kOwnStair = 0x33;
    struct LevelCase {
        uint8_t first, before, after;
    };
    for (const LevelCase& l : {LevelCase{0x81, 2, 1}, LevelCase{0x82, 1, 2}, LevelCase{0x83, 1, 1},
                               LevelCase{0x80, 1, 0}, LevelCase{0x85, 0, 0}}) {
        SCOPED_TRACE(l.first);
        Reset();
        FieldObjectWorld::SetProperty(kOwnStair, l.first, 0x0F);
        Put(8, 8, kOwnStair);
        Put(9, 9, kStairFall);
        Stand(8, 8, 1);
        SetLevel(l.before);
        Move(kRight);
        EXPECT_EQ(W::Get(0, obj::kDirection), 6);
        EXPECT_EQ(Level(), l.after);
    }
}

TEST_F(LeaderMovement, BusyFieldKeepsTheLeaderStanding) {
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
        bool moves;
    };
    const Case cases[] = {
        {"entrance event", 0x02001EB9, 0x80, false},
        {"map load", 0x02000084, 1, false},
        {"main menu", 0x02000059, 1, false},
        {"party contact", 0x0200055E, 1, false},
        {"layer 1 redraw", 0x0200055A, 4, false},
        {"layer 2 redraw", 0x0200055B, 1, false},
        {"layer 3 state 6", 0x0200055C, 6, false},
        {"layer 1 held at 5", 0x0200055A, 5, true},
        {"layer 3 held at 5", 0x0200055C, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Stand(8, 8, 1);
        EmuMapWrite8(c.address, c.value);
        Move(kRight);
        EXPECT_EQ(Stepped(), c.moves);
        if (!c.moves) {
            EXPECT_FALSE(Cleared(0x02)) << "no turn test from the pre-checks";
        }
    }
}

TEST_F(LeaderMovement, AStepStartsItsBookkeeping) {
    Stand(8, 8, 1);
    wram::kCurrentParty.Set(1);
    wram::kStepFlag.Set(0);
    EmuMapWrite8(0x0200078E, 0x55);
    wram::kExitBlock.Set(1);
    EmuMapWrite8(wram::kStepCounter, 0xFF);
    wram::kEventFlags704.Set(0xFF);
    wram::kEventFlags432.Set(0xFF);
    wram::kEventFlags440.Set(0xFF);
    W::Set16(0, obj::kXSpeed, 0x1234);
    EmuMapWrite16(0x0200007D, 0x4321);
    wram::kFieldScrollLimitHighX.Set(0xFF);  // no limits: the view follows the leader's speed
    wram::kFieldScrollLimitHighY.Set(0xFF);
    Move(kRight);
    ASSERT_TRUE(Stepped());
    EXPECT_EQ(wram::kStepFlag.Get(), 1);
    EXPECT_EQ(EmuMapRead8(0x0200078E), 0);
    EXPECT_EQ(wram::kExitBlock.Get(), 0);
    EXPECT_EQ(EmuMapRead8(wram::kStepCounter), 0x00);
    EXPECT_EQ(EmuMapRead8(wram::kStepCounter + 1), 0x01);
    EXPECT_EQ(wram::kEventFlags704.Get(), 0x0F);
    EXPECT_EQ(wram::kEventFlags432.Get(), 0xDF);
    EXPECT_EQ(wram::kEventFlags440.Get(), 0x7F);
    EXPECT_EQ(W::Get(0, obj::kSteps), 1);
    EXPECT_EQ(EmuMapRead16(0x0200007D), 0) << "scroll speeds cleared before the step";
    EXPECT_EQ(W::Grid(9, 8), 0) << "the target cell is reserved";
    EXPECT_NE(W::Get16(0, obj::kXSpeed), 0);
    EXPECT_EQ(EmuMapRead16(wram::kLayerBaseSpeeds), W::Get16(0, obj::kXSpeed)) << "the view follows the step";
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
}

TEST_F(LeaderMovement, PadHidesOnTheListedCellsOnly) {
    struct Case {
        uint16_t map;
        uint8_t x, y, facing;
        uint16_t pad;
        int hidden;
    };
    const Case cases[] = {
        {0x12F, 7, 15, 2, kDown, 1},   {0x12F, 7, 15, 2, kRight, 0}, {0x7E, 25, 11, 0, kUp, 1},
        {0x7E, 29, 11, 0, kUp, 0},     {0x7E, 29, 10, 3, kLeft, 1},  {0x11F, 36, 27, 2, kDown, 1},
        {0x31F, 36, 27, 2, kDown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << " " << int(c.x) << "," << int(c.y));
        Reset();
        EmuResetPortBridgeState();
        wram::kFieldMapNumber.Set(c.map);
        const uint8_t facing = c.pad == kDown ? 2 : c.pad == kUp ? 0 : c.pad == kLeft ? 3 : 1;
        Stand(8, 8, facing);
        wram::kPartyTileX.Set(c.x);
        wram::kPartyTileY.Set(c.y);
        Move(c.pad);
        ASSERT_TRUE(Stepped());
        EXPECT_EQ(EmuIsVirtualPadSuppressed(), c.hidden);
    }
    // Every listed cell, left in its own facing.
    struct Cell {
        uint16_t map;
        uint8_t x, y, facing;
    };
    const Cell listed[] = {
        {0x106, 6, 12, 3},  {0x106, 10, 45, 1}, {0x106, 22, 52, 2}, {0x106, 23, 53, 3}, {0x106, 23, 54, 3},
        {0x107, 23, 17, 1}, {0x107, 23, 18, 1}, {0x107, 36, 43, 2}, {0x107, 37, 43, 2}, {0x107, 38, 43, 2},
        {0x11F, 36, 27, 2}, {0x12F, 7, 15, 2},  {0x12F, 12, 20, 0}, {0x14E, 6, 19, 2},  {0x14E, 7, 22, 0},
        {0x14E, 11, 51, 0}, {0x14E, 16, 41, 2}, {0x14E, 55, 23, 2}, {0x14E, 56, 29, 0}, {0x14E, 39, 44, 0},
        {0x14E, 34, 52, 0}, {0x7E, 21, 10, 1},  {0x7E, 22, 11, 0},  {0x7E, 23, 11, 0},  {0x7E, 24, 11, 0},
        {0x7E, 25, 11, 0},  {0x7E, 26, 11, 0},  {0x7E, 27, 11, 0},  {0x7E, 28, 11, 0},  {0x7E, 29, 10, 3},
    };
    const uint16_t padOf[4] = {kUp, kRight, kDown, kLeft};
    for (const Cell& c : listed) {
        SCOPED_TRACE(testing::Message() << c.map << " " << int(c.x) << "," << int(c.y));
        Reset();
        EmuResetPortBridgeState();
        wram::kFieldMapNumber.Set(c.map);
        Stand(8, 8, c.facing);
        wram::kPartyTileX.Set(c.x);
        wram::kPartyTileY.Set(c.y);
        Move(padOf[c.facing]);
        ASSERT_TRUE(Stepped());
        EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    }
    EmuResetPortBridgeState();
}

TEST_F(LeaderMovement, StepMarkGoesToTheLeadersOwnRecord) {
    // Character 3 leads; character 0 walks a script of its own.
    W::List({W::Offset(3)});
    W::Place(3, 8, 8, 0xC1, obj::kModePlayer);
    W::Set(3, obj::kFacing, 1);
    wram::kCurrentObject.Set(W::Offset(3));
    W::Place(0, 2, 2, 0xC1, obj::kModeScript);
    W::Set(0, obj::kSteps, 5);
    ObjReadLeaderNeighbourhood();
    Move(kRight);
    ASSERT_TRUE(Stepped());
    EXPECT_EQ(W::Get(3, obj::kSteps), 1);
    EXPECT_EQ(W::Get(0, obj::kSteps), 5) << "character 0's script steps are left alone";
    Move(0);
    EXPECT_EQ(W::Get(3, obj::kSteps), 0);
    EXPECT_EQ(W::Get(0, obj::kSteps), 5);
    // On map 0x118 a step leaves the mark as it is.
    wram::kFieldMapNumber.Set(0x118);
    W::Set(3, obj::kSteps, 7);
    Move(kRight);
    ASSERT_TRUE(Stepped());
    EXPECT_EQ(W::Get(3, obj::kSteps), 7);
}

TEST_F(LeaderMovement, DiagonalLeavesTheLeaderOnlyItsOwnAndItsReservedCell) {
    W::SetGrid(8, 8, 0);  // the leader's own cell, marked by the object pass
    Stand(8, 8, 1);
    Move(kRight | kUp, true);
    ASSERT_EQ(W::Get(0, obj::kDirection), 5);
    const auto marked = MarkedCells();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].first, 9u + 256 * 7) << "the reserved target, up-right";
    EXPECT_EQ(marked[1].first, 8u + 256 * 8) << "its own cell";
    // The grid byte at 0x02002000 + the leader's record offset names no cell of the leader.
    W::SetGrid(9, 7, 0xFF);  // the first leader's step is over
    W::List({W::Offset(5)});
    W::Place(5, 8, 8, 0xC1, obj::kModePlayer);
    W::Set(5, obj::kFacing, 1);
    wram::kCurrentObject.Set(W::Offset(5));
    Move(kRight | kUp, true);
    ASSERT_EQ(W::Get(5, obj::kDirection), 5);
    for (const auto& [cell, value] : MarkedCells())
        if (value == 10) {
            EXPECT_EQ(cell, 9u + 256 * 7);
        }
    EXPECT_EQ(W::Grid(W::Offset(5), 0), 0xFF);
}

TEST_F(LeaderMovement, StepCounterCountsUpAndHoldsFromTheLimit) {
    struct Case {
        uint32_t before, after;
    };
    const Case cases[] = {{0x0000FF, 0x000100}, {0x00FFFF, 0x010000}, {9999998, 9999999},
                          {9999999, 9999999},   {10000000, 10000000}, {0xFFFFFF, 0xFFFFFF}};
    for (const Case& c : cases) {
        EmuMapWrite8(wram::kStepCounter, c.before);
        EmuMapWrite8(wram::kStepCounter + 1, c.before >> 8);
        EmuMapWrite8(wram::kStepCounter + 2, c.before >> 16);
        ObjCountLeaderStep();
        const uint32_t got = EmuMapRead8(wram::kStepCounter) | EmuMapRead8(wram::kStepCounter + 1) << 8 |
                             EmuMapRead8(wram::kStepCounter + 2) << 16;
        EXPECT_EQ(got, c.after) << c.before;
    }
}

TEST_F(LeaderMovement, PartyStepFlagsOfTheCurrentPartyOnly) {
    struct Case {
        uint8_t party, ed8, ed9;
    };
    const Case cases[] = {{1, 0x0F, 0xFF}, {2, 0xFF, 0xF0}, {3, 0xFF, 0x0F}, {0, 0xFF, 0xFF}, {4, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        wram::kCurrentParty.Set(c.party);
        EmuMapWrite8(0x02001ED8, 0xFF);
        EmuMapWrite8(0x02001ED9, 0xFF);
        ObjClearPartyStepFlags();
        EXPECT_EQ(EmuMapRead8(0x02001ED8), c.ed8) << int(c.party);
        EXPECT_EQ(EmuMapRead8(0x02001ED9), c.ed9) << int(c.party);
    }
}

TEST_F(LeaderMovement, DiagonalStepHoldsItsPriorityToMidTile) {
    // Up-right onto a tile whose upper half is drawn in front: the old look until the leader
    // is half across, then the mover's call applies it.
    Put(9, 7, kUpperFront);
    Stand(8, 8, 1);
    W::Set(0, obj::kUpperAttribute, 0x20);
    W::Set(0, obj::kLowerAttribute, 0x20);
    Move(kRight | kUp, true);
    ASSERT_EQ(W::Get(0, obj::kDirection), 5);
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x20);
    EXPECT_EQ(ObjPendingPriorityChange.object, 0);
    W::Set16(0, obj::kY, 8 * 16 - 7);  // 9 pixels into the tile above
    ObjApplyDeferredGraphics(0);
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x20);
    W::Set16(0, obj::kY, 8 * 16 - 8);
    ObjApplyDeferredGraphics(0);
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x30);
    EXPECT_EQ(ObjPendingPriorityChange.object, -1);
}

}  // namespace

}  // namespace leader_movement_test
