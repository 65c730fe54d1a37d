// Screen-mode set-ups and scene routines.
#pragma once

#include <cstdint>

extern "C" {
void EmuRunStartLogo();
}
