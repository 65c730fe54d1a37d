// Corrections of a freshly built map: the fixed tile writes of the maps whose lists are
// built in and of registered lists, renderer cells, flag-dependent blocks, metatile flag
// planes, the door blocks above party leaders and the backdrop's palette offset.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/bg_layers.h"
#include "render/palette_effects.h"
#include "render/texture_slots.h"
#include "support/test_paths.h"

namespace map_fixes_test {

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Runs the map correction routines on a work RAM with known contents and compares the result byte
// by byte with what each map should receive. Three layer maps filled with 0xEE make written cells
// stand out, and Changed lists the addresses that differ from a copy taken just before the call.
// The map number, event flags and character records are planted in work RAM first, since the
// routines read their conditions from there. A derived fixture also loads a map picture so that
// the renderer's own cells can be checked.
uint8_t R8(uint32_t a) { return static_cast<uint8_t>(EmuMapRead8(a)); }
void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
// Layers count from 1 and take 0x4000 bytes each, 64 rows of 256 cells. Cell(3, 39, 15) is
// 0x02018000 + 0xF00 + 0x27 = 0x02018F27.
uint32_t Cell(int layer, uint32_t x, uint32_t y) { return 0x02010000 + 0x4000 * (layer - 1) + y * 256 + x; }
Bytes WorkRam() { return Bytes(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize); }
// Flags are packed eight to a byte, lowest bit first: flag 462 is bit 6 of byte 57, at 0x02001EB9.
// Other flags in the byte are kept.
void SetFlag(uint32_t n) { W8(0x02001E80 + n / 8, R8(0x02001E80 + n / 8) | 1 << (n & 7)); }

// Indexes of the bytes that differ.
std::vector<uint32_t> Changed(const Bytes& before) {
    // Addresses come out in ascending order, so the first is the topmost, leftmost cell of a
    // written block. A write that stores the value already there does not show.
    std::vector<uint32_t> out;
    const uint8_t* now = EmuMemory::WorkRam();
    for (uint32_t i = 0; i < before.size(); ++i)
        if (before[i] != now[i]) out.push_back(0x02000000 + i);
    return out;
}

class MapFixesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0xEE, 0xC000);  // the three layer maps
        // A null list with count 0 empties the registered lists, which live outside work RAM and
        // would otherwise carry over from another test.
        NFldSetMapTilePatches(nullptr, 0);
    }
    void TearDown() override { NFldSetMapTilePatches(nullptr, 0); }
    // Runs the tile, cell, block, metatile and door corrections one after another, for the test
    // that expects none of them to act.
    static void RunAll() {
        NFldPatchMapTiles();
        NFldPatchMapCells();
        NFldPlaceFlaggedTileBlocks();
        NFldPatchMetatileFlags();
        NFldPatchMetatileFlagsLate();
        NFldRestoreLeaderDoorBlocks();
    }
};

