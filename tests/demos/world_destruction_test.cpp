// The world-destruction cinematic: its frame budget and what it leaves, the random source
// and its spawns, the one-shot, trail and drifting sprites, and the loader.
#include "game/demos/world_destruction.h"

#include <cstring>
#include <utility>
#include <vector>

#include "bridges/screen_setup.h"
#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "game/demos/scene_palette_fades.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "native/random_table.h"
#include "support/lzss_encoder.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace world_destruction_test {

namespace {

using namespace demotest;
using namespace wram::demo;
using scenerom::RomAt;

// Both lists grow by one entry per frame and count from 0, so frame f is entry f - 1.
std::vector<uint32_t> g_states;      // after each frame's scene step
std::vector<uint32_t> g_brightness;  // what each frame's tasks left
void RecordFrame() {
    g_states.push_back(kDemoSceneState.Get());
    g_brightness.push_back(kDemoBrightness.Get());
}

class WorldDestructionTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        SetDataBank(0x7E);
        g_states.clear();
        g_brightness.clear();
        // Every script of the scene shows one frame for good.
        scenerom::PlantFrame(0xE5, 0x2000, scenerom::Row(1));
        for (uint16_t script : {0x00B8, 0x00E4, 0x0118, 0x0134, 0x0157})
            scenerom::PlantScript(0xE5, script, {{0x2000, 0xFE}});
    }
    // Answers the slot's X offset, which is twice the slot number because the task fields are
    // words. Group 2 therefore begins at offset 64.
    static uint32_t Create(EmuRoutine body, uint32_t tag, uint32_t group = 0) {
        return scenerom::CreateTask(&DemoCreateTask, group, body, tag);
    }
    // Walks the 128 tag words. An ended task has tag 0, so it drops out of the count of its old
    // tag.
    static int LiveWithTag(uint32_t tag) {
        int n = 0;
        for (uint32_t x = 0; x < 0x100; x += 2) n += R16(kDemoTaskTag + x) == tag;
        return n;
    }
};

TEST_F(WorldDestructionTest, TheStatesKeepTheirFrameBudgetAndTheFadesBackStillRunAtTheEnd) {
    g_onFrame = &RecordFrame;
    kDemoSkipped.Set(0x55);
    EmuSetA(0x1111);
    DemoRunWorldDestruction();
    ASSERT_EQ(g_states.size(), 1037u);
    // The recorded state is the one left after a frame's step, so the state that ran in a frame is
    // found one entry earlier; frame 1 ran state 0.
    auto ran = [](size_t frame) { return frame == 1 ? 0u : g_states[frame - 2]; };
    struct Span {
        size_t first, last;
        uint32_t state;
    };
    // The budget adds up as 1 + 180 + 660 + 180 + 1 + 15 = 1037 frames, the last 15 being the fade
    // to black.
    for (const Span& s : {Span{1, 1, 0}, Span{2, 181, 1}, Span{182, 841, 2}, Span{842, 1021, 3}, Span{1022, 1022, 4},
                          Span{1023, 1037, 0xFF}})
        for (size_t f = s.first; f <= s.last; ++f) ASSERT_EQ(ran(f), s.state) << "frame " << f;
    // Entry 1022 is frame 1023, the first of the fade; brightness goes from 15 down to 1.
    for (uint32_t k = 0; k < 15; ++k) EXPECT_EQ(g_brightness[1022 + k], 15 - k);
    EXPECT_EQ(kDemoSkipped.Get(), 0);
    EXPECT_EQ(kDemoSceneState.Get(), 0xFF);
    EXPECT_EQ(R8(0x03007100), 0x8F);
    EXPECT_EQ(EmuGetA(), 0x1111);
    EXPECT_EQ(R16(kDemoTaskTag + 64), kDemoDriftingSpriteTag) << "slot 32, the first of group 2";
    EXPECT_EQ(R16(kDemoTaskTag + 66), kDemoDriftingSpriteTag) << "slot 33";
    // By the fade task's rule the 31st step falls on call 2 + 30 * 8 = 242, beyond the frames that
    // remain.
    EXPECT_EQ(LiveWithTag(kDemoPaletteFadeTag), 3) << "period 8 outlasts the last 195 frames";
    // A fade task keeps its row's address in the X position field and its target palette's address
    // in the Y field. At 32 bytes a row, 0x3000, 0x3180 and 0x31A0 are rows 0, 12 and 13.
    std::vector<std::vector<uint32_t>> fadesBack;  // {period, row, target}
    for (uint32_t x = 0; x < 0x100; x += 2)
        if (R16(kDemoTaskTag + x) == kDemoPaletteFadeTag)
            fadesBack.push_back({R8(kDemoTaskFade + x + 1), R16(kDemoTaskPosX + x), R16(kDemoTaskPosY + x)});
    EXPECT_EQ(fadesBack, (std::vector<std::vector<uint32_t>>{{8, 0x3000, 0x0837}, {8, 0x3180, 0x0837}, {8, 0x31A0, 0x0837}}));
    EXPECT_EQ(LiveWithTag(kDemoTrailActorTag), 10);
    // The two drifters keep the velocities they started with: {Y, X}.
    EXPECT_EQ(R16(kDemoTaskVelY + 64), 0xFFFC);
    // Velocities are signed words: 0xFFFC is -4 and 0xFFFE is -2. The first drifter goes up and
    // right, the second down and left.
    EXPECT_EQ(R16(kDemoTaskVelX + 64), 0x0004);
    EXPECT_EQ(R16(kDemoTaskVelY + 66), 0x0004);
    EXPECT_EQ(R16(kDemoTaskVelX + 66), 0xFFFE);
}

