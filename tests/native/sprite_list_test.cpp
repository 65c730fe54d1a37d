// The field sprite list on synthetic memory: conversion of the game's sprite table, the
// overlap sprites, the sort and the copy to OAM, the per-map sprite passes and the
// silhouette masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/sprite_list_builder.h"
#include "common/pending_call.h"
#include "game/field/wram.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/sprite_table.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "native/wram.h"
#include "render/obj_tile_images.h"

namespace {

using sprite_test::Bind;
using sprite_test::EntryAt;
using sprite_test::PriorityAt;
using sprite_test::Sprite;
using sprite_test::WriteList;

constexpr uint32_t kList = wram::kFieldOamBuffer;

class SpriteListTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        ppu_ = EmuPpuRegisters;
        mode_ = EmuObjSizeSelect;
        std::memcpy(masks_, SpriteMaskImages, sizeof masks_);
        FieldDisplayModes = {};
        EmuObjSizeSelect = 0;
        MaskImageCount = 0;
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
        for (uint32_t n = 0; n < 128; ++n) EmuMapWrite8(0x02000300 + 4 * n + 1, 0xEF);
    }
    static void ClearOverlapList() {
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
        const uint32_t high = 0x02000500 + 2 * (n / 8);
        uint16_t bits = EmuMapRead16(high);
        const uint32_t shift = 2 * (n % 8);
        bits = static_cast<uint16_t>((bits & ~(3u << shift)) | ((xHigh ? 1u : 0u) | (large ? 2u : 0u)) << shift);
        EmuMapWrite16(high, bits);
    }

    std::vector<uint8_t> saved_;
    FieldDisplayModesState modes_{};
    EmuPpuRegistersState ppu_{};
    uint32_t mode_ = 0;
    uint8_t masks_[4][128]{};
    sprite_test::BindingGuard bindings_;
};

// ---- conversion ----------------------------------------------------------------------------

struct ConvertCase {
    const char* what;
    uint32_t n;
    uint8_t x, y, tileLow, attr;
    bool xHigh, large;
    uint8_t obsel;       // byte 0x03007101
    uint32_t priorityMode;
    bool windowSprites;
    bool altPalette;     // bit 6 of 0x02001188
    bool bound;
    uint16_t attr0, attr1, attr2, attr3;
};

TEST_F(SpriteListTest, GameSpritesConvertAsTheTableSays) {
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
        EmuMapWrite8(wram::kEventTimers, c.altPalette ? 0x40 : 0xBF);
        if (c.bound) Bind(static_cast<int>(c.n), 40, 1, 0);
        ASSERT_EQ(NFldConvertFieldSprites(kList), kList + 8);
        const FieldOamEntry& e = EntryAt(0);
        EXPECT_EQ(e.attr0, c.attr0);
        EXPECT_EQ(e.attr1, c.attr1);
        EXPECT_EQ(e.attr2, c.attr2);
        EXPECT_EQ(e.attr3, c.attr3);
    }
}

TEST_F(SpriteListTest, EveryPriorityRowAndSizePairHolds) {
    const uint8_t rows[4][4] = {{3, 3, 2, 1}, {1, 1, 2, 3}, {3, 3, 2, 2}, {1, 1, 1, 1}};
    for (uint32_t mode = 0; mode < 4; ++mode)
        for (uint32_t q = 0; q < 4; ++q) {
            PutGameSprite(20, 40, 50, 0, static_cast<uint8_t>(q << 4));
            EmuObjSizeSelect = mode;
            NFldConvertFieldSprites(kList);
            EXPECT_EQ(PriorityAt(0), rows[mode][q]) << mode << "/" << q;
        }
    EmuObjSizeSelect = 0;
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
    for (uint32_t n = 0; n < 128; ++n) PutGameSprite(n, static_cast<uint8_t>(n), 60, 0, 0);
    // 32 overlap sprites first leave 96 places.
    EXPECT_EQ(NFldConvertFieldSprites(kList + 8 * 32), kFieldOamBufferEnd);
    EXPECT_EQ(OamX(EntryAt(127)), (95 - 8) & 0x1FF);
    // An empty table adds nothing after the overlap sprites.
    HideAllGameSprites();
    EXPECT_EQ(NFldConvertFieldSprites(kList + 8 * 5), kList + 8 * 5);
}

