// Object motion on synthetic records: positions, jumps, frames, speeds, tiles, the view
// that follows the leader, and the checks and speed rules around a step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "native/field_mode.h"
#include "native/object_motion.h"
#include "native/random_table.h"
#include "screens/field_buttons.h"
#include "support/field_objects.h"
#include "wram/maps.h"
#include "wram/native.h"

namespace object_motion_test {

namespace {

using W = FieldObjectWorld;

constexpr uint32_t kRecords = 0x02000867;
// Turns a work RAM address into a host pointer for block copies. The address must lie in work RAM,
// since the offset is taken from its base.
uint8_t* At(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

// Runs the motion routines on object records that the tests build in work RAM. A record goes by
// its number in the helpers and by its byte offset in the routines, which take it from the
// emulated Y register or from the object list. Results are read back from the same records.
class ObjectMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The movement code reads these two words as operands: negative speeds are subtracted
        // through the ones word and a stopped view is given the zero word. They must be in place
        // before a routine runs.
        wram::kOnesWord.Set(0xFFFF);  // the field's constant words
        wram::kZeroWord.Set(0);
        // Object -1 means that no priority change is held back. The record is a global, so it is
        // cleared after each test as well, to keep a leftover change out of the next one.
        ObjPendingPriorityChange.object = -1;
    }
    void TearDown() override { ObjPendingPriorityChange.object = -1; }

    // The fraction is the low byte and the pixel position the 16 bits above it, so pixel 0x10 with
    // no fraction reads 0x001000.
    static uint32_t X24(uint32_t n) { return W::Get(n, obj::kXFraction) | W::Get16(n, obj::kX) << 8; }
    // Stores direction and level first, because the speed routine reads both from the record that
    // Y points at.
    static void Walk(uint32_t n, uint8_t direction, uint8_t level) {
        W::Set(n, obj::kDirection, direction);
        W::Set(n, obj::kSpeedLevel, level);
        EmuSetY(W::Offset(n));
        NFldSetObjectSpeedFromDirection();
    }
    // Sets the random index so that the next random step takes direction d.
    static void NextDirection(uint8_t d) {
        // The step advances the index before it reads the table, so the entry looked at is i + 1,
        // wrapping from 255 to 0. Its low two bits plus 1 give the direction, so 1 to 4 can be
        // found and nothing else.
        for (int i = 0; i < 256; ++i)
            if ((RandomTable[(i + 1) & 0xFF] & 3) + 1 == d) {
                wram::kFieldRandomIndex.Set(i);
                return;
            }
        FAIL() << "no random entry gives direction " << int(d);
    }

    W world_;
};

TEST_F(ObjectMotionTest, AOneTileStepEndsOnTheNextTileBoundary) {
    const struct {
        uint32_t startX;
        int frames;
    } cases[] = {{0x10, 16}, {0x18, 8}};
    // Direction 2 at level 2 gives 0x100, one whole pixel a frame. From 0x10 the boundary at 0x20
    // is 16 frames away, and from 0x18 it is 8, so the stop depends on the position and not on a
    // fixed count.
    for (const auto& c : cases) {
        W::Place(16, 1, 3);
        W::Set16(16, obj::kX, c.startX);
        W::List({W::Offset(16)});
        Walk(16, 2, 2);
        ASSERT_EQ(W::Get16(16, obj::kXSpeed), 0x100);
        for (int f = 0; f < c.frames; ++f) {
            // The speed must still be set before each frame. Without this check an object that
            // stopped early and one that stopped on time could not be told apart by the loop
            // alone.
            ASSERT_NE(W::Get16(16, obj::kXSpeed), 0) << "stopped early at frame " << f;
            NFldMoveObjects();
        }
        EXPECT_EQ(W::Get16(16, obj::kX), 0x20) << c.startX;
        EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0);
        // One more frame shows that the stopped object stays on the boundary.
        NFldMoveObjects();
        EXPECT_EQ(W::Get16(16, obj::kX), 0x20);
        EXPECT_EQ(wram::kCurrentObject.Get(), W::Offset(16));
    }
}

TEST_F(ObjectMotionTest, ANegativeSpeedBorrowsThroughTheWholePosition) {
    W::Place(16, 1, 3);
    W::List({W::Offset(16)});
    // 0xFFC0 is -0x40, so tile 1 at 0x001000 becomes 0x000FC0 and the borrow passes from the
    // fraction into the pixels. The y speed of 1 changes just the fraction.
    W::Set16(16, obj::kXSpeed, 0xFFC0);
    W::Set16(16, obj::kYSpeed, 0x0001);
    NFldMoveObjects();
    EXPECT_EQ(X24(16), 0x000FC0u);
    EXPECT_EQ(W::Get(16, obj::kYFraction), 1);

    // The subtraction goes through the all-ones word, as the game's own code does.
    W::Set(16, obj::kXFraction, 0);
    W::Set16(16, obj::kX, 0x10);
    W::Set16(16, obj::kXSpeed, 0xFFC0);
    // The amount taken off is the speed with its bits flipped by this word, plus 1. With 0xFFFF,
    // 0xFFC0 becomes 0x3F + 1 = 0x40; with 0 nothing is flipped and 0xFFC1 is subtracted.
    wram::kOnesWord.Set(0);
    NFldMoveObjects();
    EXPECT_EQ(X24(16), (0x001000u - 0xFFC1u) & 0xFFFFFFu);

    // Position 0 wraps at 24 bits.
    wram::kOnesWord.Set(0xFFFF);
    W::Set(16, obj::kXFraction, 0);
    W::Set16(16, obj::kX, 0);
    W::Set16(16, obj::kXSpeed, 0xFF00);
    NFldMoveObjects();
    EXPECT_EQ(X24(16), 0xFFFF00u);
}

