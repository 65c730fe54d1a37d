// Field layer passes drawn from the atlas into a real X window and read back with
// glReadPixels: priority split, scroll, masks, waves, the layer-2 blends, overlays, the
// tiled picture, and tints over exactly their pass's pixels.
#include "render/layer_pass.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/field_picture.h"
#include "render/texture_slots.h"
#include "render_test_support.h"
#include "support/test_paths.h"

namespace layer_pass_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;
namespace fs = std::filesystem;

// Colour of palette p, index k in the map fixture's colour table.
Rgb Colour(int p, int k) { return {k, (40 * p + k) % 256, 255 - k}; }

// The palette sits in the top four bits, so Entry(2, 2) is 0x2002; a tile number must stay below
// 4096 to keep out of them.
uint16_t Entry(int tile, int palette) { return static_cast<uint16_t>(tile | (palette << 12)); }

// Writes the four quadrants of a metatile, quadrant 0 being the top left. Each quadrant has its
// own table of 256 entries, two bytes each for tiles and one for priorities, and codes from 256
// use a second set. For code 258, quadrant 1, the entry goes to 0x0201C800 + 512 + 4 = 0x0201CA04
// and the priority to 0x02020400 + 256 + 2 = 0x02020502.
void SetMetatile(int code, std::array<uint16_t, 4> e, std::array<int, 4> prio = {0, 0, 0, 0}) {
    const uint32_t base = code < 256 ? 0x0201C000 : 0x0201C800;
    const uint32_t pbase = code < 256 ? 0x02020000 : 0x02020400;
    for (int q = 0; q < 4; ++q) {
        EmuMapWrite16(base + q * 512 + (code & 255) * 2, e[q]);
        EmuMapWrite8(pbase + q * 256 + (code & 255), prio[q]);
    }
}
// One colour for the whole metatile: solid tile `tile` through palette p.
void SolidMetatile(int code, int tile, int p, std::array<int, 4> prio = {0, 0, 0, 0}) {
    SetMetatile(code, {Entry(tile, p), Entry(tile, p), Entry(tile, p), Entry(tile, p)}, prio);
}
// A cell is a single byte in rows of 256, so it cannot hold a code above 255: on layer 1 a cell of
// 2 means metatile 256 + 2.
void SetCell(int layer, int col, int row, int value) {
    static constexpr uint32_t kMaps[3] = {0x02010000, 0x02014000, 0x02018000};
    EmuMapWrite8(kMaps[layer] + row * 256 + col, value);
}
// Several maps used here are above 255, so both bytes matter: 336 is 0x150, stored as 0x50 and
// 0x01.
void SetMap(int map) {
    EmuMapWrite8(0x02000082, map & 0xFF);
    EmuMapWrite8(0x02000083, map >> 8);
}

class LayerPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        // The three ranges cover what the tests poke: scroll, map number and effect bytes below
        // 0x800, the counter at 0x10E9, and the cell maps and metatile tables from 0x10000. This
        // has to come before the writes of 31 below, which lie in the first range.
        std::memset(EmuMemory::WorkRam(), 0, 0x800);
        std::memset(EmuMemory::WorkRam() + 0x1000, 0, 0x200);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0, 0x10C00);
        EmuMapWrite16(0x0400000E, 1);
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        for (int m : {0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B}) EmuMapWrite8(0x02000000 + m, 31);
        const std::string name = "field/map/map001.bin.gz";
        render_test::WriteFile(data_.Path(name),
                               render_test::ReadFile(fs::path(QX7_TEST_DATA) / "fieldmaps" / "map_plain.bin.gz"));
        GfxSetTextureSlotName(146, name.c_str(), kSlotKindFieldMap);
        GfxLoadTextureSlot(146);
        // SolidTile writes straight into this memory, so a failed load has to stop the test here.
        ASSERT_NE(GfxGetTextureSlot(146)->pixels, nullptr);
        // Tiles 1..6 solid, of index 10 x tile (tile 5: index 50, ...).
        for (int t = 1; t <= 6; ++t) SolidTile(t, 10 * t + 1);
        // Layer 1 treats cells of 0 as empty only while the first pixel of set-1 metatile
        // 0's top-left tile (tile 0 here) has a low nibble of 0.
        SolidTile(0, 32);
        GfxResetColorEffects();
        GfxFixedColourTint().on = false;
        EmuScreenMode = 1;
        SetMap(1);
        render_test::BeginScene(0, 0, 0);
    }
    void TearDown() override {
        GfxResetColorEffects();
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0, 0x10C00);
        std::memset(EmuMemory::WorkRam(), 0, 0x800);
        SetMap(0);
    }
    // The atlas is 512 pixels wide, 32 tiles of 16 a row, and its indices follow a 1024-byte
    // palette. Tile 37 is in row 1, column 5, so it starts at index 16 * 512 + 80 = 8272. Only the
    // slot's pixels change, so the tests call this before Frame().
    static void SolidTile(int t, int index) {
        uint8_t* idx = GfxGetTextureSlot(146)->pixels + 1024;
        for (int y = 0; y < 16; ++y) std::memset(idx + size_t((t / 32) * 16 + y) * 512 + (t % 32) * 16, index, 16);
    }
    // Composes the atlas for this frame and resets the depths.
    static void Frame() {
        GfxCreateBgTextures();
        GfxUpdateFieldBgTextures();
        // Starting the depths over makes the next pass take record 0 and depth 250, which the
        // tests read back.
        GfxResetLayerDepths(250, 200);
        render_test::BeginScene(0, 0, 0);
    }
    render_test::DataFolder data_;
};

TEST_F(LayerPassTest, PrioritySplitByQuadrant) {
    SolidMetatile(1, 1, 1, {1, 1, 1, 1});
    SolidMetatile(2, 2, 2, {1, 0, 0, 0});
    SetCell(0, 0, 2, 2);  // the first drawn row is map row 1 at y = -32; row 2 at y = 0
    SetCell(0, 0, 3, 1);
    Frame();
    LayerPassVertices v{};
    // A quad is 6 vertices, and neighbouring quadrants of equal priority are merged. Unmerged, the
    // three low quadrants of metatile 2 would give 18 vertices instead of 12.
    EXPECT_EQ(GfxBuildLayerPassVertices(0, 0, -1, -1, 240, 0, 0, v), 12)
        << "pass 0: metatile 1 skipped; metatile 2 as a 16 x 16 top-right and a 32 x 16 bottom";
    EXPECT_EQ(GfxBuildLayerPassVertices(0, 1, -1, -1, 240, 0, 0, v), 12)
        << "pass 1: metatile 1 as one 32 x 32, metatile 2 its top-left 16 x 16";

    // The counter adds up over draws, so it is cleared right before the draw being measured.
    GfxResetLayerPassDrawCalls();
    GfxDrawBgLayer(0, 0);
    EXPECT_EQ(GfxLayerPassDrawCalls(), 1) << "one draw call for the pass";
    EXPECT_TRUE(Near(Pixel(5, 40), {0, 0, 0})) << "metatile 1 is high priority";
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 0})) << "top-left of metatile 2 is high";
    // Tile 2 was filled with index 10 * 2 + 1 = 21, and palette 2 turns that into {21, 101, 234}.
    EXPECT_TRUE(Near(Pixel(20, 5), Colour(2, 21)));
    EXPECT_TRUE(Near(Pixel(5, 20), Colour(2, 21)));
    GfxDrawBgLayer(0, 1);
    EXPECT_TRUE(Near(Pixel(5, 40), Colour(1, 11)));
    EXPECT_TRUE(Near(Pixel(5, 5), Colour(2, 21)));
    const LayerDepthTable& t = GfxGetLayerDepthTable();
    // Record 0 belongs to the first draw after Frame(), which is pass 0; its count is in vertices.
    EXPECT_EQ(t.records[0].drawn, 12);
    EXPECT_EQ(t.records[0].depth, 250);
}

