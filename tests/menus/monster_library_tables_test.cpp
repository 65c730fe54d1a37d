// The monster library's entry lists (sizes, size classes, the threshold and picture
// exceptions, unique numbers) and the count and viewed-flag look-ups over the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "game/battle/bestiary_counters.h"
#include "menu_fixture.h"
#include "menus/monster_library_tables.h"

namespace monster_library_tables_test {

// Entries are grouped by size class within a list, so each class is one unbroken run of indexes.
// List 0 has 102, 125 and 55 entries, 282 in all; list 1 has 10, 24 and 68, which makes 102.
TEST(MonsterLibraryTables, ListsHoldTheirEntriesBySizeClass) {
    EXPECT_EQ(MenuMonsterLibraryEntryCount(0), 282);
    EXPECT_EQ(MenuMonsterLibraryEntryCount(1), 102);
    EXPECT_EQ(MenuMonsterLibraryEntryCount(2), 0);
    const struct {
        int list, first, last, sizeClass;
    } classes[] = {{0, 0, 101, 0}, {0, 102, 226, 1}, {0, 227, 281, 2}, {1, 0, 9, 0}, {1, 10, 33, 1}, {1, 34, 101, 2}};
    // Both ends of a range are included, so neighbouring ranges meet without a gap: 101 is the
    // last entry of class 0 and 102 the first of class 1.
    for (const auto& c : classes)
        for (int i = c.first; i <= c.last; ++i) {
            const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(c.list, i);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->sizeClass, c.sizeClass) << "list " << c.list << " entry " << i;
        }
    // A look-up outside the table gives null instead of a neighbouring entry: the index equal to
    // the count, a negative index, and a list that does not exist. Callers have to check for it.
    for (const auto& [list, index] : std::vector<std::pair<int, int>>{{0, 282}, {1, 102}, {0, -1}, {2, 0}})
        EXPECT_EQ(MenuMonsterLibraryEntry(list, index), nullptr) << list << "/" << index;
}

// A set drops duplicates, so its size equals the 282 + 102 entries only when every number is
// different. The highest number, 418, is above 384, so the numbers have gaps and cannot be used as
// indexes.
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

// Checks chosen entries in full, then the thresholds of every entry against a rule. The chosen
// ones include the first and last entry of each list and entries that depart from the usual
// values.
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
    // Looks each entry up by list and index. The extension is -1 for an entry without an extra
    // picture and otherwise the monster's own number, as with 255 and 404.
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
    // Starts from the common 10/20/30 and lets the exceptions overwrite it. The named indexes
    // belong to list 0, hence the test of the list for the three-defeat set: without it, entry 26
    // of list 1 would be expected to hold 1/2/3 instead of 0/0/1.
    for (int list : {0, 1})
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i) {
            const MonsterLibraryEntry* e = MenuMonsterLibraryEntry(list, i);
            std::vector<int> expected = {10, 20, 30};
            if (list == 1 || oneDefeat.count(i) != 0) expected = {0, 0, 1};
            if (list == 0 && threeDefeats.count(i) != 0) expected = {1, 2, 3};
            EXPECT_EQ((std::vector<int>{e->bronze, e->silver, e->gold}), expected) << "list " << list << " entry " << i;
        }
}

