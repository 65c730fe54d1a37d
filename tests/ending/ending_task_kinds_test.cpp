// The ending's task kinds as frame traces: the brightness ramps, a rising credit's life
// and its shared fades, a sparkle's moves, the staged risers' stages and their stop, the
// arc flyer's first test, the pad script and the camera it steers, the floor drift, the
// tile blinkers, the bobbers' pictures, the object task starters, and the creators' fields
// (a refused creation writes nothing).
#include "game/ending/ending_task_kinds.h"

#include <utility>
#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_display.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_scene_tasks.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "machine/wram.h"
#include "support/ending_rom.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_task_kinds_test {

namespace {

using namespace endframe;
using namespace wram::end;

// Runs the ending's task bodies one engine call at a time and compares what they leave in work RAM
// with exact traces. A test creates a task directly or through the game's spawner, which answers
// the new slot in X, then steps EndRunTasks and reads the slot's fields. Slots are byte offsets
// that go up by two, so the handler of offset 16 is table entry 8. A finished slot loses its tag
// but keeps its position, which several tests read after the task has ended. Loops that start over
// call EndInitTasks first, so slot numbers begin again from an empty table.
uint32_t Create(EmuRoutine body, uint32_t group = 0) { return scenerom::CreateTask(&EndCreateTask, group, body, 1); }
bool Alive(uint32_t slot) { return R16(kEndTaskTag + slot) != 0; }
// Positions are words with the fraction in the low byte, so the whole column is the byte at offset
// 1: 0x7E00 is column 126, and 0x80 is half a column.
uint32_t Column(uint32_t slot) { return R8(kEndTaskPosX + slot + 1); }
uint32_t Row(uint32_t slot) { return R8(kEndTaskPosY + slot + 1); }
// Calls of the task engine until the slot is freed (at most `limit`); answers the count.
int CallsUntilFreed(uint32_t slot, int limit) {
    int calls = 0;
    // The limit keeps a task that never ends from hanging the test; the count then comes back
    // equal to the limit.
    while (Alive(slot) && calls < limit) {
        EndRunTasks();
        ++calls;
    }
    return calls;
}
int FadeTasks() {
    int n = 0;
    // The tag tells fades from other tasks, because a fade can sit in any slot.
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) n += R16(kEndTaskTag + x) == kEndPaletteFadeTag;
    return n;
}

class EndTaskKindsTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        // A still frame for every script the bodies draw in bank 0xF0 and 0xF1.
        for (uint16_t script : {0x04F3, 0x04C4, 0x0399, 0x0664, 0x3000, 0x3100})
            scenerom::PlantScript(0xF0, script, {{0x2000, 0xFE}});
        scenerom::PlantScript(0xF1, 0x05CD, {{0x2000, 0xFE}});
        scenerom::PlantFrame(0xF0, 0x2000, {});
        scenerom::PlantFrame(0xF1, 0x2000, {});
        // The credit names' script in bank 0x7E.
        W16(0x02009000, 0x9100);
        // Completes a three-byte script record in work RAM: the frame address 0x9100, then the
        // time 0xFE. Bank 0x7E offset 0x9000 is 0x02009000 here, which is why the credit tests
        // pass 0x9000 in Y.
        W8(0x02009002, 0xFE);
        W8(0x02009100, 0);
    }
};

TEST_F(EndTaskKindsTest, BrightnessGoesUpOneToFifteenThenFifteenAndDownUntilTheWaitEndsThenBlank) {
    const uint32_t up = Create(&EndBrightnessUpTask);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 16; ++i) {
        EndRunTasks();
        seen.push_back(kEndBrightnessShadow.Get());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}));
    EXPECT_FALSE(Alive(up)) << "ends on its 16th call";

    // The ramp down is governed by this wait and not by the brightness: with 5 it gets from 15 to
    // 11 in five frames, and the sixth blanks the screen with 0x80 and ends the task.
    kEndSceneWait.Set(5);
    const uint32_t down = Create(&EndBrightnessDownTask);
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        Frame();
        seen.push_back(kEndBrightnessShadow.Get());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{15, 14, 13, 12, 11, 0x80}));
    EXPECT_FALSE(Alive(down));
}

