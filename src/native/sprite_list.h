// The field sprite list: the game's sprite table turned once a frame into the 128-entry
// handheld sprite list that the renderer draws, with the per-map priority passes between
// overlapping sprites and the silhouette masks.
#pragma once

#include <bit>
#include <cstdint>

#include "wram/native.h"

static_assert(std::endian::native == std::endian::little, "sprite entries are read in place");

// One entry in the handheld's sprite layout (four little-endian halfwords).
struct FieldOamEntry {
    uint16_t attr0;  // 0-7 y, 10-11 mode (2 = window sprite), 14-15 shape
    uint16_t attr1;  // 0-8 x, 12 h-flip, 13 v-flip, 14-15 size
    uint16_t attr2;  // 0-9 tile (bound image: binding index), 10-11 priority, 12-15 palette
    uint16_t attr3;  // bit 15: left out of the overlap and grid passes
};
static_assert(sizeof(FieldOamEntry) == 8);

inline constexpr uint32_t kFieldOamEntryCount = 128;
inline constexpr uint32_t kFieldOamBufferEnd = wram::kFieldOamBuffer + 8 * kFieldOamEntryCount;
inline constexpr uint16_t kFieldOamExcluded = 0x8000;
// The tile number of a window sprite that asks for a silhouette mask.
inline constexpr uint16_t kMaskSpriteTile = 384;
inline constexpr uint32_t kFirstMaskImageTile = 848;
inline constexpr uint32_t kMaxSpriteMaskImages = 4;
inline constexpr uint32_t kSpriteMaskImageBytes = 128;

// Entry helpers (x = attr1 bits 0-8, y = attr0 bits 0-7, priority = attr2 bits 10-11).
inline int OamX(const FieldOamEntry& e) { return e.attr1 & 0x1FF; }
inline int OamY(const FieldOamEntry& e) { return e.attr0 & 0xFF; }
inline int OamPriority(const FieldOamEntry& e) { return (e.attr2 >> 10) & 3; }
inline void SetOamPriority(FieldOamEntry& e, int p) {
    e.attr2 = static_cast<uint16_t>((e.attr2 & 0xF3FF) | ((p & 3) << 10));
}
inline bool IsBoundImage(const FieldOamEntry& e) { return (e.attr0 & e.attr1 & 0xC000) == 0xC000; }
inline bool IsExcluded(const FieldOamEntry& e) { return (e.attr3 & kFieldOamExcluded) != 0; }

// Host view of the entry at emulated work-RAM address `address` (inside the sprite list).
FieldOamEntry* FieldOamAt(uint32_t address);

// Selectors read while converting; values past the tables fall back to row 0 / pair 0.
extern const uint8_t kSpritePriorityMap[4][4];
extern const uint8_t kSpriteSizePairs[6][2];
extern const uint16_t kSpriteSpecialCodes[16];

extern "C" {
// Addresses below are emulated work-RAM addresses inside FieldOamBuffer.
// Clears the list, places the overlap sprites, converts the game's sprites with the
// map's fix and pass, builds the masks, sorts by priority and copies the list to OAM.
void NFldBuildSpriteList();
// The map's overlap sprites from `first` on; far entries of the overlap list are freed.
// Answers the entry after the last one written.
uint32_t NFldPlaceOverlapSprites(uint32_t first);
// The game's 128 sprites from `first` on, then the map's sprite fix and pass; answers
// the end of the list.
uint32_t NFldConvertFieldSprites(uint32_t first);
// Stable order by priority (0 first) of the list up to `end`; answers `end`.
uint32_t NFldSortSpritesByPriority(uint32_t end);
// The sprite pass of FieldSpriteFixType over the converted range [start, end).
void NFldRunSpritePass(uint32_t start, uint32_t end);
// The mount rule's two tests for entry `entry` against the range [start, end).
int NFldTouchesMountQuarter(uint32_t entry, uint32_t start, uint32_t end);
int NFldStandsOnCharacter(uint32_t entry, uint32_t start, uint32_t end);
// The silhouette masks of the list up to `end`; sets MaskImageCount.
void NFldBuildSpriteMasks(uint32_t end);
// Image i from the tiles of entry `q`, placed relative to a mask sprite at (mx, my).
void NFldBuildSpriteMask(int i, int mx, int my, uint32_t q);
// The per-map fixes that run before the pass (reordering and priority fixes).
void NFldApplySpriteReorderFix(uint32_t start, uint32_t end);
void NFldApplySpritePriorityFix(uint32_t start, uint32_t end);
// Two objects of two sprites each (sheets A and B, named by path): the pair lower on the
// screen first; with copyPriority the other three take the second A sprite's priority.
void NFldOrderSpritePairs(uint32_t start, uint32_t end, const char* sheetA, const char* sheetB, int copyPriority);
// Marks the quadrants of the metatiles of both layers at map cell (x, y) as priority
// quadrants (some metatile values never are); 1 when any was marked.
int NFldRaiseMapCell(int x, int y);
}

// Sheet names: the path in the texture slot of a bound-image sprite, and the name of
// sheet `sheet` variant `variant`.
const char* SpriteSheetName(const FieldOamEntry& e);
bool SpriteIsSheet(const FieldOamEntry& e, const char* sheetPath);
// Texture slot of a bound-image sprite (-1 when the binding index names none).
int SpriteSlot(const FieldOamEntry& e);
inline bool IsPartyCharacter(int slot) { return slot >= 18 && slot <= 33; }
