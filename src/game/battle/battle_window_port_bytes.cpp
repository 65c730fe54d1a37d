// The battle windows' bytes kept by the port outside the emulated map.
#include <cstdint>

#include "game/battle/wram.h"
#include "machine/memory_map.h"

namespace {

// The list caption flag and the info panel's sent counter, side by side.
uint32_t PortBytes() {
    static const uint32_t bytes = EmuArenaAlloc(2, 1);
    return bytes;
}

}  // namespace

namespace wram {
uint32_t BMenuListCaptionFlag() { return PortBytes(); }
uint32_t BattleInfoPanelSent() { return PortBytes() + 1; }
}  // namespace wram
