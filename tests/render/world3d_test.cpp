// The world map's 3-D scene on synthetic work RAM: mode set-ups, cells across the map
// seam, replacement models, landmarks and the late pass, camera controls, the sinking
// castle and the waterfall.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/pending_call.h"
#include "store/event_flags.h"
#include "store/display.h"
#include "store/pacing.h"
#include "render/event_effects.h"
#include "render/world3d_scene.h"
#include "render/world_scene.h"
#include "render/xp_graphics.h"
#include "render_test_support.h"
#include "tmb_builder.h"
#include "support/test_paths.h"
#include "wram/native.h"
#include "wram/render.h"

namespace world3d_test {

namespace {

// Drives the one scene object that GfxWorldMapScene hands out. Its state outlives a test, so both
// SetUp and TearDown put back the mode, the destination, the pending calls and the event flags.
class World3dTest : public ::testing::Test {
protected:
    // The window size has to be set before the view size is computed from it; 960 by 640 gives the
    // aspect of 1.5 that the tests expect. The castle is put up by hand because a test may end
    // with it down or moving.
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        wram::kDestinationMap.Set(0);
        AppSetGeometryWindowSize(960, 640);
        AppComputeViewSize();
        GfxLeaveWorld3d();
        scene_.castle.state = WorldMap::cSinkCastle::kUp;
        scene_.castle.moving = 0;
        ClearSceneFlags();
    }
    // Also stops the event effect, since a test that fails halfway through a castle move would
    // leave its smoke running for the next one.
    void TearDown() override {
        GfxLeaveWorld3d();
        GfxStopEventEffect();
        PendingReset();
        wram::kDestinationMap.Set(0);
        ClearSceneFlags();
    }
    // The event flags the scene reads here: cell 61's replacement (68) and castle row 12
    // of the first world (267).
    static constexpr uint32_t kCell61Replacement = 68;
    static constexpr uint32_t kCastleRow12 = 267;
    static void ClearSceneFlags() {
        EvtClearFlag(kCell61Replacement);
        EvtClearFlag(kCastleRow12);
    }
    // Camera target so that map point (mx, mz) (map units) is the centre of the view.
    static void CentreOn(float mx, float mz) { GfxWorld3dSetTarget(-6 * mx, 0, -6 * mz); }
    // One call is one frame of the scene, which matters where a test counts frames, as for the
    // waterfall.
    void Frame() {
        render_test::BeginScene();
        GfxDrawWorld3dScene();
    }

