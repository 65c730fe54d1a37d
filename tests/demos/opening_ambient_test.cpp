// The opening's ambient tasks: the snowflake cap, the random bytes, the scroll rhythm, the
// twinkle's rows and the end of the credits task.
#include "game/demos/opening_ambient.h"

#include "bridges/scene_floor.h"
#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "native/random_table.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace opening_ambient_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// A filler that keeps its slot for good, used to bring the live count up to the limit.
void Alive() { SetCarry(true); }

class AmbientTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        DemoInitTasks();
        SetDataBank(0x7E);  // the palette rows are written through it
    }
    // The spawner's body alone, so the new snowflake has not moved yet.
    static void Spawn(uint32_t slot) {
        // The body is called without the task runner, so the slot has to be put in the
        // current-task word and in X by hand.
        kDemoCurrentTask.Set(slot);
        EmuSetX(slot);
        EmuSetA(2);
        DemoOpeningSnowSpawnTask();
        EXPECT_EQ(EmuFlags & 1, 1u) << "the spawner stays";
    }
    static uint32_t Create(EmuRoutine body, uint32_t tag) {
        return scenerom::CreateTask(&DemoCreateTask, 0, body, tag);
    }
};

// The 63 tasks all ask for group 0, which has 16 slots of its own: a group only sets where the
// search starts, and creation runs on into the slots of later groups.
TEST_F(AmbientTest, TheSpawnerAddsASnowflakeBelowSixtyFourLiveTasksOnly) {
    RomImageSandbox::Plant(scenerom::RomAt(0xE5, 0x0713), "0011" "0022" "0033" "0044" "0055" "0066" "0077" "0088");
    const uint32_t spawner = Create(&DemoOpeningSnowSpawnTask, kDemoSnowSpawnTag);
    while (kDemoLiveTasks.Get() < 63) Create(&Alive, 0x1111);
    // The low three bits pick one of eight scripts: 0x0B & 7 = 3 is the fourth entry, whose bytes
    // 00 44 read as 0x4400.
    kDemoFrameCounter.Set(0x0B);  // script 3
    kDemoRandomIndex.Set(0);
    kDemoControl.Set(0x40);
    Spawn(spawner);  // 63 live: one snowflake
    ASSERT_EQ(kDemoLiveTasks.Get(), 64);
    EXPECT_EQ(kDemoControl.Get(), 0) << "bit 6 cleared so the snowflakes live";
    // Slots 0 to 62 are taken, so the snowflake gets the 64th, at byte offset 126.
    const uint32_t flake = 63 * 2;
    EXPECT_EQ(R16(kDemoTaskTag + flake), kDemoSnowflakeTag);
    EXPECT_EQ(R16(kDemoTaskScript + flake), 0x4400);
    // The random index goes up before each read and is added to the frame counter, so the two
    // draws are entries 0x0C and 0x0D.
    const uint32_t r1 = RandomTable[(0x0B + 1) & 0xFF], r2 = RandomTable[(0x0B + 2) & 0xFF];
    EXPECT_EQ(R8(kDemoTaskPosX + flake + 1), r1);
    EXPECT_EQ(R8(kDemoTaskPosY + flake + 1), r2);
    // The same two bytes also make the speeds. The fall is 1 to 16 whole pixels from the low four
    // bits of r1, with r2 as the fraction: r1 = 0x2F gives 0x10 in the high byte.
    EXPECT_EQ(R16(kDemoTaskVelY + flake), ((r1 & 0x0F) + 1) << 8 | r2);
    // The sideways speed has 1 to 4 in both bytes, so r2 = 2 gives 0x0303.
    EXPECT_EQ(R16(kDemoTaskVelX + flake), ((r2 & 3) + 1) * 0x0101);
    EXPECT_EQ(R16(kDemoTaskTag + spawner), kDemoSnowSpawnTag);
    Spawn(spawner);  // 64 live: none
    EXPECT_EQ(kDemoLiveTasks.Get(), 64);
}

