#include "menus/menu_string_config.h"

#include "store/menu_game_data.h"

namespace {

constexpr int kWidth = 32;
constexpr int kMenuRows = 21;
constexpr int kLabelColour = 1;
constexpr int kNormalColour = 0;
constexpr int kDisabledColour = 2;
constexpr int kLeft = 0;
constexpr int kRight = 2;
constexpr int kEllipsis = 122;
constexpr int kSpeakerText = 6096;
// Healing, Attack, Effect.
constexpr int kMagicTypes[3] = {123, 124, 125};
constexpr uint8_t kMagicOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

}  // namespace

// The menu's name is the configuration title of the text table.
const MenuConfigTree kMenuConfigTree = {
    6,
    {
        {86, 178, 2, 64, 1, {87, 88}},
        {214, 181, 6, 20, 2, {90, 91, 92, 93, 94, 95}},
        {215, 183, 6, 20, 2, {90, 91, 92, 93, 94, 95}},
        {101, 185, 2, 64, 1, {102, 103}},
        {216, 188, 2, 64, 1, {105, 106}},
        {113, 191, 2, 64, 1, {72, 74}},
        {110, 194, 2, 64, 1, {111, 112}},
        {217, 197, 2, 64, 1, {105, 106}},
        {218, 200, 2, 64, 1, {219, 220}},
        {221, 203, 6, 20, 2, {90, 91, 92, 93, 94, 95}},
        {269, 204, 8, 14, 0, {90, 91, 92, 93, 94, 95, 96, 97}},
        {270, 205, 3, 0, 0, {129, 130, 131}},
        {271, 206, 3, 0, 0, {129, 130, 131}},
        {226, 207, 0, 0, 0, {}},
    },
};

int MenuConfigValueHelp(const MenuConfigTree& tree, int row, int value) {
    if (row < 0 || row >= kMenuConfigRows) return 0;
    const MenuConfigRowInfo& r = tree.rows[row];
    if (r.valueHelp == 1 && value >= 0 && value < r.valueCount) return r.help + 1 + value;
    if (r.valueHelp == 2) return r.help + 1;
    return r.help;
}

void cMenuStringConfig::UseCanvas(uint8_t* canvas, int rows) {
    drawer1_.SetCanvas(canvas, kWidth, rows);
    drawer2_.SetCanvas(canvas, kWidth, rows);
}

void cMenuStringConfig::BackToMenu() { UseCanvas(canvases_.menu, kMenuRows); }

void cMenuStringConfig::DrawTitle(const MenuConfigTree& tree, int row) {
    if (canvases_.titleBar == nullptr || row < 0 || row >= kMenuConfigRows) return;
    UseCanvas(canvases_.titleBar, 1);
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(kRight);
    drawer1_.DrawMessage(tree.title, 198, 0);
    drawer1_.SetAlignment(kLeft);
    drawer1_.SetColor(kNormalColour);
    drawer1_.DrawMessage(tree.rows[row].label, 16, 0);
    BackToMenu();
}

void cMenuStringConfig::DrawHelp(int textId) {
    if (canvases_.help == nullptr) return;
    UseCanvas(canvases_.help, 2);
    drawer1_.DrawMessage(textId, 8, 0);
    BackToMenu();
}

void cMenuStringConfig::DrawConfirmHint() {
    if (canvases_.confirmHint == nullptr) return;
    UseCanvas(canvases_.confirmHint, 1);
    drawer1_.DrawMessage(kConfirmText, 182, 1);
    BackToMenu();
}

void cMenuStringConfig::DrawBackHint() {
    if (canvases_.backHint == nullptr) return;
    UseCanvas(canvases_.backHint, 1);
    drawer1_.DrawMessage(kBackText, 182, 1);
    BackToMenu();
}

void cMenuStringConfig::DrawPage(const MenuConfigTree& tree, int page, const uint8_t* options) {
    if (canvases_.pages[page] == nullptr) return;
    UseCanvas(canvases_.pages[page], 15);
    const int first = page == 0 ? 0 : 9;
    const int last = page == 0 ? 7 : 13;
    for (int row = first; row <= last; ++row) {
        const int y = 32 + 9 * (row - first);
        if (y >= 160) break;
        const MenuConfigRowInfo& r = tree.rows[row];
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(r.label, 24, y);
        // Rows 11-13 show their label only.
        if (row > 10) continue;
        const int current = options != nullptr ? options[row] : -1;
        for (int v = 0; v < r.valueCount; ++v) {
            drawer1_.SetColor(v == current ? kNormalColour : kDisabledColour);
            drawer1_.DrawMessage(r.values[v], 120 + r.step * v, y);
        }
    }
    drawer1_.SetColor(kNormalColour);
    if (page == 1 && options != nullptr) DrawMagicOrder(options[kMenuOptMagicOrder]);
}

void cMenuStringConfig::DrawPages(const MenuConfigTree& tree, int row, const uint8_t* options) {
    DrawTitle(tree, row);
    if (row >= 0 && row < kMenuConfigRows) DrawHelp(tree.rows[row].help);
    DrawConfirmHint();
    DrawBackHint();
    DrawPage(tree, 0, options);
    DrawPage(tree, 1, options);
    BackToMenu();
}

