// The battle-entry swirl and the flash fade cues.
//
// When a battle starts on the field the game's own transition flashes the screen and
// then closes it. Over it the host draws a white frame that turns 45 degrees a drawn
// frame while its diamond-shaped hole shrinks to nothing, and turns certain steps of the
// game's flash into white fades of the host fade overlay.
#pragma once

#include <cstdint>

extern "C" {
// Active, step 0 (the transition calls it when its flash has faded out).
void GfxStartBattleSwirl();
// Inactive; the step is kept until the next start.
void GfxStopBattleSwirl();
uint8_t GfxIsBattleSwirlActive();
// One drawn frame of the swirl: the next step (at most 23), drawn rotated.
void GfxDrawBattleSwirl();
// The step drawn last (0 before the first draw after a start).
int GfxGetBattleSwirlStep();
// Called once a frame by the field's screen flash and the battle-entry transition; some
// combinations start or cancel white fades.
void GfxFadeCueA(int type, int level, int kind);
void GfxFadeCueB(int stage, int level, int count);
}
