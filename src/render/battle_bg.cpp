// The battle background manager.
#include "render/battle_bg.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "render/field_sprites.h"
#include "render/programmed_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render/xp_graphics.h"

namespace {

// LoadLandFile tries A before B. One slot holds the land on show; the land sliding in, the second
// picture of land 13 and the overlay picture all compete for the other.
constexpr int kLandSlotA = 2, kLandSlotB = 3;
constexpr int kFallbackLand = 1;
constexpr int kLastLand = 54;  // a slide from it goes to land 0
constexpr float kSlideSpeed = 0.25f;
constexpr int kShakeRange = 5;
constexpr int kColourDepth = 4;

constexpr int kFlagShake = 1;
constexpr int kFlagSlide = 2;

// Fills 480 x 320 points from a 960 x 640 window of the picture at (32, 128), so two texels go to
// each point. BuildDrawers cuts its bands from this rectangle by way of m.base.
constexpr BattleBgRect kScreenRect{0, 0, 480, 320, 32, 128, 960, 640};

// Zero is a usable place index and land number, so the fields that can be unset start at -1. An
// all-zero manager would take place 0 for an existing overlay or slide drawer.
BattleBgManager g_manager = [] {
    BattleBgManager m{};
    m.pendingLand = -1;
    m.currentSlot = kLandSlotA;
    m.pendingSlot = -1;
    m.incomingIndex = m.outgoingIndex = m.overlayIndex = -1;
    return m;
}();
// Set when SetRaster puts BG2 values on a raster-capable land. GfxEndBattleBgRasterOverride acts
// only while it is set.
bool g_rasterOverride = false;

bool HasPixels(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s && s->pixels;
}

// Loads "battle/bg/<file>" into the first land slot without pixels (the fallback land
// when the file gives none); -1 when both land slots hold pictures.
int LoadLandFile(const char* file) {
    int slot = -1;
    for (int s : {kLandSlotA, kLandSlotB})
        if (!HasPixels(s)) {
            slot = s;
            break;
        }
    if (slot < 0) return -1;
    char path[64];
    std::snprintf(path, sizeof path, "battle/bg/%s", file);
    GfxSetTextureSlotName(slot, path, kSlotKindTgaRgba);
    GfxLoadTextureSlot(slot);
    // The fallback goes into the same slot. Its number is returned even if that load gives no
    // pixels either, so a result of 0 or more means a slot was chosen, not that it holds a
    // picture.
    if (!HasPixels(slot)) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Land%03d.tga.gz", kFallbackLand);
        std::snprintf(path, sizeof path, "battle/bg/%s", fallback);
        GfxSetTextureSlotName(slot, path, kSlotKindTgaRgba);
        GfxLoadTextureSlot(slot);
    }
    return slot;
}

// Land 7 becomes "Land007.tga.gz". The result is the slot chosen by LoadLandFile, or -1 when
// neither land slot is free.
int LoadLand(int land) {
    char file[32];
    std::snprintf(file, sizeof file, "Land%03d.tga.gz", land);
    return LoadLandFile(file);
}

// Puts a drawer into the first empty place; answers its index, or -1 (the drawer is
// dropped) when all four are taken.
int AddDrawer(BattleBgDrawer* drawer) {
    for (int i = 0; i < kBattleBgPlaces; ++i)
        if (!g_manager.drawers[i]) {
            g_manager.drawers[i] = drawer;
            return i;
        }
    // The manager owns what it is given, so a drawer without a place is freed here. A caller must
    // use the returned index and not its own pointer.
    delete drawer;
    return -1;
}

// Accepts -1 and empty places without effect. The texture slot is left alone because several
// drawers may share one, as the bands of land 2 do; releasing it is the caller's task.
void DeleteDrawer(int index) {
    if (index < 0 || index >= kBattleBgPlaces) return;
    delete g_manager.drawers[index];
    g_manager.drawers[index] = nullptr;
}

