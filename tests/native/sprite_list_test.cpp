// The field sprite list on synthetic memory: conversion of the game's sprite table, the
// overlap sprites, the sort and the copy to OAM, the per-map sprite passes and the
// silhouette masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/sprite_list_builder.h"
#include "native/sprite_table.h"
#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "render/bg_layers.h"
#include "render/field_sprites.h"
#include "render/obj_tile_images.h"
#include "support/memory_snapshot.h"
#include "wram/field.h"
#include "wram/native.h"

namespace sprite_list_test {

namespace {

using sprite_test::Bind;
using sprite_test::EntryAt;
using sprite_test::PriorityAt;
using sprite_test::Sprite;
using sprite_test::WriteList;

// Start of the sprite list in work RAM. An entry takes 8 bytes, so kList + 8 * n is the end of a
// list of n entries, and the 128 places fill 1024 bytes.
constexpr uint32_t kList = wram::kFieldOamBuffer;

// Fixture that gives each test a blank machine. The code under test works on global memory and
// registers, so SetUp puts them aside and TearDown brings them back; otherwise one test's map
// state would decide the result of the next.
class SpriteListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to come before the memset, which wipes the very bytes that TearDown writes
        // back.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        ppu_ = EmuPpuRegisters;
        mode_ = EmuObjSizeSelect;
        std::memcpy(masks_, SpriteMaskImages, sizeof masks_);
        FieldDisplayModes = {};
        EmuObjSizeSelect = 0;
        MaskImageCount = 0;
        // These two calls must follow the memset. Zeroed memory is not an empty state here: an
        // unused game sprite is one with y 0xEF, and a free overlap entry is one with 0x8000 in
        // its first word.
        HideAllGameSprites();
        ClearOverlapList();
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
        EmuPpuRegisters = ppu_;
        EmuObjSizeSelect = mode_;
        std::memcpy(SpriteMaskImages, masks_, sizeof masks_);
        MaskImageCount = 0;
    }

    static void HideAllGameSprites() {
        // Byte 1 of a 4-byte table entry is y. With 0xEF in all 128 of them the conversion adds
        // nothing to the list, which the full-list test checks.
        for (uint32_t n = 0; n < 128; ++n) EmuMapWrite8(0x02000300 + 4 * n + 1, 0xEF);
    }
    static void ClearOverlapList() {
        // The first word of an 8-byte entry doubles as the free mark. The other three words stay
        // as they are, as they have no meaning while the mark is set.
        for (uint32_t i = 0; i < 32; ++i) EmuMapWrite16(wram::kOverlapSpriteList + 8 * i, 0x8000);
    }
    // Game sprite n; attr = the game's attribute byte (tile bit 8, palette 1-3, priority
    // 4-5, flips 6-7); xHigh and large go to the high table.
    static void PutGameSprite(uint32_t n, uint8_t x, uint8_t y, uint8_t tileLow, uint8_t attr, bool xHigh = false,
                              bool large = false) {
        const uint32_t at = 0x02000300 + 4 * n;
        EmuMapWrite8(at, x);
        EmuMapWrite8(at + 1, y);
        EmuMapWrite8(at + 2, tileLow);
        EmuMapWrite8(at + 3, attr);
        // The high table packs two bits per sprite, eight sprites to a halfword. Sprite 20 lands
        // in the halfword at 0x02000504 (20 / 8 = 2) with a shift of 8 (20 % 8 = 4).
        const uint32_t high = 0x02000500 + 2 * (n / 8);
        uint16_t bits = EmuMapRead16(high);
        const uint32_t shift = 2 * (n % 8);
        // Clears just this sprite's pair before setting it, so that the other seven sprites in the
        // halfword keep theirs. The lower bit is bit 8 of x, the upper one selects the large size.
        bits = static_cast<uint16_t>((bits & ~(3u << shift)) | ((xHigh ? 1u : 0u) | (large ? 2u : 0u)) << shift);
        EmuMapWrite16(high, bits);
    }

    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
    EmuPpuRegistersState ppu_{};
    uint32_t mode_ = 0;
    // Four images of 128 bytes, which is 16 x 16 pixels at 4 bits each.
    uint8_t masks_[4][128]{};
    // As a member the guard is constructed before SetUp and destroyed after TearDown, so it spans
    // the whole test.
    sprite_test::BindingGuard bindings_;
};

// ---- conversion ----------------------------------------------------------------------------

struct ConvertCase {
    const char* what;
    uint32_t n;
    uint8_t x, y, tileLow, attr;
    bool xHigh, large;
    uint8_t obsel;       // byte 0x03007101
    // Goes into EmuObjSizeSelect, which picks the row for the priority conversion in spite of its
    // name; the size pair comes from obsel.
    uint32_t priorityMode;
    bool windowSprites;
    bool altPalette;     // bit 6 of 0x02001188
    // Binds sprite n to slot 40 before converting. The entry then carries n itself as its tile
    // number and has shape and size bits of its own.
    bool bound;
    uint16_t attr0, attr1, attr2, attr3;
};

TEST_F(SpriteListTest, GameSpritesConvertAsTheTableSays) {
    // Expected values follow from x - 8 and y - 31, both wrapping: x 3 gives -5 = 0x1FB and y 20
    // gives -11 = 0xF5. The source tile sheet has 16 tiles a row and the target 32, so tile 0x1C3
    // (row 28, column 3) becomes 28 * 32 + 3 = 0x383. Bound sprite 37 has tile 0x25 = 37 instead,
    // with its flip kept. In attr2 the priority sits in bits 10-11 and the palette in bits 12-15:
    // 0x5C05 is palette 5, priority 3, tile 5.
    const ConvertCase cases[] = {
        {"x 0xF8 with bit 8", 10, 0xF8, 100, 0, 0, true, false, 0, 0, false, false, false, 69, 0x1F0, 0x0C00, 0},
        {"plain x and y wrap", 10, 3, 20, 0, 0, false, false, 0, 0, false, false, false, 0xF5, 0x1FB, 0x0C00, 0},
        {"tile 0x1C3 becomes 0x383", 11, 40, 50, 0xC3, 0x01, false, false, 0, 0, false, false, false, 19, 32, 0x0F83, 0},
        {"palette and flips", 12, 40, 50, 0x05, 0xCA, false, false, 0, 0, false, false, false, 19, 0x3020, 0x5C05, 0},
        {"bound sprite 37", 37, 40, 50, 0xC3, 0x41, false, false, 0, 0, false, false, true, 0xC013, 0xD020, 0x0C25, 0},
        {"window sprite on", 56, 40, 50, 0, 0, false, false, 0, 0, true, false, false, 0x0813, 32, 0x0C00, 0x8000},
        {"window sprite off: off screen", 59, 40, 50, 0, 0, false, false, 0, 0, false, false, false, 0x00E0, 32, 0x0C00, 0},
        {"window sprite 104", 104, 40, 50, 0, 0, false, false, 0, 0, true, false, false, 0x0813, 32, 0x0C00, 0x8000},
        {"window sprite 107 off", 107, 40, 50, 0, 0, false, false, 0, 0, false, false, false, 0x00E0, 32, 0x0C00, 0},
        {"code 2 priority 1", 3, 40, 50, 0, 0x04, false, false, 0, 0, false, false, false, 19, 32, 0x2400, 0},
        {"code 2 palette 8", 7, 40, 50, 0, 0x04, false, false, 0, 0, false, true, false, 19, 32, 0x8400, 0},
        {"sprite 8 has no code", 8, 40, 50, 0, 0x04, false, false, 0, 0, false, true, false, 19, 32, 0x2C00, 0},
        {"sprite 55 has no code", 55, 40, 50, 0, 0, false, false, 0, 0, true, false, false, 19, 32, 0x0C00, 0},
        {"bad size select uses pair 0", 20, 40, 50, 0, 0, false, true, 0xE0, 0, false, false, false, 19, 0x4020, 0x0C00, 0},
        {"bad priority mode uses row 0", 20, 40, 50, 0, 0x30, false, false, 0, 7, false, false, false, 19, 32, 0x0400, 0},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.what);
        HideAllGameSprites();
        GfxResetObjTileImages();
        PutGameSprite(c.n, c.x, c.y, c.tileLow, c.attr, c.xHigh, c.large);
        ppu::kObsel.Set(c.obsel);
        EmuObjSizeSelect = c.priorityMode;
        FieldDisplayModes.fieldWindowSpritesOn = c.windowSprites;
        // The off value is 0xBF, not 0: every bit but bit 6 is set, so a conversion that looked at
        // a wrong bit of this byte would fail the case.
        EmuMapWrite8(wram::kEventTimers, c.altPalette ? 0x40 : 0xBF);
        if (c.bound) Bind(static_cast<int>(c.n), 40, 1, 0);
        // Exactly one entry must come out. This holds for a switched-off window sprite too: it
        // keeps its place in the list and is moved to y 0xE0 rather than left out.
        ASSERT_EQ(NFldConvertFieldSprites(kList), kList + 8);
        const FieldOamEntry& e = EntryAt(0);
        EXPECT_EQ(e.attr0, c.attr0);
        EXPECT_EQ(e.attr1, c.attr1);
        EXPECT_EQ(e.attr2, c.attr2);
        EXPECT_EQ(e.attr3, c.attr3);
    }
}

