// Fade and brightness controls for game code.
#include "render/fade_controls.h"

#include <GL/glew.h>

#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "store/menu_game_data.h"
#include "render/blend.h"

namespace {

// Passes fade requests on to the fade manager, which is fetched anew at each call, and keeps the
// flags and values that surround it in module variables. GfxDrawBrightnessOverlay is where most of
// them meet: it turns the brightness register, its previous value, the one-shot request and the
// palette check into one black layer of some alpha. The textured quad functions at the end share
// none of this state.
constexpr int kColourCount = 256;
constexpr int kMenuDataFadeByte = 787;

// Module state (start values as at process start).
uint8_t g_brightnessOverlayEnabled = 1;
// Only GfxCancelFade obeys this; starting another fade or setting a fade colour works regardless.
uint8_t g_fadeCancelAllowed = 1;
// While 0, GfxIsPaletteBlack answers 0, so a dark register never leads to a black overlay by way
// of the palette.
uint8_t g_blankCheckEnabled = 1;
uint8_t g_fadeLayerEnabled = 0;
// Stays set until a brightness overlay uses it up or the blank check is switched off.
uint8_t g_oneShotBlack = 0;
uint8_t g_brightnessRegister = 0;
// The register as the last enabled overlay draw saw it; this is how a drop to level 0 is noticed.
uint8_t g_previousBrightness = 0;
uint8_t g_brightnessOverlayDrawn = 0;
uint8_t g_screenFrozen = 0;
uint8_t g_blackStartPending = 0;
uint8_t g_colourMathA = 0;
uint8_t g_colourMathB = 0;
double g_frameClock = 0;
uint8_t g_unreadByte1 = 0, g_unreadByte2 = 0, g_unreadByte3 = 0;
double g_unreadClock = 0;

// Direction 0 fades in and 1 fades out, the same values the manager's direction field is compared
// with below.
void StartFade(int direction, int colour, int frames) {
    cFadeMgr* f = GfxGetFadeManager();
    if (!f) return;
    const float c = colour == 1 ? 1.0f : 0.0f;
    f->StartFade(direction, c, c, c, frames);
}

// The overlay blend as a black layer of that alpha over the whole screen.
void DrawBlack(float alpha) {
    cBlend* b = GfxGetOverlayBlend();
    if (!b) return;
    b->Set(cBlend::kAlpha, 0, 0, 0, alpha);
    b->DrawScreen();
    // Set only after a real draw, so without an overlay blend GfxWasBrightnessOverlayDrawn keeps
    // answering 0.
    g_brightnessOverlayDrawn = 1;
}

// (x, y) is the top left corner; u and v are where the texture area starts, uw and vh its extent.
// u = 0.25 with uw = 0.5 covers 0.25 to 0.75, and with GL_REPEAT a uw of 3 shows the texture three
// times across. Blending and texturing are left as the caller set them.
void DrawTexturedQuad(int texture, float x, float y, float z, float w, float h, float u, float v, float uw,
                      float vh, float alpha, GLint wrap) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Wrapping belongs to the texture, not to the draw, so it is set each time: the clamping and
    // the repeating function may be given the same texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float vert[12] = {x, y + h, z, x + w, y + h, z, x, y, z, x + w, y, z};
    const float tex[8] = {u, v + vh, u + uw, v + vh, u, v, u + uw, v};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // An enabled colour array would override glColor4f and with it the alpha.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1, 1, 1, alpha);
    glVertexPointer(3, GL_FLOAT, 0, vert);
    glTexCoordPointer(2, GL_FLOAT, 0, tex);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Back to opaque white, since a later modulated draw would otherwise inherit this alpha.
    glColor4f(1, 1, 1, 1);
}

}  // namespace

