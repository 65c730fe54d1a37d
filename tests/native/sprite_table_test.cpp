// Sprite-table conversion: hand-made console sprite tables turned into handheld sprite
// entries by the general rules and per screen mode, the battle conversion, and the
// sprite lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/sprite_table.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "native/battle_window_hooks.h"
#include "render/battle_effect_state.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "support/memory_snapshot.h"

namespace sprite_table_test {

namespace {

// Layout used throughout: 128 entries of 4 bytes, then 32 bytes from offset 512 that hold 2 more
// bits for each sprite.
constexpr uint32_t kSource = 0x02000300;  // the game's sprite table
// The size select sits in the top three bits of this byte, which is why the tests write select <<
// 5.
constexpr uint32_t kObsel = 0x03007101;

// One sprite in console terms, before conversion. The field order matters, since the case tables
// fill it by position: x, y, tile, palette, priority, hflip, vflip, large. The default y of 0 is
// not a hidden sprite; hiding needs a y in the parking range.
struct Sprite {
    uint32_t x = 0;  // 9 bits
    uint32_t y = 0;
    uint32_t tile = 0;  // 9 bits
    uint32_t palette = 0, priority = 0;
    bool hflip = false, vflip = false, large = false;
};

// Packs a sprite into the 4-byte entry and its 2 bits in the high table. It replaces the whole
// entry, so a test may reuse an index without clearing it first.
void PutSprite(uint32_t i, const Sprite& s) {
    const uint32_t e = kSource + 4 * i;
    EmuMapWrite8(e, s.x & 0xFF);
    EmuMapWrite8(e + 1, s.y);
    EmuMapWrite8(e + 2, s.tile & 0xFF);
    // Attribute byte: bit 0 is tile bit 8, bits 1-3 the palette, bits 4-5 the priority, bits 6 and
    // 7 the flips. Tile 0x123 with palette 5, priority 2 and hflip gives 0x01 | 0x0A | 0x20 | 0x40
    // = 0x6B.
    EmuMapWrite8(e + 3, (s.tile >> 8 & 1) | (s.palette & 7) << 1 | (s.priority & 3) << 4 | s.hflip << 6 | s.vflip << 7);
    // Four sprites share one high-table byte, 2 bits each. Sprite 7 uses byte 512 + 1 and shift 6.
    const uint32_t hi = kSource + 512 + i / 4, shift = 2 * (i % 4);
    // Read, mask and write back, because the other six bits belong to three neighbouring sprites.
    uint32_t b = EmuMapRead8(hi) & ~(3u << shift);
    b |= ((s.x >> 8 & 1) | s.large << 1) << shift;
    EmuMapWrite8(hi, b);
}

// One handheld entry as four halfwords. The first three are the sprite's attributes; the fourth
// belongs to the hardware's rotation and scaling data, which is interleaved with the sprite
// entries.
struct Entry {
    uint16_t a0, a1, a2, a3;
};

Entry Oam(uint32_t i) {
    const uint8_t* p = EmuMemory::Oam() + 8 * i;
    // Joins the bytes low first, so the result does not depend on the host's byte order.
    auto h = [&](int k) { return static_cast<uint16_t>(p[2 * k] | p[2 * k + 1] << 8); };
    return {h(0), h(1), h(2), h(3)};
}

// Every console entry parked below the picture.
void ParkAll() {
    // y 0xE0 (224) lies inside the hidden range of 208 to 239. The default tile, palette and
    // priority go in as well, so this also wipes what an earlier case left in the entries.
    for (uint32_t i = 0; i < 128; ++i) PutSprite(i, Sprite{0, 0xE0});
}

// Gives each test zeroed emulated memory with parked sprites, no screen mode, size select 0 and
// empty sprite lists. Tests switch on just the state they need and count on this starting point.
class SpriteTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Snapshot of the arena up to the free offset, which TearDown copies back so that tests in
        // the same program don't see each other's memory.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        savedSelect_ = EmuObjSizeSelect;
        EmuObjSizeSelect = 0;
        EmuScreenMode = kScreenModeNone;
        BattleSpriteList.count = 0;
        EmuResetSpriteLists();
        PendingReset();
        ParkAll();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuObjSizeSelect = savedSelect_;
        BattleSpriteList.count = 0;
        NBtlSetEffectType(-1);
        PendingReset();
    }
    MemorySnapshot saved_;
    uint32_t savedSelect_ = 0;
};

// Without a screen mode the position shifts by 8 left and 31 up, then wraps to 9 bits for x and 8
// bits for y. So y 100 gives 69, x 5 gives -3 = 509, and y 0 gives -31 = 225.
TEST_F(SpriteTableTest, GeneralRulesForOneEntry) {
    struct Case {
        const char* name;
        Sprite s;
        uint8_t obsel;
        uint16_t a0, a1, a2;
    };
    // Tiles move from rows of 16 to rows of 32: 0x123 is row 0x12, column 3, so 0x12 * 32 + 3 =
    // 0x243. The recurring 3 << 10 is console priority 0 under size select 0. In attribute 1,
    // 0x3000 is both flips and the top two bits are the size.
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
        // The 0xAA pattern makes a halfword that the conversion leaves unwritten stand out, which
        // the check that attribute 3 becomes 0 relies on.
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
    // Both ends of the range, 208 and 239, plus two values inside it. The neighbours 207 and 240
    // are checked as shown sprites in GeneralRulesForOneEntry, so the two tests together fix the
    // limits.
    for (uint32_t y : {208u, 0xE0u, 0xEFu, 239u}) {
        PutSprite(9, Sprite{100, y, 0x55, 3, 1});
        std::memset(EmuMemory::Oam(), 0xAA, kEmuOamSize);
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        const Entry e = Oam(9);
        // 0x0200 is the hardware's hide bit for a sprite without rotation. Attribute 1 is cleared
        // as well, while the last two halfwords are not written.
        EXPECT_EQ(e.a0, 0x0200) << y;
        EXPECT_EQ(e.a1, 0) << y;
        EXPECT_EQ(e.a2, 0xAAAA) << y << ": attribute 2 keeps what it held";
        EXPECT_EQ(e.a3, 0xAAAA) << y;
    }
}

