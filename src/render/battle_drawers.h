// The battle drawer registry as the host uses it.
#pragma once

extern "C" {
// 1 while the battle drawers are on.
int GfxIsBattleDrawActive();
// The battle part of the frame draw.
void GfxDrawBattleLayers(int draw);
// Per-frame update of the battle drawers (host frame).
void GfxUpdateBattleDrawers();
}
