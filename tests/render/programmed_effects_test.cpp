// Programmed battle effects: holders, cues, the wave, the white silhouette, the veto and
// their pictures on screen.
#include "render/programmed_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "render/battle_drawers.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace programmed_effects_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr uint32_t kMonsterMask = 0x02002F4D;

// A w x h monster picture: palette entry 1 in `colour`, entry 0 clear; the right
// `clearColumns` columns clear.
void MakeMonster(int slot, int w, int h, std::array<uint8_t, 4> colour, int clearColumns = 0) {
    std::vector<std::array<uint8_t, 4>> palette(256, {0, 0, 0, 0});
    palette[1] = colour;
    palette[2] = {10, 20, 30, 128};
    render_test::Bytes idx(size_t(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = w - clearColumns; x < w; ++x) idx[size_t(y) * w + x] = 0;
    render_test::MakePalettedSlot(slot, w, h, palette, idx);
    TextureSlot* s = GfxGetTextureSlot(slot);
    s->drawWidth = static_cast<int16_t>(w);
    s->drawHeight = static_cast<int16_t>(h);
}

ProgrammedEffectView View(int holder) {
    ProgrammedEffectView v{};
    EXPECT_TRUE(GfxViewProgrammedEffect(holder, &v)) << "holder " << holder;
    return v;
}

// Offsets the wave should leave: row i gets int(a sin(Q)) at its bottom corners and
// int(a sin(P)) at its top corners, P and Q 50 degrees apart, rows 50 degrees apart.
std::vector<int16_t> ExpectedWave(int amplitude, int phase, int columns, int rows) {
    auto rad = [](int d) { return d * 3.1415 / 180.0; };
    std::vector<int16_t> out;
    int p = phase, q = phase + 50;
    if (q > 360) q -= 360;
    for (int i = 0; i < rows; ++i) {
        const int16_t bottom = static_cast<int16_t>(amplitude * std::sin(rad(q)));
        const int16_t top = static_cast<int16_t>(amplitude * std::sin(rad(p)));
        for (int j = 0; j < columns; ++j)
            for (int16_t x : {bottom, bottom, top, top}) {
                out.push_back(x);
                out.push_back(0);
            }
        p = q;
        q += 50;
        if (q > 360) q -= 360;
    }
    return out;
}

class ProgrammedEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxDeleteProgrammedEffect(-1);
        GfxClearEffectCues();
        EmuDisplayShadow::Write16(kShadowDispcnt, 0);
        EmuMapWrite16(kMonsterMask, 0);
    }
    void TearDown() override {
        GfxDeleteProgrammedEffect(-1);
        for (int s : {4, 5, 6, 11, 12, 13}) GfxReleaseTextureSlot(s);
    }
};

TEST_F(ProgrammedEffectTest, Effect18ReplacesOnlyTheHoldersOfItsMask) {
    MakeMonster(5, 8, 8, {255, 0, 0, 255});
    EmuMapWrite16(kMonsterMask, 0x0002);
    GfxStartProgrammedEffect(18);
    GfxStepProgrammedEffects();  // holder 1 copies its picture
    EXPECT_EQ(View(1).state, 1);
    EXPECT_NE(GfxGetTextureSlot(12)->pixels, nullptr);
    GfxStartProgrammedEffect(288);
    EXPECT_EQ(GfxGetProgrammedEffectNumber(0), 288);
    EmuMapWrite16(kMonsterMask, 0x0005);
    GfxStartProgrammedEffect(18);
    EXPECT_EQ(GfxGetProgrammedEffectNumber(0), 18);
    EXPECT_EQ(GfxGetProgrammedEffectNumber(2), 18);
    EXPECT_EQ(View(0).keySlot, 4);
    EXPECT_EQ(View(0).workSlot, 11);
    EXPECT_EQ(View(2).keySlot, 6);
    EXPECT_EQ(View(2).columns, 12);
    EXPECT_EQ(View(1).state, 1);  // holder 1 kept its running effect
    EmuMapWrite16(kMonsterMask, 0);
    GfxStartProgrammedEffect(18);
    GfxStartProgrammedEffect(17);
    for (int h = 0; h < 6; ++h) EXPECT_EQ(GfxGetProgrammedEffectNumber(h), h < 3 ? 18 : -1) << h;
    // Holders past the six do not exist: deleting them does nothing.
    GfxDeleteProgrammedEffect(6);
    GfxDeleteProgrammedEffect(200);
    EXPECT_EQ(GfxGetProgrammedEffectNumber(2), 18);
    GfxDeleteProgrammedEffect(1);
    EXPECT_EQ(GfxGetProgrammedEffectNumber(1), -1);
    // Deleting the effect releases its work slot.
    EXPECT_EQ(GfxGetTextureSlot(12)->pixels, nullptr);
    GfxDeleteProgrammedEffect(-1);
    for (int h = 0; h < 6; ++h) EXPECT_EQ(GfxGetProgrammedEffectNumber(h), -1) << h;
}

