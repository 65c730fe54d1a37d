// The item menus' texts: the rows of the inventory and rare-item lists, the help line,
// the detail view of an item and the two character panels of the touch item menu; and,
// for the handheld-style item menu, the wager summary, the rows that scroll into view
// and the command bar.
#pragma once

#include <cstdint>

#include "menus/menu_string.h"

class cBaseTexture;
class cUiFlbFieldMenuItem;
struct MenuParamNode;

inline constexpr int kMenuRareListSize = 32;
inline constexpr int kMenuRareFlags = 30;
inline constexpr int kMenuStatusIcons = 7;

class cMenuStringItem : public cMenuStringUse {
public:
    // Loads the seven status icons.
    cMenuStringItem();

    void SetScreen(cUiFlbFieldMenuItem* screen) { screen_ = screen; }
    cUiFlbFieldMenuItem* Screen() const { return screen_; }
    // 0: the right panel shows the status icons, otherwise the left one.
    void SetPanelSide(int side) { panelSide_ = static_cast<uint8_t>(side); }
    int PanelSide() const { return panelSide_; }

    // The rare items whose flag is set, in increasing order.
    void BuildRareList();
    void FillRareRows(int count);
    void ShowRareList(int position, int count);
    void ShowRareHelp(int index);
    void ShowHelp(int position);
    void FillRows(bool wager, int firstRow, int rowCount);
    void FillRange(bool wager, int firstIndex, int count);
    void OpenList(int position, int firstRow);
    void OpenWagerList(int position, int firstRow);
    void FillRow(bool wager, int position, int rowIndex);
    void ShowDetail(int position);
    // One party position, or all four for 4.
    void DrawPartyStatus(int position);
    void DrawPartyNames();
    // Handheld style: the colosseum summary (opponent -1: a character).
    void DrawWagerSummary(int memberPosition, int opponent, int item, int prize);
    void FillScrollRows(bool wager, int row, int direction);
    // The node's header text and the labels of its first `childCount` children into a
    // 32 x 4 tile canvas; then the drawer goes back to the menu's canvas.
    void DrawCommandBar(const MenuParamNode* node, int childCount, uint8_t* canvas);

    const uint8_t* RareList() const { return rareList_; }
    int RareRows() const { return rareRows_; }
    int RareCount() const { return rareCount_; }

    // Whether the touch item list shows a held item as usable.
    static bool LooksUsable(int item);

private:
    void DrawPanels(int position);

    uint8_t rareList_[kMenuRareListSize];
    int rareRows_ = 0;
    int rareCount_ = 0;
    uint8_t panelSide_ = 0;
    cUiFlbFieldMenuItem* screen_ = nullptr;
    cBaseTexture* icons_[kMenuStatusIcons] = {};
};