    // A reference to the shared scene, so the tests read the results of the Gfx calls straight
    // from its fields.
    WorldMapScene& scene_ = GfxWorldMapScene();
    render_test::DataFolder folder_;
};

TEST_F(World3dTest, ModeSetUps) {
    // A seaBase of -1 means no sea tiles and a skySlot of -1 no sky check. With a skySlot but a
    // skyModel of -1, the slot must stay empty.
    struct Case {
        int mode;
        uint16_t destination;
        float fov, distance, pitch, objectFar, cellFar, nearRadius;
        int objects, seaBase, skySlot, skyModel;
        bool skyRepeats;
        bool fog;
        float fogStart, fogEnd, fogR;
        int rate;
    };
    // The first two rows differ only in the destination: 5 instead of 0 moves the sea and sky
    // slots down by ten, 290 to 280 and 314 to 304, and changes the red of the fog.
    const Case cases[] = {
        {3, 0, 40, 12, -25, 400, 2116, 1, 22, 290, 314, 314, true, true, 30, 140, 0.87f, kAppFrameRate30},
        {3, 5, 40, 12, -25, 400, 2116, 1, 22, 280, 304, 304, true, true, 30, 140, 0.97f, kAppFrameRate30},
        {4, 0, 40, 12, -25, 900, 2116, 16, 22, 290, 314, 314, true, true, 30, 140, 0.87f, kAppFrameRate30},
        {5, 0, 40, 12, -25, 400, 2116, 1, 0, -1, 256, 256, true, true, 0, 120, 0, kAppFrameRate60},
        {11, 0, 40, 12, -25, 400, 2116, 1, 22, 290, 314, 315, false, true, -100, 120, 0, kAppFrameRate60},
        {11, 1, 40, 12, -25, 400, 2116, 1, 22, 280, 314, -1, false, true, -100, 120, 0, kAppFrameRate60},
        {13, 0, 35, 20, -45, 400, 2116, 1, 22, 290, -1, -1, false, true, 30, 140, 0.87f, kAppFrameRate60},
        {2, 0, 20, 70, -60, 169, 144, 9, 22, 290, -1, -1, false, false, 30, 140, 0.87f, kAppFrameRate60},
    };
    for (const Case& c : cases) {
        // Leaving first keeps one case from leaning on the last. The destination must be set
        // before the mode, because the set-up picks its models and fog by it.
        GfxLeaveWorld3d();
        wram::kDestinationMap.Set(c.destination);
        GfxSetWorld3dMode(c.mode);
        const std::string at = "mode " + std::to_string(c.mode) + " destination " + std::to_string(c.destination);
        EXPECT_EQ(GfxIsWorld3dMode(), 1) << at;
        EXPECT_EQ(scene_.halfFov, c.fov) << at;
        EXPECT_EQ(scene_.currentDistance, c.distance) << at;
        EXPECT_EQ(scene_.currentPitch, c.pitch) << at;
        EXPECT_EQ(scene_.currentYaw, -90) << at;
        EXPECT_FLOAT_EQ(scene_.aspect, 1.5f) << at;
        EXPECT_EQ(scene_.objectFarLimit, c.objectFar) << at;
        EXPECT_EQ(scene_.cellFarLimit, c.cellFar) << at;
        EXPECT_EQ(scene_.nearRadius, c.nearRadius) << at;
        EXPECT_EQ(scene_.objectCount, c.objects) << at;
        EXPECT_EQ(scene_.seaBase, c.seaBase) << at;
        const int seaCount = c.seaBase < 0 ? 0 : WorldMapScene::kSeaTiles;
        for (int k = 0; k < seaCount; ++k) {
            cTsModel* sea = scene_.instance[c.seaBase + k];
            ASSERT_NE(sea, nullptr) << at;
            // Asks for the two flags in separate calls, so each one is required by itself.
            EXPECT_TRUE(sea->HasFlags(kTsFogged) && sea->HasFlags(kTsRepeat)) << at;
            EXPECT_EQ(sea->key, 1u);
        }
        // Three outcomes: a model to compare, a slot that must be empty (mode 11 with destination
        // 1), or no sky at all (modes 13 and 2), where nothing is checked.
        if (c.skyModel >= 0) {
            cTsModel* sky = scene_.instance[c.skySlot];
            ASSERT_NE(sky, nullptr) << at;
            EXPECT_EQ(sky->entry, scene_.Asset().GetModelEntry(c.skyModel)) << at;
            EXPECT_TRUE(sky->HasFlags(kTsVisible)) << at;
            EXPECT_FALSE(sky->HasFlags(kTsFogged)) << at;
            EXPECT_EQ(sky->HasFlags(kTsRepeat), c.skyRepeats) << at;
        } else if (c.skySlot >= 0) {
            EXPECT_EQ(scene_.instance[c.skySlot], nullptr) << at;  // the model lies outside the table
        }
        EXPECT_EQ(scene_.Fog().IsEnabled(), c.fog) << at;
        // The fog numbers of a mode without fog, as in the row for mode 2, aren't compared.
        if (c.fog) {
            EXPECT_EQ(scene_.Fog().Start(), c.fogStart) << at;
            EXPECT_EQ(scene_.Fog().End(), c.fogEnd) << at;
            EXPECT_FLOAT_EQ(scene_.Fog().Colour()[0], c.fogR) << at;
        }
        EXPECT_EQ(AppGetFramePacing().rateIndex, c.rate) << at;
        // A set-up alone leaves the scene not ready. CameraControls shows the value turn to 1 once
        // the camera angles are set.
        EXPECT_EQ(scene_.ready, 0) << at;
    }
    GfxLeaveWorld3d();
    EXPECT_EQ(GfxIsWorld3dMode(), 0);
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
}

// A window of 0 by 0 has no aspect of its own, and dividing its sides would put NaN into the
// projection. The set-up must fall back to 1.5 and keep all the matrix elements finite.
TEST_F(World3dTest, AMinimisedWindowKeepsTheScreensAspect) {
    AppSetGeometryWindowSize(0, 0);
    AppComputeViewSize();
    GfxSetWorld3dMode(3);
    EXPECT_FLOAT_EQ(scene_.aspect, 1.5f);
    for (float v : scene_.Camera().projection) EXPECT_TRUE(std::isfinite(v));
}

// A cell is 16 map units wide and a map unit is 6 scene units. Row 2 has its middle at 8 + 2 x 16
// = 40, which is why the view is centred there.
TEST_F(World3dTest, CellsShowFromBothSidesOfTheMapSeam) {
    GfxSetWorld3dMode(2);
    CentreOn(0, 40);  // on the seam between columns 15 and 0, row 2
    Frame();
    // Cell slots follow the object slots, with row x 16 + column as the cell number. With 22
    // objects, row 2 column 15 is slot 22 + 47 = 69.
    const int n = scene_.objectCount;
    cTsModel* east = scene_.instance[n + 32];  // row 2, column 0
    cTsModel* west = scene_.instance[n + 47];  // row 2, column 15
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    EXPECT_FLOAT_EQ(east->transform.position[0], 6 * 8 - 3.0f);
    // Column 15 has its middle at map x 248. Seen across the seam it must stand one map width of
    // 256 further west, at -8, which gives 6 x -8 - 3 = -51. The shift of 3 is expected in x and
    // not in z.
    EXPECT_FLOAT_EQ(west->transform.position[0], 6 * -8 - 3.0f);
    EXPECT_FLOAT_EQ(west->transform.position[2], 6 * 40);
    EXPECT_TRUE(west->HasFlags(kTsVisible | kTsFogged));
    // Cells without ground show only their sea tile: row 2, column 13 (cell 45).
    EXPECT_EQ(scene_.instance[n + 45], nullptr);
    EXPECT_EQ(scene_.visible[n + 45], 0);  // too far in this mode
    // Sea tiles follow the visible cells in order.
    EXPECT_TRUE(scene_.instance[scene_.seaBase]->HasFlags(kTsVisible));
    // Tiles are handed out from the front, so tile 23 staying hidden means that fewer than 24
    // cells needed one.
    EXPECT_FALSE(scene_.instance[scene_.seaBase + 23]->HasFlags(kTsVisible));
}

TEST_F(World3dTest, AReplacementFlagTakesEffectWhenTheCellComesIntoViewAgain) {
    GfxSetWorld3dMode(2);
    // Slot 61 is 22 objects plus cell 39. That cell has its middle at x = 8 + 7 x 16 = 120 and z =
    // 40, the point used for CentreOn below.
    const int slot = 61;  // the first world's cell 39 (row 2, column 7)
    CentreOn(120, 40);
    Frame();
    EXPECT_EQ(scene_.modelIndex[slot], slot);
    EvtSetFlag(kCell61Replacement);
    Frame();
    EXPECT_EQ(scene_.modelIndex[slot], slot);  // still in view: keeps its model
    // Row 12 is far enough from row 2 for the cell to drop out. Its slot is then released, with no
    // instance and a model index of -1, and that release is what lets the flag be read afresh.
    CentreOn(0, 200);
    Frame();
    EXPECT_EQ(scene_.instance[slot], nullptr);
    EXPECT_EQ(scene_.modelIndex[slot], -1);
    CentreOn(120, 40);
    Frame();
    // On coming back into view the slot keeps its number 61 but takes model 278, so slot and model
    // index may differ from here on.
    EXPECT_EQ(scene_.modelIndex[slot], 278);
    ASSERT_NE(scene_.instance[slot], nullptr);
    EXPECT_EQ(scene_.instance[slot]->entry, scene_.Asset().GetModelEntry(278));
}

TEST_F(World3dTest, LatePassByPlayerPositionAndHeading) {
    // Row 11 of the first world lies at map (45, 154.5): player words (728, 2472) at zero offset.
    struct Case {
        const char* name;
        int mode, row;
        // Added to the player's y word, which counts sixteenths of a map unit: 2472 is 154.5 x 16.
        // So 10 is 0.625 units from the landmark and 41 about 2.56.
        int dz;
        uint16_t heading;
        bool late;
    };
    // Each failing row changes one thing from the first: heading, distance, row or mode. A heading
    // of 540 is 180 after one full turn, so it must pass like the first.
    const Case cases[] = {
        {"facing away (south)", 3, 11, 10, 180, true},
        {"facing the landmark", 3, 11, 10, 0, false},
        {"heading taken mod 360", 4, 11, 10, 540, true},
        {"too far", 3, 11, 41, 180, false},
        {"row not listed", 3, 0, 10, 180, false},
        {"mode without a late pass", 2, 11, 10, 180, false},
    };
    for (const Case& c : cases) {
        GfxLeaveWorld3d();
        GfxSetWorld3dMode(c.mode);
        wram::wm::kWmPositionX.Set(728);
        wram::wm::kWmPositionY.Set(2472 + c.dz);
        wram::wm::kWmViewHeading.Set(c.heading);
        EXPECT_EQ(scene_.IsInLatePass(c.row), c.late) << c.name;
    }
    // Through the frame: the landmark is placed in the late pass and drawn by it once.
    GfxLeaveWorld3d();
    // Repeats the first case through real frames: y is 2472 + 10, and x still holds 728 from the
    // loop. Before CentreOn has placed the camera the flagged draw has nothing to do and answers
    // 0.
    GfxSetWorld3dMode(3);
    wram::wm::kWmPositionY.Set(2482);
    wram::wm::kWmViewHeading.Set(180);
    EXPECT_EQ(GfxDrawWorld3dFlagged(), 0);
    CentreOn(45, 154.5f);
    Frame();
    ASSERT_NE(scene_.instance[11], nullptr);
    EXPECT_TRUE(scene_.instance[11]->HasFlags(kTsLatePass | kTsVisible | kTsRepeat | kTsFogged));
    EXPECT_EQ(scene_.instance[11]->transform.mode, cTsTransform::kEuler);
    EXPECT_FLOAT_EQ(scene_.instance[11]->transform.scale[0], 1.8f);
    EXPECT_EQ(scene_.lateObjects, 1);
    // A mode set-up takes the camera away: no late pass until it is placed again.
    GfxSetWorld3dMode(3);
    EXPECT_EQ(GfxDrawWorld3dFlagged(), 0);
    CentreOn(45, 154.5f);
    // Placing the camera is enough to make the late pass due again. The first call draws it and
    // the second finds it done, so calling twice can't draw the landmark twice.
    EXPECT_EQ(GfxDrawWorld3dFlagged(), 1);
    EXPECT_EQ(GfxDrawWorld3dFlagged(), 0);
}

// Rows 12 and 13 stand at the same spot and take turns: neither shows at first, the event flag
// shows row 12, and the moving byte swaps it for row 13.
TEST_F(World3dTest, CastleRowsFollowTheEventFlagsAndTheMovingByte) {
    GfxSetWorld3dMode(3);
    CentreOn(387 / 6.0f, 459 / 6.0f);  // rows 12 and 13 stand here
    // Calls the visibility step directly, so the choice of rows is checked without drawing a
    // frame.
    scene_.UpdateVisibility();
    EXPECT_EQ(scene_.visible[12], 0);
    EXPECT_EQ(scene_.visible[13], 0);
    EvtSetFlag(kCastleRow12);
    scene_.UpdateVisibility();
    EXPECT_EQ(scene_.visible[12], 1);
    EXPECT_EQ(scene_.visible[13], 0);
    GfxWorldCastleSetMoving();
    scene_.UpdateVisibility();
    // The event flag is still set here, so the moving byte has to win over it.
    EXPECT_EQ(scene_.visible[12], 0);
    EXPECT_EQ(scene_.visible[13], 1);
}

TEST_F(World3dTest, CameraControls) {
    GfxSetWorld3dMode(3);
    GfxWorld3dSetSkyScroll(3248);
    EXPECT_EQ(scene_.skyU, 0);
    EXPECT_EQ(scene_.skyV, 0);
    // 3248 is the point of no scroll. The value here is 1210 above it, and u falls while v rises.
    GfxWorld3dSetSkyScroll(4458);
    EXPECT_FLOAT_EQ(scene_.skyU, -0.5f);
    EXPECT_NEAR(scene_.skyV, 0.3f, 1e-6f);

    // Far more steps than the way from 12 to 5 needs, so this checks the stop at 5. The camera's
    // own parameter must follow the scene's distance.
    for (int i = 0; i < 100; ++i) GfxWorld3dZoomStep();
    EXPECT_EQ(scene_.currentDistance, 5.0f);
    EXPECT_EQ(scene_.Camera().transform.params[2], 5.0f);

    // The offset is kept until the next call that sets the angles. Pitch starts at -25, so 5 plus
    // the offset of 10 gives -10; yaw goes from -90 to -120, as the second angle is subtracted.
    // The offset is then cleared, and the same call again gives -20.
    GfxWorld3dSetPitchOffset(10);
    GfxWorld3dSetCameraAngles(5, 30, 0);
    EXPECT_FLOAT_EQ(scene_.currentYaw, -120);
    EXPECT_FLOAT_EQ(scene_.currentPitch, -10);
    EXPECT_EQ(scene_.pitchOffset, 0);
    EXPECT_EQ(scene_.ready, 1);
    GfxWorld3dSetCameraAngles(5, 30, 0);
    EXPECT_FLOAT_EQ(scene_.currentPitch, -20);  // the offset counted once

    // Setting the mode again puts the distance back to 12 after the zoom, the start value that the
    // sum below depends on.
    GfxSetWorld3dMode(4);
    GfxWorld3dSetTargetAndHeight(1, 2, 3, 10);
    EXPECT_FLOAT_EQ(scene_.currentDistance, 0);  // 12 - 10 x 24 / 20
    // The height also pulls the fog nearer by the same 10: mode 4 starts with 30 and 140.
    EXPECT_EQ(scene_.Fog().Start(), 20);
    EXPECT_EQ(scene_.Fog().End(), 130);
    EXPECT_EQ(scene_.Camera().target[2], 3);

    // Target coordinates are negated map positions, as in CentreOn, so the target (1, 2, 3) is the
    // point (-1, -2, -3). With a distance of 0 there is no depth left to divide by, yet both
    // results must be finite.
    float sx = 7, sy = 7;
    GfxWorld3dProjectPoint(-1, -2, -3, &sx, &sy);  // the target point itself
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
}

// Follows the states up, sinking, down, rising and up again. The smoke runs exactly during the two
// moving states, and progress alone ends them: 139 ends the sinking, 100 the rising, and one step
// short of either changes nothing.
TEST_F(World3dTest, CastleSinksAndRisesWithItsSmoke) {
    GfxSetWorld3dMode(3);
    GfxWorldCastleSink();
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kSinking);
    EXPECT_EQ(scene_.castle.moving, 1);
    EXPECT_NE(GfxIsEventEffectActive(), 0);  // the smoke
    GfxWorldCastleRise();                    // ignored while sinking
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kSinking);
    GfxWorldCastleSetProgress(138);
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kSinking);
    GfxWorldCastleSetProgress(139);
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kDown);
    // The heights checked here lie on one line: 39 steps of progress are 5 units, so 139 gives -5,
    // 100 gives 0 and 61 gives 5.
    EXPECT_FLOAT_EQ(scene_.castle.height, -5.0f);
    EXPECT_EQ(GfxIsEventEffectActive(), 0);

    GfxWorldCastleRise();
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kRising);
    EXPECT_NE(GfxIsEventEffectActive(), 0);
    GfxWorldCastleSetProgress(101);
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kRising);
    GfxWorldCastleSetProgress(100);
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kUp);
    EXPECT_FLOAT_EQ(scene_.castle.height, 0.0f);
    EXPECT_EQ(GfxIsEventEffectActive(), 0);
    GfxWorldCastleSetProgress(61);  // below 100 lifts, never wraps around
    EXPECT_FLOAT_EQ(scene_.castle.height, 5.0f);

    // A mode set-up moves a sinking castle down.
    GfxWorldCastleSink();
    // The set-up doesn't wait for progress 139: it finishes the move at once and stops the smoke
    // with it.
    GfxSetWorld3dMode(4);
    EXPECT_EQ(scene_.castle.state, WorldMap::cSinkCastle::kDown);
    EXPECT_EQ(GfxIsEventEffectActive(), 0);

    // The moving castle is placed at its height, shaken by up to half a unit every frame.
    GfxWorldCastleSetMoving();
    CentreOn(387 / 6.0f, 459 / 6.0f);
    // A fixed seed gives the same shake on each run, so the comparison of positions at the end
    // can't fail by chance.
    UiRandomSeed(7);
    std::vector<float> xs;
    for (int f = 0; f < 4; ++f) {
        Frame();
        ASSERT_NE(scene_.instance[13], nullptr);
        const float* position = scene_.instance[13]->transform.position;
        // The height stays exactly at the down value of -5 while x strays by up to 0.5 from 387.
        EXPECT_FLOAT_EQ(position[1], -5.0f);
        EXPECT_NEAR(position[0], 387.0f, 0.5f);
        xs.push_back(position[0]);
    }
    // Asks for at least two different x values among the four frames, not for a change in each
    // frame.
    EXPECT_LT(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end())) << "it shakes";
}

