// The touch main menu answered as a test scripts it, for tests that run the menu system
// from game code: while a `cMainMenu` is the current interrupt object, the test's answer
// runs once per opening (it writes what the menus hand back, e.g. an exit code in result
// word 0), countdown timer 0 runs out so that the menu leaves the menu system at its next
// frame step (word 0x2000000), and every running fade is brought to its end (a fade
// manager is made for the helper's life when none exists). The timer
// bytes are given back once the menu has chosen to leave.
//
// The frames run on a fake wall clock whose pacing sleeps move it on, so nothing waits
// for real time; a test that drives its frames with a clock of its own calls `Frame` once
// a frame instead. A main menu still open after a bounded number of frames fails the test
// and is left through an exception, so a test fails rather than hangs. The helper sees
// only host frames that reach their pacing sleep: with the running flag off (a key hold
// of the handheld-style menus) it sees none, and the main menu would wait for ever.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menus/main_menu.h"
#include "platform/clock.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "store/pacing.h"

namespace mainmenuanswer {

// Put into the pending call log at each opening with the command the menu comes back
// from (`ReturnCommand`, 0 when opened fresh), so that tests can place the main menu among
// the other calls.
inline constexpr const char* kOpenedMark = "probe: the main menu opened";

// Thrown out of the frame of a main menu that did not leave in time.
struct MenuStillOpen : std::runtime_error {
    MenuStillOpen() : std::runtime_error("the main menu did not leave") {}
};

class MainMenuAnswer {
public:
    // `answer` runs at each opening (null: none). With `ownClock` the fake clock and its
    // sleep are installed here (and removed by the destructor).
    explicit MainMenuAnswer(void (*answer)() = nullptr, bool ownClock = true, int frameLimit = 240) {
        State& s = state();
        s = State{};
        s.answer = answer;
        s.frameLimit = frameLimit;
        ownClock_ = ownClock;
        // The menu framework waits for its fades through the fade manager.
        ownFades_ = GfxGetFadeManager() == nullptr;
        if (ownFades_) GfxCreateFadeObjects();
        if (ownClock_) {
            platform::SetWallTimeSource(&Now);
            platform::SetSleepHook(&Sleep);
            // The pacing counts from the fake clock's start: a last frame time from the
            // real clock or an earlier test would count as lag, and the first frames, which
            // hold the main menu's opening fade, would end without their pacing sleep and
            // so unseen here.
            AppStartFramePacing();
        }
    }
    ~MainMenuAnswer() {
        if (ownClock_) {
            platform::SetWallTimeSource(nullptr);
            platform::SetSleepHook(nullptr);
            AppStartFramePacing();  // back on the real clock, as a run starts
        }
        // A menu left through the exception is still named current.
        if (state().failed) cInterrupt::SetCurrent(nullptr);
        if (ownFades_) GfxDestroyFadeManager();
        state() = State{};
    }
    MainMenuAnswer(const MainMenuAnswer&) = delete;
    MainMenuAnswer& operator=(const MainMenuAnswer&) = delete;

    // The answer of the next openings.
    void SetAnswer(void (*answer)()) { state().answer = answer; }
    // Main menus opened so far.
    int Openings() const { return state().openings; }
    // Frames run by the clock of this helper.
    int Frames() const { return state().frames; }

    // One frame's look at the menu system.
    static void Frame() {
        State& s = state();
        cMainMenu* menu = dynamic_cast<cMainMenu*>(cInterrupt::Current());
        if (menu == nullptr) {
            s.open = false;
            return;
        }
        // One opening lasts until the menu chooses to leave; a main menu found again
        // without that choice is the next opening.
        if (!s.open && menu->ChosenCommand != kMainLeave) {
            s.open = true;
            s.menuFrames = 0;
            ++s.openings;
            PendingCall(kOpenedMark, 0, {menu->ReturnCommand});
            if (s.answer != nullptr) s.answer();
            for (uint32_t i = 0; i < 3; ++i) s.timer[i] = EmuMapRead8(kTimer0 + i);
            s.timerKept = true;
            EmuMapWrite8(kTimer0, kTimerActive);
            EmuMapWrite16(kTimer0 + 1, 0);
        }
        if (cFadeMgr* f = GfxGetFadeManager(); f != nullptr && f->active != 0) {
            f->currentFrame = f->frameCount;
            f->finishCounter = 2;
        }
        if (menu->ChosenCommand == kMainLeave) {
            s.open = false;
            if (s.timerKept) {
                for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(kTimer0 + i, s.timer[i]);
                s.timerKept = false;
            }
        }
        if (++s.menuFrames > s.frameLimit && !s.failed && std::uncaught_exceptions() == 0) {
            s.failed = true;
            ADD_FAILURE() << "the main menu was still open after " << s.frameLimit << " frames (loop state "
                          << menu->loopState << ", command " << menu->ChosenCommand << ")";
            throw MenuStillOpen();
        }
    }

private:
    static constexpr uint32_t kTimer0 = 0x02001188;  // flags byte, then the 16-bit count
    static constexpr uint8_t kTimerActive = 0x10;

    struct State {
        void (*answer)() = nullptr;
        int frameLimit = 240;
        int openings = 0;
        int frames = 0;
        int menuFrames = 0;
        bool open = false;
        bool failed = false;
        bool timerKept = false;
        uint8_t timer[3] = {};
        int64_t nowMs = 1'800'000'000'000;
        double lastFrameClock = -1.0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static platform::WallTime Now() {
        const int64_t ms = state().nowMs;
        return {ms / 1000, static_cast<int32_t>(ms % 1000)};
    }
    // A frame may sleep more than once; the first sleep after its clock was set counts it.
    static void Sleep(uint32_t ms) {
        State& s = state();
        s.nowMs += std::max<uint32_t>(ms, 1);
        if (GfxGetFrameClock() == s.lastFrameClock) return;
        s.lastFrameClock = GfxGetFrameClock();
        ++s.frames;
        Frame();
    }

    bool ownClock_ = true;
    bool ownFades_ = false;
};

}  // namespace mainmenuanswer
