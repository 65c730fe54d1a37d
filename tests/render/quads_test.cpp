// Quads, sprites, flat rectangles and grid meshes on the 480 x 320 virtual screen,
// drawn on a real X window and read back with glReadPixels.
#include "render/quads.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/monster_effects.h"
#include "render/monster_image.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace quads_test {

namespace {

using render_test::Bytes;
using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

// The plain quad tests draw from this slot, while the mesh tests work in slots 4, 5 and 17, with
// the attachment picture in slot 10.
constexpr int kPlainSlot = 230;
// A mode byte in emulated memory. It outlives a single test, so SetUp writes 0 to it before each
// one.
constexpr uint32_t kMonochrome = 0x0200625D;

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
// Matches the 40 / 255 that BeginScene gets, and differs from kBlack, so a quad drawn black can be
// told from a quad not drawn at all.
const Rgb kBackground{40, 40, 40};
const uint8_t kWhiteRgba[4] = {255, 255, 255, 255};

// A 4 x 4 picture of four 2 x 2 quadrants: red, green / blue, white.
void MakeQuadrants(int slot) {
    // Indices run row by row from the top: two rows of 1 1 2 2, then two of 3 3 4 4. The clear
    // entry 0 is not used by any texel.
    render_test::MakePalettedSlot(slot, 4, 4,
                                {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
                                {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4});
}

// A w x h picture of one palette entry, with index 255 (the clear index) from column
// `opaqueWidth` on.
void MakeFlat(int slot, int w, int h, int opaqueWidth, std::array<uint8_t, 4> colour) {
    // With `opaqueWidth` equal to `w` the loop below changes nothing and the whole picture keeps
    // entry 1.
    Bytes idx(size_t(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = opaqueWidth; x < w; ++x) idx[size_t(y) * w + x] = 255;
    // This table gives entry 255 full alpha too, so the clear columns are marked by their index
    // and not by an alpha of 0 here.
    std::vector<std::array<uint8_t, 4>> palette(256, {0, 0, 0, 255});
    palette[1] = colour;
    render_test::MakePalettedSlot(slot, w, h, palette, idx);
}

// Runs each test against a fresh grey scene with the shared drawing state (attachment, add mode,
// monochrome byte) back at its defaults. A test fills a slot, draws, then compares single pixels,
// so whatever one test leaves in those globals must not reach the next.
class QuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test goes on to draw without
        // a window.
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        EmuMapWrite8(kMonochrome, 0);
        g_meshAttachment = MeshAttachment{};
        g_monsterPictureAddMode = false;
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    }
    void TearDown() override {
        GfxDestroyMeshOverlay();
        // A test fills only some of these slots, so the release also runs on slots that hold no
        // picture.
        for (int slot : {kPlainSlot, 4, 5, 10, 17}) GfxReleaseTextureSlot(slot);
    }

    // The four quadrant centres of a 64 x 64 quad at (100, 50).
    static std::array<Rgb, 4> Quadrants() {
        // The quad covers x 100 to 163 and y 50 to 113, so each of the 4 x 4 texels is 16 pixels
        // wide. Samples 8 pixels in from the outer edges fall near the middle of the corner
        // texels, where filtering mixes in almost nothing of the next colour.
        return {Pixel(108, 58), Pixel(155, 58), Pixel(108, 105), Pixel(155, 105)};
    }
};

struct DrawCase {
    const char* name;
    std::function<void()> draw;
    std::array<Rgb, 4> expected;  // top-left, top-right, bottom-left, bottom-right
};

// Every case draws the same 64 x 64 square, so one set of four sample points serves them all and
// only the expected colours change.
TEST_F(QuadTest, QuadFamilyPlacesAndMirrorsTheTextureRectangle) {
    const uint8_t red[4] = {255, 0, 0, 255};
    // The texture rectangle is start plus size, so start 4 with size -4 runs from 4 back to 0 and
    // mirrors. The repeat case spans 4 to 8 on a picture 4 wide, which is one whole period further
    // on and looks the same. In quarter pixels, 12 and 4 mean column 3, one column wide: green
    // above white. Red modulation leaves red and white as red and turns green and blue black.
    const DrawCase cases[] = {
        {"quad", [] { GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0); }, {kRed, kGreen, kBlue, kWhite}},
        {"negative texture width mirrors",
         [] { GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 4, 0, -4, 4, 0); },
         {kGreen, kRed, kWhite, kBlue}},
        {"negative texture height mirrors",
         [] { GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 0, 4, 4, -4, 0); },
         {kBlue, kWhite, kRed, kGreen}},
        {"sprite flipped", [] { GfxDrawSlotSprite(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0, 1); },
         {kGreen, kRed, kWhite, kBlue}},
        {"float quad", [] { GfxDrawSlotQuadF(kPlainSlot, 100.0f, 50.0f, 64.0f, 64.0f, 0, 0, 4, 4, 0); },
         {kRed, kGreen, kBlue, kWhite}},
        {"repeat wraps", [] { GfxDrawSlotQuadRepeat(kPlainSlot, 100, 50, 64, 64, 4, 4, 4, 4, 0); },
         {kRed, kGreen, kBlue, kWhite}},
        {"inset", [] { GfxDrawSlotSpriteInset(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0, 0); },
         {kRed, kGreen, kBlue, kWhite}},
        {"quarter pixels: last column", [] { GfxDrawSlotSpriteQuarter(kPlainSlot, 100, 50, 64, 64, 12, 0, 4, 16, 0, 0); },
         {kGreen, kGreen, kWhite, kWhite}},
        {"colour modulates", [&] { GfxDrawSlotQuadColor(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0, red, 0); },
         {kRed, kBlack, kBlack, kRed}},
    };
    // The slot is rebuilt for each round, so the second round makes its texture from the expanded
    // RGBA pixels instead of reusing the paletted one.
    for (bool rgba : {false, true}) {
        MakeQuadrants(kPlainSlot);
        if (rgba) GfxExpandSlotToRgba(kPlainSlot);
        for (const DrawCase& c : cases) {
            // Clearing before each case keeps a draw that does nothing from passing on the picture
            // of the case before it.
            render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
            c.draw();
            const auto got = Quadrants();
            for (int q = 0; q < 4; ++q)
                EXPECT_TRUE(Near(got[q], c.expected[q], 8)) << c.name << (rgba ? " (RGBA slot)" : "") << " quadrant " << q;
        }
        EXPECT_NE(GfxGetTextureSlot(kPlainSlot)->texture, -1) << "made on the first draw";
    }
}

