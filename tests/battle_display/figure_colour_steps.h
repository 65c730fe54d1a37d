// The colour steps the figure tints darken with, as answers of the pending step routines:
// word 0x0200002C = step into the three field steps, then a colour in A less each step,
// stopping at 0. Set them in a test so tints come out as the real steps make them.
#pragma once

#include <cstdint>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace figure_colour_steps {

inline void MakeSteps() {
    const uint16_t s = EmuMapRead16(0x0200002C);
    EmuMapWrite16(0x0200002E, (s << 5) & 0x03E0);
    EmuMapWrite16(0x02000030, (s << 10) & 0x7C00);
    EmuMapWrite16(0x0200002C, s & 0x1F);
    emu::Put<16>(emu::kA, s & 0x1F);
}

inline void Darken() {
    uint16_t c = static_cast<uint16_t>(emu::Get<16>(emu::kA));
    const uint16_t masks[3] = {0x001F, 0x03E0, 0x7C00};
    for (int f = 0; f < 3; ++f) {
        const int field = c & masks[f], step = EmuMapRead16(0x0200002C + 2 * f);
        c = static_cast<uint16_t>((c & ~masks[f]) | (field >= step ? field - step : 0));
    }
    EmuMapWrite16(0x02000032, c);
    emu::Put<16>(emu::kA, c);
}

// Lets the tint routines darken for real while the step routines are pending.
inline void Use() {
    PendingSetAction("BGfxMakeColourSteps", MakeSteps);
    PendingSetAction("BGfxDarkenColour", Darken);
}

}  // namespace figure_colour_steps
