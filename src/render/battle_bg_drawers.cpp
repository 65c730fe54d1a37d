// Battle background drawers: plain, scrolling and raster (wave strip) drawers.
#include "render/battle_bg_drawers.h"

#include <GL/glew.h>

#include <cmath>
#include <new>

#include "render/battle_bg.h"
#include "render/palette_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"

namespace {

constexpr int kFloatsPerStripVertices = 18;   // 6 vertices x (x, y, z)
constexpr int kFloatsPerStripTexcoords = 12;  // 6 x (u, v)

// One sine value per degree, from 0 to 359. There is no entry for 360, so an angle must be wrapped
// before it is used as an index.
struct SineTable {
    float values[360];
    SineTable() {
        for (int i = 0; i < 360; ++i) values[i] = static_cast<float>(std::sin(i * 3.14159265358979323846 / 180.0));
    }
};
const SineTable g_sine;

// Greys the palette only while the slot has no texture, because a texture already made would not
// pick up the change. It therefore has to run before the upload.
void MonochromeRebuild(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    if (s && s->texture == -1 && GfxIsMonochrome()) GfxGreySlotPalette(slot);
}

}  // namespace

// Makes the texture at first use and answers whether the slot can be drawn. A texture of -1 means
// none yet; a slot without pixels or with a zero side gives false.
bool GfxEnsureBattleSlotTexture(int slot) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s || !s->pixels || s->width == 0 || s->height == 0) return false;
    if (s->texture != -1) return true;
    if (s->kind == kSlotKindTgaRgba) {
        // Four bytes a pixel must fit in the block, or the upload would read past its end: 1024 x
        // 1024 needs 4194304 bytes. The product is formed in size_t so that it does not overflow a
        // narrower type.
        if (size_t{s->width} * s->height * 4 > s->blockSize) return false;
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s->width, s->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s->pixels);
        s->texture = static_cast<int32_t>(t);
        return true;
    }
    GfxUploadTextureSlot(slot);
    return s->texture != -1;
}

// ---- BattleBgDrawer ----------------------------------------------------------------------

BattleBgDrawer::BattleBgDrawer(const BattleBgRect& rect, int slot) : slot_(slot), rect_(rect) {}

BattleBgDrawer::~BattleBgDrawer() {
    delete[] vertices_;
    delete[] texcoords_;
}

void BattleBgDrawer::Update() {}

void BattleBgDrawer::Draw() { DrawQuad(rect_); }

void BattleBgDrawer::SetDrawState() {
    // Only level 0 is uploaded for the RGBA pictures, while OpenGL's default minifying filter
    // expects mipmaps, so the texture would not be usable without this. These calls act on the
    // bound texture, hence after glBindTexture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void BattleBgDrawer::DrawQuad(const BattleBgRect& r) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    // Scrolling drawers come this way because their window can run past the picture's edge, where
    // the clamping of SetDrawState would stretch the last texels.
    if (drawThroughSlot_) {
        MonochromeRebuild(slot_);
        GfxDrawSlotQuadRepeat(slot_, r.x, r.y, r.w, r.h, r.u, r.v, r.uw, r.vh, kBattleBgDepth);
        return;
    }
    const TextureSlot* s = GfxGetTextureSlot(slot_);
    if (!s || s->width == 0 || s->height == 0) return;
    float vertices[kFloatsPerStripVertices], texcoords[kFloatsPerStripTexcoords];
    GfxBuildQuadTriangles(r.x, r.y, r.w, r.h, r.u, r.v, r.uw, r.vh, s->width, s->height, kBattleBgDepth, vertices,
                          texcoords);
    // Moves each corner slightly inwards, so linear filtering does not pick up texels from outside
    // the source rectangle. Left and top corners are recognised by exact comparison, which relies
    // on the vertices carrying r.x and r.y unchanged.
    for (int k = 0; k < 6; ++k) {
        texcoords[2 * k] += vertices[3 * k] == r.x ? kBattleBgTexelInset : -kBattleBgTexelInset;
        texcoords[2 * k + 1] += vertices[3 * k + 1] == r.y ? kBattleBgTexelInset : -kBattleBgTexelInset;
    }
    DrawTriangles(vertices, texcoords, 6);
}

