// The battle flow as the field starts it.
#pragma once

#include <cstdint>

// The event-battle marker BtlEventBattleFlag, which the battle actions read, lives with
// the field entry that clears it.
#include "native/field_mode.h"

extern "C" {
// Runs one battle with the formation in 0x020011E0; returns when it has ended.
void BtlRunBattle();
}