TEST_F(SpriteListTest, OverlapSpritesArePlacedFreedWhenFarAndSuppressedByTheTileSheetTag) {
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
    put(0, 120, 80, 0x4000, 0x1234);  // sx 100, sy 70
    put(3, 300, 80, 0, 0);            // 268 past cx: far
    put(5, 40, 20, 0, 0);             // sy 10: not shown, kept
    put(6, 20, 80, 0, 0);             // x - cx wraps: far
    put(7, 100, 250, 0, 0);           // 234 past cy: near; sy 240 not shown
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
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 0), 120);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 24), 0x8000);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 40), 40);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 48), 0x8000);
        EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 56), 100);
        // On a map whose tile sheet is drawn in high resolution nothing is placed.
        GfxSetObjBlockTag(30 * 1024, 146);
        put(3, 300, 80, 0, 0);
    }
}

// ---- sort, frame ---------------------------------------------------------------------------

TEST_F(SpriteListTest, TheSortIsStableByPriorityAndLeavesTheRestAlone) {
    const int priorities[] = {2, 0, 3, 0, 1, 2, 3, 1, 0};
    std::vector<Sprite> list;
    for (int i = 0; i < 9; ++i) list.push_back({i, 0, priorities[i], i});
    const uint32_t end = WriteList(list);
    EntryAt(9) = {1, 2, 3, 4};
    EXPECT_EQ(NFldSortSpritesByPriority(end), end);
    const int order[] = {1, 3, 8, 4, 7, 0, 5, 2, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(EntryAt(i).attr2 & 0x3FF, order[i]) << i;
    EXPECT_EQ(EntryAt(9).attr0, 1);
    EXPECT_EQ(EntryAt(9).attr3, 4);
}

TEST_F(SpriteListTest, AFrameClearsTheListSortsItAndCopiesItToOam) {
    std::memset(EmuMemory::WorkRam() + (kList - kEmuWorkRamBase), 0x77, 1024);
    PutGameSprite(0, 40, 50, 1, 0x00);   // priority 3
    PutGameSprite(1, 60, 50, 2, 0x30);   // priority 1
    PutGameSprite(2, 80, 50, 3, 0x20);   // priority 2
    NFldBuildSpriteList();
    EXPECT_EQ(EntryAt(0).attr2 & 0x3FF, 2);
    EXPECT_EQ(EntryAt(1).attr2 & 0x3FF, 3);
    EXPECT_EQ(EntryAt(2).attr2 & 0x3FF, 1);
    for (uint32_t i = 3; i < 128; ++i) {
        const FieldOamEntry& e = EntryAt(i);
        ASSERT_TRUE(e.attr0 == 0xE0 && e.attr1 == 0 && e.attr2 == 0xE0 && e.attr3 == 0) << i;
    }
    EXPECT_EQ(std::memcmp(EmuMemory::Oam(), EmuMemory::WorkRam() + (kList - kEmuWorkRamBase), 1024), 0);
    EXPECT_EQ(PendingCallCount("NFldApplySpriteReorderFix"), 0);
}

// ---- passes --------------------------------------------------------------------------------

struct PassCase {
    const char* what;
    int type;
    std::vector<Sprite> list;
    std::vector<int> priorities;  // after the pass
};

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
    Sprite win{120, 110, 3, 9, false, true};
    win.palette = 6;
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
    auto b = [](int x, int y, int p, int n) { return Sprite{x, y, p, n, true}; };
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
        FieldDisplayModes.fieldSpriteShiftFlag = static_cast<uint8_t>(shift);
        Sprite party{10, 10, 1, 5, true};
        party.flips = 0x1000;
        const uint32_t end = WriteList({party, {120, 40, 0, 6, true}});
        FieldDisplayModes.fieldSpriteFixType = 48;
        NFldRunSpritePass(kList, end);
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
    RunPassCases({
        {"upper on upper quarter", 35, {b(100, 58, 3, 5), b(104, 50, 3, 6), b(100, 80, 3, 8)}, {0, 3, 0}},
        {"upper against a lower quarter", 35, {b(100, 58, 3, 5), b(104, 50, 3, 7), b(100, 80, 3, 8)}, {3, 3, 3}},
        {"too far up", 35, {b(100, 53, 3, 5), b(104, 50, 3, 6), b(100, 80, 3, 8)}, {3, 3, 3}},
        {"char0e not on the character", 35, {b(100, 58, 3, 5), b(104, 50, 3, 6), b(101, 80, 3, 8)}, {0, 3, 3}},
    });
}