TEST_F(ObjectMotionTest, TheDeferredGraphicsHookRunsForEverySlotWithTheLatestOffset) {
    // An empty list still calls it with offset 0: object 0's held-back change applies.
    W::Set16(0, obj::kY, 0x19);
    W::Set(0, obj::kLowerAttribute, 0);
    // The first value is the record offset the change waits for. The next two end up in the lower
    // and the upper attribute.
    ObjPendingPriorityChange = {0, 0x21, 0x31, 9};
    W::List({});
    NFldMoveObjects();
    // The object going back to -1 shows that the change was used up and cannot be applied a second
    // time.
    EXPECT_EQ(ObjPendingPriorityChange.object, -1);
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x21);

    // After the listed objects, the remaining slots repeat the last one processed.
    W::Place(16, 2, 2);
    W::Place(17, 4, 4);
    W::Set16(17, obj::kY, 0x49);
    W::List({W::Offset(16), W::Offset(17)});
    // Object 17 is the last one listed, so its offset is the one the remaining slots repeat.
    ObjPendingPriorityChange = {static_cast<int32_t>(W::Offset(17)), 0x22, 0x32, 9};
    NFldMoveObjects();
    EXPECT_EQ(ObjPendingPriorityChange.object, -1);
    EXPECT_EQ(W::Get(17, obj::kUpperAttribute), 0x32);
}

TEST_F(ObjectMotionTest, JumpCountersGiveTheirArcAndStopAtZeroFrames) {
    W::Place(16, 2, 2);
    W::List({W::Offset(16)});
    // Bit 6 selects the high arc and the low bits count down. The first frame uses 0x4F and the
    // fifteenth uses 0x41, which leaves 0x40.
    W::Set(16, obj::kJump, 0x4F);
    const uint8_t expected[15] = {41, 41, 40, 39, 38, 36, 34, 32, 30, 27, 24, 21, 17, 14, 9};
    for (int f = 0; f < 15; ++f) {
        NFldMoveObjects();
        EXPECT_EQ(W::Get16(16, 8), expected[f]) << f;
    }
    EXPECT_EQ(W::Get(16, obj::kJump), 0x40);
    // At 0x40 no frames are left: the height is written as 0 and the counter stays, so it does not
    // run down into the values of the low arc.
    NFldMoveObjects();
    EXPECT_EQ(W::Get(16, 8), 0);
    EXPECT_EQ(W::Get(16, obj::kJump), 0x40);

    // The low arc, and counters that no arc covers: no height, the count still runs out.
    const struct {
        uint8_t counter, height, next;
    } cases[] = {{1, 4, 0}, {15, 2, 14}, {0x10, 0, 0x0F}, {0x3F, 0, 0x3E}, {0x60, 0, 0x5F}, {0x7F, 0, 0x7E}};
    for (const auto& c : cases) {
        W::Set(16, obj::kJump, c.counter);
        // A stale height shows that the cases without an arc really write 0 and do not just leave
        // the byte alone.
        W::Set(16, 8, 0x55);
        NFldMoveObjects();
        EXPECT_EQ(W::Get(16, 8), c.height) << int(c.counter);
        EXPECT_EQ(W::Get(16, obj::kJump), c.next) << int(c.counter);
    }
}

TEST_F(ObjectMotionTest, SpeedsFollowTheDirectionAndSpeedTables) {
    // Each pair holds the x and y factors of one direction. Row 0 is a filler, since directions
    // start at 1: 1 to 4 are up, right, down and left, 5 to 8 the even diagonals and 9 to 16 the
    // flat and steep ones.
    const int factors[17][2] = {{0, 0},         {0, -64},   {64, 0},   {0, 64},   {-64, 0},  {64, -64},
                                {64, 64},       {-64, 64},  {-64, -64}, {32, -64}, {64, -32}, {64, 32},
                                {32, 64},       {-32, 64},  {-64, 32},  {-64, -32}, {-32, -64}};
    // The speed is factor times multiplier. Direction 9 at level 2 gives 32 x 4 = 128 across and
    // -64 x 4 = -256 down. Levels 6 and 7 are inside the table but hold 0, so they stand still.
    const int multipliers[8] = {1, 2, 4, 8, 16, 32, 0, 0};
    for (uint8_t level = 0; level < 8; ++level)
        for (uint8_t d = 1; d <= 16; ++d) {
            Walk(16, d, level);
            EXPECT_EQ(static_cast<int16_t>(W::Get16(16, obj::kXSpeed)), factors[d][0] * multipliers[level])
                << int(level) << "/" << int(d);
            EXPECT_EQ(static_cast<int16_t>(W::Get16(16, obj::kYSpeed)), factors[d][1] * multipliers[level])
                << int(level) << "/" << int(d);
            EXPECT_EQ(wram::kCharacterCounter.Get(), multipliers[level]);  // scratch byte 0x1B
        }
    // Outside the tables: no speed.
    for (const auto& c : std::vector<std::pair<uint8_t, uint8_t>>{{8, 2}, {255, 3}, {2, 0}, {2, 17}, {2, 255}}) {
        // Old speeds are put in first, because a value outside the tables must stop the object and
        // not leave it moving as before.
        W::Set16(16, obj::kXSpeed, 0x1234);
        W::Set16(16, obj::kYSpeed, 0x1234);
        // The pairs hold the level first and the direction second, while Walk takes them the other
        // way round.
        Walk(16, c.second, c.first);
        EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0) << int(c.first) << "/" << int(c.second);
        EXPECT_EQ(W::Get16(16, obj::kYSpeed), 0) << int(c.first) << "/" << int(c.second);
    }
}

