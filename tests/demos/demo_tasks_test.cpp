// The cinematics' task engine where it differs from the ending's: 128 slots in groups of
// 16, what ending a task and initialisation clear, the attribute sum, the opening's sprite
// layer and the moving sprite task.
#include "game/demos/demo_tasks.h"

#include <ios>
#include <utility>
#include <vector>

#include "demo_test_support.h"
#include "game/demos/wram.h"
#include "game/ending/ending_tasks.h"
#include "render/opening_layers.h"
#include "support/scene_animation_rom.h"

namespace demo_tasks_test {

namespace {

using namespace demotest;
using namespace wram::demo;
using scenerom::Piece;

// 128 entries of four bytes (x, y, tile, attribute) fill 0x200 bytes, so the packed high bits
// start at 0x500. They hold two bits per entry, four entries to a byte, with the size bit as the
// upper one: entry 1 has its size bit at 0x08.
constexpr uint32_t kSprites = 0x02000300;
constexpr uint32_t kHigh = 0x02000500;

// A task body answers through the carry: set keeps its slot, clear makes the runner free it in the
// same pass.
void Alive() { SetCarry(true); }
void Finished() { SetCarry(false); }

class DemoTasksTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        DemoInitTasks();
    }
    void TearDown() override {
        // The flag is global, so a value of 1 left here would send the pieces of the next test to
        // the layer instead of the table.
        DemoOpeningSpriteLayer = 0;
        GfxDestroyOpeningSprites();
        DemoTest::TearDown();
    }
    // Answers the slot as an even byte offset into the task arrays, or kNoTaskSlot when the
    // creation is refused.
    static uint32_t Create(uint32_t group, EmuRoutine body, uint32_t tag = 0x2222) {
        return scenerom::CreateTask(&DemoCreateTask, group, body, tag);
    }
    // An actor showing `pieces` for good at pixel (px, py) moving by (vx, vy) a frame.
    uint32_t Actor(const std::vector<Piece>& pieces, uint8_t px, uint8_t py, uint16_t vx = 0, uint16_t vy = 0,
                   uint8_t attr = 0) {
        // Each actor gets a script 0x400 further on, so a second one in the same test does not
        // overwrite the first.
        const uint16_t script = scenerom::PlantStill(kDemoScriptBank, 0x1000 + 0x400 * frames_++, pieces);
        const uint32_t x = Create(0, &DemoActorTask);
        W16(kDemoTaskScript + x, script);
        // Positions and velocities are 8.8 fixed point with the pixel in the high byte: pixel 0x10
        // is stored as 0x1000, and a velocity of 0x0180 is 1.5 pixels a frame.
        W16(kDemoTaskPosX + x, px << 8);
        W16(kDemoTaskPosY + x, py << 8);
        W16(kDemoTaskVelX + x, vx);
        W16(kDemoTaskVelY + x, vy);
        W16(kDemoTaskAttr + x, attr);
        return x;
    }
    int frames_ = 0;
};

TEST_F(DemoTasksTest, GroupsOfSixteenSlotsAndARefusalWhenTheyAreTaken) {
    SetDataBank(0x12);
    EXPECT_EQ(Create(0, &Alive), 0u);
    EXPECT_EQ(Create(0, &Alive), 2u);
    // Slots step by 2, so group 7 starts at 7 * 16 * 2 = 0xE0. The handler table is indexed by
    // slot number instead, hence 0xE0 / 2 = 0x70 below.
    EXPECT_EQ(Create(7, &Alive, 0x7777), 0xE0u);
    EXPECT_EQ(TaskHandlerTable[0x70], &Alive);
    EXPECT_EQ(R16(kDemoTaskTag + 0xE0), 0x7777);
    EXPECT_EQ(DataBank(), 0x12) << "the data bank is not touched";
    // Fills the other 15 slots of the last group: 2 + 1 + 15 = 18 live tasks.
    for (uint32_t x = 0xE2; x < 0x100; x += 2) Create(7, &Alive);
    EXPECT_EQ(kDemoLiveTasks.Get(), 18);
    // Group 7 is full and group 8 would start at 0x100, just past the last slot. Both must be
    // refused without changing the live count or writing the tag anywhere.
    for (uint32_t group : {7u, 8u}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(Create(group, &Alive, 0x9999), kNoTaskSlot);
        EXPECT_EQ(kDemoLiveTasks.Get(), 18);
    }
    for (uint32_t x = 0; x < 0x100; x += 2) ASSERT_NE(R16(kDemoTaskTag + x), 0x9999) << x;
}

