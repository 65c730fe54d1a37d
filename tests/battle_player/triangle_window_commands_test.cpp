// The triangle window commands: corners from radius and angle (0xDC, and 0xF6's reversed
// layout) traced into the window lines, the parameters set, copied and stepped.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/line_window_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace triangle_window_commands_test {

using namespace line_window_fixture;
using namespace wram;

// Byte offset 0x70: slots lie 16 bytes apart.
constexpr uint32_t kSlot = 7 * 16;

// Parameters reads four consecutive bytes, so x, y, radius and angle must stay adjacent in that
// order from kTriangleScreenX.
class TriangleWindowCommands : public LineWindowTest {
protected:
    static std::vector<uint8_t> Corners() { return Bytes(kTriangleVertices, 6); }
    static std::vector<uint8_t> Parameters() { return Bytes(kTriangleScreenX.address, 4); }
    static void SetParameters(uint8_t x, uint8_t y, uint8_t r, uint8_t a) {
        kTriangleScreenX.Set(x);
        kTrianglePlacement.Set(y);
        kAnimTriangleRadius.Set(r);
        kAnimTriangleAngle.Set(a);
    }
};

// The tracer runs after the corners (its edges clobber X, which the command reloads).
TEST_F(TriangleWindowCommands, CornersAreTracedAroundTheCentre) {
    // With radius 0 the scaled sine is 0 at any angle, so all six bytes fall on the centre 0x80.
    SetParameters(0x80, 100, 0, 0x37);
    EXPECT_EQ(Run(BAnimCommandDC, kSlot, {0xDC}), 1);
    EXPECT_EQ(Corners(), std::vector<uint8_t>(6, 0x80));

    SetParameters(0x80, 100, 255, 0);
    const uint8_t changed = kBattleWindowLinesChanged.Get();
    EXPECT_EQ(Run(BAnimCommandDC, kSlot, {0xDC}), 1);
    const std::vector<uint8_t> corners = Corners();
    EXPECT_EQ(corners[0], 0x80);
    // An offset of 0x40 is a quarter of the 256-step turn, where the sine peaks: 0x80 + 126 =
    // 0xFE.
    EXPECT_EQ(corners[1], 0xFE);
    for (uint32_t i = 0; i < 6; ++i) {
        // Three pairs 0x55 apart, a third of a turn. The second of each pair is 0x40 further on,
        // which turns the sine into a cosine.
        const uint8_t offsets[6] = {0x00, 0x40, 0x55, 0x95, 0xAA, 0xEA};
        EXPECT_EQ(corners[i], static_cast<uint8_t>(0x80 + ScaledSineOf(offsets[i], 255))) << i;
    }
    // Compared as a byte, so a count that wraps from 255 to 0 still passes.
    EXPECT_EQ(kBattleWindowLinesChanged.Get(), static_cast<uint8_t>(changed + 1));
    // The y parameter ends up here; the corners themselves are centred on 0x80.
    EXPECT_EQ(kShapePlacement.Get(), 100);
}

TEST_F(TriangleWindowCommands, ReversedTriangleRepeatsOneAngle) {
    SetParameters(0x80, 90, 0, 0x20);
    EXPECT_EQ(Run(BAnimCommandF6, kSlot, {0xF6}), 1);
    EXPECT_EQ(Corners(), std::vector<uint8_t>(6, 128));

    SetParameters(0x80, 90, 200, 0x20);
    EXPECT_EQ(Run(BAnimCommandF6, kSlot, {0xF6}), 1);
    // The angle is complemented, 0x20 to 0xDF, so a larger angle turns the shape the other way.
    // Sums wrap at 256: 223 + 64 gives 31.
    const uint8_t t = 0x20 ^ 0xFF;
    const uint8_t offsets[6] = {0, 64, 80, 144, 144, 74};
    const std::vector<uint8_t> corners = Corners();
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(corners[i], static_cast<uint8_t>(128 + ScaledSineOf(static_cast<uint8_t>(t + offsets[i]), 200))) << i;
    EXPECT_EQ(corners[3], corners[4]);
}

TEST_F(TriangleWindowCommands, ParametersAreSetCopiedAndStepped) {
    // The result 5 counts the command byte and its four operands.
    EXPECT_EQ(Run(BAnimCommandDD, kSlot, {0xDD, 10, 20, 30, 40}), 5);
    EXPECT_EQ(BattleDisplayFlags.window0Request, 1);
    EXPECT_EQ(Parameters(), (std::vector<uint8_t>{10, 20, 30, 40}));

    // The high bytes are filled to show that only the low byte of each word is copied, and that
    // radius and angle keep 30 and 40.
    SetSlotW(kAnimSlotFromX, kSlot, 0x0211);
    SetSlotW(kAnimSlotFromY, kSlot, 0x0322);
    SetSlotW(kAnimSlotToX, kSlot, 0xFF33);
    SetSlotW(kAnimSlotToY, kSlot, 0x0144);
    EXPECT_EQ(Run(BAnimCommandDE, kSlot, {0xDE}), 1);
    EXPECT_EQ(Parameters(), (std::vector<uint8_t>{0x11, 0x22, 30, 40}));
    EXPECT_EQ(Run(BAnimCommandDF, kSlot, {0xDF}), 1);
    EXPECT_EQ(Parameters(), (std::vector<uint8_t>{0x33, 0x44, 30, 40}));
}

TEST_F(TriangleWindowCommands, StepNegatesXOnAFlippedSlot) {
    struct Case {
        uint8_t flip, dx;
        uint8_t x;  // from 0x10
    };
    // Flip 1 negates the x step: 0x10 - 5 = 0x0B, while 0x80 is its own negative and gives 0x90.
    // Flip 0x40 does not negate, so 5 is added.
    for (const Case& c : {Case{0, 0xFF, 0x0F}, Case{1, 0x80, 0x90}, Case{1, 0x05, 0x0B}, Case{0x40, 0x05, 0x15}}) {
        // The other three wrap as bytes and ignore the flip: 250 + 10 = 4, 100 + 0xFF = 99, 0xF0 +
        // 0x20 = 0x10.
        SetParameters(0x10, 250, 100, 0xF0);
        SetSlotB(kAnimSlotFlip, kSlot, c.flip);
        // A marker that must survive: stepping changes the parameters without recomputing the
        // corners.
        Fill(kTriangleVertices, 6, 0x33);
        EXPECT_EQ(Run(BAnimCommandE0, kSlot, {0xE0, c.dx, 10, 0xFF, 0x20}), 5);
        EXPECT_EQ(Parameters(), (std::vector<uint8_t>{c.x, 4, 99, 0x10})) << int(c.flip) << " " << int(c.dx);
        EXPECT_EQ(Corners(), std::vector<uint8_t>(6, 0x33));
    }
}

}  // namespace triangle_window_commands_test