TEST_F(LayerPassTest, ScrollPlacesTheFirstRowAndColumn) {
    SolidMetatile(3, 3, 0);
    SetCell(1, 1, 2, 3);  // map row 2, column 1
    // Scroll is in units of half a screen pixel and a cell is 16 of them: 17 is one row and 1 left
    // over, so the usual -32 becomes -32 - 2 * 1 = -34, and 21 is one column and 5 left over,
    // giving -10.
    EmuMapWrite16(0x02000068, 17);  // Y = 17: first drawn row 2 at y = -34
    EmuMapWrite16(0x02000064, 21);  // X = 21: first column 1 at x = -10
    Frame();
    LayerPassVertices v{};
    ASSERT_EQ(GfxBuildLayerPassVertices(1, 0, -1, -1, 240, 0, 0, v), 6);
    // Taking the minimum over the six vertices finds the top-left corner whatever order the quad
    // is built in.
    float minX = 1e9, minY = 1e9;
    for (int i = 0; i < 6; ++i) {
        minX = std::min(minX, v.position[3 * i]);
        minY = std::min(minY, v.position[3 * i + 1]);
    }
    EXPECT_EQ(minX, -10);
    EXPECT_EQ(minY, -34);
    EXPECT_EQ(v.position[2], 240) << "every vertex at the pass depth";
}

// The third argument names a layer that must have a cell at the same place, the fourth one that
// must not, and -1 switches either test off. Layer 2 has a cell in column 3 only, so the two
// builds split the 16 columns into 1 and 15.
TEST_F(LayerPassTest, MasksTestAnotherLayersCells) {
    SolidMetatile(1, 1, 1);
    for (int c = 0; c < 16; ++c) SetCell(0, c, 2, 1);
    SetCell(2, 3, 2, 7);
    Frame();
    LayerPassVertices v{};
    EXPECT_EQ(GfxBuildLayerPassVertices(0, 0, 2, -1, 240, 0, 0, v), 6) << "only where layer 2 has a cell";
    EXPECT_EQ(GfxBuildLayerPassVertices(0, 0, -1, 2, 240, 0, 0, v), 15 * 6) << "everywhere else";
    GfxDrawBgLayerMasked(0, 0, 2, -1);
    EXPECT_TRUE(Near(Pixel(3 * 32 + 5, 5), Colour(1, 11)));
    EXPECT_TRUE(Near(Pixel(2 * 32 + 5, 5), {0, 0, 0}));
}

TEST_F(LayerPassTest, WaveMode8MovesTheHalfRowEdges) {
    SolidMetatile(1, 1, 1);
    for (int r = 0; r < 12; ++r) SetCell(1, 0, r + 1, 1);
    EmuMapWrite8(0x02000521, 0x08);
    // One full wave in eight steps. Each half row takes the next step, and the phase advances the
    // start by one step per 8 units.
    const int kW8[8] = {0, 8, 12, 8, 0, -8, -12, -8};
    for (int phase : {0, 8, 16}) {
        EmuMapWrite8(0x02000046, phase);
        Frame();
        GfxUpdateWaveOffsets(8);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(GfxWaveOffsets()[i], kW8[(phase / 8 + i) % 8]);
        LayerPassVertices v{};
        // The seventh argument turns the waves on, and each cell then needs two quads of 16 rows
        // so that its middle can move apart from its edges: 12 cells * 2 * 6 = 144 vertices. The
        // offsets must be updated before this build, as it reads them.
        ASSERT_EQ(GfxBuildLayerPassVertices(1, 0, -1, -1, 240, 0, 1, v), 12 * 12) << "two halves a cell";
        // The first cell is map row 1: its top edge moves by offset 2, its middle by 3.
        EXPECT_EQ(v.position[3 * 2 + 1], -32 + kW8[(phase / 8 + 2) % 8]) << "phase " << phase;
        // This is the y of vertex 8, the third vertex of the second half. At phase 8 the step is
        // (1 + 3) % 8 = 4, an offset of 0, so the middle stays at -16 while the top edge moves to
        // -32 + 8 = -24.
        EXPECT_EQ(v.position[3 * 6 + 2 * 3 + 1] - 0, -16 + kW8[(phase / 8 + 3) % 8]) << "phase " << phase;
    }
    // Mode 4 steps more slowly through its phase: 48 starts at entry 3, where the formula of mode
    // 8 would give 6.
    EmuMapWrite8(0x02000046, 48);
    GfxUpdateWaveOffsets(4);
    EXPECT_EQ(GfxWaveOffsets()[0], 2) << "W4[3]";
    EXPECT_EQ(GfxWaveOffsets()[1], -1) << "W4[(3 - 4) mod 8] = W4[7]";
}

