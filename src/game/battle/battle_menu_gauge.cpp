// The level gauge of state 55: a gauge that fills by itself and starts again; confirm
// takes the level shown as the command's argument.
#include <algorithm>
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_inputs_internal.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace btl::inputs;

// The attribute byte of gauge cell k is at + 2k.
constexpr uint32_t kGaugeCellAttributes = wram::kTileRowsA + 1;
constexpr uint32_t kGaugeCells = 8;
// Cell k of the level row takes entry 7 - n + k: levels up to the top, above it, the end.
constexpr uint8_t kLevelRowAttributes[16] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                             0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x00};
constexpr uint8_t kLitCell = 0x21;
constexpr uint32_t kTopLevel = 7;
constexpr uint8_t kFullTile = 0x18;
constexpr uint8_t kEmptyTile = 0x10;

// The top level is set elsewhere; a value above 7 would read before the attribute table,
// so it is taken as 7.
uint32_t TopLevel() {
    const uint32_t n = wram::kCommand07Bound.Get();
    if (n > kTopLevel) {
        static bool said = false;
        btl::LogOnce(said, "battle menu: a gauge top level above 7 is taken as 7");
    }
    return std::min(n, kTopLevel);
}

void DrawAndAdvance() {
    const uint32_t n = TopLevel();
    for (uint32_t k = 0; k < kGaugeCells; ++k)
        EmuMapWrite8(kGaugeCellAttributes + 2 * k, kLevelRowAttributes[kTopLevel - n + k]);
    wram::btl::kDmaByteCount.Low().Set(n + 1);
    if ((wram::btl::kFrameCounter.Get() & 3) == 0) Raise(wram::kGaugeCounter);
    uint32_t level = wram::kGaugeCounter.Get() >> 5;
    if (level == n + 1) {
        wram::kGaugeCounter.Set(0);
        level = 0;
    }
    for (uint32_t k = 0; k <= level; ++k) EmuMapWrite8(kGaugeCellAttributes + 2 * k, kLitCell);
    const uint32_t counter = wram::kGaugeCounter.Get();
    EmuSetY(0);
    if (counter & 0x80) {
        emu::LoadImm<8>(emu::kA, kFullTile);
        BMenuFillGaugeHalf();
        emu::LoadImm<8>(emu::kA, counter);
        BMenuDrawGaugeHalf();
    } else {
        emu::LoadImm<8>(emu::kA, counter);
        BMenuDrawGaugeHalf();
        emu::LoadImm<8>(emu::kA, kEmptyTile);
        BMenuFillGaugeHalf();
    }
    Raise(wram::kTileRowsRequest);
}

}  // namespace

extern "C" {

void BMenuRunGaugeSelect() {
    wram::kInputBusy.Set(0);
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) wram::kBMenuStateByte.Set(54);
    if (Pressed(kPadLow)) {
        Raise(wram::btl::kMenuConfirmSound);
        const uint32_t record = CommandRecord();
        EmuMapWrite8(record + kRecordArgument, wram::kGaugeCounter.Get() >> 5);
        EmuMapWrite8(record + kRecordSlot, ActingSlot() & 0xFF);
        Raise(wram::kBMenuCommandCounter);
        Raise(wram::kBMenuCloseRequest);
        return;
    }
    if (Pressed(wram::btl::kMenuPadCancel)) {
        Raise(wram::btl::kMenuConfirmSound);
        BMenuEnterState(54);
        return;
    }
    DrawAndAdvance();
}

}  // extern "C"
