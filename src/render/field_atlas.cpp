// The field metatile atlas: two alternating RGBA textures composed from the game's
// metatiles, the layer-2 groups, the strip animation and the map picture, with their
// dirty tracking and the tile and palette animations.
#include <GL/glew.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/field_picture.h"
#include "render/layer_pass.h"
#include "render/palette_effects.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// Composes the field's background pictures on the CPU and uploads the changed parts to one of two
// textures. GfxUpdateFieldBgTextures switches buffers at each call, then runs tile, strip and
// palette animation and the queued palette effects before it redraws what is marked dirty, so a
// colour change shows in the same call. Each buffer has its own marks and animation counters,
// because a change must reach both textures on their separate turns. Sheet pixels, working
// palettes and picture maps are shared by the two. The cell functions further down edit the
// picture maps and the palette choice per cell.
constexpr int kSheetSlot = 146;
constexpr int kAnimTileSlot = 147;
constexpr int kStripSlot = 148;
constexpr int kPaletteAnimSlot = 150;
constexpr int kLayer2PictureSlot = 151;
// One palette: 256 colours of four bytes.
constexpr int kPaletteBytes = 1024;
// One animation frame: 32 rows of 512 indices, 16384 bytes.
constexpr uint32_t kAnimFrameBytes = 512 * 32;
constexpr int kMapRows = 64;  // metatile maps hold 64 rows of 256 cells

// Both textures have the same layout. Metatiles fill x 0 to 511, y 0 to 1023, sixteen to a row;
// the map picture takes x 512 to 1023 beside them. From y = 1024 on come four bands of 128 rows
// for the layer-2 groups, one band per flip.
FieldAtlas g_atlas{};
uint8_t g_snapshot[2][kMapRows * 256];

// Staging for one upload: up to 16 metatiles side by side, or two map-picture bands.
uint8_t g_stage[512 * 32 * 4];

// Treats a slot without pixels like a missing slot, so callers need one null test.
TextureSlot* SlotWithPixels(int n) {
    TextureSlot* s = GfxGetTextureSlot(n);
    return s && s->pixels ? s : nullptr;
}

// The slot's pixel block starts with a palette; the tile indices follow it.
const uint8_t* SheetIndices() {
    TextureSlot* s = SlotWithPixels(kSheetSlot);
    return s ? s->pixels + kPaletteBytes : nullptr;
}