TEST_F(QuadTest, FourCornerColoursGoBottomLeftBottomRightTopLeftTopRight) {
    MakeFlat(kPlainSlot, 4, 4, 4, {255, 255, 255, 255});  // white: the corner colours show unchanged
    const uint8_t corners[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The final 1 makes the call take 16 bytes, one RGBA colour per corner; with 0, as in the
    // modulation case above, a single 4-byte colour covers the quad.
    GfxDrawSlotQuadColor(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0, corners, 1);
    // The centre of a corner pixel lies half a pixel inside the quad, so its colour is already
    // slightly blended towards the neighbouring corners; hence the wider tolerance of 12.
    EXPECT_TRUE(Near(Pixel(100, 113), kRed, 12)) << "bottom-left";
    EXPECT_TRUE(Near(Pixel(163, 113), kGreen, 12)) << "bottom-right";
    EXPECT_TRUE(Near(Pixel(100, 50), kBlue, 12)) << "top-left";
    EXPECT_TRUE(Near(Pixel(163, 50), kWhite, 12)) << "top-right";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(QuadTest, FlippedSpriteCoversItsOwnColumns) {
    MakeQuadrants(kPlainSlot);
    // Flipping swaps the texture sides and leaves the position alone: the sprite still covers
    // columns 100 to 131, and the pixels just outside, 99 and 132, stay background.
    GfxDrawSlotSprite(kPlainSlot, 100, 50, 32, 32, 0, 0, 4, 4, 0, 1);
    EXPECT_TRUE(Near(Pixel(99, 60), kBackground));
    EXPECT_TRUE(Near(Pixel(100, 55), kGreen, 8));
    EXPECT_TRUE(Near(Pixel(131, 55), kRed, 8));
    EXPECT_TRUE(Near(Pixel(132, 60), kBackground));
}

TEST_F(QuadTest, NothingIsDrawnWithoutPixelsOrForOtherKinds) {
    MakeQuadrants(kPlainSlot);
    // Drawing a released slot must not create a texture either, so both the screen and the texture
    // name are checked.
    GfxReleaseTextureSlot(kPlainSlot);
    GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0);
    EXPECT_TRUE(Near(Pixel(120, 70), kBackground));
    EXPECT_EQ(GfxGetTextureSlot(kPlainSlot)->texture, -1);

    MakeQuadrants(kPlainSlot);
    GfxGetTextureSlot(kPlainSlot)->kind = kSlotKindRaw;
    GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0);
    GfxDrawSlotQuadColor(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 0, nullptr, 0);
    EXPECT_TRUE(Near(Pixel(120, 70), kBackground));
    EXPECT_EQ(GfxGetTextureSlot(kPlainSlot)->texture, -1);
    GfxGetTextureSlot(kPlainSlot)->kind = kSlotKindBmp8;
}

