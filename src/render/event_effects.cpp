// Event screen effects.
#include "render/event_effects.h"

#include <GL/glew.h>

#include <cmath>

#include "machine/memory_map.h"
#include "render/field_picture.h"
#include "render/picture.h"
#include "render/picture_upload.h"
#include "render/quads.h"
#include "render/screen_offsets.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// Runs one screen effect at a time and draws it with fixed-function OpenGL, from the single record
// g_effect. A start function clears the old effect, loads a picture if one is named and sets the
// type, by which GfxDrawEventEffect picks the draw routine. Smoke, dome and light bar follow the
// frame count, which GfxCountEventEffectFrame advances; rays and spotlights move their angles
// inside the draw, so drawing twice moves them twice. The circle mask reads its size, centre and
// flags from wram values at each draw and can end the effect there.
enum EffectType : uint32_t {
    kNone = 0,
    kSmokeRising = 1,
    kSmokeFading = 2,
    kCircleMask = 3,
    kLightRays = 4,
    kSpotlights = 5,
    kDome = 6,
    kLightBarA = 7,
    kLightBarB = 8,
};

// The picture is owned here and deleted by GfxStopEventEffect; the texture name is nonzero only
// while a picture is held. maskRectPending does not belong to the running effect, so stopping or
// starting one leaves it as it is.
struct EventEffectState {
    cPng* picture = nullptr;
    GLuint texture = 0;
    uint8_t active = 0;
    uint8_t maskRectPending = 0;
    uint32_t type = kNone;
    int32_t frameCount = 0;
    // Degrees away from the beam's middle direction, one entry per beam; direction 1 means the
    // angle is falling.
    float angle[4] = {};
    uint8_t direction[4] = {1, 1, 1, 1};
};
EventEffectState g_effect;

// Tested when the effect starts and again at each draw. A value such as 0x70 has none of these
// bits and counts as no flags.
constexpr uint8_t kCircleMaskFlagBits = 0x8F;

// stages is a set of stage bits: 3 is stages 1 and 2, 14 is 2, 4 and 8, 24 is 8 and 16.
// GfxSmokePuffMask tests it against one stage bit.
struct Puff {
    int16_t x, y;
    uint8_t stages;
};
// The index of a puff is also its bit in the mask and shifts its animation phase, so reordering
// the table changes both.
constexpr Puff kPuffs[11] = {
    {251, 212, 3},  {283, 213, 3},  {267, 214, 3},  {235, 193, 14}, {251, 192, 14}, {267, 194, 14},
    {299, 192, 14}, {283, 193, 14}, {251, 174, 24}, {283, 175, 24}, {267, 176, 24},
};

// A triangle with its tip at (x, y). width is the opening angle in degrees, speed the degrees
// moved per draw, and limit the angle at which the swing turns back.
struct Beam {
    float x, y, width, speed, limit;
};
constexpr Beam kRays[4] = {
    {195, 131, 10.0f, 0.1f, 20.0f},
    {218, 131, 5.0f, 0.05f, 22.0f},
    {270, 131, 10.0f, 0.05f, 20.0f},
    {300, 131, 5.0f, 0.1f, 22.0f},
};
constexpr Beam kSpots[2] = {
    {185, -131, 10.0f, 0.25f, 25.0f},
    {310, -131, 8.0f, 0.1f, 27.0f},
};

constexpr float kDegrees = 0.017453292f;

// A failed load leaves the texture at 0, and the effect still becomes active: the picture routines
// test the pointer before they draw.
void LoadPicture(const char* path) {
    g_effect.picture = GfxLoadPng(path);
    if (g_effect.picture) glGenTextures(1, &g_effect.texture);
}

// Stopping comes first because it frees the old picture and texture before LoadPicture overwrites
// them. It also zeroes the angles, so a start function that wants others must set them after this
// call.
void Start(uint32_t type, const char* picture) {
    GfxStopEventEffect();
    if (picture) LoadPicture(picture);
    g_effect.active = 1;
    g_effect.type = type;
}

