// Quads, sprites, flat rectangles and grid meshes.
#include "render/quads.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/field_sprites.h"
#include "render/gl_palette.h"
#include "render/monster_effects.h"
#include "render/monster_image.h"
#include "render/palette_effects.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// Slots 4 to 9 and 17 are the ones that own a mesh. MeshOf answers null for other numbers, and the
// mesh calls then do nothing.
constexpr int kFirstMonsterSlot = 4;
constexpr int kLastMonsterSlot = 9;
constexpr int kPictureSlot = 17;
constexpr int kEffectTypeNoHeightShift = 158;  // mirrored cells keep their height in place
constexpr uint32_t kPaletteBytes = 1024;         // a full 256-entry RGBA palette

// Each mesh owns three heap buffers. AllocMesh and FreeMesh are the places that release them.
TextureSlotMesh g_meshes[7];  // slots 4..9, then 17
// Indexed by slot - 4. An entry is -1 while no image number is recorded, the same answer
// GfxGetMonsterImageNumber gives for a slot outside 4..9.
int g_monsterImageNumbers[6] = {-1, -1, -1, -1, -1, -1};

// One extra quad drawn over the mesh of `slot`, with its own corner colours and offsets. Slot 0
// means no overlay, since slot 0 has no mesh. The two buffers belong to this struct.
struct MeshOverlay {
    uint16_t slot = 0;
    uint8_t* colors = nullptr;    // 4 corners x RGBA
    int16_t* offsets = nullptr;   // 4 corners x (dx, dy)
};
MeshOverlay g_overlay;

// Neutral inputs for a cell pass: white corners leave the picture unchanged under GL_MODULATE,
// zero corners have alpha 0 and so add nothing in the additive pass, and zero offsets leave the
// quad straight.
const uint8_t kWhiteCorners[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
const uint8_t kZeroCorners[16] = {};
const int16_t kZeroOffsets[8] = {};

bool IsMonochrome() { return wram::kMonochrome.Get() != 0; }

// Paletted blocks hold paletteBytes of palette and then one index byte per pixel. RGBA blocks hold
// 4 bytes per pixel from the first byte on.
bool IsPaletted(const TextureSlot* s) { return s->kind == kSlotKindBmp8 || s->kind == kSlotKindTgaMapped; }
bool IsRgba(const TextureSlot* s) { return s->kind == kSlotKindTgaRgba || s->kind == kSlotKindExpanded; }

size_t PixelCount(const TextureSlot* s) { return size_t{s->width} * s->height; }

// Uploads a paletted block (palette of paletteBytes, then indices) into the bound
// texture through the given 1024-byte palette, or through the block's own palette
// padded to 256 entries when palette is null.
bool UploadPalettedBlock(const TextureSlot* s, const uint8_t* palette) {
    // Palette and indices must both fit in the block, or the copies below would read past its end.
    // A 64 x 64 picture with a 1024-byte palette needs 5120 bytes.
    const size_t count = PixelCount(s);
    if (count == 0 || size_t{s->paletteBytes} + count > s->blockSize) return false;
    // Such a block already has the layout the upload wants, so it goes up without a copy.
    if (!palette && s->paletteBytes == kPaletteBytes) {
        return GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, s->width, s->height, s->pixels, s->blockSize);
    }
    // The zero fill matters for short palettes: a 64-byte palette sets 16 entries and the other
    // 240 stay 0, 0, 0, 0.
    std::vector<uint8_t> block(kPaletteBytes + count, 0);
    // A palette from the caller must hold the full 1024 bytes, as all of them are copied.
    if (palette)
        std::memcpy(block.data(), palette, kPaletteBytes);
    else
        std::memcpy(block.data(), s->pixels, std::min<size_t>(s->paletteBytes, kPaletteBytes));
    // The indices start after the block's own palette, even when another palette is put in front
    // of them.
    std::memcpy(block.data() + kPaletteBytes, s->pixels + s->paletteBytes, count);
    return GfxUploadPalette8Texture(GL_TEXTURE_2D, 0, s->width, s->height, block.data(), block.size());
}

bool UploadRgbaBlock(const TextureSlot* s) {
    const size_t count = PixelCount(s);
    // Refuses an empty picture and a block shorter than 4 bytes per pixel, which glTexImage2D
    // would read beyond.
    if (count == 0 || count * 4 > s->blockSize) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s->width, s->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
    return true;
}

// Makes a new GL texture into *name with the given upload; false (name left -1) when
// the upload refuses the slot's data.
template <typename Upload>
bool MakeTexture(int32_t* name, Upload upload) {
    // The texture is bound before the upload because the upload writes into whatever is bound. A
    // refused one is deleted, and as the name stays -1 the next draw tries again.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    if (!upload()) {
        glDeleteTextures(1, &t);
        return false;
    }
    *name = static_cast<int32_t>(t);
    return true;
}

// The slot's texture, made on first use from its pixel block. False when there is
// nothing to draw.
bool EnsureSlotTexture(TextureSlot* s) {
    if (!s || !s->pixels || s->width == 0 || s->height == 0) return false;
    // -1 marks a texture not made yet. Once a name is set the pixel block is not read again here,
    // so changed pixels show only after the name goes back to -1.
    if (s->texture != -1) return true;
    if (IsPaletted(s)) return MakeTexture(&s->texture, [s] { return UploadPalettedBlock(s, nullptr); });
    if (IsRgba(s)) return MakeTexture(&s->texture, [s] { return UploadRgbaBlock(s); });
    return false;
}

