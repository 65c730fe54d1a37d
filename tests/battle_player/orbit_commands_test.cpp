// The figure orbit 0xD8 (state in the slot's base words) and the shared offset orbit 0xDA
// with its rotating line ring.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/motion_fixture.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace orbit_commands_test {

using motion_fixture::MotionTest;
using motion_fixture::Sine;

// A slot number, not a byte offset: the fixture's accessors and Run multiply it by 16 themselves.
constexpr uint32_t kSlot = 40;
constexpr uint32_t kMember = 3;

class OrbitTest : public MotionTest {
protected:
    // The orbit state is packed into the base words: angle in the low byte of X, radius in its
    // high byte, limit in the low byte of Y.
    void Orbit(uint8_t angle, uint8_t radius, uint8_t limit) {
        SetB(wram::kAnimSlotX, kSlot, angle);
        SetB(wram::kAnimSlotX + 1, kSlot, radius);
        SetB(wram::kAnimSlotY, kSlot, limit);
    }
    uint8_t Angle() { return B(wram::kAnimSlotX, kSlot); }
    uint8_t Radius() { return B(wram::kAnimSlotX + 1, kSlot); }
};

TEST_F(OrbitTest, FigureOnTheEllipseFromTheStateBeforeTheStep) {
    SetB(wram::kAnimSlotActor, kSlot, kMember);
    SetW(wram::kAnimSlotOffsetX, kSlot, 100);
    SetW(wram::kAnimSlotOffsetY, kSlot, 50);
    Orbit(0x20, 40, 60);
    EXPECT_EQ(Run({0xD8, 4, 8, 5}, kSlot), 4);
    // X reads the sine a quarter turn ahead (0x20 + 0x40), and y uses half the radius, 20. Both
    // take the angle and radius held before this step.
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetX, kMember), static_cast<uint16_t>(100 + Sine(0x60, 40)));
    EXPECT_EQ(Fig(wram::kPartyFigureOffsetY, kMember), static_cast<uint16_t>(50 + Sine(0x20, 20)));
    EXPECT_EQ(Radius(), 44);
    EXPECT_EQ(Angle(), 0x18);  // facing 0: the angle turns by -a
    // A non-zero flip reverses the turn, so the same operand 8 brings the angle from 0x18 back to
    // 0x20.
    EmuMapWrite8(wram::btl::kPartyNumberFlip + kMember, 2);
    Run({0xD8, 4, 8, 5}, kSlot);
    EXPECT_EQ(Angle(), 0x20);
}

TEST_F(OrbitTest, RadiusLimitSkipsAndBit7SumsGiveZero) {
    const struct {
        uint8_t radius, step, limit, after;
        // The new radius, not the held one, is tested. 60 + 4 passes the limit 60, so the radius
        // stays at 60 and the last operand skips 5 more bytes. 0x70 + 0x20 = 0x90 has bit 7 set
        // and gives 0 without a skip. 0x7F + 0x90 drops its carry and leaves 0x0F, under the
        // limit.
        int32_t next;
    } cases[] = {
        {60, 4, 60, 60, 4 + 5}, {10, 4, 0, 0, 4 + 5}, {0x70, 0x20, 0x7F, 0, 4}, {0x7F, 0x90, 0x40, 0x0F, 4},
        {10, 0xF0, 0x40, 0, 4},
    };
    for (const auto& c : cases) {
        Orbit(0, c.radius, c.limit);
        EXPECT_EQ(Run({0xD8, c.step, 0, 5}, kSlot), c.next) << int(c.radius) << " + " << int(c.step);
        EXPECT_EQ(Radius(), c.after) << int(c.radius) << " + " << int(c.step);
    }
}

TEST_F(OrbitTest, SharedOrbitGrowsToSixtyFourAndRotatesTheRing) {
    // Each ring byte holds its own index, so the output shows which entry landed where: position 0
    // gets entry 0xF8 and position 8 gets entry 0.
    for (uint32_t i = 0; i < 256; ++i) EmuMapWrite8(wram::kOrbitLineRing + i, i);
    wram::kOrbitCentreX.Set(120);
    wram::kOrbitCentreY.Set(80);
    wram::kOrbitRadiusX.Set(0x3F);
    wram::kOrbitRadiusY.Set(0x10);
    wram::kOrbitAngleX.Set(0x00);
    wram::kOrbitAngleY.Set(0x40);
    wram::kOrbitRingPhase.Set(0x7E);
    EXPECT_EQ(Run({0xDA, 3, 5}, kSlot), 3);
    EXPECT_EQ(W(wram::kAnimSlotOffsetX, kSlot), 120);
    // The offset still uses the old y radius 0x10 and angle 0x40; the stepped values checked below
    // serve the next run.
    EXPECT_EQ(W(wram::kAnimSlotOffsetY, kSlot), 80 + Sine(0x40, 0x10));
    EXPECT_EQ(wram::kOrbitAngleX.Get(), 3);
    EXPECT_EQ(wram::kOrbitAngleY.Get(), 0x45);
    EXPECT_EQ(wram::kOrbitRadiusX.Get(), 0x40);
    EXPECT_EQ(wram::kOrbitRadiusY.Get(), 0x20);
    EXPECT_EQ(wram::kOrbitRingPhase.Get(), 0x80);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(EmuMapRead8(wram::kBtlLayerScrollSource + i), (0xF8 + i) & 0xFF) << i;
    Run({0xDA, 3, 5}, kSlot);
    EXPECT_EQ(wram::kOrbitRadiusX.Get(), 0x40);
    // The hold at 0x40 does not catch a radius of 0xFF, which comes out as 0.
    wram::kOrbitRadiusX.Set(0xFF);
    Run({0xDA, 3, 5}, kSlot);
    EXPECT_EQ(wram::kOrbitRadiusX.Get(), 0);
}

}  // namespace orbit_commands_test