// Every entry of both lists as the game's library lists them: monster/background in
// order within each size class, the extension pictures and the picture offsets of the
// named entries (-1 and 0/0 for every other entry).
TEST(MonsterLibraryTables, EveryEntryHoldsTheListedMonsterBackgroundAndPicture) {
    // An entry's index is its position in these strings, counted on from one run to the next
    // within a list. The runs therefore have to stay in order of size class: the first pair of
    // list 0's second run is entry 102.
    const struct {
        int list, sizeClass;
        const char* entries;  // monster/background, ...
    } runs[] = {
        {0, 0, "19/90, 70/90, 77/90, 23/0, 40/0, 92/20, 93/20, 99/100, 46/100, 98/100, 168/0, 18/0, 134/110, 57/130, 54/100, 148/100, 239/170, 244/170, 24/0, 118/0, 90/30, 162/30, 8/150, 14/150, 79/150, 342/160, 340/310, 89/350, 94/350, 140/30, 223/360, 115/240, 209/240, 61/30, 107/0, 170/30, 232/20, 65/290, 45/290, 71/290, 175/440, 110/100, 179/100, 229/100, 222/250, 184/120, 33/50, 114/50, 152/50, 178/50, 44/430, 192/430, 225/430, 48/50, 53/50, 60/50, 151/470, 195/50, 73/260, 139/260, 167/50, 219/50, 142/110, 119/40, 146/40, 204/40, 147/420, 191/420, 233/420, 241/420, 52/50, 59/50, 76/470, 91/50, 153/50, 176/60, 196/90, 243/90, 218/180, 84/170, 158/170, 180/170, 201/170, 138/50, 10/460, 172/460, 177/460, 81/260, 87/260, 85/40, 306/450, 304/450, 299/450, 105/100, 154/100, 165/100, 86/200, 128/220, 237/290, 253/290, 394/120, 255/170"},
        {0, 1, "0/80, 25/80, 27/80, 21/0, 11/110, 50/110, 122/110, 34/130, 56/130, 159/190, 17/430, 113/430, 245/100, 41/0, 47/0, 334/390, 1/140, 2/140, 68/140, 15/160, 186/160, 305/160, 58/350, 28/180, 101/180, 121/180, 42/0, 108/0, 120/0, 144/30, 78/360, 82/40, 123/0, 129/0, 141/0, 199/290, 203/290, 102/290, 117/270, 136/270, 160/190, 72/100, 194/200, 258/200, 29/0, 150/0, 208/110, 214/120, 238/110, 235/110, 67/480, 227/480, 74/210, 164/210, 12/210, 216/210, 3/210, 361/210, 49/50, 124/50, 202/50, 230/50, 88/50, 95/470, 185/10, 75/260, 169/260, 211/50, 111/380, 145/380, 20/110, 197/110, 221/110, 143/100, 9/321, 51/321, 80/320, 173/40, 188/420, 247/420, 226/420, 39/10, 135/60, 210/60, 206/80, 248/180, 198/170, 205/170, 212/50, 103/120, 125/120, 220/120, 240/120, 250/120, 4/460, 30/460, 133/460, 149/460, 157/460, 171/460, 190/460, 109/100, 166/100, 293/450, 307/450, 313/450, 323/450, 355/450, 356/450, 116/100, 181/100, 200/100, 55/280, 7/200, 13/200, 106/200, 189/200, 217/290, 246/290, 251/200, 252/290, 387/100, 396/100, 392/420, 390/120"},
        {0, 2, "35/20, 83/360, 357/290, 6/440, 130/420, 31/0, 163/0, 131/210, 32/210, 213/470, 215/260, 137/50, 5/380, 97/380, 16/380, 242/110, 126/100, 187/100, 236/420, 38/10, 62/470, 156/80, 231/90, 369/50, 43/50, 104/120, 254/460, 69/260, 112/100, 22/200, 37/400, 132/400, 155/400, 161/290, 183/220, 193/200, 224/221, 228/400, 234/290, 249/200, 261/290, 393/100, 385/420, 391/380, 395/380, 389/260, 402/260, 384/120, 388/120, 174/210, 403/120, 398/120, 399/120, 401/120, 400/120"},
        {1, 0, "341/310, 359/260, 312/170, 294/100, 352/100, 353/100, 354/100, 329/180, 397/380, 414/100"},
        {1, 1, "100/90, 66/20, 333/110, 300/130, 301/230, 265/290, 264/290, 302/120, 360/480, 280/210, 283/550, 317/551, 316/552, 318/553, 287/460, 288/460, 289/460, 290/260, 292/260, 331/120, 332/230, 386/380, 411/100, 412/100"},
        {1, 2, "256/90, 308/90, 259/110, 260/100, 262/330, 63/180, 330/180, 263/40, 266/290, 267/440, 319/440, 320/440, 269/370, 270/371, 278/250, 303/480, 275/70, 325/70, 327/70, 326/70, 279/210, 365/50, 257/380, 309/380, 284/380, 281/420, 127/421, 286/320, 324/180, 272/170, 358/450, 285/410, 291/100, 339/100, 338/260, 336/200, 337/200, 36/40, 417/470, 418/350, 416/280, 268/290, 321/290, 322/290, 381/200, 274/200, 295/290, 296/200, 297/220, 343/510, 344/510, 345/510, 346/520, 347/520, 348/520, 349/520, 350/530, 351/530, 298/540, 405/380, 404/380, 407/420, 408/380, 409/380, 410/120, 413/260, 415/250, 406/250"},
    };
    // {list, index, monster} of the entries with an extension picture (its monster's number).
    const int extensions[][3] = {
        {0, 101, 255}, {1, 34, 256}, {1, 35, 308}, {1, 43, 267}, {1, 44, 319}, {1, 45, 320},
        {1, 50, 275},  {1, 51, 325}, {1, 52, 327}, {1, 53, 326}, {1, 56, 257}, {1, 57, 309},
        {1, 75, 268},  {1, 76, 321}, {1, 77, 322}, {1, 93, 405}, {1, 94, 404},
    };
    // {list, index, monster, x, y} of the entries whose picture is moved.
    const int moved[][5] = {
        {0, 38, 45, 0, -63},   {0, 59, 139, 0, -63},   {0, 98, 237, 0, -63}, {0, 101, 255, 0, 35},
        {0, 178, 80, -37, -18}, {1, 21, 317, 0, -50},  {1, 23, 318, 0, -50}, {1, 38, 262, 6, -7},
        {1, 46, 269, -50, 32}, {1, 47, 270, 50, 32},   {1, 61, 286, -33, -27}, {1, 80, 295, 0, 30},
        {1, 81, 296, 0, 81},
    };
    // What one entry should hold. The defaults are those of an entry with no extension picture and
    // no offset, so the two smaller tables need to name just the exceptions.
    struct Expected {
        int monster = -1, sizeClass = -1, background = 0, extension = -1, x = 0, y = 0;
    };
    // The expected lists are built in three passes: the pairs from the strings, then the extension
    // pictures, then the offsets. Only after that are they compared with the real tables.
    std::vector<Expected> lists[2];
    for (const auto& run : runs)
        for (const char* p = run.entries; *p != '\0';) {
            Expected e;
            int used = 0;
            // %n stores how many characters were read and is not counted in the result, so a good
            // pair returns 2. For "19/90, 70/90" it stores 5, which moves p to the comma. Stopping
            // on a bad pair also matters because p would otherwise not advance and the loop would
            // not end.
            ASSERT_EQ(std::sscanf(p, "%d/%d%n", &e.monster, &e.background, &used), 2) << p;
            e.sizeClass = run.sizeClass;
            lists[run.list].push_back(e);
            p += used;
            while (*p == ',' || *p == ' ') ++p;
        }
    // The monster number is repeated in the table to guard the index: if an index is off by one,
    // the test stops here instead of giving the picture to a neighbour. The at() call throws if
    // the index is outside the list.
    for (const auto& x : extensions) {
        Expected& e = lists[x[0]].at(x[1]);
        ASSERT_EQ(e.monster, x[2]) << "list " << x[0] << " entry " << x[1];
        e.extension = x[2];
    }
    // Works on the same expected entries as the pass before, so one entry can have both: entry 101
    // of list 0 has an extension picture and an offset of 35.
    for (const auto& m : moved) {
        Expected& e = lists[m[0]].at(m[1]);
        ASSERT_EQ(e.monster, m[2]) << "list " << m[0] << " entry " << m[1];
        e.x = m[3], e.y = m[4];
    }
    for (int list : {0, 1}) {
        // The sizes are compared first and end the test if they differ, because the loop below
        // indexes the expected list without a bounds check.
        ASSERT_EQ(MenuMonsterLibraryEntryCount(list), static_cast<int>(lists[list].size())) << "list " << list;
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i) {
            const MonsterLibraryEntry* got = MenuMonsterLibraryEntry(list, i);
            const Expected& e = lists[list][i];
            ASSERT_NE(got, nullptr);
            SCOPED_TRACE(testing::Message() << "list " << list << " entry " << i);
            EXPECT_EQ(got->monster, e.monster);
            EXPECT_EQ(got->sizeClass, e.sizeClass);
            EXPECT_EQ(got->background, e.background);
            EXPECT_EQ(got->extension, e.extension);
            EXPECT_EQ(got->pictureX, e.x);
            EXPECT_EQ(got->pictureY, e.y);
        }
    }
}

