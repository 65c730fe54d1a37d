// The port's progress tables: album conditions, navigation hints and the messages that
// mark progress.
//
// The rows are program data of the original game. The rows known here are filled in;
// every other row is present with its structure and reads as empty (an album row with
// no codes, a hint without a label, which the hint scan skips), so the look-ups keep
// their bounds and answers until the program's tables are registered
// (EmuSetAlbumConditionTable, EmuSetNavigationHintTable, EmuSetMessageProgressTable).
#include <array>

#include "bridges/ui_bridges.h"

namespace {

constexpr std::array<EmuAlbumRow, kEmuAlbumRowCount> MakeAlbumRows() {
    std::array<EmuAlbumRow, kEmuAlbumRowCount> rows{};
    for (EmuAlbumRow& r : rows) r = EmuAlbumRow{nullptr, {0, 0, 0, 0}};
    rows[0] = EmuAlbumRow{"DL_A00000", {0x02E0, 0x02F0, 0x010B, 0x01E3}};
    rows[440] = EmuAlbumRow{"EVT_STATUES", {0x0072, 0x0073, 0x0074, 0}};
    return rows;
}

constexpr int32_t kAlbumRow(int row) { return row; }
constexpr int32_t kNegated(uint32_t code) { return static_cast<int32_t>(code | 0x80000000u); }

constexpr std::array<EmuNavigationHint, kEmuNavigationHintCount> MakeNavigationHints() {
    std::array<EmuNavigationHint, kEmuNavigationHintCount> rows{};
    for (EmuNavigationHint& h : rows)
        h = EmuNavigationHint{nullptr, kEmuNoCondition, kEmuNoCondition, kEmuNoCondition, 0, 0};
    rows[0] = EmuNavigationHint{"navi_mes001", 0x8083, kAlbumRow(3), kEmuNoCondition, 0, 0};
    rows[129] = EmuNavigationHint{"navi_mes119", kAlbumRow(440), kEmuNoCondition, kNegated(0x80B0), 0, 0};
    // The last row carries no label.
    return rows;
}

}  // namespace

const std::array<EmuAlbumRow, kEmuAlbumRowCount> kEmuAlbumRows = MakeAlbumRows();
const std::array<EmuNavigationHint, kEmuNavigationHintCount> kEmuNavigationHints = MakeNavigationHints();

// Pairs {message id, port progress flag}, ended by -1.
const EmuMessageProgress kEmuMessageProgress[] = {
    {25, 0x8001},
    {-1, -1},
};
