// The steps of the map load, one by one: screen set-up, party placement, opened doors and
// music, layer tile maps, scroll rates and scroll start positions.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "field_test_support.h"
#include "game/maps/map_loading.h"
#include "machine/native_params.h"
#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"
#include "support/test_paths.h"
#include "support/one_song_bank.h"

namespace map_load_steps_test {

namespace {

using namespace fieldtest;

// Gives each step test a field state from FieldTest plus its own ROM sandbox. The tests plant
// inputs in work RAM or the sandbox, call a single step directly instead of MapLoadFieldMap, and
// read the bytes it leaves, so a test must plant whatever an earlier step of the load would have
// supplied.
class MapStepTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
    }
    void TearDown() override {
        // The sandbox goes before the base tear-down, the reverse of the order in SetUp, so it
        // lives entirely within the base fixture's set-up state.
        rom_.reset();
        FieldTest::TearDown();
    }
    std::unique_ptr<RomImageSandbox> rom_;
};

// ---- screen set-up ------------------------------------------------------------------------------

TEST_F(MapStepTest, DisplayRegistersTakeTheFieldValues) {
    // The fill covers 0x03007100 to 0x0300723F. Many registers are expected to become 0, and over
    // the 0x5A pattern a written 0 can be told from a register the step left alone.
    std::memset(EmuMemory::InternalRam() + 0x7100, 0x5A, 0x140);
    MapSetUpFieldDisplayRegisters();
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {
        {0x3007100, 0x80}, {0x3007200, 0x00}, {0x300720B, 0x00}, {0x300720C, 0x00}, {0x3007101, 0x64},
        {0x3007102, 0x00}, {0x3007103, 0x00}, {0x3007105, 0x09}, {0x3007106, 0x00}, {0x3007107, 0x58},
        {0x3007108, 0x60}, {0x3007109, 0x68}, {0x300710B, 0x00}, {0x300710C, 0x03}, {0x3007115, 0x80},
        {0x3007121, 0x80}, {0x3007123, 0x33}, {0x3007124, 0x03}, {0x3007125, 0xF3}, {0x3007126, 0x08},
        {0x3007127, 0xF7}, {0x3007128, 0x00}, {0x3007129, 0xFF}, {0x300712A, 0x00}, {0x300712B, 0x00},
        {0x300712E, 0x17}, {0x300712F, 0x00}, {0x3007130, 0x22}, {0x3007132, 0xE0}, {0x3007133, 0x00},
        {0x3007201, 0xFF}, {0x3007207, 0x00}, {0x3007208, 0x00}, {0x3007209, 0xD7}, {0x300720A, 0x00},
    };
    for (const auto& [a, v] : expected) EXPECT_EQ(R8(a), v) << std::hex << a;
    EXPECT_EQ(R8(0x3007104), 0x5A) << "registers not in the table are left";
    EXPECT_EQ(R8(0x300712D), 0x5A);
}

TEST_F(MapStepTest, ColourMathsFromTheMapsRow) {
    // The chosen row gives a colour maths byte and the main and sub screen masks. The math and sub
    // values go to a stored copy (0x4F, 0x53) in each case, but to the copy in use (0x4E, 0x52)
    // only when inUseSet is true. The two cases of row 17 differ just in the effect byte: 0x85
    // must leave the copy in use untouched.
    struct Case {
        uint8_t row, effect;
        uint8_t math, main, sub;  // 0x4F, 0x51, 0x53
        bool inUseSet;
    } const cases[] = {
        {0, 0, 0x00, 0x17, 0x00, true},
        {1, 0, 0x44, 0x17, 0x13, true},       {2, 0, 0x13, 0x13, 0x04, true},  {3, 0, 0x02, 0x13, 0x04, true},
        {4, 0, 0x42, 0x13, 0x17, true},       {5, 0, 0x04, 0x17, 0x13, true},  {6, 0, 0x41, 0x17, 0x16, true},
        {7, 0, 0x43, 0x13, 0x17, true},       {8, 0, 0x41, 0x13, 0x17, true},  {9, 0, 0x81, 0x13, 0x04, true},
        {10, 0, 0x51, 0x13, 0x17, true},      {11, 0, 0x82, 0x13, 0x04, true}, {12, 0, 0x60, 0x13, 0x14, true},
        {13, 0, 0x83, 0x13, 0x04, true},      {14, 0, 0x51, 0x13, 0x04, true}, {15, 0, 0x62, 0x17, 0x13, true},
        {16, 0, 0x84, 0x13, 0x04, true},
        {17, 0, 0x86, 0x15, 0x02, true},
        {17, 0x85, 0x86, 0x15, 0x02, false},  // an effect runs: the values in use stay
        {18, 0, 0x54, 0x17, 0x11, true},
        {19, 0, 0x00, 0x17, 0x00, true},      // past the table: row 0
        {0xFF, 0, 0x00, 0x17, 0x00, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.row));
        W8(0x02000540, c.row);
        W8(0x0200004B, c.effect);
        // 0xAA and 0xBB occur nowhere in the math and sub columns, so finding them afterwards
        // proves that the step did not write the values in use.
        W8(0x0200004E, 0xAA);
        W8(0x02000052, 0xBB);
        W8(0x0300712D, 0xCC);
        testing::internal::CaptureStderr();
        MapSetUpColorMath();
        const std::string log = testing::internal::GetCapturedStderr();
        // A row past 18 falls back to row 0 and must say so on stderr, while rows 0 to 18 must log
        // nothing. Capturing per case ties a message to the row that caused it.
        EXPECT_EQ(!log.empty(), c.row > 18) << log;
        EXPECT_EQ(R8(0x0200004F), c.math);
        EXPECT_EQ(R8(0x02000050), 0x22);
        EXPECT_EQ(R8(0x02000051), c.main);
        EXPECT_EQ(R8(0x02000053), c.sub);
        EXPECT_EQ(R8(0x0300712D), c.sub) << "the sub-screen register at once";
        EXPECT_EQ(R8(0x0200004E), c.inUseSet ? c.math : 0xAA);
        EXPECT_EQ(R8(0x02000052), c.inUseSet ? c.sub : 0xBB);
    }
}

