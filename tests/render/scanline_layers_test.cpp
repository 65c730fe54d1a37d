// Scanline layers and floor lines on hand-set I/O, line tables and floor lines: runs,
// priorities, modes and forced blank as tables of cases; floor-line edges and seams
// against values computed here; one floor frame read back.
#include "render/scanline_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bridges/scene_floor.h"
#include "common/pending_call.h"
#include "effect_test_support.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "render/field_sprites.h"
#include "render/mosaic.h"
#include "render/texture_slots.h"

namespace scanline_layers_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr uint32_t kIo = 0x04000000;
constexpr int kTagSlot = 30;
constexpr int kOtherSlot = 31;

// Tags every screen base block with one texture slot (-1: untagged).
void TagAllBlocks(int slot) {
    for (int block = 0; block < 32; ++block) GfxSetObjBlockTag(block * 1024, slot);
}

struct Draw {
    int slot, y, height;
    float u, v;
    bool operator==(const Draw&) const = default;
};
std::vector<Draw> g_draws;
void Record(int slot, int y, int height, float u, float v) { g_draws.push_back({slot, y, height, u, v}); }

EmuFloorLine* FloorTable() { return reinterpret_cast<EmuFloorLine*>(EmuHostPtr(EmuFloorLinesAddress())); }

class ScanlineLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        g_draws.clear();
        EmuInitLineTables();
        for (uint32_t a = 0; a < 0x60; a += 2) EmuMapWrite16(kIo + a, 0);
        for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) FloorTable()[k] = {256, 0, 0, 256, 0, 0};
        // A 64 x 64 picture stands for every screen base block; a second one lets a test
        // tell which block a background asked for.
        for (int slot : {kTagSlot, kOtherSlot}) {
            GfxReleaseTextureSlot(slot);
            GfxCreateBlankSlot(slot, 64, 64);
        }
        TagAllBlocks(kTagSlot);
    }
    void TearDown() override {
        TagAllBlocks(-1);
        for (int slot : {kTagSlot, kOtherSlot}) GfxReleaseTextureSlot(slot);
        PendingReset();
    }

    static void ScrollByte(int line, int offset, int value) {
        EmuMapWrite8(EmuLineTables.scrollBuffer + line * EmuLineTables.recordSize + offset, value);
    }
    static void FillScrollTable() {
        EmuLineTables.scrollPresent = 1;
        for (int k = 0; k < 160; ++k)
            for (int b = 0; b < EmuLineTables.recordSize; ++b) ScrollByte(k, b, EmuMapRead8(kIo + 8 + b));
    }
    static void FillDispcntTable(int from, int to, uint16_t value) {
        EmuLineTables.dispcntPresent = 1;
        for (int k = from; k < to; ++k) EmuMapWrite16(EmuLineTables.dispcntBuffer + 2 * k, value);
    }
    static std::pair<int, int> Range() {
        int lo = 0, hi = 0;
        GfxGetFloorLineRange(&lo, &hi);
        return {lo, hi};
    }
    static int ValidLines() {
        int n = 0;
        for (int i = 0; i < kFloorLineCount; ++i) n += GfxGetFloorLines()[i].valid;
        return n;
    }
    static constexpr FloorPictureInfo kFloor{77, 64, 32};
};

TEST_F(ScanlineLayersTest, WithoutLineTablesOneRunDrawsBothBackgroundsInPriorityOrder) {
    EmuMapWrite16(kIo, 0x0300);           // backgrounds 0 and 1 on, mode 0
    EmuMapWrite16(kIo + 8, 0x0101);       // BG0: priority 1, screen base 1
    EmuMapWrite16(kIo + 0xA, 0x0200);     // BG1: priority 0, screen base 2
    EmuMapWrite16(kIo + 0x10, 300);       // BG0 horizontal scroll: u = 600 mod 64
    EmuMapWrite16(kIo + 0x12, 0x1FF);     // BG0 vertical scroll, bits 0-7: v = 510 mod 64
    EmuMapWrite16(kIo + 0x14, 0x3FF);     // BG1: bits 0-8 = 511 -> 1022 mod 64
    // The screen base block of each background selects its tag.
    GfxSetObjBlockTag(2 * 1024, kOtherSlot);
    GfxRunScanlineLayers(&kFloor, Record);
    EXPECT_EQ(g_draws, (std::vector<Draw>{{kOtherSlot, 0, 320, 62, 0}, {kTagSlot, 0, 320, 24, 62}}));
    EXPECT_EQ(ValidLines(), 0);  // mode 0: no floor
    EXPECT_EQ(Range(), (std::pair{320, 0}));
}

struct RunCase {
    const char* name;
    uint16_t dispcnt;         // I/O display control
    int splitLine;            // -1: no change
    int changedRecordByte;    // scroll-table byte changed from splitLine (-1: display control changes)
    std::vector<int> heights; // heights of background 0's quads, one per run
    int validLines;           // floor lines built
};

