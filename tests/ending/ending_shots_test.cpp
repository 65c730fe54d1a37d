// The ending's shots through the scene machine: the floor camera, line kind and line-table
// state each opening shot leaves, the sea shot's end, the cloud-sea scroll and its phases,
// the credit openers (their staff-roll flash and first scroll image, their frame at
// brightness 1, the set-up they run or skip), the credit pictures of opener 64 for two
// credit indexes and scene 103's index, the shot fade-outs, and the fog layers the grass
// fog shot loads.
#include "game/ending/ending_shots.h"

#include <iterator>
#include <vector>

#include "../render/effect_test_support.h"
#include "bridges/scene_floor.h"
#include "ending_frame_driver.h"
#include "game/ending/ending_scene_machine.h"
#include "game/ending/ending_scene_tasks.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "machine/line_tables.h"
#include "machine/wram.h"
#include "support/ending_rom.h"
#include "support/hook_screens.h"
#include "wram/ending.h"

namespace ending_shots_test {

namespace {

using namespace endframe;
using namespace wram::end;

// One entry for each host frame, so its size is also the number of frames that a scene let pass by
// itself.
std::vector<uint32_t> g_brightnessAtFrames;
void LogBrightness() { g_brightnessAtFrames.push_back(kEndBrightnessShadow.Get()); }

class EndShotsTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        g_brightnessAtFrames.clear();
        g_inHostFrame = &LogBrightness;
    }
    // Runs a single scene without the loop around it. Nothing counts the wait down between two
    // calls, so a test can step through a chain at once; frames pass only if the scene shows one
    // itself.
    static void Scene(uint32_t index, uint32_t wait = 0) {
        kEndSceneIndex.Set(index);
        kEndSceneWait.Set(wait);
        EmuSetX(index * 2);
        EndRunScene();
    }
    static int Handlers(EmuRoutine body) {
        int n = 0;
        // Slot offsets go up by 2, while the handler table has one entry per slot, hence x / 2.
        // The tag is tested too, because a handler entry alone does not show that its slot is in
        // use.
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) n += R16(kEndTaskTag + x) != 0 && TaskHandlerTable[x / 2] == body;
        return n;
    }
    // The script word of the first pad-script task, 0 when none runs.
    static uint32_t PadScriptOf() {
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2)
            if (R16(kEndTaskTag + x) != 0 && TaskHandlerTable[x / 2] == &EndPadScriptTask) return R16(kEndTaskScript + x);
        return 0;
    }
};

TEST_F(EndShotsTest, TheCloudShotsLeaveTheirFloorAndSceneFourIsLevel) {
    Scene(2);
    EXPECT_EQ(R16(kEmuEndingFloorSlope), 0x200);
    EXPECT_EQ(R16(kEmuEndingFloorScale), 0xF000);
    EXPECT_EQ(Handlers(&EndCameraDriverTask), 1);
    EXPECT_EQ(Handlers(&EndPadScriptTask), 1);
    EXPECT_EQ(PadScriptOf(), 0x0324u);
    EXPECT_EQ(kEndSceneIndex.Get(), 3);
    EXPECT_EQ(kEndSceneWait.Get(), 240);
    // The tasks of the shot before must go, or the counts and the first pad script found would be
    // theirs.
    EndInitTasks();
    Scene(4);
    EXPECT_EQ(R16(kEmuEndingFloorSlope), 0) << "scene 4 ends level";
    EXPECT_EQ(R16(kEmuEndingFloorScale), 0);
    EXPECT_EQ(PadScriptOf(), 0x032Au);
    EXPECT_EQ(kEndSceneIndex.Get(), 3);
    EXPECT_EQ(kEndSceneWait.Get(), 120);
    EndInitTasks();
    Scene(9);  // the cloud floor that many scenes share
    EXPECT_EQ(Handlers(&EndCameraDriverTask), 1);
    EXPECT_EQ(PadScriptOf(), 0x0258u);
}

