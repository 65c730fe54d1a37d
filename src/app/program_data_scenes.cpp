// The program data files of world map, rail ride, scene and credit data: their layouts and readers.
//
// Every number is little-endian. Each reader checks its file whole before it registers
// anything, so a file cut anywhere or with a count that disagrees with its size is
// refused and changes nothing. tools/program_scenes_writer.py writes all of them.
//
// rail_ride.bin: the rail ride's constant block behind a header that counts its track.
//   +0      4      "RAIL"
//   +4      u32    n, the track records (1 to 13107: the track stays within 64 KB)
//   +8      1184   curve blocks 0-36, 32 bytes each (elevation, view height, bend, bend
//                  profile and trackside kind rows; bytes 0-23 of block 26 and 8-31 of
//                  block 27 are the depth tables, which the program carries itself)
//   +1192   960    kind records 0-19, 48 bytes each: 12 entries of u8 x, u8 y, u16 sprite id
//   +2152   5n     track records: b0, b1, b2, b3, command byte
//   The size is exactly 2152 + 5n.
//
// scene_metasprite_index.bin: 216 bytes, the 108 u16 offsets of the scene metasprites in
//   the records below (numbers 0 and 1 share offset 0).
// scene_metasprite_data.bin: 5078 bytes of metasprite records: a count byte n, then n
//   pieces of s8 x offset, s8 y offset, u8 tile number, u8 attribute byte.
//
// world_character_offsets.bin: 330 bytes, the 165 u16 offsets of the world map's
//   character graphics within their ROM bank (multiples of 32).
// world_character_banks.bin: 330 bytes, 165 u16: low byte the ROM bank (0xF6-0xF9), high
//   byte 0x20 (the 32-byte tile).
// world_character_poses.bin: 696 bytes, 58 pose rows of six u16 tile offsets within a
//   graphic (multiples of 32).
//
// credit_pages.bin: the opening's credit pages.
//   +0      4      "CRED"
//   +4      u32    n, the words that follow (1 to 256)
//   +8      2n     u16 words: groups of a line count (1 to 4) and that many message ids;
//                  the words at 26 and 30 name label indexes instead
//   The size is exactly 8 + 2n.
//
// tile_row_table.bin: 256 bytes, one a tile: the palette row the tile takes when the
//   opening's picture is widened to 8-bit pixels, a multiple of 16.
//
// final_picture.bin: the final picture's packed graphics.
//   +0      4      "FINP"
//   +4      u32    the blocks that follow: 2
//   +8      u32    size of block 0 (the picture's tiles, VRAM 0x06000000), 0 for none
//   +12     u32    size of block 1 (the object tiles, VRAM 0x06010000), 0 for none
//   +16            block 0, then block 1: each one LZSS stream whose length word (its
//                  first two bytes) counts the whole block, 2 to 16384 bytes
//   The size is exactly 16 + both block sizes.
#include <cstring>
#include <iterator>
#include <string>

#include "app/program_data.h"
#include "bridges/scene_floor.h"
#include "bridges/screen_setup.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "wram/worldmap.h"

