// Menu framework entry points.
#pragma once

#include <cstdint>

extern "C" {
void MenuResetConfig(int which);
}
