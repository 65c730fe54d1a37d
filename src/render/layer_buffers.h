// The renderer's layer buffers.
#pragma once

#include <cstdint>

extern "C" {
void GfxClearLayerBuffers();
}
