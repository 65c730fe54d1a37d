// The staff-roll credit font screen (screen-table row 221) as the ending drives it.
#pragma once

#include "ui/ui_flb_base.h"

class cUiFlbStaffrollFont : public cUiFlbBase {
public:
    // Scene 0 to 6 becomes current and starts from its first item.
    void StartScene(int scene);
    // Screen offset (1, 1) and black text: the shadow of another copy.
    void Reset();
};