TEST_F(LayerPassTest, Layer2BlendsByEffectByteAndMap) {
    SolidMetatile(0, 1, 0);  // layer-2 groups use tiles 768.. through palette 0
    for (int t = 768; t < 772; ++t) SolidTile(t, 101);
    SetCell(2, 1, 2, 0x01);  // group 1 at (32, 0); cells of 0 are empty
    // Group 1 takes the four tiles after those of group 0, 768 + 4 * 1 = 772 to 775.
    for (int t = 772; t < 776; ++t) SolidTile(t, 101);
    const Rgb layer = Colour(0, 101), back = {100, 0, 0};
    struct Case {
        int map, effect;
        Rgb want;
    } cases[] = {
        {1, 0, layer},
        {1, 2, {std::min(255, back[0] + layer[0]), layer[1], std::min(255, back[2] + layer[2])}},
        {1, 12, {int(back[0] * 0.7 + layer[0] * 0.3), int(layer[1] * 0.3), int(layer[2] * 0.3)}},
        {1, 7, {(back[0] + layer[0]) / 2, layer[1] / 2, layer[2] / 2}},
        {23, 0, {int(back[0] * 0.25 + layer[0] * 0.75), int(layer[1] * 0.75), int(layer[2] * 0.75)}},
        {33, 7, {int(back[0] * 0.75 + layer[0] * 0.25), int(layer[1] * 0.25), int(layer[2] * 0.25)}},
        {261, 0, back},
    };
    // The layer colour is {101, 101, 154} over {100, 0, 0}, so adding gives {201, 101, 154} and
    // halving about {100, 50, 77}. Map 33 is paired with effect 7 to show that the map's own 0.25
    // mix wins over the halving. The tolerance of 3 absorbs rounding in the blend.
    for (const Case& c : cases) {
        SetMap(c.map);
        EmuMapWrite8(0x02000540, c.effect);
        Frame();
        // Frame() has just cleared to black; the red background has to be laid after it for the
        // blends to have something to mix with.
        render_test::BeginScene(100 / 255.0f, 0, 0);
        GfxDrawBgLayer(2, 0);
        EXPECT_TRUE(Near(Pixel(32 + 5, 5), c.want, 3)) << "map " << c.map << " effect " << c.effect << ": "
                                                       << render_test::Describe(Pixel(32 + 5, 5));
        EXPECT_TRUE(Near(Pixel(5, 5), back)) << "an empty layer-2 cell";
    }
    EmuMapWrite8(0x02000540, 0);
}

TEST_F(LayerPassTest, Map336WithTheFlashDrawsNoLayer2) {
    for (int t = 772; t < 776; ++t) SolidTile(t, 101);
    SetCell(2, 1, 2, 1);
    SetMap(336);
    EmuMapWrite8(0x02000781, 1);
    Frame();
    GfxResetLayerPassDrawCalls();
    GfxDrawBgLayer(2, 0);
    EXPECT_EQ(GfxLayerPassDrawCalls(), 0);
    EXPECT_EQ(GfxGetLayerDepthTable().records[0].drawn, 0);
    EXPECT_TRUE(Near(Pixel(32 + 5, 5), {0, 0, 0}));
    // The map number alone does not suppress the layer: with the byte back at 0 the same cell on
    // the same map is drawn.
    EmuMapWrite8(0x02000781, 0);
    GfxDrawBgLayer(2, 0);
    EXPECT_EQ(GfxLayerPassDrawCalls(), 1);
}

