// The character-code map of the handheld edition.
//
// A save file of the handheld edition keeps the 16 character names in that edition's
// own one-byte codes (kana, full-width digits and a few signs). When such a file is
// imported, the names are turned into UTF-8 for the parameter record.
//
// The map holds, for each known code, the UTF-8 bytes of one character packed into a
// 32-bit value in reading order from its most significant non-zero byte (あ is
// 0x00E38182). A code the map does not know converts to 〆.
#pragma once

#include <cstdint>
#include <map>

inline constexpr int kCharCodeMapEntries = 181;
inline constexpr uint32_t kCharCodeUnknown = 0x00E38086u;  // 〆, for codes not in the map
inline constexpr int kGameNameCodes = 6;                    // codes of one game-text name

// `CharCodeMap`: code -> packed UTF-8 bytes. Empty until AppBuildCharMap.
std::map<uint8_t, uint32_t>& CharCodeMap();

// The packed UTF-8 value of one code (kCharCodeUnknown when the map lacks it).
uint32_t CharCodeLookup(uint8_t code);

extern "C" {
// Empties the map and fills it with the 181 pairs of the table.
void AppBuildCharMap();
// Empties the map (shut-down).
void AppReleaseCharMap();
// Converts one name of at most 6 codes (stopping at code 0) into `length` bytes of
// `destination`, zero-filled first; a character that does not fit whole is cut.
void AppGameTextToUtf8(char* destination, int length, const uint8_t* gameText);
// Converts the 16 names of a 2560-byte game block into the 16 entries of 27 bytes of a
// parameter record's name area. The menus' game-data view is bound to the block for the
// time of the conversion, then bound back to the live state and released.
void AppImportCharacterNames(uint8_t* nameArea, uint8_t* gameBlock);
}