TEST_F(ObjectMotionTest, WalkingFramesByModeFacingAndPhase) {
    const uint32_t r = W::Offset(16);
    W::Place(16, 2, 2);
    // Another record comes first in the list, so the leader's own rule, tested at the end, stays
    // out of these cases.
    W::List({0x0123, r});  // not the leader
    // sx and sy decide whether and how the object moves, xLow and yLow are the low bytes of its
    // position, and b8 and phaseB feed the frame counter used for diagonals. before is the pose
    // set in advance and pose the one expected.
    struct Case {
        uint8_t behaviour, facing, level;
        uint16_t sx, sy;
        uint8_t xLow, yLow, b8, phaseB;
        uint8_t before, pose;
    };
    // A starting pose of 0xEE tells a written frame from an untouched one. On a straight walk the
    // phase is bits 3 and 4 of the position on the moving axis, so 0x08 gives 1 and 0x18 gives 3.
    // A diagonal has no single axis to follow and takes the frame counter instead.
    const Case cases[] = {
        {0x60, 1, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0x47},            // standing: first normal frame
        {0x20, 3, 0, 0x100, 0, 0x18, 0, 0, 0, 0xEE, 0x2F},     // stepped, x pixel 0x18 -> phase 3
        {0x40, 2, 0, 0, 0x80, 0, 0x10, 0, 0, 0xEE, 0x01},      // stepped by y: phase 2
        {0x20, 0, 0, 0, 0, 0x08, 0x08, 0, 0, 0xEE, 0x04},      // not moving: phase 0
        {0x00, 1, 2, 0x100, 0, 0x08, 0, 0, 0, 0xEE, 0xEE},     // bit 0 clear: not animated
        {0x01, 1, 2, 0x100, 0, 0x08, 0, 0, 0, 0xEE, 0x48},     // bit 0 set: normal table, phase 1
        {0x01, 1, 4, 0x100, 0, 0x08, 0, 0, 0, 0xEE, 0x48},     // fast table, phase 1
        {0x01, 2, 4, 0x100, 0, 0x10, 0, 0, 0, 0xEE, 0x00},     // fast table, phase 2
        {0x01, 1, 2, 0, 0, 0x08, 0, 0, 0, 0xEE, 0xEE},         // standing: unchanged
        {0x01, 3, 2, 0x100, 0x100, 0x00, 0, 0xC0, 0x0C, 0xEE, 0x06},  // diagonal: frame counter >> 2
        {0x01, 3, 4, 0x100, 0x100, 0x00, 0, 0x40, 0x0C, 0xEE, 0x06},  // fast: >> 1 = 6 -> phase 2
        {0x01, 4, 2, 0x100, 0, 0, 0, 0, 0, 0xEE, 0xEE},        // facing 4: outside the table
    };
    for (const Case& c : cases) {
        W::Set(16, obj::kBehaviour, c.behaviour);
        W::Set(16, obj::kFacing, c.facing);
        W::Set(16, obj::kSpeedLevel, c.level);
        W::Set16(16, obj::kXSpeed, c.sx);
        W::Set16(16, obj::kYSpeed, c.sy);
        W::Set(16, obj::kX, c.xLow);
        W::Set(16, obj::kY, c.yLow);
        EmuMapWrite8(wram::kMaskFlagsB8, c.b8);
        wram::kWavePhase.Set(c.phaseB);
        W::Set(16, obj::kPose, c.before);
        EmuSetY(r);
        NFldSelectObjectFrame();
        EXPECT_EQ(W::Get(16, obj::kPose), c.pose) << int(c.behaviour) << " facing " << int(c.facing);
        if (c.facing < 4) {
            // The table has four phases for each facing, so the scratch byte holds the start of
            // the facing's group: facing 2 leaves 8. Facing 4 has no group and is not checked.
            EXPECT_EQ(wram::kScratch1A.Get(), c.facing * 4);
        }
    }
    // The leader faces up while its own tile's second property has bit 6 (and is not 0xFF).
    W::List({r});
    W::Set(16, obj::kBehaviour, 0x60);
    W::Set(16, obj::kFacing, 2);
    // 0x04 is the frame facing 0 gets when it stands, although the record still says facing 2.
    // 0xFF has bit 6 set as well, so it needs its own exception to give the ordinary 0x01.
    for (const auto& c : std::vector<std::pair<uint8_t, uint8_t>>{{0x40, 0x04}, {0xFF, 0x01}, {0x00, 0x01}}) {
        wram::kLeaderOwnProperty2.Set(c.first);
        EmuSetY(r);
        NFldSelectObjectFrame();
        EXPECT_EQ(W::Get(16, obj::kPose), c.second) << int(c.first);
    }
}

TEST_F(ObjectMotionTest, SpecialAnimationsTakeTheirBaseFrameAndPhase) {
    // In the idle byte the low three bits are the selector and bits 3 and 4 the kind, so 0x2B is
    // selector 3 with kind 1. The value v is the frame counter shifted right by 2, then by the
    // slow-down in bits 5 and 6 of the behaviour byte.
    const uint32_t r = W::Offset(16);
    struct Case {
        uint8_t idle, behaviour, counter, pose, scratch;
    };
    // For 0x3A the base frame is 0x32. A counter of 0x0C gives v = 3 and pose 0x35; with slow-down
    // 3, 0x3C gives 15 >> 3 = 1 and pose 0x33.
    const Case cases[] = {
        {0x22, 0x00, 0x04, 0x32, 0},     // kind 0: base frame of selector 2
        {0x2B, 0x00, 0x04, 0x28 + 0x40, 0x40},  // kind 1: v odd -> mirrored
        {0x2B, 0x00, 0x08, 0x28, 0},     // v even
        {0x33, 0x00, 0x0C, 0x29, 1},     // kind 2: v AND 1
        {0x3A, 0x00, 0x0C, 0x35, 3},     // kind 3: v AND 3
        {0x3A, 0x20, 0x0C, 0x33, 1},     // slow-down 1: v = 3 >> 1
        {0x3A, 0x60, 0x3C, 0x33, 1},     // slow-down 3: v = 15 >> 3
        {0x27, 0x00, 0x00, 0x00, 0},     // selector 7
    };
    for (const Case& c : cases) {
        W::Set(16, obj::kIdleBits, c.idle);
        W::Set(16, obj::kBehaviour, c.behaviour);
        wram::kFieldFrameCounterA.Set(c.counter);
        EmuSetY(r);
        NFldSelectObjectFrame();
        EXPECT_EQ(W::Get(16, obj::kPose), c.pose) << std::hex << int(c.idle) << " " << int(c.counter);
        // The scratch byte keeps what was added to the base frame: 0x40 for a mirrored frame,
        // otherwise the masked v.
        EXPECT_EQ(wram::kCharacterCounter.Get(), c.scratch);
    }
}

