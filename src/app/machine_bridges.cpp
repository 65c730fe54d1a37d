// The machine core's hooks, filled with the code of the layers above it.
#include "app/machine_bridges.h"

#include "bridges/port_bridges.h"
#include "native/sprite_table.h"
#include "bridges/ui_bridges.h"
#include "game/field/field_game.h"
#include "app/app.h"
#include "app/frame.h"
#include "app/start_logo.h"
#include "store/save_state.h"
#include "store/settings.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "machine/vblank.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "native/field_mode.h"
#include "render/fade_controls.h"
#include "render/layer_buffers.h"
#include "screens/notice.h"
#include "sound/sound_bridge.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"

namespace {

// ---- the machine reset --------------------------------------------------------------

// Steps 8-10 of the reset.
void StartFramework() {
    // 8: the framework's own state.
    SndResetBridge();
    EmuInstallInterrupts();
    EmuSuppressVirtualPad();
    UiMesUploadIcons();
    GfxClearLayerBuffers();
    SaveLoadLastSlotInfo();
    MenuResetConfig(-1);

    // 9: tell the player when the save data had to be repaired, recreated or could not
    // be written, and wait until the notice is confirmed.
    const int loadState = SaveGetLoadState();
    if (loadState != 0 && loadState != 1) {
        UiNoticeOpen();
        switch (loadState) {
            case 3: UiNoticeSetKind(0); break;
            case 4: UiNoticeSetKind(1); break;
            case 5: UiNoticeSetKind(2); break;
            default: break;
        }
        do {
            AppRunFrame();
        } while (!AppIsStartupNoticeConfirmed());
        UiNoticeClose();
    }

    // 10: start logo.
    EmuRunStartLogo();
}

// ---- the end of a frame and the VBlank work -------------------------------------------

int HostRunning() { return AppRunningFlag != 0 ? 1 : 0; }

void SoundTick() {
    SndUpdateWarble();
    SndUpdateMusicFade();
}

void MenuVBlank() { cInterrupt::DispatchVBlank(); }

bool BlackFrame() {
    if (!GfxIsPaletteBlack()) return false;
    GfxRequestBlackFrame();
    GfxSetFadeColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void CancelCoveringFade() {
    if (GfxIsFadeCovering()) GfxCancelFade();
}

// ---- text ---------------------------------------------------------------------------

int TextLanguage() { return AppGetSettings()->Language(); }

}  // namespace

void InstallMachineBridges() {
    EmuUpper.reset.resetSaveStaging = SaveResetStaging;
    EmuUpper.reset.startFramework = StartFramework;
    EmuUpper.reset.enterFieldMode = NFldEnterFieldMode;
    EmuTopRoutine = FldRunGame;

    EmuUpper.frame.hostRunning = HostRunning;
    EmuUpper.frame.runHostFrame = AppRunFrame;
    EmuUpper.frame.fieldFrameEnd = NFldRunFieldFrameEnd;
    EmuUpper.frame.fieldMapNumber = NFldGetMapNumber;
    EmuUpper.frame.soundTick = SoundTick;
    EmuUpper.frame.menuVBlank = MenuVBlank;

    EmuUpper.fade.blackFrame = BlackFrame;
    EmuUpper.fade.cancelCoveringFade = CancelCoveringFade;
    EmuUpper.fade.brightness = GfxSetBrightnessRegister;

    EmuUpper.port.convertSpriteTable = EmuConvertOamTable;
    EmuUpper.port.soundCommand = SndProcessSoundCommand;

    EmuUpper.text.language = TextLanguage;
    EmuUpper.text.initMessageWindow = UiMesWindowInit;

    EmuFillUiHooks(EmuUpper.ui);
}
