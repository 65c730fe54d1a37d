// The sky-island cinematic: layout screen 269 plays while the emulated picture shows the
// continent in mode 7 under a view that zooms and drifts, with two palette rows fading in
// and one of them glowing. The entry is DemoRunSkyIsland (demos.h). Translated routines.
#pragma once

#include <cstdint>

// The tags of the cinematic's tasks.
inline constexpr uint16_t kDemoContinentDriftTag = 0xD21F;
inline constexpr uint16_t kDemoContinentGlowTag = 0x6107;

extern "C" {
// The cinematic's scene step: X = 2 x the scene state; advances or ends the cinematic by
// writing the scene state.
void DemoSkyIslandScene();
// Sprites, mode 7 and the mode-7 flip of the scene.
void DemoSetupSkyIslandVideo();
// The view's centre, matrix and layer-1 scroll to their start.
void DemoInitContinentView();
// The view's centre and matrix to the port's mode-7 view.
void DemoSendContinentView();

// The continent's tiles to the mode-7 pixels and its map to the mode-7 map.
void DemoLoadSkyIslandGraphics();
// The tile numbers of map rows 0-31 cleared, then the 32 x 10 scene map at rows 0-9.
void DemoBuildContinentMap();
// Row 0 a sixteenth of the way to white on its 33rd run, then every 32 runs.
void DemoContinentGlowTask();
// The zoom every frame and the layer-1 scroll every 8 frames.
void DemoContinentDriftTask();
// Matrix A and D up by 1 in state 3, by 2 in state 4, else by 1 on even frame counters.
void DemoAdvanceContinentZoom();
}
