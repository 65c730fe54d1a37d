// The window shape commands: the parameter block and its direction by the actor's facing,
// the clamped steps of centre and radius, the centre on the from-point, and the draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/line_window_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace shape_window_commands_test {

using namespace line_window_fixture;
using namespace wram;

constexpr uint32_t kSlot = 3 * 16;

class ShapeWindowCommands : public LineWindowTest {
protected:
    static void SetShape(uint8_t r, uint8_t x, uint8_t y, uint8_t rl, uint8_t xl, uint8_t yl) {
        kShapeSize.Set(r);
        kAnimShapeX.Set(x);
        kAnimShapeY.Set(y);
        kAnimShapeRadiusLimit.Set(rl);
        kAnimShapeXLimit.Set(xl);
        kAnimShapeYLimit.Set(yl);
    }
};

TEST_F(ShapeWindowCommands, SetUpFillsTheBlockAndFacesByTheActor) {
    struct Case {
        uint8_t actor;
        uint8_t facing;                // party member 1's facing byte
        uint8_t monsterA, monsterB;    // monster 1's two facing bytes
        uint8_t direction;
    };
    const Case cases[] = {
        {0x01, 0x00, 0, 0, 0x40}, {0x01, 0x01, 0, 0, 0xC0}, {0x01, 0xFE, 0, 0, 0x40},
        {0x85, 0, 0x01, 0x01, 0xC0}, {0x85, 0, 0x00, 0x00, 0xC0}, {0x85, 0, 0x01, 0x00, 0x40},
    };
    for (const Case& c : cases) {
        BattleDisplayFlags.window0Request = 0;
        SetSlotB(kAnimSlotActor, kSlot, c.actor);
        SetB(kMemberFacing.address + 1, c.facing);
        SetB(btl::kMonsterFlipA + 2, c.monsterA);
        SetB(kMonsterFlip + 2, c.monsterB);
        EXPECT_EQ(Run(BAnimCommandA5, kSlot, {0xA5, 10, 20, 30, 40, 50, 60, 70, 0x05}), 8);
        EXPECT_EQ(BattleDisplayFlags.window0Request, 1);
        EXPECT_EQ(Bytes(kAnimShapeParams, 8),
                  (std::vector<uint8_t>{30, 10, 20, 60, 40, 50, 70, c.direction}))
            << "actor " << int(c.actor);
    }
}

TEST_F(ShapeWindowCommands, StepsStopAtTheirLimitsAndTheLeftEdge) {
    struct Case {
        uint8_t x, y, r;     // before
        uint8_t dx, dy, dr;  // steps
        uint8_t ex, ey, er;  // after; limits: x 200, y 100, radius 40
    };
    const Case cases[] = {
        {34, 50, 20, 0xFE, 0, 0, 32, 50, 20},    // a step back from 34 lands below 33
        {32, 50, 20, 0xFE, 0, 0, 32, 50, 20},    // and holds there
        {1, 50, 20, 0xFE, 0, 0, 1, 50, 20},
        {100, 1, 20, 0, 0xFE, 0, 100, 100, 20},  // 1 - 2 wraps to 0xFF: the limit
        {100, 98, 38, 0, 5, 5, 100, 100, 40},    // passing a limit stops on it
        {100, 50, 50, 0, 0, 0, 100, 50, 40},     // above its limit: pulled down by 0
        {100, 50, 20, 4, 0xFD, 0xFF, 104, 47, 19},
    };
    for (const Case& c : cases) {
        SetShape(c.r, c.x, c.y, 40, 200, 100);
        EXPECT_EQ(Run(BAnimCommandA6, kSlot, {0xA6, c.dx, c.dy, c.dr}), 4);
        EXPECT_EQ(kAnimShapeX.Get(), c.ex) << int(c.x) << " " << int(c.dx);
        EXPECT_EQ(kAnimShapeY.Get(), c.ey) << int(c.y) << " " << int(c.dy);
        EXPECT_EQ(kShapeSize.Get(), c.er) << int(c.r) << " " << int(c.dr);
    }
}

TEST_F(ShapeWindowCommands, CentreStepFollowsTheActorsFacing) {
    SetSlotB(kAnimSlotActor, kSlot, 0x02);
    for (auto [facing, x] : {std::pair{0, 104}, std::pair{1, 96}}) {
        SetB(kMemberFacing.address + 2, facing);
        SetShape(20, 100, 50, 40, 200, 100);
        EXPECT_EQ(Run(BAnimCommandA9, kSlot, {0xA9, 4, 3}), 3);
        EXPECT_EQ(kAnimShapeX.Get(), x) << "facing " << facing;
        EXPECT_EQ(kAnimShapeY.Get(), 53);
    }
}

TEST_F(ShapeWindowCommands, CentreOnTheFromPointAndDrawAreOneByte) {
    SetSlotW(kAnimSlotFromX, kSlot, 0x0178);
    SetSlotW(kAnimSlotFromY, kSlot, 0xFF40);
    EXPECT_EQ(Run(BAnimCommandA8, kSlot, {0xA8}), 1);
    EXPECT_EQ(kAnimShapeX.Get(), 0x78);
    EXPECT_EQ(kAnimShapeY.Get(), 0x40);

    // The draw builds the shape into the window lines and has them refreshed.
    SetShape(20, 0x78, 0x40, 40, 200, 100);
    const uint8_t changed = kBattleWindowLinesChanged.Get();
    EXPECT_EQ(Run(BAnimCommandA7, kSlot, {0xA7}), 1);
    EXPECT_EQ(kBattleWindowLinesChanged.Get(), static_cast<uint8_t>(changed + 1));
    int spans = 0;
    for (uint32_t i = 0; i < 256; ++i) spans += W(kBattleWindowShapeTable + 2 * i) != 0x00FF;
    EXPECT_GT(spans, 0);
}

}  // namespace shape_window_commands_test