TEST_F(MapStepTest, FieldEffectStateAndScrollReset) {
    // The 0x77 fill has two uses. It shows which bytes the steps write, and it is the map's record
    // that MapResetScrolling reads further down. It ends at 0x020007FF, below the entry tile at
    // 0x02001FC0, which therefore does not become 0x77. Changing the fill value changes the
    // expected layer sizes and scroll area too.
    std::memset(EmuMemory::WorkRam(), 0x77, 0x800);
    MapResetFieldEffectState();
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {
        {0x2000568, 0}, {0x20000C5, 0}, {0x20000CC, 0}, {0x20000D3, 0}, {0x200056D, 0}, {0x200056E, 0},
        {0x200056F, 0}, {0x2000582, 0}, {0x20000D0, 0}, {0x20000D1, 0}, {0x20000CF, 0x80}, {0x20000C1, 0},
        {0x20000C2, 0}, {0x20000C3, 0}, {0x20000C4, 0}, {0x2000569, 0}, {0x200056A, 0}, {0x200056B, 0},
        {0x200056C, 0}, {0x20000C6, 0x00}, {0x20000C7, 0x07}, {0x20000BF, 0x04}, {0x20000C0, 0x00},
        {0x20000C8, 0xE0},
    };
    for (const auto& [a, v] : expected) EXPECT_EQ(R8(a), v) << std::hex << a;
    // This byte directly follows 0x020000C8, the highest address of that group in the table, so it
    // catches a write that runs on by one.
    EXPECT_EQ(R8(0x20000C9), 0x77);

    MapResetScrolling();
    // The three cleared runs have exact ends. 36 bytes from 0x5B reach 0x7E, so 0x5A and 0x7F must
    // keep the fill, and 12 bytes from 0x547 reach 0x552, just short of the scroll factors at
    // 0x553.
    EXPECT_EQ(Read(0x0200005B, 36), Bytes(36, 0));
    EXPECT_EQ(Read(0x02000547, 12), Bytes(12, 0));
    EXPECT_EQ(Read(0x02000585, 6), Bytes(6, 0));
    EXPECT_EQ(R8(0x0200005A), 0x77);
    EXPECT_EQ(R8(0x0200007F), 0x77);
    EXPECT_EQ(R8(0x02000553), 0x77) << "the scroll factors are the rates' step";
    // The layer sizes come from the map's record (0x77: 32 wide and 128 high for each
    // layer), the scroll area from its scroll size (8 to 0x77 - 7, 6 to 0x77 - 6), and the
    // entry tile (0, 0) is clamped into that area.
    EXPECT_EQ(Read(0x02000086, 6), (Bytes{0x1F, 0x7F, 0x1F, 0x7F, 0x1F, 0x7F}));
    EXPECT_EQ(Read(0x0200062C, 4), (Bytes{8, 0x70, 6, 0x71}));
    EXPECT_EQ(Read(0x02001F66, 2), (Bytes{8, 6})) << "the clamped entry tile";
}

TEST_F(MapStepTest, SpritesHiddenAndHighTableLookupsBuilt) {
    // 0x221 bytes are the 128 sprite entries of 4 bytes (0x200), the 32 bytes of the high table
    // and one byte more at 0x02000520, which must survive the clearing.
    for (uint32_t i = 0; i < 0x221; ++i) W8(0x02000300 + i, 0x3C);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    MapHideAllSprites();
    for (uint32_t n = 0; n < 128; ++n) {
        // Hiding rewrites just the second byte of each entry to 0xF0. The other three keep the
        // fill, so code that shows a sprite later can't count on them being zero.
        EXPECT_EQ(Read(0x02000300 + 4 * n, 4), (Bytes{0x3C, 0xF0, 0x3C, 0x3C})) << n;
    }
    EXPECT_EQ(Read(0x02000500, 32), Bytes(32, 0));
    EXPECT_EQ(R8(0x02000520), 0x3C);

    MapBuildSpriteHighTableLookups();
    // The lookups are indexed by a sprite's byte offset in the table. Sixteen offsets cover four
    // sprites, which share one high table byte, so the first lookup holds offset / 16. The other
    // two hold the mask that keeps the other sprites' bits and the bit to set. Offset 0x15 belongs
    // to sprite 5, second in its byte: bit 2, so 0xFB and 0x04.
    EXPECT_EQ(Read(0x02007800, 16), Bytes(16, 0x00));
    EXPECT_EQ(Read(0x020078F0, 16), Bytes(16, 0x0F));
    EXPECT_EQ(R8(0x02007900 + 0x15), 0xFB);
    EXPECT_EQ(R8(0x02007A00 + 0x15), 0x04);
    EXPECT_EQ(Read(0x020079F0, 16), (Bytes{0xFE, 0xFE, 0xFE, 0xFE, 0xFB, 0xFB, 0xFB, 0xFB, 0xEF, 0xEF, 0xEF, 0xEF,
                                           0xBF, 0xBF, 0xBF, 0xBF}));
    EXPECT_EQ(Read(0x02007A0C, 4), Bytes(4, 0x40));
    // The data bank was planted as 0x7F before both calls, so the 0x00 here is left by the steps
    // and not by the fixture.
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x00);
}