TEST_F(SpriteListTest, EveryPriorityRowAndSizePairHolds) {
    // Indexed by mode, then by the game's two priority bits. Mode 0 turns 0, 1, 2, 3 into 3, 3, 2,
    // 1, so the game's highest value ends up nearest the front, where a lower number is drawn over
    // a higher one.
    const uint8_t rows[4][4] = {{3, 3, 2, 1}, {1, 1, 2, 3}, {3, 3, 2, 2}, {1, 1, 1, 1}};
    for (uint32_t mode = 0; mode < 4; ++mode)
        for (uint32_t q = 0; q < 4; ++q) {
            PutGameSprite(20, 40, 50, 0, static_cast<uint8_t>(q << 4));
            EmuObjSizeSelect = mode;
            NFldConvertFieldSprites(kList);
            EXPECT_EQ(PriorityAt(0), rows[mode][q]) << mode << "/" << q;
        }
    EmuObjSizeSelect = 0;
    // Size codes as they stand in attr1 bits 14-15, the small one first. The pair is chosen by the
    // top three bits of obsel: s = 3 writes 0x60, and a large sprite then gets code 2. The values
    // 6 and 7 have no row here; the conversion table covers 7 with obsel 0xE0.
    const uint8_t pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (uint32_t s = 0; s < 6; ++s)
        for (int large = 0; large < 2; ++large) {
            PutGameSprite(20, 40, 50, 0, 0, false, large);
            ppu::kObsel.Set(static_cast<uint8_t>(s << 5));
            NFldConvertFieldSprites(kList);
            EXPECT_EQ(EntryAt(0).attr1 >> 14, pairs[s][large]) << s << "/" << large;
        }
}

TEST_F(SpriteListTest, AFullListDropsTheHighestGameSprites) {
    // x equals the sprite number, so the x of a list entry tells which game sprite it came from.
    for (uint32_t n = 0; n < 128; ++n) PutGameSprite(n, static_cast<uint8_t>(n), 60, 0, 0);
    // 32 overlap sprites first leave 96 places.
    EXPECT_EQ(NFldConvertFieldSprites(kList + 8 * 32), kFieldOamBufferEnd);
    // Sprites are taken in ascending order, so the last place, 127, holds game sprite 127 - 32 =
    // 95, and sprites 96 to 127 are the ones left out.
    EXPECT_EQ(OamX(EntryAt(127)), (95 - 8) & 0x1FF);
    // An empty table adds nothing after the overlap sprites.
    HideAllGameSprites();
    EXPECT_EQ(NFldConvertFieldSprites(kList + 8 * 5), kList + 8 * 5);
}

TEST_F(SpriteListTest, OverlapSpritesArePlacedFreedWhenFarAndSuppressedByTheTileSheetTag) {
    // The two tile positions give the centre from which distance is measured: (9 - 7) * 16 = 32
    // and (8 - 7) * 16 = 16. Distance to this centre decides whether an entry is freed, while the
    // scroll values decide whether it shows on the screen; the entries below separate the two.
    wram::kLayer2TileX.Set(9);  // cx = 32
    wram::kLayer2TileY.Set(8);  // cy = 16
    EmuPpuRegisters.scroll[4] = 20;
    EmuPpuRegisters.scroll[5] = 10;
    auto put = [](uint32_t i, uint16_t x, uint16_t y, uint16_t bits, uint16_t attr2) {
        const uint32_t at = wram::kOverlapSpriteList + 8 * i;
        EmuMapWrite16(at, x);
        EmuMapWrite16(at + 2, y);
        EmuMapWrite16(at + 4, bits);
        EmuMapWrite16(at + 6, attr2);
    };
    // With scroll (20, 10) the sprite at (120, 80) is at (100, 70) on the screen. The list entry
    // then holds x 100 - 8 = 92 and y 70 - 32 = 38, one less than the 31 taken off a game sprite
    // would give.
    put(0, 120, 80, 0x4000, 0x1234);  // sx 100, sy 70
    put(3, 300, 80, 0, 0);            // 268 past cx: far
    put(5, 40, 20, 0, 0);             // sy 10: not shown, kept
    put(6, 20, 80, 0, 0);             // x - cx wraps: far
    put(7, 100, 250, 0, 0);           // 234 past cy: near; sy 240 not shown
    // The first pass places sprites. The second runs with the tile sheet tag set at the end of the
    // first, and must place nothing while still freeing far entries.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const uint32_t end = NFldPlaceOverlapSprites(kList);
        if (pass == 0) {
            ASSERT_EQ(end, kList + 8);
            EXPECT_EQ(EntryAt(0).attr0, 70 - 32);
            EXPECT_EQ(EntryAt(0).attr1, 0x4000 | 92);
            EXPECT_EQ(EntryAt(0).attr2, 0x1234);
            EXPECT_EQ(EntryAt(0).attr3, 0);
        } else {
            EXPECT_EQ(end, kList);
        }
        // Offset 8 * i is entry i: 0, 5 and 7 keep their x, while 3 and 6 carry the free mark.
        // Entries 5 and 7 show that being off the screen alone does not free a sprite.
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 0), 120);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 24), 0x8000);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 40), 40);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 48), 0x8000);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 56), 100);
        // On a map whose tile sheet is drawn in high resolution nothing is placed.
        GfxSetObjBlockTag(30 * 1024, 146);
        // Entry 3 was freed by the first pass. Filling it again lets the second pass prove that
        // freeing goes on when placing is suppressed.
        put(3, 300, 80, 0, 0);
    }
}

// ---- sort, frame ---------------------------------------------------------------------------

