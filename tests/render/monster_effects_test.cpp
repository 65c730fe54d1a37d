// Monster picture effects: colour subtraction, the dissolve step by step on a real
// 256 x 256 picture, the dissolve's offset and the attachment of slot 10.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "store/pacing.h"
#include "machine/memory_map.h"
#include "render/monster_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace monster_effects_test {

namespace {

using render_test::Bytes;

constexpr int kSide = 256;

// A picture of colour 1 (red) with the clear index 255 in its first column.
Bytes DissolvePicture(int w, int h) {
    // Entry 255 is green in the file, yet the tests expect alpha 0 where it is copied into a
    // pixel, so its colour is no help in spotting clear pixels.
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {255, 0, 0};
    palette[2] = {0, 0, 255};
    palette[255] = {0, 255, 0};
    // The cast comes before the multiplication so that the size is computed as size_t and not as
    // int.
    Bytes idx(size_t(w) * h, 1);
    for (int y = 0; y < h; ++y) idx[size_t(y) * w] = 255;
    // One blue pixel in the bottom row lets the tests tell a lookup by the particle's own index
    // from a fixed colour. For 256 x 256 it is index 255 * 256 + 5 = 65285; the picture must be at
    // least 6 wide.
    idx[size_t(h - 1) * w + 5] = 2;
    return render_test::Tga8(w, h, palette, idx);
}

// The dissolve, the attachment record, the busy word and the frame rate are globals that outlive a
// test, so both SetUp and TearDown put them into a known state.
class MonsterEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        g_meshAttachment = MeshAttachment{};
        // Must start at 0, or the test that sees the first step set it to 1 would prove nothing.
        BattleGfxBusyWord = 0;
        AppSetFrameRate(1, 2);
    }
    void TearDown() override {
        // The running slot is passed back because a call with another slot is ignored. It comes
        // before the release below so that the dissolve is over when slot 4 goes.
        GfxEndMonsterDissolve(GfxDissolveState().slot);
        for (int slot : {4, 5, 6, 10}) GfxReleaseTextureSlot(slot);
        g_meshAttachment = MeshAttachment{};
        AppSetFrameRate(1, 2);
    }
    // Loads the picture as image 298 into slot 4: the dissolve starts.
    void LoadDissolving(int w, int h) {
        // The slot load reads the picture from the data folder, so the file has to be there first.
        // Image 298 is 0x12a, which is the number in the file name.
        data_.Write("battle/monster/mon12a.tga.gz", DissolvePicture(w, h));
        // Seeded before the load, because the load starts the dissolve and whatever that takes
        // from std::rand must repeat from run to run.
        std::srand(7);
        GfxLoadBattleImageSlot(4, 298, "battle/monster/mon12a.tga.gz");
    }
    // Finds a particle by the pixel it started on, not by where it is now: the array stays in row
    // order while x and y change. For a width of 256, (10, 250) is element 250 * 256 + 10 = 64010.
    // The reference points into the live array and is void once the dissolve ends.
    static DissolveParticle& Particle(int column, int row) {
        const DissolveState& d = GfxDissolveState();
        return d.particles[size_t(row) * d.width + column];
    }
    // Reads the slot's pixels in memory, four bytes each, and not the GL texture. The bytes are
    // widened to int so that a failed comparison prints numbers instead of characters.
    static std::array<int, 4> PixelOf(int x, int y) {
        const TextureSlot* s = GfxGetTextureSlot(4);
        const uint8_t* p = s->pixels + 4 * (size_t(y) * s->width + x);
        return {p[0], p[1], p[2], p[3]};
    }
    // A step handles the current counter and then raises it, so n calls on a fresh dissolve handle
    // counters 0 to n - 1.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) GfxStepMonsterDissolve();
    }
    // Puts the timers out of reach, so that a test can set one or two short ones and watch those
    // particles alone. The longest test using it makes 711 calls, with fewer than 320 countdowns,
    // and 30000 still fits the 16-bit timer.
    static void HoldAllTimers() {
        const DissolveState& d = GfxDissolveState();
        for (int i = 0; i < d.width * d.height; ++i) d.particles[i].timer = 30000;
    }
    render_test::DataFolder data_;
};

