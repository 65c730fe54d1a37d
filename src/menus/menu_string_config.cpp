/*
 * Draws the configuration menu's texts, each into its own tile canvas, and copies the finished
 * option pages into one strip for display. A draw step clears its canvas, points the drawers at it
 * and then returns them to the menu canvas, where the full-screen pages draw directly. Canvases()
 * cuts one text area so that the menu canvas and the page strip start at the same byte, so drawing
 * one overwrites the other. Colour and alignment live in the shared drawers: steps that change
 * them set them back, because the other steps draw with whatever they find.
 */
#include "menus/menu_string_config.h"

#include <cstring>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"

namespace {

constexpr int kWidth = 32;
constexpr int kMenuRows = 21;
constexpr int kLabelColour = 1;
constexpr int kNormalColour = 0;
constexpr int kDisabledColour = 2;
constexpr int kLeft = 0;
constexpr int kCentred = 2;
constexpr int kEllipsis = 122;
constexpr int kSpeakerText = 6096;
// The command setup marks each command of a member with a star: a plain list mark that
// neither the hand cursor nor the swap mark (both sprites) can be taken for.
constexpr int kCommandMarker = '*';
// Healing, Attack, Effect.
constexpr int kMagicTypes[3] = {123, 124, 125};
// One row per order, holding the kMagicTypes index for the first, second and third place. Order 3
// is {1, 0, 2}, so its lines show texts 124, 123, 125.
constexpr uint8_t kMagicOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
constexpr uint32_t kRowBytes = MenuConfigTextArea::kRowBytes;
constexpr int kPageRows = 15;
constexpr uint32_t kCharacterBlockBytes = 0x4000;

// Empties `columns` tiles from `column` in `rows` rows from `row` of a 32-tile-wide canvas.
void ClearTiles(uint8_t* canvas, int row, int rows, int column = 0, int columns = kWidth) {
    // Only null is checked; the caller must keep rows and columns inside the canvas. A tile takes
    // 32 bytes: row 6, column 4, 6 columns clears 192 bytes from offset 6 * 1024 + 128 = 6272.
    if (canvas == nullptr) return;
    for (int r = row; r < row + rows; ++r)
        std::memset(canvas + static_cast<uint32_t>(r) * kRowBytes + 32u * static_cast<uint32_t>(column), 0,
                    32u * static_cast<uint32_t>(columns));
}

}  // namespace

