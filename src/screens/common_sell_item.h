// The shop's sell list, as the item screen reaches it.
#pragma once

class cUiFlbCommonSellItem {
public:
    // The first inventory position holding an item, -1 when the inventory is empty.
    static int FirstSellable();
};