TEST_F(MapStepTest, SpecialSpriteTilesOnlyWhenTheMapAsks) {
    // The special tiles go to every second tile of a cleared object tile row.
    for (const uint8_t bits : {0x7F, 0x80}) {
        // 0x7F sets every bit except bit 7 and 0x80 sets bit 7 alone, so the pair proves that bit
        // 7 decides. The order of the loop also lets the first pass show the planted tile byte
        // surviving.
        W8(0x02000521, bits);
        W8(0x06015820, 0x77);
        MapLoadSpecialSpriteTiles();
        EXPECT_EQ(R8(0x06015820), bits == 0x80 ? 0x00 : 0x77) << int{bits};
    }
    MapStartFadeIn();
    EXPECT_EQ(R8(0x0200004A), 0x10);
    EXPECT_EQ(R8(0x0200004C), 0x10);
}

// ---- party and object placement -------------------------------------------------------------------

TEST_F(MapStepTest, CharactersStandOnTheirSavedTiles) {
    // Each character gets a different tile, (n, 0x20 + n), so a step that mixed up records would
    // fail. Bytes 2 and 5 lie just below the position words at 3 and 6; the planted 0x99 shows
    // that they are cleared, which puts the character exactly on the tile.
    for (uint32_t n = 0; n < 16; ++n) {
        W8(0x02001FD3 + 2 * n, n);
        W8(0x02001FD4 + 2 * n, 0x20 + n);
        W8(Obj(41 * n, 2), 0x99);
        W8(Obj(41 * n, 5), 0x99);
        W8(Obj(41 * n, 25), 0x11);
    }
    // Character 3's pair, at offset 2 * 3, is replaced by one whose x needs more than four bits:
    // 0x12 * 16 = 0x0120 no longer fits in a byte, so the step has to carry into the high byte of
    // the position.
    W8(0x02001FD3 + 6, 0x12);
    W8(0x02001FD4 + 6, 0x0F);
    MapRestoreCharacterPositions();
    EXPECT_EQ(R16(Obj(3 * 41, 3)), 0x0120);
    EXPECT_EQ(R16(Obj(3 * 41, 6)), 0x00F0);
    for (uint32_t n = 0; n < 16; ++n) {
        if (n != 3) {
            EXPECT_EQ(R16(Obj(41 * n, 3)), n * 16) << n;
        }
        EXPECT_EQ(R8(Obj(41 * n, 2)), 0);
        EXPECT_EQ(R8(Obj(41 * n, 5)), 0);
        EXPECT_EQ(R8(Obj(41 * n, 25)), 0x31);
        EXPECT_EQ(R8(Obj(41 * n, 26)), 0x20);
    }
    EXPECT_EQ(R16(Obj(16 * 41, 3)), 0) << "object 16 is not a character";
}

TEST_F(MapStepTest, TheLeaderFacesTheEntryDirection) {
    // Bit 7 of the entry facing means that the leader keeps the facing and pose it has, here 0x33
    // and 0x55. The motion fields are reset in those cases as well. For 5 the facing is stored
    // unchanged, while the pose is that of 5 & 3 = 1, which is 0x47.
    struct Case {
        uint8_t facing;
        uint8_t expectFacing, expectPose;
    } const cases[] = {{0, 0, 0x04}, {1, 1, 0x47}, {2, 2, 0x01}, {3, 3, 0x07}, {0x80, 0x33, 0x55},
                       {0x85, 0x33, 0x55},
                       // A facing the game never stores takes the pose of its low bits rather
                       // than a byte from past the four-pose table.
                       {5, 5, 0x47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.facing));
        // 82 is 2 * 41, the third object record. The step has to find the leader through the first
        // entry of the object list; one that assumed record 0 would fail here.
        W16(0x02000803, 82);
        W8(Obj(82, 24), 0x33);
        W8(Obj(82, 15), 0x55);
        W8(Obj(82, 16), 0x55);
        for (uint32_t f : {10u, 11u, 12u, 13u, 23u, 31u}) W8(Obj(82, f), 0x66);
        W8(0x02000743, c.facing);
        MapResetLeaderMotion();
        EXPECT_EQ(R8(Obj(82, 24)), c.expectFacing);
        EXPECT_EQ(R8(Obj(82, 15)), c.expectPose);
        EXPECT_EQ(R8(Obj(82, 16)), c.expectPose);
        EXPECT_EQ(R8(Obj(82, 23)), 0);
        EXPECT_EQ(R8(Obj(82, 31)), 0);
        EXPECT_EQ(R16(Obj(82, 10)), 0);
        EXPECT_EQ(R16(Obj(82, 12)), 0);
        EXPECT_EQ(R8(Obj(82, 14)), 2);
    }
}