TEST_F(SpriteTableTest, SizePairsAndPriorityRemaps) {
    // Rows are the size select, columns the small and large size. Select 3, for example, gives
    // size 1 for small sprites and 2 for large ones.
    const uint8_t pairs[8][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}, {0, 1}, {0, 1}};  // 6, 7: row 0
    PutSprite(0, Sprite{8, 31});
    PutSprite(1, Sprite{8, 31, 0, 0, 0, false, false, true});
    for (uint32_t select = 0; select < 8; ++select) {
        // The low five bits are set on purpose: they must not influence the chosen sizes.
        EmuMapWrite8(kObsel, select << 5 | 0x1F);
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        EXPECT_EQ(Oam(0).a1 >> 14, pairs[select][0]) << select;
        EXPECT_EQ(Oam(1).a1 >> 14, pairs[select][1]) << select;
    }
    // Rows are EmuObjSizeSelect, columns the console priority, values the handheld priority. The
    // direction turns round, since the handheld draws 0 in front: in row 0 console priority 3
    // becomes 1 and priority 0 becomes 3.
    const uint8_t remaps[5][4] = {{3, 3, 2, 1}, {1, 3, 2, 1}, {3, 3, 2, 2}, {3, 3, 1, 1}, {3, 3, 2, 1}};  // 4: row 0
    for (uint32_t p = 0; p < 4; ++p) PutSprite(p, Sprite{8, 31, 0, 0, p});
    for (uint32_t select = 0; select < 5; ++select) {
        EmuObjSizeSelect = select;
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(Oam(p).a2 >> 10 & 3, remaps[select][p]) << select << " " << p;
    }
}

// A mode may change the vertical shift, the object mode, the priority or whether the sprite shows,
// depending on the sprite's index and palette. Each case converts one sprite and reads back the
// entry of the same index.
TEST_F(SpriteTableTest, ScreenModesPlaceAndLayerTheSprites) {
    // Console priority 3 is handheld 1 unless a mode changes it; y 100 and x 108.
    struct Case {
        uint8_t mode;
        uint32_t index, palette;
        uint16_t a0;  // 176 = moved below the picture
        uint16_t x;
        uint16_t priority, outPalette;
    };
    // Columns: mode, index, palette, attribute 0, x, priority, output palette. From y 100, 69 is a
    // shift of 31, 68 of 32, 70 of 30 and 52 of 48. 0x400 marks a semi-transparent sprite and
    // 0x800 an object-window sprite. Mode 7 shifts y by 7 and leaves x at 108. The index pairs
    // 51/52 and 50/51 sit on either side of a change of rule.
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
        // Clears the previous case's sprite, so that just one entry is out of the parking range.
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

// Sprites 108 to 115 with console priority 3 are lowered to 2 in the game's own table before
// conversion, so they come out as handheld 2 and not 1. Indices 107 and 116 show the limits. A bit
// at 0x02001188 separately switches the palette of sprites 5 to 9.
TEST_F(SpriteTableTest, FieldModeAdjustsTopPrioritySpritesAndPalettes) {
    EmuScreenMode = kScreenModeField;
    PutSprite(108, Sprite{40, 100, 0, 0, 3});
    PutSprite(115, Sprite{40, 100, 0, 0, 3});
    PutSprite(107, Sprite{40, 100, 0, 0, 3});
    PutSprite(116, Sprite{40, 100, 0, 0, 3});
    // An entry counts as parked for this adjustment when both x and y are 0xEF. Sprite 111 shares
    // just the x and is therefore adjusted.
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
    // Read from the source table, not the output: the lowered priority is written back, so a
    // second conversion finds it already at 2.
    EXPECT_EQ(EmuMapRead8(kSource + 4 * 108 + 3) >> 4 & 3, 2) << "the game's entry itself is changed";
    EXPECT_EQ(EmuMapRead8(kSource + 4 * 110 + 3) >> 4 & 3, 3);
    // Palette 8 cannot come from the entry, whose palette field has 3 bits. It is put into the
    // output alone, which is why the conversion with the bit clear gives 2 again.
    for (uint32_t i = 4; i <= 10; ++i) EXPECT_EQ(Oam(i).a2 >> 12, (i >= 5 && i <= 9) ? 8 : 2) << i;

    // 0xBF has each bit set except 0x40, so this shows that no other bit turns the palette change
    // on.
    EmuMapWrite8(0x02001188, 0xBF);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(7).a2 >> 12, 2);
}

// A bound sprite is marked by 0xC000 in both attribute 0 and attribute 1, and its tile number is
// replaced by its index. Position, flip, priority and palette still follow the general rules, so
// tile 0x123 becomes 3 while x 40 still gives 32.
TEST_F(SpriteTableTest, BoundSpritesCarryTheirIndexAsTile) {
    PutSprite(3, Sprite{40, 100, 0x123, 5, 2, true});
    PutSprite(4, Sprite{40, 0xE0});
    GfxSetObjTileImage(3, 20, 0, 0, 0, 0, 0, 0, 32, 32, 0);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    const Entry e = Oam(3);
    EXPECT_EQ(e.a0, 69 | 0xC000);
    EXPECT_EQ(e.a1, 32 | 0x1000 | 0xC000);
    EXPECT_EQ(e.a2, 3 | 2 << 10 | 5 << 12);
    EXPECT_EQ(Oam(4).a0, 0x0200) << "a hidden sprite stays hidden";

    GfxClearObjTileImages();  // unbound again
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(3).a2 & 0x3FF, 0x243);
}

// ---- sprite lists ---------------------------------------------------------------------------

