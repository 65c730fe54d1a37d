// Priority strips and the tile-map transfers on synthetic layers: separate and combined
// strips with their collisions, the queue and its copy into the priority maps (wrapping
// inside each map), the game's own strips, whole rebuilds against the window model, the
// whole-map copies and the two tile animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "native/priority_strips.h"
#include "priority_map_model.h"
#include "support/memory_snapshot.h"
#include "wram/field.h"
#include "wram/native.h"

namespace priority_strips_test {

namespace {

using namespace priority_model;

constexpr uint32_t kStates = 0x02000585;  // L1 row, L1 column, L2 row, L2 column, L3 row, L3 column
constexpr uint32_t kL1ColumnList = 0x02020A00, kL2ColumnList = 0x02020A80;
constexpr uint32_t kL1RowList = 0x02020900, kL2RowList = 0x02020980;
constexpr uint32_t kMap1 = 0x0600F000, kMap2 = 0x0600F800;

class PriorityStripsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        queue_ = PriorityStripQueue;
        FieldDisplayModes = {{2, 2, 2, 0}, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
        PriorityStripQueue = {};
        NFldResetOverlapSprites();  // empty tables (no scan: the layers are empty)
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
        PriorityStripQueue = queue_;
    }
    static void State(uint32_t n, uint8_t v) { EmuMapWrite8(kStates + n, v); }
    static void List(uint32_t list, std::initializer_list<uint8_t> metatiles) {
        uint32_t k = 0;
        for (uint8_t m : metatiles) EmuMapWrite8(list + 4 * k++, m);
    }
    // Metatile m of a layer with the words word + q (all 0 for a word of 0) and marks by mask.
    static void Tile(int layer, uint32_t m, uint16_t word, uint32_t marks) {
        const uint16_t step = word == 0 ? 0 : 1;
        const uint16_t words[4] = {word, static_cast<uint16_t>(word + step), static_cast<uint16_t>(word + 2 * step),
                                   static_cast<uint16_t>(word + 3 * step)};
        const uint8_t flags[4] = {uint8_t(marks & 1), uint8_t(marks >> 1 & 1), uint8_t(marks >> 2 & 1),
                                  uint8_t(marks >> 3 & 1)};
        SetMetatile(layer, m, words, flags);
    }
    static std::vector<uint16_t> Read(uint32_t address, uint32_t halfwords) {
        std::vector<uint16_t> out(halfwords);
        for (uint32_t i = 0; i < halfwords; ++i) out[i] = EmuMapRead16(address + 2 * i);
        return out;
    }
    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
    PriorityStripQueueState queue_{};
};

TEST_F(PriorityStripsTest, SeparateStripsFillTheirSlotsAndAnEmptyStripStillClearsAndQueues) {
    FieldDisplayModes.separatePriorityMaps = 1;
    Tile(1, 7, 0x3010, 0b1111);  // layer 2: all four marked
    Tile(0, 9, 0x5020, 0b0110);  // layer 1: top-right and bottom-left
    List(kL2ColumnList, {0, 7});
    List(kL1RowList, {0, 0, 0, 9});
    // Old contents of the buffers: the empty layer-1 column strip must clear its buffer.
    EmuFill(0xFFFFFFFF, wram::kLayer1PriorityColumn, 128);
    State(3, 2), State(1, 2), State(0, 2);
    EmuMapWrite16(0x02000099, 0x7C41);  // layer-2 column: low byte 0x41
    EmuMapWrite16(0x02000093, 0x00FF);  // layer-1 column: right column wraps to 0
    EmuMapWrite16(0x02021C00, 0x7FC0);  // layer-1 row
    NFldBuildScrollStrips();

    const std::vector<uint16_t> column = Read(wram::kLayer3ColumnStrip, 64);
    EXPECT_EQ(column[2], 0x3010);       // metatile 1 top-left: left[2]
    EXPECT_EQ(column[3], 0x3012);       // bottom-left: left[3]
    EXPECT_EQ(column[32 + 2], 0x3011);  // top-right: right[2]
    EXPECT_EQ(column[32 + 3], 0x3013);
    EXPECT_EQ(Read(wram::kLayer1PriorityColumn, 64), std::vector<uint16_t>(64, 0));
    const std::vector<uint16_t> row = Read(wram::kLayer1PriorityRow, 64);
    EXPECT_EQ(row[7], 0x5021);       // metatile 3 top-right: upper[7]
    EXPECT_EQ(row[32 + 6], 0x5022);  // bottom-left: lower[6]
    EXPECT_EQ(row[6], 0);

    EXPECT_EQ(PriorityStripQueue.layer2Column.pending, 2);
    EXPECT_EQ(PriorityStripQueue.layer2Column.left, kMap2 + 0x82);
    EXPECT_EQ(PriorityStripQueue.layer2Column.right, kMap2 + 0x84);
    EXPECT_EQ(PriorityStripQueue.layer1Column.pending, 2);
    EXPECT_EQ(PriorityStripQueue.layer1Column.left, kMap1 + 0x1FE);
    EXPECT_EQ(PriorityStripQueue.layer1Column.right, kMap1 + 0);
    EXPECT_EQ(PriorityStripQueue.layer1Row.left, kMap1 + 0x780);
    EXPECT_EQ(PriorityStripQueue.layer2Row.pending, 0);
    // The strip states are left to the transfer.
    EXPECT_EQ(EmuMapRead8(kStates + 3), 2);
}

struct CombinedCase {
    const char* what;
    uint8_t layer1On, layer2On, drop;
    bool l1Listed, l2Listed;
    uint16_t slotWord;        // the word left in the shared slot (left[2k] of metatile k = 2)
    int queuedFrom;           // 0x93 or 0x99: the word address the queued column came from; 0 none
    int overlapEntries;
};

TEST_F(PriorityStripsTest, CombinedColumnsShareLayer1sMapByTheSwitches) {
    // Metatile 2 of the column: layer 2 marks all four, layer 1 marks its top-left only.
    Tile(1, 0x22, 0x2100, 0b1111);
    Tile(0, 0x11, 0x1100, 0b0001);
    Tile(0, 0x33, 0x0000, 0b1111);  // layer 1 with no tile at all (under metatile 3)
    Tile(1, 0x44, 0x2200, 0b1111);
    // The layer-2 metatile has a one-palette image for the overlap sprites.
    EmuMapWrite32(wram::kOverlapImageTable + 4 * 0x22, 0x40000000u | 2u << 10 | 0x210);
    EmuMapWrite8(wram::kOverlapPaletteMap + 2, 10);
    const CombinedCase cases[] = {
        {"both on, both listed: layer 1 wins, one overlap", 1, 1, 0, true, true, 0x1100, 0x93, 1},
        {"layer 2 alone listed", 1, 1, 0, false, true, 0x2100, 0x99, 0},
        {"layer 1 alone listed", 1, 1, 0, true, false, 0x1100, 0x93, 0},
        {"layer 1 off: layer 2 queued", 0, 1, 0, true, true, 0x2100, 0x99, 0},
        {"layer 2 off, layer 2 alone listed: nothing", 1, 0, 0, false, true, 0, 0, 0},
        {"layer 1 off, layer 1 alone listed: nothing", 0, 1, 0, true, false, 0, 0, 0},
        {"both off: cleared buffer from layer 1's word", 0, 0, 0, true, true, 0, 0x93, 0},
        {"both off, layer 2 alone: layer 2's word", 0, 0, 0, false, true, 0, 0x99, 0},
    };
    for (const CombinedCase& c : cases) {
        SCOPED_TRACE(c.what);
        PriorityStripQueue = {};
        NFldClearOverlapSpriteList();
        FieldDisplayModes.layer1PriorityOn = c.layer1On;
        FieldDisplayModes.layer2PriorityOn = c.layer2On;
        FieldDisplayModes.dropLayer2UnderEmpty = c.drop;
        List(kL1ColumnList, {0, 0, 0x11, 0x33});
        List(kL2ColumnList, {0, 0, 0x22, 0x44});
        EmuFill(0xFFFFFFFF, wram::kLayer1PriorityColumn, 128);
        State(1, c.l1Listed ? 2 : 0);
        State(3, c.l2Listed ? 2 : 0);
        EmuMapWrite16(0x02000093, 0x0010);
        EmuMapWrite16(0x02000099, 0x0020);
        EmuMapWrite8(0x02000543, 20);   // x0 = 13
        EmuMapWrite8(0x02000544, 0x80); // y0 = -135 = 0xFF79 in 16 bits
        EmuMapWrite8(0x02021C09, 1);    // the column is the left one: x = x0
        NFldBuildScrollStrips();

        const bool queued = c.queuedFrom != 0;
        EXPECT_EQ(PriorityStripQueue.layer1Column.pending, queued ? 2 : 0);
        if (queued) {
            const uint32_t w = c.queuedFrom == 0x93 ? 0x10 : 0x20;
            EXPECT_EQ(PriorityStripQueue.layer1Column.left, kMap1 + 2 * w);
            if (c.slotWord != 0 || (c.layer1On | c.layer2On) == 0) {
                EXPECT_EQ(EmuMapRead16(wram::kLayer1PriorityColumn + 2 * 4), c.slotWord);
            }
        }
        // Layer 2's bottom-left (left[5]) shows where layer 1 marks nothing.
        if (c.layer2On && c.l2Listed) {
            EXPECT_EQ(EmuMapRead16(wram::kLayer1PriorityColumn + 2 * 5), 0x2102);
        }
        int entries = 0;
        for (uint32_t i = 0; i < 32; ++i) entries += EmuMapRead16(wram::kOverlapSpriteList + 8 * i) != 0x8000;
        EXPECT_EQ(entries, c.overlapEntries);
        if (c.overlapEntries == 1) {
            // Metatile 2 of a window starting at y0 = 0xFF79: k < 9 lies one ring on.
            EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 0), 16 * 13);
            EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 2), (16 * (0xFF70 + 2 + 16)) & 0xFFFF);
            EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 6), 0x210 | 1 << 10 | 10 << 12);  // BG0 priority 0 + 1
        }
    }
}

