// The sketch drawer: corner fades, placement by formation and member, and the copy on
// screen.
#include "render/sketch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/battle_drawers.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace sketch_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using Alphas = std::array<int, 4>;

constexpr uint32_t kFormation = 0x0200201F;
constexpr uint32_t kActingMember = 0x02006113;
// One byte per member, indexed by the acting member: 1 leaves the copy as it is, 0 mirrors it.
constexpr uint32_t kFacing = 0x02007AE3;

class SketchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxResetSketch();
        // Monster 1's picture in slot 5: 64 x 48 of green.
        std::vector<std::array<uint8_t, 4>> palette(256, {0, 200, 0, 255});
        // Every palette entry is the same green, so the colour on screen does not depend on the
        // index used.
        render_test::MakePalettedSlot(5, 64, 48, palette, render_test::Bytes(64 * 48, 1));
        GfxAllocSlotMesh(5, 1, 1);
        // Placement takes its width and height from this mesh extent, not from the picture.
        GfxSetSlotMeshExtent(5, 64, 48);
        EmuMapWrite8(kFormation, 3);
        EmuMapWrite8(kActingMember, 1);
        for (int m = 0; m < 4; ++m) EmuMapWrite8(kFacing + m, 1);
    }
    void TearDown() override {
        GfxFreeSlotMesh(5);
        GfxReleaseTextureSlot(5);
        GfxResetSketch();
    }
    // Runs updates until the update with count `count` has run.
    void RunThrough(int count) {
        while (GfxGetSketchState().count <= count) GfxSketchUpdate();
    }
    Alphas Now() {
        const SketchState& s = GfxGetSketchState();
        return {s.alpha[0], s.alpha[1], s.alpha[2], s.alpha[3]};
    }
};

TEST_F(SketchTest, CornersFadeInWithTheirDelaysHoldAndFadeOut) {
    GfxSetSketchTarget(1);
    EXPECT_EQ(GfxGetSketchState().state, 0);
    GfxSketchUpdate();
    EXPECT_EQ(GfxGetSketchState().state, 1);
    // The first update ran with count 0, so this runs counts 1 to 27 and leaves count at 28. The
    // loop ends only if updates advance count, so a target must be set first.
    RunThrough(27);
    EXPECT_EQ(Now(), (Alphas{0, 0, 0, 0}));
    RunThrough(44);
    // 102 is 255 * 16 / 40, which fits a ramp of 40 updates that has its zero at count 28. The
    // last corner starts later and is still at 0.
    EXPECT_EQ(Now(), (Alphas{102, 102, 102, 0}));
    RunThrough(67);
    // The ramp ends on its step 39: 255 * 39 / 40 rounds down to 248. The hold keeps that value,
    // and 255 appears only at count 110, where the fade-out starts.
    EXPECT_EQ(Now(), (Alphas{248, 248, 248, 248}));
    RunThrough(109);
    EXPECT_EQ(Now(), (Alphas{248, 248, 248, 248}));
    RunThrough(110);
    EXPECT_EQ(Now(), (Alphas{255, 255, 255, 255}));
    RunThrough(149);
    EXPECT_EQ(Now(), (Alphas{6, 6, 6, 6}));
    EXPECT_EQ(GfxGetSketchState().state, 1);
    RunThrough(150);
    EXPECT_EQ(GfxGetSketchState().state, 2);
    EXPECT_EQ(GfxGetSketchState().count, 151);
    // Finishing changes the state but does not clear the alphas, which keep their value from count
    // 149.
    EXPECT_EQ(Now(), (Alphas{6, 6, 6, 6}));
}

TEST_F(SketchTest, MirroredCopiesStartOtherCorners) {
    // Member 1 is the acting member from SetUp, so this is the facing byte that counts.
    EmuMapWrite8(kFacing + 1, 0);
    GfxSetSketchTarget(1);
    EXPECT_EQ(GfxGetSketchState().mirrored, 1);
    GfxSketchUpdate();
    RunThrough(44);
    // Mirroring moves the late start from corner 3 to corner 2.
    EXPECT_EQ(Now(), (Alphas{102, 102, 0, 102}));
}