void DeleteAllDrawers() {
    for (int i = 0; i < kBattleBgPlaces; ++i) DeleteDrawer(i);
}

// The part of r from fraction `from` of its height, `part` of it high (destination and
// source alike).
BattleBgRect Band(const BattleBgRect& r, float from, float part) {
    BattleBgRect b = r;
    b.y = r.y + r.h * from;
    b.h = r.h * part;
    b.v = r.v + r.vh * from;
    b.vh = r.vh * part;
    return b;
}

// The part of r below fraction `from` of its height.
BattleBgRect Rest(const BattleBgRect& r, float from) {
    BattleBgRect b = r;
    b.y = r.y + r.h * from;
    b.h = r.h - r.h * from;
    b.v = r.v + r.vh * from;
    b.vh = r.vh - r.vh * from;
    return b;
}

// Positional initialisation: the values must stay in the field order of BattleBgRasterParams. The
// two zeros after type are the only fields a caller cannot choose.
BattleBgRasterParams Raster(int type, int speedA, int speedB, int countA, int countB, int stepA, int stepB,
                            int amplitudeA, int amplitudeB) {
    return {type, 0, 0, speedA, speedB, countA, countB, stepA, stepB, amplitudeA, amplitudeB};
}

// The slot's picture size becomes the wrap length of the scroll, so the picture has to be loaded
// before this call.
void AddScroll(const BattleBgRect& r, float speedX, float speedY, int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    AddDrawer(new BattleBgScrollDrawer(r, speedX, speedY, s->width, s->height, slot));
}

// A wide scrolling band at the top of `destHeight` points from `sourceHeight` pixels,
// and the land unmoved below it.
void AddTopBand(float destHeight, float sourceHeight, float speedX, int slot) {
    const BattleBgRect& r = g_manager.base;
    BattleBgRect top = r;
    top.h = destHeight;
    top.vh = sourceHeight;
    AddScroll(top, speedX, 0, slot);
    BattleBgRect below = r;
    below.y = r.y + destHeight;
    below.h = r.h - destHeight;
    below.v = r.v + sourceHeight;
    below.vh = r.vh - destHeight;
    AddDrawer(new BattleBgDrawer(below, slot));
}

// Fills the places for currentLand from m.base and currentSlot. Places are drawn in index order,
// so the order of the AddDrawer calls is the painting order. Both callers start with empty places,
// which is what puts a land's first drawer into place 0. A land given its own case here must also
// be listed in GfxIsRasterCapableLand.
void BuildDrawers() {
    BattleBgManager& m = g_manager;
    const BattleBgRect& r = m.base;
    const int slot = m.currentSlot;
    switch (m.currentLand) {
    case 2:
    case 47:
        // With a base 320 points high this band covers the top 96 points in 12 strips of 8, and
        // the next drawer covers the other 224 points in 28 strips of 8. Each part waves with its
        // own speeds and amplitudes.
        AddDrawer(new BattleBgLasterDrawer(Band(r, 0, 0.3f), Raster(2, 3, 5, 12, 0, 15, 9, 10, 5), slot));
        AddDrawer(new BattleBgLasterDrawer(Rest(r, 0.3f), Raster(2, 2, 6, 28, 0, 4, 12, 5, 2), slot));
        break;
    case 7:
    case 31:
        AddScroll(r, 0, 10, slot);
        break;
    case 13: {
        // The second picture needs the other land slot; without one this land gets no drawers. The
        // four drawers below use up all places: points 0 to 32 stand still, 32 to 96 scroll
        // slowly, 96 to 320 scroll faster, and the extra picture is painted over them all.
        const int extra = LoadLandFile("Land013a.tga.gz");
        if (extra < 0) break;
        AddDrawer(new BattleBgDrawer(Band(r, 0, 0.1f), slot));
        AddScroll(Band(r, 0.1f, 0.2f), -3, 0, slot);
        AddScroll(Rest(r, 0.3f), -10, 0, slot);
        AddDrawer(new BattleBgDrawer(r, extra));
        break;
    }
    case 15:
        AddTopBand(98, 196, -10, slot);
        break;
    case 25:
    case 35:
    case 55: {
        // Only wave B differs from the default record. Its amplitude of 10 moves the strips'
        // source rows up and down, while wave A keeps amplitude 0 and gives no sideways shift.
        BattleBgRasterParams p = GfxDefaultBattleBgRaster();
        p.speedB = 3;
        p.stepB = 7;
        p.amplitudeB = 10;
        AddDrawer(new BattleBgLasterDrawer(r, p, slot));
        break;
    }
    case 33:
        AddScroll(r, -10, 0, slot);
        break;
    case 44:
        AddTopBand(110, 220, 10, slot);
        break;
    case 46:
        // Type 3 cuts upright strips and takes its count from countB: 80 strips, each 6 points
        // wide on a 480 point base. The 40 in countA is not used for this type.
        AddDrawer(new BattleBgLasterDrawer(r, Raster(3, 3, 3, 40, 80, 6, 5, 20, 13), slot));
        break;
    case 51:
    case 52:
    case 53:
    case 54:
        // From kScreenRect the window changes from rows 128 to 768 into rows 96 to 776. The change
        // is made in m.base itself, so StartSlide and EndSlide place the incoming land with the
        // same window.
        m.base.v -= 32;
        m.base.vh += 40;
        AddDrawer(new BattleBgDrawer(m.base, slot));
        break;
    default:
        AddDrawer(new BattleBgLasterDrawer(r, GfxDefaultBattleBgRaster(), slot));
        break;
    }
}