// Palette entry 1 as it stands in the pixels before anything has eaten it.
const std::array<int, 4> kRedPixel{255, 0, 0, 255};

TEST_F(MonsterEffects, TintSubtractsFromEveryMonsterPicture) {
    render_test::MakePalettedSlot(5, 8, 8, std::vector<std::array<uint8_t, 4>>(256, {9, 9, 9, 255}), Bytes(64, 1));
    GfxAllocSlotMesh(5, 1, 1);
    // A nonzero second colour, so that the zeros expected after the tint show that the call
    // cleared it.
    GfxFillSlotMeshColorB(5, 3, 3, 3, 3);
    // The first colour becomes 255 minus the amount, held at 0: 248 gives 7, 8 gives 247, and both
    // 256 and 300 give 0. Alpha stays 255.
    struct Case {
        int r, g, b;
        std::array<int, 4> a;
    } cases[] = {{0, 0, 0, {255, 255, 255, 255}}, {248, 248, 248, {7, 7, 7, 255}}, {256, 8, 300, {0, 247, 0, 255}}};
    // The cases run on the same mesh without a reset, which shows that a tint starts from 255 and
    // not from the last result: 8 after 248 gives 247, not 0.
    for (const Case& c : cases) {
        GfxTintMonsterImages(c.r, c.g, c.b);
        const uint8_t* a = GfxGetSlotMeshColorA(5, 0);
        const uint8_t* b = GfxGetSlotMeshColorB(5, 0);
        EXPECT_EQ((std::array<int, 4>{a[0], a[1], a[2], a[3]}), c.a) << c.r;
        EXPECT_EQ((std::array<int, 4>{b[0], b[1], b[2], b[3]}), (std::array<int, 4>{0, 0, 0, 0}));
    }
    EXPECT_EQ(GfxHasSlotMesh(6), 0) << "slots without a mesh are left alone";
}

TEST_F(MonsterEffects, DissolveLaysOneParticlePerPixel) {
    LoadDissolving(kSide, kSide);
    const DissolveState& d = GfxDissolveState();
    ASSERT_EQ(d.slot, 4);
    ASSERT_NE(d.particles, nullptr);
    EXPECT_EQ(d.counter, 0);
    // The mesh is taller than the picture, 300 against 256, while the particles are laid over the
    // picture's own rows.
    EXPECT_EQ(GfxGetSlotMesh(4)->extentHeight, 300);
    EXPECT_EQ(GfxGetSlotMesh(4)->extentWidth, kSide);
    for (int row : {0, 1, 5, 6, 100, 255}) {
        // The random part of a timer has m possible values. Row 0 has 5; the rows after it cycle
        // through 7, 9, 11, 13 and 15, so row 5 has 15 and row 6 is back at 7. With the base of
        // 255 - row, row 100 gets 155 to 169 and row 255 gets 0 to 14: the picture goes from the
        // bottom up.
        const int m = row == 0 ? 5 : 7 + 2 * ((row - 1) % 5);
        for (int column : {0, 5, 17, 255}) {
            const DissolveParticle& p = Particle(column, row);
            EXPECT_EQ(p.x, column);
            EXPECT_EQ(p.y, row);
            EXPECT_EQ(p.dx, 0);
            EXPECT_EQ(p.dy, 2);
            EXPECT_EQ(p.index, column == 0 ? 255 : (row == 255 && column == 5) ? 2 : 1) << column << "," << row;
            EXPECT_GE(p.timer, 255 - row);
            EXPECT_LE(p.timer, 255 - row + m - 1);
        }
    }
}

