// The outward flight 0xC1 (arrival, the 240 end, legs deflected by 24) and the two-axis
// swing 0xD7.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/motion_fixture.h"
#include "wram/battle.h"

namespace outward_flight_commands_test {

using motion_fixture::MotionTest;
using motion_fixture::Sine;

constexpr uint32_t kSlot = 30;

class OutwardFlightTest : public MotionTest {
protected:
    // Runs 0xC1 r 3 until it goes on; the radii it showed (as the offset's x at heading 0).
    std::vector<uint16_t> Fly(uint32_t distance, uint8_t r) {
        SetW(wram::kAnimSlotX, kSlot, 20);
        SetW(wram::kAnimSlotY, kSlot, 30);
        SetW(wram::kAnimSlotVarAF, kSlot, distance);
        SetW(wram::kAnimSlotVarAC, kSlot, 0);
        SetB(wram::kAnimSlotVarAE, kSlot, 0);
        std::vector<uint16_t> shown;
        // The cap of 20 runs keeps a flight that never ends from hanging the test; it would return
        // 20 entries and fail the size checks of 4, 8 and 12.
        for (int i = 0; i < 20; ++i) {
            const int32_t next = Run({0xC1, r, 3}, kSlot);
            // The offset is read after the run, so the last entry of an arriving flight is 0:
            // arrival has already cleared the offset by then.
            shown.push_back(W(wram::kAnimSlotOffsetX, kSlot));
            if (next != -1) {
                EXPECT_EQ(next, 3);
                break;
            }
        }
        return shown;
    }
};

TEST_F(OutwardFlightTest, ArrivalSettlesTheOffsetAndDeflectsTheNextLeg) {
    const std::vector<uint16_t> shown = Fly(100, 30);
    EXPECT_EQ(shown.size(), 4u);
    // The runs show radius 0, 30, 60 and 90. The next radius, 120, would pass the distance of 100,
    // so the base takes over the offset last shown, at 90, and not one at 100.
    EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 20 + Sine(0x40, 90));
    EXPECT_EQ(W(wram::kAnimSlotY, kSlot), 30);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), 240);
    EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 24);
    EXPECT_EQ(B(wram::kAnimSlotVarAB, kSlot), 30);
}

TEST_F(OutwardFlightTest, ReachingTwoHundredFortyEndsWithoutArrival) {
    // With r 30 the runs show 0 to 210 and the radius reaches 240 on the 8th; with r 20 they show
    // 0 to 220 and reach it on the 12th. In the second case 240 also passes the distance of 230,
    // yet the 240 end takes precedence and the base stays at 20.
    for (const auto& [distance, r, runs, last] :
         {std::tuple{300u, uint8_t{30}, 8u, 210u}, std::tuple{230u, uint8_t{20}, 12u, 220u}}) {
        const std::vector<uint16_t> shown = Fly(distance, r);
        EXPECT_EQ(shown.size(), runs) << distance;
        EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 240) << distance;
        EXPECT_EQ(W(wram::kAnimSlotX, kSlot), 20) << distance;
        EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), Sine(0x40, last)) << distance;
        EXPECT_EQ(W(wram::kAnimSlotVarAF, kSlot), distance);
        EXPECT_EQ(B(wram::kAnimSlotVarAE, kSlot), 0);
    }
}

TEST_F(OutwardFlightTest, SwingSetsBothOffsetsAndAdvancesThePhases) {
    SetW(wram::kAnimSlotOffsetX, kSlot, 7);
    // Only the low byte of this word is a phase. It advances by 6 and wraps without a carry, 0xFC
    // to 0x02, so the high byte 0x12 survives, while the other phase advances by 4 from 0xFE to
    // 0x02.
    SetW(wram::kAnimSlotVarAC, kSlot, 0x12FC);
    SetB(wram::kAnimSlotVarAB, kSlot, 0xFE);
    EXPECT_EQ(Run({0xD7, 0}, kSlot), 2);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0);
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), 0);
    EXPECT_EQ(B(wram::kAnimSlotVarAB, kSlot), 0x02);
    EXPECT_EQ(W(wram::kAnimSlotVarAC, kSlot), 0x1202);
    // Phases 64 and 192 are the peak and the trough of the sine. An operand of 255 swings from 126
    // down to 0xFF83, which is -125, so the two extremes differ by one in size.
    SetB(wram::kAnimSlotVarAB, kSlot, 64);
    SetW(wram::kAnimSlotVarAC, kSlot, 192);
    Run({0xD7, 255}, kSlot);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 126);
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), 0xFF83);
    SetB(wram::kAnimSlotVarAB, kSlot, 192);
    Run({0xD7, 255}, kSlot);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 0xFF83);
}

}  // namespace outward_flight_commands_test