// Each opening shot's floor camera as the shot leaves it: the floor scroll and centre, the
// angle, slope and scale, and the display register image 0x0200003B (a marker where the
// shot leaves it alone).
TEST_F(EndShotsTest, EachOpeningShotSetsItsCameraAndLineKindAndOnlyTheAirshipClearsLineTableReady) {
    // `kind` is the floor state that the shot leaves. The camera values are raw 16-bit words, so
    // negative ones appear wrapped: scene 32's centre of 0xFFD8 and 0xFFD0 is -40 and -48.
    struct Shot {
        uint32_t scene, kind;
        uint32_t scrollX, scrollY, centreX, centreY, angle, slope, scale, display;
    };
    constexpr uint32_t kMarker = 0x5A5A;
    const Shot shots[] = {
        {2, 0, 0x100, 0x80, 0x80, 0, 0, 0x200, 0xF000, kMarker},
        {4, 0, 0x100, 0x80, 0x80, 0, 0, 0, 0, kMarker},
        {5, 1, 0x100, 785, 128, 657, 0, 1, 0x2000, kMarker},
        {9, 0, 0x100, 0x80, 0x80, 0, 0, 0, 0x100, kMarker},
        {12, 0, 0x100, 0x80, 0x80, 0, 0, 0, 0x1000, kMarker},
        {16, 16, 0x100, 0x80, 0x80, 0, 0xFF6D, 844, 0xFD00, 40},
        {20, 16, 0x100, 0x80, 0x80, 0, 0xFFE8, 779, 0xF000, 40},
        {24, 0, 0x100, 0x80, 0x80, 0, 0, 0, 0x1800, kMarker},
        {28, 16, 0x100, 0x80, 0x80, 0, 0, 732, 0x100, 16},
        {32, 2, 8, 24, 0xFFD8, 0xFFD0, 0, 0, 0x100, kMarker},
    };
    for (const Shot& s : shots) {
        EndInitTasks();
        // The flag starts at 1 for every shot, so the 0 after scene 32 is that scene's work and
        // the 1 after the others shows that they leave it alone.
        EmuLineTables.scrollPresent = 1;
        W16(kEmuEndingScrollWords + 6, kMarker);
        Scene(s.scene);
        EXPECT_EQ(EmuEndingFloor.state, s.kind) << s.scene;
        EXPECT_EQ(EmuLineTables.scrollPresent, s.scene == 32 ? 0 : 1) << s.scene;
        // These shots go straight to the closing scene 3. Scene 2 does as well, but its next index
        // is 3 by plain counting, so it needs no entry here.
        const bool toThree = s.scene == 5 || s.scene == 4 || s.scene == 24 || s.scene == 28;
        EXPECT_EQ(kEndSceneIndex.Get(), s.scene == 32 ? 33u : toThree ? 3u : s.scene + 1) << s.scene;
        EXPECT_EQ(EndFloorActive, 1) << s.scene;
        EXPECT_EQ(Handlers(&EndBrightnessUpTask), 1) << s.scene << ": the shot start";
        const uint32_t camera[] = {kEndFloorScrollX.Get(),         kEndFloorScrollY.Get(),
                                   R16(kEmuEndingScrollWords), R16(kEmuEndingScrollWords + 2),
                                   R16(kEmuEndingFloorAngle),  R16(kEmuEndingFloorSlope),
                                   R16(kEmuEndingFloorScale),  R16(kEmuEndingScrollWords + 6)};
        // The eight words are compared as one list, so a failure prints the whole camera of the
        // shot and not just the first wrong value.
        EXPECT_EQ(std::vector<uint32_t>(std::begin(camera), std::end(camera)),
                  (std::vector<uint32_t>{s.scrollX, s.scrollY, s.centreX, s.centreY, s.angle, s.slope, s.scale, s.display}))
            << s.scene << ": scroll X/Y, centre X/Y, angle, slope, scale, display image";
    }
    // The last shot of the table, scene 32, ran just before this, so 150 is its wait for scene 33.
    EXPECT_EQ(kEndSceneWait.Get(), 150);
}