TEST_F(SpriteTableTest, ListsEmitChainsInPriorityOrder) {
    struct Add {
        uint32_t tag, chain;
    };
    // Tags double as attribute values, so an emitted entry tells which add it came from. Chain 7
    // is above the last chain, 3: tag 6 joins chain 1 behind tag 4 and is flagged.
    const Add adds[] = {{1, 2}, {2, 0}, {3, 3}, {4, 1}, {5, 0}, {6, 7}, {7, 2}};
    for (const Add& a : adds) EXPECT_GE(EmuAddSpriteToList(a.tag | (a.tag + 100) << 16, a.tag + 200, a.chain), 0);
    EXPECT_EQ(EmuSpriteLists.count, 7);

    const uint32_t order[] = {2, 5, 4, 6, 1, 7, 3};  // chains 0, 1 (6 flagged), 2, 3
    // Emitting twice shows that the lists are not used up. With semi at 1 the flagged tag 6 gains
    // 0x400, the semi-transparent mode; with 0 it is emitted unchanged.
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

// Three limits: the pool holds 128 records, output stops at handheld entry 127, and a damaged
// chain still comes to an end.
TEST_F(SpriteTableTest, FullPoolAndTableEndStopTheLists) {
    // The returned value is the record's pool index, and i % 4 spreads the records evenly, so
    // chain 0 holds 0, 4, 8 and so on.
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(EmuAddSpriteToList(i, i, i % 4), static_cast<int>(i));
    EXPECT_EQ(EmuAddSpriteToList(999, 999, 0), -1);
    EXPECT_EQ(EmuSpriteLists.count, 128);

    std::vector<uint8_t> vram(EmuMemory::Vram(), EmuMemory::Vram() + 64);
    // Starting at 125 leaves room for entries 125, 126 and 127, so three of the 128 records come
    // out.
    EXPECT_EQ(EmuEmitSpriteLists(125, 0), 3u) << "the handheld table ends at entry 127";
    EXPECT_EQ(Oam(127).a0, 8);  // chain 0: records 0, 4, 8
    EXPECT_TRUE(std::equal(vram.begin(), vram.end(), EmuMemory::Vram())) << "nothing written behind the table";

    // Links damaged into a loop end after the pool's size.
    EmuResetSpriteLists();
    EmuAddSpriteToList(1, 1, 0);
    // Record 0 now names itself as its successor, so following the links alone would not end.
    EmuSpriteLists.pool[0].next = 0;
    EXPECT_LE(EmuEmitSpriteLists(0, 0), 128u);
    EmuResetSpriteLists();
    EXPECT_EQ(EmuEmitSpriteLists(0, 0), 0u);
}

// ---- battle -------------------------------------------------------------------------------

TEST_F(SpriteTableTest, BattleBuildsFromPreparedEntriesAndTheSpriteList) {
    uint8_t* prepared = reinterpret_cast<uint8_t*>(BattlePointerSprites);
    // Distinct bytes, so that a shifted or partly copied block would fail the comparison of the
    // first 128 bytes.
    for (uint32_t i = 0; i < 128; ++i) prepared[i] = static_cast<uint8_t>(0x40 + i);
    EmuScreenMode = kScreenModeBattle;
    EmuObjSizeSelect = 1;  // console priorities 0-3 become 1, 3, 2, 1

    // A first frame with an empty list leaves the battle end at entry 16.
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);

    PendingReset();
    // With select 1 the console priorities 0 and 3 both become 1, and 2 stays 2. Sprites 20 and 22
    // therefore share chain 1 and come out before sprite 21, although 21 stands between them in
    // the list.
    PutSprite(20, Sprite{40, 100, 0x11, 1, 0});
    PutSprite(21, Sprite{50, 110, 0x12, 2, 2});
    PutSprite(22, Sprite{60, 120, 0x13, 3, 3});
    // A binding of -1 keeps the sprite's own tile. A binding of 30 makes it a bound picture whose
    // tile number is that slot.
    BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
    BattleSpriteList.binding[1] = 30, BattleSpriteList.entry[1] = 21;
    BattleSpriteList.binding[2] = -1, BattleSpriteList.entry[2] = 200;  // names no sprite: skipped
    BattleSpriteList.binding[3] = -1, BattleSpriteList.entry[3] = 22;
    BattleSpriteList.count = 4;
    // The pattern starts behind the 16 prepared entries, so entries the conversion leaves alone
    // can be told from those it hides.
    std::memset(EmuMemory::Oam() + 8 * 16, 0x55, 8 * 112);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);

    EXPECT_EQ(std::memcmp(EmuMemory::Oam(), prepared, 128), 0) << "entries 0-15 are the prepared ones";
    std::memset(prepared, 0, 128);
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
    // Setting the count is enough to fill the list again. The previous frame ended at entry 19 and
    // this one ends at 17, so entries 17 and 18 are hidden and 19 keeps its pattern.
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a0, 69);
    EXPECT_EQ(Oam(17).a0, 0x0200);
    EXPECT_EQ(Oam(18).a0, 0x0200);
    EXPECT_EQ(Oam(19).a0, 0x5555);
}

