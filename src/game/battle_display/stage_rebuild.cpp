// Battles whose background changes in stages rebuild the party side of the battle screen
// for each new stage: the pieces of the screen set-up that hang on the battle start state
// and the party, in the set-up's order; the monster side is left as it is.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/battle_screen_windows.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// One base word a party figure, 0x1200 apart; the animation player and its scripts read
// them.
constexpr uint16_t kFigureBases[] = {0x5400, 0x6600, 0x7800, 0x8A00};

}  // namespace

extern "C" {

void BGfxRebuildStageScreen() {
    BGfxResetDisplayState();
    BGfxClearPartyDisplayRecords();
    // The party's values and status are copied with the battle let go, so nothing of them is
    // masked; the battle stays held afterwards.
    wram::kBattleHoldByte.Set(0);
    BGfxCopyPartyDisplayValues();
    wram::kBattleHoldByte.Set(wram::kBattleHoldByte.Get() + 1);
    BGfxKeepPartyStatus();
    BGfxBuildPartySlotList();
    BGfxDrawNameListText();
    BGfxLoadPartyFiguresEntry();
    BGfxSetColourRamps();
    BGfxClearWindowMapBuffer();
    // The name list's drawing area lies behind the staging map: the clear leaves it alone.
    BGfxDrawNameListText();
    BGfxRefreshWindowRegions();
    wram::kTileAnimBRequest.Set(wram::kTileAnimBRequest.Get() + 1);
    BGfxSetPartyFlagBits();
    for (uint32_t slot = 0; slot < 4; ++slot) EmuMapWrite16(wram::kFigureDepthKey + 2 * slot, kFigureBases[slot]);
    emu::Put<16>(emu::kA, 0);
    BAnimUpdateFigureOrder();
    BGfxRestoreCursorMemory();
}

}  // extern "C"