TEST_F(WorldDestructionTest, TheVideoSetUpSetsItsScreenRegisters) {
    // Cleared first, so that each value checked below must have been written by the set-up.
    for (EmuByte r : {ppu::kObsel, ppu::kCgwsel, ppu::kCgadsub, ppu::kTm, ppu::kTs, ppu::kColdata}) r.Set(0);
    DemoSetupWorldDestructionVideo();
    EXPECT_EQ(ppu::kObsel.Get(), 3);
    EXPECT_EQ(ppu::kCgwsel.Get(), 0x82);
    EXPECT_EQ(ppu::kCgadsub.Get(), 0x50);
    EXPECT_EQ(ppu::kTm.Get(), 0x17);
    EXPECT_EQ(ppu::kTs.Get(), 0x01);
    EXPECT_EQ(ppu::kColdata.Get(), 0xE0);
}

TEST_F(WorldDestructionTest, TheRandomSumAddsTheIncomingCarry) {
    // Index 0xFF covers the wrap, where the next entry is number 0.
    for (uint32_t index : {0u, 0x41u, 0xFFu}) {
        SCOPED_TRACE(index);
        kDemoRandomIndex.Set(index);
        SetCarry(false);
        DemoRandomSum();
        const uint32_t without = EmuGetA();
        // The entry after the index is both the first addend and the index of the second: a is
        // read, then RandomTable[a] is added to it. A keeps the low byte of the sum.
        const uint32_t a = RandomTable[(index + 1) & 0xFF];
        EXPECT_EQ(EmuGetX(), a);
        EXPECT_EQ(kDemoRandomValue.Get(), a);
        EXPECT_EQ(without, (RandomTable[a] + a) & 0xFF);
        // The carry out is bit 0 of the flags, set when the sum passes 0xFF. It must be read
        // before the second call replaces it.
        EXPECT_EQ(EmuFlags & 1, RandomTable[a] + a > 0xFF ? 1u : 0u);
        // The index is put back so that both calls read the same entries and the carry alone makes
        // the difference of 1.
        kDemoRandomIndex.Set(index);
        SetCarry(true);
        DemoRandomSum();
        EXPECT_EQ(EmuGetA(), (without + 1) & 0xFF);
    }
}