// The flyer tests the column its slot held before it: after the fog sea's sparkle showers
// a group-1 slot holds a sparkle's column, so the flyer of the chain shows.
TEST_F(EndShotsTest, AfterTheFogSeasTwelveHundredFramesTheArcFlyerShows) {
    Scene(16);
    // In the chain, scene 17 follows scene 16 after 1200 frames. They have to run here, since the
    // flyer depends on the column that a sparkle leaves in its slot during that time.
    for (int i = 0; i < 1200; ++i) Frame();
    Scene(17);
    EXPECT_EQ(kEndSceneWait.Get(), 1800);
    // The flyer's slot depends on which slots the showers have left free, so it is looked up by
    // its handler.
    uint32_t flyer = kNoTaskSlot;
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2)
        if (R16(kEndTaskTag + x) != 0 && TaskHandlerTable[x / 2] == &EndArcFlyerTask) flyer = x;
    ASSERT_NE(flyer, kNoTaskSlot);
    // The flyer has not run yet, so this is still the value from the slot's earlier task.
    EXPECT_GE(R8(kEndTaskPosX + flyer + 1), 8) << "the old column";
    Frame();
    EXPECT_EQ(TaskHandlerTable[flyer / 2], &EndArcFlyerTask);
    EXPECT_NE(R16(kEndTaskTag + flyer), 0) << "it lives past its first call";
}

TEST_F(EndShotsTest, TheSeaShotGoesToSceneZeroWith720FramesAndTwoShips) {
    Scene(13);
    // The shot goes to scene 0 directly, without scene 3 in between, so its 720 frames are the
    // wait before scene 0.
    EXPECT_EQ(kEndSceneIndex.Get(), 0);
    EXPECT_EQ(kEndSceneWait.Get(), 720);
    EXPECT_EQ(Handlers(&EndDrifterTask), 1);
    EXPECT_EQ(Handlers(&EndDelayedMoverTask), 1);
}

TEST_F(EndShotsTest, TheCloudSeaScrollsLeftAndCountsItsScrollWordOnEvenTicks) {
    Scene(5);
    EXPECT_EQ(kEndCreditPaletteSet.Get(), 1);
    EXPECT_EQ(R16(0x0200008E), 16);
    const uint32_t centre = R16(0x02000035);
    // Two words inside the block that the scroll task writes get marker values, so the zeros below
    // show that they are cleared.
    W16(0x020007C2, 0x1111);
    W16(0x02000984, 0x2222);
    for (uint32_t tick = 0; tick < 4; ++tick) {
        // The tick is set by hand, because running the tasks alone does not advance it. Ticks 0
        // and 2 count the scroll word from 16 to 18, while the floor moves one pixel to the left
        // in all four runs.
        kEndTick.Set(tick);
        EndRunTasks();
    }
    EXPECT_EQ(R16(0x0200008E), 18) << "two even ticks";
    EXPECT_EQ(R16(0x02000600), 18);
    EXPECT_EQ(R16(0x020007C2), 0) << "cleared every frame";
    EXPECT_EQ(R16(0x02000984), 0);
    EXPECT_EQ(R16(0x02000035), centre - 4);
    // The centre is written to a second place too, and both must agree.
    EXPECT_EQ(R16(0x0200B692), centre - 4);

    // Phase 2 only scrolls the floor; a phase above 2 starts over at phase 0.
    uint32_t task = kNoTaskSlot;
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2)
        if (R16(kEndTaskTag + x) != 0 && TaskHandlerTable[x / 2] == &EndCloudScrollTask) task = x;
    ASSERT_NE(task, kNoTaskSlot);
    // Tick 4 is even, so if the count stands still in the next run, that is due to phase 2 and not
    // to the tick.
    kEndTick.Set(4);
    W8(kEndTaskState + task, 2);
    EndRunTasks();
    EXPECT_EQ(R16(0x0200008E), 18) << "phase 2 does not count";
    EXPECT_EQ(R16(0x02000035), centre - 5);
    W8(kEndTaskState + task, 3);
    // A counter of 7 would survive a phase that only went on counting from it; the restart must
    // replace it with its own value.
    W16(kEndTaskCounter + task, 7);
    EndRunTasks();
    EXPECT_EQ(R8(kEndTaskState + task), 1);
    EXPECT_EQ(R16(kEndTaskCounter + task), 590);
    // The tick is still 4, so the restarted phase 0 counts again, from 18 to 19.
    EXPECT_EQ(R16(0x0200008E), 19) << "phase 3 ran as phase 0";
    EXPECT_EQ(R16(0x02000600), 19);
}

