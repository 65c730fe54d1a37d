// The world map's special sprite hook: the loads, uploads and quads of each pass as a
// list, the clipping of their source rectangles, and one drawn frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/wm_special_sprites.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/memory_map.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "../render/render_test_support.h"
#include "support/test_paths.h"

namespace wm_special_sprites_test {

namespace {

using Kind = WmSpriteOpKind;

// One op in a comparable form.
struct Op {
    Kind kind;
    int slot;
    int a = 0, b = 0, c = 0, d = 0;          // load: sheet; upload: u, v, w, h; quad: x, y, w, h
    int u = 0, v = 0, uw = 0, vh = 0, z = 0;  // quads
    int mirror = 0;
    bool operator==(const Op& o) const {
        return kind == o.kind && slot == o.slot && a == o.a && b == o.b && c == o.c && d == o.d && u == o.u &&
               v == o.v && uw == o.uw && vh == o.vh && z == o.z && mirror == o.mirror;
    }
};

std::ostream& operator<<(std::ostream& os, const Op& o) {
    return os << "{" << static_cast<int>(o.kind) << " t" << o.slot << " " << o.a << "," << o.b << "," << o.c << ","
              << o.d << " src " << o.u << "," << o.v << "," << o.uw << "," << o.vh << " z" << o.z << " m" << o.mirror
              << "}";
}

Op Load(int slot, int sheet) { return {Kind::LoadSheet, slot, sheet}; }
Op Tga(int slot) { return {Kind::LoadTga, slot}; }
Op Up(int slot, int u, int v, int w, int h) { return {Kind::Upload, slot, 0, 0, 0, 0, u, v, w, h}; }
Op Quad(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int mirror = 0, int z = 255,
        Kind kind = Kind::Quad) {
    return {kind, slot, x, y, w, h, u, v, uw, vh, z, mirror};
}
Op HiRes(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int mirror) {
    return Quad(slot, x, y, w, h, u, v, uw, vh, mirror, 255, Kind::QuadHiRes);
}

std::vector<Op> Ops(const WmSpriteDrawList& list) {
    std::vector<Op> out;
    for (int i = 0; i < list.count; ++i) {
        const WmSpriteOp& o = list.ops[i];
        Op op{o.kind, o.slot};
        switch (o.kind) {
        case Kind::LoadSheet: op.a = o.sheet; break;
        case Kind::LoadTga: break;
        case Kind::Upload: op.u = o.u, op.v = o.v, op.uw = o.uw, op.vh = o.vh; break;
        default:
            op.a = o.x, op.b = o.y, op.c = o.w, op.d = o.h;
            op.u = o.u, op.v = o.v, op.uw = o.uw, op.vh = o.vh, op.z = o.z, op.mirror = o.mirror;
        }
        out.push_back(op);
    }
    return out;
}

struct Table {
    WmSpecialSpriteSlotRecord slots[8];
    Table() {
        for (auto& s : slots) s = {-1, 0, 0, 0, 0.0f, 0, 0.0f, 0.0f};
    }
    Table& Put(int i, int sheet, int frame, int x, int y, float scale = 0.0f) {
        slots[i] = {18, sheet * 256 + frame, x, y, scale, 0, 0.0f, 0.0f};
        return *this;
    }
};

std::vector<Op> Pass(const Table& t, int upload, int32_t back = 0, int leader = 3, int32_t* backAfter = nullptr) {
    WmSpriteDrawList list;
    WmBuildSpecialSpriteDrawList(t.slots, upload, back, leader, &list);
    if (backAfter) *backAfter = list.backFlagAfter;
    return Ops(list);
}

// Every row of the sheet table, one slot at a time in slot 2 (texture slot 20), at
// handheld (100, 90): both passes.
TEST(WmSpecialSpriteDrawList, EverySheetRowGivesItsUploadsAndQuads) {
    struct Case {
        int sheet, frame;
        std::vector<Op> upload, draw;  // without the leading load
    };
    const int t = 20, X = 200, Y = 180;
    const std::vector<Case> cases = {
        {230, 40, {Up(t, 96, 0, 48, 32)}, {Quad(t, X - 16, Y - 96, 48, 32, 96, 0, 48, 32)}},
        {230, 49, {Up(t, 0, 0, 48, 32)}, {Quad(t, X - 16, Y - 96, 48, 32, 0, 0, 48, 32)}},  // (13 / 2) % 6 = 0
        {232, 93, {Up(t, 64, 0, 32, 32)}, {Quad(t, X - 32, Y - 112, 32, 32, 64, 0, 32, 32)}},
        {232, 90, {}, {}},
        {232, 95, {}, {}},
        {233, 86, {Up(t, 0, 0, 64, 35)}, {Quad(t, X - 64, Y - 56 - 35, 64, 35, 0, 0, 64, 35)}},
        {235, 89, {Up(t, 192, 0, 64, 98)}, {Quad(t, X - 64, Y - 56 - 98, 64, 98, 192, 0, 64, 98)}},
        {233, 85, {}, {}},
        {234, 0, {Up(t, 64, 32, 32, 32)}, {Quad(t, X - 32, Y - 104, 32, 32, 64, 32, 32, 32)}},      // code 5
        {234, 1, {Up(t, 0, 0, 32, 32)}, {Quad(t, X - 32, Y - 104, 32, 32, 0, 0, 32, 32, 1)}},       // 128
        {234, 2, {Up(t, 0, 32, 32, 32)}, {Quad(t, X - 32, Y - 104, 32, 32, 0, 32, 32, 32, 1)}},     // 131
        {234, 5, {Up(t, 0, 0, 32, 32)}, {Quad(t, X - 32, Y - 104, 32, 32, 0, 0, 32, 32)}},          // 0
        {236, 1, {Up(t, 1, 1, 62, 62)}, {Quad(t, X - 40, Y - 128, 64, 64, 1, 1, 62, 62)}},
        {238, 10, {Up(t, 65, 65, 62, 62)}, {Quad(t, X - 40, Y - 128, 64, 64, 65, 65, 62, 62)}},
        {240, 97, {Up(t, 128, 0, 64, 64)}, {Quad(t, X - 40, Y - 128, 64, 64, 128, 0, 64, 64)}},
        {241, 79, {Up(t, 48, 0, 48, 64)}, {Quad(t, X - 40, Y - 128, 48, 64, 48, 0, 48, 64)}},
        {241, 83, {Up(t, 144, 0, 48, 64)}, {Quad(t, X - 40, Y - 128, 48, 64, 144, 0, 48, 64, 1)}},  // n 5 - 2
        {253, 74, {Up(t, 64, 64, 64, 64), Up(t, 256, 64, 64, 64)},
         {Quad(t, X - 48, Y - 128, 64, 64, 65, 65, 62, 62), Quad(t, X - 48, Y - 128, 64, 64, 257, 65, 62, 62)}},
        {253, 72, {}, {}},
        {253, 77, {}, {}},
        {5, 0, {Up(t, 0, 0, 48, 48)}, {HiRes(t, X - 40, Y - 112, 48, 48, 0, 0, 48, 48, 0)}},
        {5, 0x52, {Up(t, 384, 144, 48, 48)}, {HiRes(t, X - 40, Y - 112, 48, 48, 384, 144, 48, 48, 1)}},  // cell 38
        {5, 0x3F, {Up(t, 432, 192, 48, 48)}, {HiRes(t, X - 40, Y - 112, 48, 48, 432, 192, 48, 48, 0)}},  // cell 49
    };
    for (const Case& c : cases) {
        Table table;
        table.Put(2, c.sheet, c.frame, 100, 90);
        const Op load = c.sheet == 230 ? Tga(t) : Load(t, c.sheet);
        std::vector<Op> up{load}, draw{load};
        up.insert(up.end(), c.upload.begin(), c.upload.end());
        draw.insert(draw.end(), c.draw.begin(), c.draw.end());
        EXPECT_EQ(Pass(table, 1), up) << "sheet " << c.sheet << " frame " << c.frame;
        EXPECT_EQ(Pass(table, 0), draw) << "sheet " << c.sheet << " frame " << c.frame;
    }
}

TEST(WmSpecialSpriteDrawList, OnlyKind18IsDrawnAndSlotsGoInIndexOrder) {
    Table table;
    table.Put(6, 5, 1, 10, 10).Put(1, 5, 2, 20, 20);
    table.slots[3] = {17, 5 * 256 + 3, 0, 0, 0.0f, 0, 0.0f, 0.0f};
    const std::vector<Op> ops = Pass(table, 0);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0], Load(19, 5));
    EXPECT_EQ(ops[2], Load(24, 5));
}

