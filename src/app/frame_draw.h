// The frame draw: called once at the end of every host frame with the frame-skip
// verdict. It presents the previous image, sets the letterbox viewport, chooses what to
// draw by screen mode and runs every drawing pass in its fixed order; the passes
// themselves belong to the renderer and the layout framework.
//
// A drawn frame presents the previous image first and then draws the new one into the
// back buffer, so the new image becomes visible at the next drawn frame. A skipped
// frame (or any frame while the screen is frozen) presents nothing and leaves the back
// buffer alone.
#pragma once

#include <cstdint>

#include "store/run_state.h"

extern "C" {
// draw: 1 for a drawn frame, 0 for a skipped one.
void AppDrawFrame(int draw);
}

// The two orthographic projections and the two standard states of the frame draw.
// Each needs a current OpenGL context.
void AppSetSceneProjection();     // 0..480 x 320..0, near 0, far -255.1
void AppSetOverlayProjection();   // logical left..right x 320..0, near 0, far -255
void AppSetSceneState();
void AppSetOverlayState();