TEST_F(PriorityStripsTest, ACombinedRowCollisionIsPlacedAlongTheRow) {
    Tile(1, 0x22, 0x2100, 0b0001);
    Tile(0, 0x11, 0x1100, 0b0001);
    EmuMapWrite32(wram::kOverlapImageTable + 4 * 0x22, 0x40000000u | 0x210);
    List(kL1RowList, {0, 0x11});
    List(kL2RowList, {0, 0x22});
    State(0, 2), State(2, 2);
    EmuMapWrite8(0x02000543, 3);   // x0 = -4 = 0xFFFC
    EmuMapWrite8(0x02000544, 10);  // y0 = 3
    EmuMapWrite8(0x02021C08, 0);   // the row below the centre: y0 + 15
    NFldBuildScrollStrips();
    EXPECT_EQ(EmuMapRead16(wram::kLayer1PriorityRow + 2 * 2), 0x1100);
    // Metatile 1 lies before the window start's low nibble (12): one ring on, x = 0xFFF0 + 17.
    EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 0), 16 * 1);
    EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 2), 16 * 18);
    EXPECT_EQ(EmuMapRead16(wram::kOverlapSpriteList + 8), 0x8000);
}

TEST_F(PriorityStripsTest, DropUnderEmptyLeavesLayer2sSlotsEmptyButCountsTheStripWritten) {
    Tile(1, 0x44, 0x2200, 0b1111);
    Tile(0, 0x33, 0x0000, 0b1111);
    FieldDisplayModes.dropLayer2UnderEmpty = 1;
    List(kL1RowList, {0x33});
    List(kL2RowList, {0x44});
    State(2, 2);  // layer-2 row alone
    EmuMapWrite16(0x02021C02, 0x0040);
    NFldBuildScrollStrips();
    EXPECT_EQ(Read(wram::kLayer1PriorityRow, 64), std::vector<uint16_t>(64, 0));
    EXPECT_EQ(PriorityStripQueue.layer1Row.pending, 2);
    EXPECT_EQ(PriorityStripQueue.layer1Row.left, kMap1 + 0x80);
    // Without the drop the same strip carries layer 2's quadrants.
    FieldDisplayModes.dropLayer2UnderEmpty = 0;
    NFldBuildScrollStrips();
    EXPECT_EQ(EmuMapRead16(wram::kLayer1PriorityRow), 0x2200);
}