TEST_F(DemoTasksTest, AnEndingTaskLosesTagStateAttributeAndFadeOnlyAndInitialisationAlsoItsMotion) {
    const uint32_t x = Create(3, &Finished);
    W16(kDemoTaskState + x, 0x0201);
    W16(kDemoTaskAttr + x, 0x04);
    W16(kDemoTaskFade + x, 0x0803);
    W16(kDemoTaskPosX + x, 0x1111);
    W16(kDemoTaskVelY + x, 0x2222);
    W16(kDemoTaskScript + x, 0x3333);
    W16(kDemoTaskCounter + x, 0x4444);
    DemoRunTasks();
    EXPECT_EQ(kDemoLiveTasks.Get(), 0);
    for (uint32_t array : {kDemoTaskTag, kDemoTaskState, kDemoTaskAttr, kDemoTaskFade}) EXPECT_EQ(R16(array + x), 0);
    EXPECT_EQ(R16(kDemoTaskPosX + x), 0x1111);
    EXPECT_EQ(R16(kDemoTaskVelY + x), 0x2222);
    EXPECT_EQ(R16(kDemoTaskScript + x), 0x3333);
    EXPECT_EQ(R16(kDemoTaskCounter + x), 0x4444);
    // Initialisation clears positions and velocities too, in every slot up to the last,
    // and leaves what every creator sets itself.
    const std::pair<uint32_t, bool> arrays[] = {
        {kDemoTaskTag, true},      {kDemoTaskState, true},    {kDemoTaskAttr, true},      {kDemoTaskFade, true},
        {kDemoTaskPosX, true},     {kDemoTaskPosY, true},     {kDemoTaskVelX, true},      {kDemoTaskVelY, true},
        {kDemoTaskScript, false},  {kDemoTaskCounter, false}, {kDemoTaskAnimIndex, false}};
    // The last slot is filled as well as x, so a clearing loop that stops early shows up.
    for (uint32_t slot : {x, kDemoTaskSlotsEnd - 2})
        for (auto [array, cleared] : arrays) W16(array + slot, 0x5A5A);
    DemoInitTasks();
    for (uint32_t slot : {x, kDemoTaskSlotsEnd - 2})
        for (auto [array, cleared] : arrays)
            EXPECT_EQ(R16(array + slot), cleared ? 0u : 0x5A5Au) << std::hex << "array " << array << " slot " << slot;
}

TEST_F(DemoTasksTest, ActorsMoveAnimateAndAddTheirAttributeByte) {
    W16(kEmuDemoScrollWords, 0);
    const uint32_t x = Actor({{0, 0, 5, 0x3E}, {8, 0, 6, 0x3E, true}}, 0x10, 0x20, 0x0180, 0xFF00, 0x02);
    W8(kDemoTaskState + x + 1, 0x02);  // flipped: 0x7E + 2 wraps past bit 7
    DemoRunTasks();
    EXPECT_EQ(R8(kSprites + 3), 0x80);
    W8(kDemoTaskState + x + 1, 0);
    DemoRunTasks();
    // Two frames moved: x 0x10 + 3.0 = 0x13, y 0x20 - 2 = 0x1E.
    EXPECT_EQ(R8(kSprites), 0x13);
    EXPECT_EQ(R8(kSprites + 1), 0x1E);
    EXPECT_EQ(R8(kSprites + 2), 5);
    EXPECT_EQ(R8(kSprites + 3), 0x40) << "0x3E + 2 carries into bit 6";
    // The second piece lies 8 pixels right of the first: 0x13 + 8 = 0x1B.
    EXPECT_EQ(R8(kSprites + 4), 0x1B);
    EXPECT_EQ(R8(kHigh), 0x08) << "the second entry's size bit";
    EXPECT_EQ(R16(kSprites + 8), 0xE001);
    // Two pieces were drawn in each of two passes, yet only two entries are gone: the free count
    // starts again at 128 in every pass.
    EXPECT_EQ(kDemoFreeSprites.Get(), 126);
}

TEST_F(DemoTasksTest, ControlBitSixEndsAnActorBeforeItDraws) {
    const uint32_t x = Actor({{0, 0, 5, 0}}, 0x10, 0x20, 0x0100, 0);
    // A value other than 0 shows that the animation start ran before the control bit was tested;
    // the task then ends ahead of its move and its drawing.
    W8(kDemoTaskAnimIndex + x, 9);
    kDemoControl.Set(0x40);
    DemoRunTasks();
    EXPECT_EQ(R16(kDemoTaskTag + x), 0);
    EXPECT_EQ(R8(kDemoTaskAnimIndex + x), 0) << "its animation was started";
    EXPECT_EQ(R8(kDemoTaskAnimIndex + x + 1), 0xFE);
    EXPECT_EQ(R16(kDemoTaskPosX + x), 0x1000) << "not moved";
    EXPECT_EQ(R16(kSprites), 0xE001);
    EXPECT_EQ(kDemoFreeSprites.Get(), 128);
}

TEST_F(DemoTasksTest, TheOpeningLayerTakesThePiecesInsteadOfTheTable) {
    GfxCreateOpeningSprites();
    DemoOpeningSpriteLayer = 1;
    Actor({{0, 0, 134, 0}, {8, 0, 135, 0, true}, {16, 0, 136, 0}, {24, 0, 137, 0},
                              {32, 0, 134, 0, true}},
          0x10, 0x20);
    DemoRunTasks();
    // All 128 entries stay parked, although the size bits below are still written.
    for (uint32_t e = 0; e < 128; ++e) ASSERT_EQ(EmuMapRead32(kSprites + 4 * e), 0x0001E001u) << e;
    // Pieces 1 and 4 are the large ones: entry 1 is bit 3 of the first byte, entry 4 is bit 1 of
    // the second.
    EXPECT_EQ(R8(kHigh), 0x08);
    EXPECT_EQ(R8(kHigh + 1), 0x02);
    // Pieces in the layer still use up the budget, 128 - 5 = 123, while the table cursor stays at
    // its start.
    EXPECT_EQ(kDemoFreeSprites.Get(), 123);
    EXPECT_EQ(kDemoSpriteCursor.Get(), 0x0300);
    const OpeningSpritesView view = GfxGetOpeningSpritesView();
    ASSERT_EQ(view.recordCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view.records[i].order, 128 - i) << "the free count before the piece";
        // Tiles 134 to 137 give kinds 3 to 6, and the fifth piece repeats tile 134 and so kind 3.
        EXPECT_EQ(view.records[i].kind, 3 + (i % 4));
        // The layer's coordinates are twice the pixel position, so y 0x20 becomes 64.
        EXPECT_EQ(view.records[i].y, 2.0f * 0x20);
    }
}

}  // namespace

}  // namespace demo_tasks_test
