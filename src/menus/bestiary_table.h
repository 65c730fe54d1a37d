// The handheld-style bestiary's rows: which monster each of the 384 rows shows, with its
// battle background, its music and the flags that shape its picture and detail pages;
// the monster groups whose forms share one row; and the rows' defeat counts.
#pragma once

#include <cstdint>

struct BestiaryRow {
    uint16_t monster;
    uint8_t background;
    uint8_t music;
    uint32_t flags;
};

struct BestiaryForm {
    uint16_t monster;
    uint16_t unused;
    uint32_t flags;  // 0x8000 ends the group's form count
};

inline constexpr int kBestiaryRows = 384;

// Row flags.
inline constexpr uint32_t kBestiaryValueLineHidden = 0x80000000u;
inline constexpr uint32_t kBestiaryGroupRow = 0x40000000u;  // bits 0-7: the group
inline constexpr uint32_t kBestiaryPartSet = 0x20000000u;   // bits 8-15: the part set
inline constexpr uint32_t kBestiaryAllHidden = 0x10000000u;
inline constexpr uint32_t kBestiaryPictureTop = 0x08000000u;
inline constexpr uint32_t kBestiaryPictureLow = 0x04000000u;
inline constexpr uint32_t kBestiaryNoPicture = 0x01000000u;
inline constexpr uint32_t kBestiaryMarker = 0x00800000u;  // bits 8-15: marker table entry
inline constexpr uint32_t kBestiaryFromBackground50 = 0x00400000u;
inline constexpr uint32_t kBestiaryMirrored = 0x00200000u;
inline constexpr uint32_t kBestiaryPosition = 0x00100000u;  // bits 8-15: position table entry
inline constexpr uint32_t kBestiaryElementsHidden = 0x00080000u;
inline constexpr uint32_t kBestiaryItemsHidden = 0x00040000u;

extern const BestiaryRow kBestiaryTable[kBestiaryRows];

// The forms of a group (null for a group that does not exist) and their number.
const BestiaryForm* BestiaryGroupForms(int group, int* count);
// Forms counted up to the first flagged 0x8000 (which ends the count), at least 1.
int BestiaryFormCount(int row);
// The monster of a row's form (form 0: its first monster).
uint16_t BestiaryRowMonster(int row, int form = 0);
// Defeats of the row's monster, or the sum over a group's forms, capped at 999.
int BestiaryDefeatCount(int row);
// Not yet viewed: bit 15 of the first monster's counter is clear.
bool BestiaryRowIsNew(int row);
void BestiaryMarkViewed(int row);
