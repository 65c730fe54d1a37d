// Field sprites from a hand-written sprite table, drawn into a real X window: bound and
// unbound tiles, their wrap and skip rules, the alpha reference by map; the bindings and
// block tags; the palette-entry transparency rule.
#include "render/field_sprites.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "effect_test_support.h"
#include "render/event_effects.h"
#include "render/field_picture.h"
#include "render/screen_offsets.h"
#include "render/obj_tile_images.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace field_sprites_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

// The map number is stored low byte first, so a number above 255 needs the second write as well.
void SetMap(int map) {
    EmuMapWrite8(0x02000082, map & 0xFF);
    EmuMapWrite8(0x02000083, map >> 8);
}

// Packs one 8-byte table entry. The y keeps 8 bits and x 9, so positions past the screen edge
// wrap: 500 stands for 500 - 512 = -12. The priority is shifted in unmasked and must stay within
// 0..3 or it spills into the bits above. Shape 3 is the default because shape 0 is not drawn as a
// field sprite.
void PutSprite(int entry, int x, int y, int tile, int priority, int flip = 0, int shape = 3, int size = 3) {
    const uint32_t at = 0x07000000 + 8 * entry;
    EmuMapWrite16(at, (y & 0xFF) | (shape << 14));
    EmuMapWrite16(at + 2, (x & 0x1FF) | (flip << 12) | (size << 14));
    EmuMapWrite16(at + 4, (tile & 0x3FF) | (priority << 10));
}

class FieldSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        // 1024 bytes are 128 entries of 8. A zeroed entry has shape 0, so entries a test leaves
        // alone draw nothing, even though they name tile 0 at priority 0.
        std::memset(EmuMemory::Oam(), 0, 1024);
        GfxResetObjTileImages();
        SetMap(1);
        render_test::BeginScene(0, 0, 0);
        GfxResetLayerDepths(250, 200);
    }
    void TearDown() override {
        // These are the slots the tests below fill through Flat; a test that uses another slot has
        // to add it here, or its picture stays for the next test.
        for (int s : {18, 150, 200, 201}) GfxReleaseTextureSlot(s);
        std::memset(EmuMemory::Oam(), 0, 1024);
        GfxResetObjTileImages();
        SetMap(0);
    }
    // A flat picture of one colour with the draw rectangle w x h.
    static void Flat(int slot, int w, int h, std::array<uint8_t, 4> colour) {
        // Index 0 is clear and each pixel holds index 1, so the picture is one solid colour and a
        // single sampled pixel is enough to tell whether it was drawn.
        render_test::MakePalettedSlot(slot, w, h, {{0, 0, 0, 0}, colour}, render_test::Bytes(size_t(w) * h, 1));
        TextureSlot* s = GfxGetTextureSlot(slot);
        s->drawWidth = static_cast<int16_t>(w);
        s->drawHeight = static_cast<int16_t>(h);
        GfxUploadTextureSlot(slot);
    }
};

// Tile 200 has no binding, so its number doubles as the slot number. Positions are doubled on
// screen but the draw rectangle is already in screen pixels: sprite 2 covers x 140..155 and y
// 200..231. The skip limit takes off half the height, 32 / 2 = 16, giving 240, so y = 250 wraps
// while y = 200 is dropped.
TEST_F(FieldSpriteTest, UnboundTilesSkipAndWrapTheirRows) {
    Flat(200, 16, 32, {0, 0, 255, 255});
    PutSprite(0, 10, 200, 200, 1);  // 200 < 256 - 16: skipped
    PutSprite(1, 40, 250, 200, 1);  // wraps to y = -6 (screen -12)
    PutSprite(2, 70, 100, 200, 1);  // as it stands
    PutSprite(3, 100, 100, 200, 1, 0, 0, 3);  // shape 0: never a field sprite
    PutSprite(4, 130, 100, 200, 2);            // another priority
    GfxDrawSpritesAtPriority(1);
    EXPECT_TRUE(Near(Pixel(24, 319), {0, 0, 0})) << "skipped";
    EXPECT_TRUE(Near(Pixel(84, 5), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(84, 25), {0, 0, 0})) << "only 20 rows of the wrapped sprite are on screen";
    EXPECT_TRUE(Near(Pixel(145, 210), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(205, 210), {0, 0, 0})) << "shape 0";
    EXPECT_TRUE(Near(Pixel(265, 210), {0, 0, 0})) << "priority 2";
    // Map 1 draws with a reference of 0.6, so reading 0.1 here shows that the sprite pass does not
    // leak its own value.
    float ref = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_NEAR(ref, 0.1f, 1e-6) << "the alpha reference is restored";
}

