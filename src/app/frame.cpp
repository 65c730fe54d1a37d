// One host frame and the event pump.
#include "app/frame.h"

#include <SDL.h>

#include "battle_ui/battle_cmd.h"
#include "app/app.h"
#include "app/frame_draw.h"
#include "app/state_report.h"
#include "bridges/port_bridges.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "native/flb_effects.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "store/pacing.h"
#include "store/text_input.h"
#include "store/virtual_pad.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "menus/event_album.h"
#include "menus/menu_entry.h"
#include "platform/store_client.h"
#include "render/battle_drawers.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/opening_layers.h"
#include "render/ts_scene.h"
#include "screens/field_overlays.h"
#include "screens/notice.h"
#include "sound/sound_system.h"
#include "ui/flb_gl_drawer.h"
#include "ui/ui_mgr.h"

extern "C" {
}

namespace {

// A focus loss while a touch overlay is busy counts two pumps later.
constexpr int32_t kNoPendingFocusLoss = -1;
int32_t g_pendingFocusLoss = kNoPendingFocusLoss;

// 1 while the navigation hint answered non-zero on the previous frame.
int32_t g_naviHintEdge = 0;

// The newly pressed game buttons of the last frame that read input.
uint32_t g_framePressed = 0;

AppPacingWaitObserver g_pacingWaitObserver = nullptr;

// Modes that read the logical buttons or the UI directly: the key register stays
// released in them and touches do not drive the virtual pad.
bool ReadsButtonsDirectly(uint8_t mode) {
    return mode == kScreenModeNone || mode == kScreenModeBattle || mode == kScreenModeTitleDemo || IsFrameworkMenuScreenMode(mode);
}

void PauseScene(uint8_t paused) {
    if (cTsScene* scene = GfxGetTsScene()) scene->SetPaused(paused);
}

void ReadInput() {
    AppUpdateTouches();
    AppUpdateInput();
    const ButtonState* buttons = AppGetButtonState();
    g_framePressed = buttons != nullptr ? buttons->pressed : 0;
}

// Touches drive the virtual pad in the modes that use the key register. The program
// has no pointer source, so no slot is ever active and this never acts.
void RouteTouches() {
    const uint8_t mode = EmuScreenMode;
    for (int slot = 0; slot < kAppTouchSlotCount; ++slot) {
        const int state = AppGetTouchState(slot);
        if (state == kAppTouchStateNone) continue;
        if (ReadsButtonsDirectly(mode)) continue;
        int x = kAppTouchNone, y = kAppTouchNone;
        AppGetTouchStartIfDown(slot, &x, &y);
        if (slot == 0) {
            if (state != kAppTouchStateDown) continue;  // slot 0 moving: nothing here
            AppSetVirtualPadFlag(1);
            AppUpdateVirtualPad(state, x, y);
        } else {
            AppSetVirtualPadFlag(0);
            AppUpdateVirtualPad(state, x, y);
            // The pad's two stick instances would be hidden here; without a pad screen
            // there is nothing to hide.
        }
    }
}

// Answers true when the loss is deferred because a touch overlay is busy.
bool OnFocusLost() {
    const uint8_t mode = EmuScreenMode;
    if (mode == kScreenModeMenus || mode == kScreenModeBattle) UiPauseScreens(1);
    PauseScene(1);
    if (UiTouchMoveState() >= 1 || EmuGetBlowIconKeyMode() == 1) {
        g_pendingFocusLoss = 1;
        return true;
    }
    if (!BCmdIsPaused()) {
        AppFocusState = kAppFocusLost;
        EmuPauseSceneTimer(1);
        if (GfxIsBattleDrawActive()) BCmdSetPaused(1, 1);
    }
    AppResetControllerStates(InputDevicesGet());
    return false;
}

void OnFocusGained() {
    g_pendingFocusLoss = kNoPendingFocusLoss;
    if (AppFocusState != kAppFocusLost) return;
    const uint8_t mode = EmuScreenMode;
    if (mode == kScreenModeMenus || mode == kScreenModeBattle) UiPauseScreens(0);
    AppFocusState = kAppFocusRegained;
    EmuPauseSceneTimer(0);
    PauseScene(0);
    if (BCmdIsPaused()) BCmdSetPaused(0, 1);
}

bool IsFullScreenToggle(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
}

// Focus lost at the start of a frame. Answers true when the frame goes on (battle,
// framework menus), false after a paused frame.
bool RunFocusLostFrame() {
    const uint8_t mode = EmuScreenMode;
    if (!AppSoundSuspended && mode != kScreenModeBattle) {
        SndSuspendSystemCall();
        AppSoundSuspended = 1;
    }
    if (mode == kScreenModeBattle) {
        if (!BCmdIsPaused()) {
            SndResumeSystemCall();
            AppSoundSuspended = 0;
            BCmdSetPaused(1, 1);
        }
        return true;
    }
    if (IsFrameworkMenuScreenMode(mode)) return true;

    // A paused frame: input and the VBlank work only, nothing drawn; the swap with
    // swap interval 1 paces the loop.
    ReadInput();
    EmuVBlankHandler();
    AppSwapWindow();
    return false;
}

// Focus regained. Outside battle the first frame after it only catches up (VBlank work,
// sound back, input cleared) and draws nothing; in battle the frame goes on, with the
// pause screen up until the player resumes. Answers true when the frame goes on.
bool RunFocusRegainedFrame() {
    AppFocusState = kAppFocusHeld;
    if (EmuScreenMode == kScreenModeBattle) return true;
    EmuVBlankHandler();
    SndResumeSystemCall();
    AppSoundSuspended = 0;
    AppClearInputState();
    return false;
}

}  // namespace

