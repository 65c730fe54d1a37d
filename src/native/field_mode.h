// Native field routines.
#pragma once

#include <cstdint>

extern "C" {
void NFldEnterFieldMode();
}