TEST_F(QuadTest, DepthTestFollowsTheSlot) {
    MakeQuadrants(kPlainSlot);
    for (int depthTest : {1, 0}) {
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
        glColor4f(0, 0, 0, 1);
        // The black layer at depth 10 covers the screen and the quad follows at depth 100. With
        // the depth test on, the quad lies behind and is rejected; with it off, drawing order wins
        // and red shows.
        GfxDrawFlatRect(0, 0, 480, 320, 10);  // a nearer layer
        glColor4f(1, 1, 1, 1);
        GfxGetTextureSlot(kPlainSlot)->depthTest = static_cast<uint8_t>(depthTest);
        GfxDrawSlotQuad(kPlainSlot, 100, 50, 64, 64, 0, 0, 4, 4, 100);
        EXPECT_TRUE(Near(Pixel(108, 58), depthTest ? kBlack : kRed, 8)) << "depthTest " << depthTest;
    }
}

TEST_F(QuadTest, FlatRectangleInTheCurrentColour) {
    glDisable(GL_DEPTH_TEST);
    glColor4f(0, 0, 1, 1);
    // The rectangle spans x 10 to 39 and y 20 to 59; the right and bottom edges, 40 and 60, are
    // excluded.
    GfxDrawFlatRect(10, 20, 30, 40, 0);
    EXPECT_TRUE(Near(Pixel(10, 20), kBlue));
    EXPECT_TRUE(Near(Pixel(39, 59), kBlue));
    EXPECT_TRUE(Near(Pixel(40, 59), kBackground));
    EXPECT_TRUE(Near(Pixel(39, 60), kBackground));
    // A flat rectangle is drawn without a texture, so texturing has to be on again afterwards for
    // the textured draws that follow.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(QuadTest, TexturedQuadsOfGlNames) {
    MakeQuadrants(kPlainSlot);
    // A slot's texture exists only after its first draw, so this one-pixel quad is there to obtain
    // a GL name. The next BeginScene wipes it.
    GfxDrawSlotQuad(kPlainSlot, 0, 0, 1, 1, 0, 0, 4, 4, 0);  // makes the texture
    const int tex = GfxGetTextureSlot(kPlainSlot)->texture;
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // Only the ratio to the given texture size counts: 8 of 8 is the whole texture, although the
    // picture itself is 4 x 4.
    GfxDrawTexturedQuad2D(tex, 100, 50, 64, 64, 0, 0, 8, 8, 8, 8);  // the whole texture
    EXPECT_TRUE(Near(Pixel(108, 58), kRed, 8));
    EXPECT_TRUE(Near(Pixel(155, 105), kWhite, 8));
    // Four explicit corners: the picture turned upside down.
    const float tl[2] = {0, 1}, tr[2] = {1, 1}, bl[2] = {0, 0}, br[2] = {1, 0};
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // The top corners take v = 1, the last picture row, so blue lands at the top left and green at
    // the bottom right.
    GfxDrawTexturedQuadUV(tex, 100, 50, 64, 64, tl, tr, bl, br, 0);
    const auto got = Quadrants();
    EXPECT_TRUE(Near(got[0], kBlue, 8));
    EXPECT_TRUE(Near(got[3], kGreen, 8));
}

