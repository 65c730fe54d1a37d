// The mine-cart ride's draw hook.
#include "game/worldmap/wm_rail_track.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "game/worldmap/worldmap_draw.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "render/field_picture.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/worldmap.h"

namespace {

// Turns the rail ride's segment and object records into vertex strips and draws them with
// fixed-function GL. WmDrawRailTrack fills the view with a flat colour, loads the track picture,
// has WmBuildRailGeometry refill the shared g_geometry buffer, then draws track, branch and
// sprites in that order. Distance is the segment number: it sets both the depth and the darkening,
// which the vertex colours carry. A picture has to be loaded before TextureOf looks up its slot.
constexpr const char* kTrackPicture = "Graphic/Event/TruckRail.bmp.gz";
constexpr float kHorizontalScale = 3.75f;  // 240 / 64
constexpr float kTrackVerticalScale = 3.0f;
constexpr float kSpriteVerticalScale = 3.75f;
constexpr float kUnit = 256.0f;
constexpr float kFade = 0.12f;
constexpr float kDepthBase = 64.0f;

// Several kinds share one picture and differ in source rows, size or mirroring: kind 13 takes rows
// 128-255 of the 256-row picture 1, kind 2 rows 64-127. The all-zero row ends the lookup, so it
// has to stay last, and 0 can't be a real kind.
constexpr WmRailSpriteKind kWmRailSpriteKinds[] = {
    {1, 0, 16, 104, 0, 320, 512, 0},   {2, 1, 16, 18, 64, 64, 256, 0},    {3, 2, 16, 32, 0, 128, 128, 0},
    {4, 3, 16, 16, 0, 64, 64, 0},      {6, 5, 32, 18, 0, 64, 64, 0},      {5, 4, 16, 16, 0, 64, 64, 0},
    {7, 0, 14, 104, 0, 320, 512, 1},   {8, 1, 16, 18, 64, 64, 256, 1},    {9, 2, 16, 32, 0, 128, 128, 1},
    {10, 3, 16, 16, 0, 64, 64, 1},     {11, 0, 16, 104, 0, 320, 512, 1}, {12, 1, 16, 18, 0, 64, 256, 0},
    {13, 1, 16, 36, 128, 128, 256, 0}, {14, 1, 16, 18, 0, 64, 256, 1},    {15, 1, 16, 36, 128, 128, 256, 1},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// Held at 0: at 0.12 per segment everything from segment 9 on is black rather than negative.
float Brightness(float t) { return std::max(0.0f, 1.0f - t); }

template <int N>
void SetVertex(WmRailStrip<N>& s, int i, float x, float y, float z, float u, float v, float b) {
    s.positions[3 * i] = x;
    s.positions[3 * i + 1] = y;
    s.positions[3 * i + 2] = z;
    s.texcoords[2 * i] = u;
    s.texcoords[2 * i + 1] = v;
    s.colours[4 * i] = s.colours[4 * i + 1] = s.colours[4 * i + 2] = b;
    s.colours[4 * i + 3] = 1.0f;
}

// One left/right pair of a track strip.
template <int N>
void SetTrackPair(WmRailStrip<N>& s, int pair, uint32_t scale, uint16_t x, uint16_t y, float z, float v, float b) {
    // Example: scale 256 gives a half width of 40 and x 32 a centre of 120, so the pair spans 80
    // to 160, or 0.3125 to 0.625 in units of kUnit.
    const float half = static_cast<float>((scale * 40u) >> 8);
    const float c = static_cast<float>(x) * kHorizontalScale;
    const float py = static_cast<float>(y) * kTrackVerticalScale / kUnit;
    SetVertex(s, 2 * pair, (c - half) / kUnit, py, z, 0.0f, v, b);
    SetVertex(s, 2 * pair + 1, (c + half) / kUnit, py, z, 1.0f, v, b);
}

void BuildSprite(const WmRailObjectRecord& o, const WmRailSpriteKind& k, WmRailSprite* out) {
    out->picture = k.picture;
    // These are half extents: a factor of 16 at scale 256 gives 32, a quad 64 wide before the
    // division by kUnit.
    const float a = static_cast<float>((k.widthFactor * o.scale * 2u) >> 8);
    const float l = static_cast<float>((k.heightFactor * o.scale * 2u) >> 8);
    const float x = static_cast<float>(o.x) * kHorizontalScale, y = static_cast<float>(o.y) * kSpriteVerticalScale;
    float left = x - a, right = x + a;
    // Kinds 1 and 11 mirror each other: each reaches twice as far on one side, and that outer edge
    // is also darkened by kShade below.
    if (k.kind == 1) left = x - 2 * a;
    if (k.kind == 11) right = x + 2 * a;
    const float z = static_cast<float>(o.segment) + kDepthBase;
    const float vNear = static_cast<float>(k.firstRow + k.rows) / static_cast<float>(k.sheetHeight);
    const float vFar = static_cast<float>(k.firstRow) / static_cast<float>(k.sheetHeight);
    const float uLeft = k.mirror ? 1.0f : 0.0f, uRight = k.mirror ? 0.0f : 1.0f;
    // These kinds fade at half the rate: at segment 5 they keep 0.7 where the others have 0.4.
    const bool dim = k.kind == 4 || k.kind == 5 || k.kind == 10;
    const float b = Brightness(static_cast<float>(o.segment) * (dim ? 0.06f : kFade));
    constexpr float kShade = 0.48f;
    const float bLeft = k.kind == 1 ? std::max(0.0f, b - kShade) : b;
    const float bRight = k.kind == 11 ? std::max(0.0f, b - kShade) : b;
    WmRailStrip<4>& s = out->strip;
    SetVertex(s, 0, left / kUnit, (y + l) / kUnit, z, uLeft, vNear, bLeft);
    SetVertex(s, 1, right / kUnit, (y + l) / kUnit, z, uRight, vNear, bRight);
    SetVertex(s, 2, left / kUnit, (y - l) / kUnit, z, uLeft, vFar, bLeft);
    SetVertex(s, 3, right / kUnit, (y - l) / kUnit, z, uRight, vFar, bRight);
    s.vertices = 4;
}

template <int N>
void DrawStrip(const WmRailStrip<N>& s, int texture, GLint wrapT) {
    // TextureOf reports a slot without pixels as -1, which the cast alone would turn into a huge
    // texture name.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture < 0 ? 0 : texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, s.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, s.texcoords);
    glColorPointer(4, GL_FLOAT, 0, s.colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, s.vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

int TextureOf(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s && s->pixels ? s->texture : -1;
}

WmRailGeometry g_geometry;  // rebuilt every ride frame, on the main thread

}  // namespace

const WmRailSpriteKind* WmFindRailSpriteKind(uint32_t kind) {
    if (kind == 0) return nullptr;
    for (const WmRailSpriteKind& k : kWmRailSpriteKinds) {
        if (k.kind == 0) return nullptr;
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

void WmBuildRailGeometry(const WmRailSegmentRecord* segments, const WmRailObjectRecord* objects, uint32_t phase,
                         WmRailGeometry* out) {
    // One phase step moves the track by 32 / 128, a quarter of the picture and also the v distance
    // between neighbouring pairs. Four steps make one whole repeat, so on the main track the
    // return from phase 3 to 0 does not show under GL_REPEAT.
    const float f = static_cast<float>((phase & 3) * 32);
    for (int g = 0; g < static_cast<int>(kWmRailSegments); ++g) {
        const WmRailSegmentRecord& s = segments[g];
        const float v = (static_cast<float>((22 - g) * 32 + 128) - f) / 128.0f;
        SetTrackPair(out->track, g, s.scale, s.centreX, s.centreY, static_cast<float>(g) + kDepthBase, v,
                     Brightness(kFade * static_cast<float>(g)));
    }
    out->track.vertices = 2 * kWmRailSegments;

    // The branch: only its first run of two or more steps.
    int n = 0;
    // n counts the pairs of the current run, which a zero railY ends. A run of one is dropped by
    // resetting n, so the next run overwrites its pair: railY 0, 5, 0, 7, 8, 0 keeps only 7 and 8.
    for (int h = 0; h < static_cast<int>(kWmRailSegments); ++h) {
        const WmRailSegmentRecord& s = segments[h];
        if (s.railY == 0) {
            if (n >= 2) break;
            n = 0;
            continue;
        }
        const float v = (static_cast<float>((23 - n) * 32 + 128) - f) / 192.0f;
        SetTrackPair(out->branch, n, s.scale, s.railX, s.railY, static_cast<float>(h) + kDepthBase, v,
                     Brightness(kFade * static_cast<float>(h + 1)));
        ++n;
    }
    if (n >= 2) {
        // Its far end fades to black over up to seven pairs.
        float m = 0.0f;
        for (int j = n - 1; j >= std::max(0, n - 7); --j) {
            // A pair is two vertices of 4 colour floats; offsets 3 and 7 are alpha and stay 1.
            float* c = out->branch.colours + 8 * j;
            // Stops where the ramp would brighten a pair beyond its distance fade. A run of three
            // from segment 0 goes from 0.88, 0.76, 0.64 to 0.24, 0.12, 0.
            if (m > c[0]) break;
            for (int k : {0, 1, 2, 4, 5, 6}) c[k] = m;
            m += kFade;
        }
    }
    out->branch.vertices = n >= 2 ? 2 * n : 0;

    out->spriteCount = 0;
    for (int k = static_cast<int>(kWmRailObjects) - 1; k >= 0; --k) {
        // The record's picture field holds a kind; the row found supplies the picture number that
        // picks the texture slot. A record adds one sprite at most, so the array can't overflow.
        const WmRailSpriteKind* kind = WmFindRailSpriteKind(objects[k].picture);
        if (!kind) continue;
        BuildSprite(objects[k], *kind, &out->sprites[out->spriteCount++]);
    }
}

extern "C" {

void WmDrawRailTrack() {
    glEnable(GL_DEPTH_TEST);
    // GL_ALWAYS lets the backdrop pass whatever depth is already stored. GL_LEQUAL afterwards lets
    // the branch cover the track, whose pairs at the same segment have the same depth.
    glDepthFunc(GL_ALWAYS);
    glColor4f(8.0f / 255.0f, 0.0f, 0.0f, 1.0f);
    GfxDrawFlatRect(0, 0, 480, 320, 250);
    glDepthFunc(GL_LEQUAL);

    GfxLoadCharacterSheet(kWmRailTrackTextureSlot, kTrackPicture, 0);
    WmBuildRailGeometry(WmRailSegment, WmRailObject, wram::wm::kWmRailProgress.Get() & 3, &g_geometry);
    glEnable(GL_TEXTURE_2D);
    const int track = TextureOf(kWmRailTrackTextureSlot);
    DrawStrip(g_geometry.track, track, GL_REPEAT);
    if (g_geometry.branch.vertices >= 4) DrawStrip(g_geometry.branch, track, GL_REPEAT);

    char path[48];
    for (int i = 0; i < g_geometry.spriteCount; ++i) {
        const WmRailSprite& s = g_geometry.sprites[i];
        std::snprintf(path, sizeof path, "Graphic/Event/truck%02d.bmp.gz", s.picture);
        GfxLoadCharacterSheet(kWmRailPictureSlotBase + s.picture, path, 0);
        DrawStrip(s.strip, TextureOf(kWmRailPictureSlotBase + s.picture), GL_CLAMP_TO_EDGE);
    }
    // The colour arrays leave the current colour undefined: later passes start from white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

}  // extern "C"
