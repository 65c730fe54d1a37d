// The sketch drawer.
#include "render/sketch.h"

#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace {

// Steps and draws one fading copy of a monster picture, all from a single shared state record.
// Setting a target validates the slot and works out position and mirroring; the update then moves
// the state from waiting to showing to done and writes four corner alphas, which the draw call
// turns into vertex colours. The counter runs in all three states and the update has no way back
// from done, so a new run needs a reset before its target is set.
constexpr int kFirstMonsterSlot = 4, kLastMonsterSlot = 9;
constexpr int kSketchDepth = 3;
constexpr int kFadeInFrom = 28, kFadeInTo = 68;
constexpr int kFadeOutFrom = 110, kFadeOutTo = 150;
constexpr int kDone = 150;

struct CornerFade {
    int start, peak, end;
};
constexpr CornerFade kFade[4] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
// Counts that a corner waits after the fade-in begins, in the order of SketchState::alpha. The
// mirrored row swaps left and right, so the bottom corner with no wait changes sides.
constexpr int kDelayMirrored[4] = {16, 0, 28, 16};
constexpr int kDelayPlain[4] = {0, 16, 16, 28};

// (x, y) by formation and member.
constexpr int kBase[4][4][2] = {
    {{360, 60}, {384, 96}, {408, 132}, {432, 168}},
    {{88, 60}, {64, 96}, {40, 132}, {16, 168}},
    {{240, 60}, {240, 96}, {240, 132}, {240, 168}},
    {{392, 88}, {440, 168}, {88, 88}, {40, 168}},
};

struct Impl {
    virtual ~Impl() = default;
    SketchState s{0, 0, -1, -1, 0, 0, 0, {0, 0, 0, 0}};
};
Impl g_impl;

// Clamps outside from..to and truncates the result: Lerp(44, 28, 68, 0, 255) has t = 0.4 and gives
// 102.
int Lerp(int v, int from, int to, int a, int b) {
    float t;
    if (v <= from)
        t = 0;
    else if (v >= to)
        t = 1;
    else
        t = static_cast<float>(v - from) / static_cast<float>(to - from);
    return static_cast<int>(a + (b - a) * t);
}

void Place(int formation, int member) {
    SketchState& s = g_impl.s;
    s.mirrored = wram::ElementAt(wram::kMemberFacing, member, 1).Get() == 0 ? 1 : 0;
    const int bx = kBase[formation][member][0], by = kBase[formation][member][1];
    int ew = 0, eh = 0;
    if (GfxHasSlotMesh(s.slot)) {
        const int16_t* extent = GfxGetSlotMeshExtent(s.slot);
        ew = extent[0];
        eh = extent[1];
    }
    // A mirrored picture is anchored by its right edge: base x 360 and extent 64 give 296. Without
    // a slot mesh both extents stay 0.
    s.x = s.mirrored ? bx - ew : bx;
    s.y = by - eh + 52;
}

}  // namespace

const SketchState& GfxGetSketchState() { return g_impl.s; }

extern "C" {

void GfxResetSketch() { g_impl.s = SketchState{0, 0, -1, -1, 0, 0, 0, {0, 0, 0, 0}}; }

void GfxSetSketchTarget(int index) {
    SketchState& s = g_impl.s;
    const int slot = index + kFirstMonsterSlot;
    const int formation = wram::kArrangementCode.Get();
    const int member = wram::kActingMember.Get();
    // Only the six monster pictures can be the target, and the placement table has four
    // formations of four members: anything else leaves no target.
    if (slot < kFirstMonsterSlot || slot > kLastMonsterSlot || formation > 3 || member > 3) {
        s.slot = -1;
        s.imageNumber = -1;
        return;
    }
    s.slot = slot;
    s.imageNumber = GfxGetMonsterImageNumber(slot);
    Place(formation, member);
}

void GfxSketchUpdate() {
    SketchState& s = g_impl.s;
    const int c = s.count;
    if (s.state == 0) {
        if (s.slot != -1) s.state = 1;
    } else if (s.state == 1) {
        if (c >= kDone) {
            s.state = 2;
        } else if (c >= kFadeOutFrom) {
            for (int k = 0; k < 4; ++k) s.alpha[k] = Lerp(c, kFadeOutFrom, kFadeOutTo, kFade[k].peak, kFade[k].end);
        } else if (c >= kFadeInFrom && c < kFadeInTo) {
            const int* delay = s.mirrored ? kDelayMirrored : kDelayPlain;
            // A delayed corner joins the shared ramp instead of starting its own: with delay 16 it
            // stays at 0 through count 43, then jumps to 102 at count 44. Counts 68 to 109 match
            // no branch, which is what holds the picture.
            for (int k = 0; k < 4; ++k)
                s.alpha[k] = delay[k] > c - kFadeInFrom ? kFade[k].start
                                                        : Lerp(c, kFadeInFrom, kFadeInTo, kFade[k].start, kFade[k].peak);
        }
    }
    ++s.count;
}

void GfxSketchDraw(int /*priority*/) {
    const SketchState& s = g_impl.s;
    if (s.state != 1 || s.slot == -1) return;
    const TextureSlot* t = GfxGetTextureSlot(s.slot);
    if (!t || t->texture == -1) return;
    uint8_t colours[16];
    for (int k = 0; k < 4; ++k) {
        colours[4 * k] = colours[4 * k + 1] = colours[4 * k + 2] = 255;
        colours[4 * k + 3] = static_cast<uint8_t>(s.alpha[k]);
    }
    GfxDrawSlotExtentColor(s.slot, s.x, s.y, t->sourceX, t->sourceY, kSketchDepth, s.mirrored ? 1 : 0, colours, 1);
}

int GfxRegisterSketchDrawer() {
    return GfxRegisterBattleDrawerOne("BattleOtherSketch", GfxSketchUpdate, 3, GfxSketchDraw,
                                      GfxBattleDrawerNoRelease);
}

}  // extern "C"
