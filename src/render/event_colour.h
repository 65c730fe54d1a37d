// The renderer's current event colour, which event animations drawn over the field take.
#pragma once

#include <cstdint>

extern "C" {
// Red, green and blue bytes as 0xRRGGBB.
uint32_t GfxGetEventColour();
}
