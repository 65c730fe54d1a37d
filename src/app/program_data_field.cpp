// The program data files of field, map, object and palette tables: their layouts and readers.
//
// Every value is little-endian. Two files keep the layout of the table as the program held
// it (the extra trigger list and the palette programs); the others are layouts of ours, each
// a 4-byte magic, a 32-bit row count and the rows, the file exactly that long. Every file
// is checked whole before anything is registered, so a damaged one changes nothing. Each
// registration copies what it needs (the sprite groups into storage of their own, below),
// so none keeps the file's bytes. tools/program_field_writer.py writes all of them.
#include "app/program_data.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "native/field_mode.h"
#include "native/object_sprites.h"
#include "native/sprite_table.h"
#include "render/palette_effects.h"

namespace {

constexpr auto Le16 = AppProgramLe16;
constexpr auto Le32 = AppProgramLe32;
int32_t LeS32(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }

bool Fail(std::string* problem, const std::string& why) {
    *problem = why;
    return false;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The head of our layouts: the magic, then the row count, then the rows, nothing after.
// Answers the row count through *rows.
bool CheckCounted(const AppProgramBytes& f, const char (&magic)[5], uint32_t rowBytes, uint32_t most, uint32_t* rows,
                  std::string* problem) {
    if (f.size < 8) return Fail(problem, "it holds " + Bytes(f.size) + ", less than its 8-byte head");
    if (std::memcmp(f.data, magic, 4) != 0) return Fail(problem, std::string("it does not begin with \"") + magic + "\"");
    const uint32_t count = Le32(f.data + 4);
    if (count > most) return Fail(problem, "its head counts " + std::to_string(count) + " rows, more than the " +
                                               std::to_string(most) + " the table has");
    const uint64_t want = 8 + static_cast<uint64_t>(count) * rowBytes;
    if (f.size != want)
        return Fail(problem, "it holds " + Bytes(f.size) + " where its " + std::to_string(count) + " rows take " +
                                 Bytes(want));
    *rows = count;
    return true;
}

// ---- extra_triggers.bin ---------------------------------------------------------------------
// The extra trigger list as the program held it: 328 rows of 8 bytes and the end row, 2632
// bytes. A row: map (16 bits, 0 ends the list), tile x, tile y, script offset (16 bits),
// bank byte (script bank 0xFA + byte), 0. A shorter list ends at its first row of map 0;
// the rows after that one are all 0 then.
constexpr uint32_t kExtraTriggerRows = 328;
constexpr uint32_t kExtraTriggerRowBytes = 8;
constexpr uint32_t kExtraTriggerFileBytes = (kExtraTriggerRows + 1) * kExtraTriggerRowBytes;
constexpr uint32_t kLastScriptBankByte = 0xFF - 0xFA;  // the script banks end with the ROM's

bool TakeExtraTriggers(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    if (f.size != kExtraTriggerFileBytes)
        return Fail(problem, "it holds " + Bytes(f.size) + ", not " + Bytes(kExtraTriggerFileBytes) +
                                 " (328 rows and the end row of 8 bytes)");
    uint32_t rows = 0;
    while (rows <= kExtraTriggerRows && Le16(f.data + kExtraTriggerRowBytes * rows) != 0) ++rows;
    if (rows > kExtraTriggerRows) return Fail(problem, "its last row is not the end row (map 0)");
    for (uint32_t i = 0; i < rows; ++i) {
        const uint8_t* r = f.data + kExtraTriggerRowBytes * i;
        if (r[7] != 0) return Fail(problem, "row " + std::to_string(i) + " does not end with a 0 byte");
        if (r[6] > kLastScriptBankByte)
            return Fail(problem, "row " + std::to_string(i) + " has bank byte " + std::to_string(r[6]) +
                                     ", past the event script banks (0-5)");
    }
    for (uint32_t at = kExtraTriggerRowBytes * (rows + 1); at < f.size; ++at)
        if (f.data[at] != 0) return Fail(problem, "the rows after the end row are not all 0");
    if (FldSetExtraTriggerList(f.data, static_cast<int>(rows)) != 0) return Fail(problem, "the trigger list refused it");
    return true;
}

// ---- tile_animation_frames.bin -----------------------------------------------------------------
// The frame table of the animated map tiles as the program held it: 144 records of five
// 16-bit words (speed, then frames 1-4 as offsets into ROM bank 0x08540000), 1440 bytes.
constexpr uint32_t kTileAnimationFramesBytes = 1440;

bool TakeTileAnimationFrames(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    if (f.size != kTileAnimationFramesBytes)
        return Fail(problem, "it holds " + Bytes(f.size) + ", not " + Bytes(kTileAnimationFramesBytes) +
                                 " (144 records of 10 bytes)");
    if (MapSetTileAnimationFrames(f.data, f.size) != 1)
        return Fail(problem, "a record has a speed other than 0x0001, 0x0080, 0x0100, 0x0200 or 0x0400 and is not all 0");
    return true;
}

// ---- map_tile_patches.bin ----------------------------------------------------------------------
// "TPAT", a 32-bit row count, then rows of 6 bytes: map (16 bits), layer (1-3), x, y, tile.
// The rows of one map are written in file order when the map loads.
constexpr char kTilePatchMagic[] = "TPAT";
constexpr uint32_t kTilePatchRowBytes = 6;
constexpr uint32_t kMostTilePatchRows = 64 * 77;  // every map with a list, each at its longest

bool TakeMapTilePatches(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t count = 0;
    if (!CheckCounted(f, kTilePatchMagic, kTilePatchRowBytes, kMostTilePatchRows, &count, problem)) return false;
    std::vector<uint16_t> rows(5 * static_cast<size_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = f.data + 8 + kTilePatchRowBytes * i;
        const uint16_t row[5] = {static_cast<uint16_t>(Le16(r)), r[2], r[3], r[4], r[5]};
        std::copy(std::begin(row), std::end(row), rows.begin() + 5 * static_cast<std::ptrdiff_t>(i));
    }
    if (NFldSetMapTilePatches(rows.data(), static_cast<int>(count)) != 1)
        return Fail(problem, "a row names a map without such writes, a layer other than 1-3, a place off the map or "
                             "too many writes for one map");
    return true;
}

// ---- sprite_tile_sources.bin -------------------------------------------------------------------
// "TSRC", a 32-bit row count (at most 165), then rows of 4 bytes: sheet (0-164), ROM bank
// (0x80-0xFF), offset (16 bits, a multiple of 32) of the sheet's tile graphics. One row a
// sheet; sheets without a row keep what the program carries.
constexpr char kTileSourceMagic[] = "TSRC";

bool TakeSpriteTileSources(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t count = 0;
    if (!CheckCounted(f, kTileSourceMagic, 4, kSpriteTileSheetCount, &count, problem)) return false;
    std::vector<SpriteTileSource> rows;
    std::set<uint32_t> sheets;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = f.data + 8 + 4 * i;
        if (!sheets.insert(r[0]).second) return Fail(problem, "sheet " + std::to_string(r[0]) + " has two rows");
        rows.push_back({r[0], r[1], static_cast<uint16_t>(Le16(r + 2))});
    }
    if (NFldRegisterSpriteTileSources(rows.data(), static_cast<int>(count)) != 1)
        return Fail(problem, "a row names a sheet past 164, a bank below 0x80 or an offset that is no multiple of 32");
    return true;
}

// ---- pose_tiles.bin --------------------------------------------------------------------------
// "PTIL", a 32-bit row count (at most 64), then rows of 14 bytes: pose (0-63), 0, then six
// 16-bit byte offsets (multiples of 32) of the pose's tiles from the sheet's tile source:
// upper-left top, upper-right top, upper-left bottom, upper-right bottom, lower-left,
// lower-right. One row a pose; poses without a row keep what the program carries.
constexpr char kPoseTileMagic[] = "PTIL";
constexpr uint32_t kPoseTileRowBytes = 14;

bool TakePoseTiles(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    uint32_t count = 0;
    if (!CheckCounted(f, kPoseTileMagic, kPoseTileRowBytes, kPoseTileCount, &count, problem)) return false;
    std::vector<PoseTiles> rows;
    std::set<uint32_t> poses;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = f.data + 8 + kPoseTileRowBytes * i;
        if (r[1] != 0) return Fail(problem, "row " + std::to_string(i) + " has a byte other than 0 after its pose");
        if (!poses.insert(r[0]).second) return Fail(problem, "pose " + std::to_string(r[0]) + " has two rows");
        PoseTiles row{r[0], {}};
        for (int k = 0; k < 6; ++k) row.offsets[k] = static_cast<uint16_t>(Le16(r + 2 + 2 * k));
        rows.push_back(row);
    }
    if (NFldRegisterPoseTiles(rows.data(), static_cast<int>(count)) != 1)
        return Fail(problem, "a row names a pose past 63 or an offset that is no multiple of 32");
    return true;
}