TEST(WmSpecialSpriteDrawList, LargeFigureUnscaledScaledAndBehind) {
    // Unscaled: frames 103-105 are cut at virtual line 208.
    struct Cut {
        int frame, y, h;
    };
    for (const Cut& c : {Cut{104, 150, 12}, Cut{103, 100, 64}, Cut{105, 160, 0}, Cut{102, 150, 64}, Cut{106, 150, 64}}) {
        Table table;
        table.Put(0, 237, c.frame, 50, c.y);
        const int Y = 2 * c.y - 104;
        std::vector<Op> up{Load(18, 237)}, draw{Load(18, 237)};
        if (c.h > 0) {
            up.push_back(Up(18, 0, 0, 80, c.h));
            draw.push_back(Quad(18, 60, Y, 80, c.h, 0, 0, 80, c.h));
        }
        EXPECT_EQ(Pass(table, 1), up) << c.frame << " at " << c.y;
        EXPECT_EQ(Pass(table, 0), draw) << c.frame << " at " << c.y;
    }

    // Scaled without a screen position: x and y are virtual-screen values, the size
    // truncated; with one, a float quad at the screen position.
    Table scaled;
    scaled.Put(0, 239, 7, 130, 70, 1.5f);
    EXPECT_EQ(Pass(scaled, 1), (std::vector<Op>{Load(18, 239), Up(18, 0, 0, 80, 64)}));
    EXPECT_EQ(Pass(scaled, 0), (std::vector<Op>{Load(18, 239), Quad(18, 130, 70, 120, 96, 0, 0, 80, 64)}));
    scaled.slots[0].scale = 0.37f;
    EXPECT_EQ(Pass(scaled, 0)[1], Quad(18, 130, 70, 29, 23, 0, 0, 80, 64));  // 29.6 and 23.68 truncated
    scaled.slots[0].hasScreenPosition = 1;
    scaled.slots[0].screenX = 12.25f;
    scaled.slots[0].screenY = -3.5f;
    WmSpriteDrawList list;
    WmBuildSpecialSpriteDrawList(scaled.slots, 0, 0, 0, &list);
    ASSERT_EQ(list.count, 2);
    const WmSpriteOp& f = list.ops[1];
    EXPECT_EQ(f.kind, Kind::QuadFloat);
    EXPECT_EQ(f.fx, 12.25f);
    EXPECT_EQ(f.fy, -3.5f);
    EXPECT_EQ(f.fw, 0.37f * 80.0f);
    EXPECT_EQ(f.fh, 0.37f * 64.0f);
    EXPECT_EQ(f.uw, 80);
    EXPECT_EQ(f.vh, 64);
    EXPECT_EQ(f.z, 255);

    // The back flag: only the draw pass reads it, and clears it after each figure; a
    // second figure in the same pass is in front again; a value other than 0 or 1 draws
    // nothing.
    Table two;
    two.Put(0, 239, 1, 50, 100).Put(1, 237, 1, 60, 100);
    int32_t after = -5;
    Pass(two, 1, 1, 0, &after);
    EXPECT_EQ(after, 1);
    const std::vector<Op> drawn = Pass(two, 0, 1, 0, &after);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1].z, 245);
    EXPECT_EQ(drawn[3].z, 255);
    const std::vector<Op> none = Pass(two, 0, 2, 0, &after);
    EXPECT_EQ(none.size(), 3u);  // the first figure is skipped, the flag is cleared
    EXPECT_EQ(none[2].z, 255);
    EXPECT_EQ(after, 0);
}