TEST_F(WorldDestructionTest, SpawnsDrawOnceOrWithTheirPlacesAndLandInTheirRanges) {
    DemoInitTasks();
    kDemoRandomIndex.Set(0);
    int scattered = 0, anchored = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // Emptying the table also means that a scattered sprite lands in slot 0, where the checks
        // below look for it.
        DemoInitTasks();  // room for every spawn
        uint32_t before = kDemoRandomIndex.Get();
        DemoMaybeSpawnScatteredSprite();
        // The index is a byte that wraps, so the difference is masked: from 0xFF to 0x02 counts as
        // 3 draws.
        uint32_t draws = (kDemoRandomIndex.Get() - before) & 0xFF;
        ASSERT_TRUE(draws == 1 || draws == 3) << frame;
        // One draw means that the chance failed. A spawn takes two more, for the two coordinates.
        if (draws == 3) {
            ++scattered;
            ASSERT_EQ(R16(kDemoTaskScript), 0x0118);
            // Positions are words with the pixel in the high byte and the fraction in the low
            // byte, so reading at + 1 gives whole pixels.
            const uint32_t x = R8(kDemoTaskPosX + 1), y = R8(kDemoTaskPosY + 1);
            EXPECT_TRUE(x >= 104 && x <= 168) << x;
            EXPECT_TRUE(y >= 152 && y <= 216) << y;
        }
        // If the scattered sprite took slot 0, the anchored one is in the next slot, two bytes
        // further on.
        const uint32_t slot = draws == 3 ? 2 : 0;
        before = kDemoRandomIndex.Get();
        DemoMaybeSpawnAnchoredSprite();
        draws = (kDemoRandomIndex.Get() - before) & 0xFF;
        ASSERT_TRUE(draws == 1 || draws == 2) << frame;
        if (draws == 2) {
            ++anchored;
            ASSERT_EQ(R16(kDemoTaskScript + slot), 0x0134);
            // Packs both pixels into one number, X above Y: 0x729A is X 0x72, Y 0x9A. A mixed pair
            // of two valid places would therefore fail.
            const uint32_t place = R8(kDemoTaskPosX + slot + 1) << 8 | R8(kDemoTaskPosY + slot + 1);
            EXPECT_TRUE(place == 0x729A || place == 0x7A92 || place == 0x62AA || place == 0x52BA) << std::hex << place;
        }
    }
    // Without a spawn of each kind, the range checks above would pass without having tested
    // anything.
    EXPECT_GT(scattered, 0);
    EXPECT_GT(anchored, 0);
}

TEST_F(WorldDestructionTest, AOneShotDrawsItsHoldFrameThenEndsWithoutDrawing) {
    // Replaces the endless script of the set-up with a frame of hold 2 followed by the 0xFE entry.
    // The sprite is drawn in runs 1 to 3 and the task ends in run 4.
    scenerom::PlantScript(0xE5, 0x0118, {{0x2000, 2}, {0x2000, 0xFE}});
    DemoInitTasks();
    const uint32_t slot = Create(&DemoOneShotSpriteTask, kDemoOneShotTag);
    // The script is set after creation but before the first run, which already draws from it.
    W16(kDemoTaskScript + slot, 0x0118);
    for (int run = 1; run <= 3; ++run) {
        DemoRunTasks();
        ASSERT_EQ(R16(kDemoTaskTag + slot), kDemoOneShotTag) << run;
        // 0xE0 in this byte of the sprite buffer stands for a sprite that was not drawn.
        ASSERT_NE(R8(0x02000301), 0xE0) << "drawn in run " << run;
    }
    DemoRunTasks();
    EXPECT_EQ(R16(kDemoTaskTag + slot), 0);
    EXPECT_EQ(R8(0x02000301), 0xE0) << "not drawn in its last run";
}

TEST_F(WorldDestructionTest, TheTrailLaysTenActorsSixteenFramesApartThenRecoloursRowTwelve) {
    for (uint32_t i = 0; i < 32; i += 2) W16(RomAt(0xE5, 0x01DB + i), 0x0400 + i);
    DemoInitTasks();
    // The first actor is expected in run 1 even with 9 left in the counter, so a stale value must
    // not delay the start.
    W16(kDemoTaskCounter, 0x0009);  // what an earlier task left in the slot
    const uint32_t trail = Create(&DemoSpriteTrailTask, kDemoSpriteTrailTag);
    std::vector<int> actorsAt;
    int run = 0;
    // The limit of 400 ends the loop if the trail never does; the run count checked below would
    // then fail.
    while (R16(kDemoTaskTag + trail) == kDemoSpriteTrailTag && run < 400) {
        const int before = LiveWithTag(kDemoTrailActorTag);
        DemoRunTasks();
        ++run;
        if (LiveWithTag(kDemoTrailActorTag) != before) actorsAt.push_back(run);
        // Until the tenth actor appears, row 12 (0x180 / 32) must not yet hold the new palette.
        if (actorsAt.size() < 10) {
            ASSERT_NE(R16(0x02003180), 0x0400) << run;
        }
    }
    // Actor n comes in run 1 + 16 * (n - 1), so the tenth is due in run 145.
    EXPECT_EQ(actorsAt, (std::vector<int>{1, 17, 33, 49, 65, 81, 97, 113, 129, 145}));
    EXPECT_EQ(run, 145) << "the trail ends with its tenth actor";
    for (uint32_t i = 0; i < 32; i += 2) EXPECT_EQ(R16(0x02003180 + i), 0x0400 + i);
    // The actors, in slot order, at the ten places.
    std::vector<std::pair<uint32_t, uint32_t>> places;
    for (uint32_t x = 0; x < 0x100; x += 2)
        if (R16(kDemoTaskTag + x) == kDemoTrailActorTag) places.emplace_back(R8(kDemoTaskPosX + x + 1), R8(kDemoTaskPosY + x + 1));
    // X advances by 4 from 0x70 to 0x70 + 9 * 4 = 0x94, while Y follows an uneven line between
    // 0x9C and 0xA5.
    EXPECT_EQ(places, (std::vector<std::pair<uint32_t, uint32_t>>{{0x70, 0x9D}, {0x74, 0xA0}, {0x78, 0x9E}, {0x7C, 0x9D},
                                                                  {0x80, 0x9C}, {0x84, 0x9F}, {0x88, 0xA0}, {0x8C, 0x9F},
                                                                  {0x90, 0xA4}, {0x94, 0xA5}}));
}