// The builder only fills arrays, so no window is needed. Here u runs from 8 / 64 = 0.125 to (8 +
// 32) / 64 = 0.625, and v from 16 / 128 to (16 + 64) / 128, the same values. The two triangles
// share the diagonal from bottom-left to top-right.
TEST(QuadTrianglesTest, SixVerticesWithTheirTextureCoordinates) {
    float v[18], t[12];
    GfxBuildQuadTriangles(10, 20, 30, 40, 8, 16, 32, 64, 64, 128, 5, v, t);
    const float ev[18] = {10, 20, 5, 10, 60, 5, 40, 20, 5, 10, 60, 5, 40, 60, 5, 40, 20, 5};
    const float et[12] = {0.125f, 0.125f, 0.125f, 0.625f, 0.625f, 0.125f,
                          0.125f, 0.625f, 0.625f, 0.625f, 0.625f, 0.125f};
    for (int i = 0; i < 18; ++i) EXPECT_FLOAT_EQ(v[i], ev[i]) << i;
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(t[i], et[i]) << i;
}

// ---- meshes ------------------------------------------------------------------------------

TEST_F(QuadTest, MeshExtentFromTheLastOpaqueColumnAndRow) {
    MakeFlat(4, 128, 64, 100, {255, 0, 0, 255});  // last opaque column 99, last row 63
    GfxAllocSlotMesh(4, 1, 1);
    ASSERT_EQ(GfxHasSlotMesh(4), 1);
    EXPECT_EQ(GfxGetSlotMesh(4)->extentWidth, 100);
    EXPECT_EQ(GfxGetSlotMesh(4)->extentHeight, 64);
    // The extent is first made even, then rounded up to a multiple of the grid so that cells have
    // whole sizes: 99 becomes 100 and then 102 for 3 columns, 63 becomes 64 and then 65 for 5
    // rows.
    GfxAllocSlotMesh(4, 3, 5);
    EXPECT_EQ(GfxGetSlotMesh(4)->extentWidth, 102);
    EXPECT_EQ(GfxGetSlotMesh(4)->extentHeight, 65);
    // A 3 x 5 grid has cells 0 to 14. Each holds four RGBA corners, 16 bytes, so byte 15 is the
    // alpha of the last corner.
    EXPECT_EQ(GfxGetSlotMeshColorA(4, 14)[15], 255);
    EXPECT_EQ(GfxGetSlotMeshColorB(4, 14)[0], 0);
    EXPECT_EQ(GfxGetSlotMeshColorA(4, 15), nullptr) << "cell outside the grid";
    EXPECT_EQ(GfxGetSlotMeshCorner(4, 0, 4), nullptr) << "corner outside 0..3";

    // An extent set by hand is rounded to the grid too: 50 to 51 for 3 columns, 21 to 25 for 5
    // rows.
    GfxSetSlotMeshExtent(4, 50, 21);
    EXPECT_EQ(GfxGetSlotMeshExtent(4)[0], 51);
    EXPECT_EQ(GfxGetSlotMeshExtent(4)[1], 25);

    // The picture mesh is measured without evening.
    MakeFlat(17, 128, 64, 100, {255, 0, 0, 255});
    GfxAllocPictureMesh(1, 1);
    EXPECT_EQ(GfxGetSlotMesh(17)->extentWidth, 99);

    // Slots without a mesh record, and grids too large, are refused.
    EXPECT_EQ(GfxGetSlotMesh(12), nullptr);
    GfxAllocSlotMesh(5, 1000, 1000);
    EXPECT_EQ(GfxHasSlotMesh(5), 0);
    GfxFreeSlotMesh(4);
    EXPECT_EQ(GfxHasSlotMesh(4), 0);
    // The record can still be read after the mesh is freed, so a non-null GfxGetSlotMesh does not
    // prove that a mesh exists; GfxHasSlotMesh does.
    EXPECT_EQ(GfxGetSlotMesh(4)->columns, 0);
}