void ResetTileBindings() {
    GfxResetObjTileImages();
    GfxSetObjBlockTag(0x4C00, 2);
}

// Null when place 0 is empty or holds another kind of drawer. That happens on a raster-capable
// land too, since a slide brings its land in as a plain drawer.
BattleBgLasterDrawer* RasterDrawerZero() { return dynamic_cast<BattleBgLasterDrawer*>(g_manager.drawers[0]); }

void SetRaster(int bg, int amplitude, int speed, bool waveA) {
    // Only BG1 to BG3 have a raster record.
    if (bg < 1 || bg > 3) return;
    auto store = [&](BattleBgRasterParams& p) {
        (waveA ? p.amplitudeA : p.amplitudeB) = amplitude;
        (waveA ? p.speedA : p.speedB) = speed;
    };
    // The record is kept for any of the three backgrounds. BG1's is read by the transition copy on
    // its updates; BG2's values are also written straight into the land's drawer below, because
    // that drawer does not look at the record.
    store(g_manager.raster[bg - 1]);
    if (bg == 2 && GfxIsRasterCapableLand(g_manager.currentLand)) {
        if (BattleBgLasterDrawer* d = RasterDrawerZero()) store(d->params_);
        g_rasterOverride = true;
    }
}

void StartSlide(int land, const float velocity[4]) {
    BattleBgManager& m = g_manager;
    // The new land needs a free land slot. While both hold pictures, as during a running slide or
    // with the overlay loaded, the request is dropped and nothing changes.
    const int slot = LoadLand(land);
    if (slot < 0) return;
    BattleBgRect in = m.base;
    // The new land starts one full height away on the side it comes from: moving down at 0.25, a
    // 320 point high land starts at y = -320 and follows the old one without a gap.
    if (velocity[1] > 0) in.y -= in.h;
    if (velocity[1] < 0) in.y += in.h;
    // These extra source rows last only for the slide, as EndSlide gives the drawer the unchanged
    // m.base.
    if (land == 54) in.vh += 2;
    if (land == 53) {
        in.v -= 2;
        in.vh += 2;
    }
    // The old land's drawer must be looked up before the new one is added. After an earlier slide
    // the land can sit in place 1 with place 0 free; the new drawer then takes place 0 and a later
    // search would find it instead.
    m.outgoingIndex = -1;
    for (int i = 0; i < kBattleBgPlaces; ++i)
        if (m.drawers[i]) {
            m.outgoingIndex = i;
            break;
        }
    m.incomingIndex = AddDrawer(new BattleBgDrawer(in, slot));
    m.pendingLand = land;
    m.pendingSlot = slot;
    m.flags |= kFlagSlide;
    std::copy(velocity, velocity + 4, m.slideVelocity);
}