TEST_F(ObjectMotionTest, TilesAndFacingTilesWrapAtTheMapSize) {
    const uint32_t r = W::Offset(16);
    // The tile is the pixel position divided by 16: 0x0105 gives 16, which the map mask brings
    // back to 0, and 0xF0 gives 15.
    W::Set16(16, obj::kX, 0x0105);  // tile 16 -> masked 0 on a 16 x 16 map
    W::Set16(16, obj::kY, 0x00F0);  // tile 15
    EmuSetY(r);
    NFldUpdateObjectTile();
    EXPECT_EQ(W::Get(16, obj::kTileX), 0);
    EXPECT_EQ(W::Get(16, obj::kTileY), 15);

    // The object stands on tile (0, 15), a corner, so left wraps to column 15 and down wraps to
    // row 0. Values above 8 act like 0 and give the object's own tile.
    const struct {
        uint8_t a, x, y;
    } cases[] = {{0, 0, 15}, {1, 0, 14}, {2, 1, 15}, {3, 0, 0}, {4, 15, 15},
                 {5, 1, 14}, {6, 1, 0},  {7, 15, 0}, {8, 15, 14}, {9, 0, 15}, {0xFF, 0, 15}};
    for (const auto& c : cases) {
        EmuSetA(0x1200 | c.a);  // the high byte of A is not part of the direction
        EmuSetY(r);
        NFldGetFacingTile();
        EXPECT_EQ(EmuMapRead8(0x0200001E), c.x) << int(c.a);
        EXPECT_EQ(EmuMapRead8(0x0200001F), c.y) << int(c.a);
        // Y must come back unchanged, so a caller can go on using the same record.
        EXPECT_EQ(EmuGetY(), r);
    }
}

class FollowScrollTest : public ObjectMotionTest {
protected:
    // Makes object 0 the leader, listed first and standing on tile (10, 10). Most tests then
    // change the limits or the party tile and leave the rest.
    void SetUp() override {
        ObjectMotionTest::SetUp();
        W::Place(0, 10, 10);
        W::List({0});
        wram::kPartyTileX.Set(10);
        wram::kPartyTileY.Set(10);
        wram::kFieldScrollLimitLowX.Set(8);
        wram::kFieldScrollLimitHighX.Set(0xFF);
        wram::kFieldScrollLimitLowY.Set(8);
        wram::kFieldScrollLimitHighY.Set(0xFF);
    }
    // Sets the leader's speeds directly, without a direction, so x and y can be tested apart.
    static void Leader(uint16_t sx, uint16_t sy) {
        W::Set16(0, obj::kXSpeed, sx);
        W::Set16(0, obj::kYSpeed, sy);
    }
    static uint16_t SpeedX() { return EmuMapRead16(0x02000073); }
    static uint16_t SpeedY() { return EmuMapRead16(0x02000075); }
    // The offset in Y matters when the view is locked to the camera record. The other tests pass
    // 0, which is the leader's.
    static void Follow(uint16_t y = 0) {
        EmuSetY(y);
        NFldFollowLeaderScroll();
    }
};

TEST_F(FollowScrollTest, TheViewFollowsTheLeaderWithinTheScrollLimits) {
    // The layer speed is m times the factor, with m the size of the layer-1 speed divided by 16. A
    // factor of 16 therefore repeats the speed, and 8 would halve it.
    EmuMapWrite8(0x02000553, 16);  // layer-2 x factor
    Leader(0xFF00, 0x0100);
    Follow();
    EXPECT_EQ(SpeedX(), 0xFF00);  // no limits
    EXPECT_EQ(SpeedY(), 0x0100);
    EXPECT_EQ(EmuMapRead16(0x02000077), 0xFF00);  // parallax: m = 16, 16 x 16, negative

    struct Case {
        uint8_t tile;
        uint16_t speed;
        bool follows;
    };
    // Limits 8 and 12: d must satisfy 8 <= d < 12, d = tile - 1 for a leftward speed.
    const Case cases[] = {{8, 0x100, true},   {11, 0x100, true},  {12, 0x100, false}, {7, 0x100, false},
                          {12, 0xFF00, true}, {8, 0xFF00, false}, {0, 0xFF00, false}, {9, 0xFF00, true}};
    wram::kFieldScrollLimitHighX.Set(12);
    wram::kFieldScrollLimitHighY.Set(12);
    for (const Case& c : cases) {
        wram::kPartyTileX.Set(c.tile);
        wram::kPartyTileY.Set(c.tile);
        Leader(c.speed, c.speed);
        // A stale view speed shows that a refused step writes the stop value and does not just
        // skip the write.
        EmuMapWrite16(0x02000073, 0x5555);
        Follow();
        EXPECT_EQ(SpeedX(), c.follows ? c.speed : 0) << int(c.tile) << " " << c.speed;
        EXPECT_EQ(SpeedY(), c.follows ? c.speed : 0) << int(c.tile) << " " << c.speed;
    }
    // "Stopped" is the field's zero word.
    wram::kZeroWord.Set(0x0007);
    // Tile 12 moving right is outside the limits set above, so the view stops and must show the 7
    // just put in the zero word.
    wram::kPartyTileX.Set(12);
    Leader(0x100, 0);
    Follow();
    EXPECT_EQ(SpeedX(), 0x0007);
}

