// The vehicle's lift-off and landing (types 6-9) and the dismount of the mount (types 10
// and 11), run from their starters' values through the object walk.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "render/ts_scene.h"
#include "support/rom_image.h"
#include "worldmap_sequence_test_support.h"

namespace worldmap_vehicle_sequence_test {

namespace {

using namespace wmseqtest;

constexpr uint32_t kY = 0x0200B660, kSpeed = 0x0200B662, kCountdown = 0x0200B664, kToggle = 0x0200B666,
                   kPeriod = 0x0200B668;

// The parked vehicle is placed through the world map's camera, which lives for the process
// and keeps whatever view an earlier test gave it: these tests project through the camera
// as it stands before any view is set, and give back the one they found.
class VehicleLiftOffTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        cTsCamera& c = GfxWorldMapScene().Camera();
        savedTransform_ = c.transform;
        std::memcpy(savedProjection_, c.projection, sizeof savedProjection_);
        std::memcpy(savedTarget_, c.target, sizeof savedTarget_);
        c.transform = cTsTransform{};
        std::memset(c.projection, 0, sizeof c.projection);
        std::memset(c.target, 0, sizeof c.target);
    }
    void TearDown() override {
        cTsCamera& c = GfxWorldMapScene().Camera();
        c.transform = savedTransform_;
        std::memcpy(c.projection, savedProjection_, sizeof savedProjection_);
        std::memcpy(c.target, savedTarget_, sizeof savedTarget_);
        SequenceTest::TearDown();
    }
    cTsTransform savedTransform_;
    float savedProjection_[16] = {};
    float savedTarget_[3] = {};
};

// The lift-off sequence of the main loop waits for the speed word to equal 960.
TEST_F(VehicleLiftOffTest, LiftOffFromTheStartersValuesClimbsToY78AsTheSpeedReaches960) {
    SetW(kSlot0, 6);
    SetW(kY, 120);
    SetW(kSpeed, 0x100);
    SetW(kCountdown, 1);
    SetW(kPeriod, 10);
    SetW(kToggle, 0);
    WmFrameTrace trace;
    std::map<int, int> framesByClimb;  // whole pixels climbed in a frame -> frames
    std::map<int, int> shownFrames;
    uint16_t lastY = 120;
    int lastStageY = -1;
    float lastScreenY = 0.0f;
    bool reached = false;
    for (int f = 0; f < 200 && !reached; ++f) {
        const WmTraceFrame t = trace.Step();
        const uint16_t y = W(kY);
        if (y != lastY) ++framesByClimb[lastY - y];
        lastY = y;
        ++shownFrames[t.StageFrame(0)];
        EXPECT_EQ(t.StageX(0) & 0xFF, 117);
        // Every frame parks the vehicle as the object sprite: the staged frame on the parked
        // vehicle's sheet, drawn higher on the screen as the staged height climbs.
        ASSERT_GE(t.ObjectIndex(), 0) << f;
        ASSERT_LT(t.ObjectIndex(), 8) << f;
        const WmSpecialSpriteSlotRecord& placed = t.slots[t.ObjectIndex()];
        EXPECT_EQ(placed.spriteId, 237 * 256 + t.StageFrame(0)) << f;
        ASSERT_TRUE(placed.hasScreenPosition) << f;
        if (lastStageY >= 0) {
            if (t.StageY(0) < lastStageY) {
                EXPECT_LT(placed.screenY, lastScreenY) << f;
            }
            if (t.StageY(0) == lastStageY) {
                EXPECT_FLOAT_EQ(placed.screenY, lastScreenY) << f;
            }
        }
        lastStageY = t.StageY(0);
        lastScreenY = placed.screenY;
        reached = W(kSpeed) == 960;
    }
    ASSERT_TRUE(reached);
    EXPECT_EQ(W(kY), 78);
    EXPECT_EQ(B(kStage + 4), 78);
    EXPECT_EQ((std::map<int, int>{{1, 8}, {2, 8}, {3, 6}}), framesByClimb);
    EXPECT_EQ(W(kPeriod), 1);
    // The parked vehicle of the first world toggles between frames 71 and 77.
    EXPECT_EQ(shownFrames.size(), 2u);
    EXPECT_TRUE(shownFrames.count(71) && shownFrames.count(77));
}