class ScanlineRunTest : public ScanlineLayersTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ScanlineRunTest, SplitsRunsAndBuildsTheFloor) {
    const RunCase& c = GetParam();
    EmuMapWrite16(kIo, c.dispcnt);
    EmuMapWrite16(kIo + 0xC, 0x0001);  // BG2 priority 1
    FillScrollTable();
    FillDispcntTable(0, 160, c.dispcnt);
    if (c.splitLine >= 0) {
        if (c.changedRecordByte < 0)
            FillDispcntTable(c.splitLine, 160, c.dispcnt ^ 0x1000);  // sprites on
        else
            for (int k = c.splitLine; k < 160; ++k) ScrollByte(k, c.changedRecordByte, 0x03);
    }
    GfxRunScanlineLayers(&kFloor, Record);
    // Only background 0 is on: one quad per run, at y 0 with the run's height.
    std::vector<int> heights;
    for (const Draw& d : g_draws) {
        EXPECT_EQ(d.y, 0);
        heights.push_back(d.height);
    }
    EXPECT_EQ(heights, c.heights);
    EXPECT_EQ(ValidLines(), c.validLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanlineRunTest,
    ::testing::Values(
        // The display control changes at line 80: runs 0..79 and 80..159, both floors built.
        RunCase{"dispcnt_split", 0x0501, 80, -1, {160, 160}, 320},
        // BG2's priority (record byte 4) changes at line 50.
        RunCase{"bg2_priority_split", 0x0501, 50, 4, {100, 220}, 320},
        // BG3's priority (record byte 6) changes at line 120.
        RunCase{"bg3_priority_split", 0x0D02, 120, 6, {240, 80}, 320},
        // A scroll value (record byte 8) changes: no new run.
        RunCase{"scroll_change_no_split", 0x0501, 50, 8, {320}, 320},
        // Mode 0 with both affine bits: no floor; mode 1 with only BG3's bit: no floor.
        RunCase{"mode0_no_floor", 0x0D00 | 0x0100, -1, -1, {320}, 0},
        RunCase{"mode1_bg3_only", 0x0901, -1, -1, {320}, 0},
        // Mode 1 with both bits: background 2 becomes floor lines; mode 2 with only BG3.
        RunCase{"mode1_both", 0x0D01, -1, -1, {320}, 320},
        RunCase{"mode2_bg3", 0x0902, -1, -1, {320}, 320}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(ScanlineLayersTest, EqualPrioritiesTakeConsecutivePlacesBackgroundZeroFirst) {
    EmuMapWrite16(kIo, 0x0300);
    EmuMapWrite16(kIo + 8, 0x0502);    // BG0 priority 2, base 5
    EmuMapWrite16(kIo + 0xA, 0x0602);  // BG1 priority 2, base 6
    GfxSetObjBlockTag(5 * 1024, kTagSlot);
    GfxSetObjBlockTag(6 * 1024, kOtherSlot);
    GfxRunScanlineLayers(&kFloor, Record);
    ASSERT_EQ(g_draws.size(), 2u);
    EXPECT_EQ(g_draws[0].slot, kTagSlot);    // block 5: background 0
    EXPECT_EQ(g_draws[1].slot, kOtherSlot);  // block 6: background 1
}

TEST_F(ScanlineLayersTest, TagsWithoutAPictureOrNoTagDrawNothing) {
    EmuMapWrite16(kIo, 0x0300);
    TagAllBlocks(-1);
    GfxRunScanlineLayers(&kFloor, Record);
    EXPECT_TRUE(g_draws.empty());
    GfxReleaseTextureSlot(kTagSlot);  // the tagged slot has no pixels (and width 0 after a blank)
    TextureSlot* s = GfxGetTextureSlot(kTagSlot);
    s->width = 0;
    TagAllBlocks(kTagSlot);
    GfxRunScanlineLayers(&kFloor, Record);
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(ScanlineLayersTest, ForcedBlankKeepsLastFramesLines) {
    EmuMapWrite16(kIo, 0x0401);
    GfxRunScanlineLayers(&kFloor, Record);
    ASSERT_EQ(ValidLines(), 320);
    EmuMapWrite16(kIo, 0x0481);  // forced blank
    FloorTable()[0].pa = 999;
    GfxRunScanlineLayers(&kFloor, Record);
    EXPECT_EQ(ValidLines(), 320);
    EXPECT_EQ(Range(), (std::pair{0, 320}));
    EXPECT_FLOAT_EQ(GfxGetFloorLines()[0].top[2], 480.0f / 64);  // A was 1.0 when built
    EXPECT_TRUE(g_draws.empty());
}

// The edges and seams of every line, computed here from the floor lines.
TEST_F(ScanlineLayersTest, FloorLineEdgesAndSeamsFollowThePerLineFactors) {
    for (uint32_t k = 0; k < 160; ++k)
        FloorTable()[k] = {int16_t(64 + k), int16_t(3 - int(k)), int16_t(5), int16_t(16 + k % 7),
                           int32_t(1000 * k), int32_t(k < 40 ? 0 : 256 * k)};
    EmuMapWrite16(kIo, 0x0401);
    GfxRunScanlineLayers(&kFloor, Record);
    const float W = 64, H = 32;
    std::vector<std::array<float, 4>> top(320);
    float yRun = 0, yPrev = 0;
    for (int i = 0; i < 320; ++i) {
        const EmuFloorLine& l = FloorTable()[i / 2];
        const float A = l.pa / 256.0f, B = l.pb / 256.0f, C = l.pc / 256.0f, D = l.pd / 256.0f;
        const float X = l.x * 2 / 256.0f, yTable = l.y * 2 / 256.0f;
        if (yTable != yPrev) yRun = yTable;
        yPrev = yTable;
        const float u0 = (X + i * B) / W;
        top[i] = {u0, yRun / H, (u0 * W + 480 * A) / W, (yRun + 480 * C) / H};
        yRun += D;
    }
    const FloorLine* lines = GfxGetFloorLines();
    for (int i = 0; i < 320; ++i) {
        ASSERT_EQ(lines[i].valid, 1);
        EXPECT_EQ(lines[i].texture, 77);
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(lines[i].top[c], top[i][c], 1e-3) << "line " << i << " value " << c;
        std::array<float, 4> bottom = top[i];
        if (i < 319 && top[i][0] * top[i][0] - top[i + 1][0] * top[i + 1][0] < 1) bottom = top[i + 1];
        if (i == 319 && top[i][0] * top[i][0] - top[i - 1][0] * top[i - 1][0] < 1)
            for (int c = 0; c < 4; ++c) bottom[c] = 2 * top[i][c] - top[i - 1][c];
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(lines[i].bottom[c], bottom[c], 1e-3) << "line " << i << " value " << c;
    }
    // Line 0 has u0 = 0 and line 1 a larger u0: a seam; a line whose u0 squared falls by
    // a whole unit or more against the next keeps its own bottom edge.
    EXPECT_EQ(lines[0].bottom[0], lines[1].top[0]);
}

TEST_F(ScanlineLayersTest, BuildClampsItsRangeAndAnUnloadedFloorDrawsNothing) {
    GfxDestroyMode7Floor();
    GfxRunScanlineLayers(nullptr, Record);     // mode 0: records cleared, range empty
    EXPECT_EQ(Range(), (std::pair{320, 0}));
    GfxBuildFloorLines(2, 0, -50, 480, 1000);  // no floor object: only the range widens
    EXPECT_EQ(Range(), (std::pair{0, 320}));
    EXPECT_EQ(ValidLines(), 0);

    EmuMapWrite16(kIo, 0x0401);
    const FloorPictureInfo unloaded{0, 0, 0};
    GfxRunScanlineLayers(&unloaded, Record);
    EXPECT_EQ(ValidLines(), 0);
    EXPECT_EQ(Range(), (std::pair{0, 320}));

    GfxRunScanlineLayers(nullptr, Record);  // reset the records
    GfxCreateMode7Floor();                   // a holder without a picture
    GfxBuildFloorLines(2, 0, 300, 480, 5000);
    EXPECT_EQ(ValidLines(), 0);
    EXPECT_EQ(Range(), (std::pair{0, 320}));
    GfxDestroyMode7Floor();
}

TEST_F(ScanlineLayersTest, FloorFrameIsDrawnLineByLine) {
    ASSERT_TRUE(render_test::Open());
    render_test::DataFolder folder;
    effect_test::Place(folder, "halves_rgb.png", "Graphic/Opening/op_snow_field.png");
    GfxCreateMode7Floor();
    GfxLoadMode7FloorTexture("Graphic/Opening/op_snow_field.png");
    ASSERT_NE(GfxGetMode7FloorTexture(), 0);
    // A = 1/8: a line spans 60 texels, u < 0.5 (red) left of x 256. Lines 0..79 sample
    // v from 0; the rest start from the middle of the picture's height.
    for (uint32_t k = 0; k < 160; ++k) FloorTable()[k] = {32, 0, 0, 0, 0, int32_t(k < 80 ? 0 : 2048)};
    EmuMapWrite16(kIo, 0x0401);
    GfxSetMode7FloorEnabled(1);
    EXPECT_EQ(GfxIsMode7FloorEnabled(), 1);
    render_test::BeginScene(0, 1, 0);
    GfxDrawScanlineLayers();
    GfxDrawFloorLines();
    EXPECT_TRUE(Near(Pixel(100, 10), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(400, 10), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(100, 300), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(400, 200), Rgb{0, 0, 255}));
    GfxSetMode7FloorEnabled(0);
    GfxDestroyMode7Floor();
}

}  // namespace

}  // namespace scanline_layers_test