// ---- palette_programs.bin ----------------------------------------------------------------------
// The palette program table as the program held it: 172 records of eleven 32-bit words, 7568
// bytes. A record: map (0 ends the table; the records after it are not read), the first
// twelve bytes of the type-2 palette command it answers as the command is pushed (type byte
// 2 at +4, three bytes the command's packing leaves unread, a, b, c at +8, +9, +10, an
// unread byte, d and e at +12, +13, two unread bytes), a word not read, kind (-1 to 8), and
// the parameters p1-p5.
constexpr uint32_t kPaletteProgramRecords = 172;
constexpr uint32_t kPaletteProgramBytes = 44;
constexpr uint32_t kPaletteProgramFileBytes = kPaletteProgramRecords * kPaletteProgramBytes;
constexpr uint8_t kProgramCommandType = 2;
constexpr int32_t kLastFieldMap = 511;

bool TakePalettePrograms(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    if (f.size != kPaletteProgramFileBytes)
        return Fail(problem, "it holds " + Bytes(f.size) + ", not " + Bytes(kPaletteProgramFileBytes) +
                                 " (172 records of 44 bytes)");
    std::vector<PaletteProgram> programs;
    for (uint32_t i = 0; i < kPaletteProgramRecords; ++i) {
        const uint8_t* r = f.data + kPaletteProgramBytes * i;
        const int32_t map = LeS32(r);
        if (map == 0) break;
        const std::string which = "record " + std::to_string(i);
        if (map < 0 || map > kLastFieldMap) return Fail(problem, which + " names map " + std::to_string(map));
        if (r[4] != kProgramCommandType) return Fail(problem, which + " answers a command of type " + std::to_string(r[4]));
        const int32_t kind = LeS32(r + 20);
        // The renderer runs kinds 2 to 8; -1 and 0 are records that do nothing.
        if (kind < -1 || kind > 8) return Fail(problem, which + " has kind " + std::to_string(kind));
        programs.push_back({map, r[8], r[9], r[10], r[12], r[13], kind, LeS32(r + 24), LeS32(r + 28), LeS32(r + 32),
                            LeS32(r + 36), LeS32(r + 40)});
    }
    const int count = static_cast<int>(programs.size());
    if (GfxRegisterPaletteProgramTable(programs.data(), count) != count)
        return Fail(problem, "the palette effects took fewer records than it holds");
    return true;
}