// Reads a tile word: bits 0-9 tile, bit 10 horizontal flip, bit 11 vertical flip, bits 12-14
// palette. Codes from 256 on use the second table, and each quadrant has 256 little-endian words
// of its own. Code 300, quadrant 2 lies 2 * 512 + 44 * 2 = 1112 bytes into the second table.
uint16_t Entry(int code, int quadrant) {
    const uint32_t base = code < 256 ? wram::kQuadrantTileTables : wram::kQuadrantTileTables1;
    const uint8_t* p = EmuMemory::WorkRam() + (base - kEmuWorkRamBase) + quadrant * 512 + (code & 255) * 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint8_t Priority(int code, int quadrant) {
    const uint32_t base = code < 256 ? wram::kTileFlagBytes : wram::kMetatilePriority1;
    return EmuMemory::WorkRam()[(base - kEmuWorkRamBase) + quadrant * 256 + (code & 255)];
}

// Rows are 256 cells apart whatever the layer's width, unlike the picture maps, which are packed
// to that width. The layer must be 0, 1 or 2.
const uint8_t* LayerMap(int layer) {
    static constexpr uint32_t kMaps[3] = {wram::kLayerMap0, wram::kLayerMap1, wram::kLayerMap2};
    return EmuMemory::WorkRam() + (kMaps[layer] - kEmuWorkRamBase);
}

// The masks are the size minus one, so a coordinate can be wrapped with & and the size is the mask
// plus one.
int WidthMask(int layer) {
    return layer == 0 ? wram::kLayer0WidthMask.Get() : layer == 1 ? wram::kLayer1WidthMask.Get()
                                                                   : wram::kLayer2WidthMask.Get();
}
int HeightMask(int layer) {
    return layer == 0 ? wram::kLayer0HeightMask.Get() : layer == 1 ? wram::kLayer1HeightMask.Get()
                                                                    : wram::kLayer2HeightMask.Get();
}

// savedPalettes has room for 17: the sixteen working palettes and, last, the picture's own.
// effectPalettes holds sixteen variants of the picture's palette. Existing buffers are kept, so
// calling this each update costs nothing.
void EnsureBuffers() {
    if (!g_atlas.savedPalettes) g_atlas.savedPalettes = static_cast<uint8_t*>(std::calloc(17, kPaletteBytes));
    if (!g_atlas.effectPalettes) g_atlas.effectPalettes = static_cast<uint8_t*>(std::calloc(16, kPaletteBytes));
}

// Writes the colour of sheet tile `tile` (16 x 16 indices) into a 16 x 16 RGBA area of
// `out` (row stride in texels) through `palette`, flipped as asked.
void DrawTile(const uint8_t* indices, int stride, int tile, bool hflip, bool vflip, const uint8_t* palette,
              uint8_t* out, int outStride) {
    // The sheet has 32 tiles to a row: tile 70 is column 6 of tile row 2, so it starts 32 pixel
    // rows down and 96 pixels in.
    const uint8_t* src = indices + size_t((tile / 32) * 16) * stride + (tile % 32) * 16;
    for (int y = 0; y < 16; ++y) {
        const uint8_t* row = src + size_t(vflip ? 15 - y : y) * stride;
        uint32_t* dst = reinterpret_cast<uint32_t*>(out + size_t(y) * outStride * 4);
        const uint32_t* pal = reinterpret_cast<const uint32_t*>(palette);
        if (hflip)
            for (int x = 0; x < 16; ++x) dst[x] = pal[row[15 - x]];
        else
            for (int x = 0; x < 16; ++x) dst[x] = pal[row[x]];
    }
}

// Pixels must be tightly packed RGBA. Alignment and row length are set each time, because values
// left by another upload would make OpenGL read the rows at the wrong step. The texture stays
// bound afterwards.
void Upload(uint32_t texture, int x, int y, int w, int h, const uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

bool StripMode() { return (wram::kTileAnimFlags.Get() & 0xE0) != 0; }

// ---- map picture -------------------------------------------------------------------------

struct MapPicture {
    // These pointers lead into slot 146's block and own nothing; fetch them anew with
    // GetMapPicture instead of keeping them.
    const uint8_t* maps[2];
    const uint8_t* palette;
    const uint8_t* pixels;  // 512 x 1024 indices
};

// Finds the picture inside slot 146's block: the two cell maps, padding up to extraLength, a
// palette, then the indices. It answers false unless all of it fits the block. Two layers of 128 x
// 64 cells need 8192 + 8192 = 16384 bytes of cell data.
bool GetMapPicture(MapPicture& out) {
    TextureSlot* s = SlotWithPixels(kSheetSlot);
    if (!s || !s->extra) return false;
    const uint32_t cells0 = uint32_t(WidthMask(0) + 1) * (HeightMask(0) + 1);
    const uint32_t cells1 = uint32_t(WidthMask(1) + 1) * (HeightMask(1) + 1);
    // A picture map holds 8192 cells, and both must lie inside the file's cell data.
    if (cells0 > kPictureMapCells || cells1 > kPictureMapCells || cells0 + cells1 > s->extraLength) return false;
    const size_t end = size_t(s->extra - s->pixels) + s->extraLength + kPaletteBytes + 512u * 1024u;
    if (end > s->blockSize) return false;
    out.maps[0] = s->extra;
    // The second map follows the first directly, so its place depends on layer 0's current size.
    out.maps[1] = s->extra + cells0;
    out.palette = s->extra + s->extraLength;
    out.pixels = out.palette + kPaletteBytes;
    return true;
}

// 0xFF stands for the picture's own palette; another value picks one of the sixteen effect
// palettes.
const uint8_t* CellPaletteOf(const FieldAtlasBuffer& b, int cell, const MapPicture& mp) {
    const uint8_t sel = b.cellPalette[cell];
    if (sel == 0xFF || !g_atlas.effectPalettes) return mp.palette;
    return g_atlas.effectPalettes + (sel & 15) * kPaletteBytes;
}

// A cell is 16 x 16 pixels, a quarter of a metatile-sized picture block, so the four quarters of a
// block can use different palettes. Cells are numbered 32 to a row.
void ComposeCell(const FieldAtlasBuffer& b, int cx, int cy, const MapPicture& mp, uint8_t* out, int outStride) {
    const uint32_t* pal = reinterpret_cast<const uint32_t*>(CellPaletteOf(b, cy * 32 + cx, mp));
    for (int y = 0; y < 16; ++y) {
        const uint8_t* row = mp.pixels + size_t(cy * 16 + y) * 512 + cx * 16;
        uint32_t* dst = reinterpret_cast<uint32_t*>(out + size_t(y) * outStride * 4);
        for (int x = 0; x < 16; ++x) dst[x] = pal[row[x]];
    }
}

// ---- animation helpers ---------------------------------------------------------------------

// Copies w x h indices from slot 147's frame f at (sx, 0) into the sheet at (dx, dy);
// false when the frame lies outside the slot's block.
bool CopyAnimFrame(int frame, int sx, int dx, int dy, int w, int h) {
    TextureSlot* anim = SlotWithPixels(kAnimTileSlot);
    TextureSlot* sheet = SlotWithPixels(kSheetSlot);
    if (!anim || !sheet) return false;
    const size_t start = kPaletteBytes + size_t(frame) * kAnimFrameBytes;
    // The whole frame must lie in the block, even when a small part of it is copied.
    if (start + kAnimFrameBytes > anim->blockSize) return false;
    const uint8_t* src = anim->pixels + start;
    uint8_t* dst = sheet->pixels + kPaletteBytes;
    for (int y = 0; y < h; ++y) std::memcpy(dst + size_t(dy + y) * 512 + dx, src + size_t(y) * 512 + sx, w);
    return true;
}

// Tiles animate in groups of four, so the two low bits are dropped: tile 645 belongs to base 644.
// One matching quadrant is enough to mark the code. Only the given buffer is marked, since the
// other compares its own frame numbers on its turn.
void MarkMetatilesWithTileGroup(FieldAtlasBuffer& b, int tileBase) {
    for (int code = 0; code < 512; ++code)
        for (int q = 0; q < 4; ++q)
            if (((Entry(code, q) & 0x3FF) & ~3) == tileBase) {
                b.metatileDirty[code] = 1;
                break;
            }
}

// Moves each colour one entry down and the first to the end: entries 1 to 3 holding A, B, C become
// B, C, A.
void Rotate(uint8_t* row, int first, int last) {
    uint8_t keep[4];
    std::memcpy(keep, row + first * 4, 4);
    std::memmove(row + first * 4, row + (first + 1) * 4, size_t(last - first) * 4);
    std::memcpy(row + last * 4, keep, 4);
}

// Colours from slot 150 (stored B, G, R, x) into entries first.. of the row, alpha kept.
void CopySlot150(uint8_t* row, int first, int count, size_t offset) {
    TextureSlot* s = SlotWithPixels(kPaletteAnimSlot);
    // A block too short for the colours leaves the row as it is.
    if (!s || offset + size_t(count) * 4 > s->blockSize) return;
    const uint8_t* src = s->pixels + offset;
    for (int i = 0; i < count; ++i) {
        uint8_t* d = row + (first + i) * 4;
        d[0] = src[4 * i + 2];
        d[1] = src[4 * i + 1];
        d[2] = src[4 * i + 0];
    }
}

// Starts from the saved colours and not from the row, so repeated scaling neither drifts nor
// builds up rounding. A saved 200 at 7/14 becomes 100. The factor must not exceed the divisor, or
// the result could overflow its byte; alpha is left alone.
void Scale(uint8_t* row, const uint8_t* saved, int first, int last, int factor, int divisor) {
    for (int i = first; i <= last; ++i)
        for (int ch = 0; ch < 3; ++ch) row[i * 4 + ch] = static_cast<uint8_t>(saved[i * 4 + ch] * factor / divisor);
}

// Factors over 14, indexed by the counter's low four bits: up to full strength at index 7, then
// down again.
constexpr int kT1[16] = {7, 8, 9, 10, 11, 12, 13, 14, 13, 12, 11, 10, 9, 8, 7, 6};
// The same rise and fall over 12.
constexpr int kT2[16] = {5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4};

// Runs palette-animation mode `mode` for channel c; answers false when the marks of the
// row replace the table's.
bool RunPaletteAnim(int mode, int c, int counter, int r, FieldAtlasBuffer& b) {
    uint8_t* working = GfxFieldWorkingPalettes();
    if (!working) return true;
    uint8_t* row = working + (r & 15) * kPaletteBytes;
    const uint8_t* saved = g_atlas.savedPalettes + (r & 15) * kPaletteBytes;
    // Both buffers see each counter step on their own turns, but they share the working palettes.
    // Without this guard a rotation would run twice per step. The scaling and copying modes need
    // no guard, as their result depends on the counter alone.
    auto once = [&] {
        if (counter == g_atlas.appliedCounter[c]) return false;
        g_atlas.appliedCounter[c] = counter;
        return true;
    };
    const int k = counter & 15;
    switch (mode) {
    case 1:
        if (once()) c == 0 ? Rotate(row, 1, 6) : Rotate(row, 7, 12);
        // Outside the guard, so each buffer gets its group marks although the colours rotate once.
        if (c == 0) {
            GfxMarkLayer2GroupRowsDirty(1, 3);
            return false;
        }
        return true;
    case 2: if (c == 0 && once()) Rotate(row, 1, 8); return true;
    case 3: if (c == 0 && once()) Rotate(row, 1, 3); return true;
    // Skips the first entry and runs backwards through eight blocks of sixteen colours: counter 0
    // reads at 4 + 64 * 2 = 132, counter 1 at 68.
    case 4: if (c == 0) CopySlot150(row, 1, 15, 4 + 64 * ((2 - counter) & 7)); return true;
    case 6:
        // Consecutive counters read 64 bytes, sixteen colours, apart. Channel 0 starts at 308 = 4
        // * 64 + 13 * 4, channel 1 at 16 = 4 * 4.
        if (c == 0) CopySlot150(row, 13, 3, 308 + 64 * size_t(counter));
        else CopySlot150(row, 4, 3, 16 + 64 * size_t(counter));
        return true;
    case 7:
        if (c == 0) {
            if (once()) Rotate(row, 1, 4);
            std::fill(std::begin(b.groupDirty), std::end(b.groupDirty), 1);
            return false;
        }
        return true;
    case 8: if (c == 0) Scale(row, saved, 1, 7, kT1[k], 14); return true;
    case 9:
        // The two channels split the row: 1 to 11 here, then 12, 14 and 15. Entry 13 is not
        // scaled.
        if (c == 0) {
            Scale(row, saved, 1, 11, kT2[k], 12);
        } else {
            Scale(row, saved, 12, 12, kT2[k], 12);
            Scale(row, saved, 14, 15, kT2[k], 12);
        }
        return true;
    case 10: if (c == 0) Scale(row, saved, 1, 8, kT2[k], 12); return true;
    default: return true;
    }
}

// ---- the palette-animation metatile table ---------------------------------------------------

struct PaletteAnimRecord {
    // The palette row the record applies to, or -1 for any row.
    int key;
    std::initializer_list<int> maps;
    std::initializer_list<int> metatiles;
};

// GfxMarkPaletteAnimMetatiles applies each record that matches, not just the first: map 120 has
// one for row 5 and one for row 7.
const PaletteAnimRecord kPaletteAnimTable[] = {
    {4, {113, 168, 190}, {6, 16, 22, 32, 33, 262, 272, 278, 288, 289}},
    {6, {313, 314, 382, 383, 384, 385, 387, 388, 417, 419},
     {272, 273, 280, 281, 351, 367, 383, 399, 431, 437, 439, 448, 449, 464, 465, 470, 486, 497, 498, 499, 500, 501,
      502}},
    {6, {317}, {80, 81, 96, 97, 336, 337, 352, 353}},
    {3, {117, 118, 119}, {96, 97, 98, 99, 112, 113, 114, 115, 128, 129, 130, 131, 352, 353, 354, 355, 368, 369, 370,
                          371, 384, 385, 386, 387}},
    {6, {398, 400}, {46, 61, 62, 63, 77, 78, 302, 317, 318, 319, 333, 334}},
    {5, {120, 285, 210}, {283, 284, 285, 301, 302, 345, 346, 349, 366, 387, 410, 411, 419, 422, 424, 431, 465, 484,
                          493, 509, 511}},
    {7, {120, 285, 210}, {120, 123, 258, 259, 260, 261, 266, 267, 268, 269, 317, 318, 333, 334}},
    {-1, {19, 20, 21, 38, 39}, {139, 140, 141, 142, 280, 281, 296, 297}},
    {-1, {298, 299, 300, 420}, {86, 102, 342, 358}},
    {1, {287, 293, 294, 295, 303, 334, 338, 339}, {78, 464, 128, 160, 177, 209, 288, 320, 337, 369}},
};

// ---- built-in blocks of the tile transfer hook --------------------------------------------

const uint8_t kBlock1[] = {3, 4, 0, 0, 0, 0, 0, 0x0F, 0, 0, 0, 0x0F, 0, 0};
// Blocks are width, height, then the cells row by row; the byte count must be 2 + width * height.
const uint8_t kBlock2[] = {3, 3, 0, 0, 0, 0, 0, 0x9A, 0x98, 0, 0x97};
const uint8_t kBlock3[] = {3, 1, 6, 6, 6};

// Calls f with the cell's index in the picture map and its row and column in the area. Coordinates
// wrap at the layer's edges: with a width mask of 63, x = 62 and width 4 visit columns 62, 63, 0
// and 1. Cells beyond the map's capacity are skipped.
template <typename F>
void ForCells(int layer, int x, int y, int width, int height, F&& f) {
    const int wm = WidthMask(layer), hm = HeightMask(layer);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const int index = ((y + i) & hm) * (wm + 1) + ((x + j) & wm);
            if (index < kPictureMapCells) f(index, i, j);
        }
}

// Picture maps exist for layers 0 and 1 alone.
bool CellServiceAllowed(int layer) { return (layer == 0 || layer == 1) && GfxHasMapPicture(); }

}  // namespace

