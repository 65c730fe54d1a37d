// The touch item menu, as its item screen reaches it.
#pragma once

#include <cstdint>

#include "screens/item_screen.h"

class cItemMenu : public cUiFlbFieldMenuItem::cTapListener {
public:
    // A list index the pad cursor decided.
    void OnRowDecided(int index);
    // A list index the pad cursor stands on.
    void OnRowFocused(int index);

    uint8_t busy = 0;  // set while the detail view is shown
};