namespace {

constexpr auto Le16 = AppProgramLe16;
constexpr auto Le32 = AppProgramLe32;

bool Refuse(std::string* problem, std::string why) {
    *problem = std::move(why);
    return false;
}

// A file of ours: at least its header, the magic at its start and the count after it.
bool ReadHeader(const AppProgramBytes& f, const char* magic, uint32_t headerBytes, uint32_t* count,
                std::string* problem) {
    if (f.size < headerBytes) return Refuse(problem, "it is shorter than its header");
    if (std::memcmp(f.data, magic, 4) != 0) return Refuse(problem, std::string("it does not begin with \"") + magic + "\"");
    *count = Le32(f.data + 4);
    return true;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + " bytes"; }

// A file of ours whose header counts the `unitBytes` units after it (`what`, for the
// message): 1 to `most` of them, and the file exactly that long.
bool ReadCounted(const AppProgramBytes& f, const char* magic, uint32_t headerBytes, uint32_t unitBytes, uint32_t most,
                 const char* what, uint32_t* count, std::string* problem) {
    if (!ReadHeader(f, magic, headerBytes, count, problem)) return false;
    if (*count == 0 || *count > most)
        return Refuse(problem, std::string("its ") + what + " count " + std::to_string(*count) + " is not 1 to " +
                                   std::to_string(most));
    const uint64_t size = headerBytes + uint64_t{unitBytes} * *count;
    if (f.size != size) return Refuse(problem, "it holds " + Bytes(f.size) + ", its header says " + Bytes(size));
    return true;
}

// ---- the rail ride ------------------------------------------------------------------------------

constexpr uint32_t kRailHeader = 8;
constexpr uint32_t kRailBlocksBytes = kWmRailCurveBlocks * kWmRailCurveBlockBytes;
constexpr uint32_t kRailKindsBytes = kWmRailKinds * kWmRailKindRecordBytes;
constexpr uint32_t kRailTrackAt = kRailHeader + kRailBlocksBytes + kRailKindsBytes;
constexpr uint32_t kRailMostRecords = 0xFFFF / kWmRailRecordBytes;

bool TakeRailRide(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t records = 0;
    if (!ReadCounted(f, "RAIL", kRailTrackAt, kWmRailRecordBytes, kRailMostRecords, "track", &records, problem))
        return false;
    if (WmRegisterRailRide(f.data + kRailHeader, f.data + kRailHeader + kRailBlocksBytes, f.data + kRailTrackAt,
                           records * kWmRailRecordBytes) == 0)
        return Refuse(problem, "a block number, a kind or a skip is out of range, or no record ends the ride");
    return true;
}

// ---- the scene metasprites ----------------------------------------------------------------------

bool TakeSceneMetasprites(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& index = files[0];
    const AppProgramBytes& data = files[1];
    if (index.size != wram::wm::kWmMetaspriteIndexBytes)
        return Refuse(problem, "the index holds " + Bytes(index.size) + ", not " +
                                   Bytes(wram::wm::kWmMetaspriteIndexBytes));
    if (data.size != wram::wm::kWmMetaspriteDataBytes)
        return Refuse(problem, "the records hold " + Bytes(data.size) + ", not " +
                                   Bytes(wram::wm::kWmMetaspriteDataBytes));
    if (WmRegisterSceneMetasprites(index.data, index.size, data.data, data.size) == 0)
        return Refuse(problem, "an offset points outside the records or a record's pieces run past them");
    return true;
}

// ---- the world map's character graphics -----------------------------------------------------------

constexpr uint32_t kTileBankHigh = 0x20;  // the high byte of every bank entry: a 32-byte tile

bool TakeCharacterGraphics(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& offsets = files[0];
    const AppProgramBytes& banks = files[1];
    const AppProgramBytes& poses = files[2];
    const uint32_t tableBytes = 2 * kWmCharacterGraphics;
    const uint32_t poseBytes = 2 * 6 * kWmPoseRows;
    if (offsets.size != tableBytes)
        return Refuse(problem, "the offsets hold " + Bytes(offsets.size) + ", not " + Bytes(tableBytes));
    if (banks.size != tableBytes)
        return Refuse(problem, "the banks hold " + Bytes(banks.size) + ", not " + Bytes(tableBytes));
    if (poses.size != poseBytes)
        return Refuse(problem, "the pose rows hold " + Bytes(poses.size) + ", not " + Bytes(poseBytes));
    uint16_t offsetWords[kWmCharacterGraphics];
    uint8_t bankBytes[kWmCharacterGraphics];
    for (uint32_t g = 0; g < kWmCharacterGraphics; ++g) {
        offsetWords[g] = static_cast<uint16_t>(Le16(offsets.data + 2 * g));
        bankBytes[g] = banks.data[2 * g];
        if (banks.data[2 * g + 1] != kTileBankHigh)
            return Refuse(problem, "bank entry " + std::to_string(g) + " does not carry the tile size 0x20");
    }
    uint16_t rows[kWmPoseRows][6];
    for (uint32_t r = 0; r < kWmPoseRows; ++r)
        for (uint32_t k = 0; k < 6; ++k) rows[r][k] = static_cast<uint16_t>(Le16(poses.data + 12 * r + 2 * k));
    if (WmRegisterCharacterGraphics(offsetWords, bankBytes, kWmCharacterGraphics, rows, kWmPoseRows) == 0)
        return Refuse(problem, "a bank is outside 0xF6-0xF9 or an offset is not a multiple of 32");
    return true;
}

// ---- the opening's credit pages -------------------------------------------------------------------

constexpr uint32_t kCreditHeader = 8;
constexpr uint32_t kCreditMostWords = 256;

bool TakeCreditPages(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t words = 0;
    if (!ReadCounted(f, "CRED", kCreditHeader, 2, kCreditMostWords, "word", &words, problem)) return false;
    if (EmuSetCreditPageData(f.data + kCreditHeader, 2 * words) == 0)
        return Refuse(problem, "a page has no line, more than four, or runs past the end");
    return true;
}

// ---- the tile-row table ------------------------------------------------------------------------------

constexpr uint32_t kTileRows = 256;

bool TakeTileRowTable(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    if (f.size != kTileRows) return Refuse(problem, "it holds " + Bytes(f.size) + ", not " + Bytes(kTileRows));
    for (uint32_t t = 0; t < kTileRows; ++t)
        if ((f.data[t] & 0x0F) != 0)
            return Refuse(problem, "the row of tile " + std::to_string(t) + " is not a multiple of 16");
    if (EmuSetTileRowTableData(f.data, f.size) == 0) return Refuse(problem, "the table was refused");
    return true;
}

// ---- the final picture ---------------------------------------------------------------------------------

constexpr uint32_t kFinalHeader = 8 + 4 * kEmuFinalBlockCount;

bool TakeFinalPicture(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t blocks = 0;
    if (!ReadHeader(f, "FINP", kFinalHeader, &blocks, problem)) return false;
    if (blocks != kEmuFinalBlockCount)
        return Refuse(problem, "it counts " + std::to_string(blocks) + " blocks, not " +
                                   std::to_string(kEmuFinalBlockCount));
    uint32_t sizes[kEmuFinalBlockCount];
    uint64_t total = kFinalHeader;
    for (int b = 0; b < kEmuFinalBlockCount; ++b) {
        sizes[b] = Le32(f.data + 8 + 4 * b);
        if (sizes[b] != 0 && (sizes[b] < 2 || sizes[b] > kEmuFinalStagingBytes))
            return Refuse(problem, "block " + std::to_string(b) + " of " + Bytes(sizes[b]) + " is not 2 to " +
                                       Bytes(kEmuFinalStagingBytes));
        total += sizes[b];
    }
    if (f.size != total) return Refuse(problem, "it holds " + Bytes(f.size) + ", its header says " + Bytes(total));
    const uint8_t* at = f.data + kFinalHeader;
    for (int b = 0; b < kEmuFinalBlockCount; at += sizes[b], ++b)
        if (sizes[b] != 0 && Le16(at) != sizes[b])
            return Refuse(problem, "block " + std::to_string(b) + "'s stream says " + Bytes(Le16(at)) + ", the block holds " +
                                       Bytes(sizes[b]));
    // Checked whole above, so neither registration can refuse now.
    at = f.data + kFinalHeader;
    for (int b = 0; b < kEmuFinalBlockCount; at += sizes[b], ++b)
        EmuSetFinalScreenData(b, sizes[b] != 0 ? at : nullptr, sizes[b]);
    return true;
}

const AppProgramEntry kEntries[] = {
    {{"rail_ride.bin"}, false, &TakeRailRide},
    {{"scene_metasprite_index.bin", "scene_metasprite_data.bin"}, false, &TakeSceneMetasprites},
    {{"world_character_offsets.bin", "world_character_banks.bin", "world_character_poses.bin"}, false,
     &TakeCharacterGraphics},
    {{"credit_pages.bin"}, false, &TakeCreditPages},
    {{"tile_row_table.bin"}, false, &TakeTileRowTable},
    {{"final_picture.bin"}, false, &TakeFinalPicture},
};

}  // namespace

const AppProgramGroup kAppProgramScenes = {"the world map, rail ride, scene and credit data", kEntries,
                                           std::size(kEntries)};
