// Switches of the battle command interface that the battle reads.
#pragma once

extern "C" {
// 1 when the player's option selects the new battle command layout, else 0.
int UiIsNewBattleLayout();
}