// The sprite lists have no fixed start. The strip overlay and the slot reels each take 16 entries
// when on, which moves the first listed sprite from entry 16 to 48.
TEST_F(SpriteTableTest, BattleOverlayAndSlotReelsShiftTheLists) {
    EmuScreenMode = kScreenModeBattle;
    const WindowStripState savedStrip = WindowStrip;
    WindowStrip = WindowStripState{1, 5, 0, 1};  // the fixed strip sprite shows
    BattleDisplayFlags.bottomArea = 1;  // the slot reels show
    for (uint32_t k = 0; k < 3; ++k) EmuMapWrite8(0x02007B5F + k, 0x10);
    PutSprite(20, Sprite{40, 100});
    BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
    BattleSpriteList.count = 1;
    std::memset(EmuMemory::Oam() + 8 * 16, 0x55, 8 * 112);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    // The start is 16 + 16 + 16 = 48, and the value is the usual 100 - 31 = 69.
    EXPECT_EQ(Oam(48).a0, 69) << "16 prepared, 16 overlay and 16 reel entries come first";
    EXPECT_EQ(Oam(32).a0, 0x407C) << "the reels from entry 32";
    EXPECT_EQ(Oam(118).a0, 0x407C) << "and again from entry 118";
    EXPECT_EQ(Oam(16).a2, 0x1DE) << "the strip's sprite at entry 16";

    WindowStrip.enabled = 0;
    BattleDisplayFlags.bottomArea = 0;
    // Entries 118 to 127 still hold the reels of the first conversion. They are overwritten with
    // the pattern so that a second write would be noticed.
    std::memset(EmuMemory::Oam() + 8 * 118, 0x55, 8 * 10);
    // The conversion above emptied the list, so the count is set again; binding and entry 0 are
    // still in place.
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a0, 69);
    EXPECT_EQ(Oam(118).a0, 0x5555) << "no reels while the bottom area is off";
    WindowStrip = savedStrip;
}

// ---- object tiles -------------------------------------------------------------------------

namespace objtiles {

constexpr uint32_t kObj = 0x10000;  // object VRAM inside the VRAM region
constexpr uint32_t kBg = 0x4000;    // the background tiles that copies read

uint8_t* Vram() { return EmuMemory::Vram(); }

// Background tile t gets the bytes t * 16 + k (k = 0..31), so every copied byte tells where
// it came from.
void MarkBgTiles(uint32_t first, uint32_t count) {
    for (uint32_t t = first; t < first + count; ++t)
        for (uint32_t k = 0; k < 32; ++k) Vram()[kBg + 32 * t + k] = static_cast<uint8_t>(t * 16 + k);
}

// Compares modulo 256, as MarkBgTiles stores it: tile 20 begins at 20 * 16 = 320, which is held as
// 64.
bool TileIsBgTile(uint32_t objTile, uint32_t bgTile) {
    for (uint32_t k = 0; k < 32; ++k)
        if (Vram()[kObj + 32 * objTile + k] != static_cast<uint8_t>(bgTile * 16 + k)) return false;
    return true;
}

// Reads halfwords low byte first, so a fill of 0xA55A has to lie in memory as 5A A5.
bool TileIsFill(uint32_t objTile, uint16_t value) {
    for (uint32_t k = 0; k < 32; k += 2)
        if ((Vram()[kObj + 32 * objTile + k] | Vram()[kObj + 32 * objTile + k + 1] << 8) != value) return false;
    return true;
}

bool TileIs(uint32_t objTile, uint8_t byte) {
    for (uint32_t k = 0; k < 32; ++k)
        if (Vram()[kObj + 32 * objTile + k] != byte) return false;
    return true;
}

}  // namespace objtiles

// A record holds, in order: fill value or source tile, destination tile, tiles per run, number of
// runs, mode, destination stride. Mode 255 fills; another mode copies and is also the number of
// tiles the source advances between runs.
TEST_F(SpriteTableTest, ObjTilesFillAndCopyRuns) {
    using namespace objtiles;
    struct Expect {
        uint32_t objTile;
        int bgTile;  // >= 0: a copy of that background tile
        int fill;    // otherwise: the 16-bit fill value
    };
    struct Case {
        const char* name;
        EmuObjTileRecord rec;
        std::vector<Expect> expect;
        std::vector<uint32_t> untouched;  // object tiles that keep 0xEE
    };
    // The copy {20, 30, 2, 3, 4, 5} makes three runs of two tiles. Sources start at 20, 24 and 28,
    // destinations at 30, 35 and 40. The tiles listed last are the gaps and neighbours that must
    // stay as they were.
    const Case cases[] = {
        {"fill: runs of two tiles, three tiles apart",
         {0xA55A, 4, 2, 2, 255, 3},
         {{4, -1, 0xA55A}, {5, -1, 0xA55A}, {7, -1, 0xA55A}, {8, -1, 0xA55A}},
         {3, 6, 9}},
        {"fill with stride 0 stays on its run", {0x0001, 10, 1, 3, 255, 0}, {{10, -1, 1}}, {9, 11}},
        {"copy: source steps by the mode, destination by the stride",
         {20, 30, 2, 3, 4, 5},
         {{30, 20, -1}, {31, 21, -1}, {35, 24, -1}, {36, 25, -1}, {40, 28, -1}, {41, 29, -1}},
         {32, 34, 37, 42}},
        {"copy with mode 0 repeats its source", {7, 50, 1, 3, 0, 1}, {{50, 7, -1}, {51, 7, -1}, {52, 7, -1}}, {53}},
        {"zero count does nothing", {7, 60, 1, 0, 1, 1}, {}, {60}},
        {"zero size does nothing", {7, 61, 0, 4, 1, 1}, {}, {61}},
    };
    for (const Case& c : cases) {
        MarkBgTiles(0, 40);
        // 0x8000 bytes are the 1024 object tiles. Refilling them for each case keeps one case's
        // output from passing as the next one's.
        std::memset(Vram() + kObj, 0xEE, 0x8000);
        EmuLoadObjTiles(&c.rec, 1);
        for (const Expect& e : c.expect) {
            if (e.bgTile >= 0) {
                EXPECT_TRUE(TileIsBgTile(e.objTile, e.bgTile)) << c.name << ": tile " << e.objTile;
            } else {
                EXPECT_TRUE(TileIsFill(e.objTile, e.fill)) << c.name << ": tile " << e.objTile;
            }
        }
        for (uint32_t t : c.untouched) EXPECT_TRUE(TileIs(t, 0xEE)) << c.name << ": tile " << t << " is left alone";
    }

    // Several records run in order; a later one overwrites an earlier one.
    const EmuObjTileRecord both[] = {{0x1111, 70, 2, 1, 255, 0}, {3, 71, 1, 1, 1, 1}};
    std::memset(Vram() + kObj, 0xEE, 0x8000);
    EmuLoadObjTiles(both, 2);
    EXPECT_TRUE(TileIsFill(70, 0x1111));
    EXPECT_TRUE(TileIsBgTile(71, 3));
    EmuLoadObjTiles(nullptr, 3);  // nothing to load
}