// The leader's level and priorities from the property of its tile and the kept level.
TEST_F(MapStepTest, TheLeadersPriorityFollowsItsTile) {
    // A tile property of 4 leaves the level to the kept one, while 0x01 and 0x0A set level 1 or 2
    // themselves and ignore it. The slot word is 0x01B8 just for level 2 on a two-level tile;
    // level 2 from property 0x0A still gives 0x00F8. On map 0xEA the tile (16, 46) forces level 2
    // over a kept 1 and stores it, and its neighbour one row down follows the usual rule.
    struct Case {
        const char* name;
        uint16_t map;
        uint8_t tileX, tileY, property, keptLevel;
        uint8_t level, upper, lower;
        uint16_t slot;
        uint8_t keptAfter;
    } const cases[] = {
        {"plain tile, level 1", 0x10, 5, 6, 0x01, 2, 1, 0x20, 0x20, 0x00F8, 2},
        {"plain tile, upper half in front", 0x10, 5, 6, 0x0A, 1, 2, 0x30, 0x20, 0x00F8, 1},
        {"two-level tile, kept level 1", 0x10, 5, 6, 0x04, 1, 1, 0x30, 0x20, 0x00F8, 1},
        {"two-level tile, kept level 2", 0x10, 5, 6, 0x04, 2, 2, 0x20, 0x20, 0x01B8, 2},
        {"map 0xEA at (16, 46)", 0xEA, 16, 46, 0x04, 1, 2, 0x20, 0x20, 0x01B8, 2},
        {"map 0xEA at (16, 47)", 0xEA, 16, 47, 0x04, 1, 1, 0x30, 0x20, 0x00F8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W16(0x02000082, c.map);
        // Full size masks keep the tile coordinates from wrapping, so the step looks up the very
        // cell planted below, even at row 47.
        W8(0x02000086, 0xFF);
        W8(0x02000087, 0xFF);
        W16(0x02000803, 0);
        // The leader stands 3 and 5 pixels inside the tile, so the step must divide the position
        // down: 5 * 16 + 3 = 83, and 83 / 16 gives tile 5 again.
        W16(Obj(0, 3), c.tileX * 16 + 3);
        W16(Obj(0, 6), c.tileY * 16 + 5);
        W8(Obj(0, 25), 0x0F);
        // This byte starts with both priority bits set. The expected 0x2F shows that the step
        // replaces the field; merely setting bits would leave 0x3F.
        W8(Obj(0, 26), 0x3F);
        // The property is found in two stages: the layer cell at row * 256 + column names tile
        // 0x42, and that number indexes the property table at 0x02007600.
        W8(0x02010000 + c.tileY * 256 + c.tileX, 0x42);
        W8(0x02007600 + 0x42, c.property);
        W8(0x02000744, c.keptLevel);
        MapSetLeaderPriority();
        EXPECT_EQ(R8(0x020000B2), c.level);
        EXPECT_EQ(R8(Obj(0, 25)), 0x0F | c.upper);
        EXPECT_EQ(R8(Obj(0, 26)), 0x0F | c.lower);
        EXPECT_EQ(R16(0x020000B4), c.slot);
        EXPECT_EQ(R8(0x02000744), c.keptAfter);
    }
}

TEST_F(MapStepTest, TheSlotListTakesTheFirst24ObjectsInUse) {
    for (uint32_t n = 0; n < 48; ++n) {
        // Records 1 to 29 are in use, more than the 24 slots. Records 30 to 47 hold 0x80, which
        // must not count as in use although it is not zero.
        W8(Obj(41 * n, 0), n < 30 ? 0x40 : 0x80);
        W8(Obj(41 * n, 40), 0x99);
    }
    W8(Obj(0, 0), 0x00);  // record 0 not in use
    // 0x07B0 is 48 * 41, the offset just past the last record. No object has it, so it marks
    // entries the step did not write.
    for (uint32_t i = 0; i < 24; ++i) W16(0x020010F7 + 2 * i, 0x07B0);
    MapBuildObjectSlotList();
    for (uint32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(R16(0x020010F7 + 2 * i), 41 * (i + 1)) << i;
        // A slot is stored in the object as a byte offset into the list of words, hence twice the
        // index.
        EXPECT_EQ(R8(Obj(41 * (i + 1), 40)), 2 * i);
    }
    // Record 0 is not in use, 25 and 29 are in use but come after the 24th slot is taken, and 30
    // has just bit 7 set. None of them may have its slot byte changed.
    for (uint32_t n : {0u, 25u, 29u, 30u}) EXPECT_EQ(R8(Obj(41 * n, 40)), 0x99) << n;

    // The objects left are 1, 2, 3, 4 and 6. The list closes the gap at 5, so the fifth entry is 6
    // * 41 = 246. It writes no terminator, which is why the entry after it still has its planted
    // value.
    W8(Obj(5 * 41, 0), 0);
    for (uint32_t n = 7; n < 48; ++n) W8(Obj(41 * n, 0), 0);
    for (uint32_t i = 0; i < 24; ++i) W16(0x020010F7 + 2 * i, 0x07B0);
    MapBuildObjectSlotList();
    EXPECT_EQ(Read(0x020010F7, 10), (Bytes{41, 0, 82, 0, 123, 0, 164, 0, 246, 0}));
    EXPECT_EQ(R16(0x020010F7 + 10), 0x07B0) << "later entries keep their values";

    MapClearObjectGrid();
    EXPECT_EQ(Read(0x02002000, 0x10), Bytes(0x10, 0xFF));
    EXPECT_EQ(Read(0x02005FF0, 0x10), Bytes(0x10, 0xFF));
}

// ---- opened doors and music --------------------------------------------------------------------------

TEST_F(MapStepTest, OpenedDoorsAreReplayedByTheTileFoundThere) {
    W8(0x02010000 + 0x0305, 0x05);
    W8(0x02010000 + 0x0507, 0x07);
    W8(0x02010000 + 0x0709, 0x0C);
    // The length counts bytes, two for each door, so 6 means three doors. An entry holds the row
    // in its high byte and the column in its low byte, which is also the cell's offset in the
    // layer map: 0x0305 is row 3, column 5.
    W16(0x02001127, 6);
    W16(0x02001129, 0x0305);
    W16(0x0200112B, 0x0507);
    W16(0x0200112D, 0x0709);
    W16(0x0200002A, 0x4444);
    MapReplayTileChanges();
    // The tile found picks the replacement: 0x05 becomes a column of 0x04 over 0x14, 0x07 a column
    // of 0x06 over 0x16, and 0x0C a block three cells wide and two high that starts at the listed
    // cell.
    EXPECT_EQ(R8(0x02010305), 0x04);
    EXPECT_EQ(R8(0x02010405), 0x14);
    EXPECT_EQ(R8(0x02010306), 0x00) << "one column only";
    EXPECT_EQ(R8(0x02010507), 0x06);
    EXPECT_EQ(R8(0x02010607), 0x16);
    EXPECT_EQ(Read(0x02010709, 3), (Bytes{0x08, 0x09, 0x0A}));
    EXPECT_EQ(Read(0x02010809, 3), (Bytes{0x18, 0x19, 0x1A}));
    EXPECT_EQ(R16(0x02001127), 6) << "the list is kept";
    EXPECT_EQ(R16(0x0200008F), 0x0709);
}

// The replay stops at the list's whole entries up to 24, and skips blocks that would spill
// into the next layer's map.
TEST_F(MapStepTest, ADamagedDoorListIsReplayedWithinBounds) {
    struct Case {
        uint16_t length;
        uint32_t replayed;
    } const cases[] = {{0, 0}, {3, 1}, {0x30, 24}, {0x31, 24}, {0xFFFF, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0, 0x8000);
        // The doors stand two cells apart but their blocks are three wide, so each block leaves
        // 0x0A on the next door's cell, and that door then overwrites it with its own 0x08. The
        // cell after the last replayed door keeps 0x0A, so counting 0x08 on the even cells gives
        // exactly the number of doors replayed. An odd length such as 3 holds one whole entry.
        for (uint32_t i = 0; i < 40; ++i) W16(0x02001129 + 2 * i, static_cast<uint16_t>(2 * i));  // row 0
        W16(0x02001127, c.length);
        testing::internal::CaptureStderr();
        MapReplayTileChanges();
        testing::internal::GetCapturedStderr();
        uint32_t doors = 0;
        for (uint32_t i = 0; i < 40; ++i) doors += R8(0x02010000 + 2 * i) == 0x08;
        EXPECT_EQ(doors, c.replayed);
    }
    std::memset(EmuMemory::WorkRam() + 0x10000, 0, 0x8000);
    W16(0x02001127, 4);
    W16(0x02001129, 0x3F10);  // row 63: the block's second row would be the next layer's
    W16(0x0200112B, 0x3E20);  // row 62: fits
    testing::internal::CaptureStderr();
    MapReplayTileChanges();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("leaves the map"), std::string::npos);
    // The whole block is dropped, including its first row, which would have fitted. Its second row
    // would start at 0x3F10 + 0x100 = 0x4010, inside layer 2's map. The replay then goes on with
    // the next door.
    EXPECT_EQ(R8(0x02013F10), 0x00);
    EXPECT_EQ(R8(0x02014010), 0x00);
    EXPECT_EQ(R8(0x02013E20), 0x08);
    EXPECT_EQ(R8(0x02013F20), 0x18);
}

