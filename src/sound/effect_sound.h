// Effect sound substitution: battle effects arm a sequence of sound requests that the
// renderer turns into one sound of the port's own.
#pragma once

#include <cstdint>

extern "C" {
// Arm the sequence of kind 0 or 1 with this key; nothing while a sequence is armed or
// when no row matches.
void GfxArmEffectSoundsKind0(int key);
void GfxArmEffectSoundsKind1(int key);
// Disarms: no sequence, position 0.
void GfxResetEffectSounds();
// The sound to play for a requested sound id: the id itself, a replacement, or 0 for
// none.
int32_t GfxSubstituteEffectSound(int32_t id);
}