// Records are cut off at the end of VRAM for both writing and reading. The palette bytes and the
// stray write count are taken first and compared afterwards to show that nothing landed elsewhere.
TEST_F(SpriteTableTest, ObjTilesStayInsideObjectVram) {
    using namespace objtiles;
    std::vector<uint8_t> palette(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
    const uint64_t strays = EmuStrayWriteCount();

    // A fill of four tiles from the last tile: one tile written, nothing behind the region.
    std::memset(Vram() + kObj, 0xEE, 0x8000);
    // Tile 1023 is the last of the 1024 object tiles, so of the three runs of four tiles just the
    // first tile fits.
    const EmuObjTileRecord fill = {0x2222, 1023, 4, 3, 255, 1};
    EmuLoadObjTiles(&fill, 1);
    EXPECT_TRUE(TileIsFill(1023, 0x2222));
    EXPECT_TRUE(TileIs(1022, 0xEE));

    // A destination past the end writes nothing at all.
    const EmuObjTileRecord far = {0x3333, 0xFFFF, 8, 8, 255, 8};
    EmuLoadObjTiles(&far, 1);

    // A copy whose source runs past the end of VRAM copies what VRAM holds.
    std::memset(Vram() + kObj, 0xEE, 0x8000);
    // Has to follow the 0xEE fill above, because the last 64 bytes of VRAM are object tiles 1022
    // and 1023.
    for (uint32_t k = 0; k < 64; ++k) Vram()[kEmuVramSize - 64 + k] = static_cast<uint8_t>(0x80 + k);
    const uint32_t lastBg = (kEmuVramSize - 64 - kBg) / 32;  // second-to-last tile of VRAM
    // Asks for four tiles where two are left: tiles 100 and 101 get the data, 102 keeps 0xEE.
    const EmuObjTileRecord tail = {static_cast<uint16_t>(lastBg), 100, 4, 1, 1, 1};
    EmuLoadObjTiles(&tail, 1);
    for (uint32_t k = 0; k < 64; ++k) EXPECT_EQ(Vram()[kObj + 32 * 100 + k], 0x80 + k);
    EXPECT_TRUE(TileIs(102, 0xEE)) << "nothing is made up beyond VRAM";
    const EmuObjTileRecord beyond = {0xFFFF, 110, 4, 4, 4, 1};
    EmuLoadObjTiles(&beyond, 1);
    EXPECT_TRUE(TileIs(110, 0xEE));

    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), EmuMemory::Palette())) << "nothing behind VRAM";
    EXPECT_EQ(EmuStrayWriteCount(), strays);

    // A source inside object VRAM that overlaps its destination is copied as it stood.
    for (uint32_t k = 0; k < 64; ++k) Vram()[kObj + k] = static_cast<uint8_t>(k);
    // Copies count source tiles from 0x4000, so object tile 0 has the number 0xC000 / 32 = 1536.
    const uint32_t objAsBg = (kObj - kBg) / 32;  // object tile 0 seen from the copy's base
    // Source tiles 0-1 and destination tiles 1-2 share tile 1. A plain forward copy would
    // overwrite tile 1 before reading it, and tile 2 would then repeat bytes 0-31 where 32-63 are
    // expected.
    const EmuObjTileRecord overlap = {static_cast<uint16_t>(objAsBg), 1, 2, 1, 2, 2};
    EmuLoadObjTiles(&overlap, 1);
    for (uint32_t k = 0; k < 64; ++k) EXPECT_EQ(Vram()[kObj + 32 + k], k);
}

// ---- the battle's sprite group -----------------------------------------------------------

namespace group {

constexpr uint32_t kCurrentSlot = 0x02007AC9;
constexpr uint32_t kBaseXWord = 0x02006A0E;
constexpr uint32_t kSlotFlags = 0x02006F5B;
// Set in both attribute 0 and attribute 1 to mark a bound picture; the tile number in attribute 2
// then selects the picture.
constexpr uint16_t kBound = 0xC000;

// With the strip overlay and the reels off, the lists begin right behind the 16 prepared entries.
Entry FirstListEntry() { return Oam(16); }

}  // namespace group

// Adds a table of four groups to the base fixture. The groups are identical, so differences in a
// test's result come from the kind number and the mirror bit, not from the group's data.
class SpriteGroupTest : public SpriteTableTest {
protected:
    void SetUp() override {
        SpriteTableTest::SetUp();
        // Copies, not pointers, since the fade tests change the tint of these sheets. Slot 30 is
        // stored first, and TearDown relies on that order.
        for (int slot : {30, 40}) saved_sheets_.push_back(*GfxGetSheetState(slot));
        // Piece 0 of every group: a bound 16 x 32 picture from sheet slot 30, 4 right of and
        // 8 above the origin.
        parts_[0] = {4, -8, 16, 32, group::kBound, group::kBound, 30 | 2 << 10 | 3 << 12};
        // Its horizontal offset, size, semi-transparent bit 0x400 and vertical flip 0x2000 differ
        // from part 0, so a mix-up of the two would show. The groups in table_ count one part and
        // leave it out.
        parts_[1] = {-20, 0, 8, 8, group::kBound | 0x400, group::kBound | 0x2000, 31};
        fill_ = {0x7777, 200, 1, 1, 255, 1};
        // Fields: parts, part count, chain, origin y 60, tile records, record count. Tile 200
        // filled with 0x7777 serves the tests as proof that a start loaded the group's tiles.
        for (uint32_t k = 0; k < 4; ++k) table_[k] = {parts_, 1, 1, 60, &fill_, 1};
        EmuSetSpriteGroupTable(table_, 4);
    }
    void TearDown() override {
        // The table and its parts are members of this fixture, so they must not stay registered
        // once the test object is gone.
        EmuSetSpriteGroupTable(nullptr, 0);
        *GfxGetSheetState(30) = saved_sheets_[0];
        *GfxGetSheetState(40) = saved_sheets_[1];
        SpriteTableTest::TearDown();
    }
    // The animation script's start of a group from slot offset `slot` whose base word is x.
    void Start(uint32_t a, uint32_t slot = 0x30, uint16_t x = 100) {
        // The start reads its position through the current slot offset, so both words have to be
        // in memory before the call. A carries the kind in its low seven bits and the mirror in
        // bit 7.
        EmuMapWrite16(group::kCurrentSlot, slot);
        EmuMapWrite16(group::kBaseXWord + slot, x);
        EmuSetA(a);
        EmuStartSpriteGroup();
    }
    // A is a distance from 0 to 254 that is added to the group's offset; 255 ends the group.
    void Move(uint32_t a) {
        EmuSetA(a);
        EmuMoveSpriteGroup();
    }
    std::vector<CharacterSheetState> saved_sheets_;
    EmuSpriteGroupPart parts_[2];
    EmuObjTileRecord fill_;
    EmuSpriteGroup table_[4];
};