TEST_F(WorldDestructionTest, ADriftingSpriteMovesThreeHundredTimes) {
    DemoInitTasks();
    const uint32_t slot = Create(&DemoDriftingSpriteTask, kDemoDriftingSpriteTag, 2);
    EXPECT_EQ(slot, 64u);
    W16(kDemoTaskScript + slot, 0x00B8);
    W16(kDemoTaskVelX + slot, 0x0004);
    W16(kDemoTaskVelY + slot, 0xFFFC);
    // The counter is first a delay: 360 runs pass without movement, and the first move comes in
    // run 361.
    W16(kDemoTaskCounter + slot, 360);
    W16(kDemoTaskPosX + slot, 0x7200);
    W16(kDemoTaskPosY + slot, 0x8000);
    int moves = 0, firstMove = 0;
    // 1000 runs go well past 360 + 300 = 660, so a move too many would be counted.
    for (int run = 1; run <= 1000; ++run) {
        const uint16_t x = R16(kDemoTaskPosX + slot);
        DemoRunTasks();
        if (R16(kDemoTaskPosX + slot) != x && ++moves == 1) firstMove = run;
    }
    EXPECT_EQ(moves, 300);
    EXPECT_EQ(firstMove, 361);
    // 300 moves of 4 are 1200, or 0x4B0: X ends at 0x76B0 and Y at 0x7B50, less than five pixels
    // from the start.
    EXPECT_EQ(R16(kDemoTaskPosX + slot), 0x7200 + 300 * 4);
    EXPECT_EQ(R16(kDemoTaskPosY + slot), 0x8000 - 300 * 4);
}

TEST_F(WorldDestructionTest, TheLoaderSendsItsThreePartsToTheirPlaces) {
    std::vector<uint8_t> block(0x24C0);
    // i * 29 alone repeats every 256 bytes; adding i >> 8 makes the pages differ, so a part copied
    // from the wrong page is noticed.
    for (uint32_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 29 + (i >> 8));
    const std::vector<uint8_t> packed = LzssEncode(block);
    std::memcpy(&RomImageSandbox::At(0x0879C934), packed.data(), packed.size());
    const EmuObjVramWindowState saved = EmuObjVramWindow;
    EmuSetupDemoObjWindow();
    DemoLoadWorldDestructionGraphics();
    // The unpacked block in work RAM is the reference. Its parts follow one another: 0x0FE0 bytes
    // go to 0x8000, the next 0x0700 to the start of video memory, and the rest, from 0x16E0, to
    // the sprite area.
    for (uint32_t i = 0; i < 0x0FE0; i += 2) ASSERT_EQ(R16(0x06000000 + 0x8000 + i), R16(0x02010000 + i)) << i;
    for (uint32_t i = 0; i < 0x0700; i += 2) ASSERT_EQ(R16(0x06000000 + i), R16(0x02010FE0 + i)) << i;
    EXPECT_EQ(R16(0x06010000), R16(0x020116E0));
    EmuObjVramWindow = saved;
}

}  // namespace

}  // namespace world_destruction_test