TEST_F(FollowScrollTest, OnMap158TheViewCentreDecidesAtTheEdges) {
    wram::kFieldMapNumber.Set(158);
    wram::kFieldScrollLimitLowX.Set(4);
    wram::kFieldScrollLimitHighX.Set(20);
    struct Case {
        uint8_t v, p;
        uint16_t sx;
        bool follows;
    };
    // v is the tile of layer 1 and p the leader's. When they differ, the view is off the leader
    // and v is compared with one edge. With v = 10 and p = 6 that edge is 4, so a leftward speed
    // is followed and a rightward one is not.
    const Case cases[] = {
        {4, 6, 0x100, true},     // v < p: edge 20; below it only rightward motion
        {10, 12, 0xFF00, false},
        {20, 25, 0x100, false},  // v at the edge: stopped
        {10, 6, 0x100, false},   // v > p: edge 4; above it only leftward motion
        {10, 6, 0xFF00, true},
        {4, 3, 0xFF00, false},   // v at the edge
        {10, 10, 0x100, true},   // v == p: the plain rule (d = 10 within 4..20)
        {30, 30, 0x100, false},
    };
    for (const Case& c : cases) {
        wram::kLayer1TileX.Set(c.v);
        wram::kPartyTileX.Set(c.p);
        Leader(c.sx, 0);
        Follow();
        EXPECT_EQ(SpeedX(), c.follows ? c.sx : 0) << int(c.v) << " " << int(c.p) << " " << c.sx;
    }
    // On another map v and p play no part.
    wram::kFieldMapNumber.Set(157);
    wram::kLayer1TileX.Set(20);
    wram::kPartyTileX.Set(6);
    // With these values map 158 would refuse the rightward speed, as v is greater than p. Here the
    // plain rule applies: d = 6 lies between 4 and 20, so the view follows.
    Leader(0x100, 0);
    Follow();
    EXPECT_EQ(SpeedX(), 0x100);
}

TEST_F(FollowScrollTest, AViewLockFollowsOnlyTheCameraRecord) {
    EmuMapWrite8(0x02000559, 1);
    Leader(0x100, 0x100);
    // Marker values in the layer-1 and layer-2 speeds show that a call for a record other than the
    // camera's writes neither of them, although the leader is moving.
    EmuMapWrite16(0x02000073, 0x1111);
    EmuMapWrite16(0x02000077, 0x2222);
    Follow(41);
    EXPECT_EQ(SpeedX(), 0x1111);
    EXPECT_EQ(EmuMapRead16(0x02000077), 0x2222);

    // Offset 1968 from kRecords is 0x02001017, and the camera's x speed lies 10 bytes into that
    // record.
    EmuMapWrite16(0x02001021, 0xFFE0);  // the camera record's speeds
    EmuMapWrite16(0x02001023, 0x0040);
    EmuMapWrite8(0x02000553, 16);
    Follow(1968);
    EXPECT_EQ(SpeedX(), 0xFFE0);
    EXPECT_EQ(SpeedY(), 0x0040);
    EXPECT_EQ(EmuMapRead16(0x02000077), 0xFFE0);  // parallax: m = 2, 2 x 16 = 32, negative
}

TEST_F(FollowScrollTest, ParallaxSpeedsCarryTheSignOfLayerOne) {
    // The four bytes are layer 2 x, layer 2 y, layer 3 x and layer 3 y, in that order. The layer-3
    // x factor of 0 keeps that layer still whatever layer 1 does.
    const uint8_t factors[4] = {8, 4, 0, 24};
    std::memcpy(At(0x02000553), factors, 4);
    struct Case {
        uint16_t x, y, l2x, l3x, l2y, l3y;
    };
    // In the first case m is 16 on both axes: 16 x 8 = 0x80 for layer 2 x, and 16 x 24 = 0x180 for
    // layer 3 y, negated to 0xFE80. The size is taken before the division, so -15 gives 0 just as
    // 15 does.
    const Case cases[] = {
        {0x0100, 0xFF00, 0x0080, 0x0000, 0xFFC0, 0xFE80},
        {0xFF00, 0x0100, 0xFF80, 0x0000, 0x0040, 0x0180},
        {0x000F, 0xFFF1, 0x0000, 0x0000, 0x0000, 0x0000},  // below 16: nothing
        {0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000},  // m = (0x8000 >> 4) AND 0xFF = 0
    };
    for (const Case& c : cases) {
        EmuMapWrite16(0x02000073, c.x);
        EmuMapWrite16(0x02000075, c.y);
        NFldSetParallaxScrollSpeeds();
        EXPECT_EQ(EmuMapRead16(0x02000077), c.l2x) << std::hex << c.x;
        EXPECT_EQ(EmuMapRead16(0x0200007B), c.l3x) << std::hex << c.x;
        EXPECT_EQ(EmuMapRead16(0x02000079), c.l2y) << std::hex << c.y;
        EXPECT_EQ(EmuMapRead16(0x0200007D), c.l3y) << std::hex << c.y;
    }
}

// ---- step checks ---------------------------------------------------------------------------

