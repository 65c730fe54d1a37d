// The item screen of the item menu and the widgets it carries, as the item menu's texts
// reach them: the item list, the item information panel and the two character
// selections with their four panels each.
#pragma once

#include "ui/common_list.h"
#include "ui/tap_screen.h"

class cBaseTexture;

// The list of item-like rows (a row per list index).
class cUiFlbCommonItem : public cUiFlbCommonListBase {
public:
    void SetRowItemName(int n, const char* label);
    void SetRowNumber(int n, int value);
    void SetRowNormal(int n);
    void SetRowDisabled(int n);
    void SetAllRowsNormal();
};

// The detail view of one item.
class cUiFlbCommonItemInfo : public cUiFlbBase {
public:
    void Reset();
    void SetHeadingMode(int mode);
    void SetNumber(int n, int value);
    void SetSignedNumber(int n, int value);
    void SetNumberNone(int n);
    void SetUserName(int n, const char* text);
    void SetAttribute(int row, int element, int value);
    void SetMagic(const char* label, int rate);
    void SetMagicVisible(bool on);
    void SetResistLabel(int n, bool flag);
    void SetDescription(int messageId);
    // Number n (0-8), user n (0-13), attribute row and element; out of range: none.
    void SetVisible(int number, int user, int row, int element, bool on);
};

// One character panel of a character selection.
class cUiFlbCommonCharaSelectStatus : public cUiFlbTapBase {
public:
    void SetName(const char* text);
    void SetHp(int value, int maximum);
    void SetMaxHp(int value);
    void SetMp(int value, int maximum);
    void SetMaxMp(int value);
    void SetMpVisible(bool on);
    void SetDisabled(int state);
    void SetStatusIcon(int slot, cBaseTexture* picture);
    void SetStatusIconVisible(int slot, bool on);
};

class cUiFlbCommonCharaSelect : public cUiFlbTapBase {
public:
    cUiFlbCommonCharaSelectStatus* Panel(int i) const;  // 0-3, null otherwise
};

class cUiFlbFieldMenuItem : public cUiFlbTapBase {
public:
    cUiFlbCommonItem* ItemList() const;
    cUiFlbCommonItemInfo* ItemInfo() const;
    // 0 the left selection (A), 1 the right one (B).
    cUiFlbCommonCharaSelect* CharaSelect(int which) const;
};