TEST_F(ProgrammedEffectTest, WaveOffsetsPerGridRow) {
    struct Case {
        int amplitude, phase, wantPhase;
    };
    for (const Case& c : {Case{7, 30, 30}, Case{13, 340, 340}, Case{20, 410, 50}, Case{5, -20, 340}, Case{9, 360, 360}}) {
        std::vector<int16_t> got(12 * 12 * 8, -1);
        const int next = GfxProgrammedWave(got.data(), 12, 12, c.amplitude, c.phase, 4);
        EXPECT_EQ(next, c.wantPhase + 4) << c.phase;
        EXPECT_EQ(got, ExpectedWave(c.amplitude, c.wantPhase, 12, 12)) << c.phase;
    }
    // The effect's own wave: amplitude and speed grow by one every second frame.
    MakeMonster(4, 24, 24, {255, 0, 0, 255});
    EmuMapWrite16(kMonsterMask, 0x0001);
    GfxStartProgrammedEffect(18);
    GfxStepProgrammedEffects();
    GfxStepProgrammedEffects();  // counter 0: amplitude 1, speed 1; phase 0 -> 1
    GfxStepProgrammedEffects();  // counter 1
    GfxStepProgrammedEffects();  // counter 2: amplitude 2, speed 2; phase 2 -> 4
    const ProgrammedEffectView v = View(0);
    EXPECT_EQ(v.amplitude, 2);
    EXPECT_EQ(v.speed, 2);
    EXPECT_EQ(v.phase, 4);
    EXPECT_EQ(std::vector<int16_t>(v.offsets, v.offsets + 12 * 12 * 8), ExpectedWave(2, 2, 12, 12));
}

TEST_F(ProgrammedEffectTest, Effect18FadesAwayAfterThirtyFrames) {
    MakeMonster(4, 24, 24, {255, 0, 0, 255});
    EmuMapWrite16(kMonsterMask, 0x0001);
    GfxStartProgrammedEffect(18);
    GfxStepProgrammedEffects();
    int frames = 0;
    while (View(0).state == 1 && frames < 100) {
        GfxStepProgrammedEffects();
        ++frames;
    }
    EXPECT_EQ(frames, 32);  // counters 0 to 31; the one after 30 ends it
    EXPECT_EQ(View(0).colour[3], 255);
    GfxStepProgrammedEffects();
    EXPECT_EQ(View(0).colour[3], 247);
    while (View(0).state == 2 && frames < 200) {
        GfxStepProgrammedEffects();
        ++frames;
    }
    EXPECT_EQ(View(0).state, 3);
    EXPECT_EQ(View(0).colour[3], 0);
}