// Sets the state the draw routines share. The depth function is not part of it: a routine that
// depends on a certain one sets it after this call.
void CommonState(bool textured) {
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, g_effect.texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
}

// The picture's texture set up and refreshed from its pixels; false without a picture.
bool PreparePicture() {
    if (!g_effect.picture) return false;
    // Binds the texture, so it has to come before the parameter calls and the upload, which name
    // no texture of their own.
    CommonState(true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL_REPLACE ignores the current colour, so a glColor left by another draw cannot tint the
    // picture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Fully transparent texels are dropped by the alpha test and so write no depth either; for the
    // circle mask this keeps the area around the shape untouched.
    glAlphaFunc(GL_GREATER, 0.0f);
    GfxUploadPictureRgba(g_effect.picture);
    return true;
}

// Vertices are three tightly packed floats, texture coordinates two; null texcoords draw an
// untextured shape. The arrays are read during glDrawArrays, so locals of the caller will do, but
// no buffer may be bound to GL_ARRAY_BUFFER or the pointers would be taken as offsets into it.
void DrawArrays(GLenum mode, const float* vertices, const float* texcoords, int count) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    if (texcoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    }
    glDrawArrays(mode, 0, count);
    if (texcoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A textured quad from (x, y), w x h, with texture coordinates u0..u1, v0..v1.
void TexturedQuad(float x, float y, float w, float h, float z, float u0, float v0, float u1, float v1) {
    // Strip order is bottom left, bottom right, top left, top right, with y growing downwards; the
    // texture coordinates below must keep the same order.
    const float vert[12] = {x, y + h, z, x + w, y + h, z, x, y, z, x + w, y, z};
    const float tex[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
    DrawArrays(GL_TRIANGLE_STRIP, vert, tex, 4);
}

// The tip is the beam's point; the other corners lie at angles a1 and a2, in degrees, at the given
// length. Because y grows downwards the sine is subtracted: 90 points up the screen and 270 down.
// Corners are cut to whole pixels.
void Triangle(const Beam& b, float a1, float a2, float length, float z) {
    const float vert[9] = {
        std::trunc(b.x), std::trunc(b.y), z,
        std::trunc(b.x + std::cos(a1 * kDegrees) * length), std::trunc(b.y - std::sin(a1 * kDegrees) * length), z,
        std::trunc(b.x + std::cos(a2 * kDegrees) * length), std::trunc(b.y - std::sin(a2 * kDegrees) * length), z,
    };
    DrawArrays(GL_TRIANGLES, vert, nullptr, 3);
}

// The swing of angle k: down while its direction is 1, else up; it turns at its limit.
void Swing(int k, const Beam& b) {
    float& a = g_effect.angle[k];
    uint8_t& d = g_effect.direction[k];
    a += d == 1 ? -b.speed : b.speed;
    // After a turn the next step leads back inside the limit, so the direction does not flip again
    // at once. Ray 0 starts at -10 and falls by 0.1 a draw, so it turns near -20 after about 100
    // draws.
    if (std::fabs(a) >= b.limit) d = d == 1 ? 0 : 1;
}

void DrawSmoke() {
    if (!PreparePicture()) return;
    glDepthFunc(GL_LEQUAL);
    const float pw = static_cast<float>(g_effect.picture->GetWidth(0));
    const float ph = static_cast<float>(g_effect.picture->GetHeight(0));
    const int f = g_effect.frameCount;
    const uint16_t mask = GfxSmokePuffMask(g_effect.type, f);
    for (int k = 0; k < 11; ++k) {
        if ((mask & (1u << k)) == 0) continue;
        // Four animation phases of four frames each, shifted by the puff's index so that
        // neighbours differ. At frame 9, puff 3 gives (2 + 3) % 4 = 1, so u starts at 64.
        const int n = ((f / 4) % 4 + k) % 4;
        const float u = 64.0f * n;
        // Phases lie 64 pixels apart in the picture but 32 are drawn. Puff 0 at (251, 212) covers
        // (227, 196) to (259, 228).
        TexturedQuad(kPuffs[k].x - 24.0f, kPuffs[k].y - 16.0f, 32, 32, 100, u / pw, 0, (u + 32) / pw, 32 / ph);
    }
}

// Maps 117, 404 and 405 put the mask at the depth of a field layer; elsewhere it lies at 100.
int CircleMaskDepth() {
    const uint16_t map = GfxGetMapId();
    if (map == 117) return GfxLayerDepth(1, 1);
    if (map == 404 || map == 405) return GfxLayerDepth(2, 0);
    return 100;
}

void DrawCircleMask() {
    if (!g_effect.picture) return;
    const float pw = static_cast<float>(g_effect.picture->GetWidth(0));
    const float ph = static_cast<float>(g_effect.picture->GetHeight(0));
    // The width wraps at 256: a size of 40 gives 160, while 70 gives 280 % 256 = 24. The height
    // follows from the picture's proportions.
    const float W = static_cast<float>((4 * wram::kCircleMaskSize.Get()) % 256);
    const float H = pw > 0 ? ph * W / pw : 0.0f;
    // With no size there is nothing to draw, and the flags are not looked at, so the effect stays
    // active.
    if (W <= 0 && H <= 0) return;
    // Cleared flags end the effect from inside its own draw. The stop deletes the picture, so the
    // routine must return at once.
    if ((wram::kCircleMaskFlags.Get() & kCircleMaskFlagBits) == 0) {
        GfxStopEventEffect();
        return;
    }
    if (!PreparePicture()) return;
    // The mask's depth has to replace whatever is there, nearer or farther.
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    const int w = static_cast<int>(W), h = static_cast<int>(H);
    // The centre is held at half the screen's scale, and y is a further 64 pixels up. Centre (120,
    // 80) with a 160 x 160 mask gives x = 240 - 80 = 160 and y = 160 - 64 - 80 = 16.
    const int x = 2 * wram::kCircleMaskCentreX.Get() - w / 2;
    const int y = 2 * wram::kCircleMaskCentreY.Get() - 64 - h / 2;
    TexturedQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                 static_cast<float>(CircleMaskDepth()), 0, 0, 1, 1);
    // Without this, later draws would go on writing alpha alone.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void DrawLightRays() {
    CommonState(false);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glColor4f(0, 0, 0, 1);
    GfxDrawFlatRect(0, 106, 480, 320, 99);
    // The beams have no texture coordinates, so texturing must be off here whatever the
    // rectangle's draw leaves behind.
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(1, 1, 1, 0.5f);
    for (int k = 0; k < 4; ++k) {
        const Beam& b = kRays[k];
        Swing(k, b);
        const float a = g_effect.angle[k];
        // The two edges lie half the width either side of straight up, turned by the swing. Ray 0,
        // 10 degrees wide, at an angle of -12 has its edges at 83 and 73.
        Triangle(b, 90 + b.width / 2 + a, 90 - b.width / 2 + a, 480, 100);
    }
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

void DrawSpotlights() {
    CommonState(false);
    // As with the circle mask, the beams' depth must be written over anything already there.
    glDepthFunc(GL_ALWAYS);
    glAlphaFunc(GL_GREATER, 0.0f);
    const float z = static_cast<float>(GfxLayerDepth(2, 0));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glColor4f(1, 1, 1, 1);
    for (int k = 0; k < 2; ++k) {
        const Beam& b = kSpots[k];
        Swing(k, b);
        const float a = g_effect.angle[k];
        // 270 points down the screen; the tips sit above it at y = -131, and a length of 960
        // carries the beams past the lower edge.
        Triangle(b, 270 + b.width / 2 + a, 270 - b.width / 2 + a, 960, z);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Puts a real depth test back in place of GL_ALWAYS for the draws that follow.
    glDepthFunc(GL_LEQUAL);
}

void DrawDome() {
    if (!PreparePicture()) return;
    glDepthFunc(GL_LEQUAL);
    const float pw = static_cast<float>(g_effect.picture->GetWidth(0));
    const float ph = static_cast<float>(g_effect.picture->GetHeight(0));
    // The picture's width cancels out, so the dome is 480 pixels wide at frame 120 whatever the
    // PNG's size: frame 60 gives 240, frame 240 gives 960. Growth has no upper limit.
    const float scale = static_cast<float>(g_effect.frameCount) / 120.0f * 480.0f / pw;
    const int W = static_cast<int>(pw * scale), H = static_cast<int>(ph * scale);
    // Frame 0 gives a size of zero and draws nothing.
    if (W == 0 && H == 0) return;
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    // Two copies grow about fixed centres, (96, 296) at depth 101 and (320, 200) at depth 99.
    TexturedQuad(static_cast<float>(96 - W / 2), static_cast<float>(296 - H / 2), w, h, 101, 0, 0, 1, 1);
    TexturedQuad(static_cast<float>(320 - W / 2), static_cast<float>(200 - H / 2), w, h, 99, 0, 0, 1, 1);
}

void DrawLightBar() {
    CommonState(false);
    int bx = 0, tx = 0, ty = 0;
    GfxLightBarEnds(g_effect.type, g_effect.frameCount, &bx, &tx, &ty);
    glColor4f(1, 1, 1, 0.7f);
    const float z = 100;
    // The bar narrows from four pixels at the bottom to two at the top.
    const float vert[12] = {float(bx - 2), 370, z, float(bx + 2), 370, z, float(tx - 1), float(ty), z,
                            float(tx + 1), float(ty), z};
    DrawArrays(GL_TRIANGLE_STRIP, vert, nullptr, 4);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace

extern "C" {

void GfxStartSmokeEffect(int rising) {
    Start(rising != 0 ? kSmokeRising : kSmokeFading, "Graphic/Event/Smoke.png");
}

// The flags are only tested, not stored; DrawCircleMask later reads the ones in wram.
void GfxStartCircleMaskEffect(int flags) {
    if ((flags & kCircleMaskFlagBits) == 0) {
        GfxStopEventEffect();
        return;
    }
    Start(kCircleMask, "Graphic/Event/CircleMask.png");
}

void GfxStartDomeEffect() { Start(kDome, "Graphic/Event/DomeEffect.png"); }

void GfxStartLightRaysEffect() {
    Start(kLightRays, nullptr);
    // Set after Start, which has just zeroed the angles. -10 lies within each ray's limit, and
    // with direction 1 the rays first swing further down from it.
    for (float& a : g_effect.angle) a = -10.0f;
}

void GfxStartSpotlightEffect() {
    Start(kSpotlights, nullptr);
    g_effect.angle[0] = g_effect.angle[1] = -10.0f;
}

void GfxStartLightBarEffect(int second) { Start(second != 0 ? kLightBarB : kLightBarA, nullptr); }

// Can be called with nothing running. The texture is generated only for a loaded picture, so both
// go together; the OpenGL context must be current when one is held.
void GfxStopEventEffect() {
    if (g_effect.picture) {
        glDeleteTextures(1, &g_effect.texture);
        g_effect.texture = 0;
        delete g_effect.picture;
        g_effect.picture = nullptr;
    }
    g_effect.type = kNone;
    g_effect.active = 0;
    g_effect.frameCount = 0;
    for (int k = 0; k < 4; ++k) {
        g_effect.angle[k] = 0.0f;
        g_effect.direction[k] = 1;
    }
}

void GfxCountEventEffectFrame() {
    if (g_effect.active) ++g_effect.frameCount;
}

uint8_t GfxIsEventEffectActive() { return g_effect.active; }
bool GfxIsCircleMaskEffect() { return g_effect.type == kCircleMask; }
bool GfxIsSpotlightEffect() { return g_effect.type == kSpotlights; }

void GfxDrawEventEffect() {
    if (!g_effect.active) return;
    switch (g_effect.type) {
        case kSmokeRising:
        case kSmokeFading: DrawSmoke(); break;
        case kCircleMask: DrawCircleMask(); break;
        case kLightRays: DrawLightRays(); break;
        case kSpotlights: DrawSpotlights(); break;
        case kDome: DrawDome(); break;
        case kLightBarA:
        case kLightBarB: DrawLightBar(); break;
        default: break;
    }
}

void GfxRequestEventMaskRect() { g_effect.maskRectPending = 1; }
uint8_t GfxIsEventMaskRectPending() { return g_effect.maskRectPending; }

void GfxDrawEventMaskRect(int z) {
    const int sx = wram::kLayer0ScrollX.Get(), sy = wram::kLayer0ScrollY.Get();
    const int ox = GfxGetScreenOffsetX(0), oy = GfxGetScreenOffsetY(0);
    // The doubled scroll wraps as a signed 16-bit number: a sum of 240 gives x = 0, and 65532
    // doubles to -8 after the cast, so x = 488.
    const int x = 480 - static_cast<int16_t>(2 * (sx + ox));
    const int y = 224 - static_cast<int16_t>(2 * (sy + 32 + oy));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glColor4f(0, 0, 0, 1);
    GfxDrawFlatRect(x, y, 224, 256, z);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    g_effect.maskRectPending = 0;
}

}  // extern "C"

// Returns a copy, so a reader cannot alter the running effect; the picture shows up as a flag
// instead of a pointer.
EventEffectView GfxGetEventEffectView() {
    EventEffectView v{};
    v.active = g_effect.active;
    v.type = g_effect.type;
    v.frameCount = g_effect.frameCount;
    for (int k = 0; k < 4; ++k) {
        v.angle[k] = g_effect.angle[k];
        v.direction[k] = g_effect.direction[k];
    }
    v.pictureHeld = g_effect.picture != nullptr;
    return v;
}

// Picks one stage bit from the frame, then collects the puffs that have it. Rising climbs from
// stage 1 to 16 and fading goes back down; the last stage holds for good. Type 1 at frame 100 is
// stage 2, which puffs 0 to 7 have, so the mask is 0xFF. Another type gives 0.
uint16_t GfxSmokePuffMask(uint32_t type, int32_t f) {
    int e = 0;
    if (type == kSmokeRising)
        e = f < 70 ? 1 : f < 140 ? 2 : f < 160 ? 4 : f < 260 ? 8 : 16;
    else if (type == kSmokeFading)
        e = f < 76 ? 16 : f < 100 ? 8 : f < 126 ? 4 : f < 200 ? 2 : 1;
    uint16_t mask = 0;
    for (int k = 0; k < 11; ++k)
        if ((kPuffs[k].stages & e) != 0) mask |= static_cast<uint16_t>(1u << k);
    return mask;
}

// Moves each end along a straight line, 120 frames being one full pass; t is not clamped, so the
// bar travels on after that. Type 7 at frame 60 gives bx = 135, tx = 220, ty = 134. Null outputs
// are skipped, and another type gives zeros.
void GfxLightBarEnds(uint32_t type, int32_t frame, int* bx, int* tx, int* ty) {
    const float t = static_cast<float>(frame) / 120.0f;
    int b = 0, x = 0, y = 0;
    if (type == kLightBarA) {
        b = static_cast<int>(60 + 150 * t);
        x = static_cast<int>(48 + 344 * t);
        y = static_cast<int>(244 - 220 * t);
    } else if (type == kLightBarB) {
        b = static_cast<int>(452 - 322 * t);
        x = static_cast<int>(398 - 374 * t);
        y = static_cast<int>(148 - 90 * t);
    }
    if (bx) *bx = b;
    if (tx) *tx = x;
    if (ty) *ty = y;
}
