// Per-line copies of the display registers and the polygon window.
#pragma once

#include <cstdint>

extern "C" {
void EmuInitLineTables();
void EmuSwapLineTables();
void EmuResetPolygonWindow();
}
