// The battle flow as the field starts it.
#pragma once

#include <cstdint>

extern "C" {
// Runs one battle with the formation in 0x020011E0; returns when it has ended.
void BtlRunBattle();
}

extern "C" {
// The event-battle marker: set to 1 by the event command that starts an event battle,
// cleared when the field mode is entered; battle actions read it.
extern uint8_t BtlEventBattleFlag;
}

extern "C" {
// Non-zero while the action being shown is a summon; the summon attack step reads it and
// clears it.
extern uint8_t SummonEffectFlag;
}