TEST(MonsterLibraryTables, SharedAndMirroredPictures) {
    // The shared pictures are the unbroken range 343 to 351. The numbers 342 and 352 lie just
    // outside it and test both limits.
    for (int m : {342, 343, 347, 351, 352}) EXPECT_EQ(MenuMonsterIsSharedPicture(m), m >= 343 && m <= 351) << m;
    // Mirrored monsters are single numbers rather than a range: 317 is not mirrored although 316
    // and 318 on either side of it are.
    for (int m : {126, 127, 262, 270, 316, 317, 318})
        EXPECT_EQ(MenuMonsterIsMirrored(m), m != 126 && m != 317) << m;
}

// Reads and writes the raw counter words, so the tests can compare what the look-ups report with
// what is actually stored. The top bit of a word is the viewed flag and the rest holds the count.
class MonsterCounts : public MenuTest {
protected:
    static void Word(int m, uint16_t v) { EmuMapWrite16(kMonsterDefeatCounters + 2 * m, v); }
    static uint16_t Word(int m) { return static_cast<uint16_t>(EmuMapRead16(kMonsterDefeatCounters + 2 * m)); }
};

// Two rules meet here: the viewed flag must not leak into the count, and monsters 286 and 328 are
// one monster with two words.
TEST_F(MonsterCounts, CountsStopAt999AndThePairCountsTogether) {
    // The flag is taken off first, which leaves 1500, and the limit then brings it down to 999.
    // The stored word may therefore hold more than the look-up returns.
    Word(12, 0x8000 | 1500);
    EXPECT_EQ(MenuMonsterDefeatCount(12), 999);
    Word(286, 0x8000 | 3);
    Word(328, 4);
    EXPECT_EQ(MenuMonsterDefeatCount(286), 7);
    EXPECT_EQ(MenuMonsterDefeatCount(328), 7);
    // The limit applies to the sum of the pair, not to each word: 3 + 997 is 1000, which gives
    // 999.
    Word(328, 997);
    EXPECT_EQ(MenuMonsterDefeatCount(328), 999);
    EXPECT_TRUE(MenuMonsterIsViewed(328)) << "the pair's flag is word 286's";
    // Numbers outside the counters give 0 instead of reading other memory. 511 is refused as well
    // as 600 and -1.
    for (int m : {-1, 511, 600}) EXPECT_EQ(MenuMonsterDefeatCount(m), 0) << m;
}

