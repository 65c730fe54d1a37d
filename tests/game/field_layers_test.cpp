// The background layers: strip scheduling, the strip builders of the three layers, the
// whole-map refresh and the tile blocks, checked against a model of the transfers and of
// the map each layer should show.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../support/field_layer_model.h"
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace field_layers_test {

namespace {

using layermodel::R16;
using layermodel::R8;
using layermodel::W16;
using layermodel::W8;

constexpr uint32_t kRequests = 0x02000585;  // L1 row, L1 column, L2 row, L2 column, L3 row, L3 column
constexpr uint32_t kStates = 0x0200055A;
constexpr uint16_t kMapWords[3] = {0x0800, 0x0C00, 0x1000};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    static void Reset() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EmuResetCpuState();
        PendingReset();
        layermodel::g_marked = {};
        FldLayer3ImageOutstanding = 0;
        for (uint32_t k = 0; k < 3; ++k) W16(0x0200058B + 2 * k, kMapWords[k]);
    }
    void TearDown() override { PendingReset(); }

    // Random maps, quadrant tables and layer-3 attributes; masks as given.
    static void RandomLayers(std::mt19937& rng, uint8_t w, uint8_t h) {
        for (uint32_t a = 0x02010000; a < 0x0201D000; ++a) W8(a, rng());
        for (uint32_t i = 0; i < 64; ++i) W8(0x0201D000 + i, rng());
        for (uint32_t k = 0; k < 3; ++k) {
            W8(0x02000086 + 2 * k, w);
            W8(0x02000087 + 2 * k, h);
            W8(0x02000541 + 2 * k, rng());
            W8(0x02000542 + 2 * k, rng());
        }
    }
    static void SetSpeed(uint32_t k, uint32_t axis, int16_t speed) {
        W16(0x02000073 + 4 * k + 2 * axis, static_cast<uint16_t>(speed));
        W16(0x02000547 + 4 * k + 2 * axis, 0);
    }
    static void Frame() {
        layermodel::FlushBgTilemaps();
        layermodel::FlushTileTransfers();
    }
    static void FieldSteps() {
        FldUpdateLayerScroll();
        FldRefreshLayer1Tilemap();
        FldRefreshLayer2Tilemap();
        FldRefreshLayer3Tilemap();
        FldBuildPendingStrips();
    }
    static bool NothingPending() {
        for (uint32_t i = 0; i < 6; ++i)
            if (R8(kRequests + i) != 0) return false;
        for (uint32_t k = 0; k < 3; ++k)
            if (R8(kStates + k) != 0 || layermodel::g_marked[k]) return false;
        return true;
    }
    static void W32LayerPosition(uint32_t v) { EmuMapWrite32(0x0200006F, v); }  // layer 3, Y
    static void ShowWindows() {
        for (uint32_t k = 0; k < 3; ++k) layermodel::WriteVramMap(k, layermodel::ExpectedMap(k));
    }
};

