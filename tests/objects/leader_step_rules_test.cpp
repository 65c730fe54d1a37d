// The leader's step test: exits, walls, levels and the object grid as one truth table; a
// probe against a committed test; the registers it leaves; the sprite slot and priorities
// of a committed step.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/objects/leader_steps.h"
#include "machine/cpu_state.h"
#include "screens/field_buttons.h"
#include "support/leader_field.h"

namespace leader_step_rules_test {

namespace {

using W = FieldObjectWorld;
using namespace leader_field;

// Tests give these two numbers new properties for each case, and plant them straight in the
// leader's neighbour table instead of in the map.
constexpr uint8_t kTarget = 0x50;  // the tile number planted one step away
constexpr uint8_t kTargetAbove = 0x51;

class LeaderStepTest : public ::testing::Test, public LeaderField {
protected:
    // The tile one step away in direction d gets first property q (the step test finds
    // its cell itself, from the caller's record).
    static void Ahead(int d, uint8_t q) {
        // The second property is 0x0F throughout, so the cases vary only the first property of the
        // tile ahead.
        W::SetProperty(kTarget, q, 0x0F);
        EmuMapWrite8(wram::kLeaderNeighbourTiles + obj::kStepNeighbourIndex[d], kTarget);
    }
    // The cell one step from (8, 8) in direction d.
    static uint32_t CellX(int d) { return d == 2 || d == 5 || d == 6 ? 9 : d == 4 || d == 7 || d == 8 ? 7 : 8; }
    // Directions 1 to 4 are up, right, down and left, and 5 to 8 are up-right, down-right,
    // down-left and up-left. Direction 5 therefore gives (9, 7) and direction 7 gives (7, 9).
    static uint32_t CellY(int d) { return d == 1 || d == 5 || d == 8 ? 7 : d == 3 || d == 6 || d == 7 ? 9 : 8; }
    // The direction goes in A and the caller's record offset in Y, while p1 and p2 stand for the
    // two properties of the tile the leader is on. The default offset 0 is record 0; records are
    // 41 bytes apart, so record 2 is 82.
    static void Test(int d, uint8_t p1, uint8_t p2, int commit, uint16_t y = 0) {
        EmuSetA(d);
        EmuSetY(y);
        ObjTestLeaderStep(p1, p2, commit);
    }
    static uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
};

TEST_F(LeaderStepTest, TruthTableOverOwnTileTargetLevelAndGrid) {
    struct Case {
        const char* what;
        int d;
        uint8_t p1, p2, q, level, grid;
        int allowed;
        uint8_t gridAfter, levelAfter;
    };
    // In the first property, bits 0 and 1 are the lower and upper level and bit 2 marks a bridge;
    // in p2 the low bits are the exits, 0x01 right and 0x08 up. On a plain tile the tile's own
    // level bits decide, not the stored level: lower ground at level 2 is still refused when an
    // object is on the bridge. Passing over an object below a bridge leaves its 0x22 in the grid,
    // whereas stepping onto an upper bridge from upper ground replaces it with the leader's 0.
    const Case cases[] = {
        {"floor to floor", 2, 0x01, 0x0F, 0x01, 1, 0xFF, 1, 0x00, 1},
        {"own tile not left to the right", 2, 0x01, 0x0E, 0x01, 1, 0xFF, 0, 0xFF, 1},
        {"up needs exit 0x08", 1, 0x01, 0x08, 0x01, 1, 0xFF, 1, 0x00, 1},
        {"diagonal takes either straight exit", 5, 0x01, 0x01, 0x01, 1, 0xFF, 1, 0x00, 1},
        {"diagonal without either", 5, 0x01, 0x06, 0x01, 1, 0xFF, 0, 0xFF, 1},
        {"wall", 2, 0x01, 0x0F, 0x07, 1, 0xFF, 0, 0xFF, 1},
        {"no tile is a wall before any level rule", 2, 0x03, 0x0F, 0xF7, 1, 0xFF, 0, 0xFF, 1},
        {"lower onto upper", 2, 0x01, 0x0F, 0x02, 1, 0xFF, 0, 0xFF, 1},
        {"upper onto lower", 2, 0x02, 0x0F, 0x01, 2, 0xFF, 0, 0xFF, 2},
        {"upper onto upper sets level 2", 2, 0x02, 0x0F, 0x02, 1, 0xFF, 1, 0x00, 2},
        {"onto a tile of both levels", 2, 0x01, 0x0F, 0x03, 1, 0xFF, 1, 0x00, 1},
        {"lower onto a lower bridge", 2, 0x01, 0x0F, 0x05, 1, 0xFF, 1, 0x00, 1},
        {"both levels onto a bridge", 2, 0x03, 0x0F, 0x04, 2, 0xFF, 0, 0xFF, 2},
        {"both levels onto lower keeps the level", 2, 0x03, 0x0F, 0x01, 2, 0xFF, 1, 0x00, 2},
        {"both levels onto upper", 2, 0x03, 0x0F, 0x02, 2, 0xFF, 1, 0x00, 2},
        {"bridge at level 1 onto upper", 2, 0x04, 0x0F, 0x02, 1, 0xFF, 0, 0xFF, 1},
        {"bridge at level 1 onto lower", 2, 0x04, 0x0F, 0x01, 1, 0xFF, 1, 0x00, 1},
        {"bridge at level 2 onto lower", 2, 0x04, 0x0F, 0x01, 2, 0xFF, 0, 0xFF, 2},
        {"bridge at level 2 onto upper", 2, 0x04, 0x0F, 0x02, 2, 0xFF, 1, 0x00, 2},
        {"an object ahead", 2, 0x01, 0x0F, 0x01, 1, 0x22, 0, 0x22, 1},
        {"an object below a bridge, leader at level 2", 2, 0x04, 0x0F, 0x04, 2, 0x22, 1, 0x22, 2},
        {"an object below a bridge, leader at level 1", 2, 0x04, 0x0F, 0x04, 1, 0x22, 0, 0x22, 1},
        {"an object on a bridge, leader on lower ground", 2, 0x01, 0x0F, 0x05, 2, 0x22, 0, 0x22, 2},
        {"an object on a bridge, leader on upper ground", 2, 0x02, 0x0F, 0x06, 1, 0x22, 1, 0x00, 2},
        {"a computed level of 0 is stored", 2, 0x00, 0x0F, 0x00, 2, 0xFF, 1, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand(8, 8);
        // 0x0E is no direction, so a refused step that wrote the record's direction would be
        // noticed.
        W::Set(0, obj::kDirection, 0x0E);
        SetLevel(c.level);
        Ahead(c.d, c.q);
        const uint32_t x = CellX(c.d), y = CellY(c.d);
        W::SetGrid(x, y, c.grid);
        Test(c.d, c.p1, c.p2, 1);
        EXPECT_EQ(EmuGetA(), c.allowed);
        EXPECT_EQ(W::Grid(x, y), c.gridAfter);
        // The leader's own cell is not marked in this test, so the one mark expected is the
        // target's, whether it is the leader's claim or the object that was there before.
        EXPECT_EQ(MarkedCells().size(), c.gridAfter == 0xFF ? 0u : 1u) << "no other cell is claimed";
        EXPECT_EQ(Level(), c.levelAfter);
        EXPECT_EQ(W::Get(0, obj::kDirection), c.allowed ? c.d : 0x0E);
        // The requested direction is stored for a refused step as well, unlike the direction in
        // the record.
        EXPECT_EQ(wram::kLeaderStepDirection.Get(), c.d);
        // The world is not reset between cases, so a mark left here would upset the next case's
        // count.
        W::SetGrid(x, y, 0xFF);
    }
}

TEST_F(LeaderStepTest, ClaimIsTheListHeadsNumberNotTheVisitedRecord) {
    W::List({W::Offset(3)});
    W::Place(3, 8, 8, 0xC1, obj::kModePlayer);
    // The visited record is 0, whose claim would be 0. The list head is record 3, and a claim is
    // twice the record number, hence the 6 expected below.
    wram::kCurrentObject.Set(W::Offset(0));
    Ahead(2, 0x01);
    Test(2, 0x01, 0x0F, 1, W::Offset(3));
    EXPECT_EQ(W::Grid(9, 8), 6);
}

TEST_F(LeaderStepTest, ProbeKeepsItsResultsAsideACommitMakesThemReal) {
    for (int commit : {0, 1}) {
        SCOPED_TRACE(commit);
        Stand(8, 8);
        W::SetGrid(8, 8, 0);
        W::Set(0, obj::kDirection, 3);
        // The start level is 1 and the upper tile ahead gives 2, so a commit has to change the
        // stored level and a probe must leave it.
        SetLevel(1);
        wram::kLeaderSpriteSlot.Set(0x00F8);
        W::Set(0, obj::kUpperAttribute, 0x30);
        Ahead(4, 0x06);  // an upper bridge: the slot and the upper half change on a commit
        W::SetGrid(7, 8, 0xFF);
        // These markers let the commit case prove that it did not write the probe record, and the
        // probe case that it replaced all three values.
        ObjStepProbe = {0x11, 0x22, 0x33};
        // 7 is not the walking speed level expected afterwards, so the renewal is visible in both
        // cases.
        W::Set(0, obj::kSpeedLevel, 7);
        PendingReset();
        UiDashShoesSetFieldCondition(0);
        EmuSetA(4);
        EmuSetY(0);
        ObjProbeLeaderStep(0x02, 0x0F, commit);
        EXPECT_EQ(EmuGetA(), 1);
        EXPECT_EQ(wram::kLeaderStepDirection.Get(), 4);
        // 0x02 is the exit bit for left. On a commit the same scratch byte ends up holding the
        // property of the tile ahead, so a caller cannot rely on finding the mask there.
        EXPECT_EQ(wram::kScratch1A.Get(), commit ? 0x06 : 0x02) << "the exit mask, then the tile ahead";
        // The leader's speed is renewed (walking, no shoes) on a probe as on a commit.
        EXPECT_EQ(W::Get(0, obj::kSpeedLevel), 2);
        EXPECT_NE(UiDashShoesConditions() & 4, 0) << "the field lets the dash-shoes button show";
        if (commit) {
            EXPECT_EQ(W::Grid(7, 8), 0);
            EXPECT_EQ(Level(), 2);
            EXPECT_EQ(W::Get(0, obj::kDirection), 4);
            // Only the priority in bits 4 and 5 drops, from 3 to 2.
            EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x20);
            EXPECT_EQ(wram::kLeaderSpriteSlot.Get(), 0x01B8);
            EXPECT_EQ(ObjStepProbe.cell, 0x11) << "a commit leaves the probe record alone";
        } else {
            EXPECT_EQ(W::Grid(7, 8), 0xFF);
            EXPECT_EQ(Level(), 1);
            EXPECT_EQ(W::Get(0, obj::kDirection), 3);
            EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x30);
            EXPECT_EQ(wram::kLeaderSpriteSlot.Get(), 0x00F8);
            // The cell value is the mark a commit would have put in the grid, which is 0 for
            // record 0, and it replaces the 0x11 set above.
            EXPECT_EQ(ObjStepProbe.cell, 0);
            EXPECT_EQ(ObjStepProbe.level, 2);
            EXPECT_EQ(ObjStepProbe.direction, 4);
        }
    }
}

// A refused probe still fills the record, but with the state as it stands: level 2 and direction 7
// are the leader's own values, not those of the attempted step to the right.
TEST_F(LeaderStepTest, BlockedProbeLeavesTheSnapshotOfTheCurrentState) {
    W::SetGrid(8, 8, 0);
    W::Set(0, obj::kDirection, 7);
    SetLevel(2);
    Ahead(2, 0x07);
    EmuSetA(2);
    EmuSetY(0);
    ObjProbeLeaderStep(0x01, 0x0F, 0);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(ObjStepProbe.cell, 0) << "the grid byte of the leader's own cell";
    EXPECT_EQ(ObjStepProbe.level, 2);
    EXPECT_EQ(ObjStepProbe.direction, 7);
    // The single mark is the leader's own cell, set at the start.
    EXPECT_EQ(MarkedCells().size(), 1u) << "nothing of the probe reaches the grid";
}

TEST_F(LeaderStepTest, RegistersAfterEachKindOfResult) {
    W::List({W::Offset(2)});
    W::Place(2, 8, 8, 0xC1, obj::kModePlayer);
    wram::kCurrentObject.Set(W::Offset(2));
    // The caller's record in Y, standing on the same tile: the step test reads the faced
    // cell from it, and leaves Y to the visited record (82) only on an allowed step.
    W::Place(1, 8, 8, 0xC1, obj::kModeScript);
    struct Case {
        const char* what;
        uint8_t p2, q, grid;
        uint16_t a, y;
    };
    // A cell in Y has its row in the high byte and its column in the low byte, so (9, 8) reads
    // 0x0809. The grid is looked at after the exits and the wall test, which is why those two
    // refusals still return the caller's 41.
    const Case cases[] = {
        {"allowed: Y is the leader", 0x0F, 0x01, 0xFF, 1, 82},
        {"blocked by an object: Y is the cell", 0x0F, 0x01, 0x08, 0, 0x0809},
        {"blocked by the exits: Y unchanged", 0x00, 0x01, 0xFF, 0, 41},
        {"blocked by a wall: Y unchanged", 0x0F, 0x07, 0xFF, 0, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ahead(2, c.q);
        W::SetGrid(9, 8, c.grid);
        // The data bank and the zero source start with values that no case expects, so the checks
        // below show that both are written on every kind of result.
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
        EmuZeroSource = 0x55;
        // The test runs without a commit, so the allowed case leaves no claim behind for the cases
        // after it.
        Test(2, 0x01, c.p2, 0, W::Offset(1));
        EXPECT_EQ(EmuGetA(), c.a);
        EXPECT_EQ(EmuZeroSource, c.a);
        EXPECT_EQ(EmuGetY(), c.y);
        EXPECT_EQ(DataBank(), 0);
    }
}

TEST_F(LeaderStepTest, DirectionOutsideOneToEightIsNoStep) {
    // The values are the two neighbours of the valid range and one far outside it. Commit is on,
    // so a direction wrongly accepted could leave a mark in the grid.
    for (int d : {0, 9, 0x40}) {
        Test(d, 0x01, 0x0F, 1);
        EXPECT_EQ(EmuGetA(), 0) << d;
    }
    EXPECT_EQ(MarkedCells().size(), 0u);
}

TEST_F(LeaderStepTest, SpriteSlotGoesBehindOnlyWhereTheTileAheadAsksAndNeverBack) {
    struct Case {
        const char* what;
        uint8_t q, above, ownAbove, level;
        uint16_t slotBefore, slotAfter;
    };
    // Two conditions move the slot from 0x00F8 to 0x01B8: a bridge ahead while the leader is at
    // level 2, or a bridge above the tile ahead while the tile above the leader is an upper one.
    // 0xF7 has the bridge bit set too, but it means no tile and does not count. The last row has
    // neither condition and keeps 0x01B8, so this routine does not bring the sprite forward again.
    const Case cases[] = {
        {"bridge ahead at level 2", 0x04, 0x01, 0x01, 2, 0x00F8, 0x01B8},
        {"bridge ahead at level 1", 0x04, 0x01, 0x01, 1, 0x00F8, 0x00F8},
        {"bridge above the tile ahead, upper tile above the leader", 0x01, 0x04, 0x02, 1, 0x00F8, 0x01B8},
        {"bridge above the tile ahead, lower tile above the leader", 0x01, 0x04, 0x01, 1, 0x00F8, 0x00F8},
        {"no tile above the tile ahead", 0x01, 0xF7, 0x02, 1, 0x00F8, 0x00F8},
        {"ordinary tile above the tile ahead", 0x01, 0x02, 0x02, 1, 0x00F8, 0x00F8},
        {"already behind stays behind", 0x01, 0x01, 0x01, 1, 0x01B8, 0x01B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W::SetProperty(kTarget, c.q);
        W::SetProperty(kTargetAbove, c.above);
        EmuMapWrite8(wram::kLeaderNeighbourTiles + obj::kStepNeighbourIndex[2], kTarget);
        EmuMapWrite8(wram::kLeaderNeighbourTiles + obj::kStepAboveNeighbourIndex[2], kTargetAbove);
        // The routine is called without a step test before it, so each input it reads is set by
        // hand: the two neighbour tiles, the property above the leader, the direction and the
        // level.
        wram::kLeaderAboveProperty1.Set(c.ownAbove);
        wram::kLeaderStepDirection.Set(2);
        SetLevel(c.level);
        wram::kLeaderSpriteSlot.Set(c.slotBefore);
        ObjUpdateLeaderSpriteSlot();
        EXPECT_EQ(wram::kLeaderSpriteSlot.Get(), c.slotAfter);
    }
}

TEST_F(LeaderStepTest, SpritePriorityDropsToTwoUnlessTheTileAheadKeepsIt) {
    struct Case {
        const char* what;
        uint8_t q, level, upper, lower, upperAfter, lowerAfter;
    };
    // Priority is in bits 4 and 5, so 0x33 becomes 0x23 and the other bits stay. The bridge rule
    // comes before the two keep bits: 0x1C has both of them set, yet at level 2 both halves drop
    // to 2.
    const Case cases[] = {
        {"plain tile: both halves to 2", 0x01, 1, 0x33, 0x35, 0x23, 0x25},
        {"bit 3 keeps the upper half", 0x09, 1, 0x33, 0x35, 0x33, 0x25},
        {"bit 4 keeps the lower half", 0x11, 1, 0x33, 0x35, 0x23, 0x35},
        {"halves already at 2 stay", 0x01, 1, 0x22, 0x24, 0x22, 0x24},
        {"bridge at level 2: both to 2", 0x1C, 2, 0x33, 0x35, 0x23, 0x25},
        {"bridge at level 1: unchanged", 0x04, 1, 0x33, 0x35, 0x33, 0x35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W::SetProperty(kTarget, c.q);
        EmuMapWrite8(wram::kLeaderNeighbourTiles + obj::kStepNeighbourIndex[3], kTarget);
        // The direction chooses which neighbour is read, so it has to match the index 3 used to
        // plant the tile above.
        wram::kLeaderStepDirection.Set(3);
        SetLevel(c.level);
        W::Set(0, obj::kUpperAttribute, c.upper);
        W::Set(0, obj::kLowerAttribute, c.lower);
        ObjUpdateLeaderSpritePriority();
        EXPECT_EQ(W::Get(0, obj::kUpperAttribute), c.upperAfter);
        EXPECT_EQ(W::Get(0, obj::kLowerAttribute), c.lowerAfter);
    }
    // A fixed priority is left to the native routine: control 4 raises both halves in
    // front whatever the tile ahead (a plain tile here), and answers A = 1.
    W::Set(0, obj::kBehaviour, 0x04);
    // The halves start at priorities 0 and 2, so reaching 3 in both shows that they were raised
    // and not merely kept; the low four bits, 3 and 5, must survive.
    W::Set(0, obj::kUpperAttribute, 0x03);
    W::Set(0, obj::kLowerAttribute, 0x25);
    // A starts at 0 so that the 1 expected at the end must come from the call.
    EmuSetA(0);
    ObjUpdateLeaderSpritePriority();
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x33);
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x35);
    EXPECT_EQ(EmuGetA(), 1);
}

}  // namespace

}  // namespace leader_step_rules_test
