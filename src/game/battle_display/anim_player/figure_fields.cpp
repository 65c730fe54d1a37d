// The figure offset of the current slot's actor: (combatant index x 32) mod 256, the offset of
// a party figure's 32-byte record. Monster actors are not told apart; commands acting on a
// monster's own fields take its stride from the actor themselves.
#include <cstdint>

#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

// Only the accumulator's low byte is computed: its high byte goes into the offset with it.
void LoadActorFigureOffset() {
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    emu::Put<16>(emu::kX, slot);
    const uint32_t low = (EmuMapRead8(wram::kAnimSlotActor + slot) << 5) & 0xFF;
    emu::Put<8>(emu::kA, low);
    const uint32_t offset = emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kY, offset);
    wram::kAnimCurrentFigureOffset.Set(offset);
}

}  // namespace

extern "C" {
void BAnimLoadActorFigureOffset() { LoadActorFigureOffset(); }
void BAnimGetActorFigure() { LoadActorFigureOffset(); }
}
