// The New layout's grid orders and command templates.
#include "battle_ui/parts/char_menu_grid.h"

#include "battle_ui/parts/battle_views.h"

namespace {

// Turns list entries into button positions of a grid of eight and back, and picks the command a
// template shows for an entry. BCmdGridPosition first compacts the entry if asked, then looks it
// up in a table chosen by mode and mirror; BCmdGridEntry looks the other way. The mirrored target
// row swaps back onto itself, so one target table serves both directions, while the command order
// needs its own inverse: a change to kCommandOrder must be matched in kCommandInverse.
constexpr int kTargetOrder[2][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 0, 7, 6, 5, 4}};
constexpr int kCommandOrder[2][8] = {{0, 4, 1, 5, 3, 6, 2, 7}, {3, 7, 2, 6, 0, 5, 1, 4}};
constexpr int kCommandInverse[2][8] = {{0, 2, 6, 4, 1, 3, 5, 7}, {4, 6, 2, 0, 7, 5, 3, 1}};
// The second command of characters 0-11; the rest of every template is shared.
constexpr int kOwnCommand[12] = {3, 5, 7, 8, 9, 10, 11, 12, 14, 15, 19, 17};

int Mirror(int layoutSetting) { return layoutSetting == 1 ? 0 : 1; }
bool UsesTargetOrder(int mode) { return mode == 1 || mode == 2; }

// Present targets before the entry; all present ones when the entry is not present.
template <class Present>
int CountPresent(int entry, int count, Present present) {
    // With only targets 0 and 2 present, entry 2 yields 1; absent entry 1 yields 2, the full
    // count.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!present(i)) continue;
        if (i == entry) return n;
        ++n;
    }
    return n;
}

int Compact(int entry, int mode) {
    switch (mode) {
        case 1: return CountPresent(entry, 4, [](int s) { return BCmdIsPartyTargetable(s, true); });
        case 2: return CountPresent(entry, 6, [](int m) { return BCmdIsMonsterTargetable(m); });
        case 3: return CountPresent(entry, 4, [](int s) { return BCmdIsFallenTarget(s); });
        default: return entry;
    }
}

}  // namespace

int BCmdGridPosition(int entry, bool compact, int mode, int layoutSetting) {
    if (entry < 0 || entry > 7) return 0;
    const int n = compact ? Compact(entry, mode) : entry;
    const int m = Mirror(layoutSetting);
    // Mode 1 with slot 1 absent compacts entry 2 to 1, which stands at position 1 under setting 1
    // and at 2 mirrored.
    return UsesTargetOrder(mode) ? kTargetOrder[m][n] : kCommandOrder[m][n];
}

int BCmdGridEntry(int position, int mode, int layoutSetting) {
    if (position < 0 || position > 7) return 0;
    const int m = Mirror(layoutSetting);
    return UsesTargetOrder(mode) ? kTargetOrder[m][position] : kCommandInverse[m][position];
}

int BCmdMemberPosition(int layoutSetting) { return layoutSetting == 1 ? 7 : 4; }

int BCmdTemplateCommand(int character, int entry, bool graphic18) {
    if (character < 0 || character > 11 || entry < 0 || entry > 7) return 255;
    static constexpr int kShared[8] = {0, -1, 2, 1, 21, 20, 30, kBCmdMemberCommand};
    // The -1 in kShared is never read, as entry 1 takes the character's own command.
    int command = entry == 1 ? kOwnCommand[character] : kShared[entry];
    if (entry == 0 && character == 11) command = 16;
    return command == 3 && graphic18 ? 4 : command;
}
