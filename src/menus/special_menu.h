// The touch special (abilities) menu, as its abilities screen reaches it.
#pragma once

#include "screens/special_status_screens.h"

class cSpecialMenu : public cUiFlbFieldMenuSpecial::cTapListener {
public:
    // Whether the entry at a list index can be used now.
    bool CanUseEntry(int index);
    // The entry at a list index was chosen.
    void OnMagicDecide(int index);
};