TEST_F(QuadTest, MeshWithoutColumnsOrPixelsDrawsNothing) {
    MakeFlat(4, 16, 16, 16, {255, 0, 0, 255});
    // A grid needs at least one column and one row: anything less frees the mesh.
    for (const auto& [columns, rows] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{-2, 2}}) {
        // A valid mesh comes first, so that the bad size has something to free and is not merely
        // refused.
        GfxAllocSlotMesh(4, 1, 1);
        GfxAllocSlotMesh(4, columns, rows);
        EXPECT_EQ(GfxHasSlotMesh(4), 0) << columns << " x " << rows;
        GfxDrawSlotMesh(4, 100, 100, 16, 16, 0, 0, 16, 16, 0, 0);
    }
    // The battle code edits the record in place: a column count of 0 there draws no
    // cell (and divides nothing by it).
    GfxAllocSlotMesh(4, 2, 2);
    GfxGetSlotMesh(4)->columns = 0;
    GfxDrawSlotMesh(4, 100, 100, 16, 16, 0, 0, 16, 16, 0, 0);
    // Setting an extent rounds it to the column count, so this call also has to cope with a count
    // of 0.
    GfxSetSlotMeshExtent(4, 15, 15);
    EXPECT_TRUE(Near(Pixel(108, 108), kBackground));
    EXPECT_EQ(GfxGetTextureSlot(4)->texture, -1) << "nothing drawn, nothing uploaded";

    // A mesh over a slot without pixels uploads nothing in either pass.
    GfxReleaseTextureSlot(4);
    // A mesh can be allocated over an empty slot, so the drawing code has to check for pixels
    // itself.
    GfxAllocSlotMesh(4, 1, 1);
    ASSERT_EQ(GfxHasSlotMesh(4), 1);
    GfxDrawSlotMesh(4, 100, 100, 16, 16, 0, 0, 16, 16, 0, 0);
    GfxDrawSlotQuadColor(4, 100, 100, 16, 16, 0, 0, 16, 16, 0, kWhiteRgba, 0);
    EXPECT_TRUE(Near(Pixel(108, 108), kBackground));
    EXPECT_EQ(GfxGetTextureSlot(4)->texture, -1);
    EXPECT_EQ(*GfxSlotAddTexture(4), -1);
}

TEST_F(QuadTest, OneCellMeshDrawsTheCoveredPart) {
    MakeFlat(4, 64, 32, 40, {255, 255, 255, 255});  // extent 40 x 32
    GfxAllocSlotMesh(4, 1, 1);
    GfxFillSlotMeshColorA(4, 128, 128, 128, 255);
    GfxFillSlotMeshColorB(4, 64, 0, 0, 255);
    // Zero sizes make the mesh use its own extent, here x 100 to 139 and y 100 to 131.
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    // The first pass multiplies white by colour A, giving 128, 128, 128; the second adds colour B,
    // 64 + 128 = 192 in red.
    EXPECT_TRUE(Near(Pixel(101, 101), {192, 128, 128}, 3)) << "multiply pass plus add pass";
    EXPECT_TRUE(Near(Pixel(138, 130), {192, 128, 128}, 3));
    EXPECT_TRUE(Near(Pixel(141, 110), kBackground)) << "beyond the extent";
    EXPECT_NE(*GfxSlotAddTexture(4), -1) << "the add texture is made by the second pass";
    // The add pass needs other blend factors, so ordinary alpha blending must be back afterwards
    // or later draws would add up too.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(QuadTest, CroppedColumnIsNarrower) {
    MakeFlat(4, 64, 16, 64, {255, 0, 0, 255});
    GfxAllocSlotMesh(4, 2, 1);
    ASSERT_EQ(GfxGetSlotMesh(4)->extentWidth, 64);
    // The 64 pixels split into two columns of 32, and the crop takes 8 from the second, which then
    // covers x 132 to 155.
    GfxSetSlotMeshCrop(4, 8, 0);
    EXPECT_EQ(GfxGetSlotMeshCrop(4)[0], 8);
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(131, 108), kRed, 3));
    EXPECT_TRUE(Near(Pixel(155, 108), kRed, 3)) << "second column 24 pixels wide";
    EXPECT_TRUE(Near(Pixel(157, 108), kBackground));
}

TEST_F(QuadTest, HiddenMeshCountsDrawRequests) {
    MakeFlat(4, 16, 16, 16, {0, 0, 255, 255});
    GfxAllocSlotMesh(4, 1, 1);
    GfxSetSlotMeshHideFrames(4, 3);
    // The counter drops once per draw call, not by elapsed time: requests 1 to 3 show nothing, the
    // fourth draws, and the count rests at 0.
    for (int request = 1; request <= 4; ++request) {
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
        GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(Near(Pixel(108, 108), request <= 3 ? kBackground : kBlue, 3)) << "request " << request;
    }
    EXPECT_EQ(GfxGetSlotMesh(4)->hideFrames, 0);
}

