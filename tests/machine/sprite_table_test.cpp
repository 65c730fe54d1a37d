// Sprite-table conversion: hand-made console sprite tables turned into handheld sprite
// entries by the general rules and per screen mode, the battle conversion, and the
// sprite lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/sprite_table.h"
#include "native/battle_sprites.h"

namespace {

// The table at kSource holds 128 entries of four bytes, followed at offset 512 by a tail with two
// more bits per sprite. Tests write here and at kObsel through the memory map, then run
// EmuConvertOamTable and read the result with Oam.
constexpr uint32_t kSource = 0x02000300;  // the game's sprite table
constexpr uint32_t kObsel = 0x03007101;

// Tests fill this by position, so the order of the fields is part of every case table: x, y, tile,
// palette, priority, hflip, vflip, large. Fields left out stay zero, which means a small,
// unflipped sprite with tile 0.
struct Sprite {
    uint32_t x = 0;  // 9 bits
    uint32_t y = 0;
    uint32_t tile = 0;  // 9 bits
    uint32_t palette = 0, priority = 0;
    bool hflip = false, vflip = false, large = false;
};

// Packs one sprite into the console layout. Values wider than their field are masked, except y,
// which must fit a byte.
void PutSprite(uint32_t i, const Sprite& s) {
    const uint32_t e = kSource + 4 * i;
    EmuMapWrite8(e, s.x & 0xFF);
    EmuMapWrite8(e + 1, s.y);
    EmuMapWrite8(e + 2, s.tile & 0xFF);
    EmuMapWrite8(e + 3, (s.tile >> 8 & 1) | (s.palette & 7) << 1 | (s.priority & 3) << 4 | s.hflip << 6 | s.vflip << 7);
    // Four sprites share each tail byte, two bits apiece: the low one is x bit 8, the high one the
    // size flag. Sprite 7 uses byte 513 with a shift of 6, so x 256 sets bit 6 there and leaves 0
    // in the entry's first byte.
    const uint32_t hi = kSource + 512 + i / 4, shift = 2 * (i % 4);
    // The byte is read back and only this sprite's pair is cleared, otherwise placing one sprite
    // would reset x bit 8 and size of its three neighbours.
    uint32_t b = EmuMapRead8(hi) & ~(3u << shift);
    b |= ((s.x >> 8 & 1) | s.large << 1) << shift;
    EmuMapWrite8(hi, b);
}

struct Entry {
    uint16_t a0, a1, a2, a3;
};

// Reads a handheld entry as four little-endian halfwords. The result is a copy, so it has to be
// fetched again after each conversion.
Entry Oam(uint32_t i) {
    const uint8_t* p = EmuMemory::Oam() + 8 * i;
    auto h = [&](int k) { return static_cast<uint16_t>(p[2 * k] | p[2 * k + 1] << 8); };
    return {h(0), h(1), h(2), h(3)};
}

// Every console entry parked below the picture.
void ParkAll() {
    for (uint32_t i = 0; i < 128; ++i) PutSprite(i, Sprite{0, 0xE0});
}

class SpriteTableTest : public ::testing::Test {
protected:
    // Brings memory, the mode, both sprite lists and the scripted answers to a known state, since
    // all of them outlive a single test. The arena is saved before it is cleared so that TearDown
    // can put it back.
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        savedSelect_ = EmuObjSizeSelect;
        EmuObjSizeSelect = 0;
        EmuScreenMode = 0;
        BattleSpriteList.count = 0;
        EmuResetSpriteLists();
        PendingReset();
        ParkAll();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuObjSizeSelect = savedSelect_;
        BattleSpriteList.count = 0;
        PendingReset();
    }
    std::vector<uint8_t> saved_;
    uint32_t savedSelect_ = 0;
};

