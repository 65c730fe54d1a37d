// The world-destruction cinematic.
#pragma once

extern "C" {
// The cinematic's scene step: X = 2 x the scene state; advances or ends the cinematic by
// writing the scene state.
void DemoWorldDestructionScene();
}