TEST_F(QuadTest, MeshMirrorsAndMovesCorners) {
    // Left half red, right half green.
    std::vector<std::array<uint8_t, 4>> palette(256, {0, 0, 0, 255});
    palette[1] = {255, 0, 0, 255};
    palette[2] = {0, 255, 0, 255};
    Bytes idx(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) idx[y * 32 + x] = x < 16 ? 1 : 2;
    render_test::MakePalettedSlot(5, 32, 16, palette, idx);
    GfxAllocSlotMesh(5, 1, 1);
    GfxDrawSlotMesh(5, 100, 100, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Near(Pixel(104, 108), kGreen, 3)) << "mirrored";
    EXPECT_TRUE(Near(Pixel(127, 108), kRed, 3));

    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // Moving all four corners by 20 shifts the cell from x 100 to 131 over to 120 to 151, so 110
    // is empty and the colour change falls at 136.
    for (int corner = 0; corner < 4; ++corner) GfxSetSlotMeshCorner(5, 0, corner, 20, 0);
    EXPECT_EQ(GfxGetSlotMeshCorner(5, 0, 3)[0], 20);
    GfxDrawSlotMesh(5, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(110, 108), kBackground));
    EXPECT_TRUE(Near(Pixel(124, 108), kRed, 3));
    EXPECT_TRUE(Near(Pixel(150, 108), kGreen, 3));
}

TEST_F(QuadTest, MonochromeModeKeepsRedInRedAndGreen) {
    MakeFlat(4, 16, 16, 16, {255, 255, 255, 255});
    GfxAllocSlotMesh(4, 1, 1);
    GfxFillSlotMeshColorA(4, 200, 90, 160, 255);
    // Set before the first draw, because the texture is made then and takes its palette from the
    // mode in force.
    EmuMapWrite8(kMonochrome, 1);
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    // The red of colour A, 200, fills both red and green, while its 90 and 160 are dropped and
    // blue is 0.
    EXPECT_TRUE(Near(Pixel(108, 108), {200, 200, 0}, 3)) << "the texture was made from a grey palette";
    EmuMapWrite8(kMonochrome, 0);
}

TEST_F(QuadTest, OverlayIsOneMorePassOverTheSlot) {
    MakeFlat(4, 16, 16, 16, {255, 255, 255, 255});
    GfxAllocSlotMesh(4, 1, 1);
    GfxCreateMeshOverlay(4);
    EXPECT_EQ(GfxGetMeshOverlaySlot(), 4);
    GfxSetMeshOverlayColor(0, 0, 255, 255);
    GfxSetMeshOverlayOffset(0, 0);
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    // Blue over a white mesh shows that the overlay covers what is below; added to white it would
    // have stayed white.
    EXPECT_TRUE(Near(Pixel(108, 108), kBlue, 3));
    GfxDestroyMeshOverlay();
    // Slot 0 stands for no overlay.
    EXPECT_EQ(GfxGetMeshOverlaySlot(), 0);
    EXPECT_EQ(GfxGetMeshOverlayColors(), nullptr);
}

TEST_F(QuadTest, AttachmentFollowsItsTargetSlot) {
    MakeFlat(4, 16, 16, 16, {255, 255, 255, 255});
    GfxAllocSlotMesh(4, 1, 1);
    // The attachment picture in slot 10: 64 x 8, green.
    MakeFlat(10, 64, 8, 64, {0, 255, 0, 255});
    TextureSlot* pic = GfxGetTextureSlot(10);
    pic->drawOffsetX = 30;
    pic->drawOffsetY = 20;
    MeshAttachment& at = g_meshAttachment;
    // The piece is 10 x 8 pixels, so with the offsets of slot 10 it covers x 130 to 139 and y 120
    // to 127, clear of the 16 x 16 mesh at (100, 100).
    at.rects[0] = {0, 0, 10, 8};
    at.frames[0][0] = 0;
    at.frames[0][1] = 3;
    at.targetSlot = 4;
    at.pictureSlot = 10;
    at.shown = 1;
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(135, 124), kGreen, 3)) << "at (x + 30, y + 20)";
    EXPECT_TRUE(Near(Pixel(141, 124), kBackground));

    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    at.finished = 1;
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(135, 124), kBackground)) << "a finished attachment is not drawn";
    // Cleared again so that the target slot alone decides the last check.
    at.finished = 0;
    at.targetSlot = 5;
    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(135, 124), kBackground)) << "it follows another slot";
}

