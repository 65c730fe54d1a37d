// World-map travel state that the field touches.
#pragma once

#include <cstdint>

extern "C" {
// Port state word of the field blow screen; the field stores -1 when the leader is put
// on a map's entry tile.
extern int32_t WmBlowScreenState;
}
