// The battle-entry swirl.
#pragma once

#include <cstdint>

extern "C" {
uint8_t GfxIsBattleSwirlActive();
void GfxDrawBattleSwirl();
}
