// The beats of a menu run through its own runner: a test lists what happens in each frame
// (keys held, a finger, checks), the frame action runs one beat a frame after the menu's
// work of that frame, and once they are spent, frames without a beat until countdown timer
// 0, set after a grace of frames, ends the menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "machine/memory_map.h"

namespace menurun {

inline constexpr uint32_t kTimer0 = 0x02001188;

struct Beats {
    static inline std::vector<std::function<void()>> list;
    static inline size_t next = 0;
    static inline int extra = 0;

    static void Reset() {
        list.clear();
        next = 0;
        extra = 0;
    }
    // The frames of the run, in order.
    static void Then(std::function<void()> beat) { list.push_back(std::move(beat)); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Then([] {});
    }
    // One frame of the run: its beat, or once they are spent, a frame of grace.
    static void Step(int grace) {
        if (next < list.size())
            list[next++]();
        else if (++extra > grace)
            EmuMapWrite8(kTimer0, 0x10);
    }
    // After the run: timer 0 stopped and no beat left behind for the next test.
    static void End() {
        list.clear();
        EmuMapWrite8(kTimer0, 0);
    }
};

}  // namespace menurun