TEST(WmSpecialSpriteDrawList, MountHasThreeLayersWithTheRiderInTheNextTextureSlot) {
    struct Case {
        int frame, leader, rider;
        int u, v, hf, dx, dy, mirror;
    };
    const Case cases[] = {
        {19, 3, 3, 0, 0, 80, 0, 2, 0},        // code 0
        {24, 17, 0, 240, 0, 80, 0, 6, 0},     // code 5; rider 17 becomes 0
        {25, 2, 2, 0, 80, 80, 6, 2, 0},       // code 16
        {31, 2, 2, 0, 80, 80, -6, 2, 1},      // code 80: cell 16, mirrored
        {37, 2, 2, 288, 0, 61, 0, 4, 0},      // code 6: the short front
        {5, 2, 2, 0, 0, 80, 0, 0, 0},         // frames 0-18: cell 0, no offset
    };
    for (const Case& c : cases) {
        for (int slot : {2, 7}) {
            Table table;
            table.Put(slot, 254, c.frame, 100, 90);
            const int t = 18 + slot, X = 160, Y = 180 - 136;
            const std::vector<Op> up = {Load(t, 254), Load(t + 1, c.rider), Up(t, c.u, c.v, 48, 80),
                                        Up(t + 1, 192, 0, 48, 36), Up(t, c.u, c.v + 160, 48, c.hf)};
            const std::vector<Op> draw = {
                Load(t, 254),
                Load(t + 1, c.rider),
                Quad(t, X, Y, 48, 80, c.u + 1, c.v + 1, 46, 78, c.mirror),
                Quad(t + 1, X + c.dx, Y + c.dy + 10, 48, 36, 192, 0, 48, 36),
                Quad(t, X, Y, 48, c.hf, c.u + 1, c.v + 161, 46, c.hf - 2, c.mirror),
            };
            EXPECT_EQ(Pass(table, 1, 0, c.leader), up) << c.frame << " slot " << slot;
            EXPECT_EQ(Pass(table, 0, 0, c.leader), draw) << c.frame << " slot " << slot;
        }
    }
    // The rider's offset by frame: none before frame 19.
    const int riderOffsets[19][2] = {{0, 2},  {0, 4},  {0, 6},  {0, 2},  {0, 4},  {0, 6},  {6, 2},
                                     {6, 4},  {6, 6},  {6, 2},  {6, 4},  {6, 6},  {-6, 2}, {-6, 4},
                                     {-6, 6}, {-6, 2}, {-6, 4}, {-6, 6}, {0, 4}};
    for (int frame = 0; frame < 38; ++frame) {
        Table table;
        table.Put(2, 254, frame, 100, 90);
        const int dx = frame < 19 ? 0 : riderOffsets[frame - 19][0], dy = frame < 19 ? 0 : riderOffsets[frame - 19][1];
        const std::vector<Op> ops = Pass(table, 0, 0, 2);
        ASSERT_GE(ops.size(), 4u) << frame;
        EXPECT_EQ(ops[3], Quad(21, 160 + dx, 44 + dy + 10, 48, 36, 192, 0, 48, 36)) << frame;
    }

    // Frames past the tables load the sheet and draw nothing.
    Table past;
    past.Put(0, 254, 38, 100, 90);
    EXPECT_EQ(Pass(past, 0), (std::vector<Op>{Load(18, 254)}));

    // A mount shares texture slot 19 + i with the next sprite, which loads its own sheet
    // there again afterwards (in both passes).
    Table shared;
    shared.Put(0, 254, 20, 100, 90).Put(1, 5, 0, 100, 90);
    const std::vector<Op> ops = Pass(shared, 1, 0, 9);
    EXPECT_EQ(ops[1], Load(19, 9));
    EXPECT_EQ(ops[5], Load(19, 5));
}

