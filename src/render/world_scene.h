// The world map's 3-D scene: what the frame draw, the screen-mode setter and the
// world-map code call. All of them act on the one static scene (render/world3d_scene.h).
#pragma once

extern "C" {
// 1 while the scene's own mode (not the screen mode) is a 3-D mode: 2-5, 11, 13-15.
int GfxIsWorld3dMode();
// The scene's per-frame update ending with its first render pass.
void GfxDrawWorld3dScene();
// The late pass of landmarks near the player; 1 when it drew.
int GfxDrawWorld3dFlagged();

// Every new screen-mode value: the scene's mode, the frame rate (30 a second in modes 3
// and 4, else 60), touch queues cleared, virtual-pad flag 0.
void GfxSetWorld3dMode(int mode);
// After the world map returns: everything released, no mode, 60 frames a second.
void GfxLeaveWorld3d();
// Before the world map runs: colour effects reset, no mode.
void GfxResetWorld3d();
// The camera's target (the scene becomes ready).
void GfxWorld3dSetTarget(float x, float y, float z);
// The same; in modes 4 and 5 the distance and the fog range follow the height h.
void GfxWorld3dSetTargetAndHeight(float x, float y, float z, float h);
void GfxWorld3dSetCameraAngles(float x, float y, float z);
// Distance x 0.95, not below 5.
void GfxWorld3dZoomStep();
// Added once to the pitch by the next GfxWorld3dSetCameraAngles.
void GfxWorld3dSetPitchOffset(float x);
// The screen pair of a world point (either output may be null).
void GfxWorld3dProjectPoint(float x, float y, float z, float* sx, float* sy);
void GfxWorld3dSetSkyScroll(unsigned a);
// The sinking castle.
void GfxWorldCastleSink();
void GfxWorldCastleRise();
void GfxWorldCastleSetMoving();
void GfxWorldCastleSetProgress(unsigned a);
}