// ---- masks ---------------------------------------------------------------------------------

// A 16 x 16 source picture in object tiles from tile t: pixel (c, r) = f(c, r).
template <typename F>
void PaintSource(uint32_t t, F f) {
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t c = 0; c < 16; ++c) {
            const uint32_t tile = t + (c >> 3) + 32 * (r >> 3);
            const uint32_t at = 0x06010000 + 32 * tile + 4 * (r & 7) + ((c & 7) >> 1);
            uint8_t b = EmuMapRead8(at);
            const uint8_t v = static_cast<uint8_t>(f(c, r) & 15);
            b = (c & 1) ? static_cast<uint8_t>((b & 0x0F) | v << 4) : static_cast<uint8_t>((b & 0xF0) | v);
            EmuMapWrite8(at, b);
        }
}

int MaskPixel(int i, int m, int r) {
    const uint8_t b = SpriteMaskImages[i][32 * ((m >> 3) + 2 * (r >> 3)) + 4 * (r & 7) + ((m & 7) >> 1)];
    return (m & 1) ? b >> 4 : b & 15;
}

Sprite MaskSprite(int x, int y, int p = 1) {
    Sprite s{x, y, p, kMaskSpriteTile};
    s.mode = 0x0800;
    return s;
}

TEST_F(SpriteListTest, MasksTakeTheEarlierOverlappingSpriteAndEndAfterFour) {
    PaintSource(2, [](int c, int r) { return c == r ? 0 : 5; });
    const uint32_t end = WriteList({{100, 50, 1, 2}, MaskSprite(100, 50), MaskSprite(40, 50), {200, 80, 1, 2},
                                    MaskSprite(205, 85), MaskSprite(100, 50), MaskSprite(200, 80), MaskSprite(100, 50)});
    NFldBuildSpriteMasks(end);
    EXPECT_EQ(EntryAt(1).attr2 & 0x3FF, 848);
    EXPECT_EQ(EntryAt(2).attr2 & 0x3FF, 384);  // nothing overlaps it
    EXPECT_EQ(EntryAt(4).attr2 & 0x3FF, 850);
    EXPECT_EQ(EntryAt(5).attr2 & 0x3FF, 852);
    EXPECT_EQ(EntryAt(6).attr2 & 0x3FF, 854);
    EXPECT_EQ(EntryAt(7).attr2 & 0x3FF, 384);  // the fourth image ended the walk
    EXPECT_EQ(EntryAt(1).attr2 & 0xFC00, 0x0400);
    EXPECT_EQ(MaskImageCount, 4);
    // Image 0: aligned, unflipped: 15 on the diagonal, 0 elsewhere.
    for (int r = 0; r < 16; ++r)
        for (int m = 0; m < 16; ++m) ASSERT_EQ(MaskPixel(0, m, r), m == r ? 15 : 0) << m << "," << r;
}

TEST_F(SpriteListTest, MaskFiltersOnPriorityAndTileColumn) {
    PaintSource(2, [](int, int) { return 0; });
    PaintSource(16, [](int, int) { return 0; });
    const uint32_t end = WriteList({{100, 50, 2, 2}, {100, 50, 1, 16}, {115, 65, 1, 2}, MaskSprite(100, 50, 1),
                                    {84, 50, 0, 2}, MaskSprite(100, 50, 3)});
    NFldBuildSpriteMasks(end);
    // Entry 2 (dx = dy = 15) is the only one taken for the first mask.
    EXPECT_EQ(EntryAt(3).attr2 & 0x3FF, 848);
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
        ASSERT_EQ(MaskImageCount, 1);
        const bool hf = c.flips & 0x1000, vf = c.flips & 0x2000;
        for (int r = 0; r < 16; ++r)
            for (int m = 0; m < 16; ++m) {
                int want;
                if (c.dx == 0 && c.dy == 0 && !vf) {
                    want = transparent(hf ? 15 - m : m, r) ? 15 : 0;
                } else {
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
    EXPECT_EQ(MaskPixel(0, 7, 7), 0);
    WriteList({{100, 55, 1, 2}, MaskSprite(100, 50)});
    NFldBuildSpriteMasks(kList + 16);
    for (int m = 0; m < 16; ++m) EXPECT_EQ(MaskPixel(0, m, 4), 1) << m;
}

}  // namespace