class RandomStepTest : public ObjectMotionTest {
protected:
    // Object 16 starts on tile (5, 5) at level 2, facing down, on a map where each tile may be
    // entered. A test then spoils one condition, chooses the direction through the random index
    // and looks at speed, direction and occupancy.
    void SetUp() override {
        ObjectMotionTest::SetUp();
        W::Place(16, 5, 5);
        W::Set(16, obj::kSpeedLevel, 2);
        W::Set(16, obj::kDirection, 3);
        W::Set(16, obj::kFacing, 2);
        // Ground value 2 puts the object on the ground layer; the tests below use 1 for the upper
        // layer.
        W::Set(16, obj::kGround, 2);
        W::Set(16, obj::kUpperAttribute, 0x30);
        W::Set(16, obj::kLowerAttribute, 0x30);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) W::SetTile(x, y, 0x21);
        // The second number is the tile's first property and the third its second. Bit 7 of the
        // second property lets a wandering object in; the low three bits of the first tell the
        // layer.
        W::SetProperty(0x21, 0x02, 0x80);  // ground a wanderer may enter
        W::SetProperty(0x22, 0x02, 0x00);  // not for wanderers
        W::SetProperty(0x23, 0x01, 0x80);  // upper layer
        W::SetProperty(0x24, 0x0C, 0x80);  // upper layer (4), makes both halves low
    }
    static void Step() {
        EmuSetY(W::Offset(16));
        NFldTryRandomStep();
    }
    // A refused step is seen by both speeds being 0, which also has to clear speeds left over from
    // before.
    static bool Stopped() { return W::Get16(16, obj::kXSpeed) == 0 && W::Get16(16, obj::kYSpeed) == 0; }
};

TEST_F(RandomStepTest, AFreeStepMarksTheTargetAndSetsTheSpeed) {
    NextDirection(2);
    // The index is a byte, so the sum is cut to 8 bits in case the search ended on 255.
    const uint8_t index = static_cast<uint8_t>(wram::kFieldRandomIndex.Get() + 1);
    Step();
    EXPECT_EQ(wram::kFieldRandomIndex.Get(), index);
    EXPECT_EQ(EmuMapRead8(0x020000B3), 2);
    // The target tile is marked before the object gets there, so that another object cannot choose
    // it in the meantime.
    EXPECT_EQ(W::Grid(6, 5), 32);  // object 16 x 2
    EXPECT_EQ(W::Get(16, obj::kDirection), 2);
    EXPECT_EQ(W::Get(16, obj::kFacing), 1);
    EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0x100);
    EXPECT_EQ(W::Get16(16, obj::kYSpeed), 0);
    // The target tile's priorities: bits 3 and 4 clear make both halves low.
    EXPECT_EQ(W::Get(16, obj::kUpperAttribute), 0x20);
    EXPECT_EQ(W::Get(16, obj::kLowerAttribute), 0x20);
    EXPECT_EQ(EmuGetY(), W::Offset(16));
}

TEST_F(RandomStepTest, BlockedStepsStopTheObjectAndChangeNothingElse) {
    struct Case {
        const char* what;
        uint8_t tile, ground, grid;
    };
    // Each row breaks a different rule and keeps the others satisfied. A grid value of 0xFF means
    // that the tile is free, so only the first row is refused for being occupied.
    const Case cases[] = {
        {"occupied", 0x21, 2, 0x20},
        {"second table", 0x22, 2, 0xFF},
        {"upper layer object on ground", 0x21, 1, 0xFF},
        {"ground object on upper tile", 0x23, 2, 0xFF},
    };
    for (const Case& c : cases) {
        NextDirection(3);
        W::SetTile(5, 6, c.tile);
        W::SetGrid(5, 6, c.grid);
        W::Set(16, obj::kGround, c.ground);
        // Direction, facing and speeds are all set to values that a step down would not give, so a
        // partial update on a refused step would show.
        W::Set(16, obj::kDirection, 1);
        W::Set(16, obj::kFacing, 0);
        W::Set16(16, obj::kXSpeed, 0x40);
        W::Set16(16, obj::kYSpeed, 0x40);
        Step();
        EXPECT_TRUE(Stopped()) << c.what;
        EXPECT_EQ(W::Get(16, obj::kDirection), 1) << c.what;
        EXPECT_EQ(W::Get(16, obj::kFacing), 0) << c.what;
        EXPECT_EQ(W::Grid(5, 6), c.grid) << c.what;
    }
    // Upper-layer kinds 1 and 4 both pass for an object on the upper layer.
    for (uint8_t tile : {0x23, 0x24}) {
        NextDirection(3);
        W::SetTile(5, 6, tile);
        // The steps mark the tile they enter, so it is freed again before the second tile kind is
        // tried.
        W::SetGrid(5, 6, 0xFF);
        W::Set(16, obj::kGround, 1);
        Step();
        EXPECT_FALSE(Stopped()) << int(tile);
        EXPECT_EQ(W::Grid(5, 6), 32);
    }
}

TEST_F(RandomStepTest, OnMaps169And253TheStepDoesNotWrap) {
    // 170 is the control: the same three steps succeed there, so the refusals on the other two
    // come from the map number.
    for (uint16_t map : {169, 253, 170}) {
        wram::kFieldMapNumber.Set(map);
        W::Place(16, 1, 5);
        NextDirection(4);
        Step();
        EXPECT_EQ(Stopped(), map != 170) << map;  // column 0 is refused there
        W::Place(16, 0, 5);
        // Frees the tile that the step reaches by wrapping, so that occupancy cannot be the reason
        // for a refusal.
        W::SetGrid(15, 5, 0xFF);
        NextDirection(4);
        Step();  // wraps to column 15 elsewhere
        EXPECT_EQ(Stopped(), map != 170) << map;
        W::Place(16, 14, 14);
        W::SetGrid(15, 14, 0xFF);
        NextDirection(2);
        Step();  // column 15 is the last
        EXPECT_FALSE(Stopped()) << map;
    }
}

