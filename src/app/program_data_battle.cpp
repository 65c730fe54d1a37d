// The program data files of battle effects and the menus' tables: their layouts and readers.
//
// Files in obb/program/ (tools/program_battle_writer.py writes them all from a
// description):
//
//   magic_effects.bin, summon_effects.bin   the two effect tables: 406 magic rows and 35
//       summon rows of 15 bytes, back to back, no header (6090 and 525 bytes). Row bytes
//       0-13 go to work RAM when the row is started, byte 14 is its layer bits.
//   weapon_effects.bin   the weapon layout records: 15 "new_weapon", 93 "weapon" and 35
//       "attack2" records of 8 bytes, one table after the other in that order (1144 bytes).
//   shop_titles.bin   the shop menu's title table: 5 entries of 12 bytes, the first 16-bit
//       word of each the message id of the title of shop kinds 1 to 5 (60 bytes).
//   equipment_row_labels.bin   (our layout) "EQRL", a 32-bit count (6), then that many
//       16-bit message ids: the labels of the six equipment rows (20 bytes).
//   title_graphics.bin   (our layout) "TTLG", a 32-bit count (8), that many 32-bit byte
//       lengths, then the resources back to back in the same order: set A's tile sets 0 and
//       1, set A's palettes 0 and 1, set B's tile set, the cursor's tile set, palette and
//       sprite frames. Each is an unpacked handheld-format resource; a length of 0 leaves
//       that resource out.
//
// Every number is little-endian. A table whose size the game fixes is taken at exactly that
// size; our layouts are taken when the file is exactly as long as its header says, so a
// file cut anywhere is refused.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/program_data.h"
#include "game/battle_display/battle_effects.h"
#include "menus/menu_string.h"
#include "menus/program_data_folder.h"
#include "menus/shop_menu.h"
#include "menus/title_logo.h"

