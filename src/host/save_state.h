// The save staging state that game code and the machine start use.
#pragma once

#include <cstdint>

extern "C" {
void AppResetSaveState();
void AppLoadLastSlotInfo();
int SaveGetLoadState();
}
