// Until the shared map-rectangle copies exist, tests let their pending entries do what
// they are to do, from the arguments of the call (PendingSetAction).
#pragma once

#include <cstdint>

#include "common/pending_call.h"

namespace map_rect_stand_in {

inline void CopyRectFromLog() {
    const PendingCallRecord& r = PendingCallLog().back();
    const bool blit = r.name == "MenuBlitMapEntries";
    auto* dst = reinterpret_cast<uint16_t*>(r.args[0]);
    auto* src = reinterpret_cast<const uint16_t*>(r.args[4]);
    const int64_t x = r.args[1], y = r.args[2], dp = r.args[3], sx = r.args[5], sy = r.args[6], sp = r.args[7];
    for (int64_t row = 0; row < r.args[9]; ++row)
        for (int64_t col = 0; col < r.args[8]; ++col) {
            uint16_t e = src[(sy + row) * sp + sx + col];
            if (blit)
                e = static_cast<uint16_t>((e & 0x0C00) | ((e + r.args[10]) & 0x3FF) | (((e >> 12) + r.args[11]) & 15) << 12);
            dst[(y + row) * dp + x + col] = e;
        }
}

// Lets both copies run through the stand-in for the rest of the test.
inline void Install() {
    PendingSetAction("MenuBlitMapEntries", &CopyRectFromLog);
    PendingSetAction("MenuCopyMapRect", &CopyRectFromLog);
}

}  // namespace map_rect_stand_in