TEST_F(PriorityStripsTest, QueuedStripsLandInsideTheirMapWrappingEachHalfword) {
    for (uint32_t i = 0; i < 64; ++i) {
        EmuMapWrite16(wram::kLayer1PriorityColumn + 2 * i, 0x1000 + i);
        EmuMapWrite16(wram::kLayer1PriorityRow + 2 * i, 0x2000 + i);
    }
    // Guards around both maps: the 2 KB before, the other map, object VRAM after.
    EmuFill(0x5A5A5A5A, kMap1 - 0x800, 0x800);
    EmuFill(0x5A5A5A5A, kMap2, 0x800);
    EmuFill(0x5A5A5A5A, 0x06010000, 0x800);
    PriorityStripQueue.layer1Column = {2, kMap1 + 0x1FE, kMap1 + 0};  // w = 0xFF
    PriorityStripQueue.layer1Row = {2, kMap1 + 0x7C0, 0};             // w = 0x3E0: runs past the end
    NFldFlushTileTransfers();
    // The column first; the row waits.
    EXPECT_EQ(PriorityStripQueue.layer1Column.pending, 0);
    EXPECT_EQ(PriorityStripQueue.layer1Row.pending, 2);
    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(EmuMapRead16(kMap1 + ((0x1FE + 64 * i) & 0x7FF)), 0x1000 + i) << i;
        EXPECT_EQ(EmuMapRead16(kMap1 + 64 * i), 0x1000 + 32 + i) << i;
    }
    NFldFlushTileTransfers();
    EXPECT_EQ(PriorityStripQueue.layer1Row.pending, 0);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(EmuMapRead16(kMap1 + ((0x7C0 + 2 * i) & 0x7FF)), 0x2000 + i) << i;
    for (uint32_t a : {kMap1 - 0x800, kMap2, 0x06010000u})
        for (uint32_t i = 0; i < 0x800; i += 2) ASSERT_EQ(EmuMapRead16(a + i), 0x5A5A) << std::hex << a + i;

    // In separate mode the layer-2 entries go to their own map; in combined mode they wait.
    PriorityStripQueue.layer2Row = {2, kMap2 + 0x10, 0};
    NFldFlushTileTransfers();
    EXPECT_EQ(PriorityStripQueue.layer2Row.pending, 2);
    FieldDisplayModes.separatePriorityMaps = 1;
    EmuMapWrite16(wram::kLayer3RowStrip, 0x4321);
    NFldFlushTileTransfers();
    EXPECT_EQ(PriorityStripQueue.layer2Row.pending, 0);
    EXPECT_EQ(EmuMapRead16(kMap2 + 0x10), 0x4321);
}