FieldAtlas& GfxGetFieldAtlas() { return g_atlas; }

// The sixteen palettes lie inside the sheet slot's block, so writing through the pointer changes
// what the compose functions draw with. Null when the block is too short to hold them.
uint8_t* GfxFieldWorkingPalettes() {
    TextureSlot* s = SlotWithPixels(kSheetSlot);
    if (!s || s->blockSize < kFieldMapColourTable + 16u * kPaletteBytes) return nullptr;
    return s->pixels + kFieldMapColourTable;
}

uint8_t* GfxMapPicturePalette() {
    MapPicture mp;
    return GetMapPicture(mp) ? const_cast<uint8_t*>(mp.palette) : nullptr;
}

int GfxHasMapPicture() {
    MapPicture mp;
    return GetMapPicture(mp) ? 1 : 0;
}

const uint8_t* GfxFilePictureMap(int layer) {
    MapPicture mp;
    if ((layer != 0 && layer != 1) || !GetMapPicture(mp)) return nullptr;
    return mp.maps[layer];
}

const uint8_t* GfxMetatileSnapshot(int layer) { return g_snapshot[layer & 1]; }

int GfxQuadrantPalette(int code, int quadrant) { return (Entry(code & 511, quadrant & 3) >> 12) & 7; }

// Marks the buffer now being updated, not both; RunPaletteAnim calls it on each buffer's own turn.
// Rows run from 0 to 3.
void GfxMarkLayer2GroupRowsDirty(int firstRow, int lastRow) {
    FieldAtlasBuffer& b = g_atlas.buffers[g_atlas.current];
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 0; c < 16; ++c) b.groupDirty[r * 16 + c] = 1;
}

