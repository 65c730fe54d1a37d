// The save staging state that game code and the machine start use.
#pragma once

#include <cstdint>

#include "store/save_image.h"  // SaveGetLoadState

extern "C" {
void AppResetSaveState();
void AppLoadLastSlotInfo();
}
