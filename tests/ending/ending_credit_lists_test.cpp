// The ending's credit lists, read from the ROM image at run time: each member starts one
// rising credit per entry in list order (168 in all), with full task slots it stops at its
// length without writing, and the spawners start their lists at their scene clocks.
#include "game/ending/ending_credit_lists.h"

#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "support/ending_rom.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_credit_lists_test {

namespace {

using namespace endframe;
using namespace wram::end;

class EndCreditListsTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        endrom::PlantCreditLists();
    }
    // The credits started, in slot order.
    static std::vector<endrom::CreditEntry> Credits() {
        std::vector<endrom::CreditEntry> credits;
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) {
            // A slot counts as a credit when its tag is nonzero and its handler is the rising
            // credit, which keeps a spawner out of the result. Positions are read from the high
            // byte of their words.
            if (R16(kEndTaskTag + x) == 0 || TaskHandlerTable[x / 2] != &EndRisingCreditTask) continue;
            EXPECT_EQ(R8(kEndTaskBank + x + 1), 0x7E);
            credits.push_back({static_cast<uint16_t>(R16(kEndTaskScript + x)), static_cast<uint8_t>(R8(kEndTaskPosX + x + 1)),
                               static_cast<uint8_t>(R8(kEndTaskPosY + x + 1))});
        }
        return credits;
    }
};

TEST_F(EndCreditListsTest, EachMemberStartsItsEntriesInListOrderAndAllTogether168) {
    // `entry` runs on from member to member because the lists lie back to back in the image, 4
    // bytes per entry. The tasks are cleared before each member, so the slots hold that member's
    // credits alone.
    uint32_t entry = 0, total = 0;
    for (uint32_t member = 0; member < kEndCreditListCount; ++member) {
        EndInitTasks();
        EndSpawnCreditList(member);
        std::vector<endrom::CreditEntry> expected;
        for (uint32_t i = 0; i < kEndCreditLists[member].bytes / 4; ++i) expected.push_back(endrom::CreditAt(entry++));
        EXPECT_EQ(Credits(), expected) << "member " << member;
        total += static_cast<uint32_t>(Credits().size());
    }
    EXPECT_EQ(total, 168u);
    EndInitTasks();
    EndSpawnCreditList(0);
    EXPECT_EQ(Credits().size(), 8u);
    // Offset 14 is the eighth slot, so this looks at the last of the first list's eight credits.
    EXPECT_EQ(R16(kEndTaskCounter + 14), 420) << "each lives 420 frames";
    EndInitTasks();
    EndSpawnCreditList(3);
    EXPECT_EQ(Credits().size(), 4u);
}

TEST_F(EndCreditListsTest, TheEntriesComeFromTheImageAtRunTime) {
    // This changes entry 1 after the lists were planted: its text word at +4 and X at +6. Y at +7
    // stays 254. A list copied earlier would still give the old values.
    endrom::Put16(endrom::kCreditLists + 4, 0x5555);
    RomImageSandbox::At(endrom::kCreditLists + 6) = 77;
    EndSpawnCreditList(0);
    ASSERT_GE(Credits().size(), 2u);
    EXPECT_EQ(Credits()[1], (endrom::CreditEntry{0x5555, 77, 254}));
}

TEST_F(EndCreditListsTest, WithEverySlotTakenAListEndsAndWritesNothing) {
    // A nonzero tag marks a slot as taken. Member 24 is 40 bytes long, so its ten entries must all
    // be passed over without a free slot being found.
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) W16(kEndTaskTag + x, 1);
    EndSpawnCreditList(24);
    EXPECT_EQ(EmuGetY(), 40u) << "the loop ended at the list's length";
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) ASSERT_EQ(R16(kEndTaskScript + x), 0);
}

TEST_F(EndCreditListsTest, TheSpawnersStartTheirListsAtTheirSceneClocks) {
    struct Case {
        EmuRoutine spawner;
        uint32_t clock, member;
    };
    const Case cases[] = {{&EndCreditSpawnerA, 10, 0},   {&EndCreditSpawnerA, 1270, 3}, {&EndCreditSpawnerB, 430, 5},
                          {&EndCreditSpawnerC, 2530, 17}, {&EndCreditSpawnerD, 240, 18}, {&EndCreditSpawnerD, 3120, 24}};
    for (const Case& c : cases) {
        EndInitTasks();
        scenerom::CreateTask(&EndCreateTask, 7, c.spawner, 1);
        // The clock is stepped from one before the start to one after. A list started on more than
        // one of these frames would give a multiple of its entry count, and a spawner that misses
        // its clock would give none.
        for (uint32_t clock : {c.clock - 1, c.clock, c.clock + 1}) {
            kEndSceneClock.Set(clock);
            EndRunTasks();
        }
        EXPECT_EQ(Credits().size(), kEndCreditLists[c.member].bytes / 4) << "member " << c.member << " once";
        EXPECT_NE(R16(kEndTaskTag + 0x70), 0) << "the spawner stays";
    }
}

}  // namespace

}  // namespace ending_credit_lists_test