TEST_F(PriorityStripsTest, GameStripsGoToTheirWordAddressesAndRowsWaitForALayer2Column) {
    for (uint32_t i = 0; i < 0x100; ++i) EmuMapWrite16(0x0201D840 + 2 * i, 0x0100 + i);  // the six columns
    for (uint32_t i = 0; i < 64; ++i) {
        EmuMapWrite16(0x02020800 + 2 * i, 0x0A00 + i);
        EmuMapWrite16(0x02020880 + 2 * i, 0x0B00 + i);
        EmuMapWrite16(wram::kLayer3RowStrip + 2 * i, 0x0C00 + i);
    }
    const uint16_t words[] = {0x0400, 0x0401, 0x0800, 0x0801, 0x0C00, 0x0C01};  // 0x93..0xA1 by 6
    const uint32_t places[] = {0x02000093, 0x02000095, 0x02000099, 0x0200009B, 0x0200009F, 0x020000A1};
    for (int i = 0; i < 6; ++i) EmuMapWrite16(places[i], words[i]);
    EmuMapWrite16(0x02021C00, 0x1000);
    EmuMapWrite16(0x02021C02, 0x1400);
    EmuMapWrite16(0x0200009D, 0x1800);
    for (uint32_t s = 0; s < 6; ++s) State(s, 2);
    NFldFlushTileTransfers();
    // Columns of layers 1 and 2, and layer 3's column (its row waits behind it).
    for (uint32_t i = 0; i < 32; ++i) {
        ASSERT_EQ(EmuMapRead16(0x06000800 + 64 * i), 0x0100 + i);
        ASSERT_EQ(EmuMapRead16(0x06000802 + 64 * i), 0x0120 + i);
        ASSERT_EQ(EmuMapRead16(0x06001000 + 64 * i), 0x0140 + i);
        ASSERT_EQ(EmuMapRead16(0x06001802 + 64 * i), 0x01A0 + i);
    }
    const uint8_t afterFirst[6] = {2, 0, 2, 0, 2, 0};
    for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(EmuMapRead8(kStates + s), afterFirst[s]) << s;
    NFldFlushTileTransfers();
    for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(EmuMapRead8(kStates + s), 0) << s;
    EXPECT_EQ(EmuMapRead16(0x06002000 + 2 * 63), 0x0A00 + 63);
    EXPECT_EQ(EmuMapRead16(0x06002800), 0x0B00);
    EXPECT_EQ(EmuMapRead16(0x06003000 + 2 * 5), 0x0C05);

    // Separate mode: listed layer-3 strips are dropped, nothing copied.
    FieldDisplayModes.separatePriorityMaps = 1;
    EmuFill(0, 0x06001800, 0x1000);
    EmuFill(0, 0x06003000, 0x80);
    State(5, 2);
    NFldFlushTileTransfers();
    State(4, 2);
    NFldFlushTileTransfers();
    EXPECT_EQ(EmuMapRead8(kStates + 4), 0);
    EXPECT_EQ(EmuMapRead8(kStates + 5), 0);
    EXPECT_EQ(EmuMapRead16(0x06001802), 0);
    EXPECT_EQ(EmuMapRead16(0x06003000), 0);
}