// Makes the pending land the current one. Until this runs, currentLand and currentSlot still
// describe the old land. The slot number is read before its drawer is deleted, and the new drawer
// is set exactly on m.base because the last step may overshoot.
void EndSlide() {
    BattleBgManager& m = g_manager;
    if (m.outgoingIndex >= 0 && m.drawers[m.outgoingIndex]) {
        const int slot = m.drawers[m.outgoingIndex]->slot_;
        DeleteDrawer(m.outgoingIndex);
        GfxReleaseTextureSlot(slot);
    }
    if (m.incomingIndex >= 0 && m.drawers[m.incomingIndex]) m.drawers[m.incomingIndex]->rect_ = m.base;
    m.flags &= ~kFlagSlide;
    if (m.pendingLand >= 0) m.currentLand = m.pendingLand;
    if (m.pendingSlot >= 0) m.currentSlot = m.pendingSlot;
    m.pendingLand = m.pendingSlot = -1;
    m.incomingIndex = m.outgoingIndex = -1;
    std::fill(m.slideVelocity, m.slideVelocity + 4, 0.0f);
}

// Also true when either drawer is missing, so a slide whose new drawer found no place ends at the
// next step instead of running on. The comparisons are strict: a 320 point high drawer at y = 320
// is not gone yet.
bool OutgoingGone() {
    const BattleBgManager& m = g_manager;
    if (m.outgoingIndex < 0 || m.incomingIndex < 0) return true;
    const BattleBgDrawer* out = m.drawers[m.outgoingIndex];
    if (!out || !m.drawers[m.incomingIndex]) return true;
    const BattleBgRect& r = out->rect_;
    return r.x < -r.w || r.x > r.w || r.y < -r.h || r.y > r.h;
}

// At 0.25 points an update, a land 320 points high that starts at y = 0 is gone after 1281
// updates, at y = 320.25. The new land then stands at 0.25 and EndSlide moves it back to 0.
void StepSlide() {
    for (BattleBgDrawer* d : g_manager.drawers)
        if (d) d->rect_.y += g_manager.slideVelocity[1];
    if (OutgoingGone()) EndSlide();
}

// One random offset is shared by the drawers, so bands of a land stay aligned. It is added to the
// base and not to the last value, which keeps the picture from drifting away.
void StepShake() {
    const int r = UiRandomRange(-kShakeRange, kShakeRange);
    for (BattleBgDrawer* d : g_manager.drawers)
        if (d) d->rect_.u = g_manager.base.u + static_cast<float>(r);
}

void SetScreenColour(int r, int g, int b, int mode) {
    auto unit = [](int c) { return std::clamp(c / 255.0f, 0.0f, 1.0f); };
    g_manager.screenRed = unit(r);
    g_manager.screenGreen = unit(g);
    g_manager.screenBlue = unit(b);
    g_manager.screenAlpha = 1;
    g_manager.screenMode = mode;
}

