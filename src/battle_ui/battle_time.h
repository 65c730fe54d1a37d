// Screen 22 ("UI_COMMON_BATTLE_TIME"): the countdown shown in events and battles.
#pragma once

#include "ui/ui_mgr.h"

class cUiFlbBattleTime : public cUiFlbBase {
public:
    // -1 hides the time text; 1 shows it with the machine's countdown text
    // (EmuGetCountdownText).
    void SetTimeVisible(int mode);
};