TEST_F(SpriteListTest, TheSortIsStableByPriorityAndLeavesTheRestAlone) {
    // The tile number is the original index, so the order can be read back after the sort. The
    // three entries of priority 0 come out as 1, 3, 8, in the order they went in.
    const int priorities[] = {2, 0, 3, 0, 1, 2, 3, 1, 0};
    std::vector<Sprite> list;
    for (int i = 0; i < 9; ++i) list.push_back({i, 0, priorities[i], i});
    const uint32_t end = WriteList(list);
    // Lies just behind the end. Its attr2 of 3 means priority 0, so a sort that ran one entry too
    // far would move it toward the front and be noticed.
    EntryAt(9) = {1, 2, 3, 4};
    EXPECT_EQ(NFldSortSpritesByPriority(end), end);
    const int order[] = {1, 3, 8, 4, 7, 0, 5, 2, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(EntryAt(i).attr2 & 0x3FF, order[i]) << i;
    EXPECT_EQ(EntryAt(9).attr0, 1);
    EXPECT_EQ(EntryAt(9).attr3, 4);
}

TEST_F(SpriteListTest, AFrameClearsTheListSortsItAndCopiesItToOam) {
    // Fills the list with a pattern that differs from a cleared entry, so that a place the frame
    // failed to clear shows up in the loop below.
    std::memset(EmuMemory::WorkRam() + (kList - kEmuWorkRamBase), 0x77, 1024);
    PutGameSprite(0, 40, 50, 1, 0x00);   // priority 3
    PutGameSprite(1, 60, 50, 2, 0x30);   // priority 1
    PutGameSprite(2, 80, 50, 3, 0x20);   // priority 2
    NFldBuildSpriteList();
    // Tiles 2, 3, 1 stand for priorities 1, 2, 3: the frame has sorted the converted sprites, not
    // just listed them in table order.
    EXPECT_EQ(EntryAt(0).attr2 & 0x3FF, 2);
    EXPECT_EQ(EntryAt(1).attr2 & 0x3FF, 3);
    EXPECT_EQ(EntryAt(2).attr2 & 0x3FF, 1);
    // An unused place is not all zero: y is 0xE0 = 224, below the 160 visible lines, so the
    // display does not show it.
    for (uint32_t i = 3; i < 128; ++i) {
        const FieldOamEntry& e = EntryAt(i);
        ASSERT_TRUE(e.attr0 == 0xE0 && e.attr1 == 0 && e.attr2 == 0xE0 && e.attr3 == 0) << i;
    }
    // Compares all 1024 bytes, so the attr3 halfwords and the unused places must be copied as
    // well.
    EXPECT_EQ(std::memcmp(EmuMemory::Oam(), EmuMemory::WorkRam() + (kList - kEmuWorkRamBase), 1024), 0);
}

// A frame runs the per-map fixes only for the fix types 7 to 49: type 24 drops the
// sprites of sheet 3 to priority 0, while the types without fixes leave them.
TEST_F(SpriteListTest, AFrameRunsThePerMapFixesOnlyForTheirFixTypes) {
    sprite_test::Bind(0, 40, 3, 0);  // game sprite 0 shows sheet 3
    struct Case {
        uint8_t type;
        int priority;
    } const cases[] = {{0, 3}, {6, 3}, {24, 0}, {50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.type});
        FieldDisplayModes.fieldSpriteFixType = c.type;
        PutGameSprite(0, 40, 50, 1, 0x00);  // priority 3
        NFldBuildSpriteList();
        EXPECT_EQ(PriorityAt(0), c.priority);
    }
}

// ---- passes --------------------------------------------------------------------------------

struct PassCase {
    const char* what;
    int type;
    std::vector<Sprite> list;
    // Element i belongs to place i of the list, since the passes change entries where they stand.
    // It may be shorter than the list; places past its end are not checked.
    std::vector<int> priorities;  // after the pass
};

// Runs the pass by itself, without the conversion and the sort of a whole frame. WriteList lays
// the list out afresh for every case, so nothing a pass changed carries over.
void RunPassCases(const std::vector<PassCase>& cases) {
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t end = WriteList(c.list);
        FieldDisplayModes.fieldSpriteFixType = static_cast<uint8_t>(c.type);
        NFldRunSpritePass(kList, end);
        for (size_t i = 0; i < c.priorities.size(); ++i) EXPECT_EQ(PriorityAt(i), c.priorities[i]) << i;
    }
}

TEST_F(SpriteListTest, RaiseAndLowerPassesCarryPrioritiesBetweenOverlappingSprites) {
    // Two sprites overlap when they are less than 16 apart on both axes: x 100 and 110 do, 100 and
    // 116 do not. Raising gives an earlier entry the lower number of a later one, lowering gives a
    // later entry the higher number of an earlier one. Both chain: in the spreading case x 124
    // raises 112, which then raises 100, although 100 and 124 do not touch. y wraps at 256, so 250
    // and 5 are 11 apart. An excluded entry neither changes nor passes its priority on.
    RunPassCases({
        {"raise: overlapping", 1, {{100, 50, 2}, {110, 60, 1}}, {1, 1}},
        {"raise: x 16 apart", 1, {{100, 50, 2}, {116, 50, 1}}, {2, 1}},
        {"raise: y modulo 256", 10, {{100, 250, 3}, {100, 5, 0}}, {0, 0}},
        {"raise: x not modular", 18, {{5, 50, 3}, {500, 50, 0}}, {3, 0}},
        {"raise: spreads toward the start", 1, {{100, 50, 3}, {112, 50, 3}, {124, 50, 0}}, {0, 0, 0}},
        {"raise: a later front entry only", 1, {{100, 50, 0}, {110, 50, 3}}, {0, 3}},
        {"raise: excluded keeps", 1, {{100, 50, 3, 0, false, true}, {100, 50, 0}}, {3, 0}},
        {"raise: excluded does not raise", 1, {{100, 50, 3}, {100, 50, 0, 0, false, true}}, {3, 0}},
        {"lower: overlapping", 2, {{100, 50, 2}, {110, 60, 1}}, {2, 2}},
        {"lower: spreads toward the end", 2, {{100, 50, 3}, {112, 50, 0}, {124, 50, 0}}, {3, 3, 3}},
        {"lower: y 16 apart", 2, {{100, 50, 3}, {100, 66, 0}}, {3, 0}},
        {"no pass for type 0", 0, {{100, 50, 2}, {110, 60, 1}}, {2, 1}},
    });
}

TEST_F(SpriteListTest, GridPassesAndFixedRules) {
    // An excluded sprite for the tile rule. The overlap and minimum passes leave such entries
    // alone, but the palette rule and this one go by fixed attributes and change them too.
    Sprite win{120, 110, 3, 9, false, true};
    win.palette = 6;
    // The minimum and maximum passes compare priorities by 16 x 16 cells. A sprite at (40, 56)
    // covers parts of four cells, among them the one at (48, 64), so it takes priority 0 from the
    // sprite there. The maximum pass works from back to front of the list: 3, 1, 0 becomes 3, 3,
    // 0, with the last entry kept. In the tile rule position and tile both count: at (70, 130)
    // tile 43 goes to 1 while tile 12 stays at 3.
    RunPassCases({
        {"minimum: later front wins", 5, {{32, 48, 3}, {32, 48, 1}}, {1, 1}},
        {"minimum: unaligned touches the next cells", 7, {{40, 56, 3}, {48, 64, 0}}, {0, 0}},
        {"minimum: cells apart", 5, {{32, 48, 3}, {48, 48, 1}}, {3, 1}},
        {"minimum: excluded keeps", 5, {{32, 48, 3, 0, false, true}, {32, 48, 1}}, {3, 1}},
        {"maximum: the last keeps its priority", 6, {{32, 48, 3}, {32, 48, 1}}, {3, 1}},
        {"maximum: back spreads forward", 6, {{32, 48, 3}, {32, 48, 1}, {32, 48, 0}}, {3, 3, 0}},
        {"palette rule, excluded too", 3,
         {{0, 0, 0, 0, false, true, 6}, {0, 0, 0, 0, false, false, 1}, {0, 0, 0, 0, false, false, 4}, {0, 0, 0, 0, false, false, 2}},
         {1, 2, 2, 3}},
        {"tile rule bands", 4,
         {{120, 110, 0, 9}, {120, 30, 0, 9}, {130, 33, 3, 41}, {70, 130, 3, 43}, {70, 130, 3, 12}, {100, 130, 3, 8}},
         {2, 0, 1, 1, 3, 3}},
        {"tile rule changes excluded entries", 4, {win}, {2}},
    });
}

