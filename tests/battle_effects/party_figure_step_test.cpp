// The party figure step: the marked figures move 24 pixels in 8 (or 24 slow) battle frames
// in the walking pose, mirrored for the move where they face their direction, and stand in
// pose 0 at the end with their marks cleared; every speed other than 0 steps slowly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/memory_map.h"

namespace party_figure_step_test {

constexpr uint32_t kMarks = 0x02006181, kDirections = 0x02006185, kFacing = 0x02007AE3;
constexpr uint32_t kSlowMarks = 0x0200649F, kEffectMarks = 0x02006273, kSpeed = 0x0200648D;
constexpr uint32_t kFlashed = 0x0200615E, kStepCount = 0x02007AC4;
// Figure record bytes of member i at + 32 i.
constexpr uint32_t kAttribute = 0x02006191, kPose = 0x02006193, kFixedPose = 0x02006194;
constexpr uint32_t kEndMark = 0x020061A4, kX = 0x020061A7;

class PartyStep : public display_commands_fixture::DisplayCommandsTest {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        seen.clear();
        insideFrame = &Watch;
    }
    // Member 0's x, pose, attribute and slow mark as each battle frame ends.
    struct Seen {
        uint16_t x;
        uint8_t pose, attribute, slow;
    };
    static void Watch() { seen.push_back({W(kX), B(kPose), B(kAttribute), B(kSlowMarks)}); }
    static inline std::vector<Seen> seen;

    static void Mover(uint32_t i, uint8_t direction, uint16_t x) {
        SetB(kMarks + i, 1);
        SetB(kDirections + i, direction);
        SetW(kX + 32 * i, x);
    }
};

TEST_F(PartyStep, MoversWalkTwentyFourPixelsAtEitherSpeed) {
    struct Case {
        uint8_t speed, direction;
        int frames, step;
    };
    // Speeds of 2 and more step slowly (24 steps) instead of reading past the two counts.
    const Case cases[] = {{0, 0, 8, 3}, {0, 1, 8, -3}, {0, 0x80, 8, -3}, {1, 0, 24, 1},
                          {1, 2, 24, -1}, {2, 0, 24, 1}, {0xFF, 1, 24, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << int(c.speed) << " direction " << int(c.direction));
        Fill(0x02006100, 0x200, 0);
        frames = 0;
        seen.clear();
        SetB(kSpeed, c.speed);
        SetB(kFacing, 0xEE);  // never equal to the direction: no mirroring
        Mover(0, c.direction, 0x0100);
        SetB(kFixedPose, 7);
        BGfxStepPartyFigures();

        ASSERT_EQ(frames, c.frames);
        // Each frame shows the figure before the step of that frame.
        for (int k = 0; k < c.frames; ++k) {
            EXPECT_EQ(seen[k].x, 0x0100 + k * c.step) << k;
            if (k > 0) {
                EXPECT_EQ(seen[k].pose, 4) << k;
                EXPECT_EQ(seen[k].slow, c.speed != 0 ? 1 : 0) << k;
            }
        }
        EXPECT_EQ(W(kX), 0x0100 + 24 * (c.step > 0 ? 1 : -1));
        EXPECT_EQ(B(kPose), 0);
        EXPECT_EQ(B(kFixedPose), 0);
        EXPECT_EQ(B(kSlowMarks), 0);
        EXPECT_EQ(B(kMarks), 0);
        EXPECT_EQ(B(kDirections), 0xFF);
        EXPECT_EQ(B(kStepCount), 0);
    }
}

TEST_F(PartyStep, NoMoverStillWaitsAndClearsTheEndBytes) {
    for (uint32_t i = 0; i < 4; ++i) {
        SetW(kX + 32 * i, 0x40 + i);
        SetB(kDirections + i, 0x11);
        SetB(kPose + 32 * i, 9);
        SetB(kEndMark + 32 * i, 1);
        SetB(kEffectMarks + i, 1);
    }
    Fill(kFlashed, 6, 1);
    SetB(kFlashed + 6, 0x5A);  // the byte after the six monsters
    BGfxStepPartyFigures();

    EXPECT_EQ(frames, 8);
    EXPECT_EQ(Bytes(kFlashed, 7), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x5A}));
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(W(kX + 32 * i), 0x40 + i);
        EXPECT_EQ(B(kDirections + i), 0x11);
        EXPECT_EQ(B(kPose + 32 * i), 9);
        EXPECT_EQ(B(kEndMark + 32 * i), 0);
        EXPECT_EQ(B(kEffectMarks + i), 0);
    }
}

TEST_F(PartyStep, FigureFacingItsDirectionIsMirroredOnlyForTheMove) {
    Mover(0, 1, 0x80);
    SetB(kFacing, 1);
    SetB(kAttribute, 0x30);
    Mover(2, 1, 0x90);
    SetB(kFacing + 2, 0);
    SetB(kAttribute + 64, 0x70);
    insideFrame = [] {
        Watch();
        EXPECT_EQ(B(kAttribute + 64), 0x70);
    };
    BGfxStepPartyFigures();

    ASSERT_EQ(seen.size(), 8u);
    for (const Seen& s : seen) EXPECT_EQ(s.attribute, 0x70);
    EXPECT_EQ(B(kAttribute), 0x30);
    EXPECT_EQ(B(kAttribute + 64), 0x70);
    EXPECT_EQ(W(kX + 64), 0x90 - 24);
}

TEST_F(PartyStep, PositionWrapsInSixteenBits) {
    Mover(1, 0, 0xFFFE);
    Mover(3, 1, 0x0005);
    BGfxStepPartyFigures();
    EXPECT_EQ(W(kX + 32), 0x0016);
    EXPECT_EQ(W(kX + 96), 0xFFED);
    EXPECT_EQ(B(kX + 32 + 2), 0);  // the byte after the word is not carried into
}

TEST_F(PartyStep, DisplayCommandThirteenStepsTheMarkedFigures) {
    Mover(1, 0, 0x50);
    Run(13);
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(W(kX + 32), 0x50 + 24);
    EXPECT_EQ(B(kMarks + 1), 0);
}

}  // namespace party_figure_step_test
