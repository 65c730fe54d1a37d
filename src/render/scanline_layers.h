// Scanline layers and perspective-floor lines.
#pragma once

extern "C" {
void GfxSetMode7FloorEnabled(int on);
int GfxIsMode7FloorEnabled();
void GfxDrawScanlineLayers();
void GfxDrawFloorLines();
}