TEST_F(MapFixesTest, BuiltInTileListsWriteTheirCellsAndNothingElse) {
    struct Case {
        uint32_t map;
        size_t writes;
        std::vector<std::tuple<int, uint32_t, uint32_t, uint8_t>> shown;
    } const cases[] = {
        {19, 2, {{3, 39, 15, 0}, {3, 38, 15, 71}}},
        {20, 4, {{1, 30, 60, 31}, {1, 28, 60, 31}, {3, 39, 15, 0}, {3, 38, 15, 71}}},
        {19 + 512, 2, {{3, 38, 15, 71}}},  // the number is taken AND 0x1FF
        {120, 1, {{2, 48, 53, 253}}},
        {281, 1, {{2, 41, 58, 146}}},
        {296, 1, {{3, 37, 22, 0}}},
        {330, 1, {{2, 18, 13, 0}}},
        {169, 59, {{1, 1, 5, 186}, {2, 25, 5, 93}, {3, 30, 5, 7}, {3, 27, 5, 7}, {1, 29, 12, 224}, {1, 23, 37, 78},
                   {1, 6, 9, 56}, {1, 18, 9, 242}, {1, 19, 9, 243}, {2, 19, 9, 93}}},
        {351, 77, {{3, 1, 51, 1}, {3, 7, 52, 2}, {3, 4, 53, 3}, {3, 4, 54, 1}, {3, 4, 56, 3}, {3, 52, 40, 2},
                   {3, 49, 22, 3}, {3, 43, 22, 3}, {3, 51, 23, 2}, {3, 45, 7, 3}, {3, 48, 5, 3}}},
    };
    // The number of changed bytes is compared with the list's length, so a stray write fails even
    // when the cells shown are right.
    for (const auto& c : cases) {
        SetUp();
        wram::kFieldMapNumber.Set(c.map);
        // Taken after the map number is stored, because that store changes work RAM as well.
        const Bytes before = WorkRam();
        NFldPatchMapTiles();
        EXPECT_EQ(Changed(before).size(), c.writes) << "map " << c.map;
        for (const auto& [layer, x, y, tile] : c.shown) EXPECT_EQ(R8(Cell(layer, x, y)), tile) << "map " << c.map;
    }
}

TEST_F(MapFixesTest, AnUnlistedMapChangesNoByte) {
    for (uint32_t map : {5u, 200u, 511u}) {
        SetUp();
        wram::kFieldMapNumber.Set(map);
        // Sets the flags that the other tests use to switch corrections on, so that the map number
        // alone has to keep the routines quiet.
        for (uint32_t n : {496u, 504u, 382u, 384u, 586u, 208u, 113u, 103u, 101u, 102u, 462u}) SetFlag(n);
        const Bytes before = WorkRam();
        RunAll();
        EXPECT_TRUE(Changed(before).empty()) << "map " << map;
    }
}

TEST_F(MapFixesTest, RegisteredListsAreCheckedAndSharedAsTheMapsShareThem) {
    // A row is five words: map, layer, x, y and tile. Map 123 has its own row for the same cell as
    // map 126's; 126's is applied later and so 0x77 replaces 0x11.
    const std::vector<uint16_t> rows = {
        21, 1, 3, 4, 0x55,    // map 21
        70, 2, 255, 63, 0x66,  // used by 70, 73 and 90
        126, 3, 0, 0, 0x77,    // map 123 takes 126's after its own
        123, 3, 0, 0, 0x11,
    };
    ASSERT_EQ(NFldSetMapTilePatches(rows.data(), 4), 1);
    struct Case {
        uint32_t map;
        int layer;
        uint32_t x, y;
        uint8_t tile;
    } const cases[] = {{21, 1, 3, 4, 0x55}, {73, 2, 255, 63, 0x66}, {90, 2, 255, 63, 0x66}, {123, 3, 0, 0, 0x77},
                       {126, 3, 0, 0, 0x77}};
    for (const Case& c : cases) {
        SetUp();
        // SetUp has just emptied the registration, so the list is handed over again for each case.
        ASSERT_EQ(NFldSetMapTilePatches(rows.data(), 4), 1);
        wram::kFieldMapNumber.Set(c.map);
        NFldPatchMapTiles();
        EXPECT_EQ(R8(Cell(c.layer, c.x, c.y)), c.tile) << "map " << c.map;
    }

    // Each refused list keeps the one registered before.
    const std::vector<std::vector<uint16_t>> refused = {
        {21, 0, 1, 1, 1}, {21, 4, 1, 1, 1}, {21, 1, 256, 1, 1}, {21, 1, 1, 64, 1}, {21, 1, 1, 1, 256},
        {22, 1, 1, 1, 1},  // a map without a list
        {19, 1, 1, 1, 1},  // a list that is built in
        {73, 1, 1, 1, 1},  // a shared list
        {600, 1, 1, 1, 1},
    };
    for (const auto& r : refused) EXPECT_EQ(NFldSetMapTilePatches(r.data(), 1), 0) << r[0] << " " << r[1];
    std::vector<uint16_t> tooMany;
    // These 78 rows are each valid alone, so it is their number that gets the list refused.
    for (int i = 0; i < 78; ++i) tooMany.insert(tooMany.end(), {21, 1, uint16_t(i), 0, 1});
    EXPECT_EQ(NFldSetMapTilePatches(tooMany.data(), 78), 0);
    // A null pointer is accepted only together with count 0; with a positive count it is refused,
    // as is a negative count.
    EXPECT_EQ(NFldSetMapTilePatches(nullptr, 3), 0);
    EXPECT_EQ(NFldSetMapTilePatches(rows.data(), -1), 0);
    SetUp();
    ASSERT_EQ(NFldSetMapTilePatches(rows.data(), 4), 1);
    // The refused call comes after an accepted one, and the tile from the accepted list must still
    // be applied.
    EXPECT_EQ(NFldSetMapTilePatches(refused[0].data(), 1), 0);
    wram::kFieldMapNumber.Set(21);
    NFldPatchMapTiles();
    EXPECT_EQ(R8(Cell(1, 3, 4)), 0x55);
}

