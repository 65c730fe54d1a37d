// Drawing a field layer pass: the visible cells of a layer's metatile map cut from the
// field atlas (or an overlay picture) and drawn in one call at the pass's depth, then
// the tints laid over exactly the pass's pixels; the tiled picture and the wave offsets.
#pragma once

#include <cstdint>

inline constexpr int kLayerPassVertices = 4608;  // 12 rows x 16 cells x 4 quadrants x 6

// The vertices of one pass (positions x, y, z; texture coordinates u, v).
struct LayerPassVertices {
    float position[kLayerPassVertices * 3];
    float texcoord[kLayerPassVertices * 2];
    int count;
};
// Draw calls issued by layer passes and the tiled picture since the counter was reset.
int GfxLayerPassDrawCalls();
void GfxResetLayerPassDrawCalls();
// The 32 wave offsets.
const int32_t* GfxWaveOffsets();
void GfxClearWaveOffsets();
// Builds the quads of one cell pass type into `out` without drawing (the benchmark and
// the draw share it); answers the vertex count.
int GfxBuildLayerPassVertices(int layer, int pass, int onlyWhere, int notWhere, int z, int type, int waves,
                              LayerPassVertices& out);
// The same with the scroll given (scroll plus screen offset, in game pixels).
int GfxBuildLayerPassVerticesAt(int layer, int pass, int onlyWhere, int notWhere, int z, int type, int waves, int X,
                                int Y, LayerPassVertices& out);

extern "C" {
void GfxDrawBgLayer(int layer, int pass);
void GfxDrawBgLayerAtDepth(int layer, int pass, int z);
void GfxDrawBgLayerMasked(int layer, int pass, int onlyWhere, int notWhere);
void GfxDrawBgLayerEx(int layer, int pass, int onlyWhere, int notWhere, int z);
void GfxDrawPaletteTints(int layer, int pass, int z, uint32_t depthFunction);
int GfxGetCellPalette(int layer, int x, int y, int quadrant);
int GfxIsCellUnchanged(int layer, int cell);
void GfxUpdateWaveOffsets(int mode);
void GfxDrawTiledPicture();
}