namespace {

constexpr auto Le16 = AppProgramLe16;
constexpr auto Le32 = AppProgramLe32;

// A file of exactly `size` bytes, or the reason it is not.
bool ExactSize(const char* file, const AppProgramBytes& bytes, uint64_t size, const char* what, std::string* problem) {
    if (bytes.size == size) return true;
    *problem = std::string(file) + " holds " + std::to_string(bytes.size) + " bytes, not the " + std::to_string(size) +
               " of " + what;
    return false;
}

// ---- effect tables --------------------------------------------------------------------

bool TakeEffectTables(const AppProgramBytes* files, std::string* problem) {
    const uint64_t magic = kBFxMagicEffectRows * kBFxEffectRowBytes;
    const uint64_t summon = kBFxSummonEffectRows * kBFxEffectRowBytes;
    if (!ExactSize("magic_effects.bin", files[0], magic, "406 rows of 15", problem) ||
        !ExactSize("summon_effects.bin", files[1], summon, "35 rows of 15", problem))
        return false;
    if (!BFxSetEffectTableData(files[0].data, files[0].size, files[1].data, files[1].size))
        return *problem = "the effect tables were not taken", false;
    return true;
}

// ---- weapon layout records ------------------------------------------------------------

bool TakeWeaponRecords(const AppProgramBytes* files, std::string* problem) {
    if (!ExactSize("weapon_effects.bin", files[0], kBFxWeaponEffectRecords * kBFxWeaponEffectRecordBytes,
                   "143 records of 8", problem))
        return false;
    if (!BFxSetWeaponEffectTables(files[0].data, files[0].size))
        return *problem = "the weapon layout records were not taken", false;
    return true;
}

// ---- shop titles ----------------------------------------------------------------------

bool TakeShopTitles(const AppProgramBytes* files, std::string* problem) {
    if (!ExactSize("shop_titles.bin", files[0], cShopMenu::kTitleEntries * cShopMenu::kTitleEntryBytes,
                   "5 entries of 12", problem))
        return false;
    if (MenuSetShopTitleTable(files[0].data, cShopMenu::kTitleEntries) != 1)
        return *problem = "the shop titles were not taken", false;
    return true;
}

// ---- layouts of ours: magic, count, exact size ---------------------------------------

constexpr uint32_t kOurHeaderBytes = 8;

// The count of a file of ours whose header carries `magic` and the count `expected`;
// false with the reason otherwise.
bool OurHeader(const char* file, const AppProgramBytes& bytes, const char* magic, uint32_t expected,
               std::string* problem) {
    if (bytes.size < kOurHeaderBytes)
        return *problem = std::string(file) + " is shorter than its 8-byte header", false;
    if (std::memcmp(bytes.data, magic, 4) != 0)
        return *problem = std::string(file) + " does not begin with \"" + magic + "\"", false;
    const uint32_t count = Le32(bytes.data + 4);
    if (count != expected)
        return *problem = std::string(file) + " counts " + std::to_string(count) + " entries, not " +
                          std::to_string(expected),
               false;
    return true;
}

// equipment_row_labels.bin: "EQRL", count 6, six 16-bit message ids.
constexpr int kEquipmentRows = 6;

bool TakeEquipmentRowLabels(const AppProgramBytes* files, std::string* problem) {
    const char* file = "equipment_row_labels.bin";
    const AppProgramBytes& b = files[0];
    if (!OurHeader(file, b, "EQRL", kEquipmentRows, problem) ||
        !ExactSize(file, b, kOurHeaderBytes + 2 * kEquipmentRows, "its header and 6 labels", problem))
        return false;
    uint16_t ids[kEquipmentRows];
    for (int i = 0; i < kEquipmentRows; ++i) ids[i] = static_cast<uint16_t>(Le16(b.data + kOurHeaderBytes + 2 * i));
    if (!MenuSetEquipmentRowLabels(ids, kEquipmentRows))
        return *problem = "the equipment row labels were not taken", false;
    return true;
}

// title_graphics.bin: "TTLG", count 8, eight lengths, then the resources. Each resource is
// checked as the menus check a resource of its kind (the kind its name ends in).
constexpr uint32_t kTitleResources = 8;
constexpr const char* kTitleResourceNames[kTitleResources] = {
    "title_set_a_tiles0",   "title_set_a_tiles1", "title_set_a_palette0", "title_set_a_palette1",
    "title_set_b_tiles",    "title_cursor_tiles", "title_cursor_palette", "title_cursor_frames",
};

bool TakeTitleGraphics(const AppProgramBytes* files, std::string* problem) {
    const char* file = "title_graphics.bin";
    const AppProgramBytes& b = files[0];
    if (!OurHeader(file, b, "TTLG", kTitleResources, problem)) return false;
    const uint64_t table = kOurHeaderBytes + 4 * kTitleResources;
    if (b.size < table) return *problem = std::string(file) + " is shorter than its table of 8 lengths", false;
    uint64_t total = table;
    for (uint32_t i = 0; i < kTitleResources; ++i) total += Le32(b.data + kOurHeaderBytes + 4 * i);
    if (!ExactSize(file, b, total, "its header and the resources its lengths give", problem)) return false;

    MenuTitleResource resources[kTitleResources];
    uint64_t at = table;
    for (uint32_t i = 0; i < kTitleResources; ++i) {
        const uint32_t length = Le32(b.data + kOurHeaderBytes + 4 * i);
        if (length == 0) continue;
        const uint8_t* data = b.data + at;
        at += length;
        // The title uses its resources as they stand, so they are stored unpacked (a first
        // byte 0x1n marks a packed one).
        std::string why;
        const bool packed = (data[0] & 0xF0) == 0x10;
        if (packed) why = "it is packed";
        if (packed || !MenuCheckProgramData(kTitleResourceNames[i], data, length, &why)) {
            *problem = std::string(file) + ": " + kTitleResourceNames[i] + " cannot be used (" + why + ")";
            return false;
        }
        resources[i] = {data, length};
    }
    MenuTitleGraphics graphics;
    graphics.setATiles[0] = resources[0];
    graphics.setATiles[1] = resources[1];
    graphics.setAPalettes[0] = resources[2];
    graphics.setAPalettes[1] = resources[3];
    graphics.setBTiles = resources[4];
    graphics.cursorTiles = resources[5];
    graphics.cursorPalette = resources[6];
    graphics.cursorFrames = resources[7];
    if (!MenuSetTitleGraphics(&graphics)) return *problem = "there is no storage for the title graphics", false;
    return true;
}

constexpr AppProgramEntry kEntries[] = {
    {{"magic_effects.bin", "summon_effects.bin"}, false, TakeEffectTables},
    {{"weapon_effects.bin"}, false, TakeWeaponRecords},
    {{"shop_titles.bin"}, false, TakeShopTitles},
    {{"equipment_row_labels.bin"}, false, TakeEquipmentRowLabels},
    {{"title_graphics.bin"}, false, TakeTitleGraphics},
};

}  // namespace

const AppProgramGroup kAppProgramBattle = {"the battle effects and the menus' tables", kEntries,
                                           sizeof kEntries / sizeof kEntries[0]};
