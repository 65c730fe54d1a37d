// Host frames as the menus run them: the menu system's screen mode, its interrupt
// registers (IME 1, IE 0x2001, DISPSTAT 8) and a fake wall clock whose sleeps move it
// on, so that a frame wait runs one real host frame without waiting for real time.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "host/frame.h"
#include "host/pacing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "platform/clock.h"
#include "menu_fixture.h"

class MenuFrameTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        nowMs() = 1'800'000'000'000;
        platform::SetWallTimeSource(&Now);
        platform::SetSleepHook(&Sleep);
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
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        MenuTest::TearDown();
    }

private:
    static int64_t& nowMs() {
        static int64_t ms = 0;
        return ms;
    }
    static platform::WallTime Now() { return {nowMs() / 1000, static_cast<int32_t>(nowMs() % 1000)}; }
    static void Sleep(uint32_t ms) { nowMs() += std::max<uint32_t>(ms, 1); }

    uint8_t screenMode_ = 0;
    cInterrupt* previous_ = nullptr;
};