TEST_F(LayerPassTest, UnchangedCellsComeFromTheOverlayPictures) {
    SolidMetatile(1, 1, 1);
    for (int c = 0; c < 16; ++c) SetCell(0, c, 2, 1);
    SetCell(0, 2, 2, 0);
    // The snapshot is what later cells are compared with, so the order decides the source: the
    // cell emptied above counts as unchanged, the one set below as changed.
    GfxSnapshotMetatileMaps();
    SetCell(0, 3, 2, 2);  // changed after the snapshot
    SolidMetatile(2, 2, 2);
    // Overlay 152 (unchanged cells of columns with bit 6 clear): 64 x 64 of one colour.
    render_test::MakePalettedSlot(152, 64, 64, {{0, 0, 0, 0}, {0, 200, 0, 255}}, render_test::Bytes(64 * 64, 1));
    Frame();
    GfxResetLayerPassDrawCalls();
    GfxDrawBgLayer(0, 0);
    EXPECT_EQ(GfxLayerPassDrawCalls(), 2) << "one call per source";
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 200, 0})) << "unchanged: overlay";
    EXPECT_TRUE(Near(Pixel(2 * 32 + 5, 5), {0, 200, 0})) << "an unchanged empty cell shows the overlay too";
    EXPECT_TRUE(Near(Pixel(3 * 32 + 5, 5), Colour(2, 21))) << "changed: atlas";
}

TEST_F(LayerPassTest, UnchangedCellsOfColumnsWithBit6SetComeFromTheSecondOverlay) {
    // The fixture's limit of 31 is too small for this test, which needs columns up to 75.
    EmuMapWrite8(0x02000086, 127);
    SolidMetatile(1, 1, 1);
    for (int c = 60; c < 76; ++c) SetCell(0, c, 2, 1);
    GfxSnapshotMetatileMaps();
    // The scroll of 960 puts column 60 at x = 0, so columns 63 and 64, on either side of the bit 6
    // change, meet at x = 128.
    EmuMapWrite16(0x0200005C, 60 * 16);  // columns 60..75 on screen
    render_test::MakePalettedSlot(152, 64, 64, {{0, 0, 0, 0}, {0, 200, 0, 255}}, render_test::Bytes(64 * 64, 1));
    render_test::MakePalettedSlot(154, 64, 64, {{0, 0, 0, 0}, {200, 0, 200, 255}}, render_test::Bytes(64 * 64, 1));
    Frame();
    GfxResetLayerPassDrawCalls();
    GfxDrawBgLayer(0, 0);
    EXPECT_EQ(GfxLayerPassDrawCalls(), 2) << "nothing from the atlas: every cell is unchanged";
    EXPECT_TRUE(Near(Pixel(3 * 32 + 5, 5), {0, 200, 0})) << "column 63";
    EXPECT_TRUE(Near(Pixel(4 * 32 + 5, 5), {200, 0, 200})) << "column 64";
}

TEST_F(LayerPassTest, TiledPictureFollowsTheCounterBrightness) {
    SetMap(287);
    // Slot 154, the second overlay in the test above, holds the tiled picture on this map. At 8 /
    // 12 its colour {240, 120, 60} comes out as {160, 80, 40}.
    render_test::MakePalettedSlot(154, 128, 128, {{0, 0, 0, 255}, {240, 120, 60, 255}},
                                  render_test::Bytes(128 * 128, 1));
    EmuMapWrite8(0x020010E9, 3);  // T[3] = 8: 8 / 12 of the colour
    Frame();
    GfxResetLayerPassDrawCalls();
    GfxDrawTiledPicture();
    EXPECT_EQ(GfxLayerPassDrawCalls(), 1);
    EXPECT_TRUE(Near(Pixel(200, 200), {160, 80, 40}, 3)) << render_test::Describe(Pixel(200, 200));
    // Without a picture nothing is drawn (its size would divide).
    GfxReleaseTextureSlot(154);
    render_test::BeginScene(0, 0, 0);
    GfxDrawTiledPicture();
    EXPECT_TRUE(Near(Pixel(200, 200), {0, 0, 0}));
    // The counter was not cleared after the first draw, so a total still at 1 means the second
    // call drew nothing.
    EXPECT_EQ(GfxLayerPassDrawCalls(), 1);
}

