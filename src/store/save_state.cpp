#include "store/save_state.h"

SaveStagingHooks SaveStaging = {};

void SaveResetStaging() {
    if (SaveStaging.reset != nullptr) SaveStaging.reset();
}

void SaveLoadLastSlotInfo() {
    if (SaveStaging.loadLastSlotInfo != nullptr) SaveStaging.loadLastSlotInfo();
}