// Draws count metatiles side by side, each from four 16 x 16 tiles in the order top left, top
// right, bottom left, bottom right. out needs count * 32 * 32 * 4 bytes, which g_stage has for up
// to 16. Without sheet or palettes out keeps its old content.
void GfxComposeMetatiles(int count, int first, uint8_t* out) {
    const uint8_t* indices = SheetIndices();
    const uint8_t* palettes = GfxFieldWorkingPalettes();
    if (!indices || !palettes) return;
    const int stride = count * 32;
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        for (int q = 0; q < 4; ++q) {
            const uint16_t e = Entry(code, q);
            // For i = 2, quadrant 3 and a count of 4 the stride is 128, and the tile starts at
            // texel 16 * 128 + 64 + 16 = 2128.
            uint8_t* at = out + (size_t((q / 2) * 16) * stride + i * 32 + (q % 2) * 16) * 4;
            DrawTile(indices, 512, e & 0x3FF, e & 0x400, e & 0x800, palettes + ((e >> 12) & 7) * kPaletteBytes, at,
                     stride);
        }
    }
}

void GfxComposeLayer2Groups(int firstColumn, int row, int count, int band, uint8_t* out) {
    const uint8_t* indices = SheetIndices();
    const uint8_t* palettes = GfxFieldWorkingPalettes();
    if (!indices || !palettes) return;
    // The band number is the flip: bit 0 horizontal, bit 1 vertical. Each group is thus stored
    // ready-made in all four orientations.
    const bool h = band & 1, v = band & 2;
    const int stride = count * 32;
    for (int i = 0; i < count; ++i) {
        const int g = row * 16 + firstColumn + i;
        for (int q = 0; q < 4; ++q) {
            // Quadrant q of the unflipped group lands mirrored with the band.
            const int qx = (q % 2) ^ (h ? 1 : 0), qy = (q / 2) ^ (v ? 1 : 0);
            uint8_t* at = out + (size_t(qy * 16) * stride + i * 32 + qx * 16) * 4;
            // Groups use tiles 768 to 1023, four in a row each, with working palette 0.
            DrawTile(indices, 512, 768 + 4 * g + q, h, v, palettes, at, stride);
        }
    }
}