TEST_F(RandomStepTest, ARowPastTheOccupancyMapIsNoStep) {
    // The mask 0x7F lets a step from row 63 reach row 64, while the occupancy map ends at row 63.
    // Masking alone does not catch this, so the row needs a check of its own.
    wram::kLayer0HeightMask.Set(0x7F);
    W::Place(16, 5, 63);
    // The memory after the map is copied first, so a mark written for row 64 would show up in the
    // comparison.
    std::vector<uint8_t> behind(At(0x02006000), At(0x02006000) + 0x2000);
    NextDirection(3);
    Step();
    EXPECT_TRUE(Stopped());
    EXPECT_EQ(std::vector<uint8_t>(At(0x02006000), At(0x02006000) + 0x2000), behind);
}

TEST_F(RandomStepTest, OnMap398TheScriptMarkerSetsTheWalkingSpeed) {
    wram::kFieldMapNumber.Set(398);
    const struct {
        int64_t marker;
        uint8_t level;
        uint16_t speed;
    } cases[] = {{0x5758, 1, 0x80}, {0x5766, 0, 0x40}, {0x1234, 2, 0x100}};
    for (const auto& c : cases) {
        W::Place(16, 5, 5);
        W::Set(16, obj::kSpeedLevel, 2);
        EmuSetObjectScriptMark(static_cast<uint32_t>(c.marker));
        NextDirection(2);
        Step();
        EXPECT_EQ(W::Get(16, obj::kSpeedLevel), c.level);
        EXPECT_EQ(W::Get16(16, obj::kXSpeed), c.speed);
        // The step has just marked this tile, and the next case would be refused if it stayed
        // occupied.
        W::SetGrid(6, 5, 0xFF);
    }
}

TEST_F(ObjectMotionTest, TilePrioritiesRaiseAndLowerEachHalf) {
    // The tile under the object and the tile it is heading for play different parts. The current
    // tile can raise a half and the target can lower one, so a half keeps its high priority
    // through a step only if both tiles ask for it.
    const uint32_t r = W::Offset(16);
    W::Place(16, 3, 3);
    W::SetTile(3, 3, 0x40);
    struct Case {
        uint8_t property, before, upperNow, lowerNow, upperTarget, lowerTarget;
    };
    // Bit 3 of the property stands for the upper half and bit 4 for the lower. 0x35 is the raised
    // attribute and 0x25 the low one. With 0x08 and both halves raised, the current tile changes
    // nothing, while the target lowers just the lower half.
    const Case cases[] = {
        {0x00, 0x25, 0x25, 0x25, 0x25, 0x25},
        {0x08, 0x25, 0x35, 0x25, 0x25, 0x25},
        {0x10, 0x25, 0x25, 0x35, 0x25, 0x25},
        {0x18, 0x25, 0x35, 0x35, 0x25, 0x25},
        {0x1C, 0x35, 0x25, 0x25, 0x25, 0x25},  // bit 2 wins: both low
        {0x00, 0x35, 0x35, 0x35, 0x25, 0x25},
        {0x08, 0x35, 0x35, 0x35, 0x35, 0x25},
        {0x10, 0x35, 0x35, 0x35, 0x25, 0x35},
    };
    for (const Case& c : cases) {
        W::SetProperty(0x40, c.property);
        W::Set(16, obj::kUpperAttribute, c.before);
        W::Set(16, obj::kLowerAttribute, c.before);
        EmuSetY(r);
        NFldSetPriorityFromCurrentTile();
        EXPECT_EQ(W::Get(16, obj::kUpperAttribute), c.upperNow) << std::hex << int(c.property);
        EXPECT_EQ(W::Get(16, obj::kLowerAttribute), c.lowerNow) << std::hex << int(c.property);
        // The first call may have changed both halves, so they are set again before the target
        // rule runs on the same tile.
        W::Set(16, obj::kUpperAttribute, c.before);
        W::Set(16, obj::kLowerAttribute, c.before);
        EmuSetX(0x1240);  // only the low byte names the tile
        EmuSetY(r);
        NFldSetPriorityFromTargetTile();
        EXPECT_EQ(W::Get(16, obj::kUpperAttribute), c.upperTarget) << std::hex << int(c.property);
        EXPECT_EQ(W::Get(16, obj::kLowerAttribute), c.lowerTarget) << std::hex << int(c.property);
    }

    // The control bits win over the tile; A tells which rule ran.
    const struct {
        uint8_t control;
        uint8_t upper, lower;
        uint16_t a;
    } controls[] = {{2, 0x35, 0x25, 2}, {4, 0x35, 0x35, 1}, {6, 0x25, 0x25, 2}};
    // Property 0x18 would raise both halves of an object on this tile, so the lowered halves for
    // controls 2 and 6 can come only from the control bits.
    W::SetProperty(0x40, 0x18);
    for (const auto& c : controls) {
        for (int which = 0; which < 3; ++which) {
            W::Set(16, obj::kBehaviour, c.control | 0x01);
            W::Set(16, obj::kUpperAttribute, 0x15);
            W::Set(16, obj::kLowerAttribute, 0x15);
            // The third routine takes the control bits in A. The other two read them from the
            // behaviour byte, so A holds junk that must not matter.
            EmuSetA(which == 2 ? c.control : 0x7777);
            EmuSetY(r);
            if (which == 0) NFldSetPriorityFromCurrentTile();
            if (which == 1) NFldSetPriorityFromTargetTile();
            if (which == 2) NFldSetPriorityFromControl();
            EXPECT_EQ(W::Get(16, obj::kUpperAttribute), c.upper) << int(c.control) << "/" << which;
            EXPECT_EQ(W::Get(16, obj::kLowerAttribute), c.lower) << int(c.control) << "/" << which;
            EXPECT_EQ(EmuGetA(), c.a) << int(c.control) << "/" << which;
            EXPECT_EQ(EmuGetY(), r);
        }
    }
}

