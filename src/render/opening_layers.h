// Opening layers: the snow scene, the sprite layer and the credits.
#pragma once

extern "C" {
void GfxDrawOpeningTown();       // snow scene layer 5
void GfxDrawOpeningSnowBack();   // snow scene layer 4
void GfxDrawOpeningSprites();
void GfxDrawOpeningSnowFront();  // snow scene layers 0, 1, 2, 3
// Draws the credits; nothing without the credits instance.
void GfxDrawOpeningCredits();
// The credits instance and its four lines (each does nothing without the instance):
// create when there is none; set line `index` from a label index (byIndex) or a message
// id (answers 0 without the instance, else 1); drop the four messages; start a slide in
// or out; advance the strips of a slide one frame; delete the instance.
void GfxCreateOpeningCredits();
int GfxSetOpeningCreditsLine(int index, int byIndex, int id);
void GfxClearOpeningCredits();
void GfxOpeningCreditsSlideIn();
void GfxOpeningCreditsSlideOut();
void GfxStepOpeningCredits();
void GfxDestroyOpeningCredits();
// One frame of the opening sprite layer / snow scene, when they exist (host frame).
void GfxUpdateOpeningSprites();
void GfxUpdateOpeningSnow();
// While enabled, a released touch or button presses the emulated A key (host frame).
void GfxApplyTapToAdvance();
}
