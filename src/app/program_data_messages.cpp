// The program data files of message texts and the UI bridges' tables: their layouts and readers.
//
// The message files keep the layout of the message text block and its tables:
//   mes_block.bin       the text block as the message manager reads it (header, font-size
//                       ranges, offset table, texts); its header carries the block size, so
//                       a cut block never matches it;
//   mes_labels.bin      8838 NUL-terminated labels, nothing after the last;
//   mes_game_ids.bin    exactly 2369 pairs {int16 text id, int16 label index}, little-endian,
//                       ascending by id;
//   mes_menu_ids.bin    exactly 2664 such pairs (a table has no count of its own: its size
//                       is its count, so any other size is a cut or a foreign file);
//   mes_overrides.bin   (may be absent) uint32 count, then count entries of 1040 bytes.
//
// The bridges' tables have fields but no bytes of their own; ours, all little-endian, each
// a 4-byte magic, a uint32 row count and exactly that many rows:
//   album_conditions.bin  "ALBM", 441 rows of 24 bytes: the label (16 bytes, NUL-padded,
//                         empty for none), four uint16 condition codes;
//   navigation_hints.bin  "NAVH", 131 rows of 32 bytes: the message label (16 bytes,
//                         NUL-padded, empty for a row not used), int32 start, end and gate
//                         conditions (-1 none), uint16 place x and y on the navigation map;
//   message_progress.bin  "MPRG", 158 pairs of 8 bytes: int32 message id, int32 progress
//                         flag; the last pair's id is -1.
// A label field holds printable ASCII up to its first NUL, which it must have.
// tools/mes_writer.py and tools/program_messages_writer.py write them.
#include <cstring>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "bridges/ui_bridges.h"
#include "ui/mes_data.h"

