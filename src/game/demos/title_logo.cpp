// The title-logo cinematic.
#include "game/demos/title_logo.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/demo_frame.h"
#include "game/demos/demo_scene_loop.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/demos.h"
#include "game/demos/title_logo_graphics.h"
#include "store/virtual_pad.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "render/fade_controls.h"
#include "render/opening_layers.h"
#include "screens/camp_message.h"
#include "wram/demos.h"
#include "wram/sound.h"

using namespace wram::demo;

namespace {

// Plays the title logo's layout screen with its music until the layout ends, the player cuts it
// short or the scene state asks for the end. The entry sets touch and pad handling, then runs
// set-up and loop inside the shared bracket. The loop polls the layout before each frame step, and
// its exits all meet in one fade-out. A cut by the player is recorded in the skip flag.
constexpr uint32_t kTitleMusic = 2;
constexpr uint32_t kMusicCommand = 0x10;
constexpr uint32_t kButtonA = 0x80;
// What the layout screen's poll answers.
constexpr int kPollSkipped = 1;  // no screen, or a touch
constexpr int kPollEnded = 2;    // the layout's last frame

void TitleLogoBody() {
    DemoSetupTitleLogo();
    DemoRunTitleLogoLoop();
}

void PlayTitleMusic(uint32_t volume) {
    EmuSetA(volume);
    DemoPlayTitleMusic();
}

}  // namespace

extern "C" {

void DemoRunTitleLogo() {
    GfxEnableTapToAdvance();
    AppDisableVirtualPad();
    DemoRunInBracket(DemoBracketKind::SetUpFirst, &EmuSetupTitleDemoScreen, &TitleLogoBody);
}

void DemoSetupTitleLogo() {
    DemoResetVideoRegisters();
    // Video memory is cleared before the two graphics loads, which would otherwise be wiped.
    DemoResetFrameState();
    emu::CallNative(EmuClearVram);
    DemoInitTasks();
    DemoLoadTitleLogoGraphics();
    emu::CallNative(EmuLoadDemoGraphics);
}

// The arguments and the command byte must all be stored before the post, which carries none of
// them itself.
void DemoPlayTitleMusic() {
    wram::kSoundArgument2.Set(EmuGetA() & 0xFF);
    wram::kSoundCommand.Set(kMusicCommand);
    wram::kSoundArgument1.Set(kTitleMusic);
    emu::CallNative(EmuPostSoundCommand);
}

void DemoRunTitleLogoLoop() {
    GfxShowCampMessage();
    GfxDisableFadeLayer();
    // The second request reaches the sound library only because the current music no
    // longer matches; it raises the channel of the music the first one started.
    PlayTitleMusic(0);
    wram::kCurrentMusic.Set(0xFF);
    PlayTitleMusic(0xFF);

    // The exits are tested before the frame step, so no further frame runs once one applies.
    for (;;) {
        int poll = 0;
        GfxPollCampMessage(&poll);
        if (poll == kPollSkipped) {
            // Of the two exits that set the skip flag, only this one also requests the black
            // start.
            GfxSetBlackStartPending();
            kDemoSkipped.Set(0xFF);
            break;
        }
        if (poll == kPollEnded) break;
        // Bit 7 marks a finished scene, as with the state value 0xFF.
        if (kDemoSceneState.Get() & 0x80) break;
        if (kDemoPadNew.Get() & kButtonA) {
            kDemoSkipped.Set(0xFF);
            break;
        }
        DemoFrameStep();
        GfxDrawCampDarkening();
    }

    // The fade layer was turned off for the loop and has to be back before the fade runs. The
    // blank check stays off during the fade, and the layout is hidden only after it.
    GfxEnableFadeLayer();
    GfxDisableBlankCheck();
    GfxEnableBrightnessOverlay();
    DemoRunFadeOut();
    GfxEnableBlankCheck();
    GfxHideCampMessage();
}

}  // extern "C"