void cMenuStringConfig::DrawRowEdit(const MenuConfigTree& tree, int row, int value, const uint8_t* options) {
    DrawTitle(tree, row);
    DrawHelp(MenuConfigValueHelp(tree, row, value));
    DrawConfirmHint();
    DrawBackHint();
    // The value under edit shows as the row's current one.
    uint8_t shown[kMenuOptionCount] = {};
    for (int i = 0; i < kMenuOptionCount && options != nullptr; ++i) shown[i] = options[i];
    if (row >= 0 && row <= 10) shown[row] = static_cast<uint8_t>(value);
    DrawPage(tree, 0, shown);
    DrawPage(tree, 1, shown);
    BackToMenu();
}

void cMenuStringConfig::DrawValueHelp(const MenuConfigTree& tree, int row, int value) {
    DrawHelp(MenuConfigValueHelp(tree, row, value));
    DrawConfirmHint();
    DrawBackHint();
}

void cMenuStringConfig::DrawRowHelp(const MenuConfigTree& tree, int row) {
    DrawTitle(tree, row);
    if (row >= 0 && row < kMenuConfigRows) DrawHelp(tree.rows[row].help);
    DrawConfirmHint();
    DrawBackHint();
}

void cMenuStringConfig::DrawMagicOrder(int order) {
    if (canvases_.magicOrder == nullptr || order < 0 || order > 5) return;
    UseCanvas(canvases_.magicOrder, 15);
    for (int i = 0; i < 3; ++i) {
        const int y = 12 + 10 * i;
        drawer1_.DrawNumber(i + 1, 120, y, 1, 0, 0);
        drawer1_.DrawMessage(kEllipsis, 136, y);
        drawer1_.DrawMessage(kMagicTypes[kMagicOrders[order][i]], 152, y);
    }
    BackToMenu();
}

void cMenuStringConfig::DrawComponents(const MenuConfigTree& tree, int row, uint16_t colour) {
    if (row < 0 || row >= kMenuConfigRows) return;
    BackToMenu();
    for (int i = 0; i < 3; ++i) {
        const int y = 48 + 24 * i;
        drawer1_.SetAlignment(kLeft);
        drawer1_.DrawMessage(tree.rows[row].values[i], 32, y);
        drawer1_.SetAlignment(kRight);
        drawer1_.DrawNumber(colour >> (5 * i) & 31, 48, y, 2, 0, 0);
    }
    drawer1_.SetAlignment(kLeft);
}

void cMenuStringConfig::DrawColourEditor(const MenuConfigTree& tree, int row, uint16_t colour, bool windowColours) {
    DrawTitle(tree, row);
    DrawComponents(tree, row, colour);
    if (windowColours) {
        drawer1_.DrawMessage(277, 192, 40);
        drawer1_.DrawMessage(223, 192, 62);
        drawer1_.DrawMessage(224, 192, 80);
    } else {
        drawer1_.DrawMessage(223, 192, 48);
        drawer1_.DrawMessage(224, 192, 72);
    }
    drawer1_.DrawMessage(222, 176, 105);
    DrawConfirmHint();
    DrawBackHint();
    if (row >= 0 && row < kMenuConfigRows) DrawHelp(tree.rows[row].help);
}

void cMenuStringConfig::DrawCommandSetup(const MenuConfigTree& tree, const uint16_t choices[3]) {
    DrawTitle(tree, 3);
    BackToMenu();
    for (int i = 0; i < 3 && choices != nullptr; ++i) drawer1_.DrawMessage(choices[i], 16 + 72 * i, 32);
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    uint8_t members[4];
    data->GetPartyMembers(members);
    for (int p = 0; p < 4; ++p) {
        if (members[p] == kMenuNoCharacter) continue;
        const int x = p % 2 == 0 ? 40 : 160;
        const int row = p / 2;
        DrawCharacterName(members[p], x, 54 + 56 * row);
        const uint8_t* record = data->Record(members[p]);
        for (int c = 0; c < 4 && record != nullptr; ++c) {
            const int command = record[22 + c];
            if (command == 255) continue;
            DrawCommand(members[p], command, true, x + 8, 66 + 8 * (c + 7 * row));
        }
    }
}

void cMenuStringConfig::DrawSpeaker() {
    drawer2_.SetAlignment(kRight);
    drawer2_.DrawMessage(kSpeakerText, 120, 10);
    drawer2_.SetAlignment(kLeft);
}

void cMenuStringConfig::DrawPrompt(int choice) {
    BackToMenu();
    DrawSpeaker();
    drawer1_.DrawMessage(219, 56, 60);
    drawer1_.DrawMessage(220, 56, 84);
    drawer1_.DrawMessage(268, 152, 40);
    drawer1_.DrawMessage(choice == 0 ? 266 : 267, 8, 128);
    drawer1_.DrawMessage(kConfirmText, 166, 129);
    drawer1_.DrawMessage(kBackText, 166, 145);
}

void cMenuStringConfig::DrawPromptHelp(int choice) {
    BackToMenu();
    DrawSpeaker();
    drawer1_.DrawMessage(choice == 0 ? 266 : 267, 8, 128);
}