TEST_F(SketchTest, PlacementByFormationAndMember) {
    struct Case {
        int formation, member, facing;
        int x, y;
    };
    // The expected y is the table's y - 48 + 52: 168 gives 172 and 60 gives 64. Only x depends on
    // the facing, 440 - 64 = 376 when mirrored.
    const Case cases[] = {
        {3, 1, 1, 440, 172},       // the table's (440, 168), minus the extent height, plus 52
        {3, 1, 0, 440 - 64, 172},  // mirrored: left by the extent width
        {0, 0, 1, 360, 64},
        {1, 3, 1, 16, 172},
        {2, 2, 0, 240 - 64, 136},
    };
    for (const Case& c : cases) {
        GfxResetSketch();
        EmuMapWrite8(kFormation, static_cast<uint8_t>(c.formation));
        EmuMapWrite8(kActingMember, static_cast<uint8_t>(c.member));
        EmuMapWrite8(kFacing + c.member, static_cast<uint8_t>(c.facing));
        // The position is checked with no update in between, so the formation, member and facing
        // bytes must be written before this call.
        GfxSetSketchTarget(1);
        const SketchState& s = GfxGetSketchState();
        EXPECT_EQ(s.slot, 5);
        EXPECT_EQ(s.x, c.x) << c.formation << "/" << c.member;
        EXPECT_EQ(s.y, c.y) << c.formation << "/" << c.member;
        EmuMapWrite8(kFacing + c.member, 1);
    }
    // A target without a mesh has no extent.
    GfxResetSketch();
    // Index 2 means slot 6, four above the index. The 8 x 8 picture size plays no part: y is 168 +
    // 52 = 220, not 212.
    GfxCreateBlankSlot(6, 8, 8);
    EmuMapWrite8(kFormation, 3);
    EmuMapWrite8(kActingMember, 1);
    GfxSetSketchTarget(2);
    EXPECT_EQ(GfxGetSketchState().slot, 6);
    EXPECT_EQ(GfxGetSketchState().x, 440);
    EXPECT_EQ(GfxGetSketchState().y, 220);
    GfxReleaseTextureSlot(6);
}

TEST_F(SketchTest, TargetsOutsideTheMonstersOrTheTableGiveNoTarget) {
    struct Case {
        const char* what;
        int index, formation, member;
    };
    // Each row breaks one input and keeps the others at values that work elsewhere: index 1,
    // formation 3, member 1.
    const Case cases[] = {
        {"party target", 6, 3, 1}, {"last target", 11, 3, 1}, {"negative", -1, 3, 1},
        {"formation 4", 1, 4, 1},  {"formation 255", 1, 255, 1}, {"member 4", 1, 3, 4},
    };
    for (const Case& c : cases) {
        GfxResetSketch();
        EmuMapWrite8(kFormation, static_cast<uint8_t>(c.formation));
        EmuMapWrite8(kActingMember, static_cast<uint8_t>(c.member));
        GfxSetSketchTarget(c.index);
        const SketchState& s = GfxGetSketchState();
        EXPECT_EQ(s.slot, -1) << c.what;
        EXPECT_EQ(s.x, 0) << c.what;
        GfxSketchUpdate();
        EXPECT_EQ(s.state, 0) << c.what;
    }
}

TEST_F(SketchTest, TheCopyShowsOnlyWhileShowingAndWithATexture) {
    GfxSetSketchTarget(1);  // at (440, 172), 64 x 48 -> clipped at 480
    GfxSketchUpdate();
    RunThrough(120);  // alphas 191
    ASSERT_EQ(Now()[0], 191);
    render_test::BeginScene();
    GfxSketchDraw(3);  // the slot has no GL texture yet: nothing
    EXPECT_TRUE(Near(Pixel(450, 190), {0, 0, 0}));
    GfxUploadTextureSlot(5);
    ASSERT_NE(GfxGetTextureSlot(5)->texture, -1);
    GfxSketchDraw(3);
    EXPECT_TRUE(Near(Pixel(450, 190), {0, 150, 0}, 3));  // 200 x 191 / 255
    // The copy covers x from 440 and y from 172 up to 220, so this pixel lies just left of it and
    // the next just below.
    EXPECT_TRUE(Near(Pixel(436, 190), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(450, 222), {0, 0, 0}));
    RunThrough(150);
    render_test::BeginScene();
    GfxSketchDraw(3);
    // The alphas are still 6 here, so the drawer has to go by the state to draw nothing.
    EXPECT_TRUE(Near(Pixel(450, 190), {0, 0, 0}));
}

TEST_F(SketchTest, RegistersAsTheBattleOtherSketchDrawer) {
    GfxSetBattleDrawers(1);
    ASSERT_EQ(GfxRegisterSketchDrawer(), 1);
    GfxSetSketchTarget(1);
    // A count of 1 shows that the drawer table ran the sketch update exactly once.
    GfxUpdateBattleDrawers();
    EXPECT_EQ(GfxGetSketchState().count, 1);
    // It stays until the drawers are switched off.
    GfxSetBattleDrawers(0);
    for (int i = 0; i < kBattleDrawerCount; ++i) EXPECT_STRNE(GfxGetBattleDrawerEntry(i)->name, "BattleOtherSketch");
}

}  // namespace

}  // namespace sketch_test
