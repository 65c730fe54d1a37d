// Event timers (0xA0, 0xA1), screen-effect and event-flash commands (0xA2, 0xA6, 0xA7),
// the character rebuild (0xAC) and the scenes an event runs inside the command: three
// cinematics, the rail ride, the ending and the closing screen.
#include "bridges/port_bridges.h"
#include "bridges/screen_setup.h"
#include "game/demos/demos.h"
#include "game/ending/ending_run.h"
#include "game/events/command_operands.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/events/handoff_commands.h"
#include "game/events/sound_commands.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "game/worldmap/worldmap_draw.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "native/field_mode.h"
#include "render/palette_effects.h"
#include "render/sheet_upload.h"
#include "screens/field_overlays.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kTimerSize = 6;
constexpr uint16_t kClosingMap = 223;

using evtcmd::Argument;
uint32_t Timer(uint32_t y, uint32_t byte) { return wram::kEventTimers + y + byte; }

using evtcmd::AdvanceBy;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// A scene of another mode inside the zero-page bracket; the field mode comes back after it.
void RunScene(void (*scene)()) {
    FldSaveZeroPage();
    FldBlankScreenAndStopInterrupts();
    scene();
    emu::CallNative(NFldEnterFieldMode);
    FldRestoreZeroPage();
    FldBlankScreenAndStopInterrupts();
}

// The port's bookkeeping of real-time scene waits before the ending: some endings mark
// the time, others wait until their scene's length has passed since the mark.
void SceneWaitBeforeEnding(uint8_t e) {
    PortSceneWaitCode = e;
    switch (e) {
        case 2: case 40: case 50: case 60: case 70: case 80: case 90: case 100: case 110: case 120: case 130: case 135:
            EmuMarkTime();
            break;
        case 5: EmuWaitSinceMark(102); break;
        case 9: EmuWaitSinceMark(11); break;
        case 12: EmuWaitSinceMark(56); break;
        case 16: EmuWaitSinceMark(32); break;
        case 20: case 24: EmuWaitSinceMark(52); break;
        case 28: EmuWaitSinceMark(61); break;
        case 32: EmuWaitSinceMark(5); break;
        case 45: PortSceneWaitCode = kEvtNoSceneWaitCode; break;
        default: break;
    }
}

}  // namespace

EvtEnd EvtCmdStartTimer() {
    const uint8_t control = Argument(5);
    const uint32_t t2 = control & 0x0C;  // 4 x timer number
    wram::kScratch1A.Set(t2);
    const uint32_t y = (t2 + t2 / 2) & 0xFF;
    emu::Put<16>(emu::kY, y);
    EmuMapWriteByte(Timer(y, 1), Argument(1));
    EmuMapWriteByte(Timer(y, 2), Argument(2));
    // Port rule of maps 0x18C and 0x18D: a count of 0x40 there runs twice as long. The
    // rule reads timer 0's count whichever timer was written.
    const uint16_t map = wram::kFieldMapNumber.Get();
    if ((map == 0x18C || map == 0x18D) && EmuMapRead16(Timer(0, 1)) == 0x0040) EmuMapWrite16(Timer(0, 1), 0x0080);
    EmuMapWriteByte(Timer(y, 3), Argument(3));
    EmuMapWriteByte(Timer(y, 4), Argument(4));
    EmuMapWriteByte(Timer(y, 0), control);
    EmuMapWriteByte(Timer(y, 5), control & 3);
    return AdvanceBy(6);
}

EvtEnd EvtCmdClearTimer() {
    // Only four timers exist: the number is taken modulo 4, as 0xA0 takes it, so a larger
    // one cannot clear bytes beyond the timer block.
    const uint32_t t = Argument(1) & 3;
    wram::kScratch1A.Set(2 * t);
    const uint32_t y = kTimerSize * t;
    emu::Put<16>(emu::kY, y);
    for (uint32_t i = 0; i < kTimerSize; ++i) EmuMapWriteByte(Timer(y, i), 0);
    return AdvanceBy(2);
}

EvtEnd EvtCmdStopScreenEffects() {
    EvtStopScreenEffectEntries();
    GfxResetSheetSelection();
    return AdvanceBy(1);
}

EvtEnd EvtCmdEndEventFlash() {
    wram::kEventFlash.Set(0);
    // The window lines of the next frame cleared, and the flash colour back to its base.
    emu::CallNative(NFldClearNextWindowBuffer);
    UiEventFlashClose();
    GfxResetOverlayColourA();
    return AdvanceBy(1);
}

EvtEnd EvtCmdStartEventFlash() {
    UiEventFlashOpen();
    wram::kEventFlash.Set(1);
    wram::kEventFlashObject.Set(EvtMultiply(Argument(1), wram::kFieldObjectRecordSize));
    return AdvanceBy(2);
}

EvtEnd EvtCmdSkyIslandScene() {
    RunScene(DemoRunSkyIsland);
    return AdvanceBy(1);
}

EvtEnd EvtCmdOpeningScene() {
    RunScene(DemoRunOpening);
    emu::CallNative(NFldWaitVBlankAndLatchDisplay);
    return AdvanceBy(1);
}

EvtEnd EvtCmdRebuildCharacters() {
    FldRestoreAfterGameLoad();
    return AdvanceBy(1);
}

EvtEnd EvtCmdWorldDestructionScene() {
    RunScene(DemoRunWorldDestruction);
    EmuClearFlags76To80();
    return AdvanceBy(1);
}

EvtEnd EvtCmdRailRide() {
    FldSaveZeroPage();
    FldBlankScreenAndStopInterrupts();
    emu::Push<16>(0);
    emu::Push<8>(DataBank());
    emu::Push<8>(DataBank());
    if (WmEnterRailRide() == -1) {
        emu::PullRaw<16>();
        emu::PullRaw<16>();
        return EvtEnd::Restart;
    }
    emu::CallNative(NFldEnterFieldMode);
    emu::PullRaw<8>();
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    emu::PullRaw<16>();
    emu::Put<16>(emu::kA, 0);
    FldRestoreZeroPage();
    FldBlankScreenAndStopInterrupts();
    emu::CallNative(NFldWaitVBlankAndLatchDisplay);
    return AdvanceBy(1);
}

EvtEnd EvtCmdEnding() {
    const uint8_t e = Argument(1);
    SceneWaitBeforeEnding(e);
    wram::kMenuOperand.Set(e);
    RunScene(EndRunEnding);
    emu::CallNative(NFldWaitVBlankAndLatchDisplay);
    return AdvanceBy(2);
}

EvtEnd EvtCmdClosingScreen() {
    FldBlankScreenAndStopInterrupts();
    emu::CallNative(EmuRunFinalScreen);
    emu::CallNative(NFldEnterFieldMode);
    emu::CallNative(AppRestoreFlagArea);
    wram::kMapLoadPending.Set(1);
    wram::kAfterBattle.Set(0);
    wram::kDestinationMap.Set(kClosingMap);
    wram::kDestinationTileX.Set(7);
    wram::kDestinationTileY.Set(32);
    wram::kMapEntryFlags.Set(0xE0);
    emu::Put<16>(emu::kA, 1);
    return EvtEnd::AdvanceStop;
}