TEST_F(VehicleLiftOffTest, LiftOffStartsToClimbInTheRunThatTakesThePeriodTo1) {
    SetW(0x02001F64, 0x0101);  // another world: frames 100 and 102
    SetW(kY, 120);
    SetW(kSpeed, 0x200);
    SetW(kCountdown, 1);
    SetW(kPeriod, 2);
    SetW(kToggle, 0);
    RunType(6);
    EXPECT_EQ(W(kPeriod), 1);
    EXPECT_EQ(W(kCountdown), 1);
    EXPECT_EQ(W(kToggle), 2);
    EXPECT_EQ(W(kY), 118);
    EXPECT_EQ(W(kSpeed), 0x220);
    EXPECT_EQ(B(kStage), 102);

    // The climb stops 8 pixels above the view: -9 becomes -8.
    SetW(kY, 1);
    SetW(kSpeed, 0xA00);
    RunType(6);
    EXPECT_EQ(W(kY), 0xFFF8);
    EXPECT_EQ(B(kStage + 4), 0xF8);
    SetW(kY, 2);
    SetW(kSpeed, 0xA00);
    RunType(6);
    EXPECT_EQ(W(kY), 0xFFF8);
}

TEST_F(VehicleLiftOffTest, ArrivalHandsOverAtY128AndTiltsTheCameraWhileFast) {
    // y 126 with a whole part of 3 after the decrease: y 129, slot 0 becomes the vehicle.
    SetW(kSlot0, 7);
    SetW(kY, 126);
    SetW(kSpeed, 0x340);
    SetW(kCountdown, 3);
    SetB(kStage + 3, 0x12);  // the staged x's high byte is not written
    RunType(7);
    EXPECT_EQ(W(kSlot0), 1);
    EXPECT_EQ(W(kY), 129);
    EXPECT_EQ(B(kStage + 4), 128);
    EXPECT_EQ(W(kStage + 2), 0x1280);
    EXPECT_EQ(B(kStage), 1);
    // The vehicle is now the object sprite: sheet 236, frame 1, at the staged place.
    ASSERT_GE(WmObjectSpriteIndex, 0);
    ASSERT_LT(WmObjectSpriteIndex, 8);
    const WmSpecialSpriteSlotRecord& placed = WmSpecialSpriteSlot[WmObjectSpriteIndex];
    EXPECT_EQ(placed.kind, kWmSpecialSpriteKind);
    EXPECT_EQ(placed.spriteId, 236 * 256 + 1);
    EXPECT_EQ(placed.x, 0x1280);
    EXPECT_EQ(placed.y, 128);

    struct Case {
        uint16_t speedAfter;
        float pitch;
    } cases[] = {{1600, -80.0f}, {1000, -40.526315f}, {384, 0.0f}, {383, 0.0f}, {1601, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedAfter);
        SetW(kY, 0);
        SetW(kSpeed, c.speedAfter + 32);
        GfxWorldMapScene().pitchOffset = 99.0f;
        RunType(7);
        EXPECT_FLOAT_EQ(GfxWorldMapScene().pitchOffset, c.pitch);
    }
}

TEST_F(VehicleLiftOffTest, ArrivalAndDepartureToggleTheBehindFramesEvery5Frames) {
    SetW(kY, 0);
    SetW(kSpeed, 0);
    SetW(kCountdown, 1);
    SetW(kToggle, 0);
    std::vector<int> frames;
    for (int i = 0; i < 11; ++i) {
        SetW(kSpeed, 32);  // no motion
        RunType(7);
        frames.push_back(B(kStage));
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 2}));
}

TEST_F(VehicleLiftOffTest, DepartureClimbsOutAndHandsOverToTheTouchDown) {
    // y -9 becomes -8: staged 0xF8, slot 0 holds 9 and the speed 1600.
    SetW(kSlot0, 8);
    SetW(kY, 0);
    SetW(kSpeed, 0x900);
    SetW(kCountdown, 4);
    RunType(8);
    EXPECT_EQ(W(kY), 0xFFF8);
    EXPECT_EQ(B(kStage + 4), 0xF8);
    EXPECT_EQ(W(kSlot0), 9);
    EXPECT_EQ(W(kSpeed), 1600);
    EXPECT_FLOAT_EQ(GfxWorldMapScene().pitchOffset, -80.0f);

    // From the starter's values the behind view climbs from 128 until slot 0 becomes 9.
    SetW(kSlot0, 8);
    SetW(kY, 128);
    SetW(kSpeed, 0x100);
    SetW(kCountdown, 1);
    WmFrameTrace trace;
    int frames = 0;
    int lastY = 128;
    while (W(kSlot0) == 8 && frames < 100) {
        trace.Step();
        ++frames;
        const int y = static_cast<int16_t>(W(kY));
        EXPECT_LT(y, lastY);
        EXPECT_GE(y, -8);
        lastY = y;
    }
    EXPECT_EQ(W(kSlot0), 9);
    EXPECT_EQ(W(kY), 0xFFF8);
    EXPECT_GT(frames, 10);
}

