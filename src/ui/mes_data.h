// The program data of the message texts: the text block of 8838 messages in 13
// languages, their labels, the two id tables and the override table. The contents are
// the game's, so they come in through UiMesRegisterData; until something registers
// them every text is empty and no label is known.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kUiMesLanguageCount = 13;
inline constexpr int kUiMesMessageCount = 8838;
inline constexpr int kUiMesRangeCount = 54;
inline constexpr int kUiMesEmptyMessage = 8837;
inline constexpr int kUiMesYearLineMessage = 8828;
inline constexpr int kUiMesBlockHeader = 24;
inline constexpr int kUiMesOverrideTextSize = 1024;

// One pair of an id table: a text id and the label index it names.
struct UiMesIdPair {
    int16_t id;
    int16_t index;
};

// One override entry (1040 bytes as stored).
struct UiMesOverrideEntry {
    int32_t index;     // label index of the message
    int32_t length;    // bytes that readers scan; the text is NUL-padded up to it
    int32_t language;  // -1: every language
    int32_t expand;    // 1 while the text holds key placeholders not yet replaced
    char text[kUiMesOverrideTextSize];
};
static_assert(sizeof(UiMesOverrideEntry) == 1040);

// Error codes of UiMesRegisterData.
inline constexpr int kUiMesDataBadBlock = -1;
inline constexpr int kUiMesDataBadLabels = -2;
inline constexpr int kUiMesDataBadIdTable = -3;
inline constexpr int kUiMesDataBadOverrides = -4;

extern "C" {
// Checks and copies the message program data:
//   block      the text block as stored (header, font-size ranges, offsets, texts);
//   labels     8838 NUL-terminated ASCII labels, one after another, nothing after them;
//   game ids,  arrays of little-endian {int16 id, int16 label index} pairs, ascending by
//   menu ids   id (either may be empty);
//   overrides  int32 count, then count entries of 1040 bytes (may be empty).
// Answers 0, or a negative code with what is wrong in *why (static text), or, without
// `why`, written to stderr; damaged data is refused as a whole and the texts stay as
// they were. A null block clears the data. A message manager that exists re-reads the
// labels.
int UiMesRegisterData(const void* block, size_t blockSize, const void* labels, size_t labelsSize,
                      const void* gameIds, size_t gameIdsSize, const void* menuIds, size_t menuIdsSize,
                      const void* overrides, size_t overridesSize, const char** why = nullptr);
}

// The registered data (all empty until registered).
namespace mesdata {
bool HasBlock();
const uint8_t* Block();
uint32_t BlockSize();
// Byte offset and length of the text of (index, language) inside the block; an index
// outside 0..8837 (or no block) gives an empty text at offset 0. The language is
// clamped to 0..12.
void TextSpan(int index, int language, uint32_t* offset, uint32_t* length);
// The label of a label index; null outside 0..8837 or without data.
const char* Label(int index);
// Font-size range entry i (bits 0-30 first index, bit 31 small-font flag); 0 past the end.
uint32_t Range(int i);
const UiMesIdPair* IdTable(int flag, int* count);
UiMesOverrideEntry* Overrides(int* count);
}  // namespace mesdata