TEST_F(MonsterEffects, DissolveWaitsThenEatsInStreaksOnEvenCounts) {
    LoadDissolving(kSide, kSide);
    HoldAllTimers();
    // Two rows a move from row 250 reach the bottom edge after two moves, so this one particle
    // shows the whole dx cycle and also a refused move.
    DissolveParticle& p = Particle(10, 250);
    p.timer = 2;
    Steps(1);
    EXPECT_EQ(BattleGfxBusyWord, 1u) << "the first call marks the battle graphics busy";
    Steps(81);  // counters 1 to 81: idle, then an odd count
    EXPECT_EQ(p.timer, 2);
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1);

    Steps(1);  // counter 82: timer 2 -> 1
    EXPECT_EQ(p.timer, 1);
    EXPECT_EQ(AppGetFramePacing().rateIndex, 4) << "15 frames a second";
    EXPECT_EQ(Particle(0, 0).timer, 30000) << "clear pixels keep their timers";
    Steps(1);  // 83: odd, nothing
    EXPECT_EQ(p.timer, 1);
    Steps(1);  // 84: timer 0, dx 0 -> 1: eats (10, 250) and moves to (11, 252)
    EXPECT_EQ(p.timer, 0);
    EXPECT_EQ(p.dx, 1);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 252);
    EXPECT_EQ(PixelOf(10, 250)[3], 0);
    EXPECT_EQ(PixelOf(11, 252)[3], 0);
    // A move goes two rows down at once, so the row between is left untouched.
    EXPECT_EQ(PixelOf(10, 251), kRedPixel);
    // The texture got the eaten rows.
    const TextureSlot* s = GfxGetTextureSlot(4);
    auto texels = render_test::TextureTexels(s->texture, kSide, kSide);
    EXPECT_EQ(render_test::Texel(texels, kSide, 10, 250)[3], 0);
    EXPECT_EQ(render_test::Texel(texels, kSide, 11, 252)[3], 0);
    // A neighbour in an eaten row keeps its alpha, so the row was sent with its real content and
    // not blanked.
    EXPECT_EQ(render_test::Texel(texels, kSide, 12, 250)[3], 255);

    // Two calls make one working step, since the odd count between does nothing.
    Steps(2);  // 86: dx 1 -> -2: to (9, 254)
    EXPECT_EQ(p.dx, -2);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.y, 254);
    EXPECT_EQ(PixelOf(9, 254)[3], 0);
    Steps(2);  // 88: dx -2 -> 2: (11, 256) lies below the picture: it stays
    EXPECT_EQ(p.dx, 2);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.y, 254);
    // A refused move still advances dx. From (9, 254) a dx of -2 leads to linear position 256 *
    // 256 + 7 = 65543, past the last pixel at 65535, so this move is refused as well.
    Steps(2);  // 90: 2 -> -2
    EXPECT_EQ(p.dx, -2);
}

TEST_F(MonsterEffects, DissolveEatsOnlyPixelsStillOfTheirColour) {
    LoadDissolving(kSide, kSide);
    HoldAllTimers();
    // From the last row the move is refused, so the particle clears nothing by landing. Alpha 0 at
    // (5, 255) can then come from the colour match alone.
    DissolveParticle& blue = Particle(5, 255);
    blue.timer = 1;
    // A pixel already changed by something else is not eaten.
    DissolveParticle& red = Particle(20, 100);
    red.timer = 1;
    uint8_t* pixel = GfxGetTextureSlot(4)->pixels + 4 * (100 * kSide + 20);
    // Green goes from 0 to 7, so the pixel no longer equals palette entry 1 in all four bytes.
    pixel[1] = 7;
    Steps(83);  // counter 82 is the first working step
    EXPECT_EQ(PixelOf(5, 255)[3], 0) << "the blue pixel matched entry 2";
    EXPECT_EQ(PixelOf(20, 100), (std::array<int, 4>{255, 7, 0, 255}));
    EXPECT_EQ(PixelOf(21, 102)[3], 0) << "it still moved and cleared its new place";
}

