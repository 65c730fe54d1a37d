// The opening's ambient tasks: the snowflake spawner, the snow field's scroll, the credits
// runner and the palette twinkle, with the random bytes of the snowflakes. Task bodies
// follow the demo task contract (X = slot, A = 2 x state; carry set = alive).
#pragma once

#include <cstdint>

// The tags of the opening's ambient tasks.
inline constexpr uint16_t kDemoSnowflakeTag = 0x5F0A;
inline constexpr uint16_t kDemoSnowSpawnTag = 0x5F0B;
inline constexpr uint16_t kDemoOpeningScrollTag = 0x5C01;
inline constexpr uint16_t kDemoOpeningCreditsTag = 0xC8ED;
inline constexpr uint16_t kDemoTwinkleTag = 0x7E1C;

extern "C" {
// A = the random table's entry at the frame counter plus the advanced index (8 bits).
void DemoRandomByte();
// Every frame below 64 live tasks: one snowflake actor at a random place and speed.
void DemoOpeningSnowSpawnTask();
// The mode-7 centre and layer 1 up a line every 4 frames, layer 2 down every 64.
void DemoOpeningScrollTask();
// One frame of the credits; ends when they are done.
void DemoOpeningCreditsTask();
void DemoStartOpeningTwinkle();
// Palette row 7 from one of two rows of ROM bank 0xE5 by bit 0 of the frame counter.
void DemoOpeningTwinkleTask();
}