// Filter and wrap belong to the bound texture, so bind first; the environment mode belongs to the
// texture unit and stays for the next draw. The minifying filter has to be set because GL's
// default expects mipmaps, without which the texture would be incomplete.
void SetTextureParams(GLint wrap, GLint env) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
}

// One triangle strip: bottom-left, bottom-right, top-left, top-right. colors (16
// floats) may be null.
void DrawStrip(const float* vertices, int components, const float* texcoords, const float* colors) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(components, GL_FLOAT, 0, vertices);
    if (texcoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    }
    if (colors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays are switched off again so that a later strip without colours or texture
    // coordinates does not read these pointers, which refer to the caller's local arrays.
    if (colors) glDisableClientState(GL_COLOR_ARRAY);
    if (texcoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Corners come out in DrawStrip's order, with y + h as the bottom. For x 10, y 20, w 32, h 16 they
// are (10,36), (42,36), (10,20), (42,20). A negative w swaps left and right and so mirrors the
// picture.
void QuadVertices(float x, float y, float w, float h, float z, float* out) {
    const float v[12] = {x, y + h, z, x + w, y + h, z, x, y, z, x + w, y, z};
    std::memcpy(out, v, sizeof v);
}

// Turns texel positions into texture fractions, in the same corner order as QuadVertices. With a
// 256-wide texture, u 64 and uw 32 give 0.25 to 0.375. A negative uw or vh mirrors the picture;
// texW and texH must not be 0.
void QuadTexcoords(float u, float v, float uw, float vh, float texW, float texH, float* out) {
    const float t[8] = {u / texW, (v + vh) / texH, (u + uw) / texW, (v + vh) / texH,
                        u / texW, v / texH,        (u + uw) / texW, v / texH};
    std::memcpy(out, t, sizeof t);
}

// Reads 16 bytes, RGBA per corner in strip order, or just 4 bytes used for all corners when `four`
// is false. Monochrome copies red to green and clears blue but keeps alpha: (200, 120, 40, 255)
// becomes (200, 200, 0, 255).
void CornerColours(const uint8_t* bytes, bool four, bool monochrome, float* out) {
    for (int c = 0; c < 4; ++c) {
        const uint8_t* p = four ? bytes + 4 * c : bytes;
        uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
        if (monochrome) {
            g = r;
            b = 0;
        }
        out[4 * c + 0] = r / 255.0f;
        out[4 * c + 1] = g / 255.0f;
        out[4 * c + 2] = b / 255.0f;
        out[4 * c + 3] = a / 255.0f;
    }
}

// Slot follows the slot's own depthTest field; Off draws without a depth test whatever the slot
// says.
enum class Depth { Off, Slot };

// The body shared by the slot quad family.
void DrawSlotQuadCommon(int slot, float x, float y, float w, float h, float u, float v, float uw, float vh,
                        float z, float texScaleX, float texScaleY, GLint wrap, GLint env, Depth depth,
                        const float* colors) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    // Also stops on a null slot, which is why `s` can be used freely below.
    if (!EnsureSlotTexture(s)) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
    SetTextureParams(wrap, env);
    // The depth test is set one way or the other on each draw and not put back, so code that draws
    // afterwards inherits it.
    if (depth == Depth::Slot && s->depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    float vert[12], tex[8];
    QuadVertices(x, y, w, h, z, vert);
    // The scale says how many coordinate units one texel has. A 32-wide slot with scale 7 is 224
    // units wide, so callers can address parts of a texel.
    QuadTexcoords(u, v, uw, vh, s->width * texScaleX, s->height * texScaleY, tex);
    DrawStrip(vert, 3, tex, colors);
}

// ---- meshes ------------------------------------------------------------------------

TextureSlotMesh* MeshOf(int slot) {
    // Slots 4..9 give g_meshes[0..5] and slot 17 gives g_meshes[6].
    if (slot >= kFirstMonsterSlot && slot <= kLastMonsterSlot) return &g_meshes[slot - kFirstMonsterSlot];
    if (slot == kPictureSlot) return &g_meshes[6];
    return nullptr;
}

// Without a colour buffer there are no cells, whatever columns and rows say. Callers use this
// count as the bound for cell indices and as the test before walking the grid.
int CellCount(const TextureSlotMesh* m) { return m->multiplyColors ? m->columns * m->rows : 0; }

// Resets the whole struct, so extent, crop, hide count and user value go too. AllocMesh, by
// contrast, replaces only the buffers and the grid size.
void FreeMesh(TextureSlotMesh* m) {
    std::free(m->multiplyColors);
    std::free(m->addColors);
    std::free(m->cornerOffsets);
    *m = TextureSlotMesh{};
}

// Next multiple of step at or above a value that is not negative: 10 with step 4 gives 12. A step
// of 0 returns the value as it is instead of dividing by it.
int RoundUp(int value, int step) { return step > 0 ? (value + step - 1) / step * step : value; }

// Largest column and row index holding a non-transparent pixel (0, 0 when none).
void MeasureOpaque(const TextureSlot* s, int* maxX, int* maxY) {
    *maxX = 0;
    *maxY = 0;
    const size_t count = PixelCount(s);
    // In paletted pictures index 255 is the clear colour. A block too short for its size leaves
    // the result at 0, 0.
    if (IsPaletted(s)) {
        if (size_t{s->paletteBytes} + count > s->blockSize) return;
        const uint8_t* idx = s->pixels + s->paletteBytes;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (idx[size_t(y) * s->width + x] != 255) {
                    *maxX = std::max(*maxX, x);
                    *maxY = std::max(*maxY, y);
                }
    } else if (s->kind == kSlotKindExpanded) {
        if (count * 4 > s->blockSize) return;
        // Expanded pixels no longer carry an index, so a pixel counts as clear when its four bytes
        // equal entry 255 of the working palette. Without a working palette each pixel counts as
        // opaque, and the result is width - 1, height - 1.
        const uint8_t* clear = s->workingPalette ? s->workingPalette + 4 * 255 : nullptr;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                const uint8_t* p = s->pixels + (size_t(y) * s->width + x) * 4;
                if (clear && std::memcmp(p, clear, 4) == 0) continue;
                *maxX = std::max(*maxX, x);
                *maxY = std::max(*maxY, y);
            }
    }
}

// Needs columns and rows to be set already, since it rounds the extent up to a multiple of them so
// that MeshCell divides without a remainder. A largest column of 63 becomes 64 with makeEven, and
// on a grid of 5 columns 65, or 13 pixels per cell. A slot without pixels gets extent 0.
void MeasureExtent(int slot, bool makeEven) {
    TextureSlotMesh* m = MeshOf(slot);
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!m || !s) return;
    m->extentWidth = 0;
    m->extentHeight = 0;
    if (!s->pixels) return;
    int w = 0, h = 0;
    MeasureOpaque(s, &w, &h);
    if (makeEven) {
        w += w & 1;
        h += h & 1;
    }
    m->extentWidth = static_cast<int16_t>(RoundUp(w, m->columns));
    m->extentHeight = static_cast<int16_t>(RoundUp(h, m->rows));
}

