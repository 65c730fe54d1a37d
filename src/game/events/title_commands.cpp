// The title: 0xA9 alternates the title-logo scene and the title menu until the player
// chooses; 0xAB acts on the choice: a new game seeds the random sources, others open the
// loading or the system menu, or the script goes back to the 0xA9.
#include "game/demos/demos.h"
#include "game/events/command_operands.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "render/fade_controls.h"
#include "sound/sound_bridge.h"
#include "ui/ui_mgr.h"
#include "wram/events.h"

extern "C" {
// The title-shown flag: 0 after a reset and after an event restart (the top loop clears
// it), so that the first title plays the title-logo scene.
uint8_t EvtGameStartDone = 0;
}

EvtTitleState EvtTitle{};

namespace {

// Menu ids of the title.
constexpr uint8_t kMenuLoadSlot = 2;
constexpr uint8_t kMenuSystem = 9;
constexpr uint8_t kMenuTitle = 12;
constexpr uint8_t kMenuLoadGame = 14;

constexpr uint16_t kTitleMap = 23;
constexpr uint8_t kSlotsPresent = 0x02;  // bit of the menu operand after the slot scan
constexpr uint8_t kCancelled = 0x80;
constexpr uint8_t kGameStarted = 0x80;   // bit of the reset control byte
constexpr uint8_t kSeedOffset = 13;

using evtcmd::AdvanceBy;

void MarkGameStarted() { wram::kResetControl.Set(wram::kResetControl.Get() | kGameStarted); }

void OpenMenu(uint8_t id) {
    wram::kMenuId.Set(id);
    FldOpenMainMenu();
}

// The title-logo scene inside the zero-page bracket, on the title's map; true when it
// asks for the title menu.
bool PlayTitleLogo() {
    EvtGameStartDone = 1;
    wram::kFieldMapNumber.Set(kTitleMap);
    wram::kDestinationMap.Set(kTitleMap);
    wram::kDestinationTileX.Set(0);
    wram::kDestinationTileY.Set(0);
    FldSaveZeroPage();
    FldBlankScreenAndStopInterrupts();
    DemoRunTitleLogo();
    emu::CallNative(NFldEnterFieldMode);
    FldRestoreZeroPage();
    FldBlankScreenAndStopInterrupts();
    return (wram::kMenuId.Get() & 0x80) != 0;
}

// A choice of 1 once any loading is done: the backed-up game state comes back.
EvtEnd StartChosenGame() {
    FldRestoreCharacterBlock();
    emu::CallNative(EmuResetDisplayState);
    GfxUnfreezeScreen();
    MarkGameStarted();
    return AdvanceBy(1);
}

// The end of 0xAB on its ways forward.
EvtEnd FinishGameStart() {
    wram::kAfterBattle.Set(0);
    FldUpdatePartyEquipFlags();
    emu::CallNative(NFldWaitVBlankAndLatchDisplay);
    AppUnequipPhantomBeastsOf12And13();
    UiDropWindowLayouts();
    return AdvanceBy(1);
}

// The six random bytes take one seed from the frame counter; the started bit follows the
// menu's exit code.
EvtEnd SeedAndFinish() {
    const uint8_t seed = static_cast<uint8_t>((EmuFrameCounter & 0xFF) + kSeedOffset);
    wram::kFieldRandomIndex.Set(seed);
    wram::kRandomAIndex.Set(seed);
    wram::kRandomBIndex.Set(seed);
    wram::kRandomAOffset.Set(seed);
    wram::kRandomBOffset.Set(seed);
    EmuMapWriteByte(wram::kRandomAOffset.address + 1, seed);  // 0x02001FA5
    wram::kScratch1A.Set(wram::kMenuExitCode.Get() & 0x80);
    wram::kResetControl.Set((wram::kResetControl.Get() & 0x7F) | wram::kScratch1A.Get());
    return FinishGameStart();
}

EvtEnd BackToTitle() {
    FldRestoreCharacterBlock();
    // Only a title that ran can be returned to; without one the event ends.
    return EvtJumpTo(EvtTitle.scriptPointer);
}

}  // namespace

EvtEnd EvtCmdTitle() {
    for (;;) {
        FldSoftResetArmed = 0;
        if (EvtGameStartDone != 0) {
            EvtGameStartDone = 1;
            SaveLoadPending = 0;
            emu::CallNative(SndClearLoopingEffects);
            EvtTitle.scriptPointer = static_cast<uint32_t>(EvtGetScriptPointer());
            wram::kMenuId.Set(kMenuTitle);
            emu::CallNative([] { AppScanSaveSlots(); });
            EvtBackupGameState();
            FldOpenMainMenu();
            const uint8_t c = wram::kMenuExitCode.Get();
            EvtTitle.choice = c;
            if (c >= 2) {
                MarkGameStarted();
                return AdvanceBy(1);
            }
            if (c == 1) {
                if ((wram::kMenuOperand.Get() & kSlotsPresent) == 0) return StartChosenGame();
                wram::kMenuId.Set(kMenuLoadGame);
                MenuUseTouchUi = 1;  // loading from the title runs the touch menus
                FldOpenMainMenu();
                if ((wram::kMenuExitCode.Get() & kCancelled) != 0) continue;
                return StartChosenGame();
            }
        }
        if (PlayTitleLogo()) continue;
        FldSoftResetArmed = 1;
        emu::CallNative(NFldWaitVBlankAndLatchDisplay);
        return AdvanceBy(1);
    }
}

EvtEnd EvtCmdActOnTitleChoice() {
    wram::kMenuExitCode.Set(0);
    const uint8_t c = EvtTitle.choice;
    if (c == 1) return SeedAndFinish();
    if (c == 4) {
        OpenMenu(kMenuSystem);
        if ((wram::kMenuExitCode.Get() & kCancelled) != 0) return BackToTitle();
        MarkGameStarted();
        return FinishGameStart();
    }
    OpenMenu(kMenuLoadSlot);
    if (wram::kMenuExitCode.Get() != 0) return SeedAndFinish();
    return BackToTitle();
}
