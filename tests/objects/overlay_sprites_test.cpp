// The overlay sprites over the leader: the sixteen bytes written through the work-RAM port
// for the triple and pair cases, and the mask mode the character-sheet upload reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "support/leader_field.h"

namespace overlay_sprites_test {

namespace {

using W = FieldObjectWorld;
using namespace leader_field;
using Bytes = std::array<uint8_t, 16>;

// Start of the sixteen sprite bytes: four entries of x, y, tile and attribute. Its low word,
// 0x0763, is where the port's address has to start for the end check in TileCases to hold.
constexpr uint32_t kSprites = 0x02000763;
// One byte per tile number. The low six bits plus 0xC0 give the sprite tile and bits 6-7 pass into
// the attribute: 0x80 becomes tile 0xC0 with 0x80 set. A whole byte of 0xFF means no overlay and
// gives tile 0.
constexpr uint32_t kOverlayTable = 0x02000643;
// The leader at pixel (128, 128) under a scroll of (0x40, 0x50): X0 = 72, Y0 = 47.
constexpr uint8_t X0 = 72, Y0 = 47;

// Fixture giving each neighbour of the leader its own sprite tile, so an expected byte shows which
// neighbour was read. The neighbours form rows of three with the leader's tile at index 7: 4 is
// above it, 10 below, 6 left and 8 right.
class OverlaySprites : public ::testing::Test, public LeaderField {
protected:
    // The base classes are constructed first, so these values go on top of whatever they set up.
    OverlaySprites() { Prepare(); }