TEST_F(EndShotsTest, ACreditOpenerShowsOneFrameAtBrightnessOneThenFifteenAndSetsItsWaitFirst) {
    endrom::PlantCreditPictures(0, 0x3000, 64, 0x3100, 176);
    // The old wait of 500 must be gone by the time the opener shows its frame. If the wait were
    // stored after that frame, 120 would be left instead of 119.
    kEndSceneWait.Set(500);
    kEndSceneIndex.Set(60);
    EmuSetX(60 * 2);
    EndRunScene();
    EXPECT_EQ(g_brightnessAtFrames, (std::vector<uint32_t>{1})) << "one frame inside the scene step";
    EXPECT_EQ(kEndBrightnessShadow.Get(), 15);
    EXPECT_EQ(kEndSceneIndex.Get(), 61);
    EXPECT_EQ(kEndSceneWait.Get(), 119) << "wait 120, less the frame at brightness 1";
    EXPECT_EQ(kEndTransferAAddress.Get(), 0x1800);
    EXPECT_EQ(Handlers(&EndSparkleTask), 1) << "the credit figure";
    EXPECT_EQ(Handlers(&EndStagedRiserTask), 2) << "the credit pictures";
    EXPECT_EQ(R8(0x02000029), 0x2C);
    EXPECT_EQ(kEndUploadFlags.Get() & 1, 1u) << "the palette goes out again";
}

// Openers 50 and 100 also move the first background's scroll image; the others leave it.
TEST_F(EndShotsTest, EachCreditOpenerOpensItsOwnStaffrollFlashAndTwoMoveTheFirstScroll) {
    hookscreens::Screens screens;
    constexpr uint32_t kKept = 0x1234;
    const std::pair<uint32_t, int> openers[] = {{40, 9},  {45, 0},  {50, 2},  {60, 4},   {64, 3},   {70, 5},   {74, 13},
                                                {80, 6},  {90, 7},  {100, 8}, {110, 10}, {120, 11}, {130, 1}, {135, 12}};
    // The table uses the flashes 0 to 13 once each. The inner loop checks 15 rows, so it also
    // shows that the other rows stay closed, including row 14, which no opener uses.
    for (auto [opener, flash] : openers) {
        EndInitTasks();
        W16(kEmuEndingScrollWords, kKept);
        Scene(opener);
        for (int n = 0; n < 15; ++n)
            EXPECT_EQ(screens.Live(hookscreens::kFirstStaffrollFlashRow + n), n == flash) << opener << " flash " << n;
        // Read as signed words, 0xFFB8 is -72 and 0xFFE0 is -32; the other openers must leave the
        // marker in place.
        EXPECT_EQ(R16(kEmuEndingScrollWords), opener == 50 ? 0xFFB8u : opener == 100 ? 0xFFE0u : kKept) << opener;
        // The flash stays open after the scene, so it is closed here; otherwise the next opener
        // would find two rows live.
        UiStaffrollFlashClose();
    }
}

TEST_F(EndShotsTest, Openers45And74SkipTheSetUp) {
    for (uint32_t opener : {45u, 74u}) {
        EndInitTasks();
        g_brightnessAtFrames.clear();
        // The name is filled with a marker byte, so that an opener that writes a credit name would
        // be noticed.
        for (uint32_t b = 0; b < 6; ++b) W8(kEmuCreditName + b, 0x55);
        Scene(opener, 3);
        EXPECT_EQ(kEndSceneIndex.Get(), opener + 1);
        // Skipping the set-up does not skip the frame at brightness 1: the wait is already one
        // lower, and one frame is logged.
        EXPECT_EQ(kEndSceneWait.Get(), (opener == 45 ? 720u : 180u) - 1);
        EXPECT_EQ(g_brightnessAtFrames.size(), 1u);
        EXPECT_EQ(kEndLiveTasks.Get(), 0) << opener << ": no figure, no pictures";
        EXPECT_EQ(R8(kEmuCreditName), 0x55) << opener << ": no credit name";
    }
}