// True when the grid was made anew; its extent is then to be measured again.
bool AllocMesh(int slot, int columns, int rows) {
    TextureSlotMesh* m = MeshOf(slot);
    if (!m) return false;
    // A grid of the same size is kept with its colours and offsets, and false tells the caller to
    // leave the extent alone too.
    if (m->multiplyColors && m->columns == columns && m->rows == rows) return false;
    if (columns <= 0 || rows <= 0) {
        FreeMesh(m);
        return false;
    }
    // A refused size leaves the earlier grid in place and usable.
    if (columns * rows > kMaxMeshCells) {
        std::fprintf(stderr, "mesh of slot %d: %d x %d cells refused\n", slot, columns, rows);
        return false;
    }
    // Pointers handed out earlier by the colour and corner getters are dead from here on.
    std::free(m->multiplyColors);
    std::free(m->addColors);
    std::free(m->cornerOffsets);
    // One size serves all three buffers: 4 corners x 4 colour bytes is 16 bytes per cell, and so
    // is 4 corners x 2 offsets of 2 bytes. A 4 x 3 grid takes 192 bytes in each.
    const size_t bytes = size_t(columns) * rows * 16;
    m->multiplyColors = static_cast<uint8_t*>(std::malloc(bytes));
    m->addColors = static_cast<uint8_t*>(std::calloc(bytes, 1));
    m->cornerOffsets = static_cast<int16_t*>(std::calloc(bytes, 1));
    // White multiply colours, with the zeroed add colours and offsets, make a new grid draw the
    // picture unchanged.
    std::memset(m->multiplyColors, 255, bytes);
    m->columns = static_cast<int16_t>(columns);
    m->rows = static_cast<int16_t>(rows);
    return true;
}

// Writes the same colour to all 4 corners of each cell. Values are cut to 8 bits, so 256 becomes
// 0. The buffer is null when a mesh or the overlay does not exist.
void FillMesh(uint8_t* colors, int cells, int r, int g, int b, int a) {
    if (!colors) return;
    for (int i = 0; i < cells * 4; ++i) {
        colors[4 * i + 0] = static_cast<uint8_t>(r);
        colors[4 * i + 1] = static_cast<uint8_t>(g);
        colors[4 * i + 2] = static_cast<uint8_t>(b);
        colors[4 * i + 3] = static_cast<uint8_t>(a);
    }
}

// Makes the texture a mesh pass draws with: the slot's own texture (converted through
// its working palette), or its add texture.
bool EnsureMeshTexture(int slot, TextureSlot* s, int32_t* name, bool addTexture) {
    // An existing texture is used as it is, so a change to the working palette shows only once the
    // name has been set back to -1.
    if (*name != -1) return true;
    if (!s->pixels || s->width == 0 || s->height == 0) return false;
    // The palette ends up inside the texture, so greying and clearing must come before the upload.
    // Clearing comes last, so it acts on the palette as greying left it.
    if (s->workingPalette) {
        if (IsMonochrome()) GfxGreySlotPalette(slot);
        GfxMakePaletteEntryClear(s->workingPalette, 255);
    }
    if (!addTexture) {
        if (s->workingPalette) GfxUploadTextureSlot(slot);
        // In this branch `name` points at s->texture, so EnsureSlotTexture fills it when there is
        // no working palette or GfxUploadTextureSlot left it at -1.
        if (*name == -1) EnsureSlotTexture(s);
        return *name != -1;
    }
    // The add texture is a second texture made from the same pixel block; paletted data goes
    // through the working palette, or its own palette when there is none.
    if (IsRgba(s)) return MakeTexture(name, [s] { return UploadRgbaBlock(s); });
    if (IsPaletted(s)) return MakeTexture(name, [s] { return UploadPalettedBlock(s, s->workingPalette); });
    return false;
}

