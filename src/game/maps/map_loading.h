// Map loading: the services the field frame uses.
#pragma once

extern "C" {
// Recomputes this frame's layer scroll values from the camera and the port's scroll
// shadows; translated, no arguments.
void MapSetLayerScrollRegisters();
}
