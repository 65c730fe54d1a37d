// Native battle routines as the renderer uses them.
#pragma once

#include <cstdint>

extern "C" {
// The current battle effect (animation) type, -1 when none.
int32_t NBtlGetEffectType();
}
