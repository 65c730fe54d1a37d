// The monster library's entry lists (sizes, size classes, the threshold and picture
// exceptions, unique numbers) and the count and viewed-flag look-ups over the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "game/battle/bestiary_counters.h"
#include "menu_fixture.h"
#include "menus/monster_library_tables.h"

namespace monster_library_tables_test {

TEST(MonsterLibraryTables, ListsHoldTheirEntriesBySizeClass) {
    EXPECT_EQ(MenuMonsterLibraryEntryCount(0), 282);
    EXPECT_EQ(MenuMonsterLibraryEntryCount(1), 102);
    EXPECT_EQ(MenuMonsterLibraryEntryCount(2), 0);
    const struct {
        int list, first, last, sizeClass;
    } classes[] = {{0, 0, 101, 0}, {0, 102, 226, 1}, {0, 227, 281, 2}, {1, 0, 9, 0}, {1, 10, 33, 1}, {1, 34, 101, 2}};
    for (const auto& c : classes)
        for (int i = c.first; i <= c.last; ++i) {
            const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(c.list, i);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->sizeClass, c.sizeClass) << "list " << c.list << " entry " << i;
        }
    for (const auto& [list, index] : std::vector<std::pair<int, int>>{{0, 282}, {1, 102}, {0, -1}, {2, 0}})
        EXPECT_EQ(MenuMonsterLibraryEntry(list, index), nullptr) << list << "/" << index;
}

TEST(MonsterLibraryTables, NoMonsterNumberAppearsTwice) {
    std::set<int> numbers;
    int highest = 0;
    for (int list : {0, 1})
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i) {
            const int m = MenuMonsterLibraryEntry(list, i)->monster;
            numbers.insert(m);
            highest = std::max(highest, m);
        }
    EXPECT_EQ(numbers.size(), 384u);
    EXPECT_EQ(highest, 418);
}

TEST(MonsterLibraryTables, EntriesKeepTheirThresholdsAndPictures) {
    const struct {
        int list, index, monster, background, bronze, silver, gold, extension, x, y;
    } cases[] = {
        {0, 0, 19, 90, 10, 20, 30, -1, 0, 0},      {0, 25, 342, 160, 0, 0, 1, -1, 0, 0},
        {0, 26, 340, 310, 1, 2, 3, -1, 0, 0},      {0, 38, 45, 290, 10, 20, 30, -1, 0, -63},
        {0, 101, 255, 170, 1, 2, 3, 255, 0, 35},   {0, 102, 0, 80, 10, 20, 30, -1, 0, 0},
        {0, 117, 334, 390, 0, 0, 1, -1, 0, 0},     {0, 178, 80, 320, 10, 20, 30, -1, -37, -18},
        {0, 244, 187, 100, 1, 2, 3, -1, 0, 0},     {0, 281, 400, 120, 10, 20, 30, -1, 0, 0},
        {1, 0, 341, 310, 0, 0, 1, -1, 0, 0},       {1, 21, 317, 551, 0, 0, 1, -1, 0, -50},
        {1, 38, 262, 330, 0, 0, 1, -1, 6, -7},     {1, 47, 270, 371, 0, 0, 1, -1, 50, 32},
        {1, 61, 286, 320, 0, 0, 1, -1, -33, -27},  {1, 94, 404, 380, 0, 0, 1, 404, 0, 0},
        {1, 101, 406, 250, 0, 0, 1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(c.list, c.index);
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(testing::Message() << "list " << c.list << " entry " << c.index);
        EXPECT_EQ(e->monster, c.monster);
        EXPECT_EQ(e->background, c.background);
        EXPECT_EQ(e->bronze, c.bronze);
        EXPECT_EQ(e->silver, c.silver);
        EXPECT_EQ(e->gold, c.gold);
        EXPECT_EQ(e->extension, c.extension);
        EXPECT_EQ(e->pictureX, c.x);
        EXPECT_EQ(e->pictureY, c.y);
    }
    for (int i = 0; i < 102; ++i) EXPECT_EQ(MenuMonsterLibraryEntry(1, i)->gold, 1) << "one defeat gives gold in list 1";

    // Every entry's medal thresholds: 10/20/30 in list 0 but for its named exceptions,
    // 0/0/1 in list 1.
    const std::set<int> oneDefeat = {25, 117, 123}, threeDefeats = {26, 101, 145, 159, 214, 244};
    for (int list : {0, 1})
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i) {
            const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(list, i);
            std::vector<int> expected = {10, 20, 30};
            if (list == 1 || oneDefeat.count(i) != 0) expected = {0, 0, 1};
            if (list == 0 && threeDefeats.count(i) != 0) expected = {1, 2, 3};
            EXPECT_EQ((std::vector<int>{e->bronze, e->silver, e->gold}), expected) << "list " << list << " entry " << i;
        }
}

