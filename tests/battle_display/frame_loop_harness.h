// Battle frame harness: the display step fixture (work RAM cleared, data bank 0x7E, the
// pending log empty) with the end of every emulated frame counted and, where a test asks,
// a host-side call run inside it.
#pragma once

#include <cstdint>

#include "battle_display/frame_steps_fixture.h"
#include "machine/vblank.h"

namespace frame_loop_harness {

class FrameLoopTest : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        frames = 0;
        insideFrame = nullptr;
        EmuEndFrameHook = &EndFrame;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        insideFrame = nullptr;
        FrameStepsTest::TearDown();
    }

    static int EndFrame() {
        ++frames;
        if (insideFrame != nullptr) insideFrame();
        return 1;
    }

    static inline int frames = 0;
    static inline void (*insideFrame)() = nullptr;
};

}  // namespace frame_loop_harness