// Draws groups of the strip sheet for one animation frame; row is the flip, as band is for the
// layer-2 groups. Each frame lies two tile rows below the one before.
void GfxComposeStripTiles(int row, int count, int firstGroup, int frame, uint8_t* out) {
    TextureSlot* strip = SlotWithPixels(kStripSlot);
    const uint8_t* palettes = GfxFieldWorkingPalettes();
    if (!strip || !palettes || strip->width < 16) return;
    const uint8_t* indices = strip->pixels + strip->paletteBytes;
    const int tilesHigh = strip->height / 16, tilesWide = strip->width / 16;
    const int stride = count * 32;
    const bool h = row & 1, v = row & 2;
    for (int i = 0; i < count; ++i) {
        const int k = (firstGroup + i) & 15;
        // A group's lower half lies 16 columns to the right of its upper half in the same tile
        // row. Group 9 has base 34, so in frame 2 it takes columns 2, 3, 18 and 19 of tile row 1 +
        // 4 = 5.
        const int base = 32 * (k / 8) + 2 * (k % 8);
        const int quads[4] = {base, base + 1, base + 16, base + 17};
        for (int q = 0; q < 4; ++q) {
            const int qx = (q % 2) ^ (h ? 1 : 0), qy = (q / 2) ^ (v ? 1 : 0);
            const int a = quads[q] | (row << 10);
            const int tileCol = a & 31, tileRow = ((a / 32) & 31) + 2 * frame;
            uint8_t* at = out + (size_t(qy * 16) * stride + i * 32 + qx * 16) * 4;
            // The strip sheet may be smaller than the game's numbers ask for; reading on would
            // leave its pixels.
            if (tileCol >= tilesWide || tileRow < 0 || tileRow >= tilesHigh) {
                for (int y = 0; y < 16; ++y) std::memset(at + size_t(y) * stride * 4, 0, 64);
                continue;  // outside the strip sheet: left transparent
            }
            const uint8_t* src = indices + size_t(tileRow * 16) * strip->width + tileCol * 16;
            const uint8_t* pal = palettes + ((a / 4096) & 7) * kPaletteBytes;
            for (int y = 0; y < 16; ++y) {
                const uint8_t* r = src + size_t(v ? 15 - y : y) * strip->width;
                uint32_t* d = reinterpret_cast<uint32_t*>(at + size_t(y) * stride * 4);
                for (int x = 0; x < 16; ++x) d[x] = reinterpret_cast<const uint32_t*>(pal)[r[h ? 15 - x : x]];
            }
        }
    }
}