// Hundreds of frames of random scrolling with refreshes (and held refreshes released later)
// started at random moments: whenever nothing is pending, every layer shows its window.
TEST_F(LayerTest, RandomScrollingAndRefreshesKeepEveryWindowExact) {
    struct Case {
        uint8_t w, h;
        unsigned seed;
    };
    for (const Case& c : {Case{0x0F, 0x0F, 1}, Case{0x3F, 0x3F, 2}, Case{0xFF, 0x3F, 3}, Case{0xFF, 0x0F, 4}}) {
        SCOPED_TRACE(c.seed);
        Reset();
        std::mt19937 rng(c.seed);
        RandomLayers(rng, c.w, c.h);
        ShowWindows();
        int checks = 0, refreshes = 0, heldFrames = 0;
        int refreshing = -1;  // the layer whose refresh is in flight
        for (int frame = 0; frame < 400; ++frame) {
            Frame();
            if (refreshing >= 0 && R8(kStates + refreshing) == 0 && !layermodel::g_marked[refreshing]) refreshing = -1;
            if (NothingPending()) {
                ++checks;
                for (uint32_t k = 0; k < 3; ++k) {
                    ASSERT_EQ(layermodel::VramMap(k), layermodel::ExpectedMap(k)) << "layer " << k + 1 << " frame " << frame;
                }
            }
            // Speeds up to a quarter cell a frame, either way; layer 3 holds still vertically
            // while its own refresh runs, since each half follows its live position.
            if (rng() % 8 == 0) {
                const uint32_t k = rng() % 3, axis = rng() % 2;
                if (!(k == 2 && axis == 1 && refreshing == 2))
                    SetSpeed(k, axis, static_cast<int16_t>(static_cast<int>(rng() % 0x801) - 0x400));
            }
            if (refreshing < 0 && rng() % 12 == 0) {
                refreshing = static_cast<int>(rng() % 3);
                if (refreshing == 2) SetSpeed(2, 1, 0);
                heldFrames = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % 4) : 0;
                W8(kStates + refreshing, heldFrames > 0 ? 5 : 4);
                ++refreshes;
            } else if (refreshing >= 0 && heldFrames > 0 && --heldFrames == 0) {
                W8(kStates + refreshing, 4);
            }
            FieldSteps();
        }
        EXPECT_GT(checks, 100);
        EXPECT_GT(refreshes, 10);
    }
}

// ---- scheduler --------------------------------------------------------------------------