TEST_F(EndTaskKindsTest, ARisingCreditLives421CallsRisesUntil356AndTheFirstOfAGroupFadesTheRows) {
    for (uint32_t set : {0u, 1u}) {
        EndInitTasks();
        kEndCreditPaletteSet.Set(set);
        kEndCreditColumn.Set(40);
        kEndCreditRow.Set(100);
        // Two credits are spawned on purpose: the second must not start fades of its own, so the
        // count after the first run stays at 2.
        for (int i = 0; i < 2; ++i) {
            EmuSetY(0x9000);
            EndSpawnCredit();
        }
        const uint32_t first = 0;
        ASSERT_EQ(R16(kEndTaskScript), 0x9000);
        EXPECT_EQ(R8(kEndTaskBank + 1), 0x7E);
        EXPECT_EQ(R16(kEndTaskCounter), 420);
        EXPECT_EQ(Column(first), 40u);
        EXPECT_EQ(Row(first), 100u);
        EndRunTasks();
        EXPECT_EQ(FadeTasks(), 2) << "one fade-in for the group, rows 12 and 13";
        // The palette set changes only the word the fade keeps in its Y position field; the X
        // field is 0x31CA for both sets. A fade task uses these fields for its own values, not for
        // a place on the screen.
        const uint32_t target = set ? 0x0F31 : 0x0F41;
        bool found = false;
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2)
            found |= R16(kEndTaskTag + x) == kEndPaletteFadeTag && R16(kEndTaskPosX + x) == 0x31CA &&
                     R16(kEndTaskPosY + x) == target;
        EXPECT_TRUE(found) << "set " << set;
        // The first call does both steps: 100 + 32 gives row 132, then half a row up leaves 131.5,
        // or 0x8380.
        EXPECT_EQ(R16(kEndTaskPosY), (132u << 8) - 0x80) << "32 rows low, then half a row up";
        int calls = 1;
        bool fadedOut = false;
        while (Alive(first) && calls < 500) {
            EndRunTasks();
            ++calls;
            // The counter reads 355 after 65 calls. The rise is 64 moves of half a row, which make
            // up the 32 rows, so by now the credit is back at its spawn row and stays there.
            if (R16(kEndTaskCounter) == 355) {
                EXPECT_EQ(R16(kEndTaskPosY), 100u << 8) << "risen 32 rows by 356";
            }
            // Sampled right after the call that found 128. A latch of zero means the shared
            // fade-out has been started and the next group may fade in again.
            if (R16(kEndTaskCounter) == 127) {
                fadedOut = kEndCreditFadeLatch.Get() == 0;
            }
        }
        // One call for each count from 420 down to 1, and one more that finds zero and frees the
        // slot.
        EXPECT_EQ(calls, 421);
        EXPECT_TRUE(fadedOut) << "the first at 128 fades the rows out";
        EXPECT_EQ(Row(first), 100u);
    }
}

TEST_F(EndTaskKindsTest, ARefusedCreditWritesNothing) {
    // A nonzero tag is all it takes to make a slot count as taken, so this fills the table without
    // running any creator.
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) W16(kEndTaskTag + x, 1);
    EmuSetY(0x9000);
    EndSpawnCredit();
    EXPECT_EQ(EmuGetX(), kNoTaskSlot);
    // The fields must be written only after the slot is known to be good; the refusal value in X
    // is no slot offset to write through.
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) ASSERT_EQ(R16(kEndTaskScript + x), 0);
}

TEST_F(EndTaskKindsTest, ASparkleWithTimer24Moves24TimesAndEndsOnItsTwentyFifthCall) {
    kEndTick.Set(4);
    EndSpawnSparkleEvery4();
    const uint32_t slot = EmuGetX();
    ASSERT_NE(slot, kNoTaskSlot);
    EXPECT_EQ(R16(kEndTaskScript + slot), 0x04F3);
    EXPECT_EQ(Column(slot), 126u);
    EXPECT_EQ(Row(slot), 124u);
    EXPECT_EQ(CallsUntilFreed(slot, 100), 25);
    // 24 moves of one whole column each take it from 126 to 150. The 25th call only ends the task,
    // and the position can still be read from the freed slot.
    EXPECT_EQ(R16(kEndTaskPosX + slot), (126u << 8) + 24 * 0x100);
    kEndTick.Set(5);
    EndSpawnSparkleEvery4();
    EXPECT_EQ(kEndLiveTasks.Get(), 0) << "only on every fourth tick";
}