void DrawScreenColour() {
    BattleBgManager& m = g_manager;
    if (m.screenMode == 0) return;
    // Black changes nothing in either mode, so it switches the effect off until a colour is set
    // again.
    if (m.screenRed == 0 && m.screenGreen == 0 && m.screenBlue == 0) {
        m.screenMode = 0;
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    if (m.screenMode > 0) {
        glColor4f(m.screenRed, m.screenGreen, m.screenBlue, m.screenAlpha);
        glBlendFunc(GL_ONE, GL_ONE);
        GfxDrawFlatRect(0, 0, 480, 320, kColourDepth);
    } else {
        // Subtracts by inverting the screen, adding the colour and inverting again. For a screen
        // value of 0.75 and a colour of 0.25 the steps give 0.25, 0.5 and 0.5. When the sum passes
        // 1 it is clamped, so the result stops at 0.
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        GfxDrawFlatRect(0, 0, 480, 320, kColourDepth);
        glColor4f(m.screenRed, m.screenGreen, m.screenBlue, 0);
        glBlendFunc(GL_ONE, GL_ONE);
        GfxDrawFlatRect(0, 0, 480, 320, kColourDepth);
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        GfxDrawFlatRect(0, 0, 480, 320, kColourDepth);
    }
    // Texturing, the usual blend and white are restored for later drawing. The scissor, depth and
    // alpha tests stay disabled.
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

BattleBgManager* GfxGetBattleBgManager() { return &g_manager; }
bool GfxIsBattleBgRasterOverridden() { return g_rasterOverride; }

// Type 2 with 40 level strips, 8 points each on a 320 point base. Both amplitudes are 0, so the
// land looks still until SetRaster supplies values; the steps of 8 degrees then spread the wave
// over the strips.
BattleBgRasterParams GfxDefaultBattleBgRaster() { return Raster(2, 0, 0, 40, 40, 8, 8, 0, 0); }

// The lands listed are those with their own case in BuildDrawers; the two lists must be kept in
// step. Some of them have a raster drawer in place 0 as well, but with its own settings, which a
// script must not replace.
bool GfxIsRasterCapableLand(int land) {
    switch (land) {
    case 2: case 7: case 13: case 15: case 25: case 31: case 33: case 35: case 44: case 46: case 47:
    case 51: case 52: case 53: case 54: case 55:
        return false;
    default:
        return true;
    }
}

extern "C" {

// Loads the picture without building drawers. GfxStartBattleBgIfLoaded does that later, from the
// land and slot noted here.
void GfxPreloadBattleBg(int land) {
    g_manager.currentLand = land;
    const int slot = LoadLand(land);
    if (slot >= 0) g_manager.currentSlot = slot;
    ResetTileBindings();
}

void GfxRebuildBattleBg(int land) {
    // Drawers and both slots go first, so that LoadLand finds room and BuildDrawers starts from
    // empty places. The new drawers use the m.base already set.
    DeleteAllDrawers();
    GfxReleaseTextureSlot(kLandSlotA);
    GfxReleaseTextureSlot(kLandSlotB);
    g_manager.currentLand = land;
    const int slot = LoadLand(land);
    if (slot >= 0) g_manager.currentSlot = slot;
    ResetTileBindings();
    BuildDrawers();
}

void GfxSlideBattleBgToNext() {
    const int next = g_manager.currentLand >= kLastLand ? 0 : g_manager.currentLand + 1;
    const float velocity[4] = {0, kSlideSpeed, 0, 0};
    StartSlide(next, velocity);
}

int GfxIsBattleBgSlideDone() { return (g_manager.flags & kFlagSlide) == 0 || OutgoingGone() ? 1 : 0; }

void GfxSetBattleBgShake(int on) {
    if (on)
        g_manager.flags |= kFlagShake;
    else
        g_manager.flags &= ~kFlagShake;
}

void GfxSetBattleBgRasterA(int bg, int amplitude, int speed) { SetRaster(bg, amplitude, speed, true); }
void GfxSetBattleBgRasterB(int bg, int amplitude, int speed) { SetRaster(bg, amplitude, speed, false); }

// Replaces the whole record, not just amplitude and speed, so the wave's phases return to 0 as
// well.
void GfxEndBattleBgRasterOverride() {
    if (!GfxIsRasterCapableLand(g_manager.currentLand) || !g_rasterOverride) return;
    if (BattleBgLasterDrawer* d = RasterDrawerZero()) d->params_ = GfxDefaultBattleBgRaster();
    g_rasterOverride = false;
}

void GfxSetBattleBgAddColour(int r, int g, int b) { SetScreenColour(r, g, b, 1); }
void GfxSetBattleBgSubtractColour(int r, int g, int b) { SetScreenColour(r, g, b, -1); }

// Effect 136 lays a half-transparent copy of the land over it, 224 and 324 an added one. Other
// numbers return before the delete and leave a running transition as it is. The copy starts
// unwaved and takes BG1's raster values from its first update on.
void GfxStartBattleBgTransition(int effect) {
    int blend;
    if (effect == 136)
        blend = 1;
    else if (effect == 224 || effect == 324)
        blend = 0;
    else
        return;
    delete g_manager.transition;
    g_manager.transition =
        new BattleBgEffectTransLaster(g_manager.base, GfxDefaultBattleBgRaster(), g_manager.currentSlot, blend);
}

void GfxEndBattleBgTransition() {
    delete g_manager.transition;
    g_manager.transition = nullptr;
}

int GfxShowBattleBgOverlay(int on) {
    BattleBgManager& m = g_manager;
    const bool exists = m.overlayIndex >= 0 && m.drawers[m.overlayIndex];
    if (on) {
        if (!exists) {
            const int slot = LoadLandFile("Land032a.tga.gz");
            if (slot < 0) return -1;
            m.overlayIndex = AddDrawer(new BattleBgDrawer(m.base, slot));
            if (m.overlayIndex < 0) return -1;
        }
        m.drawers[m.overlayIndex]->visible_ = 1;
        return m.overlayIndex;
    }
    if (!exists) return -1;
    // Hiding keeps the drawer and its picture, so showing it again loads nothing, but the second
    // land slot stays occupied.
    m.drawers[m.overlayIndex]->visible_ = 0;
    return m.overlayIndex;
}

// Hidden drawers do not advance, though shake and slide still move them. The slide comes last
// because it may delete a drawer and release its slot.
void GfxUpdateBattleBg() {
    for (BattleBgDrawer* d : g_manager.drawers)
        if (d && d->visible_) d->Update();
    if (g_manager.transition && g_manager.transition->visible_) g_manager.transition->Update();
    if (g_manager.flags & kFlagShake) StepShake();
    if (g_manager.flags & kFlagSlide) StepSlide();
}

void GfxDrawBattleBg(int /*priority*/) {
    if (!g_manager.active) return;
    if (GfxIsBackgroundVetoed()) return;
    for (BattleBgDrawer* d : g_manager.drawers)
        if (d && d->visible_) d->Draw();
    // The transition copy goes over the land and the screen colour over both, so the colour tints
    // the finished background.
    if (g_manager.transition && g_manager.transition->visible_) g_manager.transition->Draw();
    DrawScreenColour();
}

void GfxReleaseBattleBg() {
    BattleBgManager& m = g_manager;
    m.incomingIndex = m.outgoingIndex = m.overlayIndex = -1;
    m.flags = 0;
    m.pendingLand = -1;
    m.screenRed = m.screenGreen = m.screenBlue = m.screenAlpha = 0;
    m.screenMode = 0;
    DeleteAllDrawers();
    GfxEndBattleBgTransition();
    GfxReleaseTextureSlot(kLandSlotA);
    GfxReleaseTextureSlot(kLandSlotB);
    m.active = 0;
    g_rasterOverride = false;
}

void GfxStartBattleBgIfLoaded() {
    BattleBgManager& m = g_manager;
    // The active check makes repeated calls harmless: a second run would add another set of
    // drawers to the occupied places. m.base must be set before BuildDrawers, which cuts the bands
    // from it and may shift it.
    if (m.active || !(HasPixels(kLandSlotA) || HasPixels(kLandSlotB))) return;
    g_rasterOverride = false;
    m.active = 1;
    m.base = kScreenRect;
    BuildDrawers();
}

}  // extern "C"