// ---- sprite_groups.bin -------------------------------------------------------------------------
// "SGRP", then three 32-bit counts: groups G (1-128), parts P, tile records T; then G group
// rows, P part rows and T tile rows, nothing after (16 + 16 G + 16 P + 8 T bytes).
//   group (16 bytes): origin y (signed 32 bits), first part, part count, first tile record,
//                     tile record count (16 bits each), sprite list (8 bits: 0-3, above 3
//                     list 1 half-transparent), three 0 bytes; its parts and tile records
//                     are runs inside the part and tile rows.
//   part (16 bytes):  dx, dy (signed 16 bits), width, height, attributes 0, 1 and 2 (16 bits
//                     each), then 16 bits of 0.
//   tile (8 bytes):   source, destination (16 bits each), size in 32-byte units, run
//                     count, mode (255 fills), stride.
// Group g is the group of kind g that the battle's animation scripts start.
constexpr char kSpriteGroupMagic[] = "SGRP";
constexpr uint32_t kMostSpriteGroups = 128;  // the kind is seven bits of the start's A
constexpr uint32_t kGroupRowBytes = 16;
constexpr uint32_t kPartRowBytes = 16;
constexpr uint32_t kTileRowBytes = 8;

// The parsed table, which the sprite conversion keeps by reference for the run.
struct SpriteGroupStore {
    std::vector<EmuSpriteGroupPart> parts;
    std::vector<EmuObjTileRecord> tiles;
    std::vector<EmuSpriteGroup> groups;
};
std::unique_ptr<SpriteGroupStore>& RegisteredSpriteGroups() {
    static std::unique_ptr<SpriteGroupStore> store;
    return store;
}