TEST_F(SpriteGroupTest, StartMoveAndEnd) {
    EmuMapWrite8(group::kSlotFlags + 0x30, 0x7F);
    // The low byte 0x81 is mirror bit 0x80 plus kind 1.
    Start(0x1281);  // only the low byte of A counts: kind 1, mirrored
    const EmuSpriteGroupState& run = EmuSpriteGroupRun;
    EXPECT_EQ(run.kind, 1);
    EXPECT_EQ(run.mirror, 1);
    EXPECT_EQ(run.baseX, 92) << "the slot's word less 8";
    // Of the seven bits set in the slot's flag byte, the run keeps 0x40.
    EXPECT_EQ(run.slotFlags, 0x40);
    EXPECT_EQ(run.offset, 0);
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 200), 0x7777) << "the group's tiles are loaded";

    Move(5);
    Move(0x307);  // low byte only
    EXPECT_EQ(run.offset, 12);
    Move(0);
    EXPECT_EQ(run.offset, 12);
    // 254 is the largest step: 12 + 254 = 266, which also shows that the offset is wider than a
    // byte.
    Move(254);
    EXPECT_EQ(run.offset, 266);
    Move(255);
    EXPECT_EQ(run.kind, kEmuSpriteGroupNone);
    Move(10);
    EXPECT_EQ(run.offset, 266) << "moves without a group change nothing";

    // A new start resets the offset; a negative slot word is a position left of the screen.
    Start(0x02, 0x540, 0xFFF0);
    EXPECT_EQ(run.kind, 2);
    EXPECT_EQ(run.mirror, 0);
    EXPECT_EQ(run.offset, 0);
    EXPECT_EQ(run.baseX, -24);
    // 1000 * 254 = 254000 is far past 16 bits; the offset stays at its maximum and does not wrap
    // back onto the screen.
    for (int i = 0; i < 1000; ++i) Move(254);
    EXPECT_EQ(run.offset, 0xFFFF) << "the offset stops far off any screen";

    // The animation scripts' names start and step the same group.
    EmuSetA(0x83);
    EmuStartSpecialEffect();
    EXPECT_EQ(run.kind, 3);
    EXPECT_EQ(run.mirror, 1);
    EmuSetA(9);
    EmuStepSpecialEffect();
    EXPECT_EQ(run.offset, 9);
    EmuSetA(255);
    EmuStepSpecialEffect();
    EXPECT_EQ(run.kind, kEmuSpriteGroupNone);
}

// The table has kinds 0 to 3, so 4 is the first one refused. A failed start still ends the running
// group and loads no tiles.
TEST_F(SpriteGroupTest, BadStartsStartNothing) {
    struct Case {
        const char* name;
        uint32_t a, slot;
    };
    const Case cases[] = {
        {"kind past the table", 0x04, 0x30},
        {"kind past the table, mirrored", 0xFF, 0x30},
        {"slot offset past slot 84", 0x01, 0x550},
        {"slot offset far out", 0x01, 0xFFFF},
    };
    for (const Case& c : cases) {
        Start(0x00);  // a running group ...
        // The first start filled tile 200 too. Clearing it makes a load by the second start
        // visible.
        std::memset(EmuMemory::Vram() + 0x10000 + 32 * 200, 0, 32);
        Start(c.a, c.slot);  // ... gives way even to a start that fails
        EXPECT_EQ(EmuSpriteGroupRun.kind, kEmuSpriteGroupNone) << c.name;
        EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 200), 0) << c.name << ": no tiles loaded";
    }
    EmuSetSpriteGroupTable(nullptr, 4);
    Start(0x00);
    EXPECT_EQ(EmuSpriteGroupRun.kind, kEmuSpriteGroupNone) << "no table: no groups";
}