TEST_F(EndTaskKindsTest, StagedRisersWaitRiseRestRiseAndEndOrStopAllAtOnce) {
    for (uint32_t delay : {0u, 20u}) {
        EndInitTasks();
        // The delay is set before the spawn, and both lengths are run because zero skips the
        // waiting state: after one call the state is already 2, where a delay of 20 leaves it at
        // 1.
        kEndRiserDelay.Set(delay);
        EndSpawnStagedRiser();
        const uint32_t slot = EmuGetX();
        W16(kEndTaskScript + slot, 0x3000);
        W16(kEndTaskPosY + slot, 192u << 8);
        std::vector<int> rising;
        int call = 0;
        while (Alive(slot) && call < 2000) {
            const uint32_t before = R16(kEndTaskPosY + slot);
            EndRunTasks();
            ++call;
            if (call == 1) {
                EXPECT_EQ(R8(kEndTaskState + slot), delay == 0 ? 2u : 1u) << delay;
            }
            // Collects the calls on which the row changed, so the gaps in the list are the stages
            // in which the riser stands still.
            if (R16(kEndTaskPosY + slot) != before) rising.push_back(call);
        }
        const int d = static_cast<int>(delay);
        EXPECT_EQ(call, d + 695) << "ends on the call that finds phase 8";
        // The first rise has 151 moves and the second 301. With a delay of 20 they fall on calls
        // 22 to 172 and 414 to 714, and call 715 frees the slot.
        ASSERT_EQ(rising.size(), 151u + 301u);
        EXPECT_EQ(rising.front(), d + 2);
        EXPECT_EQ(rising[150], d + 152);
        EXPECT_EQ(rising[151], d + 394) << "after 240 frames of rest";
        EXPECT_EQ(rising.back(), d + 694);
    }
    EndInitTasks();
    for (int i = 0; i < 3; ++i) EndSpawnStagedRiser();
    EndRunTasks();
    // The flag is set after the risers have had a call, so it has to end tasks that are already
    // under way, and do so within a single run.
    kEndStopRisers.Set(1);
    EndRunTasks();
    EXPECT_EQ(kEndLiveTasks.Get(), 0);
}

TEST_F(EndTaskKindsTest, TheCreditPicturePairTakesItsEntryByCreditIndex) {
    endrom::PlantCreditPictures(5, 0x3000, 64, 0x3100, 176);
    kEndCreditIndex.Set(5);
    EndSpawnCreditPicturePair();
    ASSERT_EQ(kEndLiveTasks.Get(), 2);
    // Group 1 begins at offset 16, so the pair takes 16 and 18 in the order of the entry: the
    // first script and column, then the second.
    const uint32_t slots[] = {16, 18};
    const uint32_t scripts[] = {0x3000, 0x3100}, columns[] = {64, 176};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(TaskHandlerTable[slots[i] / 2], &EndStagedRiserTask);
        EXPECT_EQ(R16(kEndTaskScript + slots[i]), scripts[i]);
        EXPECT_EQ(R8(kEndTaskBank + slots[i] + 1), 0xF0);
        EXPECT_EQ(Column(slots[i]), columns[i]);
        EXPECT_EQ(Row(slots[i]), 192u);
    }
}

// The flyer looks at the column left in its slot before it sets its own, so what an earlier task
// left there decides whether it flies at all. The test plants both outcomes: 5 ends it, 200 lets
// it start.
TEST_F(EndTaskKindsTest, TheArcFlyerTestsItsSlotsOldColumnFirst) {
    W16(kEndTaskPosX + 16, 5u << 8);
    W16(kEndTaskPosY + 16, 0x1234);
    const uint32_t low = Create(&EndArcFlyerTask, 1);
    ASSERT_EQ(low, 16u);
    EndRunTasks();
    EXPECT_FALSE(Alive(low)) << "an old column below 8 ends it at once";
    EXPECT_EQ(R16(kEndTaskPosX + 16), 5u << 8) << "unmoved";
    EXPECT_EQ(R16(kEndTaskPosY + 16), 0x1234);

    W16(kEndTaskPosX + 16, 200u << 8);
    const uint32_t high = Create(&EndArcFlyerTask, 1);
    std::vector<uint32_t> columns;
    for (int i = 0; i < 100 && Alive(high); ++i) {
        EndRunTasks();
        columns.push_back(Column(high));
    }
    EXPECT_FALSE(Alive(high)) << "it reaches the left edge";
    // The planted column was 200, so 230 or more after the first call shows that the flyer has
    // moved to a starting place of its own.
    EXPECT_GE(columns.front(), 230u);
    // The last column is left out of the comparison because it was read after the call that freed
    // the slot.
    for (size_t i = 1; i + 1 < columns.size(); ++i) EXPECT_LE(columns[i], columns[i - 1]);
}

TEST_F(EndTaskKindsTest, ThePadScriptPlaysItsFramesIntoThePad) {
    // The frame words of this script are pad values and the times are calls: 0x0010 for two,
    // 0x0800 for one, then 0 held for good by 0xFE.
    scenerom::PlantScript(0xF0, 0x3200, {{0x0010, 2}, {0x0800, 1}, {0x0000, 0xFE}});
    EmuSetA(0xF0);
    EmuSetY(0x3200);
    EndStartPadScript();
    std::vector<uint32_t> pads;
    for (int i = 0; i < 5; ++i) {
        EndRunTasks();
        pads.push_back(kEndScriptPad.Get());
    }
    EXPECT_EQ(pads, (std::vector<uint32_t>{0x0010, 0x0010, 0x0800, 0, 0}));
}