TEST(WmSpecialSpriteDrawList, FarPositionsStayInsideTheIntegerRange) {
    Table table;
    table.Put(0, 5, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min());
    const std::vector<Op> ops = Pass(table, 0);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].a, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ops[1].b, std::numeric_limits<int32_t>::min());
}

TEST(WmSpecialSpriteDrawList, SourceRectanglesAreClippedToTheSheet) {
    auto quad = [](int x, int y, int w, int h, int u, int v, int uw, int vh, int mirror) {
        WmSpriteOp op{};
        op.kind = Kind::Quad;
        op.x = x, op.y = y, op.w = w, op.h = h, op.u = u, op.v = v, op.uw = uw, op.vh = vh, op.mirror = mirror;
        return op;
    };
    // Sheet 230 frames below 36 give a negative u: nothing of it lies on the sheet.
    WmSpriteOp neg = quad(0, 0, 48, 32, -48, 0, 48, 32, 0);
    EXPECT_FALSE(WmClipSpriteOp(&neg, 288, 32));
    // Inside: unchanged.
    WmSpriteOp in = quad(10, 20, 64, 64, 1, 1, 62, 62, 0);
    EXPECT_TRUE(WmClipSpriteOp(&in, 64, 64));
    EXPECT_EQ(in.x, 10);
    EXPECT_EQ(in.w, 64);
    // Past the right edge by half: the destination keeps its left half; mirrored, the
    // shown half is on the right.
    WmSpriteOp half = quad(100, 50, 64, 64, 32, 0, 64, 64, 0);
    ASSERT_TRUE(WmClipSpriteOp(&half, 64, 64));
    EXPECT_EQ(half.uw, 32);
    EXPECT_EQ(half.x, 100);
    EXPECT_EQ(half.w, 32);
    WmSpriteOp mirrored = quad(100, 50, 64, 64, 32, 0, 64, 64, 1);
    ASSERT_TRUE(WmClipSpriteOp(&mirrored, 64, 64));
    EXPECT_EQ(mirrored.x, 132);
    EXPECT_EQ(mirrored.w, 32);
    // Above the top: cut from the top of the destination.
    WmSpriteOp top = quad(0, 10, 48, 48, 0, -24, 48, 48, 0);
    ASSERT_TRUE(WmClipSpriteOp(&top, 480, 240));
    EXPECT_EQ(top.v, 0);
    EXPECT_EQ(top.vh, 24);
    EXPECT_EQ(top.y, 34);
    EXPECT_EQ(top.h, 24);
    // An upload rectangle is clipped the same way; a picture without pixels takes nothing.
    WmSpriteOp up{};
    up.kind = Kind::Upload, up.u = 40, up.v = 0, up.uw = 48, up.vh = 48;
    ASSERT_TRUE(WmClipSpriteOp(&up, 64, 64));
    EXPECT_EQ(up.uw, 24);
    EXPECT_FALSE(WmClipSpriteOp(&up, 0, 0));
}

