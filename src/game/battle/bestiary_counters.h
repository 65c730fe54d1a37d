// The bestiary's defeat counters as the battle raises them: one little-endian word per
// monster number at 0x02039800, bits 0-14 the defeats (saturating at 0x7FFF), bit 15 the
// entry viewed in a bestiary. Native hooks: the caller keeps the zero source and the flags
// around the call.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMonsterDefeatCounters = 0x02039800;
// Word 511 is the block's checksum: monster numbers 0-510 have counters.
inline constexpr int kMonsterCounterWords = 511;

extern "C" {
// Counts one defeat of a monster number (0xFFFF: an empty slot, nothing counted).
void MenuBestiaryCountMonster(int monster);
// Counts one defeat for every monster slot 0-5 whose first status byte has one of the bits
// 0xC2, or whose mask bit (7 - slot) is set.
void MenuBestiaryCountBattleMonsters(int mask);
// At the end of a won battle: counts the monsters of the formation at 0x02003ED4 as
// defeated; for formations 424 and 452 monster slot 0 becomes monster 281 first.
void MenuBestiaryRecordVictory();
// For the two formations that end without the results: counts their first two monster
// slots and every other defeated one.
void MenuBestiaryRecordSpecialEnd();
}
