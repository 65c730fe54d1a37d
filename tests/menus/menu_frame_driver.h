// Host frames as the menus run them: the menu system's screen mode, its interrupt
// registers (IME 1, IE 0x2001, DISPSTAT 8) and a fake wall clock whose sleeps move it
// on, so that a frame wait runs one real host frame without waiting for real time. A
// test counts the host frames and acts once in each at the frame's first pacing sleep.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/frame.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "platform/clock.h"
#include "render/fade_controls.h"
#include "menu_fixture.h"

class MenuFrameTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        nowMs() = 1'800'000'000'000;
        platform::SetWallTimeSource(&Now);
        platform::SetSleepHook(&Sleep);
        frames() = 0;
        frameAction() = nullptr;
        lastFrameClock() = -1.0;
        AppResetFrameState();
        AppStartFramePacing();
        screenMode_ = EmuScreenMode;
        EmuScreenMode = 16;
        EmuMapWrite16(0x04000208, 1);       // IME
        EmuMapWrite16(0x04000200, 0x2001);  // IE
        EmuMapWrite16(0x04000004, 8);       // DISPSTAT
        previous_ = cInterrupt::SetCurrent(nullptr);
    }
    void TearDown() override {
        cInterrupt::SetCurrent(previous_);
        EmuScreenMode = screenMode_;
        AppResetFrameState();
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
        frameAction() = nullptr;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        MenuTest::TearDown();
    }

    // Host frames run so far in this test.
    static int HostFrames() { return frames(); }
    // Runs once in every host frame, at its first pacing sleep (after the frame's
    // updates, before the next frame reads the input), while set.
    static void SetFrameAction(void (*action)()) { frameAction() = action; }

private:
    static int64_t& nowMs() {
        static int64_t ms = 0;
        return ms;
    }
    static int& frames() {
        static int count = 0;
        return count;
    }
    static void (*&frameAction())() {
        static void (*action)() = nullptr;
        return action;
    }
    static double& lastFrameClock() {
        static double clock = -1.0;
        return clock;
    }
    static platform::WallTime Now() { return {nowMs() / 1000, static_cast<int32_t>(nowMs() % 1000)}; }
    // A frame may sleep more than once; the first sleep after its clock was set counts it.
    static void Sleep(uint32_t ms) {
        nowMs() += std::max<uint32_t>(ms, 1);
        if (GfxGetFrameClock() == lastFrameClock()) return;
        lastFrameClock() = GfxGetFrameClock();
        ++frames();
        if (frameAction() != nullptr) frameAction()();
    }

    uint8_t screenMode_ = 0;
    cInterrupt* previous_ = nullptr;
};
