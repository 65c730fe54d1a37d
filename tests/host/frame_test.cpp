// The host frame, the event pump and the pacing, driven the way the game drives them:
// a stand-in for the game's top routine ends its frames through EmuEndFrame. Time comes
// from a fake wall clock whose sleep moves it on, so nothing waits for real time; focus
// and key events are pushed into SDL's event queue (events subsystem only, no window).
#include <SDL.h>
#include <gtest/gtest.h>

#include "../support/navigation_screens.h"
#include "sound/sound_library.h"
#include <pthread.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "common/pending_call.h"
#include "app/app.h"
#include "app/frame.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "menus/event_album.h"
#include "app/frame_draw.h"
#include "store/pacing.h"
#include "store/save_image.h"
#include "ui/ui_mgr.h"
#include "store/settings.h"
#include "game/field/field_game.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "machine/vblank.h"
#include "platform/clock.h"
#include "platform/store_client.h"
#include "render/ts_scene.h"
#include "render/battle_drawers.h"
#include "render/fade_controls.h"
#include "wram/battle.h"
#include "battle_ui/battle_cmd.h"
#include "support/command_interface_state.h"
#include "support/fake_clock.h"
#include "support/field_buttons_screens.h"
#include "support/hook_screens.h"
#include "support/store_sandbox.h"
#include "support/touch_overlay.h"

namespace frame_test {

namespace {

namespace fs = std::filesystem;

// ---- events ------------------------------------------------------------------------------

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushKey(uint32_t type, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushReturn(uint32_t type) { PushKey(type, SDL_SCANCODE_RETURN, SDLK_RETURN); }

// The game's top routine never returns: the machine reset's tests put this in its place
// and find its call in the call log.
void TopRoutineStandIn() { PendingCall("EmuTopRoutine", 0); }

// ---- fixture ---------------------------------------------------------------------------------

class HostFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fakeclock::Install();
        PendingReset();
        AppResetFrameState();
        AppRunningFlag = 1;
        AppSoundSuspended = 0;
        AppInstallDefaultKeyboardMap();
        AppResetControllerStates(InputDevicesGet());
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);  // controller A and the Return key confirm
        EmuScreenMode = 1;      // field
        EmuInstallInterrupts();
        ppu::kInidisp.Set(15);
        AppStartFramePacing();
        EmuTopRoutine = &TopRoutineStandIn;
    }

