// The sketch drawer ("BattleOtherSketch"): a copy of the targeted monster's picture shown
// beside the acting party member, fading in corner by corner, holding, and fading out.
#pragma once

struct SketchState {
    int count;
    int state;  // 0 waiting for a target, 1 showing, 2 done
    int slot, imageNumber;
    int mirrored;
    int x, y;
    int alpha[4];  // bottom-left, bottom-right, top-left, top-right
};
const SketchState& GfxGetSketchState();

extern "C" {
void GfxResetSketch();
// index: the lowest set bit of the 12-bit target mask.
void GfxSetSketchTarget(int index);
void GfxSketchUpdate();
void GfxSketchDraw(int priority);
// Registers "BattleOtherSketch" with the battle drawer registry (priority 3).
int GfxRegisterSketchDrawer();
}
