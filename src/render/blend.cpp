// Blend layers, the blend manager and the fade manager.
#include "render/blend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "machine/display_regs.h"
#include "render/quads.h"

namespace {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 320;

cBlend* g_overlayBlend = nullptr;
cFadeMgr* g_fadeMgr = nullptr;
cBlendMgrSmartPhone* g_blendMgr = nullptr;
cBlend* g_sharedBlend = nullptr;

void DrawFlat(float x, float y, float w, float h, float z) {
    GfxDrawFlatRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                    static_cast<int>(z));
}

}  // namespace

// ---- cBlend ----------------------------------------------------------------------

void cBlend::Set(int32_t t, float red, float green, float blue, float alpha) {
    type = t;
    r = red;
    g = green;
    b = blue;
    a = alpha;
}

void cBlend::Render(float x, float y, float w, float h, float z) {
    if (w < 0) {
        x = 0;
        y = 0;
        w = kScreenWidth;
        h = kScreenHeight;
    }
    switch (type) {
    case kAlpha:
    case kAdditive:
        if (type == kAlpha)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_ONE, GL_ONE);
        glColor4f(r, g, b, a);
        DrawFlat(x, y, w, h, z);
        glColor4f(1, 1, 1, 1);
        break;
    case kSubtractive:
        // frame - colour, without a subtractive blend equation: invert the frame, add
        // the colour (the sum saturates at 1), invert again.
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        DrawFlat(x, y, w, h, z);
        glColor4f(r, g, b, 0);
        glBlendFunc(GL_ONE, GL_ONE);
        DrawFlat(x, y, w, h, z);
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        DrawFlat(x, y, w, h, z);
        break;
    case kMultiplicative:
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glColor4f(r, g, b, a);
        DrawFlat(x, y, w, h, z);
        break;
    default:
        break;
    }
}

void cBlend::DrawRect(float x, float y, float w, float h, float z, uint32_t depthFunc) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(depthFunc);
    glDisable(GL_ALPHA_TEST);
    Render(x, y, w, h, z);
    glDepthFunc(GL_LEQUAL);
    glColor4f(1, 1, 1, 1);
}

void cBlend::DrawAtDepth(float z, uint32_t depthFunc) { DrawRect(0, 0, kScreenWidth, kScreenHeight, z, depthFunc); }

void cBlend::DrawScreen() {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    Render(0, 0, kScreenWidth, kScreenHeight, 0);
    glColor4f(1, 1, 1, 1);
}

// ---- cBlendMgrSmartPhone ------------------------------------------------------------

cBlendMgrSmartPhone::cBlendMgrSmartPhone() {
    entries_.reserve(kRoom);
    merged_.reserve(kRoom);
}

cBlendMgrSmartPhone::~cBlendMgrSmartPhone() { Clear(); }

void cBlendMgrSmartPhone::ClearMerged() {
    for (cBlend* m : merged_) delete m;
    merged_.clear();
}

void cBlendMgrSmartPhone::Clear() {
    for (cBlendSmartPhone* e : entries_) delete e;
    entries_.clear();
    ClearMerged();
}

void cBlendMgrSmartPhone::DrawAll() {
    for (cBlend* m : merged_) m->DrawScreen();
}

void cBlendMgrSmartPhone::Add(int32_t type, float r, float g, float b, float a, const uint16_t* table) {
    auto* e = new cBlendSmartPhone;
    e->Set(type, r, g, b, a);
    if (table) std::memcpy(e->table, table, sizeof e->table);
    entries_.push_back(e);
    Rebuild();
}

bool cBlendMgrSmartPhone::Remove(int32_t type) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i]->type != type) continue;
        delete entries_[i];
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        Rebuild();
        return true;
    }
    return false;
}