TEST_F(SpriteListTest, SheetRulesFindSpritesByTheirSheetNames) {
    // Bindings: 1 sheet 2/0, 2 sheet 0x1A/0, 3 sheet 0x1B/1, 4 sheet 0x25/1, 5 a party
    // character (slot 18), 6 sheet 0x80/1, 7 sheet 0x68/6, 8 another sheet.
    Bind(1, 40, 2, 0);
    Bind(2, 41, 0x1A, 0);
    Bind(3, 42, 0x1B, 1);
    Bind(4, 43, 0x25, 1);
    Bind(5, 18, 0x01, 0);
    Bind(6, 44, 0x80, 1);
    Bind(7, 45, 0x68, 6);
    Bind(8, 46, 0x03, 0);
    // Makes a bound sprite, whose tile number n is the binding index. The same number on an
    // unbound sprite is an ordinary tile, which the party case uses to show that such a sprite is
    // left alone.
    auto b = [](int x, int y, int p, int n) { return Sprite{x, y, p, n, true}; };
    // Each rule is tried with a sprite that just fails it: the right place with another sheet, the
    // right sheet at x 200 instead of 128, or sheet 0x1A at x 100 instead of 60. Only the entry's
    // own sheet and position matter for these; the other entries keep their priority.
    RunPassCases({
        {"sheet 2 at (128, 64)", 6, {b(128, 64, 3, 1), b(200, 64, 3, 8), b(128, 64, 3, 8), b(128, 64, 0, 1)}, {2, 3, 3, 2}},
        {"party to priority 1", 47, {b(10, 10, 3, 5), b(10, 10, 3, 8), Sprite{10, 10, 3, 5}}, {1, 3, 3}},
        {"type 18 after the raise", 18, {b(10, 10, 3, 7), b(100, 10, 2, 8)}, {0, 2}},
        {"edge rule", 45,
         {b(20, 10, 3, 3), b(200, 10, 3, 4), b(60, 10, 3, 2), b(100, 10, 3, 2), b(490, 10, 3, 8)},
         {2, 3, 0, 3, 3}},
    });
    // At 16 <= x < 32 the rule leaves priority 2 and tile bit 9; below 16 or past 480 the
    // binding index moves past the bindings, so the sprite is not drawn.
    const uint32_t end = WriteList({b(20, 10, 3, 3), b(10, 10, 3, 4), b(490, 10, 3, 3)});
    FieldDisplayModes.fieldSpriteFixType = 45;
    NFldRunSpritePass(kList, end);
    // 0x0A03 is priority 2 (0x0800), bit 9 (0x0200) and the untouched index 3. In 0x0104 the
    // priority is 0 and bit 8 has been added to index 4, giving 260, for which the slot lookup
    // below finds no binding.
    EXPECT_EQ(EntryAt(0).attr2, 0x0A03);
    EXPECT_EQ(EntryAt(1).attr2, 0x0104);
    EXPECT_EQ(EntryAt(2).attr2, 0x0103);
    EXPECT_EQ(GfxGetObjTileSlot(EntryAt(1).attr2 & 0x1FF), -1);
    EXPECT_EQ(GfxGetObjTileSlot(EntryAt(2).attr2 & 0x1FF), -1);
}

TEST_F(SpriteListTest, PartyXCopyNeedsItsReference) {
    Bind(5, 18, 0x01, 0);
    Bind(6, 44, 0x80, 1);
    for (int shift = 0; shift < 2; ++shift) {
        // The flag decides whether the copied x is used as it is or moved 3 to the left: the
        // reference at 120 gives 120 with the flag and 117 without.
        FieldDisplayModes.fieldSpriteShiftFlag = static_cast<uint8_t>(shift);
        Sprite party{10, 10, 1, 5, true};
        party.flips = 0x1000;
        const uint32_t end = WriteList({party, {120, 40, 0, 6, true}});
        FieldDisplayModes.fieldSpriteFixType = 48;
        NFldRunSpritePass(kList, end);
        // 0xD000 is size 3 plus the horizontal flip set above. The fix must replace just the x
        // bits and leave these alone.
        EXPECT_EQ(EntryAt(0).attr1, 0xD000 | (shift ? 120 : 117)) << shift;
    }
    // Without the reference the party keeps its place.
    const uint32_t end = WriteList({{10, 10, 1, 5, true}, {120, 40, 0, 5, true}});
    NFldRunSpritePass(kList, end);
    EXPECT_EQ(OamX(EntryAt(0)), 10);
    EXPECT_EQ(OamX(EntryAt(1)), 120);
}

TEST_F(SpriteListTest, MountRuleBringsTheRiderAndTheMountForward) {
    // 5: party character (slot 18) upper part (v 48); 6: "charff.bmp" with v 64 (upper)
    // and 7 with v 16 (lower); 8: a "char0e" sheet.
    Bind(5, 18, -1, 0, 48, "character/char0100.bmp.gz");
    Bind(6, 50, -1, 0, 64, "character/charff.bmp.gz");
    Bind(7, 51, -1, 0, 16, "character/charff.bmp.gz");
    Bind(8, 52, -1, 0, 0, "character/char0e00.bmp.gz");
    auto b = [](int x, int y, int p, int n) { return Sprite{x, y, p, n, true}; };
    // The first case matches because the party's upper part is 8 below the mount's upper quarter.
    // At y 53 it is 3 below and does not, and neither does a mount quarter with v 16. A match
    // brings the party entry to 0 and with it a "char0e" sprite at the same x; at x 101 against
    // 100 that sprite stays behind. The matched "charff" entry itself keeps its priority.
    RunPassCases({
        {"upper on upper quarter", 35, {b(100, 58, 3, 5), b(104, 50, 3, 6), b(100, 80, 3, 8)}, {0, 3, 0}},
        {"upper against a lower quarter", 35, {b(100, 58, 3, 5), b(104, 50, 3, 7), b(100, 80, 3, 8)}, {3, 3, 3}},
        {"too far up", 35, {b(100, 53, 3, 5), b(104, 50, 3, 6), b(100, 80, 3, 8)}, {3, 3, 3}},
        {"char0e not on the character", 35, {b(100, 58, 3, 5), b(104, 50, 3, 6), b(101, 80, 3, 8)}, {0, 3, 3}},
    });
    // A binding index past the image table has no source y: never a match, nothing read.
    const uint32_t end = WriteList({b(100, 58, 3, kObjTileImageCount), b(104, 50, 3, 6)});
    EXPECT_EQ(NFldTouchesMountQuarter(kList, kList, end), 0);
}

// ---- masks ---------------------------------------------------------------------------------

// A 16 x 16 source picture in object tiles from tile t: pixel (c, r) = f(c, r).
template <typename F>
void PaintSource(uint32_t t, F f) {
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t c = 0; c < 16; ++c) {
            // Object tiles are laid out 32 to a row here, so the lower half of the picture is 32
            // tiles further on. With t = 2, pixel (9, 10) is in tile 2 + 1 + 32 = 35, at byte
            // offset 32 * 35 + 4 * 2 = 1128.
            const uint32_t tile = t + (c >> 3) + 32 * (r >> 3);
            const uint32_t at = 0x06010000 + 32 * tile + 4 * (r & 7) + ((c & 7) >> 1);
            // One byte holds two pixels, the even column in the low half. The old byte is read so
            // that writing one pixel keeps its neighbour.
            uint8_t b = EmuMapRead8(at);
            const uint8_t v = static_cast<uint8_t>(f(c, r) & 15);
            b = (c & 1) ? static_cast<uint8_t>((b & 0x0F) | v << 4) : static_cast<uint8_t>((b & 0xF0) | v);
            EmuMapWrite8(at, b);
        }
}

// Reads pixel (m, r) of mask image i. The four tiles of an image follow one another, two to a row,
// unlike the 32 a row of the source picture: pixel (9, 10) is in tile 1 + 2 = 3, at byte 96 + 8 =
// 104, high half.
int MaskPixel(int i, int m, int r) {
    const uint8_t b = SpriteMaskImages[i][32 * ((m >> 3) + 2 * (r >> 3)) + 4 * (r & 7) + ((m & 7) >> 1)];
    return (m & 1) ? b >> 4 : b & 15;
}

// A sprite that asks for a mask: it has the tile number the mask builder looks for and mode
// 0x0800, the object window mode of attr0. Its tile number is replaced once an image is made for
// it.
Sprite MaskSprite(int x, int y, int p = 1) {
    Sprite s{x, y, p, kMaskSpriteTile};
    s.mode = 0x0800;
    return s;
}