// Backgrounds, sizes and picture offsets follow no rule (neighbours share a background
// only as the game data has it), so a digest of every field of both lists shows an edit
// of any one entry; a deliberate correction of the tables updates the digest with it.
TEST(MonsterLibraryTables, EveryEntryKeepsItsFields) {
    uint32_t digest = 2166136261u;
    auto mix = [&digest](int32_t value) {
        for (int i = 0; i < 4; ++i) digest = (digest ^ ((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF)) * 16777619u;
    };
    for (int list : {0, 1}) {
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i) {
            const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(list, i);
            for (int32_t value : {int32_t{e->monster}, int32_t{e->sizeClass}, int32_t{e->background}, int32_t{e->bronze},
                                  int32_t{e->silver}, int32_t{e->gold}, e->extension, e->pictureX, e->pictureY})
                mix(value);
        }
    }
    EXPECT_EQ(MenuMonsterLibraryEntryCount(0) + MenuMonsterLibraryEntryCount(1), 384);
    EXPECT_EQ(digest, 0xD71EA975u);
}

TEST(MonsterLibraryTables, SharedAndMirroredPictures) {
    for (int m : {342, 343, 347, 351, 352}) EXPECT_EQ(MenuMonsterIsSharedPicture(m), m >= 343 && m <= 351) << m;
    for (int m : {126, 127, 262, 270, 316, 317, 318})
        EXPECT_EQ(MenuMonsterIsMirrored(m), m != 126 && m != 317) << m;
}

class MonsterCounts : public MenuTest {
protected:
    static void Word(int m, uint16_t v) { EmuMapWrite16(kMonsterDefeatCounters + 2 * m, v); }
    static uint16_t Word(int m) { return static_cast<uint16_t>(EmuMapRead16(kMonsterDefeatCounters + 2 * m)); }
};

TEST_F(MonsterCounts, CountsStopAt999AndThePairCountsTogether) {
    Word(12, 0x8000 | 1500);
    EXPECT_EQ(MenuMonsterDefeatCount(12), 999);
    Word(286, 0x8000 | 3);
    Word(328, 4);
    EXPECT_EQ(MenuMonsterDefeatCount(286), 7);
    EXPECT_EQ(MenuMonsterDefeatCount(328), 7);
    Word(328, 997);
    EXPECT_EQ(MenuMonsterDefeatCount(328), 999);
    EXPECT_TRUE(MenuMonsterIsViewed(328)) << "the pair's flag is word 286's";
    for (int m : {-1, 511, 600}) EXPECT_EQ(MenuMonsterDefeatCount(m), 0) << m;
}

TEST_F(MonsterCounts, SettingViewedWritesOnlyTheFlagWord) {
    const std::vector<uint8_t> before(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048);
    MenuMonsterSetViewed(40, 0);
    MenuMonsterSetViewed(511, 1);
    MenuMonsterSetViewed(-3, 1);
    EXPECT_EQ(std::vector<uint8_t>(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048), before);
    Word(328, 5);
    MenuMonsterSetViewed(328, 1);
    EXPECT_EQ(Word(286), 0x8000);
    EXPECT_EQ(Word(328), 5);
    Word(40, 12);
    MenuMonsterSetViewed(40, 2);
    EXPECT_EQ(Word(40), 0x8000 | 12);
    EXPECT_TRUE(MenuMonsterIsViewed(40));
    EXPECT_FALSE(MenuMonsterIsViewed(41));
}

}  // namespace monster_library_tables_test
