// Field object movement, as other subsystems read it.
#pragma once

#include <cstdint>

extern "C" {
// 0, 1 or 2: how the masked character sheet upload treats the leader's tile, rewritten by
// the leader's overlay sprites on each run.
extern int32_t ObjLeaderMaskMode;
// Direction code of the last pad step the leader committed or attempted; -1 once the leader
// is put on a map's entry tile. The world-map travel code reads it too.
extern int32_t LeaderLastStepDirection;
}