struct Post {
    uint8_t command, song, volume;
    bool operator==(const Post&) const = default;
};

TEST_F(MapStepTest, TheMapsMusicIsSentUnlessAnEventKeepsItsOwn) {
    // With the keep flag set the current song is sent again and the map's song is ignored, even
    // when the map has none. Without the flag, map song 0 means no command at all, so the command
    // bytes and the current song stay as planted.
    struct Case {
        bool keep;
        uint8_t mapSong, current;
        bool sent;
        uint8_t song, currentAfter;
    } const cases[] = {
        {false, 0x27, 0x05, true, 0x27, 0x27},
        {true, 0x27, 0x05, true, 0x05, 0x05},
        {false, 0x00, 0x05, false, 0, 0x05},
        {true, 0x00, 0x09, true, 0x09, 0x09},
    };
    for (const Case& c : cases) {
        W8(0x02001EB9, c.keep ? 0x10 : 0x00);
        W8(0x0200053C, c.mapSong);
        W8(0x02001F80, c.current);
        W8(0x02001300, 0xAA);
        W8(0x02001301, 0xAA);
        W8(0x02001302, 0xAA);
        // 0xFFFF can't equal any of the byte-sized song numbers in the table, so no case begins
        // with its own song already recorded as current by the one before.
        SndSetCurrentMusic(0xFFFF);
        MapStartMapMusic();
        // The bridge consumes the command byte; what it started tells the song.
        if (c.sent) {
            EXPECT_EQ(R8(0x02001301), c.song);
            EXPECT_EQ(R8(0x02001302), 0xFF);
            EXPECT_NE(R8(0x02001300), 0xAA);
        } else {
            EXPECT_EQ(Read(0x02001300, 3), (Bytes{0xAA, 0xAA, 0xAA}));
        }
        EXPECT_EQ(R8(0x02001F80), c.currentAfter);
    }
}