// Shared end of the plain and the strip path. The texture is made here if the slot has none, and
// nothing is drawn when that fails. count is in vertices, six to a strip.
void BattleBgDrawer::DrawTriangles(const float* vertices, const float* texcoords, int count) {
    if (!vertices || !texcoords) return;
    TextureSlot* s = GfxGetTextureSlot(slot_);
    if (!s) return;
    if (s->texture == -1) {
        MonochromeRebuild(slot_);
        if (!GfxEnsureBattleSlotTexture(slot_)) return;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
    SetDrawState();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// ---- BattleBgLasterDrawer ----------------------------------------------------------------

BattleBgLasterDrawer::BattleBgLasterDrawer(const BattleBgRect& rect, const BattleBgRasterParams& params, int slot)
    : BattleBgDrawer(rect, slot), params_(params) {}

// Moves both phases by their speeds. One correction keeps a phase within 0 to 359 for speeds up to
// 359 either way; BuildStrips wraps again before it reads the sine table.
void BattleBgLasterDrawer::Update() {
    auto step = [](int32_t& phase, int32_t speed) {
        phase += speed;
        if (phase < 0) phase += 359;
        if (phase > 359) phase -= 359;
    };
    step(params_.phaseA, params_.speedA);
    step(params_.phaseB, params_.speedB);
}

// Cuts rect_ into n strips, each with its source shifted by the two waves, and returns the vertex
// count. Zero means an unknown type, no strips or no memory. Types 0 and 2 cut level strips and
// count by countA, 1 and 3 upright ones by countB.
int BattleBgLasterDrawer::BuildStrips() {
    const BattleBgRasterParams& p = params_;
    if (p.type < 0 || p.type > 3) return 0;
    const bool horizontal = p.type == 0 || p.type == 2;
    const int n = horizontal ? p.countA : p.countB;
    // No strips to cut: the caller draws the plain quad.
    if (n <= 0) return 0;
    // Buffers only grow; a smaller count reuses them.
    if (n > capacity_) {
        // A strip count raised on a living drawer gets buffers of the new size.
        delete[] vertices_;
        delete[] texcoords_;
        vertices_ = new (std::nothrow) float[size_t(n) * kFloatsPerStripVertices];
        texcoords_ = new (std::nothrow) float[size_t(n) * kFloatsPerStripTexcoords];
        if (!vertices_ || !texcoords_) {
            delete[] vertices_;
            delete[] texcoords_;
            // Null pointers with capacity 0 keep the destructor valid and let the next draw try
            // the allocation again.
            vertices_ = texcoords_ = nullptr;
            capacity_ = 0;
            return 0;
        }
        capacity_ = n;
    }
    const TextureSlot* s = GfxGetTextureSlot(slot_);
    const float invW = 1.0f / (s && s->width ? s->width : 1.0f);
    const float invH = 1.0f / (s && s->height ? s->height : 1.0f);
    const BattleBgRect r = rect_;  // a copy: the buffers cannot alias it
    // Wave A shifts the source sideways and wave B up and down. Type 0 uses A alone, type 1 B
    // alone, types 2 and 3 both.
    const float shiftA = p.type != 1 ? static_cast<float>(p.amplitudeA) : 0.0f;
    const float shiftB = p.type != 0 ? static_cast<float>(p.amplitudeB) : 0.0f;
    // Strip geometry: strip i starts i whole strip sizes from the rectangle's edge.
    float stepX = 0, stepY = 0, stepU = 0, stepV = 0;
    float w = r.w, h = r.h, uw = r.uw, vh = r.vh;
    if (horizontal) {
        // Strip sizes are cut to whole numbers: 320 points and 640 source rows in 40 strips give 8
        // points and 16 rows each. A count that does not divide the height leaves the remainder
        // uncovered.
        h = static_cast<float>(static_cast<int>(r.h / n));
        vh = static_cast<float>(static_cast<int>(r.vh / n));
        stepY = h;
        stepV = vh;
    } else {
        w = static_cast<float>(static_cast<int>(r.w / n));
        uw = static_cast<float>(static_cast<int>(r.uw / n));
        stepX = w;
        stepU = uw;
    }
    // The angles walk by whole steps: wrap them into 0..359 as they go.
    auto wrap = [](int a) { return a >= 0 && a < 360 ? a : ((a % 360) + 360) % 360; };
    // With angle and step both in 0 to 359 their sum stays below 720, so the single subtraction at
    // the end of the loop is enough to keep the table index in range.
    const int stepA = wrap(p.stepA), stepB = wrap(p.stepB);
    int angleA = wrap(p.phaseA), angleB = wrap(p.phaseB);
    const float z = kBattleBgDepth;
    float* __restrict vert = vertices_;
    float* __restrict tex = texcoords_;
    const float* __restrict sine = g_sine.values;
    for (int i = 0; i < n; ++i) {
        const float x = r.x + stepX * i, y = r.y + stepY * i;
        // The shift is added in texels before scaling to texture coordinates. With amplitude 10,
        // phase 0 and step 8, strip 0 is unmoved and strip 1 moves by 10 x sin 8, about 1.4
        // texels.
        const float u = (r.u + stepU * i + shiftA * sine[angleA]) * invW;
        const float v = (r.v + stepV * i + shiftB * sine[angleB]) * invH;
        const float u2 = u + uw * invW, v2 = v + vh * invH;
        const float x2 = x + w, y2 = y + h;
        // Two triangles in the layout of GfxBuildQuadTriangles.
        vert[0] = x, vert[1] = y, vert[2] = z, vert[3] = x, vert[4] = y2, vert[5] = z;
        vert[6] = x2, vert[7] = y, vert[8] = z, vert[9] = x, vert[10] = y2, vert[11] = z;
        vert[12] = x2, vert[13] = y2, vert[14] = z, vert[15] = x2, vert[16] = y, vert[17] = z;
        tex[0] = u, tex[1] = v, tex[2] = u, tex[3] = v2, tex[4] = u2, tex[5] = v;
        tex[6] = u, tex[7] = v2, tex[8] = u2, tex[9] = v2, tex[10] = u2, tex[11] = v;
        vert += 18;
        tex += 12;
        angleA += stepA;
        if (angleA >= 360) angleA -= 360;
        angleB += stepB;
        if (angleB >= 360) angleB -= 360;
    }
    return 6 * n;
}

void BattleBgLasterDrawer::Draw() {
    const int count = BuildStrips();
    // Without strips the land still appears, as one unwaved quad.
    if (count == 0) {
        DrawQuad(rect_);
        return;
    }
    DrawTriangles(vertices_, texcoords_, count);
}

// ---- BattleBgEffectTransLaster -----------------------------------------------------------

BattleBgEffectTransLaster::BattleBgEffectTransLaster(const BattleBgRect& rect, const BattleBgRasterParams& params,
                                                     int slot, int blendMode)
    : BattleBgLasterDrawer(rect, params, slot), blendMode_(blendMode) {}

void BattleBgEffectTransLaster::Update() {
    // The copy follows BG1's record, so GfxSetBattleBgRasterA and B with bg 1 steer it while it
    // runs. Type, counts and steps stay as constructed. The values are copied before the base
    // update so that the new speeds count at once.
    const BattleBgRasterParams& bg1 = GfxGetBattleBgManager()->raster[0];
    params_.speedA = bg1.speedA;
    params_.speedB = bg1.speedB;
    params_.amplitudeA = bg1.amplitudeA;
    params_.amplitudeB = bg1.amplitudeB;
    BattleBgLasterDrawer::Update();
}

void BattleBgEffectTransLaster::Draw() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (blendMode_) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Half alpha mixes the copy evenly with the land below; the other branch adds it at full
        // strength. Both settings reach the strips only, as DrawQuad sets its own blend and
        // colour.
        glColor4f(1, 1, 1, 0.5f);
    } else {
        glBlendFunc(GL_ONE, GL_ONE);
        glColor4f(1, 1, 1, 1);
    }
    BattleBgLasterDrawer::Draw();
    glColor4f(1, 1, 1, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BattleBgEffectTransLaster::SetDrawState() {
    BattleBgDrawer::SetDrawState();
    // The base state replaces the colour with the texture, which would ignore the half alpha set
    // in Draw. Modulate multiplies the two, so it must come after the base call.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// ---- BattleBgScrollDrawer ----------------------------------------------------------------

BattleBgScrollDrawer::BattleBgScrollDrawer(const BattleBgRect& rect, float speedX, float speedY, int wrapWidth,
                                           int wrapHeight, int slot)
    : BattleBgDrawer(rect, slot), scroll_(rect), speedX_(speedX), speedY_(speedY), wrapWidth_(wrapWidth),
      wrapHeight_(wrapHeight) {
    drawThroughSlot_ = 1;
}

// Moves the source window and brings it back by one picture size, which looks the same on a
// repeating picture. With speed 10 and width 1024, u goes from 1022 to 1032 and back to 8. Going
// down, it wraps once the whole window lies below 0. One correction per update suits speeds
// smaller than the picture.
void BattleBgScrollDrawer::Update() {
    scroll_.u += speedX_;
    scroll_.v += speedY_;
    if (scroll_.u > wrapWidth_) scroll_.u -= wrapWidth_;
    if (scroll_.v > wrapHeight_) scroll_.v -= wrapHeight_;
    if (scroll_.u + scroll_.uw < 0) scroll_.u += wrapWidth_;
    if (scroll_.v + scroll_.vh < 0) scroll_.v += wrapHeight_;
}

// Draws scroll_, the moving copy of the rectangle; rect_ keeps the values from construction unless
// the manager changes them.
void BattleBgScrollDrawer::Draw() { DrawQuad(scroll_); }
