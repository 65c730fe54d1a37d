// A stand-in for the queued VRAM transfer while it is pending: it leaves in memory what the
// real routine leaves, so the screen data tests observe memory alone.
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace screen_data_stand_ins {

// `bytes` from bank A (work RAM 7E/7F, or the ROM image from 0x80) at X to VRAM word Y.
inline void CopyToVram(uint32_t bytes) {
    const uint32_t bank = emu::Get<8>(emu::kA);
    const uint32_t source =
        (bank >= 0x80 ? 0x08000000 + ((bank - 0x80) << 16) : 0x02000000 + ((bank & 1) << 16)) + emu::Get<16>(emu::kX);
    const uint32_t vram = 0x06000000 + 2 * emu::Get<16>(emu::kY);
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(vram + i, EmuMapRead8(source + i));
}
// The queued VRAM transfer: its byte count in the word 0x02000010.
inline void QueueVramTransfer() { CopyToVram(EmuMapRead16(0x02000010)); }

}  // namespace screen_data_stand_ins