// With a one-song bank in a data folder, the map's music plays through the real bridge.
TEST_F(MapStepTest, TheMapsSongPlaysOnTheSoundBridge) {
    // The number given to the bank must be the one planted as the map's song below, since the
    // check asks the sound system for that same number.
    OneSongBank bank(39, "mapmusic");
    ASSERT_TRUE(bank.Ready());

    W8(0x0200053C, 39);
    MapStartMapMusic();
    EXPECT_TRUE(SndIsSoundPlaying(39));
    EXPECT_EQ(R8(0x02001F80), 39);
}

// ---- layer tile maps ------------------------------------------------------------------------------------

constexpr uint32_t kLayerMapTable = 0x087FF3FC;

// Plants layer map number n's compressed map at ROM 0x08548446 + offset.
void PlantLayerMap(uint32_t n, uint32_t offset, const Bytes& cells) {
    RomImageSandbox::At(kLayerMapTable + 3 * n) = offset & 0xFF;
    RomImageSandbox::At(kLayerMapTable + 3 * n + 1) = (offset >> 8) & 0xFF;
    RomImageSandbox::At(kLayerMapTable + 3 * n + 2) = (offset >> 16) & 0xFF;
    const Bytes packed = LzssEncode(cells);
    std::memcpy(&RomImageSandbox::At(0x08548446 + offset), packed.data(), packed.size());
}

// Packs three 10-bit numbers, lowest first, into the record's five bytes. Numbers 5, 0 and 0x12
// make 0x01200005, stored as 05 00 20 01 00. The numbers are not masked, so each must stay below
// 0x400 or it spills into the next. The 64-bit type is needed because the last byte is shifted
// down by 32.
void SetLayerNumbers(uint32_t l1, uint32_t l2, uint32_t l3) {
    const uint64_t packed = l1 | static_cast<uint64_t>(l2) << 10 | static_cast<uint64_t>(l3) << 20;
    for (uint32_t i = 0; i < 5; ++i) W8(0x0200052D + i, (packed >> (8 * i)) & 0xFF);
}

