// The bestiary's defeat counters: saturation and the viewed bit, the slots a mask forces,
// the formation table of a victory, the special ends, the block bound and the monster
// achievement.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/battle/bestiary_counters.h"
#include "store/achievements.h"
#include "menu_fixture.h"

namespace bestiary_counters_test {

// The fixture sets up a battle in emulated memory: a formation number, six monster slots and their
// status bytes. Each test then calls a counting function and reads the counters back. A counter is
// a 16-bit word with the count in its low 15 bits and the viewed mark in its top bit.
class BestiaryCounters : public MenuTest {
protected:
    static constexpr uint32_t kFormation = 0x02003ED4;
    static constexpr uint32_t kMonsterIds = 0x02002001;
    static constexpr uint32_t kStatus = 0x02003EEC;

    void SetUp() override {
        MenuTest::SetUp();
        // 0xFFFF marks a slot as empty, so a test that fills only some slots gets no counts from
        // the others.
        for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(kMonsterIds + 2 * i, 0xFFFF);
    }
    static uint16_t Count(int monster) { return static_cast<uint16_t>(EmuMapRead16(kMonsterDefeatCounters + 2 * monster)); }
    static void SetCount(int monster, uint16_t word) { EmuMapWrite16(kMonsterDefeatCounters + 2 * monster, word); }
    // Ids and statuses both advance two bytes per slot, though a status is written as one byte.
    // The default status 0 means alive, so such a slot can count only when a mask forces it.
    static void Slot(int i, int monster, uint8_t status = 0) {
        EmuMapWrite16(kMonsterIds + 2 * i, monster);
        EmuMapWrite8(kStatus + 2 * i, status);
    }
    // The counters of monsters 0-510 that are not zero.
    static std::vector<std::pair<int, int>> Counted() {
        std::vector<std::pair<int, int>> counted;
        // Word 511 is left out because it holds the checksum, not a counter.
        for (int m = 0; m < 511; ++m)
            if (Count(m) != 0) counted.emplace_back(m, Count(m));
        return counted;
    }
};

TEST_F(BestiaryCounters, CountSaturatesAndKeepsTheViewedBit) {
    // At 0x7FFF another increment would carry into the viewed bit, and at 0xFFFF it would wrap and
    // clear it, so both words must stay.
    const struct {
        uint16_t before, after;
    } cases[] = {{0x0000, 0x0001}, {0x8005, 0x8006}, {0x7FFE, 0x7FFF}, {0x7FFF, 0x7FFF}, {0xFFFF, 0xFFFF}};
    for (const auto& c : cases) {
        SetCount(12, c.before);
        MenuBestiaryCountMonster(12);
        EXPECT_EQ(Count(12), c.after) << std::hex << c.before;
    }
}

TEST_F(BestiaryCounters, NumbersOutsideTheCountersWriteNothing) {
    // 2048 bytes reach past the 511 counters: a write for 511 or 512 would land at byte 1022 or
    // 1024 and show up here.
    const std::vector<uint8_t> before(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048);
    for (int monster : {0xFFFF, 511, 512, 0x7FFF, -1}) MenuBestiaryCountMonster(monster);
    EXPECT_EQ(std::vector<uint8_t>(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048), before)
        << "the checksum word and its backup stay";
    // The highest valid number still counts, which pins the bound from the other side.
    MenuBestiaryCountMonster(510);
    EXPECT_EQ(Count(510), 1);
}

TEST_F(BestiaryCounters, MonsterAchievementComesWithEachCountOf406) {
    AchievementTracker* tracker = AchievementTracker::Get();
    if (tracker == nullptr) {
        AppAchievementsInit();
        tracker = AchievementTracker::Get();
    }
    ASSERT_NE(tracker, nullptr);
    std::vector<uint8_t> record(64, 0);
    // The tracker outlives this test, so its own record must be put back before the local buffer
    // is destroyed. The checks in between are EXPECTs, which continue after a failure and so still
    // reach the restore.
    uint8_t* const saved = tracker->record;
    tracker->record = record.data();
    Slot(2, 0xFFFF);
    // Slot i answers to bit 0x80 >> i, so 0x20 forces slot 2.
    MenuBestiaryCountBattleMonsters(0x20);  // an empty slot forced by its bit
    MenuBestiaryCountMonster(405);
    EXPECT_EQ(record[27], 0);
    MenuBestiaryCountMonster(406);
    EXPECT_EQ(record[27], 1);
    tracker->record = saved;
}

TEST_F(BestiaryCounters, SlotsCountWhenDefeatedOrForcedByTheirBit) {
    Slot(0, 10, 0x80);
    Slot(1, 11, 0x40);
    Slot(2, 12, 0x02);
    Slot(3, 13, 0x01);  // not a defeat bit
    Slot(4, 14);
    Slot(5, 15);
    MenuBestiaryCountBattleMonsters(0x07);  // slot 5's bit; bits 0 and 1 stand for no slot
    EXPECT_EQ(Counted(), (std::vector<std::pair<int, int>>{{10, 1}, {11, 1}, {12, 1}, {15, 1}}));
}

TEST_F(BestiaryCounters, VictoryCountsByTheFormationsMask) {
    const struct {
        int formation;
        // Slot i holds monster 20 + i and is alive, so the list shows which slots the mask forces:
        // 20, 23 and 24 mean slots 0, 3 and 4.
        std::vector<std::pair<int, int>> counted;
    } cases[] = {
        {387, {{20, 1}}},          {475, {{20, 1}}},          {629, {{20, 1}}},
        {432, {{20, 1}, {21, 1}}}, {627, {{20, 1}, {21, 1}}}, {435, {{20, 1}, {21, 1}, {22, 1}}},
        {442, {{20, 1}, {21, 1}, {23, 1}}},                    {459, {{20, 1}, {22, 1}, {23, 1}, {24, 1}}},
        {462, {{20, 1}, {23, 1}, {24, 1}}},                    {100, {}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 6; ++i) Slot(i, 20 + i);
        // Counts would otherwise add up from one formation to the next.
        for (int m = 20; m < 26; ++m) SetCount(m, 0);
        EmuMapWrite16(kFormation, c.formation);
        MenuBestiaryRecordVictory();
        EXPECT_EQ(Counted(), c.counted) << "formation " << c.formation;
    }
}

TEST_F(BestiaryCounters, RenamedFormationsCountTheirFirstSlotAs281OnlyWhenDefeated) {
    for (int formation : {424, 452}) {
        SetCount(281, 0);
        Slot(0, 60);
        EmuMapWrite16(kFormation, formation);
        MenuBestiaryRecordVictory();
        EXPECT_EQ(EmuMapRead16(kMonsterIds), 281);
        EXPECT_EQ(Counted(), (std::vector<std::pair<int, int>>{})) << "alive: not counted";
        // This puts 60 back over the 281 written by the first call, so the result also proves that
        // the renaming comes before the counting.
        Slot(0, 60, 0x40);
        MenuBestiaryRecordVictory();
        EXPECT_EQ(Counted(), (std::vector<std::pair<int, int>>{{281, 1}})) << formation;
    }
}

TEST_F(BestiaryCounters, Formation471CountsItsNineNumbersFirst) {
    Slot(0, 343);
    EmuMapWrite16(kFormation, 471);
    MenuBestiaryRecordVictory();
    std::vector<std::pair<int, int>> expected;
    // 343 gets one count from the list of nine and a second from slot 0.
    for (int m = 343; m <= 351; ++m) expected.emplace_back(m, m == 343 ? 2 : 1);
    EXPECT_EQ(Counted(), expected) << "slot 0 counted even alive";
}

TEST_F(BestiaryCounters, SpecialEndCountsOnlyItsTwoFormations) {
    for (int formation : {439, 477, 438, 424}) {
        for (int m = 30; m < 36; ++m) SetCount(m, 0);
        // Slot 4 alone is defeated. In the two counting formations 30 and 31 are forced while
        // alive and 34 counts by its status; in the others even 34 stays uncounted.
        for (int i = 0; i < 6; ++i) Slot(i, 30 + i, i == 4 ? 0x80 : 0);
        EmuMapWrite16(kFormation, formation);
        MenuBestiaryRecordSpecialEnd();
        const bool counts = formation == 439 || formation == 477;
        const std::vector<std::pair<int, int>> expected = {{30, 1}, {31, 1}, {34, 1}};
        const std::vector<std::pair<int, int>> none;
        EXPECT_EQ(Counted(), counts ? expected : none) << formation;
    }
}

}  // namespace bestiary_counters_test