// The scene changes the texture slot inside the loaded model data, so the test builds a model of
// its own and reads that slot back frame by frame.
TEST_F(World3dTest, WaterfallTexturesChangeEverySixFrames) {
    tmb::Builder b;
    b.materials.push_back({});
    b.materials[0].textureSlot = 0;
    const int s = b.AddSquare(-5, -5, 5, 5, 0, 0, kTsStripTexCoords);
    b.AddMeshNode(s, 1);  // node 0
    b.AddMeshNode(s, 1);  // node 1: its first strip's material is the waterfall's
    // Hangs node 1 under node 0. AddMeshNode links nothing, so without this line node 1 would stay
    // outside the tree.
    b.nodes[0].child = 1;
    folder_.Write("world/buildings/Waterfall.tmb", b.Build());
    GfxSetWorld3dMode(3);
    CentreOn(1140 / 6.0f, 572 / 6.0f);
    // Reads the 16-bit value at 0x46 of the material, where Build puts textureSlot. It looks the
    // entry up on each call and needs loaded model data, so the loop asserts that before calling
    // it.
    auto slot = [&] {
        const TsModelData* d = scene_.Asset().GetModelEntry(21)->modelData;
        int16_t v;
        std::memcpy(&v, d->FirstMaterialOfNode(1) + 0x46, 2);
        return v;
    };
    std::vector<int16_t> seen;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        ASSERT_NE(scene_.Asset().GetModelEntry(21)->modelData, nullptr);
        // Samples the last frame before a change and the frame of the change: 5 and 6, 11 and 12,
        // up to 29 and 30. That makes ten values and pins each change to its exact frame.
        if (frame % 6 == 0 || frame % 6 == 5) seen.push_back(slot());
    }
    // The slot goes 0, 1, 2, 3 and back to 0 at frame 24. Each equal pair shows that the value
    // held for the frames between two changes.
    EXPECT_EQ(seen, (std::vector<int16_t>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));

    // A waterfall model without node 1 is left alone.
    GfxLeaveWorld3d();
    // One mesh node gives a model with node 0 alone.
    tmb::Builder plain;
    plain.materials.push_back({});
    plain.AddMeshNode(plain.AddSquare(-5, -5, 5, 5, 0, 0), 1);
    folder_.Write("world/buildings/Waterfall.tmb", plain.Build());
    GfxSetWorld3dMode(3);
    CentreOn(1140 / 6.0f, 572 / 6.0f);
    // Seven frames run past frame 6, where the first texture change would come.
    for (int frame = 0; frame < 7; ++frame) Frame();
    EXPECT_NE(scene_.instance[21], nullptr);
}

