// A stand-in for the animation player's scaled sine, which the window shapes call while it
// is pending: it leaves in registers and memory what the real routine leaves, so the
// shape tests observe memory alone.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace window_shapes_stand_ins {

// round(127 sin(2 pi i / 256)) as a signed byte.
inline int8_t SineByte(uint8_t angle) {
    return static_cast<int8_t>(std::lround(127.0 * std::sin(2.0 * 3.14159265358979323846 * angle / 256.0)));
}

// A = angle, byte 0x02000024 = amplitude: A (8-bit) = the scaled sine, X = the angle.
inline void ScaledSineByte() {
    const uint8_t angle = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    const uint32_t amplitude = EmuMapRead8(0x02000024);
    const int s = SineByte(angle);
    const uint8_t result = s >= 0 ? static_cast<uint8_t>(s * amplitude / 256)
                                  : static_cast<uint8_t>(0 - ((static_cast<uint8_t>(s) ^ 0xFF) * amplitude / 256));
    emu::Put<16>(emu::kX, angle);
    emu::Put<8>(emu::kA, result);
}

inline void Install() {
    PendingSetAction("BAnimScaleSineByte", ScaledSineByte);
}

}  // namespace window_shapes_stand_ins
