// Scripted touches for the tap and part tests: events put into the host's touch queues
// and taken in by the host's per-frame touch update, on a 480 x 320 window where window
// and logical points are the same.
#pragma once

#include "store/display.h"

namespace touch_test {

// One host frame of touch input for slot 0 (and optionally slot 1): a down, a move, an
// up, or nothing (the slot goes idle, as a held finger that sends no move does).
enum class Ev { kNone, kDown, kMove, kUp };

inline void Queue(int slot, Ev ev, float x, float y) {
    switch (ev) {
    case Ev::kDown: AppQueueTouchEvent(slot, kAppTouchEventDown, x, y); break;
    case Ev::kMove: AppQueueTouchEvent(slot, kAppTouchEventMove, x, y); break;
    case Ev::kUp: AppQueueTouchEvent(slot, kAppTouchEventUp, x, y); break;
    case Ev::kNone: break;
    }
}

// Puts the event in slot 0 and runs the host's touch update.
inline void Touch(Ev ev, float x = 0.0f, float y = 0.0f) {
    Queue(0, ev, x, y);
    AppUpdateTouches();
}

// Every slot empty and idle.
inline void ClearTouches() {
    AppClearTouches();
    AppUpdateTouches();
}

}  // namespace touch_test
