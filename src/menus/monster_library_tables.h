// The touch monster library's two fixed entry lists (282 and 102 monsters, each ordered by
// size class) and the small look-ups the grid and the detail page share: defeat counts and
// viewed flags from the bestiary counters, pictures shared or mirrored.
#pragma once

#include <cstdint>

struct MonsterLibraryEntry {
    uint16_t monster;     // indexes the defeat counters, the monster records and the pictures
    uint16_t sizeClass;   // 0 small, 1 medium, 2 large
    int16_t background;   // of the detail page
    uint16_t bronze;      // medal thresholds
    uint16_t silver;
    uint16_t gold;
    int32_t extension;    // extension picture number, -1 none
    int32_t pictureX;     // picture offset of the detail page
    int32_t pictureY;
};
static_assert(sizeof(MonsterLibraryEntry) == 24);

inline constexpr int kMonsterCountShown = 999;

// Defeats of a monster, at most 999; 286 and 328 are one entry and count together. A number
// without a counter (outside 0-510) reads 0.
int MenuMonsterDefeatCount(int monster);
// The viewed flag (word 286's for 286 and 328).
bool MenuMonsterIsViewed(int monster);
// Sets the viewed flag when flag is not 0; a zero flag or a number without a counter
// changes nothing.
void MenuMonsterSetViewed(int monster, int flag);
// Monsters 343-351 share one picture.
bool MenuMonsterIsSharedPicture(int monster);
// Monsters whose picture is drawn mirrored.
bool MenuMonsterIsMirrored(int monster);
// 282 for list 0, 102 for list 1, 0 for any other list.
int MenuMonsterLibraryEntryCount(int list);
// Entry `index` of a list, null past its end.
const MonsterLibraryEntry* MenuMonsterLibraryEntry(int list, int index);