TEST_F(EndShotsTest, Opener64SpawnsThePicturesOfIndexZeroThenOfIndexFiveAndScene103PicksSix) {
    endrom::PlantCreditPictures(0, 0x3000, 64, 0x3100, 176);
    endrom::PlantCreditPictures(5, 0x3500, 32, 0x3600, 200);
    // Collects the scripts of the live picture tasks in slot order, which is why the lists below
    // can be compared with their order.
    auto scripts = [] {
        std::vector<uint32_t> s;
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2)
            if (R16(kEndTaskTag + x) != 0 && TaskHandlerTable[x / 2] == &EndStagedRiserTask) s.push_back(R16(kEndTaskScript + x));
        return s;
    };
    Scene(64);
    EXPECT_EQ(scripts(), (std::vector<uint32_t>{0x3000, 0x3100}));
    // The three scenes run back to back without their waits; by the end of scene 67 the credit
    // index has moved on to the second pair of pictures.
    for (uint32_t scene : {65u, 66u, 67u}) Scene(scene);
    EXPECT_EQ(kEndCreditIndex.Get(), 5);
    EXPECT_EQ(R16(0x0200003F), 16);
    Scene(68);
    // Scene 68 only asks the risers to stop. They end when they next run, so the tasks need one
    // pass before the list is empty.
    EndRunTasks();
    EXPECT_TRUE(scripts().empty()) << "scene 68 stops the risers";
    Scene(69);
    EXPECT_EQ(scripts(), (std::vector<uint32_t>{0x3500, 0x3600}));
    EXPECT_EQ(kEndRiserDelay.Get(), 20);
    // The stop request must be withdrawn by scene 69, or the new risers would end on their first
    // run as well.
    EXPECT_EQ(kEndStopRisers.Get(), 0);
    EXPECT_EQ(kEndSceneIndex.Get(), 79);
    // The word still holds 16 from the chain above, so it is zeroed to show that scene 103 writes
    // it again.
    W16(0x0200003F, 0);
    Scene(103);
    EXPECT_EQ(kEndCreditIndex.Get(), 6) << "the opener-100 chain's second pictures";
    EXPECT_EQ(R16(0x0200003F), 16);
}

TEST_F(EndShotsTest, FadeOutsStartTheirRowsAndSomeTheCreditScroll) {
    struct Case {
        uint32_t scene;
        int fades;
        bool scroll;
    };
    // `fades` counts the tasks that carry the palette-fade tag and `scroll` tells whether the
    // first layer's drift starts. Scenes 43 and 53 both start five fades, but only 43 moves the
    // layer.
    for (const Case& c : {Case{43, 5, true}, Case{53, 5, false}, Case{48, 4, false}, Case{133, 4, false}, Case{56, 1, false},
                          Case{134, 2, false}}) {
        EndInitTasks();
        Scene(c.scene);
        int fades = 0;
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) fades += R16(kEndTaskTag + x) == 0xFAD1;
        EXPECT_EQ(fades, c.fades) << c.scene;
        EXPECT_EQ(Handlers(&EndLayer1DriftTask), c.scroll ? 1 : 0) << c.scene;
    }
}

TEST_F(EndShotsTest, TheGrassFogShotLoadsTheGlowAndTheSky) {
    ASSERT_TRUE(render_test::Open());
    render_test::DataFolder folder;
    const char* glow = "Graphic/Ending/Demo_Ending_White_BG.png";
    const char* sky = "Graphic/Ending/EndSky.png";
    effect_test::Place(folder, "halves_rgba.png", glow);
    effect_test::Place(folder, "halves_rgb.png", sky);
    Scene(20);
    // Loaded layers answer 0 without reading their files again.
    folder.Remove(glow);
    folder.Remove(sky);
    EXPECT_EQ(GfxLoadEndingFogLayer(0), 0) << "the glow";
    EXPECT_EQ(GfxLoadEndingFogLayer(1), 0) << "the sky";
    // No cloud picture was placed in the folder, so a layer that the shot did not load answers 1.
    EXPECT_EQ(GfxLoadEndingFogLayer(2), 1) << "the clouds are not part of this shot";
}

}  // namespace

}  // namespace ending_shots_test
