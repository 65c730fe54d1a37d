// The world map's forced way out to the field, and the event colour of world map 0.
#include "game/worldmap/worldmap_exit.h"

#include "game/worldmap/worldmap_work.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {
constexpr uint32_t kInidisp = 0x03007100, kNmitimen = 0x03007200, kHdmaEnable = 0x0300720C;
constexpr uint32_t kExitMap = 0x0003;
constexpr uint32_t kExitScriptOffset = 0x002E, kExitScriptBank = 0xFA;
constexpr uint32_t kEventColourFlag = 158;
constexpr uint32_t kEventColourSource = 209, kEventColourFirst = 214, kEventColourCount = 3;
}  // namespace

extern "C" {

void WmExitToFieldMap() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x00;
    EmuMapWrite8(kInidisp, 0x80);
    EmuMapWrite8(kNmitimen, 0x00);
    EmuMapWrite8(kHdmaEnable, 0x00);
    EmuDisableJoypadRead();
    WmRestoreWorkBlock();
    // Written after the restore: these places lie outside the work block.
    wram::kDestinationMap.Set(kExitMap);
    wram::kResumeEventOffset.Set(kExitScriptOffset);
    wram::kResumeEventBank.Set(kExitScriptBank);
    wram::wm::kWmStateFlags.Set(wram::wm::kWmStateFlags.Get() & ~0x02u);
}

void WmCopyEventPaletteColour() {
    if (wram::kDestinationMap.Low().Get() != 0) return;
    if (!EvtTestFlag(kEventColourFlag)) return;
    const uint32_t colour = EmuMapRead16(wram::wm::kWmPaletteWork + 2 * kEventColourSource);
    for (uint32_t k = 0; k < kEventColourCount; ++k)
        EmuMapWrite16(wram::wm::kWmPaletteWork + 2 * (kEventColourFirst + k), colour);
}

}  // extern "C"