// ---- One drawn frame ---------------------------------------------------------------------

class WmSpecialSpriteFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        for (int slot = 18; slot <= 27; ++slot) GfxReleaseTextureSlot(slot);
        // Palette variants an earlier test cached would colour the character sheet loaded here.
        GfxResetCharacterPaletteCache();
        saved_ = EmuMapRead8(0x020011FB);
        WmClearSpecialSpriteSlots();
        WmSpriteBackFlag = 0;
    }
    void TearDown() override {
        for (int slot = 18; slot <= 27; ++slot) GfxReleaseTextureSlot(slot);
        EmuMapWrite8(0x020011FB, saved_);
        WmClearSpecialSpriteSlots();
        WmSpriteAutoClear = 0;
    }
    uint8_t saved_ = 0;
};

TEST_F(WmSpecialSpriteFrame, BothPassesDrawTheSheetsAndTheDrawPassEmptiesTheTable) {
    render_test::DataFolder data;
    std::filesystem::copy(std::filesystem::path(QX7_TEST_DATA) / "worldmap_sprites" / "obb", data.Path(""),
                          std::filesystem::copy_options::recursive);
    render_test::BeginScene(0, 0, 0);
    // A character sheet held at 7 times its size (cell 0) and the figure sheet's second
    // cell (frame 38): (x, y) handheld, so the quads cover (160-208, 88-136) and
    // (84-132, 144-176) of the virtual screen.
    WmSetSpecialSprite(0, 18, 5 * 256 + 0, 100, 100, 0.0f);
    WmSetSpecialSprite(1, 18, 230 * 256 + 38, 50, 120, 0.0f);
    WmSpriteAutoClear = 1;
    WmDrawSpecialSprites(1);
    EXPECT_EQ(WmSpecialSpriteSlot[0].kind, 18) << "the upload pass keeps the table";
    EXPECT_STREQ(GfxGetTextureSlot(18)->fileName, "character/char05.bmp.gz");
    EXPECT_STREQ(GfxGetTextureSlot(19)->fileName, "character/chare6.tga.gz");
    WmDrawSpecialSprites(0);
    EXPECT_EQ(WmSpecialSpriteSlot[0].kind, -1);
    EXPECT_EQ(WmSpecialSpriteSlot[1].kind, -1);
    glFinish();
    EXPECT_TRUE(render_test::Near(render_test::Pixel(184, 112), {200, 40, 40}, 12));
    EXPECT_TRUE(render_test::Near(render_test::Pixel(108, 160), {40, 40, 200}, 12));
    EXPECT_TRUE(render_test::Near(render_test::Pixel(150, 112), {0, 0, 0}, 2));
    EXPECT_TRUE(render_test::Near(render_test::Pixel(108, 190), {0, 0, 0}, 2));

    // Without the automatic clear the sprites stay for the next frame.
    WmSetSpecialSprite(0, 18, 5 * 256, 100, 100, 0.0f);
    WmSpriteAutoClear = 0;
    WmDrawSpecialSprites(1);
    WmDrawSpecialSprites(0);
    EXPECT_EQ(WmSpecialSpriteSlot[0].kind, 18);
}

}  // namespace

}  // namespace wm_special_sprites_test