TEST_F(EndTaskKindsTest, TheCameraDriverAppliesEachPadBitAndProjectsOnlyForTheTurnAndScaleBits) {
    struct Case {
        uint32_t pad;
        uint32_t address;
        uint32_t after;  // value of the word at `address` (reset camera before)
        bool projects;
    };
    const Case cases[] = {
        {0x0000, 0x020000C3, 0, false},      {0x0010, 0x020000C3, 1, true},
        {0x0020, 0x020000C3, 0xFFFF, true},  {0x0040, 0x020000C7, 1, true},
        {0x4000, 0x020000C7, 0xFFFF, true},  {0x0080, 0x020000C5, 0x200, true},
        {0x8000, 0x020000C5, 0x000, true},   {0x0800, 0x020000B9, 0x7F, false},
        {0x0400, 0x02000037, 1, false},      {0x0200, 0x020000B7, 0xFF, false},
        {0x0100, 0x02000035, 0x81, false},
    };
    // One driver serves all the cases. It stays alive between them, so only the camera and the pad
    // need to be set again.
    Create(&EndCameraDriverTask);
    for (const Case& c : cases) {
        EndResetFloorCamera();
        // A marker that a projection overwrites. It goes in after the reset, so it stands whatever
        // the reset leaves in the matrix.
        kEndMatrixA.Set(0xABCD);
        kEndScriptPad.Set(c.pad);
        EndRunTasks();
        EXPECT_EQ(R16(c.address), c.after) << std::hex << c.pad;
        EXPECT_EQ(kEndMatrixA.Get() != 0xABCD, c.projects) << std::hex << c.pad;
    }
    EndResetFloorCamera();
    // 0x1FFF is the highest scroll value: one more step of this pad bit would make 0x2000, which
    // must come out as 0.
    kEndFloorScrollX.Set(0x1FFF);
    kEndScriptPad.Set(0x0100);
    EndRunTasks();
    EXPECT_EQ(kEndFloorScrollX.Get(), 0) << "the scroll wraps";
}

TEST_F(EndTaskKindsTest, TheFloorDriftsHalfAPixelAFrameAndTheBlinkersFollowTheTickParity) {
    Create(&EndFloorDriftTask);
    kEndFloorScrollY.Set(0x200);
    W16(0x02000037, 0x100);
    W8(0x0200003B, 3);
    for (uint32_t tick = 0; tick < 256; ++tick) {
        kEndTick.Set(tick);
        EndRunTasks();
    }
    // 256 ticks give 128 steps of one, so the drift moves on every second tick. The word at
    // 0x02000037 falls by the same amount and must stay in step with the scroll.
    EXPECT_EQ(kEndFloorScrollY.Get(), 0x200u - 128);
    EXPECT_EQ(R16(0x02000037), 0x100u - 128);
    EXPECT_EQ(R8(0x0200003B), 5);

    EndInitTasks();
    Create(&EndBlinkTilesTaskB);
    // One odd and one even tick cover both pictures; the even tick comes second, so it also shows
    // that the first set of tiles is put back.
    for (uint32_t tick : {1u, 2u}) {
        kEndTick.Set(tick);
        EndRunTasks();
        const bool odd = tick & 1;
        EXPECT_EQ(EmuMapRead16(0x06000892), odd ? 0x2F58 : 0x2F34);
        EXPECT_EQ(EmuMapRead16(0x06000282), odd ? 0x5150 : 0x5950);
        EXPECT_EQ(EmuMapRead16(0x06000206), odd ? 0x2F4F : 0x2F5A);
    }
}

// The byte is below 56 on the first 55 calls: started on tick 1 they meet 13 ticks of
// four, and the 56th call, on tick 56, spawns nothing.
TEST_F(EndTaskKindsTest, TheBobbingSpawnerShowersUpToFourteenSparklesInItsFirst56Frames) {
    // Started on tick 0, the 55 spawning calls cover ticks 0 to 54, and the multiples of four from
    // 0 to 52 make 14.
    for (auto [firstTick, sparkles] : {std::pair{0u, 14}, std::pair{1u, 13}}) {
        EndInitTasks();
        const uint32_t slot = Create(&EndBobbingSpawnerTask, 2);
        W16(kEndTaskScript + slot, 0x0399);
        W8(kEndTaskBank + slot + 1, 0xF0);
        int created = 0;
        for (uint32_t tick = firstTick; tick < firstTick + 80; ++tick) {
            kEndTick.Set(tick);
            const uint32_t before = kEndLiveTasks.Get();
            EndRunTasks();
            // A spawn shows as a rise in the live count across one run, since the spawner reports
            // nothing itself.
            if (kEndLiveTasks.Get() > before) ++created;
        }
        EXPECT_EQ(created, sparkles) << "first tick " << firstTick;
        EXPECT_EQ(Column(slot), 120u);
    }
}

