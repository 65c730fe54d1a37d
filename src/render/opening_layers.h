// Opening layers: the snow scene, the sprite layer and the credits.
#pragma once

extern "C" {
void GfxDrawOpeningTown();       // snow scene layer 5
void GfxDrawOpeningSnowBack();   // snow scene layer 4
void GfxDrawOpeningSprites();
void GfxDrawOpeningSnowFront();  // snow scene layers 0, 1, 2, 3
// Draws the credits; nothing without the credits instance.
void GfxDrawOpeningCredits();
// One frame of the opening sprite layer / snow scene, when they exist (host frame).
void GfxUpdateOpeningSprites();
void GfxUpdateOpeningSnow();
// While enabled, a released touch or button presses the emulated A key (host frame).
void GfxApplyTapToAdvance();
}