TEST_F(LayerTest, SchedulerServesRequestsByPriority) {
    struct Case {
        const char* what;
        std::array<uint8_t, 6> before, after;  // L1 row, L1 col, L2 row, L2 col, L3 row, L3 col
    };
    const Case cases[] = {
        {"layer-3 row before its column", {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 2, 1}},
        {"layer-3 column when no row", {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}},
        {"layer-2 column holds the rows", {1, 1, 1, 1, 0, 0}, {1, 2, 1, 2, 0, 0}},
        {"both rows without the layer-2 column", {1, 0, 1, 0, 0, 0}, {2, 0, 2, 0, 0, 0}},
        {"built strips wait untouched", {2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2}},
        {"other values are left alone", {3, 0xFF, 0x80, 0, 7, 0}, {3, 0xFF, 0x80, 0, 7, 0}},
        {"everything at once: four strips", {1, 1, 1, 0, 1, 1}, {2, 2, 2, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 0; i < 6; ++i) W8(kRequests + i, c.before[i]);
        W16(0x02000093, 0xEEEE);
        FldBuildPendingStrips();
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(R8(kRequests + i), c.after[i]) << "byte " << i;
        EXPECT_EQ(R16(0x02000093) != 0xEEEE, c.before[1] == 1) << "the layer-1 column ran only when asked";
    }
}

// ---- layer 1 and 2 builders -------------------------------------------------------------

// Metatile m: quadrant q's word is 0x1000 q + m (layer 1) or 0x5000 + 0x100 q + m (layer 2, 0x40 each).
void NumberQuadrants() {
    for (uint32_t m = 0; m < 256; ++m)
        for (uint32_t q = 0; q < 4; ++q) {
            W16(0x0201C000 + 0x200 * q + 2 * m, 0x1000 * q + m);
            W16(0x0201C800 + 0x200 * q + 2 * m, 0x8000 | (q << 8) | m);
        }
}

TEST_F(LayerTest, ColumnBuilderTakesTheExposedSideAndWrapsItsOffset) {
    NumberQuadrants();
    W8(0x02000086, 0x3F);
    W8(0x02000087, 0x3F);
    W8(0x02000541, 3);
    W8(0x02000542, 0x0B);  // start row 4: offsets 0x10 .. 0x3C, then 0 .. 0x0C
    W16(0x02000073, 0xFFF0);  // X sum negative: column (3 - 7) & 0x3F = 0x3C
    for (uint32_t r = 0; r < 64; ++r) W8(0x02010000 + 256 * r + 0x3C, 0x80 + r);
    FldBuildLayer1Column();
    EXPECT_EQ(R16(0x02000093), 0x0800 | 24);  // (0x3C & 15) x 2 under the map's high byte
    EXPECT_EQ(R16(0x02000095), 0x0800 | 25);
    // Row 4 at offset 0x10; row 15 at 0x3C; row 16 wraps to offset 0; metatiles >= 128
    // come from the second half of each table.
    EXPECT_EQ(R16(0x0201D840 + 0x10), 0x84);
    EXPECT_EQ(R16(0x0201D840 + 0x12), 0x2084);
    EXPECT_EQ(R16(0x0201D880 + 0x10), 0x1084);
    EXPECT_EQ(R16(0x0201D880 + 0x12), 0x3084);
    EXPECT_EQ(R16(0x0201D840 + 0x3C), 0x8F);
    EXPECT_EQ(R16(0x0201D840 + 0x00), 0x90);
    EXPECT_EQ(R8(0x02020A00 + 0x0C), 0x93);  // the cell record: the last row, 19
    EXPECT_EQ(R8(0x0200002A), 0x3C);

    // A sum of exactly 0 builds the right column: (3 + 8) & 0x3F.
    W16(0x02000073, 0);
    FldBuildLayer1Column();
    EXPECT_EQ(R16(0x02000093), 0x0800 | 22);
}

TEST_F(LayerTest, RowBuildersFollowTheScrollSideAndWriteTheirDirection) {
    NumberQuadrants();
    for (uint32_t k = 0; k < 2; ++k) {
        W8(0x02000086 + 2 * k, 0x0F);  // a map 16 cells wide: each column once
        W8(0x02000087 + 2 * k, 0x3F);
        W8(0x02000541 + 2 * k, 6);     // start column (6 - 7) & 15 = 15: offsets 0x3C, then 0
        W8(0x02000542 + 2 * k, 20);
    }
    for (uint32_t c = 0; c < 16; ++c) {
        W8(0x02010000 + 256 * 13 + c, 0x10 + c);  // row 20 - 7
        W8(0x02010000 + 256 * 28 + c, 0x30 + c);  // row 20 + 8
        W8(0x02014000 + 256 * 13 + c, 0x50 + c);
        W8(0x02014000 + 256 * 28 + c, 0x70 + c);
    }
    struct Case {
        int16_t ySpeed;
        int flag;
        uint8_t l1First, l2First, direction;
        uint16_t vramRow;
    };
    for (const Case& c : {Case{-0x10, 0, 0x1F, 0x5F, 0x80, 13}, Case{0x10, 0, 0x3F, 0x7F, 0, 28},
                          Case{0, 0, 0x3F, 0x7F, 0, 28}, Case{-0x10, 1, 0x3F, 0x7F, 0, 28}}) {
        SCOPED_TRACE(c.ySpeed);
        W16(0x02000075, static_cast<uint16_t>(c.ySpeed));
        W16(0x02000079, static_cast<uint16_t>(c.ySpeed));
        W8(0x02021C08, 0x55);
        FldBuildLayer1Row(c.flag);
        FldBuildLayer2Row(c.flag);
        EXPECT_EQ(R16(0x02020800 + 0x3C), c.l1First);
        EXPECT_EQ(R16(0x02020800 + 0x3E), 0x1000 + c.l1First);
        EXPECT_EQ(R16(0x02020840 + 0x3C), 0x2000 + c.l1First);
        EXPECT_EQ(R16(0x02020800 + 0x00), c.l1First - 0x0F);  // column 0 follows at offset 0
        EXPECT_EQ(R16(0x02020880 + 0x3C), 0x8000 | c.l2First);
        EXPECT_EQ(R16(0x020208C0 + 0x3E), 0x8300 | c.l2First);
        EXPECT_EQ(R8(0x02020980 + 0x3C), c.l2First);
        EXPECT_EQ(R16(0x02021C00), 0x0800 + (c.vramRow & 15) * 64);
        EXPECT_EQ(R16(0x02021C02), 0x0C00 + (c.vramRow & 15) * 64);
        EXPECT_EQ(R8(0x02021C08), c.direction);
    }
    // The layer-2 column builder rewrites its direction byte every time.
    W8(0x02021C09, 0x55);
    W16(0x02000077, 0x8000);
    FldBuildLayer2Column();
    EXPECT_EQ(R8(0x02021C09), 0x80);
    W16(0x02000077, 0x0001);
    FldBuildLayer2Column();
    EXPECT_EQ(R8(0x02021C09), 0);
}

TEST_F(LayerTest, CellReadsLeaveTheDataBankAtZero) {
    W8(0x02000086, 0x3F);
    W8(0x02000087, 0x3F);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    FldBuildLayer1Row(1);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0);
}