// The screen size stays positive; mirroring is carried by a negative uw or vh, with u or v at the
// far edge of the cell.
struct CellRect {
    int x, y, w, h;     // screen
    int u, v, uw, vh;   // texture
};

// One mesh pass over one cell.
void DrawMeshCell(int slot, int32_t* name, bool addTexture, const CellRect& c, int z, const uint8_t* colors,
                  const int16_t* offsets, GLint env) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    // Makes the texture on the first draw and skips the cell when that fails.
    if (!s || !name || !EnsureMeshTexture(slot, s, name, addTexture)) return;
    float col[16];
    CornerColours(colors, true, IsMonochrome(), col);
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h), fz = static_cast<float>(z);
    // Each corner moves by its own (dx, dy) while its texture coordinates stay put, so the picture
    // stretches with it. Offsets follow the strip order: offsets[4] = 3 moves the top-left corner
    // 3 pixels to the right.
    const float vert[12] = {x + offsets[0],     y + h + offsets[1], fz, x + w + offsets[2], y + h + offsets[3], fz,
                            x + offsets[4],     y + offsets[5],     fz, x + w + offsets[6], y + offsets[7],     fz};
    float tex[8];
    QuadTexcoords(static_cast<float>(c.u), static_cast<float>(c.v), static_cast<float>(c.uw),
                  static_cast<float>(c.vh), s->width, s->height, tex);
    // With the depth test off, cells cover each other in the order they are drawn, not by z.
    glDisable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(*name));
    SetTextureParams(GL_CLAMP_TO_EDGE, env);
    DrawStrip(vert, 3, tex, col);
}

// Multiply pass with the slot's texture, then the additive pass with its add texture.
void DrawMeshCellTwoPass(int slot, const CellRect& c, int z, const uint8_t* multiply, const uint8_t* add,
                         const int16_t* offsets) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s) return;
    DrawMeshCell(slot, &s->texture, false, c, z, multiply, offsets, GL_MODULATE);
    if (int32_t* addName = GfxSlotAddTexture(slot)) {
        // Adds source colour times alpha to what the first pass left, so add colours with alpha 0
        // change nothing. Ordinary blending has to come back afterwards, or later sprites would be
        // added to the screen too.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawMeshCell(slot, addName, true, c, z, add, offsets, GL_MODULATE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Cell geometry of a mesh walk. Cells tile the covered part in steps of the full cell
// size; cropping narrows the last cells.
CellRect MeshCell(const TextureSlotMesh* m, int i, int j, int x, int y, int u, int v, int flags, bool heightShift) {
    // Call this only when CellCount is above 0, as columns and rows are divisors here.
    const int cw = m->extentWidth / m->columns;
    const int ch = m->extentHeight / m->rows;
    int width = cw, height = ch;
    // Cells wholly inside the crop get width 0. With extent 64, 4 columns and cropRight 20, cells
    // 0 and 1 keep 16 pixels, cell 2 gets 64 - 32 - 20 = 12, and cell 3 would be -4 and becomes 0.
    if ((j + 1) * cw > m->extentWidth - m->cropRight) width = std::max(0, m->extentWidth - j * cw - m->cropRight);
    if ((i + 1) * ch > m->extentHeight - m->cropBottom) height = std::max(0, m->extentHeight - i * ch - m->cropBottom);
    CellRect c{};
    c.w = width;
    c.h = height;
    // Mirrored, the first cell lands at the right end and is read from right to left: with extent
    // 64 and 16-pixel cells, cell 0 goes to x + 48 with u 16 and uw -16. The passed u counts only
    // in the unmirrored walk.
    if (flags & 1) {
        c.u = j * cw + width;
        c.uw = -width;
        c.x = x + m->extentWidth - width - j * cw;
    } else {
        c.u = u + j * cw;
        c.uw = width;
        c.x = x + j * cw;
    }
    // The same idea from bottom to top. For extent 48 and 16-pixel cells, row 0 sits at y + 32
    // with heightShift and at y + 48 without it.
    if (flags & 2) {
        c.v = i * ch + height;
        c.vh = -height;
        c.y = y + m->extentHeight - (heightShift ? height : 0) - i * ch;
    } else {
        c.v = v + i * ch;
        c.vh = height;
        c.y = y + i * ch;
    }
    return c;
}

void DrawAttachment(int slot, const TextureSlotMesh* followed, int x, int y, int z, int flags) {
    // There is one attachment for all slots; it is drawn only along with the mesh of its target
    // slot. The limits of 8 below keep the frame and rectangle indices inside their tables.
    const MeshAttachment& at = g_meshAttachment;
    if (!at.shown || at.finished == 1 || at.targetSlot != slot) return;
    TextureSlot* s = GfxGetTextureSlot(at.pictureSlot);
    if (!s || at.currentFrame >= 8) return;
    const int rectIndex = at.frames[at.currentFrame][0];
    if (rectIndex >= 8) return;
    // A paletted picture has its block palette in front of the indices; entry 255 there
    // is the clear colour. An expanded picture keeps it in the working palette, which
    // the cell pass clears itself.
    if (s->texture == -1 && s->pixels && IsPaletted(s) && s->paletteBytes >= kPaletteBytes)
        GfxMakePaletteEntryClear(s->pixels, 255);
    const MeshAttachment::Rect& r = at.rects[rectIndex];
    CellRect c{};
    c.w = r.w;
    c.h = r.h;
    c.y = y + s->drawOffsetY;
    c.v = r.v;
    c.vh = r.h;
    if (flags & 3) {
        c.x = x + (followed ? followed->extentWidth : 0) - 2 * s->drawOffsetX + at.rects[0].w;
        c.u = r.u + r.w;
        c.uw = -r.w;
    } else {
        c.x = x + s->drawOffsetX;
        c.u = r.u;
        c.uw = r.w;
    }
    // The attachment takes the colours of the followed mesh's first cell, so it fades and tints
    // along with it, but zero offsets keep it from bending with the grid.
    const bool hasCells = followed && CellCount(followed) > 0;
    DrawMeshCellTwoPass(at.pictureSlot, c, z, hasCells ? followed->multiplyColors : kWhiteCorners,
                        hasCells ? followed->addColors : kZeroCorners, kZeroOffsets);
}

}  // namespace

