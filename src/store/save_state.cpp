/*
 * Defines the staging hook table and forwards two plain functions to the hooks in it.
 */
#include "store/save_state.h"

constinit SaveStagingHooks SaveStaging;

namespace {
const HookList kSaveStagingHooks{SaveStaging, SaveStaging.reset, SaveStaging.loadLastSlotInfo};
}  // namespace

void SaveResetStaging() { SaveStaging.reset(); }

void SaveLoadLastSlotInfo() { SaveStaging.loadLastSlotInfo(); }
