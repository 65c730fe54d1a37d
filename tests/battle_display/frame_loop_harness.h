// Battle frame harness: the display step fixture (work RAM cleared, data bank 0x7E, the
// pending log empty) with the end of every emulated frame counted and, where a test asks,
// a host-side call run inside it. FrameLoopTestOn puts the same on another display fixture.
#pragma once

#include <cstdint>

#include "battle_display/frame_steps_fixture.h"
#include "machine/vblank.h"

namespace frame_loop_harness {

template <class Base>
class FrameLoopTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        frames = 0;
        insideFrame = nullptr;
        EmuEndFrameHook = &EndFrame;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        insideFrame = nullptr;
        Base::TearDown();
    }

    static int EndFrame() {
        ++frames;
        if (insideFrame != nullptr) insideFrame();
        return 1;
    }

    static inline int frames = 0;
    static inline void (*insideFrame)() = nullptr;
};

using FrameLoopTest = FrameLoopTestOn<frame_steps_test::FrameStepsTest>;

}  // namespace frame_loop_harness