TEST_F(World3dTest, TheGroundIsDrawnAroundTheTarget) {
    // Ground cells of one colour from a tool-made model and an ImageMagick picture.
    tmb::Builder ground;
    ground.materials.push_back({});
    ground.materials[0].textureSlot = 0;
    // 96 scene units are 16 map units, so one square covers a cell from edge to edge. With u from
    // 0.1 to 0.4 just one part of the picture's width is sampled, well away from its middle, so a
    // single colour is expected.
    ground.AddMeshNode(ground.AddSquare(-48, -48, 48, 48, 0, 0, kTsStripTexCoords, {255, 255, 255, 255}, 0.1f, 0.4f,
                                        0.1f, 0.9f),
                       1);
    folder_.Write("world/ground/Ground.tmb", ground.Build());
    const std::filesystem::path red = std::filesystem::path(QX7_TEST_DATA) / "effects" / "halves_rgb.png";
    // Writes a picture for all 256 cells, named by row and column, so cell 85 reads ground0505.
    // Whichever cells the view takes in, their picture is there.
    for (int cell = 0; cell < 256; ++cell) {
        char name[64];
        std::snprintf(name, sizeof name, "world/ground/world00_ground%02d%02d.png", cell / 16, cell % 16);
        render_test::WriteFile(folder_.Path(name), render_test::ReadFile(red));
    }
    GfxSetWorld3dMode(2);
    // The middle of row 5, column 5: 8 + 16 x 5 = 88 both ways, and 5 x 16 + 5 = 85.
    CentreOn(8 + 16 * 5, 8 + 16 * 5);  // cell 85: ground (its sea tile is missing)
    Frame();
    ASSERT_NE(scene_.instance[scene_.objectCount + 85], nullptr);
    const render_test::Rgb centre = render_test::Pixel(240, 160);
    // Allows each colour channel to be a little off, as filtering and rounding may shift it
    // slightly.
    EXPECT_TRUE(render_test::Near(centre, {255, 0, 0}, 4)) << render_test::Describe(centre);
}

}  // namespace

}  // namespace world3d_test
