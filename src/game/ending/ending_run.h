// The ending as the event commands start it.
#pragma once

extern "C" {
// Runs the ending sequence for the ending number in 0x02000201; returns when it is over.
void EndRunEnding();
}

extern "C" {
// The grassland floor of the ending for a world-map scene: the ending's display set-up,
// screen mode 17, the perspective floor with "Graphic/Ending/EndGrassland.png" switched
// on, and the ending's floor-release flag set.
void EndSetupGrasslandFloor();
}