TEST_F(SpriteListTest, MasksTakeTheEarlierOverlappingSpriteAndEndAfterFour) {
    PaintSource(2, [](int c, int r) { return c == r ? 0 : 5; });
    // Entry 2 has no sprite near it and uses up no image, so entry 4 gets the second one. The
    // images have tile numbers two apart from 848. Entries 5 and 6 take the last two, which leaves
    // entry 7 with its original tile 384 although sprite 0 overlaps it.
    const uint32_t end = WriteList({{100, 50, 1, 2}, MaskSprite(100, 50), MaskSprite(40, 50), {200, 80, 1, 2},
                                    MaskSprite(205, 85), MaskSprite(100, 50), MaskSprite(200, 80), MaskSprite(100, 50)});
    NFldBuildSpriteMasks(end);
    EXPECT_EQ(EntryAt(1).attr2 & 0x3FF, 848);
    EXPECT_EQ(EntryAt(2).attr2 & 0x3FF, 384);  // nothing overlaps it
    EXPECT_EQ(EntryAt(4).attr2 & 0x3FF, 850);
    EXPECT_EQ(EntryAt(5).attr2 & 0x3FF, 852);
    EXPECT_EQ(EntryAt(6).attr2 & 0x3FF, 854);
    EXPECT_EQ(EntryAt(7).attr2 & 0x3FF, 384);  // the fourth image ended the walk
    // Only the tile number changes; the priority 1 and palette 0 of the sprite remain.
    EXPECT_EQ(EntryAt(1).attr2 & 0xFC00, 0x0400);
    EXPECT_EQ(MaskImageCount, 4);
    // Image 0: aligned, unflipped: 15 on the diagonal, 0 elsewhere.
    for (int r = 0; r < 16; ++r)
        for (int m = 0; m < 16; ++m) ASSERT_EQ(MaskPixel(0, m, r), m == r ? 15 : 0) << m << "," << r;
}

TEST_F(SpriteListTest, MaskFiltersOnPriorityAndTileColumn) {
    PaintSource(2, [](int, int) { return 0; });
    PaintSource(16, [](int, int) { return 0; });
    // For the first mask, entry 0 drops out because priority 2 is behind the mask's 1, and entry 1
    // because of its tile 16. Entry 2 touches the mask in a single pixel, at the smallest overlap
    // possible.
    const uint32_t end = WriteList({{100, 50, 2, 2}, {100, 50, 1, 16}, {115, 65, 1, 2}, MaskSprite(100, 50, 1),
                                    {84, 50, 0, 2}, MaskSprite(100, 50, 3)});
    NFldBuildSpriteMasks(end);
    // Entry 2 (dx = dy = 15) is the only one taken for the first mask.
    EXPECT_EQ(EntryAt(3).attr2 & 0x3FF, 848);
    // The source starts at (15, 15) of the mask. Pixel (15, 15) is its transparent corner and
    // gives 1. Column 14 is left of the source and gives 0, whereas (15, 0) is in a source column
    // but above the source and gives 1.
    EXPECT_EQ(MaskPixel(0, 15, 15), 1);
    EXPECT_EQ(MaskPixel(0, 14, 15), 0);
    EXPECT_EQ(MaskPixel(0, 15, 0), 1);
    // The second mask is behind everything: entry 2 is taken last (entry 4 at dx -16 never).
    EXPECT_EQ(EntryAt(5).attr2 & 0x3FF, 850);
    EXPECT_EQ(MaskImageCount, 2);
}

