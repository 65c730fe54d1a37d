// The world-destruction demo's flb screen (screen 270), opened over the demo's pictures.
#pragma once

extern "C" {
// Opens the screen once (nothing while it is open, or without a UI manager) at scale 1,
// its drawer sorting the primitives by depth.
void GfxOpenDestructionScreen();
// Closes it; nothing while it is closed.
void GfxCloseDestructionScreen();
}
