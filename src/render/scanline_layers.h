// Scanline layers and perspective-floor lines.
//
// In the screen modes with a perspective floor the picture follows the emulated display
// registers line by line, as the handheld did through its line tables. The 160 emulated
// lines split into runs over which the background priorities and the display control
// stay equal; each run draws its two character backgrounds from the texture slots that
// stand for their screen base blocks, and turns its affine backgrounds into one textured
// strip per screen line (320 of them), the floor. The floor's picture comes from the
// perspective-floor holder (render/mosaic.h), its per-line factors from the machine's
// floor lines (machine/floor_lines.h).
#pragma once

#include <cstdint>

inline constexpr int kFloorLineCount = 320;

// One screen line of the floor: texture coordinates as fractions of the floor picture.
struct FloorLine {
    int32_t texture;
    uint8_t valid;
    float top[4];     // u0, v0, u1, v1
    float bottom[4];  // u0, v0, u1, v1
};

extern "C" {
void GfxSetMode7FloorEnabled(int on);
int GfxIsMode7FloorEnabled();
// Called by the frame draw while the floor is enabled, followed by GfxDrawFloorLines.
void GfxDrawScanlineLayers();
// Fills the floor lines of screen lines y0..y1 - 1 (each clamped to 0..320) from the
// floor picture and the per-line affine factors.
void GfxBuildFloorLines(int layer, int x0, int y0, int x1, int y1);
// Draws every valid line of the drawn range, one 480 x 1 strip each.
void GfxDrawFloorLines();
}

// The floor line records and the range handed to GfxBuildFloorLines this frame
// (lowest 320 and highest 0 when nothing was built).
const FloorLine* GfxGetFloorLines();
void GfxGetFloorLineRange(int* lowest, int* highest);

// The CPU side of GfxDrawScanlineLayers, for tests and benchmarks: `floor` stands for
// the perspective-floor picture (null: no floor object), and each character background
// of a run goes to `drawBackground` instead of GL (slot, screen y, height, texture
// origin u and v in pixels; null draws nothing).
struct FloorPictureInfo {
    int texture, width, height;
};
using ScanlineBackgroundDrawer = void (*)(int slot, int y, int height, float u, float v);
void GfxRunScanlineLayers(const FloorPictureInfo* floor, ScanlineBackgroundDrawer drawBackground);
