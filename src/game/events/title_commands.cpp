// The title: 0xA9 alternates the title-logo scene and the title menu until the player
// chooses; a New Game leaves it on the new game's state. 0xAB acts on the choice: a new
// game seeds the random sources, Load Game and Continue open their menus, or the script
// goes back to the 0xA9.
#include "bridges/screen_setup.h"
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
constexpr uint8_t kMenuLoadSlot = 2;       // Load Game: a file is loaded after it
constexpr uint8_t kMenuContinue = 9;       // Continue: the quicksave is loaded after it
constexpr uint8_t kMenuTitle = 12;
constexpr uint8_t kMenuConfirmNewGame = 14;  // New Game over an existing quicksave

// Title choices.
constexpr uint8_t kChoiceNewGame = 1;
constexpr uint8_t kChoiceContinue = 4;

constexpr uint16_t kTitleMap = 23;
constexpr uint8_t kQuicksavePresent = 0x02;  // bit of the menu operand after the slot scan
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

// New Game, confirmed: the backed-up game state comes back (the confirmation over a
// quicksave loads that quicksave first), then the new game's state replaces what the
// last game left: money, steps, play time, the button map, the start records, the
// configuration, and the display (white fade, affine factors, display shadow). The start
// records cover the arrival place and the random bytes; 0xAB seeds those after.
EvtEnd StartNewGame() {
    FldRestoreCharacterBlock();
    emu::CallNative(EmuResetNewGameState);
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
            if (c == kChoiceNewGame) {
                if ((wram::kMenuOperand.Get() & kQuicksavePresent) == 0) return StartNewGame();
                wram::kMenuId.Set(kMenuConfirmNewGame);
                MenuUseTouchUi = 1;  // the save menus from the title run in their touch version
                FldOpenMainMenu();
                if ((wram::kMenuExitCode.Get() & kCancelled) != 0) continue;
                return StartNewGame();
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
    if (c == kChoiceNewGame) return SeedAndFinish();
    if (c == kChoiceContinue) {
        OpenMenu(kMenuContinue);
        if ((wram::kMenuExitCode.Get() & kCancelled) != 0) return BackToTitle();
        MarkGameStarted();
        return FinishGameStart();
    }
    OpenMenu(kMenuLoadSlot);
    if (wram::kMenuExitCode.Get() != 0) return SeedAndFinish();
    return BackToTitle();
}
