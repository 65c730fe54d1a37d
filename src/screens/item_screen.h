// The item screen of the item menu and the widgets it carries, as the item menu's texts
// reach them: the item list, the item information panel and the two character
// selections with their four panels each.
#pragma once

#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "ui/tap_screen.h"

class cUiFlbFieldMenuItem : public cUiFlbTapBase {
public:
    cUiFlbCommonItem* ItemList() const;
    cUiFlbCommonItemInfo* ItemInfo() const;
    // 0 the left selection (A), 1 the right one (B).
    cUiFlbCommonCharaSelect* CharaSelect(int which) const;
};
