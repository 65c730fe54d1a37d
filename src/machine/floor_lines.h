// The floor lines: per-line affine tables, one EmuFloorLine per handheld screen line, in
// arena storage. The scene routines of the ending and the cinematics and the world map's view
// write them; the scanline-layer renderer reads them.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEmuFloorLineCount = 160;

// One line of the floor: the affine factors and the origin, in register units (8.8
// factors, 24.8 origin).
struct EmuFloorLine {
    int16_t pa, pb, pc, pd;
    int32_t x, y;
};

extern "C" {
// Raw address of the 160 floor lines (arena storage, taken at start-up).
uint32_t EmuFloorLinesAddress();
}

// The floor lines as host records (never null).
const EmuFloorLine* EmuFloorLines();
// The same, for writing.
EmuFloorLine* EmuFloorLineStorage();
