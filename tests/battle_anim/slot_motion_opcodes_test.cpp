// Slot motion opcodes: the spiral step and its radius bound, the group copy, the radius
// stepped towards its limit (ending for every limit) before the ray placement, random and
// fixed start angles, the anchor as base, the wobble and the side bit from the angle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/slot_figure_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"

namespace slot_motion_opcodes_test {

using namespace slot_figure_fixture;

// Runs single slot opcodes through RunOpcode on slot memory filled beforehand and compares the
// bytes and words they leave. Expected offsets come from two sine helpers of the fixture:
// ScaledSine, built on a rounded 8-bit sine, and TableSine, which calls the player's own
// BAnimScaledSine. Several tests put marker values beside a written field, so that a store of the
// wrong width shows. Where a random number is drawn, the expected one is read first, because a
// draw moves the shared index.
class SlotMotion : public SlotFigureTest {};

// The angle falls by 4, and the radius grows by 2 only if the sum stays below 0x30: 0x2D becomes
// 0x2F, but 0x2E would reach 0x30 and is kept. The sum is a byte, so 0xFE steps to 0 and passes
// the bound.
TEST_F(SlotMotion, Opcode0BSpiralsFromTheValuesBeforeTheStepAndBoundsTheRadius) {
    struct Case {
        uint8_t angle, radius, nextAngle, nextRadius;
    };
    for (const Case& c : {Case{0x02, 0x2E, 0xFE, 0x2E}, Case{0x40, 0x2F, 0x3C, 0x2F}, Case{0x90, 0x00, 0x8C, 0x02},
                          Case{0x10, 0x2D, 0x0C, 0x2F}, /* 8-bit: 0x100 is 0 */ Case{0x00, 0xFE, 0xFC, 0x00}}) {
        SetB(S(kAngle), c.angle);
        SetB(S(kRadius), c.radius);
        SetB(S(kRadius) + 1, 0x77);
        EXPECT_EQ(RunOpcode(BAnimOpcode0B, 0x0B), 0u);
        // Angle 0x40 with radius 0x2F gives Y = 127 * 47 >> 8 = 23, and X = 0 because the sine of
        // 0x80 is 0.
        EXPECT_EQ(W(S(kOffsetY)), Word(ScaledSine(c.angle, c.radius))) << int(c.radius);
        EXPECT_EQ(W(S(kOffsetX)), Word(ScaledSine(c.angle + 0x40, c.radius))) << int(c.radius);
        EXPECT_EQ(B(S(kAngle)), c.nextAngle);
        EXPECT_EQ(B(S(kRadius)), c.nextRadius) << int(c.radius);
        EXPECT_EQ(B(S(kRadius) + 1), 0x77);
    }
}

TEST_F(SlotMotion, Opcode0CCopiesFromTheFirstSlotOfTheGroupOfEight) {
    // Adding the field's address gives each field its own pattern, so a word copied into the wrong
    // field is caught. The slot does not enter the pattern.
    const auto mark = [&](uint32_t slot, uint8_t v) {
        for (uint32_t field : {kBaseX, kBaseY, kOffsetX, kOffsetY}) SetW(S(field, slot), v * 0x101u + field);
    };
    const auto fields = [&](uint32_t slot) {
        std::vector<uint8_t> out;
        for (uint32_t field : {kBaseX, kBaseY, kOffsetX, kOffsetY}) {
            const auto b = Bytes(S(field, slot), 2);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    };
    struct Case {
        uint32_t slot, first;
    };
    // The source is the slot number with its low three bits cleared: 13 gives 8, 84 gives 80. For
    // slot 8 source and destination coincide, and the second mark replaces the first.
    for (const Case& c : {Case{8, 8}, Case{13, 8}, Case{84, 80}, Case{7, 0}}) {
        mark(c.first * 16, 0x11);
        mark(c.slot * 16, 0x22);
        mark(c.first * 16 + 16, 0x33);
        const auto source = fields(c.first * 16);
        EXPECT_EQ(RunOpcode(BAnimOpcode0C, 0x0C, {}, c.slot * 16), 0u);
        EXPECT_EQ(fields(c.slot * 16), source) << c.slot;
        EXPECT_EQ(fields(c.first * 16), source) << c.slot;
        if (c.slot != c.first + 1) {
            mark(c.slot * 16, 0x33);  // what the neighbour was given
            EXPECT_EQ(fields(c.first * 16 + 16), fields(c.slot * 16)) << "others kept: " << c.slot;
        }
    }
}

// One run adds 8 repeatedly while the sum is below the limit, compared as unsigned words: from 0
// with limit 20 it passes 8 and 16 and stops, as 24 is too far. A sum equal to the limit is
// refused too, so limit 16 gives 8.
TEST_F(SlotMotion, Opcode0DStepsTheRadiusBelowTheLimitThenPlacesTheFigure) {
    struct Case {
        uint16_t radius, limit, stepped;
    };
    // The sum may wrap on the way: 0xFFFC goes to 4, then 12, and stops before 20. With limit
    // 0xFFFF the steps from 0 would come round to 0 again without end, so the radius must be left
    // alone.
    for (const Case& c : {Case{0, 20, 16}, Case{0, 16, 8}, Case{10, 12, 10}, Case{0x40, 0x10, 0x40},
                          Case{0xFFFC, 20, 12}, Case{0xFFFC, 2, 0xFFFC}, Case{4, 0xFFFC, 0xFFF4}, Case{0, 0xFFF8, 0xFFF0},
                          // limits that no step reaches (the word wraps first): the radius stays
                          Case{0, 0xFFFF, 0}, Case{3, 0xFFFC, 3}, Case{0xFFF9, 0xFFFA, 0xFFF9}}) {
        SetW(S(kRadius), c.radius);
        SetW(S(kRadiusLimit), c.limit);
        SetB(S(kOrbitAngle), 0);
        SetW(S(kOffsetX), 0x5555);
        EXPECT_EQ(RunOpcode(BAnimOpcode0D, 0x0D), 0u);
        EXPECT_EQ(W(S(kRadius)), c.stepped) << c.radius << " " << c.limit;
        EXPECT_EQ(W(S(kOffsetX)), TableSine(0x40, c.stepped)) << "the figure placed at the stepped radius";
        EXPECT_EQ(W(S(kRadiusLimit)), c.limit);
    }
}

// The heading is 0xFC or 0x7C plus 0 to 7, which is 4 below to 3 above angle 0 or 0x80. Any
// nonzero flag byte selects 0xFC, and the sum wraps: 0xFC + 5 is 0x01.
TEST_F(SlotMotion, Opcode0FSetsTheTurnLimitAndADirectionNearTheSlotsHalfTurn) {
    for (uint32_t i : {0u, 0x35u, 0x80u, 0xFFu}) {
        for (uint8_t flag : {0x00, 0x01, 0x80}) {
            SetB(kRandomIndex, i);
            SetW(0x02006080, 0xABCD);
            SetB(S(kC09), flag);
            const uint8_t r = NextRandom();
            RunOpcode(BAnimOpcode0F, 0x0F);
            // Comparing the whole word shows that the byte after the limit is cleared as well.
            EXPECT_EQ(W(0x02006080), 8);
            const uint8_t want = static_cast<uint8_t>((flag ? 0xFC : 0x7C) + (r & 7));
            EXPECT_EQ(B(S(kOrbitAngle)), want) << i << " " << int(flag);
        }
    }
}

TEST_F(SlotMotion, Opcodes10To12And16SetBaseAnglesAndTheSecondBase) {
    SetW(S(kAnchorX), 0x1234);
    SetW(S(kAnchorY), 0xFEDC);
    RunOpcode(BAnimOpcode10, 0x10);
    EXPECT_EQ(W(S(kBaseX)), 0x1234);
    EXPECT_EQ(W(S(kBaseY)), 0xFEDC);

    SetB(kRandomIndex, 0x42);
    const uint8_t r = NextRandom();
    SetW(S(kRadius), 0x5566);
    RunOpcode(BAnimOpcode11, 0x11);
    EXPECT_EQ(B(S(kAngle)), r);
    EXPECT_EQ(W(S(kRadius)), 0x5500) << "the radius byte only";
    EXPECT_EQ(B(kRandomIndex), 0x43);

    SetW(S(kRadius), 0x5566);
    RunOpcode(BAnimOpcode12, 0x12);
    EXPECT_EQ(B(S(kAngle)), 0);
    EXPECT_EQ(W(S(kRadius)), 0x5500);

    // The bytes on both sides of the cleared word carry markers, since only that word may change.
    SetB(S(kA09), 0x99);
    SetW(S(kA0A), 0xFFFF);
    SetW(S(kA0C), 0x7777);
    RunOpcode(BAnimOpcode16, 0x16);
    EXPECT_EQ(W(S(kA0A)), 0);
    EXPECT_EQ(B(S(kA09)), 0x99);
    EXPECT_EQ(W(S(kA0C)), 0x7777);
}

// The steps are added to the offsets already there. The cases fit an angle of 8 times the counter:
// 0x08 gives 0x40 and adds 15 to X, 0x18 gives 0xC0 and takes 15 away, and 0x20 wraps to 0 and
// adds 15 to Y.
TEST_F(SlotMotion, Opcode1DWobblesTheOffsetsByTheFrameCountersAngle) {
    struct Case {
        uint8_t counter;
        uint16_t x, y, nextX, nextY;
    };
    for (const Case& c : {Case{0x20, 0x0100, 0x0200, 0x0100, 0x020F}, Case{0x08, 0xFFFF, 0x0000, 0x000E, 0x0000},
                          Case{0x18, 0x0000, 0x0005, 0xFFF1, 0x0005}}) {
        SetB(0x0200000E, c.counter);
        SetW(S(kOffsetX), c.x);
        SetW(S(kOffsetY), c.y);
        RunOpcode(BAnimOpcode1D, 0x1D);
        EXPECT_EQ(W(S(kOffsetX)), c.nextX) << int(c.counter);
        EXPECT_EQ(W(S(kOffsetY)), c.nextY) << int(c.counter);
    }
}

// Angles 0x40 to 0xBF set the bit and the others clear it. The remaining seven bits must survive,
// as in 0xF0 to 0xF1 and 0xFF to 0xFE.
TEST_F(SlotMotion, Opcode21SetsBit0ForAnglesPointingLeft) {
    struct Case {
        uint8_t angle, before, after;
    };
    for (const Case& c : {Case{0x40, 0xF0, 0xF1}, Case{0x3F, 0xFF, 0xFE}, Case{0xC0, 0x01, 0x00}, Case{0xBF, 0x00, 0x01},
                          Case{0x80, 0x81, 0x81}}) {
        SetB(S(kAngle), c.angle);
        SetB(S(kA09), c.before);
        RunOpcode(BAnimOpcode21, 0x21);
        EXPECT_EQ(B(S(kA09)), c.after) << int(c.angle);
    }
}

}  // namespace slot_motion_opcodes_test