// The landing after the main loop's restart of type 9 (the period left at 1 by the
// lift-off): the descent ends after 88 frames at height 0x7800, and the party on foot
// takes over after 136.
TEST_F(VehicleLiftOffTest, TouchDownDescendsTo0x7800In88FramesAndHandsOverAfter136) {
    SetW(kSlot0, 9);
    SetW(kY, 0xFDA0);
    SetW(kSpeed, 712);
    SetW(kCountdown, 1);
    SetW(kPeriod, 1);
    SetW(kToggle, 0);
    WmFrameTrace trace;
    const auto frames = trace.Run(137, {1, 87, 88, 89, 135, 136});
    EXPECT_EQ(frames[0].StageY(0), 0);  // 0xFDA0 + 704 wraps to 0x0060
    EXPECT_EQ(frames[0].PieceWord(0), 0x0060);
    EXPECT_NE(frames[1].PieceWord(0), 0x7800);
    EXPECT_EQ(frames[2].PieceWord(0), 0x7800);
    EXPECT_EQ(frames[2].PieceWord(2), 8);
    EXPECT_EQ(frames[2].StageY(0), 120);
    EXPECT_EQ(frames[3].PieceWord(0), 0x7800);
    EXPECT_EQ(frames[3].StageY(0), 120);
    EXPECT_EQ(frames[4].list[0], 9);
    EXPECT_EQ(frames[5].list[0] & 0xFF, 3);
    EXPECT_EQ(frames[5].Piece(8), 17);
    EXPECT_EQ(frames[5].StageX(0) & 0xFF, 117);
    // From period 15 on the toggle stays off: the vehicle shows its base frame.
    EXPECT_EQ(frames[5].StageFrame(0), 71);
}

TEST_F(VehicleLiftOffTest, TouchDownShowsHeightsFrom0x7800OnTheGroundUnlessTheyWrap) {
    struct Case {
        uint16_t height, speed;
        uint16_t stored;
        uint8_t shown;
    } cases[] = {
        {0x7900 - 0x100, 0x108, 0x7900, 120},  // clamped for display only
        {0xF800 - 0x100, 0x108, 0xF800, 248},  // bit 15 of the difference set: not clamped
        {0xFF00 - 0x100, 0x108, 0xFF00, 255},
        {0x7900, 15, 0x7900, 0x79},            // speed below 16: the word as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        SetW(kY, c.height);
        SetW(kSpeed, c.speed);
        SetW(kCountdown, 5);
        SetW(kPeriod, 3);
        RunType(9);
        EXPECT_EQ(W(kY), c.stored);
        EXPECT_EQ(B(kStage + 4), c.shown);
    }
}

// ---- the dismount ------------------------------------------------------------------------------

class DismountTest : public SequenceTest {
protected:
    // The values the dismount scene sets before the object runs.
    void StartScene() {
        SetW(kSlot0, 10);
        SetW(0x0200B660, 0x00B8);
        SetW(0x0200B66E, 0x8000);
        SetW(0x0200B662, 0);
        SetW(0x0200B664, 1);
        SetW(0x0200B666, 0xFFFD);
        SetW(0x0200B668, 0x00A8);
        SetW(0x0200B66A, 0x0078);
        SetW(0x0200B66C, 0);
        SetB(0x02006B39, 0xE0);
        SetB(0x02006B3D, 0xE0);
    }
};