TEST_F(EndTaskKindsTest, TheTwoBobbersTakeTheirScriptsAndFileTheirPictures) {
    struct Case {
        void (*spawn)();
        uint16_t script;
        int object;
    };
    for (const Case& c : {Case{&EndSpawnBobberA, 0x0526, 11}, Case{&EndSpawnBobberB, 0x0579, 14}}) {
        SCOPED_TRACE(c.object);
        EndInitTasks();
        // Frees every picture record, so the bobber's picture must land in record 0 in each of the
        // two cases.
        for (EndPictureRecord& r : EndPictureRecords) r = {kEndPictureFree, kEndPictureFree, 0, 0, -1, -1, {}};
        // The fixture plants neither of these scripts, and the body needs one to draw from on its
        // first call.
        scenerom::PlantScript(0xF0, c.script, {{0x2000, 0xFE}});
        c.spawn();
        const uint32_t slot = EmuGetX();
        ASSERT_LT(slot, kEndTaskSlotsEnd);
        EXPECT_EQ(R16(kEndTaskScript + slot), c.script);
        EXPECT_EQ(R8(kEndTaskBank + slot + 1), 0xF0);
        EndRunTasks();
        EXPECT_EQ(EndPictureRecords[0].key, static_cast<int32_t>(slot));
        EXPECT_EQ(EndPictureRecords[0].object, c.object);
    }
}

TEST_F(EndTaskKindsTest, TheObjectTaskStartersFillTheirFields) {
    EndStartObjectTaskA();
    uint32_t slot = EmuGetX();
    ASSERT_LT(slot, kEndTaskSlotsEnd);
    EXPECT_EQ(TaskHandlerTable[slot / 2], &EndDrifterTask);
    EXPECT_EQ(R16(kEndTaskScript + slot), 0x0C87);
    EXPECT_EQ(R8(kEndTaskBank + slot + 1), 0xF0);
    EXPECT_EQ(Column(slot), 0xC0u);
    EXPECT_EQ(Row(slot), 0x58u);
    // The high byte of the state word holds the drawing flags; bit 0 makes the sprite's pieces
    // follow the scroll.
    EXPECT_EQ(R8(kEndTaskState + slot + 1), 1);

    EndInitTasks();
    EndStartObjectTaskB();  // the credit figure
    slot = EmuGetX();
    ASSERT_LT(slot, kEndTaskSlotsEnd);
    EXPECT_EQ(slot, 48u) << "group 3";
    EXPECT_EQ(TaskHandlerTable[slot / 2], &EndSparkleTask);
    EXPECT_EQ(R16(kEndTaskScript + slot), 0x0620);
    EXPECT_EQ(R8(kEndTaskBank + slot + 1), 0xF0);
    EXPECT_EQ(R16(kEndTaskCounter + slot), 600);
    EXPECT_EQ(Column(slot), 121u);
    EXPECT_EQ(Row(slot), 176u);
}

TEST_F(EndTaskKindsTest, TheShipPairStartsADrifterAndASecondShipAtColumn248Row80) {
    EndSpawnShipPair();
    ASSERT_EQ(kEndLiveTasks.Get(), 2);
    EXPECT_EQ(TaskHandlerTable[48 / 2], &EndDrifterTask) << "group 3";
    EXPECT_EQ(TaskHandlerTable[16 / 2], &EndDelayedMoverTask) << "group 1";
    const uint32_t slots[] = {48, 16};
    const uint32_t scripts[] = {0x0664, 0x0658};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(R16(kEndTaskScript + slots[i]), scripts[i]);
        EXPECT_EQ(R8(kEndTaskBank + slots[i] + 1), 0xF1);
        // As a signed word this is -0x40: both ships move left, at the same speed and from the
        // same place.
        EXPECT_EQ(R16(kEndTaskVelX + slots[i]), 0xFFC0);
        EXPECT_EQ(Column(slots[i]), 248u);
        EXPECT_EQ(Row(slots[i]), 80u);
    }
}

}  // namespace

}  // namespace ending_task_kinds_test
