// Battle main loop and turns (declarations its neighbours use).
#pragma once

extern "C" {
// X = combatant (X + 1: its follow-up queue): removes and frees the head entry of the list.
void BtlDropActionQueueHead();
}