    void TearDown() override {
        AppSetPacingWaitObserver(nullptr);
        AppSetMenuKeyRegister(0);
        EmuTopRoutine = &FldRunGame;
        GfxSetBattleDrawers(0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppResetFrameState();
        AppSoundSuspended = 0;
        fakeclock::Remove();
        PendingReset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    double Seconds() const { return (fakeclock::nowMs - fakeclock::kStartMs) / 1000.0; }

    // The game's top routine as a test stands it in: `frames` game frames, each taking
    // `workMs` of time before it ends through EmuEndFrame.
    static void RunGameFrames(int frames, int workMs) {
        for (int i = 0; i < frames; ++i) {
            fakeclock::nowMs += workMs;
            EmuEndFrame();
        }
    }
};

// ---- order of the steps -------------------------------------------------------------------

// One battle frame runs its steps: the VBlank work and the album latch after it, the
// battle interface's update, the frame clock of its start, and the frame draw.
TEST_F(HostFrameTest, FullFrameRunsItsStepsInOrder) {
    BCmdManagerGet()->hasRun = 0;
    GfxSetBattleDrawers(1);
    EmuScreenMode = 6;  // battle: the album latch follows the VBlank work
    for (uint32_t flag : {164u, 763u}) {
        uint32_t address = 0, mask = 0;
        EmuGetEventFlagBit(flag, &address, &mask);
        EmuMapWrite8(address, EmuMapRead8(address) | mask);
    }
    *MenuAlbumLatchByte() = 0;
    const uint32_t drawn = AppDrawnFrameCounter;
    fakeclock::nowMs += 250;
    AppRunFrame();
    EXPECT_EQ(*MenuAlbumLatchByte(), 3) << "both album conditions latched in the battle frame";
    *MenuAlbumLatchByte() = 0;

    EXPECT_EQ(BCmdManagerGet()->hasRun, 1) << "the battle interface's update ran";
    EXPECT_DOUBLE_EQ(GfxGetFrameClock(), (fakeclock::kStartMs + 250) / 1000.0);  // the frame's start time
    EXPECT_EQ(AppDrawnFrameCounter, drawn + 1);  // the frame draw came last, then pacing
    EXPECT_EQ(EmuMapRead16(kEmuKeyInput), 0xFFFF);  // battle reads the buttons directly
}

// A finger on the party-change button through host frames: each frame's tap detection
// asks the button before the screens take that frame's touch, and the frame draw then
// applies the button's availability.
TEST_F(HostFrameTest, TapDetectionAsksTheButtonsBeforeTheScreensAndTheDrawAppliesThem) {
    fieldbuttons::Buttons buttons;
    UiPartyChangeOpen();
    UiPartyChangeSetEnabled(1);
    UiPartyChangeSetAvailable(1);
    cUiFlbFieldPartyChange* party = buttons.Party();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->ImagesOn(), 0);
    auto frame = [](int32_t event, float x, float y) {
        if (event != kAppTouchEventNone) AppQueueTouchEvent(0, event, x, y);
        fakeclock::nowMs += 17;
        AppRunFrame();
    };
    frame(kAppTouchEventNone, 0, 0);
    EXPECT_EQ(party->ImagesOn(), 1) << "the frame draw showed the button";

    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_NE(UiGetTapBounds(party->handle, party->TapId(), &left, &top, &right, &bottom), 0);
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    frame(kAppTouchEventDown, x, y);
    EXPECT_EQ(EmuWasTouchForField(), 1) << "the detection ran before the screens saw the finger";
    EXPECT_EQ(UiPartyChangeGetState(), 1) << "then the button took it";
    frame(kAppTouchEventMove, x, y);
    EXPECT_EQ(EmuWasTouchForField(), 0) << "the next frame's detection finds the button held";
    EXPECT_EQ(UiPartyChangeIsPressed(), 0);
    frame(kAppTouchEventUp, x, y);
    EXPECT_EQ(EmuWasTouchForField(), 0);
    EXPECT_EQ(UiPartyChangeIsPressed(), 1) << "the release decided the button after the detection let it go";
    UiPartyChangeClose();
}

TEST_F(HostFrameTest, KeyRegisterIsWrittenOnlyInTheModesThatReadIt) {
    struct Case {
        uint8_t mode;
        bool written;
    } const cases[] = {{0, false}, {1, true}, {3, true}, {6, false}, {7, false}, {10, false}, {16, false}, {12, true}};
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    for (const Case& c : cases) {
        EmuScreenMode = c.mode;
        EmuMapWrite16(kEmuKeyInput, 0x1234);
        AppRunFrame();
        const uint16_t keys = EmuMapRead16(kEmuKeyInput);
        if (c.written)
            EXPECT_EQ(keys, 0xFFDF) << "mode " << int(c.mode);  // left held, bit 5 clear
        else
            EXPECT_EQ(keys, 0xFFFF) << "mode " << int(c.mode);
    }
}

// A handheld-style menu reads only the key register: while the menus switch it on, the
// menus' modes get every held button there (the field's one-direction rule does not
// apply); a button already held at the switch counts only after it was let go; with the
// switch off, or in the other modes that read the buttons directly, nothing changes.
TEST_F(HostFrameTest, HandheldMenusGetTheHeldButtonsInTheKeyRegister) {
    auto frame = []() {
        EmuMapWrite16(kEmuKeyInput, 0x1234);
        AppRunFrame();
        return static_cast<uint16_t>(EmuMapRead16(kEmuKeyInput));
    };
    EmuScreenMode = 16;
    PushReturn(SDL_KEYDOWN);  // held before the menu starts: the press that opened it
    EXPECT_EQ(frame(), 0xFFFF) << "a touch menu reads the buttons itself";

    AppSetMenuKeyRegister(1);
    EXPECT_EQ(frame(), 0xFFFF) << "the opening press is not taken again";
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(frame(), 0xFFFD) << "B";
    PushKey(SDL_KEYUP, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    PushReturn(SDL_KEYUP);
    EXPECT_EQ(frame(), 0xFFFF);
    PushReturn(SDL_KEYDOWN);
    EXPECT_EQ(frame(), 0xFFFE) << "A, pressed anew";
    PushReturn(SDL_KEYUP);

    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        uint16_t keys;
    } const cases[] = {
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0xFFEF}, {SDL_SCANCODE_LEFT, SDLK_LEFT, 0xFFDF},
        {SDL_SCANCODE_UP, SDLK_UP, 0xFFBF},       {SDL_SCANCODE_DOWN, SDLK_DOWN, 0xFF7F},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0xFEFF}, {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0xFDFF},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 0xFFF7},   // start
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0xFFFF}, // the third face button has no key
    };
    for (const Case& c : cases) {
        PushKey(SDL_KEYDOWN, c.scancode, c.sym);
        EXPECT_EQ(frame(), c.keys) << SDL_GetScancodeName(c.scancode);
        PushKey(SDL_KEYUP, c.scancode, c.sym);
        EXPECT_EQ(frame(), 0xFFFF) << SDL_GetScancodeName(c.scancode);
    }
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_EQ(frame(), 0xFF9F) << "two directions together";
    EmuScreenMode = 10;
    EXPECT_EQ(frame(), 0xFF9F) << "the framework's own mode too";
    for (uint8_t mode : {0, 6, 7}) {
        EmuScreenMode = mode;
        EXPECT_EQ(frame(), 0xFFFF) << "mode " << int(mode);
    }

    EmuScreenMode = 16;
    AppSetMenuKeyRegister(0);
    EXPECT_EQ(frame(), 0xFFFF) << "switched off: the touch menus' register again";
    EXPECT_EQ(AppIsMenuKeyRegister(), 0);
}

TEST_F(HostFrameTest, VBlankWorkRunsOnlyWhileTheInterruptGatesAreOpen) {
    struct Case {
        const char* label;
        uint16_t ime, ie, dispstat;
        bool runs;
    } const cases[] = {
        {"all open", 1, 0x0007, 0xDC38, true},
        {"IME off", 0, 0x0007, 0xDC38, false},
        {"IE VBlank off", 1, 0x0006, 0xDC38, false},
        {"DISPSTAT VBlank IRQ off", 1, 0x0007, 0xDC30, false},
    };
    for (const Case& c : cases) {
        EmuMapWrite16(kEmuIme, c.ime);
        EmuMapWrite16(kEmuIe, c.ie);
        EmuMapWrite16(kEmuDispstat, c.dispstat);
        const uint32_t before = EmuFrameCounter;
        AppRunFrame();
        EXPECT_EQ(EmuFrameCounter - before, c.runs ? 1u : 0u) << c.label;
    }
}

TEST_F(HostFrameTest, NavigationHintLetsThePadShowOnItsFirstFrameOnly) {
    navscreens::Screens screens;
    EmuSuppressVirtualPad();
    UiNaviHintOpen();
    ASSERT_EQ(UiNaviHintGetState(), 1);
    AppRunFrame();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
    EmuSuppressVirtualPad();
    AppRunFrame();  // still up: no new edge
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    UiNaviHintHide();
    AppRunFrame();
    UiNaviHintShow();
    AppRunFrame();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
    // A reset of the frame state (a new start) counts the hint that is up as new.
    AppResetFrameState();
    EmuSuppressVirtualPad();
    AppRunFrame();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
}