extern "C" {

// ---- quad family -----------------------------------------------------------------

void GfxDrawSlotQuad(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z) {
    // GL_REPLACE shows the texture's own colours, whatever colour GL currently has set.
    DrawSlotQuadCommon(slot, x, y, w, h, u, v, uw, vh, z, 1, 1, GL_CLAMP_TO_EDGE, GL_REPLACE, Depth::Slot, nullptr);
}

void GfxDrawSlotSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip) {
    // Mirrors by starting at the right edge with a negative width: x 100 and w 32 become x 132 and
    // w -32. The texture rectangle stays as it is.
    if (hflip) {
        x += w;
        w = -w;
    }
    GfxDrawSlotQuad(slot, x, y, w, h, u, v, uw, vh, z);
}

void GfxDrawSlotQuadF(int slot, float x, float y, float w, float h, int u, int v, int uw, int vh, int z) {
    DrawSlotQuadCommon(slot, x, y, w, h, u, v, uw, vh, z, 1, 1, GL_CLAMP_TO_EDGE, GL_REPLACE, Depth::Slot, nullptr);
}

void GfxDrawSlotQuadRepeat(int slot, float x, float y, float w, float h, float u, float v, float uw, float vh,
                           float z) {
    // Coordinates beyond the texture wrap round: uw 128 on a 64-wide slot shows the picture twice
    // across.
    DrawSlotQuadCommon(slot, x, y, w, h, u, v, uw, vh, z, 1, 1, GL_REPEAT, GL_REPLACE, Depth::Off, nullptr);
}

void GfxDrawSlotSpriteInset(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip) {
    if (hflip) {
        x += w;
        w = -w;
    }
    // Works in sevenths of a texel and pulls each edge in by 3 of them, so that linear filtering
    // takes little from neighbouring pictures. For u 8 and uw 16 the range is 59 to 165 units,
    // about texel 8.43 to 23.57 instead of 8 to 24.
    DrawSlotQuadCommon(slot, x, y, w, h, 7 * u + 3, 7 * v + 3, 7 * uw - 6, 7 * vh - 6, z, 7, 7, GL_CLAMP_TO_EDGE,
                       GL_REPLACE, Depth::Slot, nullptr);
}

void GfxDrawSlotSpriteQuarter(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip) {
    if (hflip) {
        x += w;
        w = -w;
    }
    // Texture coordinates are in quarter texels: u 10 means texel 2.5, and uw 128 covers 32
    // texels.
    DrawSlotQuadCommon(slot, x, y, w, h, u, v, uw, vh, z, 4, 4, GL_CLAMP_TO_EDGE, GL_REPLACE, Depth::Slot, nullptr);
}

void GfxDrawSlotQuadColor(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                          const uint8_t* colors, int fourColors) {
    GfxDrawSlotQuadColorScaled(slot, x, y, w, h, u, v, uw, vh, z, colors, fourColors, 1, 1);
}

void GfxDrawSlotExtentColor(int slot, int x, int y, int u, int v, int z, int flags, const uint8_t* colors,
                            int fourColors) {
    const TextureSlotMesh* m = MeshOf(slot);
    if (!m) return;
    // The measured extent serves as both screen size and texture size, so the picture is drawn one
    // to one. When mirrored, reading starts at the far edge of the extent and the passed u or v is
    // replaced.
    int uw = m->extentWidth, vh = m->extentHeight;
    if (flags & 1) {
        u = m->extentWidth;
        uw = -m->extentWidth;
    }
    if (flags & 2) {
        v = m->extentHeight;
        vh = -m->extentHeight;
    }
    GfxDrawSlotQuadColor(slot, x, y, m->extentWidth, m->extentHeight, u, v, uw, vh, z, colors, fourColors);
}