// With flag 504 the entry position at 0x02001FC0 decides: (13, 8) gives the left bridge, (15, 8)
// the right one. Flag 382 or 384 alone gives left or right whatever the position.
TEST_F(MapFixesTest, Map144PlacesItsChestsAlwaysAndOneBridgeByFlagsAndEntry) {
    struct Case {
        std::vector<uint32_t> flags;
        uint8_t entryX, entryY;
        bool left, right;
    } const cases[] = {
        {{}, 0, 0, false, false},
        {{504, 384}, 13, 8, true, false},  // the first test wins; nothing else is tested
        {{504}, 15, 8, false, true},
        {{382}, 0, 0, true, false},
        {{384}, 0, 0, false, true},
        {{504}, 14, 8, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        wram::kFieldMapNumber.Set(144);
        for (uint32_t f : c.flags) SetFlag(f);
        W8(0x02001FC0, c.entryX);
        W8(0x02001FC1, c.entryY);
        NFldPlaceFlaggedTileBlocks();
        // These six cells are expected in each case, including the one with no flags.
        for (auto [x, y] : {std::pair{8, 6}, std::pair{9, 6}, std::pair{10, 6}, std::pair{8, 8}, std::pair{9, 8},
                            std::pair{10, 8}})
            EXPECT_EQ(R8(Cell(1, x, y)), 0x13);
        EXPECT_EQ(R8(Cell(1, 13, 7)), c.left ? 0x12 : 0xEE);
        // The two bridges share the middle cell and differ in the end cell, column 13 or 15. The
        // end of the bridge not chosen must keep 0xEE.
        EXPECT_EQ(R8(Cell(1, 14, 7)), c.left || c.right ? 0x2B : 0xEE);
        EXPECT_EQ(R8(Cell(1, 15, 7)), c.right ? 0x12 : 0xEE);
    }
}

TEST_F(MapFixesTest, Map355AppliesEachOfItsFourGroupsByItsOwnFlag) {
    struct Case {
        uint32_t flag;
        int layer;
        uint32_t x, y;
        uint8_t tile;
    } const cases[] = {
        {113, 1, 38, 14, 0x44}, {113, 2, 40, 18, 0xDF}, {113, 1, 38, 10, 0x1C}, {113, 2, 39, 13, 0x00},
        {103, 1, 40, 6, 0x74},  {103, 2, 40, 8, 0xDC},  {103, 1, 38, 3, 0x08},  {103, 2, 40, 5, 0xBD},
        {101, 1, 36, 9, 0x45},  {101, 2, 36, 9, 0x11},  {102, 1, 42, 7, 0x44},  {102, 2, 42, 9, 0x11},
    };
    for (const Case& c : cases) {
        SetUp();
        wram::kFieldMapNumber.Set(355);
        SetFlag(c.flag);
        const Bytes before = WorkRam();
        NFldPlaceFlaggedTileBlocks();
        EXPECT_EQ(R8(Cell(c.layer, c.x, c.y)), c.tile) << c.flag;
        const size_t n = Changed(before).size();
        // Flag 113 writes 3 x 5 and 3 x 4 blocks on two layers, 30 + 24 = 54 cells. Flag 103
        // writes four 3 x 3 blocks, 36 cells, and flags 101 and 102 write 4 each.
        EXPECT_EQ(n, c.flag == 113 ? 54u : c.flag == 103 ? 36u : 4u) << c.flag;
    }
    // Every cell of the blocks of flags 113 and 103, row by row.
    struct Block {
        uint32_t flag;
        int layer;
        uint32_t x, y, w, h;
        std::vector<uint8_t> bytes;
    };
    // Bytes are stored row by row, so cell (c, r) of a block is at w * r + c. For example, (40,
    // 18) on layer 2 is column 2, row 4, index 14, which is 0xDF.
    const Block blocks[] = {
        {113, 1, 38, 14, 3, 5, {0x44, 0x62, 0x45, 0x44, 0x52, 0x45, 0xE2, 0x62, 0xE2, 0x02, 0x52, 0x02, 0x02, 0x62, 0x02}},
        {113, 2, 38, 14, 3, 5, {0x11, 0x00, 0x11, 0x21, 0x00, 0x21, 0xBE, 0x00, 0xBF, 0xCE, 0x00, 0xCF, 0xDE, 0x00, 0xDF}},
        {113, 1, 38, 10, 3, 4, {0x1C, 0x62, 0x19, 0x44, 0x52, 0x45, 0x44, 0x62, 0x45, 0x44, 0x52, 0x45}},
        {113, 2, 38, 10, 3, 4, {0x11, 0x21, 0x11, 0x21, 0x00, 0x21, 0x11, 0x00, 0x11, 0x21, 0x00, 0x21}},
        {103, 1, 38, 6, 3, 3, {0x45, 0x37, 0x74, 0x55, 0x37, 0x54, 0x65, 0x37, 0x64}},
        {103, 2, 38, 6, 3, 3, {0xDD, 0x01, 0x14, 0xED, 0x01, 0xFC, 0xDD, 0xDC, 0xDC}},
        {103, 1, 38, 3, 3, 3, {0x08, 0x05, 0x06, 0x19, 0x15, 0x1C, 0x45, 0x37, 0x44}},
        {103, 2, 38, 3, 3, 3, {0xDD, 0x00, 0xAD, 0xED, 0x00, 0xAD, 0xFD, 0x01, 0xBD}},
    };
    for (uint32_t flag : {113u, 103u}) {
        SetUp();
        wram::kFieldMapNumber.Set(355);
        SetFlag(flag);
        NFldPlaceFlaggedTileBlocks();
        for (const Block& b : blocks) {
            if (b.flag != flag) continue;
            for (uint32_t r = 0; r < b.h; ++r)
                for (uint32_t c = 0; c < b.w; ++c)
                    EXPECT_EQ(R8(Cell(b.layer, b.x + c, b.y + r)), b.bytes[b.w * r + c])
                        << flag << " layer " << b.layer << " at " << b.x + c << "," << b.y + r;
        }
    }
}

TEST_F(MapFixesTest, MetatileFlagAndWordFixes) {
    // 175: layer 2's metatile 241 takes layer 1's four words.
    wram::kFieldMapNumber.Set(175);
    // A metatile's four words lie 0x200 bytes apart, one in each plane of 256 words. Layer 2's
    // planes follow layer 1's at 0x0201C800.
    for (uint32_t q = 0; q < 4; ++q) EmuMapWrite16(0x0201C000 + q * 0x200 + 2 * 241, 0x1000 + q);
    NFldPatchMetatileFlags();
    for (uint32_t q = 0; q < 4; ++q) EXPECT_EQ(EmuMapRead16(0x0201C800 + q * 0x200 + 2 * 241), 0x1000 + q);

    // 420 (the whole word): layer-1 planes of metatile 0x6D.
    SetUp();
    // A fill other than 0 is needed because two of the expected flags are 0, which would look the
    // same as an untouched byte after SetUp.
    std::memset(EmuMemory::WorkRam() + 0x20000, 0x77, 0x800);
    wram::kFieldMapNumber.Set(420);
    NFldPatchMetatileFlagsLate();
    EXPECT_EQ((Bytes{R8(0x0202006D), R8(0x0202016D), R8(0x0202026D), R8(0x0202036D)}), (Bytes{1, 1, 0, 0}));
    // 932 AND 0x1FF is 420, so a routine that masked the number, as the tile lists do, would act
    // here. The planes are filled again to show that it does not.
    wram::kFieldMapNumber.Set(420 + 512);
    std::memset(EmuMemory::WorkRam() + 0x20000, 0x77, 0x800);
    NFldPatchMetatileFlagsLate();
    EXPECT_EQ(R8(0x0202006D), 0x77);

    // 157: four entries of the second property table; 361: two layer-2 words.
    wram::kFieldMapNumber.Set(157);
    NFldPatchMetatileFlags();
    for (uint32_t t : {0x8A, 0x8C, 0x9A, 0x9C}) EXPECT_EQ(R8(0x02007700 + t), 0x8F);
    wram::kFieldMapNumber.Set(361);
    NFldPatchMetatileFlags();
    // Metatile 0x13 in planes 2 and 3 of layer 2: 0x0201C800 + 0x400 + 0x26 and 0x0201C800 + 0x600
    // + 0x26.
    EXPECT_EQ(EmuMapRead16(0x0201CC26), 0x1001);
    EXPECT_EQ(EmuMapRead16(0x0201CE26), 0x1001);
}

// A character record: party p, order o, standing at tile (x, y) of map m.
void PutCharacter(uint32_t n, uint32_t p, uint32_t o, uint32_t x, uint32_t y, uint32_t m) {
    // Records are 41 bytes long, so record 2 starts at 0x020008B9. The first byte packs the order
    // in bits 3 to 5 above the party in bits 0 to 2, so both must stay below 8. Positions are in
    // pixels, 16 to a tile, and set a little inside the tile.
    const uint32_t r = 0x02000867 + 41 * n;
    W8(r, 0xC0 | o << 3 | p);
    EmuMapWrite16(r + 3, x * 16 + 8);
    EmuMapWrite16(r + 6, y * 16 + 4);
    EmuMapWrite16(r + 38, m);
}

// A block is placed when flag 462 is set and the leader stands on one of the door tiles, whose
// property has bit 5 but is not 0xF7. There must also be room above the leader, and for tile 28 a
// column to the left.
TEST_F(MapFixesTest, DoorBlocksGoAboveEachPartyLeaderOnTheMap) {
    struct Case {
        const char* what;
        bool flag;
        uint8_t tile, property;
        uint32_t x, y;
        uint32_t otherMap;
        bool placed;
    } const cases[] = {
        {"door tile 21", true, 21, 0x20, 5, 6, 0, true},
        {"flag 462 clear", false, 21, 0x20, 5, 6, 0, false},
        {"property without bit 5", true, 21, 0x10, 5, 6, 0, false},
        {"property 0xF7", true, 21, 0xF7, 5, 6, 0, false},
        {"leader on another map", true, 21, 0x20, 5, 6, 1, false},
        {"leader on row 0", true, 21, 0x20, 5, 0, 0, false},
        {"tile 28 at column 0", true, 28, 0x20, 0, 6, 0, false},
        {"tile 28", true, 28, 0x20, 5, 6, 0, true},
        {"tile 23", true, 23, 0x20, 5, 6, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // Zeroes layer 1, so the only door tiles on it are the ones planted under the characters.
        std::memset(EmuMemory::WorkRam() + 0x10000, 0x00, 0x4000);
        wram::kFieldMapNumber.Set(50);
        W8(0x02000086, 63);
        W8(0x02000087, 63);
        if (c.flag) SetFlag(462);
        // The property belongs to the tile number, so the cells under the other characters count
        // as doors too. Choosing the wrong leader would therefore show up as a change in the wrong
        // place.
        W8(0x02007600 + c.tile, c.property);
        W8(Cell(1, c.x, c.y), c.tile);
        // Party 1's leader is record 2 (order 1 beats order 2; a later order-1 record ties).
        PutCharacter(0, 1, 2, 30, 30, 50);
        // The leader is picked before its map is compared. When this record is on map 51, nothing
        // is placed, although record 3 has the same order and stands on a door on map 50.
        PutCharacter(2, 1, 1, c.x, c.y, 50 + c.otherMap);
        PutCharacter(3, 1, 1, 40, 40, 50);
        PutCharacter(4, 6, 0, 20, 20, 50);  // party 6 serves none of the four
        W8(Cell(1, 30, 30), c.tile);
        W8(Cell(1, 40, 40), c.tile);
        W8(Cell(1, 20, 20), c.tile);
        const Bytes before = WorkRam();
        NFldRestoreLeaderDoorBlocks();
        const std::vector<uint32_t> changed = Changed(before);
        if (!c.placed) {
            EXPECT_TRUE(changed.empty()) << c.what;
            continue;
        }
        // Tile 28 gets a wider block that starts one column to the left; the other two start
        // straight above the leader.
        const uint32_t at = c.tile == 28 ? Cell(1, c.x - 1, c.y - 1) : Cell(1, c.x, c.y - 1);
        EXPECT_EQ(R8(at), c.tile == 21 ? 0x04 : c.tile == 23 ? 0x06 : 0x08) << c.what;
        EXPECT_EQ(changed.front(), at) << c.what;
        // Tile 28 changes six cells, tiles 21 and 23 two each.
        EXPECT_EQ(changed.size(), c.tile == 28 ? 6u : 2u) << c.what;
    }
}

// The offset is in bytes: palette number times 16 plus the pixel, times 2. For word 0x5001 and
// pixels 0x3A that is (80 + 10) * 2 = 180, since the first pixel is the low nibble. With no word
// for tile 1, palette 8 is used.
TEST_F(MapFixesTest, BackdropOffsetFromTheFirstTileOneWordAndTheFirstPixelOfTileOne) {
    struct Case {
        int word;  // index of the word whose tile field is 1; -1 none
        uint16_t value;
        uint8_t pixels;
        int32_t offset;
    } const cases[] = {
        {700, 0x5001, 0x3A, (5 * 16 + 0xA) * 2},
        {0, 0xF401, 0x0F, (15 * 16 + 15) * 2},
        {-1, 0, 0x21, (8 * 16 + 1) * 2},
        {2047, 0x2001, 0x00, (2 * 16) * 2},
    };
    for (const Case& c : cases) {
        SetUp();
        EmuMapWrite16(0x0201C000 + 2 * 5, 0x3002);  // tile 2 is not tile 1
        if (c.word >= 0) EmuMapWrite16(0x0201C000 + 2 * c.word, c.value);
        // Tiles are 32 bytes of 4-bit pixels, so tile 1 begins at 0x06000020.
        W8(0x06000020, c.pixels);
        NFldFindBackdropColour();
        EXPECT_EQ(BackdropColourOffset, c.offset) << c.word;
    }
    // The frame end shows that palette colour in entry 0.
    EmuMapWrite16(0x05000000 + 0x102, 0x1234);
    BackdropColourOffset = 0x102;
    NFldLoadBackdropColour();
    EXPECT_EQ(EmuMapRead16(0x05000000), 0x1234);
    // SetUp does not reset this global, so it is cleared here for the tests that follow.
    BackdropColourOffset = 0;
}


// A map sheet with 16 x 16 cells per layer in slot 146, so the renderer's cells can be read.
class MapCellFixesTest : public MapFixesTest {
protected:
    void SetUp() override {
        MapFixesTest::SetUp();
        GfxInitTextureSlots();
        // The current directory is remembered before it changes, because TearDown needs it to go
        // back.
        old_ = fs::current_path();
        // A writable array is needed, as mkdtemp puts the generated name into it.
        char tmpl[] = "/tmp/qx7-cellfix-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ / "obb" / "field" / "map");
        fs::copy_file(fs::path(QX7_TEST_DATA) / "fieldmaps" / "map_picture.bin.gz", dir_ / "obb/field/map/map001.bin.gz");
        // Has to come before the slot is loaded, since the slot's source is a relative path that
        // is found below the obb directory just made.
        fs::current_path(dir_);
        // Sets the four layer masks to 15, so map coordinates wrap at 16 and fit the picture's 16
        // x 16 cells.
        for (uint32_t a = 0x02000086; a <= 0x02000089; ++a) W8(a, 15);
        GfxSetTextureSlotSource(146, "field/map/map001.bin.gz", kSlotKindFieldMap);
        GfxLoadTextureSlot(146);
        // Loading fills the cells, so they are overwritten with 0xEE afterwards to make later
        // writes visible.
        ClearCells();
    }
    static void ClearCells() {
        for (int layer = 0; layer < 2; ++layer) std::memset(GfxGetFieldAtlas().pictureMap[layer], 0xEE, 256);
    }
    void TearDown() override {
        GfxReleaseTextureSlot(146);
        GfxInitTextureSlots();
        // Leaves the temporary directory before deleting it. The error code form keeps a failed
        // deletion from throwing out of TearDown.
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        MapFixesTest::TearDown();
    }
    // Gives cell indexes as row * 16 + column, for layer 0 or 1. Written cells are told apart by
    // not being 0xEE.
    static std::vector<int> ChangedCells(int layer) {
        std::vector<int> out;
        for (int i = 0; i < 256; ++i)
            if (GfxGetFieldAtlas().pictureMap[layer][i] != 0xEE) out.push_back(i);
        return out;
    }
    fs::path old_, dir_;
};

TEST_F(MapCellFixesTest, RendererCellsOfTheListedMapsWrapWithTheLayerMasks) {
    ASSERT_TRUE(GfxHasMapPicture());
    // Map 330: one layer-2 tile and the first layer's cell (18, 14), i.e. (2, 14).
    wram::kFieldMapNumber.Set(330);
    NFldPatchMapTiles();
    // The tile call before this changes work RAM only. The one renderer cell comes from here: (18
    // & 15, 14) is index 226, and the second layer stays as it was.
    NFldPatchMapCells();
    EXPECT_EQ(ChangedCells(0), std::vector<int>{14 * 16 + 2});
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][14 * 16 + 2], 0);
    EXPECT_TRUE(ChangedCells(1).empty());

    // Map 173: (87, 42) of both layers, (7, 10) here.
    ClearCells();
    wram::kFieldMapNumber.Set(173);
    NFldPatchMapCells();
    // The masks take 87 to 7 and 42 to 10. Both layers are written, each with its own tile.
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][10 * 16 + 7], 0);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[1][10 * 16 + 7], 231);

    // Map 169: row 5 of columns 1-4, 20-25 and 28-30.
    ClearCells();
    wram::kFieldMapNumber.Set(169);
    NFldPatchMapCells();
    std::vector<int> row5;
    // The 13 columns give 12 cells, because column 20 wraps to 4, which column 4 already uses.
    // Columns 28 to 30 land on 12 to 14.
    for (int x : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}) row5.push_back(5 * 16 + x);
    EXPECT_EQ(ChangedCells(0), row5);
    EXPECT_EQ(ChangedCells(1), row5);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[1][5 * 16 + 12], 196);
}

}  // namespace

}  // namespace map_fixes_test
