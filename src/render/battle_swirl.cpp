// The battle-entry swirl and the flash fade cues.
#include "render/battle_swirl.h"

#include <GL/glew.h>

#include "render/fade_controls.h"

namespace {

// Draws a white frame around a shrinking diamond, and turns chosen steps of a flash into host
// fades. Starting sets the step to 0; each draw advances it, looks up the diamond and draws the
// frame turned to match. Drawing does not test the active flag, so that is left to the caller. The
// two fade cues share no state with the swirl.
struct SwirlState {
    uint8_t active = 0;
    uint16_t step = 0;
};
SwirlState g_swirl;

constexpr int kLastStep = 23;

// The inner diamond per step: bottom y, left x, right x, top y (step 0 is never drawn).
struct Diamond {
    int16_t bottom, left, right, top;
};
// The left and right points lie at y 160, the top and bottom ones at x 240. From step 22 top and
// bottom meet at y 160, so the hole is closed although left and right stay 60 apart.
constexpr Diamond kDiamonds[kLastStep + 1] = {
    {580, -180, 660, -260}, {480, -80, 560, -160}, {380, 20, 460, -60}, {330, 70, 410, -10},
    {290, 120, 360, 30},    {250, 145, 335, 70},   {220, 165, 315, 100}, {195, 180, 300, 125},
    {175, 190, 290, 145},   {174, 200, 280, 146},  {173, 210, 270, 147}, {172, 210, 270, 148},
    {171, 210, 270, 149},   {170, 210, 270, 150},  {169, 210, 270, 151}, {168, 210, 270, 152},
    {166, 210, 270, 154},   {165, 210, 270, 155},  {164, 210, 270, 156}, {163, 210, 270, 157},
    {162, 210, 270, 158},   {161, 210, 270, 159},  {160, 210, 270, 160}, {160, 210, 270, 160},
};

constexpr float kSwirlDepth = 110.0f;
constexpr int kWhite = 1;

}  // namespace

extern "C" {

void GfxStartBattleSwirl() {
    g_swirl.active = 1;
    g_swirl.step = 0;
}

void GfxStopBattleSwirl() { g_swirl.active = 0; }

uint8_t GfxIsBattleSwirlActive() { return g_swirl.active; }

int GfxGetBattleSwirlStep() { return g_swirl.step; }

void GfxDrawBattleSwirl() {
    // The step advances before the lookup and stops at 23, the last entry; further draws repeat
    // the closed frame at 315 degrees.
    if (g_swirl.step < kLastStep) ++g_swirl.step;
    const Diamond& d = kDiamonds[g_swirl.step];

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    // Alternating between the corners of a rectangle larger than the screen and the
    // points of the diamond: the strip covers everything outside the diamond.
    const float z = kSwirlDepth;
    // The first two points are repeated at the end to close the ring. The outer corners lie 440
    // from the centre along each axis, so at any angle the frame still covers everything within
    // 440 of it.
    const float strip[10 * 3] = {
        -200, -280, z, float(d.left), 160, z, -200, 600, z, 240, float(d.bottom), z, 680, 600, z,
        float(d.right), 160, z, 680, -280, z, 240, float(d.top), z, -200, -280, z, float(d.left), 160, z,
    };
    glPushMatrix();
    // The transforms apply to the points in reverse order: the centre moves to the origin, the
    // frame turns, and it moves back. Step 9 gives 405, which is 45 degrees.
    glTranslatef(240.0f, 160.0f, 0.0f);
    glRotatef(static_cast<float>((g_swirl.step * 45) % 360), 0.0f, 0.0f, 1.0f);
    glTranslatef(-240.0f, -160.0f, 0.0f);
    glVertexPointer(3, GL_FLOAT, 0, strip);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 10);
    glPopMatrix();

    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

// Combinations not listed leave the fade alone: type 1 with level 14 does nothing. Type 3 looks at
// neither level nor kind, so every such call cancels the fade.
void GfxFadeCueA(int type, int level, int kind) {
    if (type == 0 && level == 0 && (kind == 0 || kind == 1)) {
        GfxFadeOut(kWhite, 2);
    } else if (type == 1 && level == 15) {
        GfxFadeIn(kWhite, 2);
    } else if (type == 2 && kind == 8) {
        GfxFadeOut(kWhite, 8);
    } else if (type == 3) {
        GfxCancelFade();
        GfxSetFadeColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Unlike cue A, stage 2 depends on the level and not on the third argument, and there is no
// cancelling stage.
void GfxFadeCueB(int stage, int level, int count) {
    if (stage == 0 && level == 0 && (count == 0 || count == 1)) {
        GfxFadeOut(kWhite, 2);
    } else if (stage == 1 && level == 15) {
        GfxFadeIn(kWhite, 3);
    } else if (stage == 2 && level == 0) {
        GfxFadeOut(kWhite, 32);
    }
}

}  // extern "C"
