// The world-destruction cinematic: layout screen 270 plays while the emulated picture fades
// three palette rows, drifts two sprites apart, starts one-shot sprites at random moments
// and places and lays a trail of ten. The entry is DemoRunWorldDestruction (demos.h).
// Translated routines.
#pragma once

#include <cstdint>

// The tags of the cinematic's tasks.
inline constexpr uint16_t kDemoDriftingSpriteTag = 0xD51F;
inline constexpr uint16_t kDemoOneShotTag = 0x0157;
inline constexpr uint16_t kDemoSpriteTrailTag = 0x7A11;
inline constexpr uint16_t kDemoTrailActorTag = 0x7A12;

extern "C" {
// The cinematic's scene step: X = 2 x the scene state; advances or ends the cinematic by
// writing the scene state.
void DemoWorldDestructionScene();
// Sprites, colour maths and the screen designations of the scene.
void DemoSetupWorldDestructionVideo();

// The background tiles and map and the sprite tiles, unpacked and sent to video memory.
void DemoLoadWorldDestructionGraphics();
// A = the sum of two chained table entries and the incoming carry (8 bits); the carry out
// is left in the flags, X = the first entry.
void DemoRandomSum();
// One draw in eight spawns a one-shot sprite at x 104-168, y 152-216.
void DemoMaybeSpawnScatteredSprite();
// One draw in 32 spawns a one-shot sprite at one of four places.
void DemoMaybeSpawnAnchoredSprite();
// Plays its script once: ends in the frame after it reaches its hold record.
void DemoOneShotSpriteTask();
// An actor every 16 frames at the next of ten places; after the tenth, palette row 12
// takes its final colours and the trail ends.
void DemoSpriteTrailTask();
// Waits its delay (DemoTaskCounter), moves while its life (DemoTaskFade) lasts, then stands.
void DemoDriftingSpriteTask();
}
