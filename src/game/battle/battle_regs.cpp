/*
 * Prints warnings once per caller-held flag and sends single bytes through the work-RAM port.
 */
#include "game/battle/battle_regs.h"

#include <cstdio>

#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace btl {

void LogOnce(bool& said, const char* text) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "[battle] %s\n", text);
}

void PutWramPortByte(uint32_t byte) {
    emu::CallNative([byte] {
        // EmuWriteWramPort takes no argument, so the byte must be stored first.
        EmuMapWrite8(kEmuWramPort, byte);
        EmuWriteWramPort();
    });
}

}  // namespace btl