TEST_F(FieldSpriteTest, BoundTilesTakeTheirBindingAndWrapBothWays) {
    Flat(18, 64, 64, {0, 255, 0, 255});
    // The binding's 32 x 48 must win over the picture's 64 x 64. With 48 rows, y = 240 becomes
    // -16, screen -32, which leaves 16 visible rows; with 64 there would be 32, and the check at
    // row 20 would find green.
    GfxSetObjTileImage(5, 18, 0, 0, 0, 0, 0, 0, 32, 48, 0);
    PutSprite(0, 10, 200, 5, 0);   // 200 < 256 - 24: skipped
    PutSprite(1, 40, 240, 5, 0);   // drawn at y = -16
    PutSprite(2, 500, 20, 5, 0);   // x wraps to -12
    GfxDrawSpritesAtPriority(0);
    EXPECT_TRUE(Near(Pixel(84, 10), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(84, 20), {0, 0, 0})) << "16 screen rows visible";
    EXPECT_TRUE(Near(Pixel(5, 50), {0, 255, 0})) << "x 500 wraps to -12";
    EXPECT_TRUE(Near(Pixel(24, 319), {0, 0, 0}));
    const TextureSlot* s = GfxGetTextureSlot(18);
    EXPECT_EQ(s->drawWidth, 32) << "the binding's rectangle becomes the draw rectangle";
    EXPECT_EQ(s->drawHeight, 48);
}

TEST_F(FieldSpriteTest, BindingsToOtherThanSheetsAndTilesBeyondTheBindingsAreNotDrawn) {
    // The picture is opaque red and loaded, so a black pixel at (30, 30) can only mean that the
    // sprite was refused, not that it had nothing to show.
    Flat(150, 32, 32, {255, 0, 0, 255});
    GfxSetObjTileImage(6, 150, 0, 0, 0, 0, 0, 0, 32, 32, 0);
    PutSprite(0, 10, 10, 6, 0);
    PutSprite(1, 60, 10, 300, 0);  // tile 300: no binding record, slot 300 does not exist
    PutSprite(2, 100, 10, 0x1FF, 0);
    GfxDrawSpritesAtPriority(0);
    EXPECT_TRUE(Near(Pixel(30, 30), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(130, 30), {0, 0, 0}));
}

TEST_F(FieldSpriteTest, AlphaReferenceDependsOnTheMap) {
    // Alpha 128 is about 0.5, between the two references of 0.1 and 0.6, so the same sprite passes
    // on one map and is discarded on the other.
    Flat(201, 16, 16, {255, 255, 255, 128});
    PutSprite(0, 10, 10, 201, 3);
    SetMap(21);
    GfxDrawSpritesAtPriority(3);
    EXPECT_TRUE(Near(Pixel(25, 25), {128, 128, 128}, 3)) << "map 21 keeps texels above 0.1";
    // Without a fresh scene the grey from the first draw would still be at (25, 25) and hide the
    // discard.
    render_test::BeginScene(0, 0, 0);
    GfxResetLayerDepths(250, 200);
    SetMap(1);
    GfxDrawSpritesAtPriority(3);
    EXPECT_TRUE(Near(Pixel(25, 25), {0, 0, 0})) << "other maps discard texels up to 0.6";
}

TEST_F(FieldSpriteTest, APendingMaskRectangleIsDrawnAtThePriority2Depth) {
    Flat(18, 64, 64, {0, 255, 0, 255});
    GfxSetObjTileImage(9, 18, 4, -2, 0, 0, 0, 0, 16, 16, 0);
    PutSprite(0, 30, 40, 9, 2);
    // The priority-2 draw is expected at 245, 5 below the starting 250, with this call for
    // priority 3 made first.
    GfxSpriteDepth(3);
    // Layer 0 scrolled by (100, 50): the rectangle covers (280, 60) to (504, 316).
    GfxDestroyScreenOffsets();
    EmuMapWrite16(0x0200005C, 100);
    EmuMapWrite16(0x02000060, 50);
    GfxRequestEventMaskRect();
    GfxDrawSpritesAtPriority(2);
    EXPECT_EQ(GfxIsEventMaskRectPending(), 0);  // drawn and taken
    EXPECT_NEAR(effect_test::DepthAt(300, 100), 245.0f, 0.5f);
    EXPECT_NEAR(effect_test::DepthAt(470, 300), 245.0f, 0.5f);
    EXPECT_NEAR(effect_test::DepthAt(275, 100), 255.1f, 0.5f);
    // TearDown does not touch the scroll, so it is put back here. The checks above are EXPECTs,
    // which do not leave the test, so these lines run even after a failure.
    EmuMapWrite16(0x0200005C, 0);
    EmuMapWrite16(0x02000060, 0);
    EXPECT_TRUE(Near(Pixel(70, 80), {0, 255, 0})) << "offsets of the binding applied";
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
}

