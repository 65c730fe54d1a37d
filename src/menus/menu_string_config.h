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
};

inline constexpr int kMenuConfigRows = 14;

// The option tree of the handheld-style configuration menu.
struct MenuConfigTree {
    uint16_t title;  // the menu's name
    MenuConfigRowInfo rows[kMenuConfigRows];
};
extern const MenuConfigTree kMenuConfigTree;

// The help text of a value of a row (the row's own help where its values have none).
int MenuConfigValueHelp(const MenuConfigTree& tree, int row, int value);

// The tile canvases the provider draws into; null canvases are skipped.
struct MenuConfigCanvases {
    uint8_t* titleBar = nullptr;     // 32 x 1
    uint8_t* help = nullptr;         // 32 x 2
    uint8_t* confirmHint = nullptr;  // 32 x 1
    uint8_t* backHint = nullptr;     // 32 x 1
    uint8_t* pages[2] = {nullptr, nullptr};  // 32 x 15 each
    uint8_t* magicOrder = nullptr;   // 32 x 15
    uint8_t* menu = nullptr;         // 32 x 21
};

class cMenuStringConfig : public cMenuStringUse {
public:
    static constexpr int kConfirmText = 213;
    static constexpr int kBackText = 225;

    void SetCanvases(const MenuConfigCanvases& canvases) { canvases_ = canvases; }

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
    // The three choices, and for each party member its name and its commands (8 pixels
    // right of their marker column).
    void DrawCommandSetup(const MenuConfigTree& tree, const uint16_t choices[3]);
    void DrawPrompt(int choice);
    void DrawPromptHelp(int choice);

private:
    void UseCanvas(uint8_t* canvas, int rows);
    void BackToMenu();
    void DrawPage(const MenuConfigTree& tree, int page, const uint8_t* options);
    void DrawSpeaker();

    MenuConfigCanvases canvases_;
};
