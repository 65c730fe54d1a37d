// How many commands one slot may run in one step before the step is taken as runaway.
#pragma once

#include <cstdint>

namespace anim_player {

// Real scripts run a few dozen commands between two frame bytes; a step that runs this many
// has lost its way (a loop that never reaches a frame byte, a jump into data) and would
// otherwise hold the battle forever.
inline constexpr uint32_t kStepCommandBudget = 4096;

// Reports a slot stopped for running past the budget: the slot offset and the script address
// (bank and 16-bit address) at which it was stopped.
void ReportRunawayStep(uint32_t slot, uint32_t bank, uint32_t address);

}  // namespace anim_player