// ---- layer 3 ----------------------------------------------------------------------------

TEST_F(LayerTest, Layer3WordsComposeGraphicFlipsAndAttribute) {
    struct Case {
        uint8_t cell, attribute;
        std::array<uint16_t, 4> words;  // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {0x00, 0x00, {0x8100, 0x8101, 0x8102, 0x8103}},
        {0x3F, 0x00, {0x81FC, 0x81FD, 0x81FE, 0x81FF}},                  // g = 63
        {0x45, 0x30, {0xB515, 0xB514, 0xB517, 0xB516}},                  // h: left and right swap
        {0x85, 0x00, {0x8916, 0x8917, 0x8914, 0x8915}},                  // v: top and bottom swap
        {0xC1, 0x70, {0xFD07, 0xFD06, 0xFD05, 0xFD04}},                  // both flips
        {0x02, 0x8F, {0x8108, 0x8109, 0x810A, 0x810B}},                  // only bits 4-6 count
    };
    W8(0x0200008A, 0x3F);
    W8(0x0200008B, 0x3F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        W8(0x0201D000 + (c.cell & 0x3F), c.attribute);
        W8(0x02018000 + 256 * 3 + 9, c.cell);
        W8(0x0200002A, 9);
        W8(0x0200002B, 3);
        emu::Put<16>(emu::kY, 0x3C);
        FldComposeLayer3Row();
        EXPECT_EQ(R16(0x0201E9C0 + 0x3C), c.words[0]);
        EXPECT_EQ(R16(0x0201E9C0 + 0x3E), c.words[1]);
        EXPECT_EQ(R16(0x0201EA00 + 0x3C), c.words[2]);
        EXPECT_EQ(R16(0x0201EA00 + 0x3E), c.words[3]);
        EXPECT_EQ(layermodel::CellWords(2, c.cell), c.words);  // the model agrees
    }
}

TEST_F(LayerTest, Layer3OffsetsWrapWithinTheirTileRow) {
    W8(0x0200008A, 0x3F);
    W8(0x0200008B, 0x3F);
    W8(0x02018000 + 256 * 2 + 0, 1);
    W8(0x02018000 + 256 * 2 + 1, 2);
    for (uint16_t start : {uint16_t{0x3C}, uint16_t{0x7BC}}) {
        W8(0x0200002A, 0);
        W8(0x0200002B, 2);
        emu::Put<16>(emu::kY, start);
        FldComposeLayer3Row();
        EXPECT_EQ(R16(0x0201E9C0 + start), 0x8104);
        EXPECT_EQ(R16(0x0201E9C0 + (start & ~0x3Fu)), 0x8108) << "the second cell at the row's start";
    }
    // The column builder: offset 0x3C wraps to 0.
    W8(0x02000545, 0);
    W8(0x02000546, 22);  // start row 15
    for (uint32_t r = 0; r < 64; ++r) W8(0x02018000 + 256 * r + 8, r & 0x3F);
    FldBuildLayer3Column();
    EXPECT_EQ(R16(0x0201D940 + 0x3C), 0x8100 + 4 * 15);
    EXPECT_EQ(R16(0x0201D940 + 0x00), 0x8100 + 4 * 16);
    EXPECT_EQ(R16(0x0201D980 + 0x02), 0x8100 + 4 * 16 + 3);
    EXPECT_EQ(R16(0x0200009F), 0x1000 | 16);
}

// ---- refreshes --------------------------------------------------------------------------