void GfxDrawTexturedQuadUV(int texture, int x, int y, int w, int h, const float* tl, const float* tr,
                           const float* bl, const float* br, int z) {
    if (!tl || !tr || !bl || !br) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    SetTextureParams(GL_REPEAT, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    float vert[12];
    QuadVertices(x, y, w, h, z, vert);
    // The corner coordinates are already texture fractions, two floats each; here they are put
    // into strip order, bottom row first.
    const float tex[8] = {bl[0], bl[1], br[0], br[1], tl[0], tl[1], tr[0], tr[1]};
    DrawStrip(vert, 3, tex, nullptr);
}

void GfxDrawTexturedQuad2D(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                           int texHeight) {
    // The texture size is a divisor in QuadTexcoords, so 0 draws nothing.
    if (texWidth == 0 || texHeight == 0) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    SetTextureParams(GL_CLAMP_TO_EDGE, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    const float fx = x, fy = y, fw = w, fh = h;
    const float vert[8] = {fx, fy + fh, fx + fw, fy + fh, fx, fy, fx + fw, fy};
    float tex[8];
    QuadTexcoords(u, v, uw, vh, texWidth, texHeight, tex);
    DrawStrip(vert, 2, tex, nullptr);
}

void GfxDrawTextureNearest(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                           int texHeight, int z) {
    if (texWidth == 0 || texHeight == 0) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // SetTextureParams would choose linear filtering, so the parameters are set by hand. They stay
    // with this texture until another draw sets them. The depth test is left as the caller had it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    float vert[12];
    QuadVertices(x, y, w, h, z, vert);
    float tex[8];
    QuadTexcoords(u, v, uw, vh, texWidth, texHeight, tex);
    DrawStrip(vert, 3, tex, nullptr);
}

void GfxDrawFlatRect(int x, int y, int w, int h, int z) {
    // The rectangle takes the current GL colour. Texturing must be turned on again afterwards,
    // because the textured draws here rely on it and do not enable it themselves.
    glDisable(GL_TEXTURE_2D);
    float vert[12];
    QuadVertices(x, y, w, h, z, vert);
    DrawStrip(vert, 3, nullptr, nullptr);
    glEnable(GL_TEXTURE_2D);
}

void GfxBuildQuadTriangles(float x, float y, float w, float h, float u, float v, float uw, float vh,
                           float texWidth, float texHeight, float z, float* vertices, float* texcoords) {
    if (!vertices || !texcoords) return;
    // Fills the caller's arrays without drawing: two triangles, top-left, bottom-left, top-right
    // and bottom-left, bottom-right, top-right. That takes room for 18 vertex floats and 12
    // texture floats.
    const float vert[18] = {x, y, z, x, y + h, z, x + w, y, z, x, y + h, z, x + w, y + h, z, x + w, y, z};
    const float tex[12] = {u, v, u, v + vh, u + uw, v, u, v + vh, u + uw, v + vh, u + uw, v};
    std::memcpy(vertices, vert, sizeof vert);
    // Even entries are u and odd ones v, so each is divided by its own texture side; neither side
    // may be 0.
    for (int i = 0; i < 12; ++i) texcoords[i] = tex[i] / (i % 2 == 0 ? texWidth : texHeight);
}

// ---- meshes ------------------------------------------------------------------------

TextureSlotMesh* GfxGetSlotMesh(int slot) { return MeshOf(slot); }

void GfxAllocSlotMesh(int slot, int columns, int rows) {
    // Measures only after a new grid was made, so an extent set with GfxSetSlotMeshExtent survives
    // a repeated call with the same grid size.
    if (AllocMesh(slot, columns, rows)) GfxMeasureSlotExtent(slot);
}

void GfxFreeSlotMesh(int slot) {
    if (TextureSlotMesh* m = MeshOf(slot)) FreeMesh(m);
}

int GfxHasSlotMesh(int slot) {
    const TextureSlotMesh* m = MeshOf(slot);
    return m && m->multiplyColors ? 1 : 0;
}

void GfxFillSlotMeshColorA(int slot, int r, int g, int b, int a) {
    if (TextureSlotMesh* m = MeshOf(slot)) FillMesh(m->multiplyColors, CellCount(m), r, g, b, a);
}

void GfxFillSlotMeshColorB(int slot, int r, int g, int b, int a) {
    if (TextureSlotMesh* m = MeshOf(slot)) FillMesh(m->addColors, CellCount(m), r, g, b, a);
}

// Cells are numbered row by row, row x columns + column, with 16 bytes each, so cell 5 starts at
// byte 80. The pointer goes straight into the mesh and lasts until the grid is remade or freed.
uint8_t* GfxGetSlotMeshColorA(int slot, int cell) {
    TextureSlotMesh* m = MeshOf(slot);
    if (!m || cell < 0 || cell >= CellCount(m)) return nullptr;
    return m->multiplyColors + 16 * cell;
}

uint8_t* GfxGetSlotMeshColorB(int slot, int cell) {
    TextureSlotMesh* m = MeshOf(slot);
    if (!m || cell < 0 || cell >= CellCount(m)) return nullptr;
    return m->addColors + 16 * cell;
}

int16_t* GfxGetSlotMeshCorner(int slot, int cell, int corner) {
    TextureSlotMesh* m = MeshOf(slot);
    if (!m || cell < 0 || cell >= CellCount(m) || corner < 0 || corner > 3) return nullptr;
    // Each cell has 8 values, two per corner: cell 3, corner 2 (top-left) starts at entry 28.
    return m->cornerOffsets + 8 * cell + 2 * corner;
}

void GfxSetSlotMeshCorner(int slot, int cell, int corner, int dx, int dy) {
    if (int16_t* p = GfxGetSlotMeshCorner(slot, cell, corner)) {
        p[0] = static_cast<int16_t>(dx);
        p[1] = static_cast<int16_t>(dy);
    }
}

int16_t* GfxGetSlotMeshExtent(int slot) {
    TextureSlotMesh* m = MeshOf(slot);
    return m ? &m->extentWidth : nullptr;
}

int16_t* GfxGetSlotMeshCrop(int slot) {
    TextureSlotMesh* m = MeshOf(slot);
    return m ? &m->cropRight : nullptr;
}

void GfxSetSlotMeshExtent(int slot, int w, int h) {
    TextureSlotMesh* m = MeshOf(slot);
    const TextureSlot* s = GfxGetTextureSlot(slot);
    if (!m || !s || !s->pixels) return;
    // Rounded up to whole cells like a measured extent: a width of 50 on 4 columns becomes 52.
    m->extentWidth = static_cast<int16_t>(RoundUp(w, m->columns));
    m->extentHeight = static_cast<int16_t>(RoundUp(h, m->rows));
}

// Crop hides pixels at the picture's right and bottom without changing extent or cell size. On a
// mirrored picture the cropped right side is therefore missing at the left on screen.
void GfxSetSlotMeshCrop(int slot, int right, int bottom) {
    if (TextureSlotMesh* m = MeshOf(slot)) {
        m->cropRight = static_cast<int16_t>(right);
        m->cropBottom = static_cast<int16_t>(bottom);
    }
}

void GfxSetSlotMeshHideFrames(int slot, int n) {
    // Kept in 8 bits, so 256 becomes 0 and hides nothing.
    if (TextureSlotMesh* m = MeshOf(slot)) m->hideFrames = static_cast<uint8_t>(n);
}

void GfxSetSlotMeshUserValue(int slot, int value) {
    if (TextureSlotMesh* m = MeshOf(slot)) m->userValue = value;
}

int GfxGetSlotMeshUserValue(int slot) {
    const TextureSlotMesh* m = MeshOf(slot);
    return m ? m->userValue : 0;
}

// Monster slots round the extent to even numbers; the picture slot, through GfxAllocPictureMesh,
// does not.
void GfxMeasureSlotExtent(int slot) { MeasureExtent(slot, true); }

void GfxDrawSlotMesh(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    TextureSlotMesh* m = MeshOf(slot);
    if (!m) return;
    // Counts calls of this function: with 3, the next three calls draw nothing, neither cells nor
    // attachment nor overlay.
    if (m->hideFrames) {
        --m->hideFrames;
        return;
    }
    // The passed w, h, uw and vh matter only for a mesh without cells, where they give the overlay
    // its rectangle.
    CellRect last{x, y, w, h, u, v, uw, vh};
    if (CellCount(m) > 0) {
        const bool heightShift = !(flags & 2) || NBtlGetEffectType() != kEffectTypeNoHeightShift;
        for (int i = 0; i < m->rows; ++i)
            for (int j = 0; j < m->columns; ++j) {
                const int cell = i * m->columns + j;
                last = MeshCell(m, i, j, x, y, u, v, flags, heightShift);
                DrawMeshCellTwoPass(slot, last, z, m->multiplyColors + 16 * cell, m->addColors + 16 * cell,
                                    m->cornerOffsets + 8 * cell);
            }
    }
    // Drawn after the cells so that it lies on top of them; the overlay then goes on top of both.
    DrawAttachment(slot, m, x, y, z, flags);
    if (g_overlay.slot == slot && g_overlay.colors && g_overlay.offsets) {
        TextureSlot* s = GfxGetTextureSlot(slot);
        // The overlay takes size and texture part from the last cell walked but starts at the
        // mesh's own x, y. On a 1 x 1 grid that cell is the whole picture.
        CellRect c = last;
        c.x = x;
        c.y = y;
        DrawMeshCell(slot, &s->texture, false, c, z, g_overlay.colors, g_overlay.offsets, GL_MODULATE);
    }
}

void GfxLoadBattleImageSlot(int slot, int imageNumber, const char* path) {
    if (slot < kFirstMonsterSlot || slot > kLastMonsterSlot || !path) return;
    // The old mesh must go first: AllocMesh keeps a grid of the same size, and the new picture
    // would then be drawn with the old one's extent.
    GfxFreeSlotMesh(slot);
    GfxSetTextureSlotName(slot, path, kSlotKindTgaMapped);
    GfxLoadTextureSlot(slot);
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s->pixels) {
        GfxReleaseMonsterImageSlot(slot);
        return;
    }
    g_monsterImageNumbers[slot - kFirstMonsterSlot] = imageNumber;
    GfxAllocSlotMesh(slot, 1, 1);
    GfxFillSlotMeshColorA(slot, 255, 255, 255, 255);
    s->drawWidth = static_cast<int16_t>(s->width);
    s->drawHeight = static_cast<int16_t>(s->height);
    // Only image 298 starts to dissolve on loading. This comes last, when pixels, mesh and draw
    // size are in place.
    if (imageNumber == 298) GfxStartMonsterDissolve(slot);
}

int GfxGetMonsterImageNumber(int slot) {
    if (slot < kFirstMonsterSlot || slot > kLastMonsterSlot) return -1;
    return g_monsterImageNumbers[slot - kFirstMonsterSlot];
}

void GfxResetMonsterImageNumbers() {
    for (int& n : g_monsterImageNumbers) n = -1;
}

// ---- mesh overlay ------------------------------------------------------------------

void GfxDestroyMeshOverlay() {
    // Works without an overlay too, since free accepts null. The reset to slot 0 stops
    // GfxDrawSlotMesh from drawing one.
    std::free(g_overlay.colors);
    std::free(g_overlay.offsets);
    g_overlay = MeshOverlay{};
}

// Replaces an existing overlay, as there is only one. The new colours are all zero, alpha
// included, so it stays invisible until GfxSetMeshOverlayColor is called.
void GfxCreateMeshOverlay(int slot) {
    GfxDestroyMeshOverlay();
    g_overlay.colors = static_cast<uint8_t*>(std::calloc(16, 1));
    g_overlay.offsets = static_cast<int16_t*>(std::calloc(8, sizeof(int16_t)));
    g_overlay.slot = static_cast<uint16_t>(slot);
}

void GfxSetMeshOverlayColor(int r, int g, int b, int a) { FillMesh(g_overlay.colors, 1, r, g, b, a); }

void GfxSetMeshOverlayOffset(int dx, int dy) {
    if (!g_overlay.offsets) return;
    // All four corners get the same offset, which shifts the overlay without bending it.
    for (int c = 0; c < 4; ++c) {
        g_overlay.offsets[2 * c] = static_cast<int16_t>(dx);
        g_overlay.offsets[2 * c + 1] = static_cast<int16_t>(dy);
    }
}

// Null while no overlay exists. A pointer got here is no longer valid after the overlay is created
// anew or destroyed.
uint8_t* GfxGetMeshOverlayColors() { return g_overlay.colors; }
int16_t* GfxGetMeshOverlayOffsets() { return g_overlay.offsets; }
int GfxGetMeshOverlaySlot() { return g_overlay.slot; }

// ---- large monster picture -----------------------------------------------------------

void GfxLoadPictureSlot(const char* path) {
    if (!path) return;
    // As with the monster slots, freeing first makes GfxAllocPictureMesh build a new grid and
    // measure the new picture.
    GfxFreePictureMesh();
    GfxSetTextureSlotName(kPictureSlot, path, kSlotKindTgaMapped);
    GfxLoadTextureSlot(kPictureSlot);
    TextureSlot* s = GfxGetTextureSlot(kPictureSlot);
    if (!s->pixels) {
        GfxReleaseTextureSlot(kPictureSlot);
        return;
    }
    GfxAllocPictureMesh(1, 1);
    GfxFillPictureMeshColor(255, 255, 255, 255);
    s->drawWidth = static_cast<int16_t>(s->width);
    s->drawHeight = static_cast<int16_t>(s->height);
}

void GfxAllocPictureMesh(int columns, int rows) {
    if (AllocMesh(kPictureSlot, columns, rows)) MeasureExtent(kPictureSlot, false);
}

void GfxFreePictureMesh() { GfxFreeSlotMesh(kPictureSlot); }

void GfxFillPictureMeshColor(int r, int g, int b, int a) { GfxFillSlotMeshColorA(kPictureSlot, r, g, b, a); }

void GfxDrawPictureMesh(int slot, int x, int y, int u, int v, int z, int flags) {
    // Grid, colours and offsets come from slot 17, while the texture comes from the slot passed
    // in, so another slot's picture can be drawn through this mesh.
    const TextureSlotMesh* m = MeshOf(kPictureSlot);
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s || CellCount(m) == 0) return;
    // GL_ADD adds the corner colour to the texture colour, so black leaves the picture as it is
    // and white turns it fully white; alpha is still multiplied. GL_MODULATE multiplies both.
    const GLint env = g_monsterPictureAddMode ? GL_ADD : GL_MODULATE;
    for (int i = 0; i < m->rows; ++i)
        for (int j = 0; j < m->columns; ++j) {
            const int cell = i * m->columns + j;
            const CellRect c = MeshCell(m, i, j, x, y, u, v, flags, true);
            DrawMeshCell(slot, &s->texture, false, c, z, m->multiplyColors + 16 * cell, m->cornerOffsets + 8 * cell,
                         env);
        }
}

}  // extern "C"

void GfxDrawSlotQuadColorScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                const uint8_t* colors, int fourColors, int scaleX, int scaleY) {
    if (!colors || scaleX <= 0 || scaleY <= 0) return;
    float col[16];
    // Monochrome is passed as false, so these colours are used as given in either display mode.
    CornerColours(colors, fourColors != 0, false, col);
    // Blending lets the corner alpha fade the quad. It is left enabled, and the blend function is
    // whatever was set before.
    glEnable(GL_BLEND);
    DrawSlotQuadCommon(slot, x, y, w, h, u, v, uw, vh, z, scaleX, scaleY, GL_CLAMP_TO_EDGE, GL_MODULATE, Depth::Off,
                       col);
}