// A part is kept when at least one of its pixels falls inside the 240 x 160 picture. The return
// value counts the parts added, and positions are packed as 9-bit x and 8-bit y.
TEST_F(SpriteGroupTest, AddPlacesMirrorsAndClipsParts) {
    struct Case {
        const char* name;
        int32_t x, y;
        uint32_t mirror;
        int partX, partY;  // expected part position; partX < -999: left out
        bool flipped;
    };
    // The 16 x 32 part sits at (x + 4, y - 8); mirrored at (x - 4 - 16, y - 8).
    const Case cases[] = {
        {"plain", 100, 50, 0, 104, 42, false},
        {"mirrored", 100, 50, 1, 80, 42, true},
        {"right edge, last column shows", 235, 50, 0, 239, 42, false},
        {"right edge, wholly off", 236, 50, 0, -9999, 0, false},
        {"left edge, one column shows", -19, 50, 0, -15, 42, false},
        {"left edge, wholly off", -20, 50, 0, -9999, 0, false},
        {"mirrored onto the left edge", 20, 50, 1, 0, 42, true},
        {"mirrored off the left edge", 4, 50, 1, -9999, 0, false},
        {"top edge, one row shows", 100, -23, 0, 104, -31, false},
        {"top edge, wholly off", 100, -24, 0, -9999, 0, false},
        {"bottom edge, last row shows", 100, 167, 0, 104, 159, false},
        {"bottom edge, wholly off", 100, 168, 0, -9999, 0, false},
        {"far away", 100000, -100000, 0, -9999, 0, false},
    };
    for (const Case& c : cases) {
        EmuResetSpriteLists();
        const bool shown = c.partX > -999;
        EXPECT_EQ(EmuAddSpriteGroup(&table_[0], c.x, c.y, c.mirror), shown ? 1u : 0u) << c.name;
        // Stops the test on a mismatch, because the lines below use the chain's head as an index
        // into the pool.
        ASSERT_EQ(EmuSpriteLists.count, shown ? 1 : 0) << c.name;
        if (!shown) continue;
        const EmuSpriteListRecord& r = EmuSpriteLists.pool[EmuSpriteLists.head[1]];
        const uint32_t a0 = r.attr01 & 0xFFFF, a1 = r.attr01 >> 16;
        // Negative positions wrap: y -31 is stored as 225 and x -15 as 497.
        EXPECT_EQ(a0, 0xC000u | (static_cast<uint32_t>(c.partY) & 0xFF)) << c.name;
        EXPECT_EQ(a1, 0xC000u | (c.flipped ? 0x1000u : 0u) | (static_cast<uint32_t>(c.partX) & 0x1FF)) << c.name;
        EXPECT_EQ(r.attr2, 30 | 2 << 10 | 3 << 12) << c.name;
    }
}

TEST_F(SpriteGroupTest, AddKeepsAttributesChainsAndPoolLimits) {
    // Two parts: the second, mirrored, loses its own flip and keeps its mode and size bits.
    EmuSpriteGroup two = {parts_, 2, 2, 0, nullptr, 0};
    // The part now has a horizontal flip of its own. Mirroring toggles that bit, so it ends up
    // clear, while the vertical flip 0x2000 stays.
    parts_[1].attr1 = group::kBound | 0x1000 | 0x2000;
    EXPECT_EQ(EmuAddSpriteGroup(&two, 100, 50, 1), 2u);
    const EmuSpriteListRecord& first = EmuSpriteLists.pool[EmuSpriteLists.head[2]];
    const EmuSpriteListRecord& second = EmuSpriteLists.pool[first.next];
    EXPECT_EQ(second.attr01 & 0xFFFF, 0xC400u | 50);
    EXPECT_EQ(second.attr01 >> 16, 0xC000u | 0x2000 | 112) << "mirrored at 100 + 20 - 8";
    EXPECT_EQ(second.attr2, 31);
    EXPECT_EQ(EmuSpriteLists.head[1], kEmuSpriteListNone);

    // A chain above 3 is chain 1, semi-transparent when emitted.
    EmuResetSpriteLists();
    // As with EmuAddSpriteToList, a chain number above 3 ends up in chain 1 with the record's flag
    // set.
    two.chain = 7;
    EXPECT_EQ(EmuAddSpriteGroup(&two, 100, 50, 0), 2u);
    EXPECT_EQ(EmuSpriteLists.pool[EmuSpriteLists.head[1]].flag, 1);

    // A part of no size, or too tall to be placed above the top, is left out.
    EmuSpriteGroupPart odd[3] = {parts_[0], parts_[0], parts_[0]};
    odd[0].width = 0;
    odd[1].height = 0;
    odd[2].height = 200;
    // Stored in 8 bits, -101 is 155, a visible line, so the picture would appear at the bottom
    // instead of the top.
    odd[2].dy = -101;  // the picture's bottom half would show, but y -101 wraps onto line 155
    const EmuSpriteGroup oddGroup = {odd, 3, 0, 0, nullptr, 0};
    EmuResetSpriteLists();
    EXPECT_EQ(EmuAddSpriteGroup(&oddGroup, 100, 0, 0), 0u);
    // -96 is stored as 160, the first line below the picture, so this is the furthest up a part
    // may start. The other two parts still have no size, hence a count of 1.
    odd[2].dy = -96;
    EXPECT_EQ(EmuAddSpriteGroup(&oddGroup, 100, 0, 0), 1u);
    EXPECT_EQ(EmuSpriteLists.pool[EmuSpriteLists.head[0]].attr01 & 0xFF, 160u);

    // A full pool takes what fits; null groups add nothing.
    EmuResetSpriteLists();
    // Leaves one free record for a group of two parts.
    for (uint32_t i = 0; i < 127; ++i) EmuAddSpriteToList(0, 0, 0);
    EXPECT_EQ(EmuAddSpriteGroup(&two, 100, 50, 0), 1u);
    EXPECT_EQ(EmuSpriteLists.count, 128);
    EXPECT_EQ(EmuAddSpriteGroup(nullptr, 100, 50, 0), 0u);
    const EmuSpriteGroup noParts = {nullptr, 5, 0, 0, nullptr, 0};
    EXPECT_EQ(EmuAddSpriteGroup(&noParts, 100, 50, 0), 0u);
}