// The plain mapping moves a sprite 8 left and 31 up, wrapping at 9 and 8 bits: x 5 gives -3,
// stored as 509, and y 0 gives -31, stored as 225. Console priorities 0 to 3 become 3, 3, 2, 1, so
// a case without a priority expects 3 << 10.
TEST_F(SpriteTableTest, GeneralRulesForOneEntry) {
    struct Case {
        const char* name;
        Sprite s;
        // The top three bits select the size pair, so 3 << 5 gives small sprites size 1 and large
        // ones size 2.
        uint8_t obsel;
        uint16_t a0, a1, a2;
    };
    const Case cases[] = {
        {"x bit 8 set at x 0", {256, 100}, 0, 69, 248, 3 << 10},
        {"left edge wraps", {5, 100}, 0, 69, 509, 3 << 10},
        {"top line wraps", {8, 0}, 0, 225, 0, 3 << 10},
        {"last line above the parking range", {8, 207}, 0, 176, 0, 3 << 10},
        {"below the parking range", {8, 240}, 0, 209, 0, 3 << 10},
        {"tile rows of 16 become rows of 32", {8, 31, 0x123}, 0, 0, 0, 0x243 | 3 << 10},
        {"highest tile", {8, 31, 0x1FF}, 0, 0, 0, 0x3EF | 3 << 10},
        {"palette and flips", {8, 31, 0, 5, 0, true, true}, 0, 0, 0x3000, 5 << 12 | 3 << 10},
        {"priority 2", {8, 31, 0, 0, 2}, 0, 0, 0, 2 << 10},
        {"priority 3", {8, 31, 0, 0, 3}, 0, 0, 0, 1 << 10},
        {"select 3 small", {8, 31}, 3 << 5, 0, 1 << 14, 3 << 10},
        {"select 3 large", {8, 31, 0, 0, 0, false, false, true}, 3 << 5, 0, 2 << 14, 3 << 10},
    };
    for (const Case& c : cases) {
        PutSprite(7, c.s);
        EmuMapWrite8(kObsel, c.obsel);
        // The filler shows that a visible sprite gets all four halfwords written, including the
        // zero in a3; contrast the parked sprites in the next test.
        std::memset(EmuMemory::Oam(), 0xAA, kEmuOamSize);
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        const Entry e = Oam(7);
        EXPECT_EQ(e.a0, c.a0) << c.name;
        EXPECT_EQ(e.a1, c.a1) << c.name;
        EXPECT_EQ(e.a2, c.a2) << c.name;
        EXPECT_EQ(e.a3, 0) << c.name;
    }
}

TEST_F(SpriteTableTest, EntriesInTheParkingRangeAreNotShown) {
    for (uint32_t y : {208u, 0xE0u, 0xEFu, 239u}) {
        PutSprite(9, Sprite{100, y, 0x55, 3, 1});
        std::memset(EmuMemory::Oam(), 0xAA, kEmuOamSize);
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        const Entry e = Oam(9);
        EXPECT_EQ(e.a0, 0x0200) << y;
        EXPECT_EQ(e.a1, 0) << y;
        EXPECT_EQ(e.a2, 0xAAAA) << y << ": attribute 2 keeps what it held";
        EXPECT_EQ(e.a3, 0xAAAA) << y;
    }
}

TEST_F(SpriteTableTest, SizePairsAndPriorityRemaps) {
    const uint8_t pairs[8][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}, {0, 1}, {0, 1}};  // 6, 7: row 0
    PutSprite(0, Sprite{8, 31});
    PutSprite(1, Sprite{8, 31, 0, 0, 0, false, false, true});
    for (uint32_t select = 0; select < 8; ++select) {
        // The low five bits are set as well, to show that they have no influence on the size pair.
        EmuMapWrite8(kObsel, select << 5 | 0x1F);
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        EXPECT_EQ(Oam(0).a1 >> 14, pairs[select][0]) << select;
        EXPECT_EQ(Oam(1).a1 >> 14, pairs[select][1]) << select;
    }
    const uint8_t remaps[5][4] = {{3, 3, 2, 1}, {1, 3, 2, 1}, {3, 3, 2, 2}, {3, 3, 1, 1}, {3, 3, 2, 1}};  // 4: row 0
    // Sprites 0 to 3 take console priorities 0 to 3, replacing the two size samples above, so the
    // sprite number doubles as the column in remaps.
    for (uint32_t p = 0; p < 4; ++p) PutSprite(p, Sprite{8, 31, 0, 0, p});
    for (uint32_t select = 0; select < 5; ++select) {
        // In the conversion this variable picks the priority remap; the size pair comes from
        // kObsel instead. Select 1, for instance, turns console priority 0 into 1 rather than 3.
        EmuObjSizeSelect = select;
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(Oam(p).a2 >> 10 & 3, remaps[select][p]) << select << " " << p;
    }
}

