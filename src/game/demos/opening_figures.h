// The opening's three armour figures: six animated pieces each, a task per figure that
// moves its y anchor up the snow field, and one bob that all three share. Task bodies
// follow the demo task contract (X = slot, A = 2 x state; carry set = alive).
#pragma once

#include <cstdint>

// The tags of the figures' tasks.
inline constexpr uint16_t kDemoFigurePartTag = 0xF16A;
inline constexpr uint16_t kDemoFigureRiseTag = 0xF16B;
inline constexpr uint16_t kDemoFigureBobTag = 0xF16C;

// The slot offsets of the figures' third pieces, where the opening sprite layer draws
// each figure's picture; the spawner lands there on an empty group 2.
inline constexpr uint32_t kDemoFigureSlots[3] = {68, 80, 92};

extern "C" {
// A = figure 0-2: its six piece tasks in group 2, from the piece records at ROM 0xE5:0523.
void DemoSpawnOpeningFigure();
void DemoOpeningFigurePartTask();
// DemoTaskFade: high byte the figure, low byte the moving frames; DemoTaskCounter the
// delay; DemoTaskVelY the 8.8 speed. Ends after delay + 1 + moving + 1 calls.
void DemoOpeningRiseTask();
// The figure offset Y from the bob script at ROM 0xE5:053B, its first record for 8 frames.
void DemoOpeningBobTask();
}
