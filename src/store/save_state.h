// The save staging steps of the machine's start. The game's save code does them and fills
// these hooks at the program's start (RegisterSaveHooks, game/save/save_packing.h).
#pragma once

#include <cstdint>

#include "common/hook.h"
#include "store/save_image.h"  // SaveGetLoadState

struct SaveStagingHooks {
    // Forgets the last slot, the quick-save state and the copies, clears the extension
    // blocks and renews a save image that is not this program's.
    Hook<void()> reset{"SaveStagingHooks.reset"};
    // The marker block's copy, and the last slot's info byte into the first extension block.
    Hook<void()> loadLastSlotInfo{"SaveStagingHooks.loadLastSlotInfo"};
};
extern SaveStagingHooks SaveStaging;

// The two steps through the hooks.
void SaveResetStaging();
void SaveLoadLastSlotInfo();
