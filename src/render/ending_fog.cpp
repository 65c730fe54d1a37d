// Ending fog layers.
#include "render/ending_fog.h"

#include <GL/glew.h>

#include "render/fade_controls.h"
#include "render/picture.h"
#include "render/picture_upload.h"

namespace {

// Keeps three textured layers for the ending and draws them one at a time with OpenGL. One heap
// object, reached through g_fog, holds every layer's picture, texture, position and texture
// offset. It must be created first, then each layer loaded, before drawing has an effect; moves,
// offsets and scroll speeds can be set before loading. Stepping changes only the offsets, which
// the next draw reads.
constexpr int kFogLayers = 3;
constexpr const char* kFogPictures[kFogLayers] = {
    "Graphic/Ending/Demo_Ending_White_BG.png",
    "Graphic/Ending/EndSky.png",
    "Graphic/Ending/Demo_Ending_White_Cloud.png",
};

// These values index kFogPictures, kStartY and layers_ alike, so all of them must keep the same
// order.
enum : int { kGlowLayer = 0, kSkyLayer = 1, kCloudLayer = 2 };

struct FogLayer {
    cPng* picture = nullptr;
    // Set only once the texture is filled; it guards drawing, reloading and deletion of the
    // texture name.
    uint8_t loaded = 0;
    GLuint texture = 0;
    float scrollU = 0, scrollV = 0, offsetU = 0, offsetV = 0;
    int layer = 0, pictureNumber = 0;
    float x = 0, y = 0, depth = 0, alpha = 0;
};

class cEndingFogSmartPhone {
public:
    cEndingFogSmartPhone() {
        constexpr float kStartY[kFogLayers] = {-0.5f, -45.0f, 110.0f};
        for (int i = 0; i < kFogLayers; ++i) {
            FogLayer& l = layers_[i];
            l.layer = l.pictureNumber = i;
            l.y = kStartY[i];
            l.depth = 0.5f;
            l.alpha = 1.0f;
        }
    }
    // Deletes GL textures, so the context that made them must still be current.
    virtual ~cEndingFogSmartPhone() {
        for (FogLayer& l : layers_) {
            if (l.loaded) glDeleteTextures(1, &l.texture);
            delete l.picture;
        }
    }
    FogLayer layers_[kFogLayers];
};

cEndingFogSmartPhone* g_fog = nullptr;

// Gives null without a fog object or for a layer outside 0 to 2, which turns the callers into
// no-ops.
FogLayer* LayerOf(int layer) {
    if (!g_fog || layer < 0 || layer >= kFogLayers) return nullptr;
    return &g_fog->layers_[layer];
}

}  // namespace

extern "C" {

void GfxCreateEndingFog() {
    if (!g_fog) g_fog = new cEndingFogSmartPhone();
}

void GfxDestroyEndingFog() {
    delete g_fog;
    g_fog = nullptr;
}

// Answers 1 only when the picture fails to load; a missing object, a bad index or a layer already
// loaded gives 0.
int GfxLoadEndingFogLayer(int layer) {
    FogLayer* l = LayerOf(layer);
    if (!l || l->loaded) return 0;
    delete l->picture;
    l->picture = new cPng(false);
    if (l->picture->Load(kFogPictures[layer]) != 0) {
        delete l->picture;
        // Cleared so that a later attempt can start afresh without deleting the picture twice.
        l->picture = nullptr;
        return 1;
    }
    glGenTextures(1, &l->texture);
    glBindTexture(GL_TEXTURE_2D, l->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GfxUploadPictureRgba(l->picture);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The picture stays allocated, because drawing takes the quad's size from it.
    l->loaded = 1;
    return 0;
}

void GfxSetEndingFogAlpha(float alpha) {
    if (FogLayer* l = LayerOf(kGlowLayer)) l->alpha = alpha;
}

// Adds to the position: the clouds start at y 110, so a dy of -2 puts them at 108.
void GfxMoveEndingFogLayer(int layer, float dx, float dy, float dz) {
    if (FogLayer* l = LayerOf(layer)) {
        l->x += dx;
        l->y += dy;
        l->depth += dz;
    }
}

void GfxSetEndingFogOffset(int layer, float u, float v) {
    if (FogLayer* l = LayerOf(layer)) {
        l->offsetU = u;
        l->offsetV = v;
    }
}

void GfxSetEndingFogScroll(int layer, float du, float dv) {
    if (FogLayer* l = LayerOf(layer)) {
        l->scrollU = du;
        l->scrollV = dv;
    }
}

void GfxStepEndingFog() {
    if (!g_fog) return;
    for (FogLayer& l : g_fog->layers_) {
        // Offsets add up unwrapped: from 0, a scrollU of 0.25 reaches 1.0 after four steps.
        l.offsetU += l.scrollU;
        l.offsetV += l.scrollV;
    }
}

void GfxDrawEndingFogLayer(int layer) {
    FogLayer* l = LayerOf(layer);
    if (!l || !l->loaded) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    const float w = static_cast<float>(l->picture->GetWidth(0));
    const float h = static_cast<float>(l->picture->GetHeight(0));
    const int texture = static_cast<int>(l->texture);
    if (layer == kSkyLayer) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The sky takes no layer alpha here.
        GfxDrawTexturedQuadRepeat(texture, l->x, l->y, l->depth, w, h, l->offsetU, l->offsetV, 1.0f, 1.0f, 1.0f);
    } else {
        // The glow adds light; the clouds cover.
        glBlendFunc(GL_SRC_ALPHA, layer == kGlowLayer ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        GfxDrawTexturedQuad(texture, l->x, l->y, l->depth, w, h, l->offsetU, l->offsetV, 1.0f, 1.0f, l->alpha);
    }
    // Undoes the glow's additive blending; the other states set above stay as they are.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // extern "C"