// ---- whole rebuilds against the window model --------------------------------------------

struct Layout {
    uint8_t widthMask, heightMask, cx1, cy1, cx2, cy2;
};
constexpr Layout kLayouts[] = {
    {0xFF, 0x3F, 20, 10, 20, 10},  // aligned, away from the edges
    {0x3F, 0x1F, 2, 3, 2, 3},      // the window wraps around both map edges
    {0x0F, 0x0F, 9, 14, 9, 14},    // a map no bigger than the window
    {0x07, 0x07, 0, 0, 0, 0},      // a map smaller than the window: cells repeat
};

void PlaceWindows(const Layout& l) {
    EmuMapWrite8(kCentre[0], l.cx1), EmuMapWrite8(kCentre[0] + 1, l.cy1);
    EmuMapWrite8(kCentre[1], l.cx2), EmuMapWrite8(kCentre[1] + 1, l.cy2);
}

TEST_F(PriorityStripsTest, TheThreeRebuildsEqualTheWindowModel) {
    uint32_t seed = 1;
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(seed);
        FillRandomLayers(seed++, l.widthMask, l.heightMask);
        PlaceWindows(l);
        for (bool drop : {false, true}) {
            FieldDisplayModes.dropLayer2UnderEmpty = drop;
            // Every layer-2 metatile has a one-palette image, so each collision adds one entry.
            for (uint32_t m = 0; m < 256; ++m) EmuMapWrite32(wram::kOverlapImageTable + 4 * m, 0x40000000u | 0x210);
            std::vector<WindowCell> overlaps;
            const std::vector<uint16_t> expected = CombinedMap(drop, &overlaps);
            NFldRebuildCombinedPriorityMap();
            EXPECT_EQ(Read(wram::kLayer1RefreshCells, 1024), expected) << "combined, drop " << drop;
            // The list holds the first 32 collisions, at their layer-2 cells.
            std::vector<std::pair<uint16_t, uint16_t>> listed, modelled;
            for (uint32_t i = 0; i < 32; ++i)
                if (EmuMapRead16(wram::kOverlapSpriteList + 8 * i) != 0x8000)
                    listed.emplace_back(EmuMapRead16(wram::kOverlapSpriteList + 8 * i),
                                        EmuMapRead16(wram::kOverlapSpriteList + 8 * i + 2));
            for (const WindowCell& c : overlaps) modelled.emplace_back(16 * c.x, 16 * c.y);
            std::sort(modelled.begin(), modelled.end());
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed.size(), std::min<size_t>(32, modelled.size()));
            if (modelled.size() <= 32) {
                EXPECT_EQ(listed, modelled);
            }
        }
        // Separate maps with the layer-2 window elsewhere.
        Layout shifted = l;
        shifted.cx2 = static_cast<uint8_t>(l.cx2 + 5);
        shifted.cy2 = static_cast<uint8_t>(l.cy2 + 11);
        PlaceWindows(shifted);
        NFldRebuildSeparatePriorityMaps();
        EXPECT_EQ(Read(wram::kLayer1RefreshCells, 1024), SeparateMap(0)) << "separate, layer 1";
        EXPECT_EQ(Read(wram::kLayer3RowStrip, 1024), SeparateMap(1)) << "separate, layer 2";
        EmuFill(0x5A5A5A5A, kMap1, 0x800);
        NFldRebuildPriorityMapWithRowBelow();
        const std::vector<uint16_t> rowBelow = RowBelowMap();
        EXPECT_EQ(Read(wram::kLayer1RefreshCells, 1024), rowBelow) << "row below";
        EXPECT_EQ(Read(kMap1, 1024), rowBelow) << "row below reaches VRAM at once";
    }
}