TEST_F(ObjectMotionTest, TheLeaderSpeedFollowsRunningShoesAndMaps) {
    const uint32_t r = W::Offset(1);
    wram::kCurrentObject.Set(r);
    struct Case {
        uint16_t map;
        uint8_t walkOnly, runSetting, pad, equip;
        int64_t shoesOn;
        uint8_t level;
        int64_t condition;
    };
    // The level is 2, plus 1 for running and plus 1 for shoes that are worn and switched on. Bit 7
    // of the pad reverses the run setting, so setting 1 with the button held walks at 2. On maps
    // 217 to 219 the shoes add nothing, while 220 is back to the usual 4.
    const Case cases[] = {
        {1, 0, 0, 0x00, 0x00, 0, 2, 1},   {1, 0, 1, 0x00, 0x00, 0, 3, 1},  {1, 0, 0, 0x80, 0x00, 0, 3, 1},
        {1, 2, 1, 0x80, 0x20, 1, 2, 0},   {1, 0, 0, 0x00, 0x20, 1, 3, 1},  {1, 0, 0, 0x80, 0x20, 1, 4, 1},
        {1, 0, 1, 0x80, 0x20, 0, 2, 1},   {218, 0, 0, 0x80, 0x20, 1, 3, 1}, {217, 0, 0, 0x00, 0x20, 1, 2, 1},
        {219, 0, 1, 0x00, 0x20, 1, 3, 1}, {220, 0, 0, 0x80, 0x20, 1, 4, 1},
    };
    for (const Case& c : cases) {
        PendingReset();
        wram::kFieldMapNumber.Set(c.map);
        wram::kEventFlags448.Set(c.walkOnly);
        EmuMapWrite8(0x02039008, c.runSetting);
        wram::kPadHigh.Set(c.pad);
        wram::kEquipFlags.Set(c.equip);
        UiDashShoesOnToggle(static_cast<int>(c.shoesOn));
        // The condition starts as the opposite of what is expected, so the check after the call
        // passes only if the routine itself has set it.
        UiDashShoesSetFieldCondition(1 - static_cast<int>(c.condition));
        NFldSetLeaderSpeed();
        EXPECT_EQ(W::Get(1, obj::kSpeedLevel), c.level) << c.map << " " << int(c.pad) << " " << int(c.equip);
        EXPECT_EQ((UiDashShoesConditions() & 4) != 0, c.condition != 0) << "the field tells the button";
    }
    // Map 117 caps a running leader at 3 while an event runs.
    wram::kFieldMapNumber.Set(117);
    wram::kEventFlags448.Set(0);
    wram::kPadHigh.Set(0x80);
    wram::kEquipFlags.Set(0x20);
    UiDashShoesOnToggle(1);
    NFldSetLeaderSpeed();
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 4);  // no event: the pointer is FA:0000
    // The low word is no longer 0, so an event counts as running and the same input now gives 3
    // instead of 4.
    W::StartEvent(0xFA0010);
    NFldSetLeaderSpeed();
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 3);
    // The button state lives outside the records and would otherwise carry over into later tests.
    UiResetFieldButtonState();
}

TEST_F(ObjectMotionTest, MapHooksCapSpeedsPatchTilesAndRedirect) {
    const uint32_t r = W::Offset(1);
    wram::kCurrentObject.Set(r);
    W::Set(1, obj::kSpeedLevel, 4);
    wram::kFieldMapNumber.Set(83);
    wram::kEventAddressLow.Set(0);
    NFldApplyMapSpeedRules();
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 4);
    // The low word is 0 here too, as it was with no event, so the bank of the pointer has to be
    // part of the test.
    W::StartEvent(0xFB0000);
    NFldApplyMapSpeedRules();
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 2);
    // The cap lowers a level but does not raise one: 4 came down to 2, and 1 stays as it is.
    W::Set(1, obj::kSpeedLevel, 1);
    NFldApplyMapSpeedRules();
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 1);
    // The cap works on the current object, set at the top, and takes its limit as an argument. A
    // limit of 0 is valid and brings the level down to 0.
    NFldCapObjectSpeed(0);
    EXPECT_EQ(W::Get(1, obj::kSpeedLevel), 0);

    wram::kFieldMapNumber.Set(110);
    NFldApplyMapSpeedRules();
    EXPECT_EQ(EmuMapRead8(0x0201143C), 146);
    EXPECT_EQ(EmuMapRead8(0x0201543C), 82);

    // Map 385 sends the party to its entry; other maps are left alone.
    wram::kFieldMapNumber.Set(384);
    // The copied range takes in each address that the redirect is seen to write below, so a stray
    // write on map 384 would be noticed.
    std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + 0x3000);
    NFldRedirectMap385();
    EXPECT_EQ(std::vector<uint8_t>(EmuMemory::WorkRam(), EmuMemory::WorkRam() + 0x3000), before);
    wram::kFieldMapNumber.Set(385);
    // The two bytes start at 9 because the redirect is expected to clear them, which could not be
    // seen if they were 0 already.
    EmuMapWrite8(0x02001FC2, 9);
    EmuMapWrite8(0x020011FA, 9);
    NFldRedirectMap385();
    EXPECT_EQ(EmuMapRead16(0x02001F64), 385);
    // Read as bytes, the word holds 2 at the lower address and 6 at the next one.
    EXPECT_EQ(EmuMapRead16(0x02001FC0), 0x0602);
    EXPECT_EQ(EmuMapRead8(0x02001FC2), 0);
    EXPECT_EQ(EmuMapRead8(0x020011FA), 0);
    EXPECT_EQ(EmuMapRead8(0x02000084), 1);
}

}  // namespace

}  // namespace object_motion_test
