// The object mover's part in a diagonal step of the party leader: a new drawing priority
// that the step holds back until the leader has crossed half of the target tile, so that
// it does not pop in front of or behind scenery as the step starts. The game's step code
// holds the change back; the mover applies it as it moves the leader.
#pragma once

#include <cstdint>

// A priority change held back from a diagonal step until the leader has crossed half of the
// target tile vertically: the record offset of the leader (-1: none), the +26 and +25 to
// apply, and the neighbour index of the target (3 up-left, 5 up-right, 9 down-left,
// 11 down-right).
struct ObjPendingPriorityChangeRecord {
    int32_t object;
    int32_t lower;
    int32_t upper;
    int32_t index;
};

extern "C" {
extern ObjPendingPriorityChangeRecord ObjPendingPriorityChange;
// The held-back change of ObjPendingPriorityChange's object, applied once its leader is
// half across the target tile.
void ObjApplyHeldPriorityChange();
// From the mover after a frame, for each object it moved: applies a held-back change of
// that object once its leader is half across. The mover asks for each of up to 24 listed
// objects every frame and nearly always nothing waits: the test is inline, so that only a
// waiting change costs a call.
inline void ObjApplyDeferredGraphics(int offset) {
    if (ObjPendingPriorityChange.object >= 0 && offset == ObjPendingPriorityChange.object) ObjApplyHeldPriorityChange();
}
}