// ---- the game's loop through the machine reset ------------------------------------------

int g_topRoutineFrames = 0;
void TestTopRoutine() {
    for (int i = 0; i < 60; ++i) {
        fakeclock::nowMs += 5;
        EmuEndFrame();
        ++g_topRoutineFrames;
    }
}

TEST_F(HostFrameTest, ResetRunsTheLogoThenTheTopRoutineAtSixtyFramesASecond) {
    SaveGetContainer()->loadState = 0;
    ppu::kInidisp.Set(0);
    g_topRoutineFrames = 0;
    EmuTopRoutine = &TestTopRoutine;
    const uint32_t drawn = AppDrawnFrameCounter;
    const uint32_t counter = EmuFrameCounter;
    wram::kBattleSettings.Set(0x85);  // an earlier game's: Active, battle speed 5, message speed 0
    EmuReset();

    // The configuration is back at its defaults: Wait, battle speed 2, message speed 2.
    EXPECT_EQ(wram::kBattleSettings.Get() & 0x7F, 0x2A);
    EXPECT_EQ(g_topRoutineFrames, 60);
    // 211 frames of the start logo, then the routine's 60.
    EXPECT_EQ(EmuFrameCounter - counter, 271u);
    EXPECT_EQ(AppDrawnFrameCounter - drawn, 271u);
    EXPECT_NEAR(Seconds(), 271.0 / 60.0, 0.002);
}

// ---- pacing ---------------------------------------------------------------------------------

TEST_F(HostFrameTest, PacesSixtyFramesASecond) {
    const uint32_t counter = EmuFrameCounter;
    const uint32_t drawn = AppDrawnFrameCounter;
    RunGameFrames(120, 5);
    EXPECT_NEAR(Seconds(), 2.0, 0.002);
    EXPECT_EQ(EmuFrameCounter - counter, 120u);  // one VBlank per game frame
    EXPECT_EQ(AppDrawnFrameCounter - drawn, 120u);
}

// The pacing-wait observer (the frame-time benchmark's) is told where each frame's wait
// begins and ends: every sleep of the pacing lies between the two, none outside, and the
// ends are one frame time apart.
struct PacingWaitCall {
    int waiting;
    int sleeps;
    int64_t nowMs;
};
std::vector<PacingWaitCall> g_pacingWaitCalls;

TEST_F(HostFrameTest, PacingWaitObserverBracketsEverySleep) {
    g_pacingWaitCalls.clear();
    AppSetPacingWaitObserver(
        [](int waiting) { g_pacingWaitCalls.push_back({waiting, fakeclock::sleeps, fakeclock::nowMs}); });
    RunGameFrames(3, 5);
    AppSetPacingWaitObserver(nullptr);
    RunGameFrames(1, 5);  // removed: no more calls

    ASSERT_EQ(g_pacingWaitCalls.size(), 6u);
    for (size_t i = 0; i < g_pacingWaitCalls.size(); ++i) {
        const PacingWaitCall& c = g_pacingWaitCalls[i];
        EXPECT_EQ(c.waiting, i % 2 == 0 ? 1 : 0) << i;
        if (i % 2 == 1) {
            EXPECT_GT(c.sleeps, g_pacingWaitCalls[i - 1].sleeps) << "a 5 ms frame sleeps in its wait";
            EXPECT_GE(c.nowMs - g_pacingWaitCalls[i - 1].nowMs, 10) << i;
        }
        if (i >= 2 && i % 2 == 0) {
            EXPECT_EQ(c.sleeps, g_pacingWaitCalls[i - 1].sleeps) << "no sleep outside the wait";
            EXPECT_EQ(c.nowMs - g_pacingWaitCalls[i - 1].nowMs, 5) << "the frame's work";
        }
    }
    EXPECT_NEAR((g_pacingWaitCalls[5].nowMs - g_pacingWaitCalls[3].nowMs) / 1000.0, 1.0 / 60.0, 0.002);
}

TEST_F(HostFrameTest, PacesThirtyFramesASecondWhenTheWorldMapSceneAsks) {
    // The world map's 3-D scene switches to 30 frames a second in screen modes 3 and 4.
    for (uint8_t mode : {3, 4}) {
        fakeclock::Install();
        AppStartFramePacing();
        EmuScreenMode = mode;
        AppSetFrameRate(kAppFrameRate30, 2);
        RunGameFrames(60, 5);
        EXPECT_NEAR(Seconds(), 2.0, 0.002) << "mode " << int(mode);
    }
}

TEST_F(HostFrameTest, SlowFramesSkipDrawingAtMostThreeInARow) {
    // 40 ms a frame at 60 frames a second: the lag passes two frame times on the third
    // frame; from then on three frames are skipped and the fourth drawn.
    std::vector<int> drawnFrames;
    for (int i = 0; i < 11; ++i) {
        const uint32_t before = AppDrawnFrameCounter;
        RunGameFrames(1, 40);
        drawnFrames.push_back(static_cast<int>(AppDrawnFrameCounter - before));
    }
    EXPECT_EQ(drawnFrames, (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_NEAR(AppGetFramePacing().lag, 3.0 / 60.0, 1e-6);  // capped
}

TEST_F(HostFrameTest, FastFramesAreAllDrawnAndSleepTheRest) {
    const uint32_t drawn = AppDrawnFrameCounter;
    RunGameFrames(30, 1);
    EXPECT_EQ(AppDrawnFrameCounter - drawn, 30u);
    EXPECT_GT(fakeclock::sleeps, 30);
    EXPECT_LT(AppGetFramePacing().lag, 1.0 / 60.0);
}

class HostPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeclock::Install();
        AppStartFramePacing();
    }
    void TearDown() override {
        AppSetFrameRate(kAppFrameRate60, 1);
        fakeclock::Remove();
    }
    static void FinishFrame() {
        while (AppPaceFrame() != 0) {
        }
    }
};