extern "C" {

// ---- fade ------------------------------------------------------------------------

void GfxFadeIn(int colour, int frames) { StartFade(0, colour, frames); }
void GfxFadeOut(int colour, int frames) { StartFade(1, colour, frames); }

void GfxSetFadeColor(float r, float g, float b, float a) {
    cFadeMgr* f = GfxGetFadeManager();
    if (!f) return;
    f->SetColor(r, g, b, a);
    // Makes the constant colour count as a fade-out in GfxIsFadeOut and GfxIsFadeCovering.
    f->direction = 1;
}

void GfxSetFadeDirectionIn() {
    if (cFadeMgr* f = GfxGetFadeManager()) f->direction = 0;
}

void GfxSetFadeDirectionOut() {
    if (cFadeMgr* f = GfxGetFadeManager()) f->direction = 1;
}

// Tells the direction, not whether a fade is running; it can answer 1 with no fade active.
int GfxIsFadeIn() {
    const cFadeMgr* f = GfxGetFadeManager();
    return f && f->direction == 0 ? 1 : 0;
}

int GfxIsFadeOut() {
    const cFadeMgr* f = GfxGetFadeManager();
    return f && f->direction == 1 ? 1 : 0;
}

void GfxCancelFade() {
    cFadeMgr* f = GfxGetFadeManager();
    if (!f || !g_fadeCancelAllowed) return;
    f->active = 0;
    f->finishCounter = 0;
}

void GfxAllowFadeCancel() { g_fadeCancelAllowed = 1; }
void GfxDisallowFadeCancel() { g_fadeCancelAllowed = 0; }

int GfxIsFadeFinished() {
    const cFadeMgr* f = GfxGetFadeManager();
    return f && f->IsFinished() ? 1 : 0;
}

int GfxIsFadeCovering() {
    const cFadeMgr* f = GfxGetFadeManager();
    if (!f || !g_fadeLayerEnabled) return 0;
    // A finished fade-out still holds the picture under its colour, so IsFinished matters for a
    // fade-in alone.
    if (f->direction == 1) return f->IsActive() ? 1 : 0;
    if (f->IsFinished()) return 0;
    return f->IsActive() ? 1 : 0;
}

void GfxUpdateFade() {
    if (cFadeMgr* f = GfxGetFadeManager()) f->Update();
}

void GfxDrawFadeOverlay() {
    if (cFadeMgr* f = GfxGetFadeManager()) f->Draw();
}

// ---- layers and flags ----------------------------------------------------------------

void GfxEnableFadeLayer() { g_fadeLayerEnabled = 1; }
void GfxDisableFadeLayer() { g_fadeLayerEnabled = 0; }
int GfxIsFadeLayerEnabled() { return g_fadeLayerEnabled; }
void GfxEnableBrightnessOverlay() { g_brightnessOverlayEnabled = 1; }
void GfxDisableBrightnessOverlay() { g_brightnessOverlayEnabled = 0; }
void GfxEnableBlankCheck() { g_blankCheckEnabled = 1; }

void GfxDisableBlankCheck() {
    g_blankCheckEnabled = 0;
    g_oneShotBlack = 0;
}

void GfxRequestBlackFrame() { g_oneShotBlack = 1; }
void GfxSetBrightnessRegister(uint8_t value) { g_brightnessRegister = value; }
int GfxWasBrightnessOverlayDrawn() { return g_brightnessOverlayDrawn; }

void GfxDrawBrightnessOverlay() {
    // Cleared before the early return, so the answer is about this call and not an earlier one.
    g_brightnessOverlayDrawn = 0;
    if (!g_brightnessOverlayEnabled) return;
    const uint8_t b = g_brightnessRegister;
    const int level = b & 15;
    // Registers 15, 0, 0 in turn come here on the second call only, when the level has just
    // dropped; 0x80 comes here on each call. A requested black frame is not used up in this branch
    // and waits for the other one.
    if (level == 0 && ((g_previousBrightness & 15) != 0 || (b & 0x80) != 0)) {
        // The picture has just gone dark: black it out only once the game's colours
        // are black too, so that a forced blank over a live palette shows nothing.
        if (GfxIsPaletteBlack()) DrawBlack(1.0f);
    } else {
        // Level 5 gives 1 - 5/15, about 0.67, and level 15 gives 0. Level 0 gets here only when it
        // was already 0 and bit 7 is clear, and then adds no darkness.
        float alpha = level ? 1.0f - level / 15.0f : 0.0f;
        if (g_oneShotBlack) {
            alpha = 1.0f;
            g_oneShotBlack = 0;
        }
        // At full brightness nothing is drawn and the drawn flag stays 0.
        if (alpha != 0.0f) DrawBlack(alpha);
    }
    // Not reached while the overlay is disabled, so the first draw after enabling compares with
    // the value from before.
    g_previousBrightness = b;
}

void GfxFreezeScreen() { g_screenFrozen = 1; }
void GfxUnfreezeScreen() { g_screenFrozen = 0; }
int GfxIsScreenFrozen() { return g_screenFrozen; }
void GfxSetBlackStartPending() { g_blackStartPending = 1; }
void GfxClearBlackStartPending() { g_blackStartPending = 0; }
int GfxIsBlackStartPending() { return g_blackStartPending; }

// Compares whole 16-bit words and stops at the first that is not 0, so a word with just its top
// bit set also counts as not black.
int GfxIsPaletteBlack() {
    if (!g_blankCheckEnabled) return 0;
    for (int i = 0; i < kColourCount; ++i)
        if (EmuMapRead16(kEmuFadedPortPalettes + 2 * i) != 0) return 0;
    return 1;
}

// Keeps the low eight bits: 256 reads back as 0.
void GfxSetColourMathA(int value) { g_colourMathA = static_cast<uint8_t>(value); }
void GfxSetColourMathB(int value) { g_colourMathB = static_cast<uint8_t>(value); }
int GfxGetColourMathA() { return g_colourMathA; }
int GfxGetColourMathB() { return g_colourMathB; }
void GfxSetFrameClock(double seconds) { g_frameClock = seconds; }
double GfxGetFrameClock() { return g_frameClock; }

int GfxIsMenuDataByte787One() { return MenuGameData::PeekByte(kMenuDataFadeByte) == 1 ? 1 : 0; }

void GfxSetUnreadByte1(int value) { g_unreadByte1 = static_cast<uint8_t>(value); }
void GfxSetUnreadByte2(int value) { g_unreadByte2 = static_cast<uint8_t>(value); }
void GfxSetUnreadByte3(int value) { g_unreadByte3 = static_cast<uint8_t>(value); }
void GfxSetUnreadClock(double seconds) { g_unreadClock = seconds; }

// ---- textured quads ------------------------------------------------------------------

void GfxDrawTexturedQuad(int texture, float x, float y, float z, float w, float h, float u, float v, float uw,
                         float vh, float alpha) {
    DrawTexturedQuad(texture, x, y, z, w, h, u, v, uw, vh, alpha, GL_CLAMP_TO_EDGE);
}

void GfxDrawTexturedQuadRepeat(int texture, float x, float y, float z, float w, float h, float u, float v,
                               float uw, float vh, float alpha) {
    DrawTexturedQuad(texture, x, y, z, w, h, u, v, uw, vh, alpha, GL_REPEAT);
}

}  // extern "C"
