// The battle command manager as the host reaches it.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
// The manager's per-frame update (once every full host frame).
void BCmdUpdate();
// Non-zero while the interface holds the battle paused.
int BCmdIsPaused();
// Sets the pause flag; with update also opens (pause) or closes (resume) the battle
// pause screen.
void BCmdSetPaused(int pause, int update);
}

// The handles of the screens that UiPauseScreens leaves running (kept with
// BCmdAddPauseExclusion and BCmdRemovePauseExclusion); null when there is no list.
std::vector<int32_t>* UiPauseExclusionList();