// Depending on the mode, the sprite's index and palette decide its vertical shift, its handheld
// priority and the object mode bits. At y 100, a result of 69 means 31 lines up, 52 means 48 up
// and 93 means 7 up. In a0, 0x400 marks a semi-transparent sprite and 0x800 an object-window
// sprite. Many indexes sit at the edge of a group, such as 51 and 52 in mode 3.
TEST_F(SpriteTableTest, ScreenModesPlaceAndLayerTheSprites) {
    // Console priority 3 is handheld 1 unless a mode changes it; y 100 and x 108.
    struct Case {
        uint8_t mode;
        uint32_t index, palette;
        uint16_t a0;  // 176 = moved below the picture
        uint16_t x;
        uint16_t priority, outPalette;
    };
    const Case cases[] = {
        {0, 30, 0, 69, 100, 1, 0},          {8, 30, 0, 69, 100, 1, 0},          {16, 30, 0, 69, 100, 1, 0},
        {200, 30, 0, 69, 100, 1, 0},        {1, 30, 0, 69, 100, 1, 0},          {1, 58, 0, 69 | 0x800, 100, 1, 0},
        {1, 105, 0, 69 | 0x800, 100, 1, 0}, {1, 62, 0, 69, 100, 1, 0},
        {2, 30, 0, 68, 100, 1, 0},          {2, 30, 4, 68 | 0x400, 100, 1, 4},  {2, 19, 0, 68 | 0x400, 100, 1, 0},
        {2, 1, 0, 68, 100, 0, 0},           {2, 2, 0, 68, 100, 1, 0},
        {3, 2, 0, 52, 100, 1, 0},           {3, 20, 0, 52, 100, 1, 0},          {3, 51, 0, 52, 100, 1, 0},
        {3, 52, 0, 70, 100, 1, 0},          {3, 1, 0, 68, 100, 0, 0},           {3, 10, 0, 68 | 0x400, 100, 1, 0},
        {3, 30, 3, 52, 100, 2, 3},          {3, 60, 4, 70 | 0x400, 100, 1, 4},  {3, 60, 3, 70, 100, 2, 3},
        {4, 20, 0, 52, 100, 0, 0},          {4, 50, 3, 52, 100, 0, 3},          {4, 51, 0, 52, 100, 1, 0},
        {4, 0, 0, 68, 100, 0, 0},           {4, 60, 3, 70, 100, 2, 3},
        {5, 30, 3, 68 | 0x400, 100, 0, 3},  {5, 51, 0, 68, 100, 1, 0},          {5, 52, 0, 176, 100, 1, 0},
        {5, 0, 0, 176, 100, 3, 0},          {5, 10, 4, 176, 100, 3, 4},         {5, 2, 4, 68 | 0x400, 100, 1, 4},
        {7, 30, 0, 93, 108, 1, 0},
        {9, 60, 0, 52, 100, 1, 0},          {9, 60, 4, 52 | 0x400, 100, 1, 4},  {9, 60, 3, 176, 100, 1, 3},
        {9, 20, 0, 52, 100, 0, 0},
        {11, 2, 0, 52, 100, 0, 0},          {11, 25, 0, 52, 100, 0, 0},         {11, 51, 0, 52, 100, 3, 0},
        {11, 0, 0, 52, 100, 3, 0},
        {12, 30, 4, 52, 100, 1, 4},
        {13, 4, 0, 176, 100, 3, 0},         {13, 0, 0, 52, 100, 0, 0},          {13, 100, 0, 52, 100, 0, 0},
        {15, 30, 2, 52, 100, 0, 2},         {15, 30, 1, 52, 100, 2, 1},         {15, 30, 0, 176, 100, 3, 0},
    };
    for (const Case& c : cases) {
        // Parks the sprite of the previous case, so that each conversion sees exactly one visible
        // sprite.
        ParkAll();
        PutSprite(c.index, Sprite{108, 100, 0, c.palette, 3});
        EmuScreenMode = c.mode;
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        const Entry e = Oam(c.index);
        EXPECT_EQ(e.a0, c.a0) << "mode " << int{c.mode} << " sprite " << c.index << " palette " << c.palette;
        EXPECT_EQ(e.a1 & 0x1FF, c.x) << "mode " << int{c.mode} << " sprite " << c.index;
        EXPECT_EQ(e.a2 >> 10 & 3, c.priority) << "mode " << int{c.mode} << " sprite " << c.index << " palette " << c.palette;
        EXPECT_EQ(e.a2 >> 12, c.outPalette) << "mode " << int{c.mode} << " sprite " << c.index;
    }
}

