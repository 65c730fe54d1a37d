// The special menu drawn the handheld way: what other handheld menus use of its texts.
#pragma once

#include "menus/menu_string.h"

class cMenuStringSpecialHh : public cMenuStringUse {
public:
    // The party members' summaries of the target screen, `count` panels.
    void DrawTargetPanels(int count);
};