TEST_F(DismountTest, TheSceneRunsFromTheDismountValuesUntilSlot0Holds11) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    StartScene();
    SetB(0x020011FB, 0x05);  // the leader's sheet
    SetB(0x020011FC, 0x0B);  // palette 3
    WmFrameTrace trace;
    std::vector<int> mountFrames;
    int soundFrames = 0, frame = 0;
    while ((W(kSlot0) & 0xFF) != 11 && frame < 200) {
        SetB(0x00002140, 0);
        SetB(0x00002141, 0);
        SetB(0x02001301, 0);
        const uint16_t c = W(0x0200B66C);
        const WmTraceFrame t = trace.Step();
        ++frame;
        if (B(0x00002140) != 0) {
            ++soundFrames;
            EXPECT_EQ(c, 0x28);
            EXPECT_EQ(B(0x00002140), 0x18);
            EXPECT_EQ(B(0x00002141), 0xD9);
            EXPECT_EQ(B(0x00002142), 0x80);
            EXPECT_EQ(B(0x02001301), 0xD9);
            EXPECT_EQ(B(0x02001302), 0x80);
            EXPECT_EQ(B(0x02001300), 0);  // taken by the sound bridge
        }
        if (mountFrames.empty() || mountFrames.back() != t.StageFrame(0)) mountFrames.push_back(t.StageFrame(0));
        // The mount in slot 0 (sheet 253) and the leader in slot 1, 16 pixels above its
        // staged y.
        ASSERT_TRUE(t.Slot(0).has_value());
        EXPECT_EQ(*t.Slot(0), (WmPlacedSprite{0xFD00 + t.StageFrame(0), t.StageX(0), t.StageY(0)}));
        ASSERT_TRUE(t.Slot(1).has_value());
        EXPECT_EQ(*t.Slot(1), (WmPlacedSprite{0x0500 + B(0x020000F7), t.StageX(1), t.StageY(1) - 16}));
        EXPECT_EQ(t.StageFrame(1), 38);
        if (frame == 11 || frame == 12) {
            EXPECT_EQ(W(0x0200B668), 190);
            EXPECT_EQ(W(0x0200B66A), 109);
            EXPECT_EQ(t.StageY(1), 190);
            EXPECT_EQ(t.StageX(1) & 0xFF, 109);
        }
        if (frame == 1) {
            EXPECT_EQ(B(0x020000F7), 15);
        }
        if (frame == 10) {
            EXPECT_EQ(B(0x020000F7), 9);
        }
        if (frame == 17) {
            EXPECT_EQ(B(0x020000F7), 1);
        }
    }
    EXPECT_EQ(soundFrames, 1);
    EXPECT_EQ(W(0x0200B66C), 0x4C);  // the last frame ran with counter 0x4B
    EXPECT_EQ(W(0x0200B660), 240);
    EXPECT_EQ(W(kSlot0), 11);
    ASSERT_GE(mountFrames.size(), 6u);
    EXPECT_EQ((std::vector<int>(mountFrames.begin(), mountFrames.begin() + 6)), (std::vector<int>{73, 76, 74, 73, 75, 73}));
    for (uint32_t k = 0; k < 32; ++k) EXPECT_EQ(B(0x0200E100 + k), RomImageSandbox::At(0x086FD946 + k)) << k;

    // Type 11 empties records 0 and 1 and places nothing.
    SetB(kStage + 1, 0x44);
    const WmTraceFrame end = trace.Step();
    EXPECT_EQ(end.StageFrame(0), 0);
    EXPECT_EQ(W(kStage), 0);
    EXPECT_EQ(W(kStage + 8), 0);
    EXPECT_FALSE(end.Slot(0).has_value());
    EXPECT_FALSE(end.Slot(1).has_value());
}

TEST_F(DismountTest, MountFrameIndexAndRunOffFollowTheCounter) {
    StartScene();
    struct Case {
        uint16_t counter, index, y;
        uint16_t indexAfter, yAfter, slot0;
    } cases[] = {
        {0x1F, 0, 184, 0, 184, 10}, {0x20, 0, 184, 4, 184, 10}, {0x2F, 0, 184, 4, 184, 10},
        {0x30, 4, 184, 1, 186, 10}, {0x40, 3, 236, 0, 238, 10}, {0x40, 3, 238, 0, 240, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        SetW(kSlot0, 10);
        SetW(0x0200B66C, c.counter);
        SetW(0x0200B662, c.index);
        SetW(0x0200B660, c.y);
        RunType(10);
        EXPECT_EQ(W(0x0200B662), c.indexAfter);
        EXPECT_EQ(W(0x0200B660), c.yAfter);
        EXPECT_EQ(W(kSlot0), c.slot0);
    }
    // A frame index no dismount frame has (left by another type) shows no mount.
    SetW(0x0200B66C, 0x10);
    SetW(0x0200B662, 9);
    RunType(10);
    EXPECT_EQ(B(kStage), 0);
    // The rider: y 183 with speed 7 lands at 190 (speed 8, one pixel left); then stays.
    SetW(0x0200B668, 183);
    SetW(0x0200B666, 7);
    SetW(0x0200B66A, 100);
    RunType(10);
    EXPECT_EQ(W(0x0200B668), 190);
    EXPECT_EQ(W(0x0200B666), 8);
    EXPECT_EQ(W(0x0200B66A), 99);
    RunType(10);
    EXPECT_EQ(W(0x0200B668), 190);
    EXPECT_EQ(W(0x0200B66A), 99);
}

}  // namespace

}  // namespace worldmap_vehicle_sequence_test
