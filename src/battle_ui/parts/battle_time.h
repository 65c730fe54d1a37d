// Screen 22 ("UI_COMMON_BATTLE_TIME"): the countdown shown in events and battles.
#pragma once

#include "ui/ui_mgr.h"

class cUiFlbBattleTime : public cUiFlbBase {
public:
    cUiFlbBattleTime();
    // The time text stays out of the drawing until it is asked for.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // -1 hides the time text; 1 shows it with the machine's countdown text
    // (EmuGetCountdownText); other values are only kept.
    void SetTimeVisible(int mode);

    int32_t mode = -1;
};