// The step of 7 is odd, so 256 cells in a row all differ and a row unpacked at the wrong offset
// shows up. The pattern repeats after 256 cells, so rows exactly that far apart look alike.
Bytes Cells(uint32_t count, uint8_t seed) {
    Bytes b(count);
    for (uint32_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

TEST_F(MapStepTest, LayerMapsAreUnpackedOrCleared) {
    std::memset(EmuMemory::WorkRam() + 0x10000, 0x77, 0xC000);
    // The width masks also tell the step how many cells of the unpacked stream make a row: 0x1F,
    // 0x0F and 0x3F stand for 32, 16 and 64. The planted maps must use the same widths, or their
    // rows would come out sheared.
    W8(0x02000086, 0x1F);
    W8(0x02000088, 0x0F);
    W8(0x0200008A, 0x3F);
    SetLayerNumbers(5, 0, 0x12);
    PlantLayerMap(5, 0x000100, Cells(32 * 64, 1));
    PlantLayerMap(0x12, 0x001000, Cells(64 * 64, 9));
    MapBuildLayerTileMaps();
    // Layer 1 unpacked 32 cells wide into rows of 256, layer 3 64 wide.
    const Bytes one = Cells(32 * 64, 1), three = Cells(64 * 64, 9);
    for (uint32_t row : {0u, 1u, 63u}) {
        EXPECT_EQ(Read(0x02010000 + 256 * row, 32), Bytes(one.begin() + 32 * row, one.begin() + 32 * row + 32)) << row;
        EXPECT_EQ(Read(0x02018000 + 256 * row, 64), Bytes(three.begin() + 64 * row, three.begin() + 64 * row + 64))
            << row;
        EXPECT_EQ(R8(0x02010000 + 256 * row + 32), 0x77) << "past layer 1's width";
    }
    EXPECT_EQ(Read(0x0201D040, 64 * 64), Cells(64 * 64, 9)) << "the buffer holds the last layer's map";
    EXPECT_EQ(Read(0x02014000, 0x4000), Bytes(0x4000, 0)) << "layer 2 has no map: its grid is cleared";
    // The last cell of layer 1's grid borders on layer 2's, so the clearing must begin exactly at
    // 0x02014000.
    EXPECT_EQ(R8(0x02013FFF), 0x77);

    // The clear leaves the WRAM port past the cleared grid (here layer 3's, the last).
    std::memset(EmuMemory::WorkRam() + 0x10000, 0x77, 0xC000);
    SetLayerNumbers(5, 0x12, 0);
    // Map 0x12 was planted 64 cells wide for layer 3. Layer 2 takes it now, so its width mask has
    // to follow.
    W8(0x02000088, 0x3F);
    MapBuildLayerTileMaps();
    EXPECT_EQ(Read(0x02018000, 0x4000), Bytes(0x4000, 0));
    EXPECT_EQ(Read(0x03007181, 3), (Bytes{0x00, 0xC0, 0x7F})) << "the WRAM port, past the cleared grid";
}

TEST_F(MapStepTest, LayerMapNumbersAndSources) {
    // Five bytes of 0xFF hold three numbers 0x3FF.
    for (uint32_t i = 0; i < 5; ++i) W8(0x0200052D + i, 0xFF);
    PlantLayerMap(0x3FF, 0x007BBA, Cells(16 * 64, 3));
    W8(0x02000086, 0x0F);
    W8(0x02000088, 0x0F);
    W8(0x0200008A, 0x0F);
    MapBuildLayerTileMaps();
    // All three layers take the one map, 16 cells wide.
    const Bytes cells = Cells(16 * 64, 3);
    for (uint32_t grid : {0x02010000u, 0x02014000u, 0x02018000u})
        for (uint32_t row : {0u, 63u})
            EXPECT_EQ(Read(grid + 256 * row, 16), Bytes(cells.begin() + 16 * row, cells.begin() + 16 * row + 16))
                << std::hex << grid << " row " << row;
    // 0x8446 + 0x7BBA passes 0xFFFF: the source moves on into bank 0xD5.
    EXPECT_EQ(Bytes(EmuNativeParamBlock + 4, EmuNativeParamBlock + 7), (Bytes{0x00, 0x00, 0xD5}));
    // The parameter block holds the destination first, low byte first: 7F:D040 is the unpacking
    // buffer read at 0x0201D040.
    EXPECT_EQ(Bytes(EmuNativeParamBlock, EmuNativeParamBlock + 3), (Bytes{0x40, 0xD0, 0x7F}));
    EXPECT_EQ(Read(0x0201D040, 16 * 64), Cells(16 * 64, 3));

    PendingReset();
    SetLayerNumbers(0, 0, 0);
    std::memset(EmuMemory::WorkRam() + 0x10000, 0x77, 0xC000);
    MapBuildLayerTileMaps();
    EXPECT_EQ(Read(0x02010000, 0xC000), Bytes(0xC000, 0)) << "all three grids cleared";
    // Number 0 still goes through the table. Its offset of 0 leaves the bare base, bank 0xD4 at
    // 0x8446, in the source pointer even though the grid is cleared and nothing is unpacked.
    EXPECT_EQ(Bytes(EmuNativeParamBlock + 4, EmuNativeParamBlock + 7), (Bytes{0x46, 0x84, 0xD4}))
        << "entry 0 is read though not used";
}

// A stream longer than the 128 x 64 cells the buffer holds is cut there, so the entrance
// script buffer and the rest of the bank stay as they were.
TEST_F(MapStepTest, AnOversizedLayerMapIsCutAtTheBuffer) {
    SetLayerNumbers(1, 0, 0);
    PlantLayerMap(1, 0x000000, Cells(0x3000, 5));
    // The buffer's 0x2000 bytes end at 0x0201F040. The stream is 0x1000 bytes longer, so without
    // the cut it would overwrite exactly this guarded stretch.
    std::memset(EmuMemory::WorkRam() + 0x1F040, 0x5A, 0x1000);
    testing::internal::CaptureStderr();
    MapBuildLayerTileMaps();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("layer tile map"), std::string::npos) << log;
    EXPECT_EQ(Read(0x0201D040, 0x2000), Cells(0x2000, 5));
    EXPECT_EQ(Read(0x0201F040, 0x1000), Bytes(0x1000, 0x5A));
}

// ---- scroll rates and start positions ------------------------------------------------------------------

constexpr uint32_t kRateTable = 0x08712CF4;

TEST_F(MapStepTest, ScrollRatesAndFactorsFromTheMapsRow) {
    // The low five bits of the selector choose the row, so 33 gives row 1 and 0xFF gives row 31.
    struct Case {
        uint8_t selector;
        uint32_t row;
    } const cases[] = {{0, 0}, {1, 1}, {31, 31}, {33, 1}, {0xFF, 31}};
    // A row is four signed rate bytes followed by four factor bytes. The step multiplies a rate by
    // 16 with its sign kept: 0x01 becomes 0x0010, 0xFF becomes 0xFFF0, and 0x80 becomes 0xF800.
    // The factors are copied unchanged.
    RomImageSandbox::Plant(kRateTable, "00000000" "10101010");
    RomImageSandbox::Plant(kRateTable + 8, "0110FF80" "00102040");
    RomImageSandbox::Plant(kRateTable + 8 * 31, "7F817F81" "01020304");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.selector));
        W16(0x02000547, 0x1111);
        W16(0x02000549, 0x2222);
        W8(0x02000536, c.selector);
        MapSetLayerScrollRates();
        const std::vector<uint16_t> rates = {R16(0x0200054B), R16(0x0200054D), R16(0x0200054F), R16(0x02000551)};
        switch (c.row) {
            case 0: EXPECT_EQ(rates, (std::vector<uint16_t>{0, 0, 0, 0})); break;
            case 1: EXPECT_EQ(rates, (std::vector<uint16_t>{0x0010, 0x0100, 0xFFF0, 0xF800})); break;
            default: EXPECT_EQ(rates, (std::vector<uint16_t>{0x07F0, 0xF810, 0x07F0, 0xF810})); break;
        }
        const Bytes factors = Read(0x02000553, 4);
        EXPECT_EQ(factors, RomImageSandbox::Read(kRateTable + 8 * c.row + 4, 4));
        EXPECT_EQ(R16(0x02000547), 0x1111) << "layer 1's rates are left";
        EXPECT_EQ(R16(0x02000549), 0x2222);
    }
}