TEST_F(LayerTest, RefreshStatesStepHoldAndShareTheSnapshot) {
    std::mt19937 rng(7);
    RandomLayers(rng, 0x3F, 0x3F);
    // Held: nothing written.
    W8(kStates, 5);
    FldRefreshLayer1Tilemap();
    EXPECT_EQ(R8(kStates), 5);
    EXPECT_EQ(R16(0x0201D9C0), 0);
    EXPECT_EQ(R8(0x02021C04), 0);
    // Both layers asked in one frame take one snapshot; a later layer-1 start replaces the
    // snapshot that layer 2's second half then uses.
    W8(kStates, 4);
    W8(kStates + 1, 4);
    FldRefreshLayer1Tilemap();
    FldRefreshLayer2Tilemap();
    EXPECT_EQ(R8(kStates), 3);
    EXPECT_EQ(R8(kStates + 1), 3);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(R8(0x02021C04 + i), R8(0x02000541 + i));
    const uint8_t oldY2 = R8(0x02000544);
    W8(0x02000544, oldY2 + 3);
    W8(kStates, 4);
    FldRefreshLayer1Tilemap();
    EXPECT_EQ(R8(0x02021C07), static_cast<uint8_t>(oldY2 + 3));
    // A state of 6 or more counts as the second half and ends held at 5.
    W8(kStates + 1, 6);
    FldRefreshLayer2Tilemap();
    EXPECT_EQ(R8(kStates + 1), 5);
    FldRefreshLayer2Tilemap();
    EXPECT_EQ(R8(kStates + 1), 5);
}

// Two runs build the whole window; the rows wrap at 2 KB of the image (row block 15, then 0).
TEST_F(LayerTest, TwoRefreshRunsBuildTheWholeWindowOfEachLayer) {
    std::mt19937 rng(11);
    RandomLayers(rng, 0xFF, 0x3F);
    for (uint32_t k = 0; k < 3; ++k) {
        W8(0x02000542 + 2 * k, 0x10 + 7 + 15);  // first row (r & 15) = 15
        W8(kStates + k, 4);
    }
    FldRefreshLayer1Tilemap();
    FldRefreshLayer2Tilemap();
    FldRefreshLayer3Tilemap();
    FldRefreshLayer1Tilemap();
    FldRefreshLayer2Tilemap();
    FldRefreshLayer3Tilemap();
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(R8(kStates + k), 2);
    EXPECT_EQ(R16(0x02000091), 0x0800);
    EXPECT_EQ(R16(0x02000097), 0x0C00);
    EXPECT_EQ(R16(0x0200009D), 0x1000);
    for (int i = 0; i < 3; ++i) Frame();
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(layermodel::VramMap(k), layermodel::ExpectedMap(k)) << "layer " << k + 1;
}

// The layer-3 row strip lives in the first 128 bytes of the layer-3 image and shares its
// VRAM word: a row asked during the refresh waits until the image has been copied, but not
// for a refresh held at 5.
TEST_F(LayerTest, Layer3RowWaitsForTheRefreshImage) {
    std::mt19937 rng(5);
    RandomLayers(rng, 0x3F, 0x3F);
    for (uint32_t y : {0x21u, 0x27u}) {  // the new bottom row in image row block 10, and 0
        SCOPED_TRACE(y);
        W8(0x02000546, y);
        ShowWindows();
        // Scrolling down, one crossing in the refresh's first frame.
        W32LayerPosition(0x0FF0);
        SetSpeed(2, 1, 0x20);
        W8(kStates + 2, 4);
        FieldSteps();
        EXPECT_EQ(R8(kRequests + 4), 1) << "held while the image is built";
        EXPECT_EQ(R8(0x02000546), y + 1);
        SetSpeed(2, 1, 0);
        for (int f = 0; f < 4; ++f) {
            Frame();
            FieldSteps();
        }
        Frame();
        EXPECT_TRUE(NothingPending());
        EXPECT_EQ(layermodel::VramMap(2), layermodel::ExpectedMap(2));
        for (uint32_t a = 0x06002800; a < 0x06003000; a += 2) ASSERT_EQ(R16(a), 0) << "beyond the map";
    }
    // A layer-1 refresh held at 5 keeps the marked layer-3 image (and the row) waiting.
    W8(kStates + 2, 4);
    FieldSteps();
    FieldSteps();
    W8(kStates, 5);
    Frame();
    EXPECT_TRUE(layermodel::g_marked[2]);
    W8(kRequests + 4, 1);
    FldBuildPendingStrips();
    EXPECT_EQ(R8(kRequests + 4), 1);
    W8(kStates, 0);
    Frame();
    FldBuildPendingStrips();
    EXPECT_EQ(R8(kRequests + 4), 2);
    // A layer-3 refresh held at 5 builds nothing into the image: the row does not wait.
    Frame();
    W8(kStates + 2, 5);
    W8(kRequests + 4, 1);
    FldBuildPendingStrips();
    EXPECT_EQ(R8(kRequests + 4), 2) << "held refresh";
}

