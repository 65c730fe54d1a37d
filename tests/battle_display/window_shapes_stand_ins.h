// Stand-ins for the animation player's two helpers that the window shapes call while they
// are pending: they leave in registers and memory what the real routines leave, so the
// shape tests observe memory alone.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// Start and end points at 0x0200611F-0x02006122: directions and absolute deltas after them.
inline void SetUpLine() {
    auto direction = [](int from, int to) { return to == from ? 0 : to > from ? 1 : 0xFF; };
    const int sx = EmuMapRead8(0x0200611F), sl = EmuMapRead8(0x02006120);
    const int ex = EmuMapRead8(0x02006121), el = EmuMapRead8(0x02006122);
    EmuMapWrite8(0x02006123, direction(sx, ex));
    EmuMapWrite8(0x02006124, direction(sl, el));
    EmuMapWrite8(0x02006125, std::abs(ex - sx));
    EmuMapWrite8(0x02006126, std::abs(el - sl));
    emu::Put<16>(emu::kX, 0);
}

inline void Install() {
    PendingSetAction("BAnimScaleSineByte", ScaledSineByte);
    PendingSetAction("BAnimSetUpLine", SetUpLine);
}

}  // namespace window_shapes_stand_ins