// The menu's name is the configuration title of the text table.
const MenuConfigTree kMenuConfigTree = {
    6,
    {
        {86, 178, 2, 64, 1, {87, 88}},
        {214, 181, 6, 20, 2, {90, 91, 92, 93, 94, 95}},
        {215, 183, 6, 20, 2, {90, 91, 92, 93, 94, 95}},
        // The command setup's choices: change the order, back to the defaults, done.
        {101, 185, 2, 64, 1, {102, 103}, {107, 108, 109}},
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

// Value helps follow the row's own help id. Row 0 (help 178, kind 1) gives 180 for value 1; row 1
// (help 181, kind 2) gives 182 for every value. A kind 1 value out of range falls back to the
// row's help, a bad row gives 0.
int MenuConfigValueHelp(const MenuConfigTree& tree, int row, int value) {
    if (row < 0 || row >= kMenuConfigRows) return 0;
    const MenuConfigRowInfo& r = tree.rows[row];
    if (r.valueHelp == 1 && value >= 0 && value < r.valueCount) return r.help + 1 + value;
    if (r.valueHelp == 2) return r.help + 1;
    return r.help;
}

// With a null area the canvases cut from it stay null and their draw steps do nothing, while the
// separately passed page and magic-order canvases are still set.
MenuConfigCanvases MenuConfigTextArea::Canvases(uint8_t* area, uint8_t* page1, uint8_t* page2, uint8_t* magicOrder) {
    MenuConfigCanvases c;
    c.menu = area;
    c.pageStrip = area;
    c.pages[0] = page1;
    c.pages[1] = page2;
    c.magicOrder = magicOrder;
    if (area != nullptr) {
        c.titleBar = area + kTitleRow * kRowBytes;
        c.help = area + kHelpRow * kRowBytes;
        c.confirmHint = area + kConfirmRow * kRowBytes;
        c.backHint = area + kBackRow * kRowBytes;
    }
    return c;
}

void cMenuStringConfig::UploadTextArea(uint8_t* area, int characterBlock) {
    // The copy runs through the BIOS copy with raw addresses: the area must be arena
    // storage. Character block 2 onwards holds the whole area; a later block cuts it.
    const uint32_t at = kCharacterBlockBytes * static_cast<uint32_t>(characterBlock & 3);
    // Block 2 starts at 0x8000 and leaves exactly the area's 0x8000 bytes. Block 3 leaves 0x4000,
    // so only rows 0-15 go up, without the title, help and hint rows.
    const uint32_t room = at < 0x10000 ? 0x10000 - at : 0;
    upload_.Set(EmuMemory::Vram() + at, area, room < MenuConfigTextArea::kBytes ? room : MenuConfigTextArea::kBytes);
}

// Must run after the pages and the magic order are drawn, since it copies their canvases as they
// are; later changes to them stay out of the strip until the next call.
void cMenuStringConfig::ShowPages() {
    uint8_t* strip = canvases_.pageStrip;
    if (strip == nullptr) return;
    ClearTiles(strip, 0, MenuConfigTextArea::kStripRows);
    // Page 2 twelve rows below page 1: the slide scrolls by 96 pixels. Only rows 3-14 of
    // page 2 are laid out (its first rows hold nothing), the magic-order box in its rows
    // 10-14.
    if (canvases_.pages[0] != nullptr) std::memcpy(strip, canvases_.pages[0], kPageRows * kRowBytes);
    if (canvases_.pages[1] != nullptr) std::memcpy(strip + 15 * kRowBytes, canvases_.pages[1] + 3 * kRowBytes, 12 * kRowBytes);
    // Has to follow the page 2 copy, which covers the same strip rows 22-26. Page 2's last option
    // row starts at y 68, above the box's first row at y 80, so no label is lost.
    if (canvases_.magicOrder != nullptr) std::memcpy(strip + 22 * kRowBytes, canvases_.magicOrder, 5 * kRowBytes);
}

void cMenuStringConfig::ClearScreen() {
    ClearTiles(canvases_.menu, 0, kMenuRows);
    ClearTiles(canvases_.pageStrip, 0, MenuConfigTextArea::kStripRows);
}

// Only the 8-pixel and 12-pixel drawers are redirected; drawer3_ keeps its canvas.
void cMenuStringConfig::UseCanvas(uint8_t* canvas, int rows) {
    drawer1_.SetCanvas(canvas, kWidth, rows);
    drawer2_.SetCanvas(canvas, kWidth, rows);
}

void cMenuStringConfig::BackToMenu() { UseCanvas(canvases_.menu, kMenuRows); }

// Leaves drawer1_ left-aligned in the normal colour, which DrawHelp and the hints rely on, as they
// set neither. A bad row keeps the old title bar.
void cMenuStringConfig::DrawTitle(const MenuConfigTree& tree, int row) {
    if (canvases_.titleBar == nullptr || row < 0 || row >= kMenuConfigRows) return;
    ClearTiles(canvases_.titleBar, 0, 1);
    UseCanvas(canvases_.titleBar, 1);
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(kCentred);
    drawer1_.DrawMessage(tree.title, 198, 0);
    drawer1_.SetAlignment(kLeft);
    drawer1_.SetColor(kNormalColour);
    drawer1_.DrawMessage(tree.rows[row].label, 16, 0);
    BackToMenu();
}

void cMenuStringConfig::DrawHelp(int textId) {
    if (canvases_.help == nullptr) return;
    ClearTiles(canvases_.help, 0, 2);
    UseCanvas(canvases_.help, 2);
    drawer1_.DrawMessage(textId, 8, 0);
    BackToMenu();
}

void cMenuStringConfig::DrawConfirmHint() {
    if (canvases_.confirmHint == nullptr) return;
    ClearTiles(canvases_.confirmHint, 0, 1);
    UseCanvas(canvases_.confirmHint, 1);
    drawer1_.DrawMessage(kConfirmText, 182, 1);
    BackToMenu();
}

void cMenuStringConfig::DrawBackHint() {
    if (canvases_.backHint == nullptr) return;
    ClearTiles(canvases_.backHint, 0, 1);
    UseCanvas(canvases_.backHint, 1);
    drawer1_.DrawMessage(kBackText, 182, 1);
    BackToMenu();
}

// The page must be 0 or 1, as it indexes the canvases unchecked. Drawing ends in the page canvas
// only; ShowPages brings it into the strip.
void cMenuStringConfig::DrawPage(const MenuConfigTree& tree, int page, const uint8_t* options) {
    if (canvases_.pages[page] == nullptr) return;
    ClearTiles(canvases_.pages[page], 0, kPageRows);
    UseCanvas(canvases_.pages[page], kPageRows);
    // Page 1 takes rows 0-7 and page 2 rows 9-13; row 8 is drawn on neither. Lines are 9 pixels
    // apart, so page 1 ends with row 7 at y 32 + 63 = 95.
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
        // Without options, -1 matches no value and all of them are drawn in the disabled colour.
        const int current = options != nullptr ? options[row] : -1;
        for (int v = 0; v < r.valueCount; ++v) {
            drawer1_.SetColor(v == current ? kNormalColour : kDisabledColour);
            drawer1_.DrawMessage(r.values[v], 120 + r.step * v, y);
        }
    }
    // The last value drawn may have left the disabled colour set, and DrawMagicOrder does not
    // choose one itself.
    drawer1_.SetColor(kNormalColour);
    if (page == 1 && options != nullptr) DrawMagicOrder(options[kMenuOptMagicOrder]);
}

// With canvases from Canvases(), the title, help and hints lie in rows 27-31, below the 27 rows
// ShowPages clears, so drawing them first is fine.
void cMenuStringConfig::DrawPages(const MenuConfigTree& tree, int row, const uint8_t* options) {
    DrawTitle(tree, row);
    if (row >= 0 && row < kMenuConfigRows) DrawHelp(tree.rows[row].help);
    DrawConfirmHint();
    DrawBackHint();
    DrawPage(tree, 0, options);
    DrawPage(tree, 1, options);
    ShowPages();
    BackToMenu();
}

// Works on a copy of the options, so the caller's settings do not change while a value is being
// tried.
void cMenuStringConfig::DrawRowEdit(const MenuConfigTree& tree, int row, int value, const uint8_t* options) {
    DrawTitle(tree, row);
    DrawHelp(MenuConfigValueHelp(tree, row, value));
    DrawConfirmHint();
    DrawBackHint();
    // The value under edit shows as the row's current one.
    uint8_t shown[kMenuOptionCount] = {};
    // Null options leave the copy at zero, so here each row shows its value 0 as current, unlike
    // DrawPages, which then highlights none.
    for (int i = 0; i < kMenuOptionCount && options != nullptr; ++i) shown[i] = options[i];
    if (row >= 0 && row <= 10) shown[row] = static_cast<uint8_t>(value);
    DrawPage(tree, 0, shown);
    DrawPage(tree, 1, shown);
    ShowPages();
    BackToMenu();
}

// Leaves the title and pages as they are; the highlighted value moves only with DrawRowEdit.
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

// An order outside 0-5 keeps the previous preview. The lines lie at y 12, 22 and 32, so the text
// ends within tile rows 1-4 and fits the five rows ShowPages copies.
void cMenuStringConfig::DrawMagicOrder(int order) {
    if (canvases_.magicOrder == nullptr || order < 0 || order > 5) return;
    ClearTiles(canvases_.magicOrder, 0, kPageRows);
    UseCanvas(canvases_.magicOrder, kPageRows);
    for (int i = 0; i < 3; ++i) {
        const int y = 12 + 10 * i;
        drawer1_.DrawNumber(i + 1, 120, y, 1, 0, 0);
        drawer1_.DrawMessage(kEllipsis, 136, y);
        drawer1_.DrawMessage(kMagicTypes[kMagicOrders[order][i]], 152, y);
    }
    BackToMenu();
}

// Redraws just the three component lines, so a changed number needs no full page. Each component
// is five bits, lowest first: colour 0x1234 shows 20, 17 and 4. The labels come from the row's
// first three values, which rows 11 and 12 fill with the component names.
void cMenuStringConfig::DrawComponents(const MenuConfigTree& tree, int row, uint16_t colour) {
    if (row < 0 || row >= kMenuConfigRows) return;
    BackToMenu();
    for (int i = 0; i < 3; ++i) {
        const int y = 48 + 24 * i;
        // The label and its number (x 32-79) redrawn on an empty line.
        ClearTiles(canvases_.menu, y / 8, 1, 4, 6);
        drawer1_.SetAlignment(kLeft);
        drawer1_.DrawMessage(tree.rows[row].values[i], 32, y);
        // The number pads itself to its two places; the alignment does not move it.
        drawer1_.DrawNumber(colour >> (5 * i) & 31, 48, y, 2, 0, 0);
    }
}

// The screen is cleared first because the strip's pages share the menu canvas's tiles. DrawTitle
// then sets the colour and alignment that the texts below use.
void cMenuStringConfig::DrawColourEditor(const MenuConfigTree& tree, int row, uint16_t colour, bool windowColours) {
    ClearScreen();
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

void cMenuStringConfig::DrawCommandSetup(const MenuConfigTree& tree, int row) {
    if (row < 0 || row >= kMenuConfigRows) return;
    ClearScreen();
    DrawTitle(tree, row);
    // The members' commands run down to the last rows: no help line, no hints.
    ClearTiles(canvases_.help, 0, 2);
    ClearTiles(canvases_.confirmHint, 0, 1);
    ClearTiles(canvases_.backHint, 0, 1);
    BackToMenu();
    // Up to three choices at x 16, 88 and 160; id 0 marks an unused place.
    for (int i = 0; i < 3; ++i)
        if (tree.rows[row].choices[i] != 0) drawer1_.DrawMessage(tree.rows[row].choices[i], 16 + 72 * i, 32);
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    uint8_t members[4];
    data->GetPartyMembers(members);
    for (int p = 0; p < 4; ++p) {
        if (members[p] == kMenuNoCharacter) continue;
        // Members fill a two by two grid: 0 and 1 side by side at y 54, 2 and 3 below them at y
        // 110.
        const int x = p % 2 == 0 ? 40 : 160;
        // Hides the parameter of the same name: inside this loop `row` is the grid row, 0 or 1.
        const int row = p / 2;
        DrawCharacterName(members[p], x, 54 + 56 * row);
        const uint8_t* record = data->Record(members[p]);
        for (int c = 0; c < 4 && record != nullptr; ++c) {
            // Bytes 22-25 of the record hold the four commands, 255 meaning none. A skipped
            // command leaves its line blank, as y follows c.
            const int command = record[22 + c];
            if (command == 255) continue;
            // Seven lines of 8 pixels equal the 56 between the names. The lowest line is 66 + 8 *
            // (3 + 7) = 146, inside the 168-pixel canvas.
            const int y = 66 + 8 * (c + 7 * row);
            drawer1_.DrawAsciiChar(kCommandMarker, x, y);
            DrawCommand(members[p], command, true, x + 8, y);
        }
    }
}

// Draws on whatever canvas is set, so callers run BackToMenu first.
void cMenuStringConfig::DrawSpeaker() {
    drawer2_.SetAlignment(kCentred);
    drawer2_.DrawMessage(kSpeakerText, 120, 10);
    drawer2_.SetAlignment(kLeft);
}

// The hints go straight onto the menu canvas here, at x 166, not into their own canvases.
void cMenuStringConfig::DrawPrompt(int choice) {
    ClearScreen();
    BackToMenu();
    DrawSpeaker();
    drawer1_.DrawMessage(219, 56, 60);
    drawer1_.DrawMessage(220, 56, 84);
    drawer1_.DrawMessage(268, 152, 40);
    drawer1_.DrawMessage(choice == 0 ? 266 : 267, 8, 128);
    drawer1_.DrawMessage(kConfirmText, 166, 129);
    drawer1_.DrawMessage(kBackText, 166, 145);
}

// Needs DrawPrompt to have run: the two choices, text 268 and the hints are not redrawn.
void cMenuStringConfig::DrawPromptHelp(int choice) {
    // The speaker's name (centred on x 120, the 12-pixel font) and the help (left of
    // the hints at x 166) on empty tiles.
    ClearTiles(canvases_.menu, 1, 2, 0, 15);
    // Rows 16-17 up to x 159 hold the help line at y 128; the clear stops short of the first hint.
    ClearTiles(canvases_.menu, 16, 2, 0, 20);
    BackToMenu();
    DrawSpeaker();
    drawer1_.DrawMessage(choice == 0 ? 266 : 267, 8, 128);
}