TEST_F(MonsterEffects, DissolveFrameRateReturnsTo60At710) {
    LoadDissolving(kSide, kSide);
    HoldAllTimers();
    Steps(710);  // counters 0 to 709
    EXPECT_EQ(AppGetFramePacing().rateIndex, 4);
    Steps(1);  // 710: odd? no, even: 60 frames a second
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1);
    EXPECT_EQ(GfxDissolveState().counter, 711);
    GfxEndMonsterDissolve(5);
    EXPECT_EQ(GfxDissolveState().slot, 4) << "another slot ends nothing";
    // A rate that differs from the expected one, so that the check below shows the end of the
    // dissolve setting it back.
    AppSetFrameRate(3, 2);
    GfxEndMonsterDissolve(4);
    EXPECT_EQ(GfxDissolveState().slot, -1);
    EXPECT_EQ(GfxDissolveState().counter, 0);
    EXPECT_EQ(GfxDissolveState().particles, nullptr);
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1);
}

TEST_F(MonsterEffects, DissolveCoversPicturesOfOtherSizes) {
    // 40 x 20: particles over the real picture; steps never leave it.
    LoadDissolving(40, 20);
    const DissolveState& d = GfxDissolveState();
    ASSERT_EQ(d.slot, 4);
    EXPECT_EQ(d.width, 40);
    EXPECT_EQ(d.height, 20);
    EXPECT_EQ(Particle(39, 19).index, 1);
    // The coloured particles run out at the first working step, which leaves many more steps to
    // push them against the edges. Those of the clear first column are not counted down and stay
    // put.
    for (int i = 0; i < 40 * 20; ++i) d.particles[i].timer = 1;
    // A particle placed above the picture (negative linear position) is refused.
    Particle(3, 0).y = -2;
    // Counters 0 to 599 hold 259 working steps. The particle at (3, -2) has linear position -2 *
    // 40 + 3 = -77; it is refused before its move is looked at, although two rows down would bring
    // it inside.
    Steps(600);
    EXPECT_EQ(PixelOf(1, 0)[3], 0);
    EXPECT_EQ(Particle(3, 0).y, -2);

    // A picture that is not colour-mapped has no indices: no dissolve.
    GfxEndMonsterDissolve(4);
    GfxStartMonsterDissolve(6);
    EXPECT_EQ(GfxDissolveState().slot, -1);
    GfxStartMonsterDissolve(-1);
    EXPECT_EQ(GfxDissolveState().slot, -1);
}

// The dissolve step written the plain way, for comparison: every timer first, then every
// particle whose timer ran out eats its pixel and moves, clearing where it lands.
void ReferenceDissolveStep(std::vector<DissolveParticle>& particles, Bytes& pixels, const uint8_t* palette, int width,
                           int height) {
    // Bounds are tested on the linear position, not on x and y apart, so a step over the right
    // edge lands in the next row: at width 64, (63, 10) plus (1, 2) is 12 * 64 + 64 = 832, the
    // pixel (0, 13).
    const int64_t area = int64_t(width) * height;
    for (DissolveParticle& p : particles) {
        // Clear particles are not counted down, but one whose timer is already 0 still moves in
        // the second loop, with the dx and dy it has.
        if (p.index == 255) continue;
        if (--p.timer <= 0) {
            // Held at 0, so a particle that has run out goes on moving at later steps. Its dx runs
            // 0, 1, -2, 2, -2, 2 and so on.
            p.timer = 0;
            p.dy = 2;
            p.dx = p.dx == 0 ? 1 : p.dx == -2 ? 2 : -2;
        }
    }
    const uint8_t* clear = palette + 4 * 255;
    // Order matters here: a particle that lands on the pixel of a later one clears it first, and
    // the later one then finds no match but still moves.
    for (DissolveParticle& p : particles) {
        if (p.timer != 0) continue;
        const int64_t here = int64_t(p.y) * width + p.x;
        if (here < 0 || here >= area) continue;
        if (p.index >= 0 && std::memcmp(&pixels[4 * here], palette + 4 * p.index, 4) == 0)
            std::memcpy(&pixels[4 * here], clear, 4);
        const int64_t there = int64_t(p.y + p.dy) * width + (p.x + p.dx);
        if (there < 0 || there >= area) continue;
        // The position is stored after the bounds test, so a refused particle keeps its old place
        // and tries again at the next step.
        p.x = static_cast<int16_t>(p.x + p.dx);
        p.y = static_cast<int16_t>(p.y + p.dy);
        std::memcpy(&pixels[4 * there], clear, 4);
    }
}

