// Screen offsets.
#include "render/screen_offsets.h"

#include <cstdint>

namespace {

// Keeps a pair of pixel offsets for each of five layers, in heap objects behind a shared created
// flag. Setting and reading go through OffsetOf, whose null result covers both a bad layer and a
// missing array, so calls before creation or after destruction do no harm.
class cShakeSmartPhone {
public:
    virtual ~cShakeSmartPhone() = default;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

constexpr int kOffsetLayers = 5;
cShakeSmartPhone* g_offsets[kOffsetLayers] = {};
bool g_offsetsCreated = false;

cShakeSmartPhone* OffsetOf(int layer) {
    if (!g_offsetsCreated || layer < 0 || layer >= kOffsetLayers) return nullptr;
    return g_offsets[layer];
}

}  // namespace

extern "C" {

void GfxCreateScreenOffsets() {
    // A repeated call keeps the existing objects and their offsets.
    if (g_offsetsCreated) return;
    for (cShakeSmartPhone*& o : g_offsets) o = new cShakeSmartPhone();
    g_offsetsCreated = true;
}

void GfxDestroyScreenOffsets() {
    for (cShakeSmartPhone*& o : g_offsets) {
        delete o;
        o = nullptr;
    }
    g_offsetsCreated = false;
}

void GfxSetScreenOffset(int layer, int dx, int dy) {
    if (cShakeSmartPhone* o = OffsetOf(layer)) {
        o->x_ = dx;
        o->y_ = dy;
    }
}

int GfxGetScreenOffsetX(int layer) {
    const cShakeSmartPhone* o = OffsetOf(layer);
    return o ? o->x_ : 0;
}

int GfxGetScreenOffsetY(int layer) {
    const cShakeSmartPhone* o = OffsetOf(layer);
    return o ? o->y_ : 0;
}

}  // extern "C"