// ---- tile blocks ------------------------------------------------------------------------

void PlantBlock(uint32_t at, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) W8(at + i, bytes[i]);
    W16(0x0200008C, at & 0xFFFF);
    W8(0x0200008E, 0x7E);  // bank 0x7E: work RAM's first 64 KB
}

TEST_F(LayerTest, TileBlockWritesRowsIntoTheChosenLayer) {
    PlantBlock(0x02003000, {2, 2, 0x10, 0x11, 0x20, 0x21});
    W8(0x0200008F, 5);
    W8(0x02000090, 7);
    W16(0x0200002A, 0x4000);
    emu::Put<16>(emu::kA, 0x1234);
    FldPutTileBlock();
    EXPECT_EQ(R8(0x02014705), 0x10);
    EXPECT_EQ(R8(0x02014706), 0x11);
    EXPECT_EQ(R8(0x02014805), 0x20);
    EXPECT_EQ(R8(0x02014806), 0x21);
    EXPECT_EQ(R16(0x0200002A), 0x0705);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    // Past column 255: on at column 0 of the same row (layer 1 here).
    PlantBlock(0x02003000, {3, 1, 1, 2, 3});
    W8(0x0200008F, 0xFE);
    W8(0x02000090, 9);
    W16(0x0200002A, 0x0000);
    FldPutTileBlock();
    EXPECT_EQ(R8(0x020109FE), 1);
    EXPECT_EQ(R8(0x020109FF), 2);
    EXPECT_EQ(R8(0x02010900), 3);
    EXPECT_EQ(R8(0x02010A00), 0);
}

TEST_F(LayerTest, TileBlockOfNoSizeWritesNothingAndMap280IsFixedFirst) {
    for (const std::vector<uint8_t>& block : {std::vector<uint8_t>{0, 4}, std::vector<uint8_t>{4, 0}}) {
        std::memset(EmuMemory::WorkRam() + 0x10000, 0xAA, 0x10000);
        PlantBlock(0x02003000, block);
        W8(0x0200008F, 3);
        W8(0x02000090, 3);
        W16(0x0200002A, 0x8000);
        FldPutTileBlock();
        for (uint32_t a = 0x02010000; a < 0x02020000; ++a)
            if (R8(a) != 0xAA) FAIL() << std::hex << a;
        EXPECT_EQ(R16(0x0200002A), 0x0303);
    }
    // Map 280: its fixed cells are rewritten before the block, so a block over one wins.
    W16(0x02000082, 280);
    PlantBlock(0x02003000, {1, 1, 0x77});
    W8(0x0200008F, 53);
    W8(0x02000090, 109 & 0x3F);
    W16(0x0200002A, 0x4000);  // layer 2 row 45 + 0x40 = layer 1 row 109
    W8(0x02010000 + 256 * 110 + 53, 0);
    FldPutTileBlock();
    EXPECT_EQ(R8(0x02010000 + 256 * 110 + 53), 1) << "the fixed cell was rewritten";
    EXPECT_EQ(R8(0x02010000 + 256 * 109 + 53), 0x77);
}

}  // namespace

}  // namespace field_layers_test