TEST_F(MonsterEffects, DissolveStepsMatchThePlainTwoPassStep) {
    // Scattered colours and clear pixels, short random timers, some clear particles
    // already out (they move too), one above the picture and pixels repainted.
    constexpr int kW = 64, kH = 40;
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {255, 0, 0};
    palette[2] = {0, 0, 255};
    palette[3] = {255, 0, 0};  // the same colour as entry 1
    palette[255] = {0, 255, 0};
    std::srand(11);
    Bytes idx(size_t(kW) * kH);
    for (uint8_t& v : idx) v = std::rand() % 5 == 0 ? 255 : static_cast<uint8_t>(1 + std::rand() % 3);
    data_.Write("battle/monster/mon12a.tga.gz", render_test::Tga8(kW, kH, palette, idx));
    GfxLoadBattleImageSlot(4, 298, "battle/monster/mon12a.tga.gz");
    const DissolveState& d = GfxDissolveState();
    ASSERT_EQ(d.slot, 4);
    for (int i = 0; i < kW * kH; ++i) {
        DissolveParticle& p = d.particles[i];
        // Coloured timers run from 0 to 39, so they expire spread over the first half of the 80
        // steps compared. A clear particle gets 0, which moves at once, or 5, which is not counted
        // down and so holds it still.
        p.timer = static_cast<int16_t>(p.index == 255 ? (std::rand() % 3 == 0 ? 0 : 5) : std::rand() % 40);
    }
    Particle(7, 3).y = -4;
    // Handles counters 0 to 81, so that the first call in the loop below is counter 82 and working
    // and idle calls alternate from there.
    Steps(82);  // idle until the first working step

    const TextureSlot* s = GfxGetTextureSlot(4);
    // Some pixels were changed by something else: those are not eaten.
    for (int i = 0; i < kW * kH; i += 7) s->pixels[4 * i + 1] = 7;
    std::vector<DissolveParticle> particles(d.particles, d.particles + kW * kH);
    Bytes pixels(s->pixels, s->pixels + 4 * kW * kH);
    for (int step = 0; step < 80; ++step) {
        GfxStepMonsterDissolve();  // a working step
        ReferenceDissolveStep(particles, pixels, s->workingPalette, kW, kH);
        ASSERT_EQ(std::memcmp(d.particles, particles.data(), particles.size() * sizeof(DissolveParticle)), 0) << step;
        ASSERT_EQ(Bytes(s->pixels, s->pixels + pixels.size()), pixels) << step;
        GfxStepMonsterDissolve();  // an idle one
    }
    // Guards against two sides that agree because nothing happened. About a fifth of the picture
    // is clear at the start, so more than half needs real eating.
    int eaten = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) eaten += pixels[i] == 0;
    EXPECT_GT(eaten, kW * kH / 2) << "the steps did eat the picture";
}

TEST_F(MonsterEffects, DissolveOffsetFollowsTheStoredValue) {
    LoadDissolving(kSide, kSide);
    // From 152 on the offset is the value minus 225: 152 gives -73 and 300 gives 75. 151 and below
    // give 0, and so does 0xFFE0, which would be 65279 if it were taken as a large positive
    // number.
    struct Case {
        int v, offset;
    } cases[] = {{151, 0}, {152, -73}, {0xFFE0, 0}, {0, 0}, {300, 75}};
    for (const Case& c : cases) {
        // The value is stored low byte first at an odd address: 300 is 0x012C, so 0x2C goes to A3
        // and 0x01 to A4.
        EmuMapWrite8(0x020080A3, c.v & 0xFF);
        EmuMapWrite8(0x020080A4, c.v >> 8);
        GfxUpdateDissolveOffset();
        EXPECT_EQ(GfxGetTextureSlot(4)->drawOffsetY, c.offset) << c.v;
    }
    GfxEndMonsterDissolve(4);
    // The stored value is still 300, which would give 75 during a dissolve, so a 5 that survives
    // shows that the update did nothing.
    GfxGetTextureSlot(4)->drawOffsetY = 5;
    GfxUpdateDissolveOffset();
    EXPECT_EQ(GfxGetTextureSlot(4)->drawOffsetY, 5) << "no dissolve: nothing";
}