TEST_F(SpriteListTest, MaskOffsetsAndFlipsFollowTheSource) {
    // Transparent where c < 4 or r == 0 (an L shape, so flips show).
    auto src = [](int c, int r) { return (c < 4 || r == 0) ? 0 : 7; };
    auto transparent = [&](int c, int r) { return src(c, r) == 0; };
    PaintSource(2, src);
    struct Case {
        const char* what;
        int dx, dy;
        uint16_t flips;
    } cases[] = {{"dx 3", 3, 0, 0}, {"dy 5", 0, 5, 0}, {"h-flip", 0, 0, 0x1000}, {"v-flip", 0, 0, 0x2000}, {"both", -2, 4, 0x3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite q{100 + c.dx, 50 + c.dy, 1, 2};
        q.flips = c.flips;
        const uint32_t end = WriteList({q, MaskSprite(100, 50)});
        NFldBuildSpriteMasks(end);
        // The count is 1 on every round of the loop, so a build starts again from image 0 rather
        // than adding to the images of the last one.
        ASSERT_EQ(MaskImageCount, 1);
        const bool hf = c.flips & 0x1000, vf = c.flips & 0x2000;
        for (int r = 0; r < 16; ++r)
            for (int m = 0; m < 16; ++m) {
                int want;
                // The expected value depends on how the sprites lie. With no offset and no
                // vertical flip a transparent source pixel gives 15, with or without a horizontal
                // flip; in every other case it gives 1. Code that reads a mask must therefore test
                // for nonzero, not for a fixed value.
                if (c.dx == 0 && c.dy == 0 && !vf) {
                    want = transparent(hf ? 15 - m : m, r) ? 15 : 0;
                } else {
                    // Mask pixel to source pixel. The column is tested first, so a pixel outside
                    // both ways gives 0. In the last case (dx -2, dy 4, both flips) pixel (13, 4)
                    // has s = 15 and t = 0, which the flips turn into source column 0, row 15:
                    // transparent, so 1.
                    int s = m - c.dx, t = r - c.dy;
                    if (s < 0 || s > 15) want = 0;
                    else if (t < 0 || t > 15) want = 1;
                    else want = transparent(hf ? 15 - s : s, vf ? 15 - t : t) ? 1 : 0;
                }
                ASSERT_EQ(MaskPixel(0, m, r), want) << m << "," << r;
            }
    }
    // Written out for two of them: dx 3 gives columns 0-2 zero and column 3 = source column 0.
    WriteList({{103, 50, 1, 2}, MaskSprite(100, 50)});
    NFldBuildSpriteMasks(kList + 16);
    EXPECT_EQ(MaskPixel(0, 2, 7), 0);
    EXPECT_EQ(MaskPixel(0, 3, 7), 1);
    // Column 7 is source column 4, the first one that is not transparent.
    EXPECT_EQ(MaskPixel(0, 7, 7), 0);
    // With dy 5, row 4 of the mask is row -1 of the source. All its columns are inside the source,
    // so the whole row is 1.
    WriteList({{100, 55, 1, 2}, MaskSprite(100, 50)});
    NFldBuildSpriteMasks(kList + 16);
    for (int m = 0; m < 16; ++m) EXPECT_EQ(MaskPixel(0, m, 4), 1) << m;
}

// ---- per-map fixes -------------------------------------------------------------------------

// Binding index k (1..) bound to slot 40 + k and named after a sheet; x marks each sprite
// so that moves can be followed.
Sprite B(int binding, int x, int y = 50, int p = 3) { return Sprite{x, y, p, binding, true}; }

// The x values in list order. Test lists give their sprites distinct x where possible, so this
// shows which sprite has moved to which place.
std::vector<int> Xs(uint32_t count) {
    std::vector<int> xs;
    for (uint32_t i = 0; i < count; ++i) xs.push_back(OamX(EntryAt(i)));
    return xs;
}

struct ReorderCase {
    const char* what;
    int type;
    std::vector<Sprite> list;
    // Sprites are named by their x, so {1, 3, 2, 4} means that the second and third have changed
    // places.
    std::vector<int> xs;          // x of each place after the fix
    std::vector<int> priorities;  // empty: not checked
};

TEST_F(SpriteListTest, ReorderingFixesMoveSpritesAsTheirScenesNeed) {
    // 1 sheet 0x1A, 2 sheet 0x1C, 3 sheet 0, 4 sheet 0x1D, 5 sheet 0x0E, 6 sheet 0x3F,
    // 7 sheet 0x11, 8 sheet 0x39, 9 sheet 0x9A, 10 sheet 0x1E, 11 another sheet.
    const int sheets[] = {0, 0x1A, 0x1C, 0, 0x1D, 0x0E, 0x3F, 0x11, 0x39, 0x9A, 0x1E, 0x05};
    // Starts at 1: index 0 stays unbound for the plain sprite, whose tile number is 0.
    for (int k = 1; k <= 11; ++k) Bind(k, 40 + k, sheets[k], 0);
    const Sprite plain{9, 50, 3, 0};
    // Type 8 compares the pairs by y: with A at 50 and 100 against B at 60 and 90 the A pair goes
    // first, with A's second at 80 the B pair does. It also gives all four one priority, while
    // type 11 moves each sprite with its own. Type 16 sorts bound sprites by falling y (80, 60,
    // 40) around the plain one, which keeps its place. Type 19 sends the first 0x9A sprite to the
    // last place at priority 2. Cases with a wrong number of sprites must leave the order as it
    // is.
    const std::vector<ReorderCase> cases = {
        {"8: A B A B, A pair lower", 8, {B(1, 1, 50, 0), B(2, 2, 60, 1), B(1, 3, 100, 2), B(2, 4, 90, 3)}, {1, 3, 2, 4}, {2, 2, 2, 2}},
        {"8: B pair lower", 8, {B(1, 1, 50, 0), B(2, 2, 60, 1), B(1, 3, 80, 2), B(2, 4, 90, 3)}, {2, 4, 1, 3}, {2, 2, 2, 2}},
        {"8: three of A and one of B change nothing", 8, {B(1, 1, 50, 0), B(1, 2), B(1, 3), B(2, 4, 90)}, {1, 2, 3, 4}, {0, 3, 3, 3}},
        {"11: no priority copy", 11, {B(3, 1, 50, 0), B(4, 2, 60, 1), B(3, 3, 80, 2), B(4, 4, 90, 3)}, {2, 4, 1, 3}, {1, 3, 0, 2}},
        {"11: three of four on screen", 11, {B(3, 1), B(4, 2), B(3, 3), B(11, 4)}, {1, 2, 3, 4}, {}},
        {"9: A A B gives n 254", 9, {plain, B(11, 5), B(3, 1), B(3, 2), B(5, 3)}, {1, 9, 5, 2, 3}, {}},
        {"9: B, other, A, A gives n 1", 9, {B(5, 3), B(11, 5), B(3, 1), B(3, 2)}, {3, 1, 5, 2}, {}},
        {"9: A B other A gives n 0", 9, {B(3, 1), B(5, 3), B(11, 5), B(3, 2)}, {1, 3, 5, 2}, {}},
        {"10: sinks behind later bound sprites", 10, {B(6, 1), B(11, 5), plain, B(11, 6)}, {5, 6, 9, 1}, {}},
        {"10: two held", 10, {B(6, 1), B(6, 2), B(11, 5)}, {5, 1, 2}, {}},
        {"12: to the front of its priority", 12, {B(11, 1, 50, 1), B(11, 2, 50, 2), B(7, 3, 50, 1), B(11, 4, 50, 1)}, {3, 2, 1, 4}, {}},
        {"15: to the back of its priority", 15, {B(11, 1, 50, 1), B(11, 2, 50, 2), B(8, 3, 50, 1), B(11, 4, 50, 1)}, {1, 2, 4, 3}, {}},
        {"16: by y, plain sprite stays", 16, {B(11, 1, 40), plain, B(11, 2, 80), B(11, 3, 60)}, {2, 9, 3, 1}, {}},
        {"19: priority 2, last place", 19, {B(9, 1, 50, 0), B(11, 2), plain, B(9, 4, 50, 0)}, {2, 9, 4, 1}, {3, 3, 0, 2}},
        {"23: others lower", 23, {B(10, 1, 50), B(10, 2, 60), B(11, 3, 70), B(11, 4, 80)}, {1, 3, 4, 2}, {}},
        {"23: others higher", 23, {B(11, 1, 10), B(10, 2, 90), B(10, 3, 95), B(11, 4, 20)}, {2, 3, 1, 4}, {}},
        {"23: level", 23, {B(11, 1, 50), B(10, 2, 50), B(10, 3, 95), B(11, 4, 20)}, {1, 2, 3, 4}, {}},
        {"23: five bound sprites", 23, {B(10, 1, 50), B(10, 2, 60), B(11, 3, 70), B(11, 4, 80), B(11, 5)}, {1, 2, 3, 4, 5}, {}},
    };
    for (const ReorderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sprite> list = c.list;
        list[0].excluded = true;  // attr3 stays with the place
        const uint32_t end = WriteList(list);
        FieldDisplayModes.fieldSpriteFixType = static_cast<uint8_t>(c.type);
        // Called without the sort that a whole frame includes, so the order checked is the work of
        // the fix alone.
        NFldApplySpriteReorderFix(kList, end);
        EXPECT_EQ(Xs(c.list.size()), c.xs);
        for (size_t i = 0; i < c.priorities.size(); ++i) EXPECT_EQ(PriorityAt(i), c.priorities[i]) << i;
        // The sprite in the first place may now be a different one, but the mark has not travelled
        // with the old one. A move carries the visible attributes and leaves attr3 where it is.
        EXPECT_TRUE(IsExcluded(EntryAt(0)));
        for (size_t i = 1; i < c.list.size(); ++i) EXPECT_FALSE(IsExcluded(EntryAt(i))) << i;
    }
}

TEST_F(SpriteListTest, Fix17MovesTheMountOrFallsBackToTheRaisePassForGood) {
    Bind(1, 41, 6, 0);     // A
    Bind(2, 42, 0xFC, 0);  // B (variants share a name without a variant table)
    Bind(3, 43, 0x05, 0);
    // P1 at y 40 (P1.y + 16 = 56), P2 at x 100 (P2.x + 8 = 108); C at (100, 40).
    uint32_t end = WriteList({B(3, 1), B(1, 2, 40, 1), B(1, 100, 70, 2), B(2, 100, 40, 3)});
    FieldDisplayModes.fieldSpriteFixType = 17;
    // The conversion looks for this map's special sprite and falls back to type 1 when its range
    // has none. The list written above does not count, as it lies before the address passed in.
    // The type has to be set to 17 again for the fix itself.
    NFldConvertFieldSprites(end);  // an empty conversion range: the fix type falls back
    EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, 1);
    FieldDisplayModes.fieldSpriteFixType = 17;
    NFldApplySpriteReorderFix(kList, end);
    // C moves from the last place to the first and takes P1's priority, 1. C and P2 both have x
    // 100, so the tile number checked below is what proves that the first entry is C.
    EXPECT_EQ(Xs(4), (std::vector<int>{100, 1, 2, 100}));
    EXPECT_EQ(PriorityAt(0), 1);
    EXPECT_EQ(EntryAt(0).attr2 & 0x1FF, 2);
    // C away from P2: P2's priority and the last place.
    end = WriteList({B(2, 200, 40, 3), B(1, 2, 40, 1), B(1, 100, 70, 2), B(3, 1)});
    NFldApplySpriteReorderFix(kList, end);
    EXPECT_EQ(Xs(4), (std::vector<int>{2, 100, 1, 200}));
    EXPECT_EQ(PriorityAt(3), 2);
    // The reorder fix leaves the type alone; the fallback belongs to the conversion.
    EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, 17);
    // Without C the raise pass of type 1 runs this frame and the type stays 1.
    end = WriteList({B(1, 100, 50, 3), B(1, 105, 50, 0)});
    NFldRunSpritePass(kList, end);  // type 17 has no pass of its own
    EXPECT_EQ(PriorityAt(0), 3);
    FieldDisplayModes.fieldSpriteFixType = 17;
    // The type is set to 17 before the first frame only. The second frame starts from the type 1
    // that the first one left, and must give the same result.
    for (int frame = 0; frame < 2; ++frame) {
        HideAllGameSprites();
        // Converts to (100, 50) and the next one to (105, 50), so they overlap and the raise pass
        // brings priority 3 to 1. Neither is bound, so the sprite that type 17 needs is absent.
        PutGameSprite(0, 108, 81, 0, 0x00);  // priority 3
        PutGameSprite(1, 113, 81, 0, 0x30);  // priority 1, overlapping
        NFldBuildSpriteList();
        EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, 1);
        EXPECT_EQ(PriorityAt(0), 1);
        EXPECT_EQ(PriorityAt(1), 1);
    }
}