// In mode 1, sprites 108 to 115 with console priority 3 are lowered to 2, unless both x and y are
// 0xEF. Separately, bit 0x40 of the byte at 0x02001188 moves sprites 5 to 9 to palette 8. Sprites
// 107, 116, 4 and 10 guard the edges of the two ranges.
TEST_F(SpriteTableTest, FieldModeAdjustsTopPrioritySpritesAndPalettes) {
    EmuScreenMode = 1;
    PutSprite(108, Sprite{40, 100, 0, 0, 3});
    PutSprite(115, Sprite{40, 100, 0, 0, 3});
    PutSprite(107, Sprite{40, 100, 0, 0, 3});
    PutSprite(116, Sprite{40, 100, 0, 0, 3});
    PutSprite(110, Sprite{0xEF, 0xEF, 0, 0, 3});  // parked: left alone
    PutSprite(111, Sprite{0xEF, 100, 0, 0, 3});   // only x at 0xEF: adjusted
    for (uint32_t i = 4; i <= 10; ++i) PutSprite(i, Sprite{40, 100, 0, 2, 0});
    EmuMapWrite8(0x02001188, 0x40);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(108).a2 >> 10 & 3, 2);
    EXPECT_EQ(Oam(115).a2 >> 10 & 3, 2);
    EXPECT_EQ(Oam(111).a2 >> 10 & 3, 2);
    EXPECT_EQ(Oam(107).a2 >> 10 & 3, 1);
    EXPECT_EQ(Oam(116).a2 >> 10 & 3, 1);
    EXPECT_EQ(EmuMapRead8(kSource + 4 * 108 + 3) >> 4 & 3, 2) << "the game's entry itself is changed";
    EXPECT_EQ(EmuMapRead8(kSource + 4 * 110 + 3) >> 4 & 3, 3);
    for (uint32_t i = 4; i <= 10; ++i) EXPECT_EQ(Oam(i).a2 >> 12, (i >= 5 && i <= 9) ? 8 : 2) << i;

    // 0xBF sets every bit except 0x40, so the palette change has to depend on that bit alone and
    // sprite 7 returns to its own palette 2.
    EmuMapWrite8(0x02001188, 0xBF);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(7).a2 >> 12, 2);
}

// When the tile slot lookup has an answer, the entry carries the sprite's own index, here 3, in
// place of a tile number; the answer 20 does not appear in it. Shape and size bits are all set,
// while position, flip, palette and priority convert as usual.
TEST_F(SpriteTableTest, BoundSpritesCarryTheirIndexAsTile) {
    PutSprite(3, Sprite{40, 100, 0x123, 5, 2, true});
    PutSprite(4, Sprite{40, 0xE0});
    PendingSetAnswer("GfxGetObjTileSlot", 20);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    const Entry e = Oam(3);
    EXPECT_EQ(e.a0, 69 | 0xC000);
    EXPECT_EQ(e.a1, 32 | 0x1000 | 0xC000);
    EXPECT_EQ(e.a2, 3 | 2 << 10 | 5 << 12);
    EXPECT_EQ(Oam(4).a0, 0x0200) << "a hidden sprite stays hidden";

    // Drops the scripted answer and the call log together. The sprite falls back to its converted
    // tile, and the count below covers just the second conversion.
    PendingReset();  // unbound again
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(3).a2 & 0x3FF, 0x243);
    int asked = 0;
    for (const auto& call : PendingCallLog())
        if (call.name == "GfxGetObjTileSlot") {
            EXPECT_EQ(call.args.at(0), 3) << "only shown sprites are looked up";
            ++asked;
        }
    EXPECT_EQ(asked, 1);
}