    // Neighbour k holds tile 0x80 + k, whose overlay sprite is 0xC0 + k (attribute 0) and
    // whose first property byte is a lower-level floor's.
    static void Prepare() {
        for (int k = 0; k < 12; ++k) {
            EmuMapWrite8(wram::kLeaderNeighbourTiles + k, 0x80 + k);
            EmuMapWrite8(kOverlayTable + 0x80 + k, k);
            W::SetProperty(0x80 + k, 0x01);
        }
        // These scrolls produce the constants above: 128 - 0x40 + 8 = 72 and 128 - 0x50 - 1 = 47.
        // Changing either one shifts every expected position.
        wram::kLayer0ScrollX.Set(0x40);
        wram::kLayer0ScrollY.Set(0x50);
        SetLevel(1);
    }
    // Sets the property of the tile under the leader directly. The table entry of tile 0x87 is
    // separate and keeps the 0x01 from Prepare.
    static void Own(uint8_t p) { EmuMapWrite8(0x020000B8, p); }
    static void Above(uint8_t q) { wram::kLeaderAboveProperty1.Set(q); }
    static Bytes Read() {
        Bytes b{};
        for (int i = 0; i < 16; ++i) b[i] = EmuMapRead8(kSprites + i);
        return b;
    }
};

TEST_F(OverlaySprites, TileCases) {
    struct Case {
        const char* what;
        uint8_t own, above, level, direction;
        // Runs last in a case's setup, so it can override the table bytes and properties that
        // Prepare wrote.
        std::function<void()> more;
        Bytes expect;
        int mask;
    };
    // A real callable is needed here, because calling an empty std::function throws
    // std::bad_function_call.
    const auto none = [] {};
    const Case cases[] = {
        {"stair tile, no movement: three entries of row 0 and four 0xEF", 0x41, 0x01, 1, 0, none,
         {X0, Y0, 0xC7, 0, X0 + 16, Y0 - 16, 0xC5, 0, X0 + 16, Y0, 0xC8, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"stair tile, direction 5: row 1", 0xC1, 0x01, 1, 5, none,
         {X0 + 16, Y0, 0xC5, 0, X0, Y0 + 16, 0xC7, 0, X0 + 16, Y0 + 16, 0xC8, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"stair tile, down-right: row 2", 0xC1, 0x01, 1, 6, none,
         {X0, Y0, 0xC7, 0, X0, Y0 + 16, 0xCA, 0, X0 + 16, Y0 + 16, 0xCB, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"stair tile, direction 7: row 3", 0xC1, 0x01, 1, 7, none,
         {X0 + 16, Y0, 0xC7, 0, X0 + 16, Y0 + 16, 0xCA, 0, X0, Y0 + 16, 0xC9, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"stair tile, direction 8: row 4", 0xC1, 0x01, 1, 8, none,
         {X0 + 16, Y0 + 16, 0xC7, 0, X0, Y0, 0xC3, 0, X0, Y0 + 16, 0xC6, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"triple: no overlay gives tile 0 attribute 0xC0, a bridge at level 1 hides", 0x41, 0x01, 1, 0,
         [] {
             // Tile 0x88 lies to the right of the leader. Byte 0xFF yields tile 0 but keeps bits
             // 6-7, hence attribute 0xC0.
             EmuMapWrite8(kOverlayTable + 0x88, 0xFF);
             // If shown, this would be tile 0xC5 with attribute 0x40. The two-level property set
             // next hides it at level 1: the tile becomes 0 and the 0x40 stays.
             EmuMapWrite8(kOverlayTable + 0x85, 0x45);
             W::SetProperty(0x85, 0x04);
         },
         {X0, Y0, 0xC7, 0, X0 + 16, Y0 - 16, 0, 0x40, X0 + 16, Y0, 0, 0xC0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
        {"stair tile walked straight down: the pair case", 0x41, 0x01, 1, 3, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 + 16, 0xCA, 0, X0, Y0, 0xC7, 0}, 0},
        {"plain tile, no movement: entries 2 and 3 empty at their row-0 places", 0x01, 0x02, 1, 0, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"moving right: the tile ahead and the one above it", 0x01, 0xF7, 1, 2, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0 + 16, Y0, 0xC8, 0, X0 + 16, Y0 - 16, 0xC5, 0}, 0},
        {"moving left onto a bridge, leader on lower ground: entry 2 and 3 hidden", 0x01, 0x01, 2, 4,
         [] { W::SetProperty(0x86, 0x05); },
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0 - 16, Y0, 0, 1, X0 - 16, Y0 - 16, 0, 1}, 0},
        {"upper ground: the tile above shows unless it is lower ground", 0x02, 0x03, 1, 1,
         [] { W::SetProperty(0x81, 0x02); },
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 32, 0, 1}, 0},
        {"both levels: the tile above shows when it has the upper bit", 0x03, 0x02, 1, 0, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"bridge at level 2: own tile and the tile above in the second list", 0x04, 0x07, 2, 0,
         [] { EmuMapWrite8(kOverlayTable + 0x87, 0x80); },
         {X0, Y0, 0xC0, 0x81, X0, Y0 - 16, 0xC4, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"bridge at level 1: both empty", 0x04, 0x01, 1, 0, none,
         {X0, Y0, 0, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"two-level stair at level 1: mask 2", 0xC4, 0x01, 1, 0, none,
         {X0, Y0, 0, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 2},
        {"two-level stair at level 2: mask 0", 0xC4, 0x01, 2, 0, none,
         {X0, Y0, 0xC7, 1, X0, Y0 - 16, 0xC4, 1, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"overlay byte 0x3F is sprite tile 0xFF", 0x01, 0x01, 1, 0, [] { EmuMapWrite8(kOverlayTable + 0x87, 0x3F); },
         {X0, Y0, 0xFF, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"ahead on a bridge: entry 3 by the leader's own ground", 0x02, 0x02, 1, 3,
         [] { W::SetProperty(0x8A, 0x06); },
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 + 16, 0xCA, 1, X0, Y0, 0xC7, 1}, 0},
        // Directions the tables have no rows for.
        {"a diagonal on a plain tile: entries 2 and 3 empty", 0x01, 0x01, 1, 6, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"direction 12 on a plain tile is taken as 0", 0x01, 0x01, 1, 12, none,
         {X0, Y0, 0xC7, 0, X0, Y0 - 16, 0xC4, 0, X0, Y0 - 16, 0, 1, X0, Y0 - 32, 0, 1}, 0},
        {"direction 12 on a stair tile is taken as 0", 0x41, 0x01, 1, 12, none,
         {X0, Y0, 0xC7, 0, X0 + 16, Y0 - 16, 0xC5, 0, X0 + 16, Y0, 0xC8, 0, 0xEF, 0xEF, 0xEF, 0xEF}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the defaults must be back before the case's own values are set, or
        // one case's table changes would leak into the next.
        Reset();
        Prepare();
        Own(c.own);
        Above(c.above);
        SetLevel(c.level);
        W::Set(0, obj::kDirection, c.direction);
        c.more();
        // No case expects 7, so a build that leaves the mode unwritten fails, even where the
        // expected mode is 0.
        ObjLeaderMaskMode = 7;
        ObjBuildLeaderOverlaySprites();
        EXPECT_EQ(Read(), c.expect);
        EXPECT_EQ(ObjLeaderMaskMode, c.mask);
        // The low word of the port's address: 0x0763 + 16 = 0x0773. A skipped or extra byte would
        // show here even if the sixteen bytes read back correctly.
        EXPECT_EQ(EmuMapRead16(0x03007181), 0x0773) << "the port ends sixteen bytes further on";
        EXPECT_EQ(EmuMapRead8(0x03007183), 0x7E);
    }
}

// A negative scroll speed adds 16 to the position on that axis, in eight bits: 0xF8 + 0x10 wraps
// to 0x08.
TEST_F(OverlaySprites, ScrollingLeftOrUpMovesTheEntriesATileAndWraps) {
    wram::kLayer0ScrollX.Set(0);
    W::Set16(0, obj::kX, 0xF0);  // X0 = 0xF8
    // The high byte of the x scroll speed; 0x80 sets its sign bit, which means leftward.
    EmuMapWrite8(0x02000074, 0x80);
    EmuMapWrite8(0x02000076, 0x80);
    Own(0x01);
    Above(0x01);
    ObjBuildLeaderOverlaySprites();
    const Bytes b = Read();
    EXPECT_EQ(b[0], 0x08);
    EXPECT_EQ(b[1], Y0 + 16);
    EXPECT_EQ(b[4], 0x08);
    // The second entry is the tile above, so its y is the corrected one less 16: Y0 + 16 - 16.
    EXPECT_EQ(b[5], Y0);
    EXPECT_EQ(EmuMapRead8(0x02000026), 0x08) << "the corrected X0 is kept";
    EXPECT_EQ(EmuMapRead8(0x02000028), Y0 + 16);
}

TEST_F(OverlaySprites, OutsidePlayerControlNothingIsWritten) {
    // A fill pattern that makes any write to the sixteen bytes visible.
    for (int i = 0; i < 16; ++i) EmuMapWrite8(kSprites + i, 0x5A);
    W::Set(0, obj::kControl, obj::kModeScript);
    // A stair tile, which gives mask mode 1 under player control with no movement, so the control
    // mode has to be what prevents it here.
    Own(0x41);
    // Starts nonzero to show that the mode is still cleared when no sprite is written.
    ObjLeaderMaskMode = 1;
    ObjBuildLeaderOverlaySprites();
    Bytes same;
    same.fill(0x5A);
    EXPECT_EQ(Read(), same);
    EXPECT_EQ(ObjLeaderMaskMode, 0);
}

}  // namespace

}  // namespace overlay_sprites_test