TEST(ObjTileImages, OutOfRangeValuesChangeNothing) {
    GfxResetObjTileImages();
    // The return value is 0xFFFF for accepted and refused tiles alike, so only the getter shows
    // whether a binding was stored. 236 is the last valid tile.
    EXPECT_EQ(GfxSetObjTileImage(236, 20, 1, 2, 3, 4, 5, 6, 7, 8, 1), 0xFFFF);
    EXPECT_EQ(GfxGetObjTileSlot(236), 20);
    EXPECT_EQ(GfxSetObjTileImage(237, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0xFFFF);
    EXPECT_EQ(GfxSetObjTileImage(-1, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0xFFFF);
    EXPECT_EQ(GfxGetObjTileSlot(237), -1);
    GfxCopyObjTileImage(236, 3);
    EXPECT_EQ(g_objTileImages[3].slot, 20);
    EXPECT_EQ(g_objTileImages[3].h, 8);
    // First the source is out of range, then the destination; both copies must leave binding 3 as
    // it was.
    GfxCopyObjTileImage(237, 3);
    GfxCopyObjTileImage(3, 999);
    EXPECT_EQ(g_objTileImages[3].slot, 20);
    // The tag is set by offset and read by block of 1024: 5 * 1024 + 7 falls in block 5, and 32 *
    // 1024 is just past block 31, the last one.
    GfxSetObjBlockTag(5 * 1024 + 7, 33);
    GfxSetObjBlockTag(32 * 1024, 44);
    GfxSetObjBlockTag(-1, 44);
    EXPECT_EQ(GfxGetObjBlockTag(5), 33);
    EXPECT_EQ(GfxGetObjBlockTag(31), -1);
    GfxClearObjTileImages();
    EXPECT_EQ(GfxGetObjTileSlot(236), -1);
    EXPECT_EQ(GfxGetObjBlockTag(5), 33) << "clearing bindings keeps the tags";
    GfxResetObjTileImages();
    EXPECT_EQ(GfxGetObjBlockTag(5), -1);
}

// Alpha becomes 0 in each case; what varies is whether the colour is wiped too. {50, 200, 100} has
// chroma 150 and hue 60 * (2 + 50 / 150) = 140, so it turns black, while {100, 150, 100} is pure
// green in hue but has a chroma of only 50 and keeps its colour.
TEST(PaletteEntryClear, StrongGreensAndMagentasBecomeClearBlack) {
    struct Case {
        std::array<uint8_t, 4> in, out;
    } cases[] = {
        {{0, 255, 0, 255}, {0, 0, 0, 0}},
        {{255, 0, 255, 255}, {0, 0, 0, 0}},
        {{200, 200, 200, 255}, {200, 200, 200, 0}},
        {{50, 200, 100, 255}, {0, 0, 0, 0}},      // hue 140
        {{200, 100, 50, 255}, {200, 100, 50, 0}},  // hue 20
        {{100, 150, 100, 255}, {100, 150, 100, 0}},  // green, but too little chroma
        {{0, 128, 255, 255}, {0, 128, 255, 0}},    // hue 210
    };
    for (const Case& c : cases) {
        // Entry 0 is filled with 9s as a guard: clearing entry 1 may touch bytes 4 to 7 only.
        uint8_t palette[8] = {9, 9, 9, 9, c.in[0], c.in[1], c.in[2], c.in[3]};
        GfxMakePaletteEntryClear(palette, 1);
        // The outer parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ((std::array<uint8_t, 4>{palette[4], palette[5], palette[6], palette[7]}), c.out)
            << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
        EXPECT_EQ(palette[0], 9);
    }
}

}  // namespace

}  // namespace field_sprites_test
