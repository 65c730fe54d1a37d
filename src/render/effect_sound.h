// Effect sound substitution: battle effects arm a sequence of sound requests that the
// renderer turns into one sound of the port's own.
#pragma once

#include <cstdint>

extern "C" {
// The sound to play for a requested sound id: the id itself, a replacement, or 0 for
// none.
int32_t GfxSubstituteEffectSound(int32_t id);
}