// ---- sprite lists ---------------------------------------------------------------------------

TEST_F(SpriteTableTest, ListsEmitChainsInPriorityOrder) {
    struct Add {
        uint32_t tag, chain;
    };
    const Add adds[] = {{1, 2}, {2, 0}, {3, 3}, {4, 1}, {5, 0}, {6, 7}, {7, 2}};
    // The first argument packs a0 in the low half and a1 in the high half, the second is a2. Tag 1
    // therefore comes out as 1, 101, 201, which lets the loop below recognise each record in all
    // three halfwords.
    for (const Add& a : adds) EXPECT_GE(EmuAddSpriteToList(a.tag | (a.tag + 100) << 16, a.tag + 200, a.chain), 0);
    EXPECT_EQ(EmuSpriteLists.count, 7);

    // Within a chain, records keep the order in which they were added. Chain value 7 joins the end
    // of chain 1 and marks its record for the semi-transparent bit.
    const uint32_t order[] = {2, 5, 4, 6, 1, 7, 3};  // chains 0, 1 (6 flagged), 2, 3
    // Emitting does not use up the lists, so the same seven records come out twice. The second
    // pass expects tag 6 without 0x400, so the bit must be applied on output and not stored in the
    // record.
    for (uint32_t semi : {1u, 0u}) {
        EXPECT_EQ(EmuEmitSpriteLists(20, semi), 7u);
        for (uint32_t k = 0; k < 7; ++k) {
            const Entry e = Oam(20 + k);
            const uint32_t tag = order[k];
            EXPECT_EQ(e.a0, tag | ((tag == 6 && semi) ? 0x400 : 0)) << k;
            EXPECT_EQ(e.a1, tag + 100) << k;
            EXPECT_EQ(e.a2, tag + 200) << k;
        }
    }
}

// The pool holds 128 records and hands out indexes in order. A further add returns -1 and leaves
// the count alone.
TEST_F(SpriteTableTest, FullPoolAndTableEndStopTheLists) {
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(EmuAddSpriteToList(i, i, i % 4), static_cast<int>(i));
    EXPECT_EQ(EmuAddSpriteToList(999, 999, 0), -1);
    EXPECT_EQ(EmuSpriteLists.count, 128);

    // Taken before emitting, so that an overrun reaching the start of video memory would show in
    // the comparison.
    std::vector<uint8_t> vram(EmuMemory::Vram(), EmuMemory::Vram() + 64);
    EXPECT_EQ(EmuEmitSpriteLists(125, 0), 3u) << "the handheld table ends at entry 127";
    EXPECT_EQ(Oam(127).a0, 8);  // chain 0: records 0, 4, 8
    EXPECT_TRUE(std::equal(vram.begin(), vram.end(), EmuMemory::Vram())) << "nothing written behind the table";

    // Links damaged into a loop end after the pool's size.
    EmuResetSpriteLists();
    EmuAddSpriteToList(1, 1, 0);
    // Record 0 now links to itself. Emission must still end, with no more than 128 entries
    // written.
    EmuSpriteLists.pool[0].next = 0;
    EXPECT_LE(EmuEmitSpriteLists(0, 0), 128u);
    EmuResetSpriteLists();
    EXPECT_EQ(EmuEmitSpriteLists(0, 0), 0u);
}

// ---- battle -------------------------------------------------------------------------------

