// World-map travel state that the field touches.
#pragma once

#include <cstdint>

// The direction of the leader's last pad step, which the travel code reads, is the field
// objects' LeaderLastStepDirection.
#include "game/objects/object_motion.h"
