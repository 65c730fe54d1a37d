// Field object movement, as other subsystems read it.
#pragma once

#include <cstdint>

extern "C" {
// 0, 1 or 2, rewritten by the objects' movement routine on each run; read by the masked
// character sheet upload.
extern int32_t ObjSheetMaskMode;
}
