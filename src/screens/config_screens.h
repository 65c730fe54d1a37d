// The configuration screen of the configuration menu, as the configuration widget
// reaches it.
#pragma once

#include "ui/list_screen.h"

class cUiFlbFieldMenuConfig : public cUiFlbListBase {
public:
    // Shows the help line of option 0-63 (the group's label set only when it changes);
    // answers the first option of the group, -1 above 63.
    int ShowHelpForOption(int option);
};