TEST_F(AmbientTest, TwoRandomBytesInOneFrameAreTwoEntries) {
    kDemoFrameCounter.Set(0xFE);
    kDemoRandomIndex.Set(0xFF);
    DemoRandomByte();
    EXPECT_EQ(EmuGetA(), RandomTable[0xFE]) << "index 0 after its wrap";
    DemoRandomByte();
    // The counter has not changed within the frame; only the index step, now 1, leads to the next
    // entry: 0xFE + 1.
    EXPECT_EQ(EmuGetA(), RandomTable[0xFF]);
    EXPECT_EQ(kDemoRandomIndex.Get(), 1);
}

TEST_F(AmbientTest, TheScrollMovesOnMultiplesOfFourAndSixtyFourAcrossTheCountersWrap) {
    Create(&DemoOpeningScrollTask, kDemoOpeningScrollTag);
    kDemoViewCentreY.Set(0x0080);
    int centreMoves = 0, layer2Moves = 0;
    // 512 frames take the eight-bit counter round twice, which gives 128 centre moves and 8
    // layer-2 moves.
    for (uint32_t frame = 0; frame < 512; ++frame) {
        kDemoFrameCounter.Set(frame & 0xFF);
        const uint32_t centre = kDemoViewCentreY.Get(), layer2 = R16(0x0200002B);
        DemoRunTasks();
        const bool quarter = (frame & 3) == 0, sixtyFourth = (frame & 0x3F) == 0;
        ASSERT_EQ(kDemoViewCentreY.Get(), quarter ? centre - 1 : centre) << frame;
        ASSERT_EQ(R16(0x0200002B), sixtyFourth ? layer2 + 1 : layer2) << frame;
        centreMoves += quarter;
        layer2Moves += sixtyFourth;
    }
    // Layer 1 started at 0 and follows the centre down, so 128 steps leave 0xFF80, while the
    // centre itself goes from 0x80 to 0.
    EXPECT_EQ(R16(0x02000027), (0x10000 - centreMoves) & 0xFFFF) << "layer 1 with the centre";
    EXPECT_EQ(layer2Moves, 8);
}

TEST_F(AmbientTest, TheTwinkleAlternatesRowSevenByTheCountersLowBit) {
    for (uint32_t i = 0; i < 32; i += 2) {
        // Each source row is 16 colours of two bytes. The different bases tell which row was
        // copied: 0x1000 for odd counters, 0x2000 for even ones.
        W16(scenerom::RomAt(0xE5, 0x07F7 + i), 0x1000 + i);
        W16(scenerom::RomAt(0xE5, 0x0503 + i), 0x2000 + i);
    }
    DemoStartOpeningTwinkle();
    for (uint32_t counter : {1u, 2u, 0xFFu}) {
        kDemoFrameCounter.Set(counter);
        DemoRunTasks();
        const uint32_t base = (counter & 1) ? 0x1000 : 0x2000;
        // Row 7 begins 7 * 32 = 0xE0 bytes into the palette buffer; its first and last colours are
        // checked.
        EXPECT_EQ(R16(0x020030E0), base);
        EXPECT_EQ(R16(0x020030FE), base + 30);
    }
    EXPECT_EQ(kDemoLiveTasks.Get(), 1);
}

TEST_F(AmbientTest, TheCreditsTaskEndsWhenTheCreditsAreDone) {
    EmuSetCreditPageData(nullptr, 0);  // no pages: the credits end at once
    const uint32_t slot = Create(&DemoOpeningCreditsTask, kDemoOpeningCreditsTag);
    DemoRunTasks();
    EXPECT_EQ(R16(kDemoTaskTag + slot), 0);
    EXPECT_EQ(kDemoLiveTasks.Get(), 0);
}

}  // namespace

}  // namespace opening_ambient_test
