// A key under the host frame reaches the game's held-button word: the key register of the
// host frame, the pad register of the emulated VBlank (enabled by the field frame's
// interrupt enable), and the field's pad read through a custom button map.
#include <SDL.h>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "field_frame_test_support.h"
#include "app/app.h"
#include "app/frame.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/pacing.h"
#include "store/settings.h"
#include "machine/vblank.h"
#include "screens/touch_move.h"
#include "support/fake_clock.h"

namespace field_pad_host_test {

namespace {

using field_frame_test::FieldTest;

void PushKey(uint32_t type, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class FieldPadHostTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fakeclock::Install();
        AppResetFrameState();
        AppRunningFlag = 1;
        AppInstallDefaultKeyboardMap();
        AppResetControllerStates(InputDevicesGet());
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);  // the Return key confirms: button A
        // An overlay a world-map test left open (or the blow icon's key mode) would turn
        // confirm into up and hold the directions back from the key register.
        UiResetTouchMoveState();
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        EmuScreenMode = 1;      // field
        EmuInstallInterrupts();
        EmuEnableJoypadRead();
        EmuMapWrite16(kEmuKeyInput, 0xFFFF);  // no key down (the register is active low)
        AppStartFramePacing();
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppResetFrameState();
        EmuDisableJoypadRead();
        fakeclock::Remove();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        FieldTest::TearDown();
    }

    // One field frame as the top loop runs it around the end of frame.
    static void FieldFrame() {
        FldPrepareFrame();
        fakeclock::nowMs += 5;
        EmuEndFrame();
        FldAnimateTiles();
        FldUpdateAfterFrame();
    }
};

TEST_F(FieldPadHostTest, KeysReachTheHeldWordThroughTheCustomMap) {
    // The saved configuration asks for the custom map: A and B trade places.
    const uint8_t custom[4] = {0x21, 0x43, 0x65, 0x70};
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::kCustomButtonMap + i, custom[i]);
    wram::kPadConfig.Set(0x40);
    FldSetUpButtonMap();

    FieldFrame();
    EXPECT_EQ(wram::kHeldButtons.Get(), 0);

    // The host frame refills the key register after the VBlank work, so the pad register
    // shows a key from the next frame on.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    FieldFrame();
    EXPECT_EQ(wram::kHeldButtons.Get(), 0);
    FieldFrame();
    EXPECT_EQ(EmuMapRead16(kEmuJoy1), 0x0080 | 0x0200);
    EXPECT_EQ(wram::kHeldButtons.Get(), 0x8000 | 0x0200);
    EXPECT_EQ(wram::kPressedButtons.Get(), 0x8000 | 0x0200);

    FieldFrame();
    EXPECT_EQ(wram::kHeldButtons.Get(), 0x8000 | 0x0200);
    EXPECT_EQ(wram::kPressedButtons.Get(), 0);

    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
    FieldFrame();
    FieldFrame();
    EXPECT_EQ(wram::kHeldButtons.Get(), 0x0200);
}

}  // namespace

}  // namespace field_pad_host_test