TEST_F(MapStepTest, ScrollStartPositionsFromTheCameraTile) {
    // The arrays run layer 2 x and y, then layer 3 x and y. Camera tile times factor is a distance
    // in pixels, to which the offset adds whole tiles. The start lies 7 tiles before that, wrapped
    // by the mask. For camera y 3, factor 8 and mask 0x1F: 24 pixels are tile 1 and 8 pixels; 1 -
    // 7 wraps to 0x1A, giving 0x01A8. Layer 1 is not masked, so camera x 0 gives -7 * 16 = 0xFF90.
    struct Case {
        uint8_t cameraX, cameraY;
        uint8_t factors[4], offsets[4], masks[4];
        uint16_t layer1X, layer1Y;
        uint8_t tiles[4];
        uint16_t pixels[4];
    } const cases[] = {
        // Factor 16 follows layer 1; factor 0 with offset 2 stands still.
        {0x0A, 0x08, {16, 0, 16, 16}, {0, 2, 0, 0}, {0x3F, 0x1F, 0x7F, 0x0F}, 0x0030, 0x0010,
         {0x0A, 2, 0x0A, 0x08}, {0x0030, 0x01B0, 0x0030, 0x0010}},
        // Camera x below 7 wraps on layer 1 only; the other layers are masked.
        {0, 3, {16, 8, 4, 0}, {1, 0, 0x10, 0}, {0x0F, 0x1F, 0x3F, 0x7F}, 0xFF90, 0xFFC0,
         {1, 1, 0x10, 0}, {0x00A0, 0x01A8, 0x0090, 0x0790}},
    };
    for (const Case& c : cases) {
        W8(0x02000541, c.cameraX);
        W8(0x02000542, c.cameraY);
        for (uint32_t i = 0; i < 4; ++i) {
            W8(0x02000553 + i, c.factors[i]);
            W8(0x02000532 + i, c.offsets[i]);
            W8(0x02000088 + i, c.masks[i]);
        }
        W8(0x02000086, 0x0F);
        W8(0x02000087, 0x0F);
        W8(0x0200005B, 0x99);
        W8(0x0200005E, 0x98);
        MapSetLayerScrollPositions();
        EXPECT_EQ(R16(0x0200005C), c.layer1X);
        EXPECT_EQ(R16(0x02000060), c.layer1Y);
        EXPECT_EQ(Read(0x02000543, 4), Bytes(c.tiles, c.tiles + 4));
        EXPECT_EQ(R16(0x02000064), c.pixels[0]);
        EXPECT_EQ(R16(0x02000068), c.pixels[1]);
        EXPECT_EQ(R16(0x0200006C), c.pixels[2]);
        EXPECT_EQ(R16(0x02000070), c.pixels[3]);
        EXPECT_EQ(R8(0x0200005B), 0x99) << "the fraction and top bytes are not written";
        EXPECT_EQ(R8(0x0200005E), 0x98);
        // Layer 3's y position is the last product worked out, so its factor and the camera row
        // remain in the registers. Reordering the four products would change these bytes.
        EXPECT_EQ(R8(0x03007202), c.factors[3]) << "the multiplier keeps its last operands";
        EXPECT_EQ(R8(0x03007203), c.cameraY);
    }
}

}  // namespace

}  // namespace map_load_steps_test
