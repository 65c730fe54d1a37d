// Small services the port offers translated code.
#pragma once

#include <cstdint>

extern "C" {
void EmuSuppressVirtualPad();
}