extern "C" {

void AppPumpEvents() {
    InputDevices* devices = InputDevicesGet();

    if (g_pendingFocusLoss > 0) {
        --g_pendingFocusLoss;
    } else if (g_pendingFocusLoss == 0) {
        AppFocusState = kAppFocusLost;
        EmuPauseSceneTimer(1);
        g_pendingFocusLoss = kNoPendingFocusLoss;
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (IsFullScreenToggle(e)) {
            AppToggleFullScreen();
            continue;
        }
        devices->Controllers().OnEvent(e);
        devices->Keyboard().OnEvent(e);
        if (e.type == SDL_QUIT || AppQuitRequest == 1) AppQuitPath();
        AppHandleTextInputEvent(&e);
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A deferred loss ends the pump at once: no further events, no callbacks.
                if (OnFocusLost()) return;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                OnFocusGained();
            }
        }
    }
    store::RunCallbacks();
}

void AppRunFrame() {
    // 1-3: events and focus.
    AppPumpEvents();
    if (AppFocusState == kAppFocusLost) {
        if (!RunFocusLostFrame()) return;
    } else if (AppFocusState == kAppFocusRegained) {
        if (!RunFocusRegainedFrame()) return;
    }

    // 4: the quit path has begun.
    if (AppRunningFlag == 0) return;

    // 5-6: per-frame depth counter and the frame clock.
    UiResetMaskDepth();
    GfxSetFrameClock(AppNowSeconds());

    // 7: the emulated VBlank work, when the game has it enabled.
    if (EmuVBlankGatesOpen()) {
        EmuVBlankHandler();
        if (EmuScreenMode == kScreenModeBattle) MenuAlbumLatchFlags();
    }

    // 8-11: input. The key register starts released; the field and world-map modes
    // get the held buttons written into it, and so does a handheld-style menu, which
    // reads nothing else (a touch menu reads the buttons itself and keeps it released).
    EmuMapWrite16(kEmuKeyInput, 0xFFFF);
    ReadInput();
    EmuUpdateTapDetect();
    EmuUpdateVirtualPad();
    RouteTouches();
    if (!ReadsButtonsDirectly(EmuScreenMode))
        AppMapKeysToKeyRegister();
    else if (IsFrameworkMenuScreenMode(EmuScreenMode) && AppIsMenuKeyRegister())
        AppMapMenuKeysToKeyRegister();

    // 12-13: tap-to-advance, achievements, the navigation hint's first frame.
    GfxApplyTapToAdvance();
    AppUpdateAchievements();
    const int32_t naviHint = UiNaviHintGetState() != 0 ? 1 : 0;
    if (naviHint && !g_naviHintEdge) {
        AppAchievementCheckProgress();
        EmuAllowVirtualPad();
    }
    g_naviHintEdge = naviHint;

    // 14-16: updates of the UI, battle and effect objects.
    GfxUpdateOpeningSprites();
    GfxUpdateOpeningSnow();
    BCmdUpdate();
    UiUpdateScreens();
    if (!BCmdIsPaused() && GfxIsBattleDrawActive()) {
        GfxUpdateFlbEffectSprites();
        GfxUpdateFlbEffect();
        GfxUpdateBattleDrawers();
    }
    GfxCountEventEffectFrame();
    GfxUpdateFade();

    // 17-18: draw or skip, then use up the frame time.
    AppDrawFrame(AppDecideFrameDraw());
    AppWriteStateReport();
    if (g_pacingWaitObserver != nullptr) g_pacingWaitObserver(1);
    while (AppPaceFrame() != 0) {
    }
    if (g_pacingWaitObserver != nullptr) g_pacingWaitObserver(0);
}

int AppIsStartupNoticeConfirmed() {
    // The notice's own confirmation is a touch, which this program never receives; the
    // confirm button stands in for it. Neither ends the "could not be written" kind,
    // which stays up until the player closes the program.
    if (UiNoticeGetKind() == kUiNoticeNotWritten) return 0;
    return UiNoticeIsConfirmed() != 0 || (g_framePressed & kButtonConfirm) != 0 ? 1 : 0;
}

}  // extern "C"

int32_t AppPendingFocusLoss() { return g_pendingFocusLoss; }

void AppResetFrameState() {
    AppFocusState = kAppFocusHeld;
    AppQuitRequest = 0;
    g_pendingFocusLoss = kNoPendingFocusLoss;
    g_naviHintEdge = 0;
    g_framePressed = 0;
}

void AppSetPacingWaitObserver(AppPacingWaitObserver observer) { g_pacingWaitObserver = observer; }

extern "C" void AppWaitForEvents(int timeoutMs) {
    if (timeoutMs <= 0) return;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_Delay(static_cast<Uint32>(timeoutMs));
        return;
    }
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}
