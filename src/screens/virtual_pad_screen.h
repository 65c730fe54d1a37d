// Screen 35 ("UI_COMMON_FIELD_VITUALPAD"): the on-screen virtual pad.
#pragma once

#include <cstdint>

#include "ui/ui_flb_base.h"

class cUiFlbFieldVirtualPad : public cUiFlbBase {
public:
    // 0 hides every part of the pad, 1 shows the parts of the selected pad style.
    void SetMode(int mode);
    // 1 while its parts are shown.
    int32_t GetMode();
};