void cBlendMgrSmartPhone::Rebuild() {
    ClearMerged();
    size_t i = 0;
    while (i < entries_.size()) {
        const cBlendSmartPhone* first = entries_[i];
        auto* m = new cBlend;
        m->Set(first->type, first->r, first->g, first->b, first->a);
        size_t j = i + 1;
        for (; j < entries_.size() && entries_[j]->type == first->type; ++j) {
            m->r = std::min(1.0f, m->r + entries_[j]->r);
            m->g = std::min(1.0f, m->g + entries_[j]->g);
            m->b = std::min(1.0f, m->b + entries_[j]->b);
            m->a = std::min(1.0f, m->a + entries_[j]->a);
        }
        merged_.push_back(m);
        i = j;
    }
}

// ---- cFadeMgr --------------------------------------------------------------------

void cFadeMgr::StartFade(int32_t dir, float red, float green, float blue, int32_t frames) {
    targetR = red;
    targetG = green;
    targetB = blue;
    targetA = 0;
    direction = dir;
    currentFrame = 0;
    frameCount = frames <= 0 ? 1 : frames;
    active = 1;
    finishCounter = 0;
}

void cFadeMgr::SetColor(float red, float green, float blue, float alpha) {
    targetR = red;
    targetG = green;
    targetB = blue;
    targetA = alpha;
    blend.Set(cBlend::kAlpha, red, green, blue, alpha);
    currentFrame = 1;
    frameCount = 1;
    active = 1;
}

void cFadeMgr::Update() {
    if (!active) return;
    if (currentFrame < frameCount) ++currentFrame;
    const float x = static_cast<float>(currentFrame) / static_cast<float>(frameCount);
    if (direction == 0)
        blend.Set(cBlend::kAlpha, targetR, targetG, targetB, 1.0f - x);
    else if (direction == 1)
        blend.Set(cBlend::kAlpha, targetR, targetG, targetB, x);
}

void cFadeMgr::Draw() {
    if (!active) return;
    blend.DrawScreen();
    if (currentFrame >= frameCount && finishCounter < 2) ++finishCounter;
}

// ---- process-wide objects ------------------------------------------------------------

void GfxCreateFadeObjects() {
    if (!g_overlayBlend) g_overlayBlend = new cBlend;
    if (!g_fadeMgr) g_fadeMgr = new cFadeMgr;
}

void GfxDestroyFadeManager() {
    delete g_fadeMgr;
    g_fadeMgr = nullptr;
}

cFadeMgr* GfxGetFadeManager() { return g_fadeMgr; }
cBlend* GfxGetOverlayBlend() { return g_overlayBlend; }

void EmuCreateBlendManager() {
    if (!g_blendMgr) g_blendMgr = new cBlendMgrSmartPhone;
    if (!g_sharedBlend) g_sharedBlend = new cBlend;
    std::memset(PaletteSave, 0, sizeof PaletteSave);
}

void EmuDestroyBlendManager() {
    delete g_blendMgr;
    g_blendMgr = nullptr;
    delete g_sharedBlend;
    g_sharedBlend = nullptr;
}

cBlendMgrSmartPhone* EmuGetBlendManager() { return g_blendMgr; }
cBlend* EmuGetSharedBlend() { return g_sharedBlend; }

extern "C" {

void EmuAddAdditiveBlend(int r, int g, int b, const uint16_t* table) {
    if (!g_blendMgr) return;
    g_blendMgr->Add(cBlend::kAdditive, r ? kBlendColourStep : 0, g ? kBlendColourStep : 0, b ? kBlendColourStep : 0,
                    0, table);
}

void EmuAddSubtractiveBlend(int r, int g, int b, const uint16_t* table) {
    if (!g_blendMgr) return;
    g_blendMgr->Add(cBlend::kSubtractive, r ? kBlendColourStep : 0, g ? kBlendColourStep : 0,
                    b ? kBlendColourStep : 0, 0, table);
}

void EmuRemoveAdditiveBlend() {
    if (g_blendMgr) g_blendMgr->Remove(cBlend::kAdditive);
}

void EmuRemoveSubtractiveBlend() {
    if (g_blendMgr) g_blendMgr->Remove(cBlend::kSubtractive);
}

}  // extern "C"