TEST_F(HostPacingTest, FrameRateTable) {
    const double expected[] = {1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 20, 1.0 / 15, 1.0 / 5};
    for (int i = 0; i < kAppFrameRateCount; ++i) {
        fakeclock::Install();
        AppStartFramePacing();
        AppSetFrameRate(i, 1);
        fakeclock::nowMs += 1;
        FinishFrame();
        EXPECT_NEAR((fakeclock::nowMs - fakeclock::kStartMs) / 1000.0, expected[i], 0.0011) << i;
    }
}

TEST_F(HostPacingTest, FortyMillisecondFramesCarryTheirLag) {
    fakeclock::nowMs += 40;
    FinishFrame();
    EXPECT_NEAR(AppGetFramePacing().lag, 0.040 - 1.0 / 60, 1e-6);  // seconds since 1970 in a double
    EXPECT_EQ(AppDecideFrameDraw(), 1);  // 23 ms is below the 33 ms a skip needs
    fakeclock::nowMs += 40;
    FinishFrame();
    EXPECT_EQ(AppDecideFrameDraw(), 0);
}

TEST_F(HostPacingTest, ClockJumpsForwardCapTheLagAtThreeFrameTimes) {
    fakeclock::nowMs += 10'000;
    EXPECT_EQ(AppPaceFrame(), 0);
    EXPECT_DOUBLE_EQ(AppGetFramePacing().lag, 3.0 / 60.0);
    // Three skips, then a drawn frame although the lag is still high.
    EXPECT_EQ(AppDecideFrameDraw(), 0);
    EXPECT_EQ(AppDecideFrameDraw(), 0);
    EXPECT_EQ(AppDecideFrameDraw(), 0);
    EXPECT_EQ(AppDecideFrameDraw(), 1);
    EXPECT_EQ(AppDecideFrameDraw(), 0);
}

TEST_F(HostPacingTest, ClockJumpsBackResynchronise) {
    fakeclock::nowMs -= 3'600'000;
    EXPECT_EQ(AppPaceFrame(), 0);
    EXPECT_EQ(fakeclock::sleeps, 0);
    EXPECT_DOUBLE_EQ(AppGetFramePacing().lag, 0.0);
    // The next frame is paced from the new time.
    fakeclock::nowMs += 2;
    FinishFrame();
    EXPECT_NEAR(AppGetFramePacing().lastFrameTime - (fakeclock::nowMs / 1000.0), 0.0, 1e-6);
}

TEST_F(HostPacingTest, SleepsNinetyFivePercentOfTheRest) {
    std::vector<uint32_t> asked;
    static std::vector<uint32_t>* sink = nullptr;
    sink = &asked;
    platform::SetSleepHook([](uint32_t ms) {
        sink->push_back(ms);
        fakeclock::Sleep(ms);
    });
    AppSetFrameRate(5, 1);  // 200 ms frames
    FinishFrame();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], 190u);  // 200 x 0.95
    EXPECT_EQ(asked[1], 9u);    // 10 x 0.95, truncated
}

TEST_F(HostPacingTest, SetFrameRateModes) {
    fakeclock::nowMs += 10'000;
    AppPaceFrame();  // some lag
    AppSetFrameRate(kAppFrameRate60, 2);  // the current index with mode 2: nothing
    EXPECT_GT(AppGetFramePacing().lag, 0.0);
    AppSetFrameRate(kAppFrameRate30, 0);  // mode 0 keeps the lag
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate30);
    EXPECT_GT(AppGetFramePacing().lag, 0.0);
    AppSetFrameRate(kAppFrameRate60, 2);  // another index: lag and skips cleared
    EXPECT_EQ(AppGetFramePacing().lag, 0.0);
    AppSetFrameRate(6, 1);  // outside the table: refused
    AppSetFrameRate(-1, 1);
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
}

TEST_F(HostPacingTest, TimeOfDayHasMillisecondResolution) {
    fakeclock::nowMs = fakeclock::kStartMs + 1234;
    AppTimeOfDay t{};
    EXPECT_EQ(AppGetTimeOfDay(&t, nullptr), 0);
    EXPECT_EQ(t.seconds, static_cast<int32_t>(fakeclock::kStartMs / 1000 + 1));
    EXPECT_EQ(t.microseconds, 234000);
    EXPECT_DOUBLE_EQ(AppNowSeconds(), fakeclock::kStartMs / 1000 + 1 + 0.234);
}

// ---- focus -------------------------------------------------------------------------------------

TEST_F(HostFrameTest, FocusLossOnTheFieldPausesUntilRegained) {
    RunGameFrames(2, 5);
    const uint32_t drawn = AppDrawnFrameCounter;

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    AppPumpEvents();  // the game's field loop pumps while the focus is lost
    EXPECT_EQ(AppFocusState, kAppFocusLost);

    // Paused frames: the VBlank work and input go on, nothing is drawn, no pacing sleep.
    const uint32_t counter = EmuFrameCounter;
    const int sleeps = fakeclock::sleeps;
    static int drawOrSkipSteps = 0;
    drawOrSkipSteps = 0;
    AppSetPacingWaitObserver([](int waiting) { drawOrSkipSteps += waiting; });
    RunGameFrames(5, 5);
    AppSetPacingWaitObserver(nullptr);
    EXPECT_EQ(AppDrawnFrameCounter, drawn);
    EXPECT_EQ(drawOrSkipSteps, 0) << "not even a skipped frame";
    EXPECT_EQ(fakeclock::sleeps, sleeps);
    EXPECT_EQ(EmuFrameCounter - counter, 5u);
    EXPECT_TRUE(KORV::SoundSystem::IsSuspended());
    EXPECT_EQ(AppSoundSuspended, 1);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunGameFrames(1, 5);  // the catch-up frame: resumes the sound, draws nothing
    EXPECT_EQ(AppFocusState, kAppFocusHeld);
    EXPECT_FALSE(KORV::SoundSystem::IsSuspended());
    EXPECT_EQ(AppSoundSuspended, 0);
    EXPECT_EQ(AppDrawnFrameCounter, drawn);

    RunGameFrames(1, 5);
    EXPECT_EQ(AppDrawnFrameCounter, drawn + 1);
}