namespace {

constexpr uint32_t kGameIdPairs = 2369;
constexpr uint32_t kMenuIdPairs = 2664;
constexpr uint32_t kLabelField = 16;
constexpr uint32_t kAlbumRowBytes = kLabelField + 4 * 2;
constexpr uint32_t kHintRowBytes = kLabelField + 3 * 4 + 2 * 2;
constexpr uint32_t kProgressPairBytes = 8;

constexpr auto Le16 = AppProgramLe16;
constexpr auto Le32 = AppProgramLe32;
int32_t LeS32(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }

bool Fail(std::string* problem, const std::string& why) {
    *problem = why;
    return false;
}

// ---- the message files ------------------------------------------------------------------------

bool TakeMessages(const AppProgramBytes* files, std::string* problem) {
    const AppProgramBytes& block = files[0];
    const AppProgramBytes& labels = files[1];
    const AppProgramBytes& gameIds = files[2];
    const AppProgramBytes& menuIds = files[3];
    const AppProgramBytes& overrides = files[4];
    // An empty block would read as "no data" and clear the texts.
    if (block.size == 0) return Fail(problem, "mes_block.bin is empty");
    if (labels.size == 0) return Fail(problem, "mes_labels.bin is empty");
    if (gameIds.size != 4 * kGameIdPairs)
        return Fail(problem, "mes_game_ids.bin holds " + std::to_string(gameIds.size) + " bytes, not the " +
                                 std::to_string(kGameIdPairs) + " id pairs");
    if (menuIds.size != 4 * kMenuIdPairs)
        return Fail(problem, "mes_menu_ids.bin holds " + std::to_string(menuIds.size) + " bytes, not the " +
                                 std::to_string(kMenuIdPairs) + " id pairs");
    const char* why = "";
    const int result = UiMesRegisterData(block.data, block.size, labels.data, labels.size, gameIds.data, gameIds.size,
                                         menuIds.data, menuIds.size, overrides.data, overrides.size, &why);
    if (result == 0) return true;
    // The reason of an id table names the table itself.
    const char* file = result == kUiMesDataBadBlock      ? "mes_block.bin: "
                       : result == kUiMesDataBadLabels   ? "mes_labels.bin: "
                       : result == kUiMesDataBadOverrides ? "mes_overrides.bin: "
                                                          : "";
    return Fail(problem, std::string(file) + why);
}

// ---- our tables: magic, count, rows -----------------------------------------------------------

// The rows of a table file of ours: null (with the problem) unless the file is the magic,
// `count` and exactly `count` rows of `rowBytes`.
const uint8_t* Rows(const AppProgramBytes& file, const char* name, const char magic[4], uint32_t count,
                    uint32_t rowBytes, std::string* problem) {
    const std::string what(name);
    if (file.size < 8 || std::memcmp(file.data, magic, 4) != 0) {
        Fail(problem, what + " does not begin with \"" + std::string(magic, 4) + "\"");
        return nullptr;
    }
    const uint32_t rows = Le32(file.data + 4);
    if (rows != count) {
        Fail(problem, what + " holds " + std::to_string(rows) + " rows, not " + std::to_string(count));
        return nullptr;
    }
    if (file.size != 8 + uint64_t{count} * rowBytes) {
        Fail(problem, what + " is " + std::to_string(file.size) + " bytes, not the " +
                          std::to_string(8 + uint64_t{count} * rowBytes) + " its rows take");
        return nullptr;
    }
    return file.data + 8;
}

// A label field: false when it has no NUL or holds anything but printable ASCII before it.
bool ReadLabel(const uint8_t* field, std::string* out) {
    const void* end = std::memchr(field, 0, kLabelField);
    if (end == nullptr) return false;
    out->assign(reinterpret_cast<const char*>(field), static_cast<const char*>(end));
    for (char c : *out)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// The album rows the bridges read; they keep pointers into these (labels included), so
// the rows of a taken file replace these only once the bridges took them.
struct AlbumStore {
    std::vector<std::string> labels;
    std::vector<EmuAlbumRow> rows;
};
AlbumStore g_album;

bool TakeAlbumConditions(const AppProgramBytes* files, std::string* problem) {
    const uint8_t* rows = Rows(files[0], "album_conditions.bin", "ALBM", kEmuAlbumRowCount, kAlbumRowBytes, problem);
    if (rows == nullptr) return false;
    AlbumStore next;
    next.labels.resize(kEmuAlbumRowCount);
    next.rows.resize(kEmuAlbumRowCount);
    for (int r = 0; r < kEmuAlbumRowCount; ++r) {
        const uint8_t* row = rows + size_t(r) * kAlbumRowBytes;
        if (!ReadLabel(row, &next.labels[size_t(r)]))
            return Fail(problem, "album_conditions.bin: the label of row " + std::to_string(r) + " is damaged");
        EmuAlbumRow& out = next.rows[size_t(r)];
        out.label = next.labels[size_t(r)].empty() ? nullptr : next.labels[size_t(r)].c_str();
        for (int c = 0; c < 4; ++c) out.codes[c] = Le16(row + kLabelField + 2 * c);
    }
    if (EmuSetAlbumConditionTable(next.rows.data(), kEmuAlbumRowCount) == 0)
        return Fail(problem, "album_conditions.bin: a code names no flag or a known row differs (see above)");
    g_album = std::move(next);  // the strings and rows keep their places: the vectors' storage moves whole
    return true;
}

bool TakeNavigationHints(const AppProgramBytes* files, std::string* problem) {
    const uint8_t* rows =
        Rows(files[0], "navigation_hints.bin", "NAVH", kEmuNavigationHintCount, kHintRowBytes, problem);
    if (rows == nullptr) return false;
    std::vector<std::string> labels(kEmuNavigationHintCount);
    std::vector<EmuNavigationHint> hints(kEmuNavigationHintCount);
    for (int r = 0; r < kEmuNavigationHintCount; ++r) {
        const uint8_t* row = rows + size_t(r) * kHintRowBytes;
        if (!ReadLabel(row, &labels[size_t(r)]))
            return Fail(problem, "navigation_hints.bin: the label of row " + std::to_string(r) + " is damaged");
        EmuNavigationHint& h = hints[size_t(r)];
        h.label = labels[size_t(r)].empty() ? nullptr : labels[size_t(r)].c_str();
        h.start = LeS32(row + kLabelField);
        h.end = LeS32(row + kLabelField + 4);
        h.gate = LeS32(row + kLabelField + 8);
        h.placeX = Le16(row + kLabelField + 12);
        h.placeY = Le16(row + kLabelField + 14);
    }
    if (EmuSetNavigationHintTable(hints.data(), kEmuNavigationHintCount) == 0)
        return Fail(problem, "navigation_hints.bin: a condition names nothing or a known row differs (see above)");
    return true;
}

bool TakeMessageProgress(const AppProgramBytes* files, std::string* problem) {
    const uint8_t* rows =
        Rows(files[0], "message_progress.bin", "MPRG", kEmuMessageProgressCount, kProgressPairBytes, problem);
    if (rows == nullptr) return false;
    std::vector<EmuMessageProgress> pairs(kEmuMessageProgressCount);
    for (int i = 0; i < kEmuMessageProgressCount; ++i) {
        pairs[size_t(i)].messageId = LeS32(rows + size_t(i) * kProgressPairBytes);
        pairs[size_t(i)].flag = LeS32(rows + size_t(i) * kProgressPairBytes + 4);
    }
    if (EmuSetMessageProgressTable(pairs.data(), kEmuMessageProgressCount) == 0)
        return Fail(problem, "message_progress.bin: a flag, the end or the known pair is wrong (see above)");
    return true;
}

// Every registration copies (the album's rows into g_album above): no file is kept.
const AppProgramEntry kEntries[] = {
    {{"mes_block.bin", "mes_labels.bin", "mes_game_ids.bin", "mes_menu_ids.bin", "?mes_overrides.bin"}, false,
     TakeMessages},
    {{"album_conditions.bin"}, false, TakeAlbumConditions},
    {{"navigation_hints.bin"}, false, TakeNavigationHints},
    {{"message_progress.bin"}, false, TakeMessageProgress},
};

}  // namespace

const AppProgramGroup kAppProgramMessages = {"the message texts and the UI bridges' tables", kEntries,
                                             sizeof kEntries / sizeof kEntries[0]};