// ---- loading monster pictures ------------------------------------------------------------------

TEST_F(QuadTest, BattleImageSlotLoadsWithAWhiteMesh) {
    render_test::DataFolder data;
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {255, 0, 0};
    palette[255] = {0, 255, 0};  // the clear colour
    // Only the top left 30 x 20 pixels get entry 1; the rest keeps the clear index, so x = 131
    // stays background although it lies within the 64-pixel extent.
    Bytes idx(64 * 32, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) idx[y * 64 + x] = 1;
    data.Write("battle/monster/mon12a.tga.gz", render_test::Tga8(64, 32, palette, idx));

    GfxResetMonsterImageNumbers();
    GfxLoadBattleImageSlot(4, 298, "battle/monster/mon12a.tga.gz");
    const TextureSlot* s = GfxGetTextureSlot(4);
    ASSERT_NE(s->pixels, nullptr);
    EXPECT_EQ(s->kind, kSlotKindExpanded);
    EXPECT_EQ(GfxGetMonsterImageNumber(4), 298);
    EXPECT_EQ(s->drawWidth, 64);
    EXPECT_EQ(s->drawHeight, 32);
    const TextureSlotMesh* m = GfxGetSlotMesh(4);
    EXPECT_EQ(m->columns, 1);
    // Image 298 starts its dissolve, which makes the extent the picture's width by 300.
    EXPECT_EQ(m->extentWidth, 64);
    EXPECT_EQ(m->extentHeight, 300);
    EXPECT_EQ(GfxGetSlotMeshColorA(4, 0)[0], 255);
    EXPECT_EQ(GfxDissolveState().slot, 4);

    GfxDrawSlotMesh(4, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(110, 110), kRed, 3));
    EXPECT_TRUE(Near(Pixel(131, 110), kBackground));

    // A missing file leaves the slot released and ends the battle code's state for it.
    GfxLoadBattleImageSlot(5, 7, "battle/monster/mon999.tga.gz");
    EXPECT_EQ(GfxGetTextureSlot(5)->pixels, nullptr);
    EXPECT_EQ(GfxGetMonsterImageNumber(5), -1);
    EXPECT_EQ(GfxHasSlotMesh(5), 0);
    EXPECT_EQ(GfxDissolveState().slot, 4) << "only the dissolved slot's end stops it";
    // The dissolve and the image numbers are global and TearDown does not reset them, so the test
    // ends them itself.
    GfxEndMonsterDissolve(4);
    GfxResetMonsterImageNumbers();
    EXPECT_EQ(GfxGetMonsterImageNumber(4), -1);
}

TEST_F(QuadTest, PictureMeshAddModeShowsThePictureUnchanged) {
    render_test::DataFolder data;
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {200, 100, 50};
    data.Write("battle/monster/mon180.tga.gz", render_test::Tga8(32, 32, palette, Bytes(32 * 32, 1)));
    GfxLoadPictureSlot("battle/monster/mon180.tga.gz");
    ASSERT_EQ(GfxHasSlotMesh(17), 1);
    EXPECT_EQ(GfxGetTextureSlot(17)->drawWidth, 32);

    // In add mode the mesh colour is added to the picture, so black changes nothing; multiplied,
    // it would turn the picture black.
    GfxFillPictureMeshColor(0, 0, 0, 255);
    g_monsterPictureAddMode = true;
    GfxDrawPictureMesh(17, 100, 100, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(110, 110), {200, 100, 50}, 3));

    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    g_monsterPictureAddMode = false;
    // Multiplying by 255, 0, 255 keeps the red 200 and blue 50 and removes the green 100.
    GfxFillPictureMeshColor(255, 0, 255, 255);
    GfxDrawPictureMesh(17, 100, 100, 0, 0, 0, 0);
    EXPECT_TRUE(Near(Pixel(110, 110), {200, 0, 50}, 3)) << "modulated";

    // A failed load does not keep the earlier picture: slot 17 loses both its pixels and its mesh.
    GfxLoadPictureSlot("battle/monster/missing.tga.gz");
    EXPECT_EQ(GfxGetTextureSlot(17)->pixels, nullptr);
    EXPECT_EQ(GfxHasSlotMesh(17), 0);
}

}  // namespace

}  // namespace quads_test