TEST_F(MonsterEffects, AttachmentsForTheirTwoPicturesOnly) {
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {1, 2, 3};
    data_.Write("battle/monster/mon17da.tga.gz", render_test::Tga8(192, 64, palette, Bytes(192 * 64, 1)));
    data_.Write("battle/monster/mon117a.tga.gz", render_test::Tga8(128, 60, palette, Bytes(128 * 60, 1)));

    GfxLoadMonsterAttachment(5, 300);
    EXPECT_EQ(GfxGetTextureSlot(10)->pixels, nullptr) << "other numbers leave slot 10 alone";
    GfxLoadMonsterAttachment(11, 381);
    EXPECT_EQ(GfxGetTextureSlot(10)->pixels, nullptr) << "only monster slots";

    // A mark that the load must not overwrite; it is checked after the record has been filled.
    g_meshAttachment.counter = 9;
    GfxLoadMonsterAttachment(5, 381);
    const TextureSlot* s = GfxGetTextureSlot(10);
    ASSERT_NE(s->pixels, nullptr);
    EXPECT_STREQ(s->fileName, "battle/monster/mon17da.tga.gz");
    EXPECT_EQ(s->drawOffsetX, 62);
    EXPECT_EQ(s->drawOffsetY, 95);
    EXPECT_EQ(s->drawWidth, 192);
    EXPECT_EQ(s->drawHeight, 64);
    const MeshAttachment& at = g_meshAttachment;
    EXPECT_EQ(at.targetSlot, 5);
    EXPECT_EQ(at.pictureSlot, 10);
    EXPECT_EQ(at.speed, 1);
    EXPECT_EQ(at.counter, 9) << "animation time is left as it is";
    EXPECT_EQ(at.rects[1].u, 66);
    EXPECT_EQ(at.rects[2].w, 60);
    EXPECT_EQ(at.rects[3].w, 0);
    EXPECT_EQ(at.frames[2][0], 2);
    EXPECT_EQ(at.frames[2][1], 3);
    EXPECT_EQ(at.frames[3][1], 0);

    // A second load replaces both the picture in slot 10 and the target, so there is one
    // attachment at a time.
    GfxLoadMonsterAttachment(6, 279);
    EXPECT_STREQ(GfxGetTextureSlot(10)->fileName, "battle/monster/mon117a.tga.gz");
    EXPECT_EQ(g_meshAttachment.targetSlot, 6);
    EXPECT_EQ(GfxGetTextureSlot(10)->drawWidth, 128);

    // A missing picture leaves the record alone.
    data_.Remove("battle/monster/mon17da.tga.gz");
    // The file is gone, so the load fails before the record is touched and slot 6 stays the
    // target.
    GfxLoadMonsterAttachment(4, 381);
    EXPECT_EQ(g_meshAttachment.targetSlot, 6);

    // A release counts for the current target alone; for that one it clears the record and also
    // frees slot 10.
    GfxReleaseMonsterAttachment(5);
    EXPECT_EQ(g_meshAttachment.targetSlot, 6) << "not the target: kept";
    GfxReleaseMonsterAttachment(6);
    EXPECT_EQ(g_meshAttachment.targetSlot, 0);
    EXPECT_EQ(g_meshAttachment.speed, 0);
    EXPECT_EQ(GfxGetTextureSlot(10)->pixels, nullptr);
}

}  // namespace

}  // namespace monster_effects_test