// The kind decides what the offset does: kinds 0 and 1 move sideways, against the usual direction
// when mirrored, kind 2 moves down and kind 3 ignores it.
TEST_F(SpriteGroupTest, BattleConversionPlacesTheGroupByKind) {
    EmuScreenMode = kScreenModeBattle;
    struct Case {
        const char* name;
        uint32_t a;   // kind and mirror
        uint32_t moved;
        int x, y;     // the part's place
        bool flipped;
    };
    // Base x 92, origin y 60; the part sits 4 right of and 8 above the origin.
    const Case cases[] = {
        {"kind 0 moves right", 0x00, 30, 126, 52, false},
        {"kind 0 mirrored moves left", 0x80, 30, 92 - 30 - 20, 52, true},
        {"kind 1 moves right", 0x01, 12, 108, 52, false},
        {"kind 1 mirrored moves left", 0x81, 12, 92 - 12 - 20, 52, true},
        {"kind 2 moves down", 0x02, 40, 96, 92, false},
        {"kind 2 mirrored moves down", 0x82, 40, 72, 92, true},
        {"kind 3 stays at its origin", 0x03, 40, 96, 52, false},
    };
    for (const Case& c : cases) {
        Start(c.a);
        // Moves in steps of at most 10, so 12 becomes 10 and 2; the group must add up its steps.
        for (uint32_t left = c.moved; left > 0; left -= std::min(left, 10u)) Move(std::min(left, 10u));
        // Console priority 3 becomes handheld 1 under size select 0, the same chain as the
        // group's. Its x of 200 gives the 192 checked below.
        PutSprite(20, Sprite{200, 100, 0, 0, 3});  // an item-list sprite on the group's chain 1
        BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = 20;
        BattleSpriteList.count = 1;
        EmuConvertOamTable(kSource, kEmuConsoleOamSize);
        const Entry e = group::FirstListEntry();
        EXPECT_EQ(e.a0, 0xC000 | (c.y & 0xFF)) << c.name;
        EXPECT_EQ(e.a1, 0xC000 | (c.flipped ? 0x1000 : 0) | (c.x & 0x1FF)) << c.name;
        EXPECT_EQ(e.a2, 30 | 2 << 10 | 3 << 12) << c.name;
        EXPECT_EQ(Oam(17).a1 & 0x1FF, 192) << c.name << ": the item list follows the group";
    }

    // Moved off the screen, and ended: the item list stands alone.
    Start(0x00);
    // 20 * 10 = 200 puts the part at 92 + 200 + 4 = 296, past the right edge at 240.
    for (int i = 0; i < 20; ++i) Move(10);
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a1 & 0x1FF, 192) << "wholly off the screen";
    Start(0x00);
    Move(255);
    BattleSpriteList.count = 1;
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(Oam(16).a1 & 0x1FF, 192) << "ended";
    // Hidden since the off-screen frame above, which showed one listed sprite where the last case
    // had shown two.
    EXPECT_EQ(Oam(17).a0, 0x0200);
}

// For certain effect types each conversion takes 8 off the alpha of the picture the group is bound
// to. The sheet state is shared, so ending or restarting the group has to put the alpha back.
TEST_F(SpriteGroupTest, SpecialBattlesFadeTheBoundPicture) {
    EmuScreenMode = kScreenModeBattle;
    const int types[] = {-1, 370, 371, 372, 373, 374, 375, 376, 377, 378};
    for (int type : types) {
        const bool fades = (type >= 371 && type <= 374) || type == 377;
        // Three different colour values, so that a change to the wrong channel would show.
        GfxSetSheetTintColor(30, 200, 150, 100, 255);
        NBtlSetEffectType(type);
        Start(0x00);
        std::vector<int> alphas;
        // 34 frames run past the end of the fade. Frame n holds 255 - 8 * (n + 1): 247 at 0, 7 at
        // 30, then a stop at 0 where -1 would follow.
        for (int frame = 0; frame < 34; ++frame) {
            EmuConvertOamTable(kSource, kEmuConsoleOamSize);
            alphas.push_back(GfxGetSheetState(30)->tintColor[3]);
        }
        const uint8_t* tint = GfxGetSheetState(30)->tintColor;
        EXPECT_EQ(tint[0], 200) << type << ": the tint colour is kept";
        EXPECT_EQ(tint[2], 100) << type;
        if (fades) {
            EXPECT_EQ(alphas[0], 247) << type;
            EXPECT_EQ(alphas[1], 239) << type;
            EXPECT_EQ(alphas[30], 7) << type;
            EXPECT_EQ(alphas[31], 0) << type;
            EXPECT_EQ(alphas[33], 0) << type;
        } else {
            EXPECT_EQ(alphas[33], 255) << type;
        }
        Move(255);
        EXPECT_EQ(GfxGetSheetState(30)->tintColor[3], 255) << type << ": the end gives the picture back";
        EXPECT_EQ(GfxGetSheetState(30)->tintColor[1], 150) << type;
    }

    // A tile bound to an object tile image fades that picture; a new start restores the old.
    NBtlSetEffectType(377);
    // The part's tile number is 30. Once that object tile has an image, the picture is the image's
    // sheet, 40, and no longer sheet 30 itself.
    for (int tile = 0; tile < 237; ++tile) GfxSetObjTileImage(tile, 40, 0, 0, 0, 0, 0, 0, 32, 32, 0);
    GfxSetSheetTintColor(30, 255, 255, 255, 255);
    GfxSetSheetTintColor(40, 255, 255, 255, 255);
    Start(0x00);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(GfxGetSheetState(40)->tintColor[3], 247);
    EXPECT_EQ(GfxGetSheetState(30)->tintColor[3], 255);
    // No move to 255 here: starting another group over the running one must restore sheet 40 by
    // itself.
    Start(0x01);
    EXPECT_EQ(GfxGetSheetState(40)->tintColor[3], 255);

    // Parts that are not bound pictures fade nothing.
    PendingReset();
    GfxClearObjTileImages();
    NBtlSetEffectType(371);
    // Attribute 0 still carries the bound bits. Without them in attribute 1 as well the part is an
    // ordinary sprite, and sheet 30 keeps its alpha although type 371 fades.
    parts_[0].attr1 = 0;
    Start(0x00);
    EmuConvertOamTable(kSource, kEmuConsoleOamSize);
    EXPECT_EQ(GfxGetSheetState(30)->tintColor[3], 255);
}

}  // namespace

}  // namespace sprite_table_test