// ---- tints over their pass -----------------------------------------------------------------------

class TintTest : public LayerPassTest {
protected:
    // Layer 0 ends at x = 127 and layer 1 at x = 479, which gives three zones to sample: layer 0
    // on top, layer 1 alone, and bare background in column 15. Rows 1 to 12 fill the screen
    // height, row 1 lying just above it.
    void Build() {
        SolidMetatile(1, 1, 1);            // layer 0: left four columns
        SolidMetatile(256 + 2, 2, 2);      // layer 1: everywhere but column 15
        for (int r = 1; r <= 12; ++r) {
            for (int c = 0; c < 4; ++c) SetCell(0, c, r, 1);
            for (int c = 0; c < 15; ++c) SetCell(1, c, r, 2);
        }
    }
};

TEST_F(TintTest, ALayerTintCoversOnlyThePixelsWhereItsPassIsVisible) {
    Build();
    GfxCreateBgTextures();
    GfxLayerTint(2).on = true;  // layer 1, pass 0
    GfxLayerTint(2).blend->Set(cBlend::kAdditive, 0, 0, 0.5f, 1);
    render_test::BeginScene(0, 0, 0);
    // The first palette colour is the backdrop, so black here is what makes {0, 0, 0} the expected
    // value in column 15.
    EmuMapWrite16(0x05000000, 0);
    EXPECT_EQ(GfxDrawFieldPicture(), 1);
    EXPECT_TRUE(Near(Pixel(20, 100), Colour(1, 11))) << "layer 0 on top: untinted";
    const Rgb l1 = Colour(2, 21);
    // Half intensity adds about 128 to blue, and 234 + 128 is clamped to 255.
    EXPECT_TRUE(Near(Pixel(200, 100), {l1[0], l1[1], std::min(255, l1[2] + 128)}, 3))
        << render_test::Describe(Pixel(200, 100));
    EXPECT_TRUE(Near(Pixel(15 * 32 + 5, 100), {0, 0, 0})) << "backdrop: untinted";
}

TEST_F(TintTest, Map410LeavesLayer0UntintedAndNoTintLandsWhereNothingDrew) {
    Build();
    for (int r = 1; r <= 12; ++r)
        for (int c = 0; c < 16; ++c) SetCell(1, c, r, 0);  // layer 1 empty
    // Column 8 is set again only after the whole layer was emptied; it is the one place where
    // layer 1 is drawn and can take the tint.
    for (int r = 1; r <= 12; ++r) SetCell(1, 8, r, 2);    // but column 8
    SetMap(410);
    EmuMapWrite16(0x0400000E, 1);
    GfxCreateBgTextures();
    GfxScreenTint().on = true;
    GfxScreenTint().blend->Set(cBlend::kAdditive, 0.5f, 0, 0, 1);
    render_test::BeginScene(0, 0, 0);
    GfxDrawFieldPicture();
    // With no backdrop on this map, column 9 at x = 300 has no pass under it, so it must stay
    // black although the screen tint is on.
    EXPECT_EQ(GfxMapHasBackdrop(), 0);
    const Rgb l0 = Colour(1, 11), l1 = Colour(2, 21);
    EXPECT_TRUE(Near(Pixel(20, 100), l0)) << "layer 0 pass 0 drawn with depth tints off";
    EXPECT_TRUE(Near(Pixel(8 * 32 + 5, 100), {std::min(255, l1[0] + 128), l1[1], l1[2]}, 3))
        << render_test::Describe(Pixel(8 * 32 + 5, 100));
    EXPECT_TRUE(Near(Pixel(300, 100), {0, 0, 0})) << "nothing drew here: no tint";
}

}  // namespace

}  // namespace layer_pass_test
