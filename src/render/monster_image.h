// The large monster picture of slot 17.
#pragma once

// On: the picture mesh draws with texture environment add (set when a large monster
// picture is loaded for a battle).
extern bool g_monsterPictureAddMode;

extern "C" {
// State bits: 1 drawn at the bound sprite, 8 at BG1's priority, 64 at BG3's.
int GfxGetMonsterImageState();
void GfxSetMonsterImageLayer(int priority);
// "BeastDrawer": draws in state 8 or 64.
void GfxDrawMonsterImageHook(int priority);
// Draws in state 1 when `sprite` is the bound sprite.
void GfxDrawMonsterImageAtSprite(int sprite, int priority);
}