TEST_F(SpriteListTest, Fix26ExchangesEighteenSpritesOnly) {
    Bind(1, 41, 0xFD, 0);
    Bind(2, 42, 0, 0);
    Bind(3, 43, 1, 0);
    Bind(4, 44, 4, 0);
    Bind(5, 45, 0x05, 0);
    std::vector<Sprite> list;
    // Twelve sprites of one sheet, then two, two and one of three others: 17 in all, one short of
    // the number at which the fix acts. The sprite of sheet 5 in between belongs to no group and
    // must keep place 12.
    for (int k = 0; k < 12; ++k) list.push_back(B(1, k));
    list.push_back(B(5, 100));  // not collected
    for (int k = 0; k < 2; ++k) list.push_back(B(2, 12 + k));
    for (int k = 0; k < 2; ++k) list.push_back(B(3, 14 + k));
    list.push_back(B(4, 16));
    uint32_t end = WriteList(list);
    FieldDisplayModes.fieldSpriteFixType = 26;
    NFldApplySpriteReorderFix(kList, end);
    std::vector<int> same;
    for (const Sprite& s : list) same.push_back(s.x);
    EXPECT_EQ(Xs(list.size()), same) << "17 collected";
    list.push_back(B(4, 17));
    end = WriteList(list);
    NFldApplySpriteReorderFix(kList, end);
    // Collected j = x for j < 12, place 12 is the plain one; j 12..17 sit at places 13..18.
    const int perm[18] = {6, 7, 8, 3, 4, 5, 0, 1, 2, 15, 16, 17, 12, 13, 14, 9, 10, 11};
    std::vector<int> want(19);
    auto place = [](int j) { return j < 12 ? j : j + 1; };
    want[12] = 100;
    // Turns the position among the collected sprites into a place in the list, skipping the plain
    // one. Sprite 9 goes to position 15, which is place 16, so want[16] is 9.
    for (int j = 0; j < 18; ++j) want[place(perm[j])] = j;
    EXPECT_EQ(Xs(19), want);
}

struct PriorityCase {
    const char* what;
    int type;
    std::vector<Sprite> list;
    std::vector<int> priorities;
};