// ---- whole-map copies --------------------------------------------------------------------

TEST_F(PriorityStripsTest, RebuildRequestsAreTakenOneAFrameAndTheCopiesWaitForAllOfThem) {
    FillRandomLayers(7, 0x3F, 0x3F);
    PlaceWindows({0x3F, 0x3F, 10, 10, 10, 10});
    for (uint32_t i = 0; i < 0x1800; i += 2) EmuMapWrite16(wram::kLayer3RowStrip - 0x1000 + i, 0x1000 + i);
    EmuMapWrite16(0x02000091, 0x0000);
    EmuMapWrite16(0x02000097, 0x0400);
    EmuMapWrite16(0x0200009D, 0x0800);
    const auto copied = [](uint32_t vram, uint32_t image) { return EmuMapRead16(vram + 0x7FE) == EmuMapRead16(image + 0x7FE); };

    // Layers 1 and 2 together: two frames, the copies in the second.
    EmuMapWrite8(0x0200055A, 1);
    EmuMapWrite8(0x0200055B, 2);
    NFldFlushBgTilemaps();
    EXPECT_EQ(EmuMapRead8(0x0200055A), 0);
    EXPECT_EQ(EmuMapRead8(0x0200055B), 2);
    EXPECT_EQ(wram::kLayerMapDirtyBits.Get(), 1);
    EXPECT_FALSE(copied(0x06000000, 0x0201D9C0));
    NFldFlushBgTilemaps();
    EXPECT_EQ(wram::kLayerMapDirtyBits.Get(), 0);
    EXPECT_TRUE(copied(0x06000000, 0x0201D9C0));
    EXPECT_TRUE(copied(0x06000800, 0x0201E1C0));
    EXPECT_EQ(Read(kMap1, 1024), CombinedMap(false, nullptr));

    // A request of 3 holds every copy, also of a layer already dirty.
    EmuFill(0, 0x06000000, 0x2000);
    EmuMapWrite8(0x0200055A, 3);
    EmuMapWrite8(0x0200055C, 1);
    NFldFlushBgTilemaps();
    NFldFlushBgTilemaps();
    EXPECT_EQ(wram::kLayerMapDirtyBits.Get(), 4);
    EXPECT_FALSE(copied(0x06001000, 0x0201E9C0));
    EmuMapWrite8(0x0200055A, 0);
    NFldFlushBgTilemaps();
    EXPECT_TRUE(copied(0x06001000, 0x0201E9C0));
    EXPECT_FALSE(copied(0x06000000, 0x0201D9C0)) << "layer 3 alone";

    // Separate mode copies both priority maps.
    FieldDisplayModes.separatePriorityMaps = 1;
    EmuMapWrite8(0x0200055B, 1);
    NFldFlushBgTilemaps();
    EXPECT_EQ(Read(kMap1, 1024), SeparateMap(0));
    EXPECT_EQ(Read(kMap2, 1024), SeparateMap(1));
}