TEST_F(ProgrammedEffectTest, CuesLastOneFrameAndWrapAfter256) {
    GfxPostEffectCue(128 + 173);
    GfxPostEffectCue(5);  // stored as its low byte less 128
    EXPECT_EQ(GfxHasEffectCue(173), 1);
    EXPECT_EQ(GfxHasEffectCue(133), 1);
    EXPECT_EQ(GfxHasEffectCue(5), 0);
    GfxUpdateBattleDrawers();
    EXPECT_EQ(GfxHasEffectCue(173), 0);
    for (int i = 0; i < 256; ++i) GfxPostEffectCue(128 + 7);
    EXPECT_EQ(GfxHasEffectCue(7), 0);  // the length wrapped to 0
    GfxPostEffectCue(128 + 9);
    EXPECT_EQ(GfxHasEffectCue(9), 1);
    EXPECT_EQ(GfxHasEffectCue(7), 0);
}

TEST_F(ProgrammedEffectTest, GlowStatesFollowCues173And174) {
    MakeMonster(4, 24, 24, {255, 0, 0, 255}, 8);
    GfxStartProgrammedEffect(196);
    ASSERT_EQ(GfxGetProgrammedEffectNumber(0), 196);
    GfxUpdateBattleDrawers();
    EXPECT_EQ(View(0).state, 1);
    EXPECT_TRUE(View(0).drawPicture);
    GfxUpdateBattleDrawers();
    EXPECT_EQ(View(0).state, 1);
    // A cue posted during a frame is seen by that frame's update.
    GfxPostEffectCue(128 + 173);
    GfxUpdateBattleDrawers();
    EXPECT_EQ(View(0).state, 2);
    EXPECT_TRUE(View(0).drawGlow);
    int frames = 0;
    while (View(0).state == 2 && frames < 400) {
        GfxUpdateBattleDrawers();
        ++frames;
    }
    // 91 frames of waving, 15 of brightening, 15 of fading.
    EXPECT_EQ(frames, 91 + 15 + 15);
    EXPECT_EQ(View(0).state, 3);
    EXPECT_FALSE(View(0).drawPicture);
    EXPECT_FALSE(View(0).drawGlow);
    for (int i = 0; i < 5; ++i) {
        GfxPostEffectCue(128 + 174);
        GfxUpdateBattleDrawers();
        EXPECT_EQ(View(0).state, 3) << i;
    }
    GfxUpdateBattleDrawers();
    ProgrammedEffectView v = View(0);
    EXPECT_EQ(v.state, 4);
    EXPECT_TRUE(v.drawPicture && v.drawGlow);
    EXPECT_EQ(v.phase, 0);
    for (int i = 0; i < 12 * 12 * 8; ++i) ASSERT_EQ(v.offsets[i], 0) << i;
    EXPECT_EQ(v.colour[3], 255);
    GfxUpdateBattleDrawers();
    v = View(0);
    EXPECT_EQ(v.colour[0], 247);
    EXPECT_EQ(v.colour[3], 247);
}

