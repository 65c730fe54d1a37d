// Offsets on a circle or a flattened ellipse (0xE8, 0xEF) with their radius and angle
// stepped, and offsets at a random point of a masked box (0xE9).
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_player/line_window_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace orbit_offset_commands_test {

using namespace line_window_fixture;
using namespace wram;

constexpr uint32_t kSlot = 11 * 16;
// The generator's position: writing the same value back replays the same random bytes.
constexpr uint32_t kRandomIndex = 0x02000072;

class OrbitOffsetCommands : public LineWindowTest {
protected:
    // Angle and radius occupy bytes that a measured line also uses (the high byte of the distance
    // left, and the total), so a slot can hold an orbit or a line, not both.
    static void SetOrbit(uint8_t angle, uint8_t radius, uint8_t flip) {
        SetSlotB(kAnimSlotVarAB, kSlot, angle);
        SetSlotB(kAnimSlotVarAC, kSlot, radius);
        SetSlotB(kAnimSlotFlip, kSlot, flip);
    }
    static uint16_t OffsetX() { return SlotW(kAnimSlotOffsetX, kSlot); }
    static uint16_t OffsetY() { return SlotW(kAnimSlotOffsetY, kSlot); }
};

TEST_F(OrbitOffsetCommands, CircleFromTheHeldRadiusAndAngleThenStepped) {
    SetOrbit(0, 100, 0);
    EXPECT_EQ(Run(BAnimCommandE8, kSlot, {0xE8, 10, 20}), 3);
    EXPECT_EQ(OffsetX(), 0);
    // At angle 0 the y offset is at its peak. The scaled sine divides its product by 256, so
    // radius 100 reaches only 49.
    EXPECT_EQ(OffsetY(), 49);
    EXPECT_EQ(SlotB(kAnimSlotVarAC, kSlot), 110);
    EXPECT_EQ(SlotB(kAnimSlotVarAB, kSlot), 20);

    // 250 + 10 = 260 leaves 4 in each byte; a carry from the angle into the neighbouring radius
    // would make that 5.
    SetOrbit(250, 250, 0);  // both wrap
    Run(BAnimCommandE8, kSlot, {0xE8, 10, 10});
    EXPECT_EQ(SlotB(kAnimSlotVarAC, kSlot), 4);
    EXPECT_EQ(SlotB(kAnimSlotVarAB, kSlot), 4);
}

TEST_F(OrbitOffsetCommands, FlippedXIsTheSinesBitsInverted) {
    SetOrbit(64, 100, 0x40);
    Run(BAnimCommandE8, kSlot, {0xE8, 0, 0});
    // Inverting the bits lands one below plain negation: 49 becomes -50.
    EXPECT_EQ(OffsetX(), static_cast<uint16_t>(-49 - 1));
    EXPECT_EQ(OffsetY(), 0);
}

TEST_F(OrbitOffsetCommands, EllipseHalvesOnlyTheHeight) {
    SetOrbit(0, 100, 0);
    EXPECT_EQ(Run(BAnimCommandEF, kSlot, {0xEF, 1, 0}), 3);
    EXPECT_EQ(OffsetY(), 24);
    EXPECT_EQ(SlotB(kAnimSlotVarAC, kSlot), 101);
    // Three quarters round, x is at its negative peak and y is 0, so x can be checked against the
    // full, unhalved radius of 200.
    SetOrbit(192, 200, 0);
    Run(BAnimCommandEF, kSlot, {0xEF, 0, 0});
    EXPECT_EQ(OffsetX(), static_cast<uint16_t>(ScaledSineOf(192, 200)));
    EXPECT_EQ(OffsetY(), 0);
}

TEST_F(OrbitOffsetCommands, RandomBoxTakesTwoDrawsAndNegatesWhenFlipped) {
    for (uint8_t flip : {0, 1}) {
        // Two draws from index 0x31 record the bytes to expect; resetting the index then makes the
        // command draw the same pair.
        SetB(kRandomIndex, 0x31);
        BAnimRandom();
        const uint8_t r1 = emu::Get<8>(emu::kA);
        BAnimRandom();
        const uint8_t r2 = emu::Get<8>(emu::kA);
        SetB(kRandomIndex, 0x31);
        SetSlotB(kAnimSlotFlip, kSlot, flip);
        // The old y offset must be overwritten even though its mask is 0.
        SetSlotW(kAnimSlotOffsetY, kSlot, 0x5555);
        EXPECT_EQ(Run(BAnimCommandE9, kSlot, {0xE9, 0x0F, 0x00}), 3);
        EXPECT_EQ(OffsetX(), flip ? static_cast<uint16_t>(0 - (r1 & 0x0F)) : (r1 & 0x0F));
        EXPECT_EQ(OffsetY(), 0);
        // Both draws happen whatever the masks are, so the index moves on by 2.
        EXPECT_EQ(B(kRandomIndex), 0x33);
        SetB(kRandomIndex, 0x31);
        Run(BAnimCommandE9, kSlot, {0xE9, 0x00, 0xF0});
        EXPECT_EQ(OffsetX(), 0);
        // Y comes from the second draw even when x is masked to 0, and it is not negated by the
        // flip.
        EXPECT_EQ(OffsetY(), r2 & 0xF0);
    }
}

}  // namespace orbit_offset_commands_test