// First come the calls that must write nothing, compared over a block of memory, then the two that
// set a flag and must keep the counts.
TEST_F(MonsterCounts, SettingViewedWritesOnlyTheFlagWord) {
    // The copy spans 2048 bytes, room for 1024 words, so it also covers the places where the
    // refused number 511 would have been written.
    const std::vector<uint8_t> before(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048);
    MenuMonsterSetViewed(40, 0);
    MenuMonsterSetViewed(511, 1);
    MenuMonsterSetViewed(-3, 1);
    EXPECT_EQ(std::vector<uint8_t>(Live(kMonsterDefeatCounters), Live(kMonsterDefeatCounters) + 2048), before);
    Word(328, 5);
    // The flag for 328 goes to word 286, which held no count and so becomes exactly 0x8000, while
    // word 328 keeps its 5. Reading the flag uses the same word, so either number reports the pair
    // as viewed.
    MenuMonsterSetViewed(328, 1);
    EXPECT_EQ(Word(286), 0x8000);
    EXPECT_EQ(Word(328), 5);
    Word(40, 12);
    // Any value other than 0 counts as set, here 2. It is the flag bit that is stored, not the
    // value, and the count of 12 stays beneath it.
    MenuMonsterSetViewed(40, 2);
    EXPECT_EQ(Word(40), 0x8000 | 12);
    EXPECT_TRUE(MenuMonsterIsViewed(40));
    EXPECT_FALSE(MenuMonsterIsViewed(41));
}

}  // namespace monster_library_tables_test
