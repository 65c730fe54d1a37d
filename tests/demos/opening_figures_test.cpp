// The opening's figures: where the spawner puts the pieces, the rise's length and end,
// the bob's record timing and the carry of a piece's pixel sum.
#include "game/demos/opening_figures.h"

#include <vector>

#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace opening_figures_test {

namespace {

using namespace demotest;
using namespace wram::demo;

class FiguresTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        DemoInitTasks();
    }
    static uint32_t Create(uint32_t group, EmuRoutine body, uint32_t tag) {
        return scenerom::CreateTask(&DemoCreateTask, group, body, tag);
    }
    // Piece records: script, x offset, y offset; every script shows one still frame.
    static void PlantPieces() {
        // All six records share one script, so only their offsets tell the pieces apart.
        const uint16_t script = scenerom::PlantStill(0xE5, 0x2000, scenerom::Row(1));
        for (uint32_t r = 0; r < 6; ++r) {
            // A record is four bytes: script low, script high, x offset, y offset. The offsets
            // differ from record to record; the third holds 6 and 0xFA.
            const uint32_t at = scenerom::RomAt(0xE5, 0x0523 + 4 * r);
            RomImageSandbox::At(at) = script & 0xFF;
            RomImageSandbox::At(at + 1) = script >> 8;
            RomImageSandbox::At(at + 2) = static_cast<uint8_t>(r * 3);
            RomImageSandbox::At(at + 3) = static_cast<uint8_t>(0xF8 + r);
        }
    }
};

TEST_F(FiguresTest, ThreeFiguresAfterTheBobPutTheirThirdPiecesAtTheLayersSlots) {
    PlantPieces();
    // The bob takes a slot in group 0 and the pieces start at offset 64, so its presence does not
    // shift them. The live count is 1 + 3 * 6 = 19.
    Create(0, &DemoOpeningBobTask, kDemoFigureBobTag);
    for (uint32_t figure = 0; figure < 3; ++figure) {
        EmuSetA(figure);
        DemoSpawnOpeningFigure();
    }
    EXPECT_EQ(kDemoLiveTasks.Get(), 19);
    for (uint32_t figure = 0; figure < 3; ++figure) {
        const uint32_t third = kDemoFigureSlots[figure];
        // Each figure uses six slots of two bytes, and the third piece is 4 bytes in: 68, 80 and
        // 92. These offsets depend on the figures being spawned in order from an empty group.
        EXPECT_EQ(third, 64 + 12 * figure + 4);
        EXPECT_EQ(R8(kDemoTaskFade + third), figure);
        EXPECT_EQ(R8(kDemoTaskFade + third + 1), 8 * figure);
        EXPECT_EQ(R8(kDemoTaskVelX + third + 1), 6) << "the third record's x offset";
        EXPECT_EQ(R8(kDemoTaskVelY + third + 1), 0xFA);
        // The sixth piece lies 10 bytes after the first, at 64 + 10 = 74 for figure 0.
        EXPECT_EQ(R16(kDemoTaskTag + 74 + 12 * figure), kDemoFigurePartTag) << "the sixth piece";
    }
}

TEST_F(FiguresTest, APiecesPixelIsItsOffsetsSumWithCarryOnItsAnchor) {
    PlantPieces();
    EmuSetA(0);
    DemoSpawnOpeningFigure();
    const uint32_t first = 64;  // piece 0: x offset 0, y offset 0xF8
    W8(kDemoFigureAnchorX, 0x68);
    W8(kDemoFigureAnchorY, 0xC0);
    kDemoFigureOffsetX.Set(0x05);
    kDemoFigureOffsetY.Set(0x10);  // 0x10 + 0xF8 = 0x108: 0x08 and a carry
    DemoRunTasks();
    // The x sum 0x05 + 0 does not carry, so the anchor is added plainly: 0x68 + 0x05 = 0x6D.
    EXPECT_EQ(R16(kDemoTaskPosX + first), 0x6D00);
    // The carry out of the y sum goes into the addition of the anchor, which puts the piece one
    // pixel lower, at 0xC9 instead of 0xC8. Clearing the carry between the two additions would
    // move every piece whose sum wraps.
    EXPECT_EQ(R16(kDemoTaskPosY + first), (0xC0 + 0x08 + 1) << 8);
    EXPECT_EQ(R8(kDemoTaskState + first), 1);
}

TEST_F(FiguresTest, EachRiseEndsAfterItsDelayAndMovesItsAnchorToItsPlace) {
    struct Case {
        uint32_t figure, anchor, delay, moving, velocity, endAnchor, endPosition;
    };
    // The end position is the anchor as 8.8 fixed point plus the velocity times the moving frames.
    // For figure 0 that is 0xC000 - 90 * 0x60 = 0x9E40, and the anchor keeps the high byte, 0x9E.
    for (const Case& c : {Case{0, 0xC0, 1, 90, 0xFFA0, 0x9E, 0x9E40}, Case{1, 0x80, 10, 40, 0xFF60, 0x67, 0x6700},
                          Case{2, 0x90, 7, 45, 0xFF80, 0x79, 0x7980}}) {
        SCOPED_TRACE(c.figure);
        // Clears the position left by the case before; the task takes its starting height from the
        // anchor, as the test never sets it.
        DemoInitTasks();
        W8(kDemoFigureAnchorY + c.figure, c.anchor);
        const uint32_t slot = Create(0, &DemoOpeningRiseTask, kDemoFigureRiseTag);
        // The fade word is shared here: its high byte is the figure number, its low byte the count
        // of moving frames.
        W8(kDemoTaskFade + slot + 1, c.figure);
        W16(kDemoTaskCounter + slot, c.delay);
        W8(kDemoTaskFade + slot, c.moving);
        W16(kDemoTaskVelY + slot, c.velocity);
        uint32_t calls = 0;
        // The limit of 1000 keeps a rise that never ends from hanging the test.
        while (R16(kDemoTaskTag + slot) != 0 && calls < 1000) {
            DemoRunTasks();
            ++calls;
            if (calls <= c.delay + 1) {
                EXPECT_EQ(R8(kDemoFigureAnchorY + c.figure), c.anchor) << "still in its delay";
            }
        }
        // The delay takes one call more than its count, and a last call ends the task without
        // moving: figure 0 needs 1 + 1 + 90 + 1 = 93.
        EXPECT_EQ(calls, c.delay + 1 + c.moving + 1);
        EXPECT_EQ(R8(kDemoFigureAnchorY + c.figure), c.endAnchor);
        EXPECT_EQ(R16(kDemoTaskPosY + slot), c.endPosition);
    }
}

TEST_F(FiguresTest, TheBobShowsItsFirstRecordEightFramesAndSkipsZeroFrameRecords) {
    // Records (value, frames): 1 for 8 (the start's), 2 for 0 (skipped), 3 for 2, then restart.
    RomImageSandbox::Plant(scenerom::RomAt(0xE5, 0x053B), "0105" "0200" "0302" "04FF");
    Create(0, &DemoOpeningBobTask, kDemoFigureBobTag);
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < 20; ++frame) {
        DemoRunTasks();
        shown.push_back(kDemoFigureOffsetY.Get());
    }
    // After the restart the first record lasts its own 5 frames, not 8. The record of no frames
    // costs no frame, and the value beside the 0xFF end mark is not shown.
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1}));
}

}  // namespace

}  // namespace opening_figures_test