extern "C" {

// Needs a current OpenGL context. Texture names are made once and reused, but storage is allocated
// anew at each call and holds nothing defined until GfxResetFieldAtlas clears it.
void GfxCreateBgTextures() {
    for (FieldAtlasBuffer& b : g_atlas.buffers) {
        if (b.texture == 0) glGenTextures(1, &b.texture);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // Nearest sampling keeps neighbouring atlas tiles from bleeding into each other.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasWidth, kAtlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    EnsureBuffers();
    GfxResetFieldAtlas();
}

// Returns both buffers to their start state, clears the textures and marks metatiles and cells
// dirty. The real work is left to the next two updates, one for each buffer.
void GfxResetFieldAtlas() {
    static const uint8_t kClear[kAtlasWidth * 32 * 4] = {};
    for (FieldAtlasBuffer& b : g_atlas.buffers) {
        if (b.texture != 0)
            for (int y = 0; y < kAtlasHeight; y += 32) Upload(b.texture, 0, y, kAtlasWidth, 32, kClear);
        std::fill(std::begin(b.metatileDirty), std::end(b.metatileDirty), 1);
        std::fill(std::begin(b.cellDirty), std::end(b.cellDirty), 1);
        std::fill(std::begin(b.cellPalette), std::end(b.cellPalette), 0xFF);
        std::fill(std::begin(b.groupDirty), std::end(b.groupDirty), 0);
        b.layer2Redraw = 1;
        b.slot151Refresh = 1;
        b.stripFrame = 0;
        b.stripForce = 0;
        b.paletteCounter[0] = b.paletteCounter[1] = 0;
        std::fill(std::begin(b.animFrame), std::end(b.animFrame), 0);
        b.rebuild = 1;
    }
    g_atlas.appliedCounter[0] = g_atlas.appliedCounter[1] = 0;
    GfxClearWaveOffsets();
    // The next rebuild then takes new reference copies, so the working palettes must hold the new,
    // unaltered colours by that time.
    g_atlas.palettesSaved = false;
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GfxReleaseBgTextures() {
    for (FieldAtlasBuffer& b : g_atlas.buffers)
        if (b.texture != 0) {
            // Zeroing the name lets GfxCreateBgTextures make a new one.
            glDeleteTextures(1, &b.texture);
            b.texture = 0;
        }
}

void GfxFreeBgPaletteBuffers() {
    std::free(g_atlas.savedPalettes);
    std::free(g_atlas.effectPalettes);
    g_atlas.savedPalettes = nullptr;
    g_atlas.effectPalettes = nullptr;
}

void GfxForceStripAnimRefresh() {
    for (FieldAtlasBuffer& b : g_atlas.buffers) b.stripForce = 1;
}

void GfxUpdateFieldBgTextures() {
    // Done before anything can return, so the buffers alternate even while no sheet is loaded.
    g_atlas.current ^= 1;
    FieldAtlasBuffer& b = g_atlas.buffers[g_atlas.current];
    uint8_t* working = GfxFieldWorkingPalettes();
    if (!working) return;
    EnsureBuffers();
    MapPicture mp;
    const bool hasPicture = GetMapPicture(mp);

    // 2. Rebuild.
    const bool rebuilt = b.rebuild != 0;
    if (rebuilt) {
        b.rebuild = 0;
        // Puts frame 0 back at sheet row 320, where tile 640 starts (640 / 32 * 16), to agree with
        // the frame numbers the reset set to 0.
        if (SlotWithPixels(kAnimTileSlot)) CopyAnimFrame(0, 0, 0, 320, 512, 32);
        for (FieldAtlasBuffer& each : g_atlas.buffers) each.stripForce = 1;
        // Saved once per reset and not per buffer: by the second buffer's rebuild, one call later,
        // the working palettes may already be animated or faded.
        if (!g_atlas.palettesSaved) {
            std::memcpy(g_atlas.savedPalettes, working, 16 * kPaletteBytes);
            if (hasPicture) {
                // The picture's palette goes in the seventeenth place, after the working ones.
                std::memcpy(g_atlas.savedPalettes + 16 * kPaletteBytes, mp.palette, kPaletteBytes);
                for (int i = 0; i < 16; ++i)
                    std::memcpy(g_atlas.effectPalettes + i * kPaletteBytes, mp.palette, kPaletteBytes);
            }
            g_atlas.palettesSaved = true;
        }
        GfxBuildCellPaletteTable();
    }

    // 3. Animated tiles.
    if (wram::kTileAnimFlags.Get() != 0 && SlotWithPixels(kAnimTileSlot)) {
        for (int j = 0; j < 8; ++j) {
            // Bits 9 and 10 give one of four frames: 0x0400 is frame 2.
            const int frame = (EmuMapRead16(wram::kTileAnimGroups + wram::kTileAnimGroupStride * j) >> 9) & 3;
            if (frame == b.animFrame[j]) continue;
            b.animFrame[j] = frame;
            // Group j is four tiles, 64 x 16 pixels, from tile 640 + 4 * j. Metatiles are marked
            // only when the copy worked.
            if (CopyAnimFrame(frame, 64 * j, 64 * j, 320, 64, 16)) MarkMetatilesWithTileGroup(b, 640 + 4 * j);
        }
    }

    // 4. Strip-animation frame.
    if (StripMode()) {
        const uint16_t divisor = wram::kStripDivisor.Get();
        const int selector = (wram::kStripSelector.Get() >> 9) & 7;
        // A divisor of 0 keeps the frame shown.
        if (divisor != 0) {
            // The timer runs through the frames, each lasting divisor counts: with a divisor of
            // 256, a timer of 600 shows frame 2.
            const int frame = EmuMapRead16(wram::kStripTimers + 2 * selector) / divisor;
            if (b.stripForce || frame != b.stripFrame) {
                b.stripFrame = frame;
                b.layer2Redraw = 1;
                b.stripForce = 0;
            }
        }
    }

    // 5. Palette animation.
    const int mode = wram::kPaletteAnimMode.Get();
    if (mode != 0) {
        for (int c = 0; c < 2; ++c) {
            const int counter = EmuMapRead8(wram::kPaletteAnimCounter + 8 * c);
            // Compared per buffer, so the other texture still notices the same step on its own
            // turn.
            if (counter == b.paletteCounter[c]) continue;
            b.paletteCounter[c] = counter;
            // The index counts colours in rows of 32: 96 means row 3.
            const int r = EmuMapRead8(wram::kPaletteAnimIndex + 8 * c) / 32;
            if (RunPaletteAnim(mode, c, counter, r, b)) GfxMarkPaletteAnimMetatiles(r);
        }
    }

    // 6. Queued palette effects.
    GfxRunFieldPaletteQueue(working, hasPicture ? g_atlas.effectPalettes : nullptr, g_atlas.savedPalettes);

    // 7. Metatiles, in runs of dirty neighbours of one row.
    for (int row = 0; row < 32; ++row) {
        int col = 0;
        while (col < 16) {
            if (!b.metatileDirty[row * 16 + col]) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < 16 && b.metatileDirty[row * 16 + col]) {
                b.metatileDirty[row * 16 + col] = 0;
                // Rewrites row and column in the form the function expects, the set in bit 10 and
                // the code in the low byte. Row 20, column 5 gives 1024 + 69 = 1093, which is
                // metatile 325.
                GfxPackMapCellFlags((row / 16) * 1024 + (row % 16) * 16 + col);
                ++col;
            }
            // A run of neighbours is composed and uploaded as one strip, which saves a texture
            // update for each metatile.
            GfxComposeMetatiles(col - first, row * 16 + first, g_stage);
            Upload(b.texture, first * 32, row * 32, (col - first) * 32, 32, g_stage);
            g_atlas.metatilesComposed += col - first;
            ++g_atlas.metatileUploads;
        }
    }

    // 8. Layer-2 region.
    const bool strip = StripMode();
    for (int band = 0; band < 4; ++band)
        for (int row = 0; row < 4; ++row) {
            int col = 0;
            while (col < 16) {
                // In strip mode a redraw request is left to step 9, which fills this region
                // itself; here only groups marked one by one are drawn.
                auto wanted = [&](int c) { return b.groupDirty[row * 16 + c] || (!strip && b.layer2Redraw); };
                if (!wanted(col)) {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < 16 && wanted(col)) ++col;
                GfxComposeLayer2Groups(first, row, col - first, band, g_stage);
                Upload(b.texture, first * 32, 1024 + 128 * band + 32 * row, (col - first) * 32, 32, g_stage);
            }
        }
    // Cleared after the loops, because the four bands read the same marks.
    std::fill(std::begin(b.groupDirty), std::end(b.groupDirty), 0);

    // 9. Strip animation.
    if (strip && b.layer2Redraw && SlotWithPixels(kStripSlot)) {
        // The divisor also sets how many groups the strip has, one for each 128. Sixteen fill the
        // 512 pixels of the left half.
        const int n = wram::kStripDivisor.Get() / 128;
        const int k = std::min(n, 16);
        // Each flip writes the top 32 rows of its band. This runs after step 8, so the strip wins
        // over groups drawn there.
        for (int j = 0; j < 4 && k > 0; ++j) {
            GfxComposeStripTiles(j, k, 0, b.stripFrame, g_stage);
            Upload(b.texture, 0, 1024 + 128 * j, k * 32, 32, g_stage);
            if (n > 16) {
                // The region beyond the first 16 groups holds 16 more at most.
                const int more = std::min(n - 16, 16);
                GfxComposeStripTiles(j, more, 0, b.stripFrame, g_stage);
                Upload(b.texture, 512, 1024 + 128 * j, more * 32, 32, g_stage);
            }
        }
    }
    b.layer2Redraw = 0;

    // 10. Map picture.
    if (hasPicture) {
        // A rebuild sends the whole picture as 32 uploads of two cell rows each, instead of 2048
        // single cells. The marks are then cleared so the loop below does not draw the cells
        // again.
        if (rebuilt) {
            for (int k = 0; k < 32; ++k) {
                for (int band = 0; band < 2; ++band)
                    for (int cx = 0; cx < 32; ++cx)
                        ComposeCell(b, cx, 2 * k + band, mp, g_stage + (size_t(band * 16) * 512 + cx * 16) * 4, 512);
                Upload(b.texture, 512, 32 * k, 512, 32, g_stage);
            }
            std::fill(std::begin(b.cellDirty), std::end(b.cellDirty), 0);
        }
        for (int cell = 0; cell < 2048; ++cell) {
            if (!b.cellDirty[cell]) continue;
            const int cx = cell % 32, cy = cell / 32;
            ComposeCell(b, cx, cy, mp, g_stage, 16);
            Upload(b.texture, 512 + 16 * cx, 16 * cy, 16, 16, g_stage);
            b.cellDirty[cell] = 0;
        }
    }

    // 11. Slot 151.
    if (b.slot151Refresh) {
        TextureSlot* s = SlotWithPixels(kLayer2PictureSlot);
        if (s && s->workingPalette) GfxRefreshTextureSlotRect(kLayer2PictureSlot, 0, 0, -1, -1);
        b.slot151Refresh = 0;
    }

    // 12. Overlay textures.
    for (int slot = 152; slot <= 155; ++slot) {
        TextureSlot* s = SlotWithPixels(slot);
        // A slot is uploaded only while its texture number is negative, so later updates leave it
        // alone.
        if (s && s->texture < 0) GfxUploadTextureSlot(slot);
    }
}

// Copies a block of width, height and cells into the layer's picture map. The choice of palettes
// per cell does not follow by itself; GfxRebuildCellPaletteTables has to be called for that.
void GfxWriteMapCells(int layer, int x, int y, const uint8_t* block) {
    if (!block || !CellServiceAllowed(layer)) return;
    const int w = block[0], h = block[1];
    ForCells(layer, x, y, w, h, [&](int index, int i, int j) { g_atlas.pictureMap[layer][index] = block[2 + i * w + j]; });
}

void GfxFillMapCells(int layer, int x, int y, int width, int height, int value) {
    if (!CellServiceAllowed(layer)) return;
    ForCells(layer, x, y, width, height,
             [&](int index, int, int) { g_atlas.pictureMap[layer][index] = static_cast<uint8_t>(value); });
}

void GfxRestoreMapCells(int layer, int x, int y, int width, int height) {
    if (!CellServiceAllowed(layer)) return;
    // Not null here: CellServiceAllowed has already checked the layer and the picture.
    const uint8_t* file = GfxFilePictureMap(layer);
    ForCells(layer, x, y, width, height, [&](int index, int, int) { g_atlas.pictureMap[layer][index] = file[index]; });
}

// Makes the editable copies of the file's maps. They are zeroed first, so without a picture, or
// past a small layer's end, cells read as empty.
void GfxLoadPictureMaps() {
    MapPicture mp;
    std::memset(g_atlas.pictureMap, 0, sizeof g_atlas.pictureMap);
    if (!GetMapPicture(mp)) return;
    for (int layer = 0; layer < 2; ++layer) {
        const size_t cells = size_t(WidthMask(layer) + 1) * (HeightMask(layer) + 1);
        std::memcpy(g_atlas.pictureMap[layer], mp.maps[layer], std::min<size_t>(cells, kPictureMapCells));
    }
}

// Applies the picture-map change tied to a known ROM block and answers 1, or 0 for an address it
// does not know. The block's first two bytes give the size for filling and restoring; the built-in
// blocks bring their own.
int GfxApplyTileTransferHook(int layer, int, uint32_t romAddress, int x, int y) {
    if (layer != 0 && layer != 1) return 0;
    const int w = EmuMapRead8(romAddress), h = EmuMapRead8(romAddress + 1);
    switch (romAddress) {
    case 0x087D3595: case 0x087D3914: case 0x087DBA98: case 0x087DBAE5: case 0x087DBB0E: case 0x087DBB19:
    case 0x087DBB24: case 0x087BEE90: case 0x087BEE98: case 0x087BEEBF: case 0x087BEEC7: case 0x087BEEED:
    case 0x087BEEF5:
        GfxFillMapCells(layer, x, y, w, h, 0);
        return 1;
    case 0x087D9203: {
        // The size is given and the cells are zero by static initialisation, so this empties a 15
        // x 15 area.
        static uint8_t block0[2 + 15 * 15] = {15, 15};
        GfxWriteMapCells(layer, x, y, block0);
        GfxRebuildCellPaletteTables();
        return 1;
    }
    case 0x087CB1EE: case 0x087C38A0:
        GfxWriteMapCells(layer, x, y, kBlock1);
        GfxRebuildCellPaletteTables();
        return 1;
    case 0x087CB1E0: case 0x087C3892:
        GfxWriteMapCells(layer, x, y, kBlock2);
        GfxRebuildCellPaletteTables();
        return 1;
    case 0x087C122D:
        GfxWriteMapCells(layer, x, y, kBlock3);
        GfxRebuildCellPaletteTables();
        return 1;
    case 0x087CB004: case 0x087CB012:
        GfxRestoreMapCells(layer, x, y, w, h);
        return 1;
    default:
        return 0;
    }
}

void GfxGetLayerSizes(int* out) {
    if (!out) return;
    out[0] = WidthMask(0) + 1;
    out[1] = HeightMask(0) + 1;
    out[2] = WidthMask(1) + 1;
    out[3] = HeightMask(1) + 1;
}

// Empty cells and positions outside the map give -1, while layer 2 gives 0 for any position. Layer
// 1 codes start at 256: byte 5 there is metatile 261.
int GfxGetMetatileAt(int layer, int x, int y) {
    if (layer == 2) return 0;
    if ((layer != 0 && layer != 1) || x < 0 || x > 255 || y < 0 || y >= kMapRows) return -1;
    const uint8_t d = LayerMap(layer)[y * 256 + x];
    return d == 0 ? -1 : d + 256 * layer;
}

void GfxSnapshotMetatileMaps() {
    std::memcpy(g_snapshot[0], LayerMap(0), sizeof g_snapshot[0]);
    std::memcpy(g_snapshot[1], LayerMap(1), sizeof g_snapshot[1]);
}

// Packs the four quadrant priorities into one word, quadrant 3 in the top four bits. Priorities 1,
// 0, 2, 3 for quadrants 0 to 3 give 0x3201. Each must be below 16 or it would spill into the next.
void GfxPackMapCellFlags(int code) {
    const int set = (code / 1024) & 1, m = code & 255;
    const int c = set * 256 + m;
    g_atlas.signature[c] = static_cast<uint16_t>(Priority(c, 3) * 4096 + Priority(c, 2) * 256 + Priority(c, 1) * 16 +
                                                 Priority(c, 0));
}

// Marks both buffers, since each texture is redrawn on its own turn and would otherwise keep the
// old colours.
void GfxMarkMetatilesOfPalette(int palette) {
    for (int c = 0; c < 512; ++c)
        for (int q = 0; q < 4; ++q)
            if (GfxQuadrantPalette(c, q) == palette) {
                g_atlas.buffers[0].metatileDirty[c] = g_atlas.buffers[1].metatileDirty[c] = 1;
                break;
            }
}

void GfxMarkMetatileDirty(int code) {
    const int c = ((code / 1024) & 1) * 256 + (code & 255);
    g_atlas.buffers[0].metatileDirty[c] = g_atlas.buffers[1].metatileDirty[c] = 1;
}

// The buffers' tables can differ, so a match in either one marks the cell in both.
void GfxMarkPictureCellsOfPalette(int palette) {
    for (int cell = 0; cell < 2048; ++cell)
        if (g_atlas.buffers[0].cellPalette[cell] == palette || g_atlas.buffers[1].cellPalette[cell] == palette)
            g_atlas.buffers[0].cellDirty[cell] = g_atlas.buffers[1].cellDirty[cell] = 1;
}

void GfxMarkLayer2RegionDirty() {
    for (FieldAtlasBuffer& b : g_atlas.buffers) {
        std::fill(std::begin(b.groupDirty), std::end(b.groupDirty), 1);
        b.slot151Refresh = 1;
    }
}

// Marks the current buffer alone; the other gets its marks when it meets the same counter step.
void GfxMarkPaletteAnimMetatiles(int row) {
    const uint16_t map = GfxGetMapId();
    FieldAtlasBuffer& b = g_atlas.buffers[g_atlas.current];
    for (const PaletteAnimRecord& r : kPaletteAnimTable) {
        if (r.key != -1 && r.key != row) continue;
        if (std::find(r.maps.begin(), r.maps.end(), map) == r.maps.end()) continue;
        for (int code : r.metatiles) b.metatileDirty[code & 511] = 1;
    }
}

// Gives each picture cell the palette of the metatile at the same map position. It walks the layer
// maps, and for each block used there copies the four quadrant palettes of that metatile to the
// block's four cells. If a block appears at several positions, the last one visited decides; cells
// of unused blocks keep their value.
void GfxBuildCellPaletteTable() {
    FieldAtlasBuffer& b = g_atlas.buffers[g_atlas.current];
    MapPicture mp;
    // Without a picture no cell has an effect palette.
    if (!GetMapPicture(mp)) {
        std::fill(std::begin(b.cellPalette), std::end(b.cellPalette), 0xFF);
        return;
    }
    for (int c = 0; c < 512; ++c)
        for (int q = 0; q < 4; ++q)
            g_atlas.quadrantPalette[(2 * (c / 16) + q / 2) * 32 + 2 * (c % 16) + q % 2] =
                static_cast<uint8_t>(GfxQuadrantPalette(c, q));
    for (int layer = 0; layer < 2; ++layer) {
        const int wm = WidthMask(layer), hm = HeightMask(layer);
        const uint8_t* pmap = g_atlas.pictureMap[layer];
        const uint8_t* mmap = LayerMap(layer);
        for (int y = 0; y <= hm; ++y)
            for (int x = 0; x <= wm; ++x) {
                const int index = y * (wm + 1) + x;
                if (index >= kPictureMapCells) continue;
                const int n = pmap[index];
                if (n == 0) continue;
                const int e = n + 256 * layer;
                // The metatile map has 64 rows, so rows below them count as empty, and an empty
                // position uses metatile 0's palettes.
                const int d = y < kMapRows ? mmap[y * 256 + x] : 0;
                const int f = d ? d + 256 * layer : 0;
                for (int q = 0; q < 4; ++q) {
                    // Turns block and quadrant into a cell number: block 37, quadrant 3 gives (4 +
                    // 1) * 32 + 10 + 1 = 171, which is column 11 of cell row 5.
                    const int at = (2 * (e / 16) + q / 2) * 32 + 2 * (e % 16) + q % 2;
                    b.cellPalette[at] = static_cast<uint8_t>(GfxQuadrantPalette(f, q));
                }
            }
    }
}

// GfxBuildCellPaletteTable works on the current buffer, so current is switched to each in turn and
// put back; otherwise the order of the two textures would change.
void GfxRebuildCellPaletteTables() {
    const int keep = g_atlas.current;
    for (int i = 0; i < 2; ++i) {
        g_atlas.current = i;
        GfxBuildCellPaletteTable();
    }
    g_atlas.current = keep;
}

}  // extern "C"
