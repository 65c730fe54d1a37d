// The configuration menus' string provider. The touch menu only carries one; the
// handheld-style menu draws all its texts through it: title bar, help line, the two
// option pages, the magic-order preview, the colour editor's values, the command setup
// page and the message-display prompt. Each text goes into its own tile canvas (32 tiles
// wide) and every operation leaves the drawers on the menu canvas.
#pragma once

#include <cstdint>

#include "menus/menu_string.h"

// One row of the handheld-style configuration menu's option tree.
struct MenuConfigRowInfo {
    uint16_t label;       // text id of the row label
    uint16_t help;        // text id of the row's help
    uint8_t valueCount;   // value labels (rows 11 and 12: colour components)
    uint8_t step;         // pixels between value labels
    uint8_t valueHelp;    // 0 none, 1 each value its own after the row's, 2 one for all values
    uint16_t values[8];   // text ids of the value labels
    uint16_t choices[3] = {};  // the command setup's three choices (the Command Settings row)
};

// The row whose "Shortcut" opens the command setup, and whose choices that page shows.
inline constexpr int kMenuConfigCommandRow = 3;

inline constexpr int kMenuConfigRows = 14;

// The option tree of the handheld-style configuration menu.
struct MenuConfigTree {
    uint16_t title;  // the menu's name
    MenuConfigRowInfo rows[kMenuConfigRows];
};
extern const MenuConfigTree kMenuConfigTree;

// The help text of a value of a row (the row's own help where its values have none).
int MenuConfigValueHelp(const MenuConfigTree& tree, int row, int value);

// The tile canvases the provider draws into; null canvases are skipped. Each canvas is
// cleared before it is drawn; the full-screen pages (command setup, colour editor, prompt)
// clear the menu canvas and the page strip.
struct MenuConfigCanvases {
    uint8_t* titleBar = nullptr;     // 32 x 1
    uint8_t* help = nullptr;         // 32 x 2
    uint8_t* confirmHint = nullptr;  // 32 x 1
    uint8_t* backHint = nullptr;     // 32 x 1
    uint8_t* pages[2] = {nullptr, nullptr};  // 32 x 15 each
    uint8_t* magicOrder = nullptr;   // 32 x 15
    uint8_t* menu = nullptr;         // 32 x 21
    // 32 x 27: where the drawn pages are laid out for the page slide (null: nowhere).
    // Page 1 lies in rows 0-14 and page 2 twelve rows lower, so that scrolling by 96
    // pixels brings it to where page 1 was: its rows 3-14 in rows 15-26, the magic-order
    // box (its rows 0-4) laid into its rows 10-14, below the option rows.
    uint8_t* pageStrip = nullptr;
};

// The text area of the handheld-style menu: 32 rows of 32 tiles (0x8000 bytes) from the
// start of a character block. The menu canvas is its first 21 rows and the page strip its
// first 27 (the two never show at once); the last five rows hold the canvases that stay in
// place while the pages slide, shown through a layer of their own: the title bar (row 27),
// the help area (28-29), the "Confirm" hint (30) and the "Back" hint (31).
struct MenuConfigTextArea {
    static constexpr uint32_t kRowBytes = 32 * 32;
    static constexpr int kRows = 32;
    static constexpr uint32_t kBytes = kRows * kRowBytes;
    static constexpr int kStripRows = 27;
    static constexpr int kTitleRow = 27, kHelpRow = 28, kConfirmRow = 30, kBackRow = 31;
    // Where each canvas lies on screen: the title bar on row 0, the help area on rows
    // 16-17 left of column 22, the hints on rows 16 and 18 from column 22 (their texts
    // start at x 182).
    static constexpr int kTitleScreenRow = 0, kHelpScreenRow = 16, kConfirmScreenRow = 16, kBackScreenRow = 18;
    static constexpr int kHintColumn = 22;

    // The canvases laid out in `area`, with the separate page and magic-order canvases.
    static MenuConfigCanvases Canvases(uint8_t* area, uint8_t* page1, uint8_t* page2, uint8_t* magicOrder);
};

class cMenuStringConfig : public cMenuStringUse {
public:
    static constexpr int kConfirmText = 213;
    static constexpr int kBackText = 225;

    void SetCanvases(const MenuConfigCanvases& canvases) { canvases_ = canvases; }
    // The upload of the whole text area (MenuConfigTextArea) to the character block, in
    // place of the menu canvas alone; Init first.
    void UploadTextArea(uint8_t* area, int characterBlock);

    void DrawTitle(const MenuConfigTree& tree, int row);
    void DrawHelp(int textId);
    void DrawConfirmHint();
    void DrawBackHint();
    // Both pages from the sixteen options, the title, the row's help and the hints.
    void DrawPages(const MenuConfigTree& tree, int row, const uint8_t* options);
    // The pages with `value` shown for the row, and that value's help.
    void DrawRowEdit(const MenuConfigTree& tree, int row, int value, const uint8_t* options);
    void DrawValueHelp(const MenuConfigTree& tree, int row, int value);
    void DrawRowHelp(const MenuConfigTree& tree, int row);
    // Order 0-5 of the three magic types.
    void DrawMagicOrder(int order);
    void DrawColourEditor(const MenuConfigTree& tree, int row, uint16_t colour, bool windowColours);
    void DrawComponents(const MenuConfigTree& tree, int row, uint16_t colour);
    // The row's three choices, and for each party member its name and its commands, each
    // after a marker glyph (the name 8 pixels right of it). The page has no help line and
    // no hints.
    void DrawCommandSetup(const MenuConfigTree& tree, int row);
    void DrawPrompt(int choice);
    void DrawPromptHelp(int choice);

private:
    void UseCanvas(uint8_t* canvas, int rows);
    void BackToMenu();
    void DrawPage(const MenuConfigTree& tree, int page, const uint8_t* options);
    void DrawSpeaker();
    // The drawn pages laid out in the page strip.
    void ShowPages();
    // The menu canvas and the page strip emptied for a full-screen page.
    void ClearScreen();

    MenuConfigCanvases canvases_;
};
