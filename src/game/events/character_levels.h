// A character's level and the values that fit it: the average level of the characters in
// the stored character mask, the experience total, the HP and MP bases of a level and the
// effective maximum MP. Game routines: all but the average take Y = the offset of a
// 37-byte character record (37 x character) and keep Y.
#pragma once

#include <cstdint>

// ROM image tables (game data) the level routines read.
inline constexpr uint32_t kEvtExperienceTable = 0x0862ABC8;  // words: step k + 1 -> k + 2, in 8s
inline constexpr uint32_t kEvtStartData = 0x0862ACAC;        // 22-byte records
inline constexpr uint32_t kEvtStartDataSize = 22;
inline constexpr uint32_t kEvtHpGainTable = 0x0862EC28;      // bytes: step k + 1 -> k + 2
inline constexpr uint32_t kEvtMpGainTable = 0x0862AA54;

extern "C" {
// A (16 bits, high byte 0) := the average level of the characters 0-13 whose bit is set
// in the mask 0x02001EDE, 3 when none is, at most 99. X := 481 (13 x 37, the last record);
// Y kept.
void EvtAverageCharacterLevel();
// Record +17..+19 := 8 x the sum of the experience steps below the record's level.
void EvtSetExperienceForLevel();
// Record +11..+12 (+15..+16) := the start data's HP (MP) byte plus the gains of every level
// step below the record's level, written whole (bonus code 00).
void EvtSetBaseHpForLevel();
void EvtSetBaseMpForLevel();
// Word 0x0200001E := the maximum MP from record +15..+16 (base plus its bonus code), at
// most 999; 0x02000020/22/24 := base / 2, / 4, / 8. X kept.
void EvtComputeMaxMp();
}