TEST_F(ProgrammedEffectTest, TheWhiteSilhouetteKeepsTransparentPartsTransparent) {
    MakeMonster(4, 24, 24, {255, 0, 0, 255}, 8);
    GfxStartProgrammedEffect(196);
    GfxStepProgrammedEffects();
    const TextureSlot* w = GfxGetTextureSlot(11);
    ASSERT_NE(w->pixels, nullptr);
    ASSERT_NE(w->texture, -1);
    const auto texels = render_test::TextureTexels(w->texture, 24, 24);
    EXPECT_EQ(render_test::Texel(texels, 24, 2, 2), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(render_test::Texel(texels, 24, 20, 2)[3], 0);
    EXPECT_EQ(w->workingPalette[4 * 2 + 0], 255);  // half-transparent entry: white, alpha kept
    EXPECT_EQ(w->workingPalette[4 * 2 + 3], 128);
    // The key slot keeps its colours.
    EXPECT_EQ(GfxGetTextureSlot(4)->workingPalette[4], 255);
    EXPECT_EQ(GfxGetTextureSlot(4)->workingPalette[5], 0);
}

TEST_F(ProgrammedEffectTest, VetoAndFramePacingHold) {
    GfxStartProgrammedEffect(128);
    EXPECT_EQ(GfxIsBackgroundVetoed(), 0);
    EmuDisplayShadow::Write16(kShadowDispcnt, 0x0101);
    EXPECT_EQ(GfxIsBackgroundVetoed(), 1);
    EXPECT_EQ(GfxDrawProgrammedEffects(-1, 250, 0), 0);  // it draws nothing
    GfxStartProgrammedEffect(288);  // replaces holder 0
    EXPECT_EQ(GfxIsBackgroundVetoed(), 0);
    GfxStepProgrammedEffects();
    EXPECT_EQ(View(0).state, 1);
    GfxStepProgrammedEffects();
    EXPECT_EQ(View(0).state, 1);
    GfxPostEffectCue(128 + 192);
    GfxStepProgrammedEffects();
    EXPECT_EQ(View(0).state, 2);
}

class ProgrammedEffectSceneTest : public ProgrammedEffectTest {};

TEST_F(ProgrammedEffectSceneTest, TheWaveEffectDrawsAtTheMonsterAndMirrorsAtItsExtent) {
    const Rgb background{40, 40, 40};
    MakeMonster(5, 24, 24, {255, 0, 0, 255});
    render_test::PlaceMonsters(100, 81);  // x = 2 (100 - 8) = 184, y = 2 (81 - 31) = 100
    EmuMapWrite16(kMonsterMask, 0x0002);
    GfxStartProgrammedEffect(18);
    GfxStepProgrammedEffects();
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    EXPECT_EQ(GfxDrawProgrammedEffects(4, 250, 0), 0);  // not its key
    EXPECT_EQ(GfxDrawProgrammedEffects(5, 250, 0), 1);
    EXPECT_TRUE(Near(Pixel(186, 102), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(205, 121), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(182, 102), background));
    EXPECT_TRUE(Near(Pixel(210, 102), background));
    // Mirrored without a mesh: no extent, no correction.
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    EXPECT_EQ(GfxDrawProgrammedEffects(5, 250, 1), 1);
    EXPECT_TRUE(Near(Pixel(186, 102), {255, 0, 0}));
    // With a mesh covering 16 columns the mirrored copy moves left by 24 - 16.
    GfxAllocSlotMesh(5, 1, 1);
    GfxSetSlotMeshExtent(5, 16, 24);
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    EXPECT_EQ(GfxDrawProgrammedEffects(5, 250, 1), 1);
    EXPECT_TRUE(Near(Pixel(178, 102), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(198, 102), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(202, 102), background));
    GfxFreeSlotMesh(5);
}

TEST_F(ProgrammedEffectSceneTest, TheGlowAddsTheSilhouetteOverThePicture) {
    MakeMonster(4, 24, 24, {100, 0, 0, 255}, 8);
    render_test::PlaceMonsters(58, 81);  // x = 100, y = 100
    GfxStartProgrammedEffect(196);
    GfxUpdateBattleDrawers();
    GfxPostEffectCue(128 + 173);
    GfxUpdateBattleDrawers();
    for (int i = 0; i < 91 + 8; ++i) GfxUpdateBattleDrawers();  // alpha 16 x 8 = 128
    ASSERT_EQ(View(0).colour[0], 128);
    render_test::BeginScene(0, 0, 0);
    EXPECT_EQ(GfxDrawProgrammedEffects(4, 250, 0), 1);
    // Along one row the 16 opaque columns show the picture plus the glow (the wave only
    // moves them sideways); the clear columns and the rest stay black.
    int lit = 0, other = 0;
    for (int x = 40; x < 200; ++x) {
        const Rgb c = Pixel(x, 113);
        if (Near(c, {228, 128, 128}, 3))
            ++lit;
        else if (!Near(c, {0, 0, 0}, 3))
            ++other;
    }
    EXPECT_GE(lit, 14);
    EXPECT_LE(lit, 17);
    EXPECT_LE(other, 2);  // filtered edges
}

}  // namespace

}  // namespace programmed_effects_test