TEST_F(SpriteTableTest, BattleBuildsFromPreparedEntriesAndTheSpriteList) {
    // Static, so repeated runs of the test reuse one block rather than allocating again. It holds
    // 16 entries of 8 bytes, refilled on each run with values that differ from byte to byte.
    static const uint32_t prepared = EmuArenaAlloc(128);
    for (uint32_t i = 0; i < 128; ++i) EmuWrite8(prepared + i, 0x40 + i, 0);
    EmuScreenMode = 6;
    EmuObjSizeSelect = 1;  // console priorities 0-3 become 1, 3, 2, 1

    // A first frame with an empty list leaves the battle end at entry 16.
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);

    PendingReset();
    PendingSetAnswer("NBtlPointerSprites", prepared);
    PutSprite(20, Sprite{40, 100, 0x11, 1, 0});
    PutSprite(21, Sprite{50, 110, 0x12, 2, 2});
    PutSprite(22, Sprite{60, 120, 0x13, 3, 3});
    // A binding of -1 draws the sprite with its own tile. Any other value seen here is a slot,
    // which goes into the tile field with shape and size bits set, as 30 does for sprite 21.
    BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
    BattleSpriteList.binding[1] = 30, BattleSpriteList.entry[1] = 21;
    BattleSpriteList.binding[2] = -1, BattleSpriteList.entry[2] = 200;  // names no sprite: skipped
    BattleSpriteList.binding[3] = -1, BattleSpriteList.entry[3] = 22;
    BattleSpriteList.count = 4;
    // Covers entries 16 to 127, everything behind the prepared ones, so that untouched entries
    // read 0x5555.
    std::memset(EmuMemory::Oam() + 8 * 16, 0x55, 8 * 112);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);

    EXPECT_EQ(std::memcmp(EmuMemory::Oam(), EmuHostPtr(prepared), 128), 0) << "entries 0-15 are the prepared ones";
    // Chain 1 (sprites 20 and 22) before chain 2 (sprite 21, drawn from slot 30).
    EXPECT_EQ(Oam(16).a0, 69);
    EXPECT_EQ(Oam(16).a2, 0x21 | 1 << 10 | 1 << 12);  // tile 0x11 on the 32-tile rows
    EXPECT_EQ(Oam(17).a0, 89);
    EXPECT_EQ(Oam(17).a1, 52);
    EXPECT_EQ(Oam(18).a0, 79 | 0xC000);
    EXPECT_EQ(Oam(18).a1, 42 | 0xC000);
    EXPECT_EQ(Oam(18).a2, 30 | 2 << 10 | 2 << 12);
    EXPECT_EQ(Oam(19).a0, 0x5555) << "behind the previous end nothing is hidden";
    EXPECT_EQ(BattleSpriteList.count, 0) << "the conversion empties the list";

    // The next frame with one sprite hides what the previous frame showed beyond it.
    BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
    // The list was emptied by the last conversion and must be filled for each frame. This frame
    // ends at entry 17 and the previous one at 19, so exactly 17 and 18 are hidden and 19 keeps
    // its filler.
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a0, 69);
    EXPECT_EQ(Oam(17).a0, 0x0200);
    EXPECT_EQ(Oam(18).a0, 0x0200);
    EXPECT_EQ(Oam(19).a0, 0x5555);
}

// Each part that answers 1 takes 16 entries ahead of the sprite list, moving its start from 16 to
// 48. The first arguments follow the same sum: 16 for the overlay, then 32 for the extras.
TEST_F(SpriteTableTest, BattleOverlayAndExtraSpritesShiftTheLists) {
    EmuScreenMode = 6;
    PendingSetAnswer("NBtlPutOverlaySprites", 1);
    PendingSetAnswer("NBtlPutExtraSprites", 1);
    PutSprite(20, Sprite{40, 100});
    BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(48).a0, 69) << "16 prepared, 16 overlay and 16 extra entries come first";

    // Only names starting with NBtlPut are kept, so other lookups made during the conversion do
    // not disturb the comparison, which checks order as well as arguments.
    std::vector<std::pair<std::string, int64_t>> calls;
    for (const auto& c : PendingCallLog())
        if (c.name.rfind("NBtlPut", 0) == 0) calls.push_back({c.name, c.args.at(0)});
    const std::vector<std::pair<std::string, int64_t>> want = {
        {"NBtlPutOverlaySprites", 16}, {"NBtlPutExtraSprites", 32}, {"NBtlPutExtraSprites", 118}};
    EXPECT_EQ(calls, want);

    PendingReset();
    PendingSetAnswer("NBtlPutOverlaySprites", 0);
    // Setting the count is enough, because emptying the list leaves its slots in place and slot 0
    // still names sprite 20. With neither part on, that sprite is back at entry 16.
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a0, 69);
    EXPECT_EQ(PendingCallCount("NBtlPutExtraSprites"), 1) << "the second extra call only when the extras are on";
}

}  // namespace