// ---- tile animation ----------------------------------------------------------------------

TEST_F(PriorityStripsTest, TileAnimationsTakeTheirFrameOnAlternateCounterValues) {
    for (uint32_t i = 0; i < 0x4000; ++i) EmuMapWrite8(0x0200BF00 + i, static_cast<uint8_t>(i * 7));
    for (uint32_t i = 0; i < 0x2000; ++i) EmuMapWrite8(0x08123000 + i, static_cast<uint8_t>(i * 5 + 1));
    // Eight tile records: phase, speed, bank 0x92 (ROM 0x08120000), four frame addresses.
    for (uint32_t r = 0; r < 8; ++r) {
        const uint32_t rec = 0x02001069 + 13 * r;
        EmuMapWrite16(rec, 0x0100 * r);
        EmuMapWrite16(rec + 2, 0x0180);
        EmuMapWrite8(rec + 4, 0x92);
        for (uint32_t f = 0; f < 4; ++f) EmuMapWrite16(rec + 5 + 2 * f, 0x3000 + 0x400 * f + 0x80 * r);
    }
    // Layer-3 record: phase 0x0D00, speed 0x0100, 0x3000 bytes asked (more than fit), offsets.
    EmuMapWrite16(0x020010D1, 0x0D00);
    EmuMapWrite16(0x020010D3, 0x0100);
    EmuMapWrite16(0x020010D5, 0x3000);
    for (uint32_t f = 0; f < 8; ++f) EmuMapWrite16(0x020010D7 + 2 * f, 0x100 * f);
    EmuFill(0x77777777, 0x06005000, 0x4000);

    EmuMapWrite8(0x0200053B, 0x20);  // both kinds on
    EmuMapWrite8(0x02000045, 1);     // odd frame: layer 3
    NFldAnimateMapTiles();
    EXPECT_EQ(EmuMapRead16(0x020010D1), 0x0E00);
    // j = (0x0E00 >> 8) AND 0xE = 0xE: offset entry 7 (0x700); the copy stops at 0x06007FFF.
    EXPECT_EQ(EmuMapRead8(0x06006000), static_cast<uint8_t>(0x700 * 7));
    EXPECT_EQ(EmuMapRead8(0x06007FFF), static_cast<uint8_t>((0x700 + 0x1FFF) * 7));
    EXPECT_EQ(EmuMapRead8(0x06008000), 0x77);
    EXPECT_EQ(EmuMapRead8(0x06005000), 0x77) << "the tile records wait for an even frame";
    EXPECT_EQ(EmuMapRead16(0x02001069), 0);

    EmuMapWrite8(0x02000045, 2);  // even frame: the eight tile records
    NFldAnimateMapTiles();
    EXPECT_EQ(EmuMapRead16(0x020010D1), 0x0E00);
    for (uint32_t r = 0; r < 8; ++r) {
        const uint16_t phase = static_cast<uint16_t>(0x0100 * r + 0x0180);
        EXPECT_EQ(EmuMapRead16(0x02001069 + 13 * r), phase);
        const uint32_t frame = ((phase >> 8) & 6) / 2;
        const uint32_t source = 0x08120000 + 0x3000 + 0x400 * frame + 0x80 * r;
        for (uint32_t b : {0u, 127u})
            EXPECT_EQ(EmuMapRead8(0x06005000 + 128 * r + b), static_cast<uint8_t>((source - 0x08123000 + b) * 5 + 1))
                << r;
    }
    // No animation set: nothing at all.
    EmuMapWrite8(0x0200053B, 0);
    NFldAnimateMapTiles();
    EXPECT_EQ(EmuMapRead16(0x02001069), 0x0180);
    EmuMapWrite8(0x0200053B, 0x1F);  // tile animation only: an odd frame does nothing
    EmuMapWrite8(0x02000045, 3);
    NFldAnimateMapTiles();
    EXPECT_EQ(EmuMapRead16(0x020010D1), 0x0E00);
}

}  // namespace

}  // namespace priority_strips_test