bool AllZero(const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

bool TakeSpriteGroups(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& f = files[0];
    if (f.size < 16) return Fail(problem, "it holds " + Bytes(f.size) + ", less than its 16-byte head");
    if (std::memcmp(f.data, kSpriteGroupMagic, 4) != 0) return Fail(problem, "it does not begin with \"SGRP\"");
    const uint32_t groups = Le32(f.data + 4), parts = Le32(f.data + 8), tiles = Le32(f.data + 12);
    if (groups == 0 || groups > kMostSpriteGroups)
        return Fail(problem, "its head counts " + std::to_string(groups) + " groups, not 1 to 128");
    const uint64_t want = 16 + uint64_t{kGroupRowBytes} * groups + uint64_t{kPartRowBytes} * parts +
                          uint64_t{kTileRowBytes} * tiles;
    if (f.size != want) return Fail(problem, "it holds " + Bytes(f.size) + " where its head's rows take " + Bytes(want));

    auto store = std::make_unique<SpriteGroupStore>();
    const uint8_t* partRows = f.data + 16 + kGroupRowBytes * groups;
    const uint8_t* tileRows = partRows + uint64_t{kPartRowBytes} * parts;
    for (uint32_t i = 0; i < parts; ++i) {
        const uint8_t* r = partRows + kPartRowBytes * i;
        if (!AllZero(r + 14, 2)) return Fail(problem, "part " + std::to_string(i) + " does not end with 0");
        store->parts.push_back({static_cast<int16_t>(Le16(r)), static_cast<int16_t>(Le16(r + 2)),
                                static_cast<uint16_t>(Le16(r + 4)), static_cast<uint16_t>(Le16(r + 6)),
                                static_cast<uint16_t>(Le16(r + 8)), static_cast<uint16_t>(Le16(r + 10)),
                                static_cast<uint16_t>(Le16(r + 12))});
    }
    for (uint32_t i = 0; i < tiles; ++i) {
        const uint8_t* r = tileRows + kTileRowBytes * i;
        store->tiles.push_back({static_cast<uint16_t>(Le16(r)), static_cast<uint16_t>(Le16(r + 2)), r[4], r[5], r[6], r[7]});
    }
    for (uint32_t g = 0; g < groups; ++g) {
        const uint8_t* r = f.data + 16 + kGroupRowBytes * g;
        const std::string which = "group " + std::to_string(g);
        const uint32_t firstPart = Le16(r + 4), partCount = Le16(r + 6);
        const uint32_t firstTile = Le16(r + 8), tileCount = Le16(r + 10);
        if (firstPart + partCount > parts) return Fail(problem, which + "'s parts run past the part rows");
        if (firstTile + tileCount > tiles) return Fail(problem, which + "'s tile records run past the tile rows");
        if (!AllZero(r + 13, 3)) return Fail(problem, which + " does not end with three 0 bytes");
        store->groups.push_back({partCount ? store->parts.data() + firstPart : nullptr, partCount, r[12], LeS32(r),
                                 tileCount ? store->tiles.data() + firstTile : nullptr, tileCount});
    }
    // The conversion lets go of the old table before the old storage goes.
    EmuSetSpriteGroupTable(store->groups.data(), groups);
    RegisteredSpriteGroups() = std::move(store);
    return true;
}

const AppProgramEntry kFieldEntries[] = {
    {{"extra_triggers.bin"}, false, TakeExtraTriggers},
    {{"tile_animation_frames.bin"}, false, TakeTileAnimationFrames},
    {{"map_tile_patches.bin"}, false, TakeMapTilePatches},
    {{"sprite_tile_sources.bin"}, false, TakeSpriteTileSources},
    {{"pose_tiles.bin"}, false, TakePoseTiles},
    {{"palette_programs.bin"}, false, TakePalettePrograms},
    {{"sprite_groups.bin"}, false, TakeSpriteGroups},
};

}  // namespace

const AppProgramGroup kAppProgramField = {"the field, map, object and palette tables", kFieldEntries,
                                          std::size(kFieldEntries)};