TEST_F(SpriteListTest, PriorityFixesAsATable) {
    // Binding k -> sheet (slot 40 + k) unless noted.
    struct Binding {
        int index, slot, sheet, v;
    } const bindings[] = {
        {1, 41, 0x12, 0}, {2, 42, 0x1A, 0}, {3, 43, 2, 0},    {4, 44, 0x17, 0}, {5, 45, 7, 0},
        {6, 46, 3, 0},    {7, 47, 0x30, 0}, {8, 48, 0x25, 0}, {9, 49, 0x78, 0}, {11, 51, 1, 0},
        {12, 52, 0x0D, 0}, {13, 35, 0x50, 0}, {14, 23, 0x51, 0}, {15, 18, 0x52, 16}, {16, 56, 0x05, 0},
        {17, 57, 0xFD, 0}, {18, 58, 0x19, 0}, {19, 59, 0x0E, 0}, {20, 19, 0x53, 0},
    };
    for (const Binding& b : bindings) Bind(b.index, b.slot, b.sheet, 0, b.v);
    Sprite pal6{1, 1, 3, 1, true, false, 6};
    Sprite size2{2, 2, 1, 0};
    // 0x8000 lies in the size bits of attr1, not in the flip bits, and makes this an unbound
    // sprite of size 2.
    size2.flips = 0x8000;
    // Leader object 5 (record offset 205); object 1 (slot 19) faces 1, object 0 faces 3.
    EmuMapWrite16(0x02000803, 205);
    // Object records are 41 bytes long, which is why the leader offset 205 means object 5. Party
    // slots start at 18, so slot 18 + n shows object n.
    EmuMapWrite8(0x02000867 + 41 * 1 + 24, 1);
    EmuMapWrite8(0x02000867 + 41 * 0 + 24, 3);
    // Several cases sit on a limit. In type 30, y 81 is 31 from 50 and counts as within, 82 is too
    // far; a fifth bound sprite also stops the fix. In type 39, binding 20 is object 1's upper
    // part facing 1 and goes to 0; binding 15 faces 3 but is a lower part, and binding 14 shows
    // object 5, whose facing is 0, so both stay. Type 28 compares heights: a third A sprite at y
    // 40 brings the others forward, at y 95 it brings the A sprites forward instead.
    const std::vector<PriorityCase> cases = {
        {"7", 7, {pal6, size2, Sprite{3, 3, 1, 0, false, false, 6}, B(16, 4, 50, 1)}, {0, 3, 2, 1}},
        {"20 with its sheet", 20, {B(2, 1), B(16, 2), Sprite{3, 3, 3, 0}}, {3, 0, 3}},
        {"20 without", 20, {B(16, 2)}, {3}},
        {"21", 21, {B(3, 129, 81), B(3, 160, 90), B(3, 159, 97), B(16, 140, 90)}, {2, 3, 3, 3}},
        {"22 with the key sheet", 22, {B(4, 0), B(5, 97, 32), B(5, 128, 32), B(5, 100, 33)}, {3, 2, 3, 3}},
        {"22 without", 22, {B(5, 97, 32)}, {3}},
        {"24", 24, {B(6, 1), B(16, 2)}, {0, 3}},
        {"27", 27, {B(7, 1), B(8, 2), B(7, 3), B(7, 4), B(8, 5)}, {0, 3, 0, 3, 3}},
        {"27 one of 0x25", 27, {B(7, 1), B(8, 2), B(7, 3)}, {3, 3, 3}},
        {"28: LA above LC", 28, {B(17, 1, 40), B(17, 2, 40), B(17, 3, 40), B(19, 4, 90), B(16, 5, 90), B(6, 6, 90)}, {3, 3, 3, 3, 0, 0}},
        {"28: LA below", 28, {B(17, 1, 40), B(17, 2, 40), B(17, 3, 95), B(16, 5, 90), B(6, 6, 90)}, {0, 0, 0, 3, 3}},
        {"28: with two of B, C and B do not count", 28,
         {B(17, 1, 40), B(17, 2, 40), B(17, 3, 40), B(18, 4, 90), B(18, 5, 90), B(6, 6, 90), B(16, 7, 90), B(9, 8, 90)},
         {3, 3, 3, 3, 3, 3, 0, 0}},
        {"28: one for LC changes nothing", 28, {B(17, 1, 40), B(17, 2, 40), B(17, 3, 40), B(16, 5, 90)}, {3, 3, 3, 3}},
        {"28: four of A", 28, {B(17, 1), B(17, 2), B(17, 3), B(17, 4), B(16, 5, 90), B(6, 6, 90)}, {3, 3, 3, 3, 3, 3}},
        {"29", 29, {B(9, 1), Sprite{2, 2, 3, 9}}, {2, 3}},
        {"30 within", 30, {B(4, 1, 50), B(16, 2, 81), B(4, 3, 60), B(6, 4, 90)}, {3, 0, 3, 0}},
        {"30 too far", 30, {B(4, 1, 50), B(16, 2, 82), B(4, 3, 60), B(6, 4, 90)}, {3, 3, 3, 3}},
        {"30 five", 30, {B(4, 1, 50), B(16, 2, 60), B(4, 3, 60), B(6, 4, 60), B(6, 5, 60)}, {3, 3, 3, 3, 3}},
        {"31", 31, {B(16, 1, 50, 0), Sprite{2, 2, 0, 0}}, {2, 0}},
        {"32", 32, {B(16, 1), Sprite{2, 2, 3, 0}}, {0, 3}},
        {"33 first only", 33, {B(11, 1), B(11, 2)}, {1, 3}},
        {"34 party", 34, {B(15, 1), B(14, 2), B(13, 3)}, {0, 0, 3}},
        {"38 party", 38, {B(15, 1), B(16, 2)}, {2, 3}},
        {"39 upper parts facing 1 or 3", 39, {B(20, 1), B(15, 2), B(14, 3)}, {0, 3, 3}},
        {"41", 41, {B(12, 1)}, {1}},
        {"43 slot 35", 43, {B(13, 1), B(16, 2)}, {0, 3}},
        {"44 leader object 5: slot 23", 44, {B(14, 1), B(15, 2), B(20, 3)}, {0, 3, 3}},
        {"46", 46, {B(14, 1)}, {0}},
        {"49", 49, {B(14, 1)}, {0}},
        {"no fix for 13", 13, {B(14, 1)}, {3}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t end = WriteList(c.list);
        FieldDisplayModes.fieldSpriteFixType = static_cast<uint8_t>(c.type);
        NFldApplySpritePriorityFix(kList, end);
        for (size_t i = 0; i < c.priorities.size(); ++i) EXPECT_EQ(PriorityAt(i), c.priorities[i]) << i;
        // Type 7 also marks the sprites of palette 6 and of size 2 as excluded, which keeps later
        // overlap passes from changing the priorities it has set. The sheet 5 sprite matches
        // neither and stays unmarked.
        if (c.type == 7) {
            EXPECT_TRUE(IsExcluded(EntryAt(0)));
            EXPECT_TRUE(IsExcluded(EntryAt(1)));
            EXPECT_FALSE(IsExcluded(EntryAt(3)));
        }
    }
}

TEST_F(SpriteListTest, Fix37WatchesTheScrollWindow) {
    Bind(1, 18, 0x52, 0);
    struct Case {
        uint8_t px, py;
        uint16_t scroll;
        // The scroll limits depend on the position. At (53, 44) the sprite comes forward for 616
        // and 624 but not for 615 or 625; at (54, 45) it does so for 616 but not for 617. At (53,
        // 45) scroll 620 leaves it alone, while one step to the left, at 52, the same scroll
        // brings it forward.
        int priority;
    } const cases[] = {{53, 45, 620, 3}, {52, 45, 620, 0}, {54, 45, 608, 0}, {54, 45, 616, 0}, {54, 45, 617, 3},
                       {53, 44, 616, 0}, {53, 44, 624, 0}, {53, 44, 625, 3}, {53, 44, 615, 3}};
    FieldDisplayModes.fieldSpriteFixType = 37;
    for (const Case& c : cases) {
        EmuMapWrite8(0x020000AF, c.px);
        EmuMapWrite8(0x020000B0, c.py);
        EmuMapWrite16(0x02000068, c.scroll);
        // Written again for every case, as the fix may have changed the priority of the entry
        // before.
        const uint32_t end = WriteList({B(1, 1)});
        NFldApplySpritePriorityFix(kList, end);
        EXPECT_EQ(PriorityAt(0), c.priority) << int(c.px) << "," << int(c.py) << " " << c.scroll;
    }
}

// Quadrant flag bytes of metatile m in layer 0 (first) or 1 (second).
bool Raised(int layer, int m) {
    // The four quadrants of a metatile have their flags 256 bytes apart, and all four must be 1. A
    // false result therefore means that at least one quadrant is not raised.
    for (uint32_t k = 0; k < 4; ++k)
        if (EmuMapRead8((layer ? 0x02020400u : 0x02020000u) + static_cast<uint32_t>(m) + 256 * k) != 1) return false;
    return true;
}
// Sets one cell of a layer's map. Rows are 256 cells wide and the layers 0x4000 bytes apart, which
// leaves 64 rows; hence x 256 and y 64 are the first positions off the map in the test below.
void PutCell(int layer, int x, int y, uint8_t m) {
    EmuMapWrite8((layer ? 0x02014000u : 0x02010000u) + static_cast<uint32_t>(y) * 256 + static_cast<uint32_t>(x), m);
}

TEST_F(SpriteListTest, Fix42RaisesTheMetatilesAroundThePartyAndSkipsExcludedValues) {
    Bind(1, 18, 0x52, 0, 16);  // object 0, lower part
    Bind(2, 19, 0x53, 0);   // object 1, upper part: not taken
    EmuMapWrite16(0x02000803, 0);
    // Object 0 stands at map pixel (192, 288), which is cell (12, 18) exactly. A sprite at (112,
    // 80) is at the object's own position, so its cell is that one and no neighbour to the right
    // or below is touched.
    EmuMapWrite16(0x02000867 + 3, 192);
    EmuMapWrite16(0x02000867 + 6, 288);
    PutCell(0, 12, 18, 30);
    PutCell(1, 12, 18, 5);   // excluded value
    PutCell(0, 12, 17, 31);
    PutCell(1, 12, 17, 32);
    PutCell(0, 13, 18, 33);  // not reached: mx is a multiple of 16
    PutCell(0, 12, 19, 34);
    FieldDisplayModes.fieldSpriteFixType = 42;
    uint32_t end = WriteList({B(1, 112, 80), B(2, 112, 80)});
    NFldApplySpritePriorityFix(kList, end);
    EXPECT_TRUE(Raised(0, 30));
    EXPECT_FALSE(Raised(1, 5));
    EXPECT_TRUE(Raised(0, 31));
    EXPECT_TRUE(Raised(1, 32)) << "the cell above follows any layer marked below";
    EXPECT_FALSE(Raised(0, 33));
    EXPECT_FALSE(Raised(0, 34));

    // Excluded values and empty cells are never marked.
    for (int m : {4, 7, 17, 23, 144, 175}) {
        // Layer 1 is left empty here, so the return value 0 covers two rules at once: the excluded
        // number in layer 0 and the empty cell in layer 1.
        PutCell(0, 3, 3, static_cast<uint8_t>(m));
        PutCell(1, 3, 3, 0);
        EXPECT_EQ(NFldRaiseMapCell(3, 3), 0) << m;
        EXPECT_FALSE(Raised(0, m)) << m;
    }
    // A layer-2 metatile's packed flags are those of the renderer's second set.
    uint16_t* signature = GfxGetFieldAtlas().signature;
    // The fixture does not put the atlas aside, so the two words are kept here and written back
    // below. The checks in between are EXPECT, which lets the test go on to the restore even when
    // one fails.
    const uint16_t kept[2] = {signature[8], signature[256 + 8]};
    signature[8] = signature[256 + 8] = 0;
    PutCell(0, 3, 3, 0);
    PutCell(1, 3, 3, 8);
    EXPECT_EQ(NFldRaiseMapCell(3, 3), 1);
    EXPECT_TRUE(Raised(1, 8));
    EXPECT_FALSE(Raised(0, 8));
    // One hex digit per quadrant, all four raised. Layer 1 uses the words from 256 on, so the word
    // for the same number in layer 0 must stay 0.
    EXPECT_EQ(signature[256 + 8], 0x1111);
    EXPECT_EQ(signature[8], 0);
    signature[8] = kept[0];
    signature[256 + 8] = kept[1];
    // Off the map (from pixel differences): nothing is looked up or marked.
    for (auto [x, y] : {std::pair{-1, 3}, std::pair{3, -1}, std::pair{256, 3}, std::pair{3, 64}})
        EXPECT_EQ(NFldRaiseMapCell(x, y), 0) << x << "," << y;
    // A jumping object raises nothing; an unaligned one raises the cells right and below.
    std::memset(EmuMemory::WorkRam() + 0x20000, 0, 0x800);
    EmuMapWrite16(0x02000867 + 8, 4);
    NFldApplySpritePriorityFix(kList, end);
    EXPECT_FALSE(Raised(0, 30));
    EmuMapWrite16(0x02000867 + 8, 0);
    PutCell(0, 13, 17, 40);
    // 8 right and 4 down of the aligned place: 200 / 16 = 12.5 and 292 / 16 = 18.25, so columns 12
    // and 13 and rows 18 and 19 are touched, along with the row above. That reaches cells 33, 34
    // and 40, which the aligned sprite left alone.
    end = WriteList({B(1, 120, 84)});  // mx 200, my 292
    NFldApplySpritePriorityFix(kList, end);
    EXPECT_TRUE(Raised(0, 30));
    EXPECT_TRUE(Raised(0, 34));
    EXPECT_TRUE(Raised(0, 33));
    EXPECT_TRUE(Raised(0, 40));
}

TEST_F(SpriteListTest, Fix25RaisesMetatile0x2C) {
    FieldDisplayModes.fieldSpriteFixType = 25;
    uint16_t& packed = GfxGetFieldAtlas().signature[0x2C];
    const uint16_t kept = packed;
    packed = 0;
    // Start and end are equal, so the list is empty: this fix changes the map's metatile flags and
    // needs no sprite to do so.
    NFldApplySpritePriorityFix(kList, kList);
    EXPECT_TRUE(Raised(0, 0x2C));
    EXPECT_FALSE(Raised(1, 0x2C));
    // The packed word must agree with the four flag bytes; it is set to 0 first so that a value
    // left from before cannot pass the check.
    EXPECT_EQ(packed, 0x1111);
    packed = kept;
}

}  // namespace

}  // namespace sprite_list_test
