// The battle windows' byte kept by the port outside the emulated map.
#include <cstdint>

#include "game/battle/wram.h"
#include "machine/memory_map.h"

namespace {

// The info panel's sent counter.
uint32_t PortBytes() {
    static const uint32_t bytes = EmuArenaAlloc(1, 1);
    return bytes;
}

}  // namespace

namespace wram {
uint32_t BattleInfoPanelSent() { return PortBytes(); }
}  // namespace wram
