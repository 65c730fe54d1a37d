/*
 * Keeps the bytes that animation scripts set for native effect drawing, and zeroes them together.
 */
#include "native/battle_effect_hook_state.h"

#include <cstring>

extern "C" {
uint8_t NBtlLineEffectParam = 0;
uint8_t NBtlEffectCounter = 0;
uint8_t NBtlMode7Params[4] = {};

void NBtlClearEffectHookState() {
    NBtlLineEffectParam = 0;
    NBtlEffectCounter = 0;
    std::memset(NBtlMode7Params, 0, sizeof NBtlMode7Params);
}
}