TEST_F(HostFrameTest, FocusLossClearsHeldButtons) {
    PushReturn(SDL_KEYDOWN);
    AppRunFrame();
    EXPECT_NE(AppGetButtonState()->held & kButtonConfirm, 0u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    AppRunFrame();
    EXPECT_EQ(InputDevicesGet()->Keyboard().State().bits, 0u);
    EXPECT_EQ(AppGetButtonState()->held & kButtonConfirm, 0u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    AppRunFrame();
    EXPECT_EQ(AppGetButtonState()->held, 0u);
}

TEST_F(HostFrameTest, FocusLossInTheMenusKeepsFramesRunning) {
    UiMgrInit();
    for (uint8_t mode : {10, 16}) {
        PendingReset();
        AppResetFrameState();
        AppSoundSuspended = 0;
        EmuScreenMode = mode;
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        const uint32_t drawn = AppDrawnFrameCounter;
        RunGameFrames(3, 5);
        EXPECT_EQ(AppDrawnFrameCounter - drawn, 3u) << "mode " << int(mode);
        EXPECT_TRUE(KORV::SoundSystem::IsSuspended()) << "mode " << int(mode);

        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        RunGameFrames(1, 5);
        EXPECT_EQ(AppSoundSuspended, 0) << "mode " << int(mode);
    }
    UiMgrShutdown();
}

int g_battleDrawerUpdates = 0;

TEST_F(HostFrameTest, FocusLossInBattleOpensThePauseScreenAndFramesGoOn) {
    UiMgrInit();
    EmuScreenMode = 6;
    GfxSetBattleDrawers(1);
    g_battleDrawerUpdates = 0;
    ASSERT_EQ(GfxRegisterBattleDrawerOne("probe", [] { ++g_battleDrawerUpdates; }, 0, [](int) {}, nullptr), 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const uint32_t drawn = AppDrawnFrameCounter;
    AppRunFrame();

    EXPECT_EQ(BCmdIsPaused(), 1) << "the battle interface paused";
    EXPECT_FALSE(KORV::SoundSystem::IsSuspended());  // the battle keeps its sound
    EXPECT_EQ(AppDrawnFrameCounter, drawn + 1);

    // The pause holds from the frame of the focus loss on: a paused battle does not update.
    PendingReset();
    EXPECT_EQ(g_battleDrawerUpdates, 0);
    AppRunFrame();
    EXPECT_EQ(BCmdIsPaused(), 1);
    EXPECT_EQ(g_battleDrawerUpdates, 0);
    cmdui::Reset();
    UiMgrShutdown();
}

TEST_F(HostFrameTest, FocusLossIsDeferredWhileATouchOverlayIsBusy) {
    touchoverlay::EnterState(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushReturn(SDL_KEYDOWN);
    AppPumpEvents();
    EXPECT_EQ(AppFocusState, kAppFocusHeld);
    EXPECT_EQ(AppPendingFocusLoss(), 1);
    EXPECT_EQ(InputDevicesGet()->Keyboard().State().bits, 0u);  // the pump stopped at the loss
    AppPumpEvents();  // counts down (and takes the queued key)
    EXPECT_EQ(AppFocusState, kAppFocusHeld);
    EXPECT_NE(InputDevicesGet()->Keyboard().State().bits, 0u);
    AppPumpEvents();
    EXPECT_EQ(AppFocusState, kAppFocusLost);
    EXPECT_EQ(AppPendingFocusLoss(), -1);
    touchoverlay::LeaveState();
}

TEST_F(HostFrameTest, FocusGainCancelsADeferredLoss) {
    touchoverlay::EnterState(2);
    ASSERT_EQ(UiTouchMoveState(), 2);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    AppPumpEvents();  // defers the loss and stops
    EXPECT_EQ(AppPendingFocusLoss(), 1);
    AppPumpEvents();  // counts down, then the gain cancels the countdown
    EXPECT_EQ(AppPendingFocusLoss(), -1);
    AppPumpEvents();
    AppPumpEvents();
    EXPECT_EQ(AppFocusState, kAppFocusHeld);
    touchoverlay::LeaveState();
}

TEST_F(HostFrameTest, FocusLossPausesTheThreeDScene) {
    cTsScene* scene = GfxGetTsScene();
    ASSERT_NE(scene, nullptr);  // the world map's static scene
    scene->SetPaused(0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    AppPumpEvents();
    EXPECT_EQ(scene->IsPaused(), 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    AppPumpEvents();
    EXPECT_EQ(scene->IsPaused(), 0);
}

// ---- keys ------------------------------------------------------------------------------------

TEST_F(HostFrameTest, AltEnterReachesNeitherKeyboardNorController) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    AppPumpEvents();
    EXPECT_EQ(InputDevicesGet()->Keyboard().State().bits, 0u);
    PushReturn(SDL_KEYDOWN);
    AppPumpEvents();
    EXPECT_EQ(InputDevicesGet()->Keyboard().State().bits, 1u);  // slot 0
}

// ---- no allocation in the frame path --------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer calls these on every allocation and release of the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#define QX7_ALLOCATION_HOOKS 1

std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};
pthread_t g_countingThread;

void CountAllocation(const volatile void*, size_t) {
    if (g_countAllocations.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_countingThread))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreRelease(const volatile void*) {}

// Allocations made on this thread while `f` runs.
template <typename F>
long AllocationsOf(F&& f) {
    g_countingThread = pthread_self();
    g_allocations = 0;
    g_countAllocations = true;
    f();
    g_countAllocations = false;
    return g_allocations.load();
}

// The same pending call once more, under `n`, a copy of its name that the pending
// mechanism already knows: what the mechanism itself allocates for the call.
void ReplayPendingCall(const char* n, const PendingCallRecord& r) {
    const std::vector<int64_t>& a = r.args;
    switch (a.size()) {
        case 0: PendingCall(n, 0); break;
        case 1: PendingCall(n, 0, {a[0]}); break;
        case 2: PendingCall(n, 0, {a[0], a[1]}); break;
        case 3: PendingCall(n, 0, {a[0], a[1], a[2]}); break;
        case 4: PendingCall(n, 0, {a[0], a[1], a[2], a[3]}); break;
        default: PendingCall(n, 0, {a[0], a[1], a[2], a[3], a[4]}); break;
    }
}
#endif

// Game frames through EmuEndFrame, drawn and skipped, in the main kinds of screen mode.
// Calls into neighbours that are not built yet go through the pending mechanism, which
// records every call; what it allocates is measured by replaying the same calls and
// taken off, so that only the frame path's own allocations remain.
TEST_F(HostFrameTest, GameFramesAllocateNothing) {
#ifndef QX7_ALLOCATION_HOOKS
    GTEST_SKIP() << "counting allocations needs the address sanitizer's hooks (the test build has them)";
#else
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreRelease) != 0;
    ASSERT_TRUE(installed);
    struct Case {
        const char* label;
        uint8_t mode;
        bool battleDrawers;
        int workMs;
    } const cases[] = {
        {"field, drawn", 1, false, 5},    {"field, skipping", 1, false, 40}, {"world map", 3, false, 5},
        {"battle", 6, true, 5},           {"framework menus", 16, false, 5}, {"opening", 12, false, 5},
        {"title", 0, false, 5},
    };
    for (const Case& c : cases) {
        EmuScreenMode = c.mode;
        auto steer = [&c] {
            PendingReset();
            GfxSetBattleDrawers(c.battleDrawers ? 1 : 0);
        };
        // Warm-up: lazily made objects come into being and the call log grows its room.
        steer();
        RunGameFrames(100, c.workMs);
        steer();
        RunGameFrames(2, c.workMs);
        const size_t logged = PendingCallLog().size();
        const uint32_t drawn = AppDrawnFrameCounter;
        const long frameAllocations = AllocationsOf([&c] { RunGameFrames(12, c.workMs); });
        const std::vector<PendingCallRecord> calls(PendingCallLog().begin() + static_cast<long>(logged),
                                                   PendingCallLog().end());
        // The mechanism finds a name by its literal's address after the first call, as the
        // frame's own calls were found: the copies replayed are made known beforehand. The
        // replay starts from a reset log, as the frames did, so it refills kept records too.
        PendingReset();
        static std::set<std::string> names;
        std::vector<const char*> literals;
        for (const PendingCallRecord& r : calls) {
            literals.push_back(names.insert(r.name).first->c_str());
            PendingCall(literals.back(), 0);
        }
        PendingReset();
        const long pendingAllocations = AllocationsOf([&calls, &literals] {
            for (size_t i = 0; i < calls.size(); ++i) ReplayPendingCall(literals[i], calls[i]);
        });
        EXPECT_EQ(frameAllocations - pendingAllocations, 0)
            << c.label << ": " << frameAllocations << " allocations in 12 frames, " << pendingAllocations
            << " of them by the pending mechanism";
        if (c.workMs > 20)
            EXPECT_LT(AppDrawnFrameCounter - drawn, 12u) << c.label << ": no frame was skipped";
        else
            EXPECT_EQ(AppDrawnFrameCounter - drawn, 12u) << c.label;
    }
#endif
}

// ---- start-up notice ------------------------------------------------------------------------

TEST_F(HostFrameTest, StartupNoticeIsConfirmedByTheConfirmButton) {
    EmuScreenMode = 0;
    AppRunFrame();
    EXPECT_EQ(AppIsStartupNoticeConfirmed(), 0);
    PushReturn(SDL_KEYDOWN);
    AppRunFrame();
    EXPECT_EQ(AppIsStartupNoticeConfirmed(), 1);
    // Held is not pressed: the next frame does not confirm again.
    AppRunFrame();
    EXPECT_EQ(AppIsStartupNoticeConfirmed(), 0);
    // The other face button does not confirm.
    PushReturn(SDL_KEYUP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    AppRunFrame();
    EXPECT_EQ(AppIsStartupNoticeConfirmed(), 0);
    // The notice's own confirmation, a finger down, still counts.
    touch_test::Touch(touch_test::Ev::kDown, 100, 100);
    EXPECT_EQ(AppIsStartupNoticeConfirmed(), 1);
    touch_test::ClearTouches();
}

// Pacing sleeps of host frames that ran while the start-up notice's frame screen was up
// (the start logo's frames come after it).
const hookscreens::Screens* g_noticeScreens = nullptr;
uint32_t g_noticeFrames = 0;
bool NoticeUp() { return g_noticeScreens->Live(hookscreens::kNoticeFrameRow); }
void NoticeSeenSleep(uint32_t ms) {
    fakeclock::Sleep(ms);
    if (NoticeUp()) ++g_noticeFrames;
}

// The start's save load, run on a user data folder made so that it reports `loadState`:
// a save file that is there but damaged is recreated (4), and with a good copy beside it
// repaired (3); a folder where the file's temporary copy goes keeps the first start from
// writing (5). Whatever saves the folder held go first. Answers the state the load
// reported.
int LoadSaveReporting(const fs::path& folder, int loadState) {
    for (const char* name : {"data", "data.tmp", "remote"}) fs::remove_all(folder / name);
    const std::string damaged(save::kImageSize, '\x5A');
    if (loadState == kSaveRepaired) {
        SaveLoad();  // a first start writes both copies
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(folder / "remote" / "data", now - std::chrono::hours(1));
    }
    if (loadState == kSaveRepaired || loadState == kSaveRecreated)
        std::ofstream(folder / "data", std::ios::binary | std::ios::trunc) << damaged;
    if (loadState == kSaveWriteFailed) fs::create_directories(folder / "data.tmp");
    SaveLoad();
    return SaveGetLoadState();
}

TEST_F(HostFrameTest, StartupNoticeOfARepairedOrRecreatedSaveEndsOnTheConfirmButton) {
    // Load states 3 and 4 open notices of kinds 0 and 1; no touch comes.
    hookscreens::Screens screens;
    g_noticeScreens = &screens;
    for (int loadState : {kSaveRepaired, kSaveRecreated}) {
        StoreSandbox sandbox("notice");
        ASSERT_TRUE(sandbox.Ok());
        ASSERT_EQ(LoadSaveReporting(sandbox.Folder(), loadState), loadState);
        PendingReset();
        AppResetFrameState();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppClearInputState();
        PushReturn(SDL_KEYDOWN);
        g_noticeFrames = 0;
        platform::SetSleepHook(&NoticeSeenSleep);
        EmuReset();  // returns: the top routine is a stand-in
        platform::SetSleepHook(&fakeclock::Sleep);
        EXPECT_GE(g_noticeFrames, 1u) << loadState;
        EXPECT_FALSE(NoticeUp()) << loadState;
        EXPECT_EQ(PendingCallCount("EmuTopRoutine"), 1) << loadState;
    }
    SaveGetContainer()->loadState = kSaveLoaded;  // later starts show no notice
}

// The notice pad's buttons, moved while a frame's pacing sleeps: the wrong button from
// the notice's 2nd to its 4th frame, the confirming one from its 6th on.
SDL_Joystick* g_noticePad = nullptr;
int g_noticeWrong = 0, g_noticeRight = 0;
uint32_t g_noticeStart = 0;
uint32_t g_noticeLastFrame = 0;
int g_noticeStyle = 2;
void NoticePadSleep(uint32_t ms) {
    fakeclock::Sleep(ms);
    if (!NoticeUp()) return;  // the start logo's frames
    // The machine start's configuration reset sets style 2 before the notice; the style
    // under test is put back at each of its frames.
    AppSetConfirmStyle(g_noticeStyle);
    const uint32_t frame = EmuFrameCounter - g_noticeStart;
    g_noticeLastFrame = frame;
    SDL_JoystickSetVirtualButton(g_noticePad, g_noticeWrong, frame >= 2 && frame < 4);
    SDL_JoystickSetVirtualButton(g_noticePad, g_noticeRight, frame >= 6);
}

TEST_F(HostFrameTest, StartupNoticeEndsOnTheControllerConfirmButtonOfEitherStyle) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.nbuttons = 15;
    d.vendor_id = 0x5151;
    d.product_id = 0x7A01;
    d.name = "notice pad";
    const int device = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(device, 0) << SDL_GetError();
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    const std::string mapping = std::string(guid) +
                                ",Notice Pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                                "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
                                "dpright:b14,";
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    g_noticePad = SDL_JoystickOpen(device);
    ASSERT_NE(g_noticePad, nullptr);

    hookscreens::Screens screens;
    g_noticeScreens = &screens;
    // Style 2: A confirms; style 1: B confirms. The other button must not end the notice.
    struct Case {
        int style;
        int wrong, right;
    } const cases[] = {{2, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A},
                       {1, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}};
    for (const Case& c : cases) {
        StoreSandbox sandbox("notice_pad");
        ASSERT_TRUE(sandbox.Ok());
        ASSERT_EQ(LoadSaveReporting(sandbox.Folder(), kSaveRecreated), kSaveRecreated);
        AppSetConfirmStyle(c.style);
        g_noticeStyle = c.style;
        PendingReset();
        AppResetFrameState();
        g_noticeWrong = c.wrong;
        g_noticeRight = c.right;
        g_noticeStart = EmuFrameCounter;
        g_noticeLastFrame = 0;
        platform::SetSleepHook(&NoticePadSleep);
        EmuReset();  // returns: the top routine is a stand-in
        platform::SetSleepHook(&fakeclock::Sleep);
        EXPECT_FALSE(NoticeUp()) << "style " << c.style;
        EXPECT_GE(g_noticeLastFrame, 6u) << "style " << c.style << ": ended before the confirming button";
        EXPECT_LE(g_noticeLastFrame, 8u) << "style " << c.style << ": the confirming button went unseen";
        SDL_JoystickSetVirtualButton(g_noticePad, c.right, 0);
        SDL_JoystickSetVirtualButton(g_noticePad, c.wrong, 0);
        AppRunFrame();
    }
    SaveGetContainer()->loadState = kSaveLoaded;
    AppSetConfirmStyle(2);
    SDL_JoystickClose(g_noticePad);
    g_noticePad = nullptr;
    SDL_JoystickDetachVirtual(device);
    AppRunFrame();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// ---- quit ----------------------------------------------------------------------------------------

class HostQuitTest : public HostFrameTest {
protected:
    static void SetUpTestSuite() { dir_ = std::make_unique<apptest::DeathTestFolder>("QX7_HOST_QUIT_TEST_FOLDER"); }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        HostFrameTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_FALSE(dir_->Path().empty());
        store::SetUserDataFolderOverride(dir_->Path().string());
        AppForgetSettingsPath();
        AppDefaultSettings(AppGetSettings());
        AppLoadSettingsFile();
        settings_ = AppGetSettingsPath();
        // The quit path writes there: never anywhere but our temporary folder.
        ASSERT_EQ(settings_.parent_path(), dir_->Path());
        fs::remove(settings_);
    }
    void TearDown() override {
        AppDefaultSettings(AppGetSettings());
        AppForgetSettingsPath();
        store::SetUserDataFolderOverride("");
        HostFrameTest::TearDown();
    }

    // The window width word of the settings file the child left (-1 when there is none).
    int32_t WrittenWidth() const {
        std::FILE* f = std::fopen(settings_.c_str(), "rb");
        if (f == nullptr) return -1;
        uint8_t bytes[4] = {};
        const size_t n = std::fread(bytes, 1, 4, f);
        std::fclose(f);
        return n == 4 ? static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24) : -1;
    }

    static inline std::unique_ptr<apptest::DeathTestFolder> dir_;
    fs::path settings_;
};

TEST_F(HostQuitTest, QuitRequestWritesTheSettingsAndExitsZero) {
    EXPECT_EXIT(
        {
            AppGetSettings()->words[SettingsBlock::kWidthWord] = 1357;
            AppQuitRequest = 1;
            PushWindowEvent(SDL_WINDOWEVENT_MOVED);  // noticed at the next event of any kind
            AppRunFrame();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(WrittenWidth(), 1357);
}

TEST_F(HostQuitTest, QuitEventWritesTheSettingsAndExitsZero) {
    EXPECT_EXIT(
        {
            AppGetSettings()->words[SettingsBlock::kWidthWord] = 2468;
            SDL_Event e;
            SDL_zero(e);
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            AppPumpEvents();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(WrittenWidth(), 2468);
}

// The game's loop as the machine reset starts it: the start logo, then a top routine
// whose frames end through EmuEndFrame. The window's close arrives during its fifth
// frame; the quit path writes the settings as they stand then and ends the process
// with 0 from inside that frame.
void QuittingTopRoutine() {
    for (int frame = 1; frame <= 8; ++frame) {
        AppGetSettings()->words[SettingsBlock::kWidthWord] = 1000 + frame;
        if (frame == 5) {
            SDL_Event e;
            SDL_zero(e);
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        fakeclock::nowMs += 5;
        EmuEndFrame();
    }
    std::_Exit(4);  // the quit never came
}

TEST_F(HostQuitTest, WindowCloseDuringTheGameLoopWritesTheSettingsAndExitsZero) {
    EXPECT_EXIT(
        {
            SaveGetContainer()->loadState = 0;
            EmuTopRoutine = &QuittingTopRoutine;
            EmuReset();
            std::_Exit(3);  // the top routine returned
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(WrittenWidth(), 1005);
}

// The notice that the save could not be written, in its host frames: the confirm button
// pressed and released by turns from its first frame on, then, after its tenth, the
// window's close. The settings' width word holds 1000 + the notice's frame, so the
// written file tells at which frame the quit came.
void NotWrittenNoticeSleep(uint32_t ms) {
    fakeclock::Sleep(ms);
    if (!NoticeUp()) return;  // the start logo's frames
    const uint32_t frame = EmuFrameCounter - g_noticeStart;
    if (frame == g_noticeLastFrame) return;  // a further pacing sleep of the same frame
    g_noticeLastFrame = frame;
    AppGetSettings()->words[SettingsBlock::kWidthWord] = 1000 + static_cast<int32_t>(frame);
    if (frame < 10) {
        PushReturn(frame % 2 == 1 ? SDL_KEYDOWN : SDL_KEYUP);
        return;
    }
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

TEST_F(HostQuitTest, NoticeThatTheSaveCouldNotBeWrittenStaysUpUntilTheWindowCloses) {
    EXPECT_EXIT(
        {
            if (LoadSaveReporting(dir_->Path(), kSaveWriteFailed) != kSaveWriteFailed) std::_Exit(5);
            hookscreens::Screens screens;
            g_noticeScreens = &screens;
            g_noticeStart = EmuFrameCounter;
            g_noticeLastFrame = 0;
            platform::SetSleepHook(&NotWrittenNoticeSleep);
            EmuReset();
            std::_Exit(3);  // the notice came down and the start went on
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(WrittenWidth(), 1010) << "the notice stayed through five presses and quit at its tenth frame";
    fs::remove_all(dir_->Path() / "data.tmp");
}

TEST_F(HostQuitTest, QuitRequestWaitsForAnEvent) {
    // With no event queued the request is not acted on yet: the frame returns, where a
    // quit would have ended the child with code 0 and written the settings.
    EXPECT_EXIT(
        {
            AppQuitRequest = 1;
            AppRunFrame();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(WrittenWidth(), -1);
}

// The play state takes 0, 1, 3, 4 and 5; 2 and values outside them leave it as it is.
TEST(HostPlayState, TakesItsFiveStatesOnly) {
    const std::pair<int, int> steps[] = {{5, 5}, {2, 5}, {6, 5}, {-1, 5}, {4, 4}, {1, 1}, {3, 3}, {0, 0}};
    for (const auto& [set, expected] : steps) {
        AppSetPlayState(set);
        EXPECT_EQ(AppGetPlayState(), expected) << set;
    }
}

}  // namespace

}  // namespace frame_test

#undef QX7_ALLOCATION_HOOKS
