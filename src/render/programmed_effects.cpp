// Programmed battle effects, drawn by native code instead of animation scripts.
#include "render/programmed_effects.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "store/pacing.h"
#include "machine/display_regs.h"
#include "render/battle_bg_drawers.h"
#include "render/battle_effect_state.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace {

// Runs up to six battle effects, held in g_holders, that callers start by number, step, draw by
// texture slot and delete. The monster effects copy a picture into a work slot; each step advances
// a state machine whose amplitude and speed go to GfxProgrammedWave, and GridDraw uses the
// resulting corner offsets to draw a bent grid. The other effects draw nothing and only veto the
// background or reset frame pacing. Cues are kept in one shared list that some of the state
// machines poll.
constexpr int kHolders = 6;
constexpr int kGridSize = 12;
constexpr int kFirstMonsterSlot = 4, kLastMonsterSlot = 9;
// Effect 18 pairs holder i with picture slot 4 + i and work slot 11 + i, so the last holder uses
// slots 9 and 16.
constexpr int kFirstWorkSlot = 11;
constexpr int kWaveRowStep = 50;  // degrees between grid rows

constexpr int kCueGlowStart = 173;
constexpr int kCueHoldGlow = 174;
constexpr int kCueHoldFrames = 192;

// Only the first g_cueLength entries count; clearing resets the length and leaves the bytes.
uint8_t g_cues[256];
int g_cueLength = 0;

bool HasPixels(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s && s->pixels;
}

// The short pi influences offsets that are later cut to whole pixels: at 30 degrees and amplitude
// 10 the product is just under 5 and becomes 4.
double SinDegrees(int angle) { return std::sin(angle * 3.1415 / 180.0); }

// Slot 4 is monster 0. The shifted screen position is doubled, so a monster at 100, 80 is drawn at
// 184, 98.
void MonsterPosition(int key, int* x, int* y) {
    const int n = key - kFirstMonsterSlot;
    *x = 2 * (NBtlMonsterScreenX(n) - 8);
    *y = 2 * (NBtlMonsterScreenY(n) - 31);
}

class cBattlePrgEffect {
public:
    // A slot of -1 means none. Without a grid, columns_ and rows_ stay -1 and GridDraw returns
    // early; with one, 12 x 12 x 8 = 1152 zero offsets start the picture unbent.
    cBattlePrgEffect(int effect, int keySlot, int workSlot, bool grid)
        : effect_(effect), keySlot_(keySlot), workSlot_(workSlot) {
        if (grid) {
            columns_ = rows_ = kGridSize;
            offsets_.assign(size_t(kGridSize) * kGridSize * 8, 0);
        }
    }
    virtual ~cBattlePrgEffect() {
        // The effect owns its work slot but not the monster's slot, which is left alone.
        if (workSlot_ != -1) GfxReleaseTextureSlot(workSlot_);
    }
    // Returning false makes GfxStepProgrammedEffects destroy the effect. The effects here all
    // return true, so they last until they are deleted or replaced.
    virtual bool Update() = 0;
    virtual int Draw(int /*key*/, int /*depth*/, int /*flip*/) { return 0; }
    virtual int VetoBackground() { return 0; }
    virtual void View(ProgrammedEffectView* out) const {
        *out = ProgrammedEffectView{};
        out->effect = effect_;
        out->phase = phase_;
        out->keySlot = keySlot_;
        out->workSlot = workSlot_;
        out->columns = columns_;
        out->rows = rows_;
        // Points into the effect's own vector, so it is valid only while the effect lives.
        out->offsets = offsets_.empty() ? nullptr : offsets_.data();
    }

    int effect_;
    int keySlot_, workSlot_;
    int columns_ = -1, rows_ = -1;
    int phase_ = 0;
    std::vector<int16_t> offsets_;  // per cell 4 corners x (dx, dy)

protected:
    void Wave(int amplitude, int speed) {
        // The returned phase is kept, so each step continues the wave where the last one stopped.
        phase_ = GfxProgrammedWave(offsets_.data(), columns_, rows_, amplitude, phase_, speed);
    }

    void GridDraw(int slot, int x, int y, const uint8_t* colour, int depth, int flip) {
        const TextureSlot* s = GfxGetTextureSlot(slot);
        if (!s || !s->pixels || columns_ <= 0 || rows_ <= 0 || !GfxEnsureBattleSlotTexture(slot)) return;
        const int u = s->sourceX, v = s->sourceY, w = s->drawWidth, h = s->drawHeight;
        const int cw = w / columns_, ch = h / rows_;
        const float texW = s->width, texH = s->height;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_DEPTH_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        float colours[16];
        // The same colour goes to all four corners, and GL_MODULATE multiplies the texture by it.
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 4; ++c) colours[4 * k + c] = colour[c] / 255.0f;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        float vertices[12], texcoords[8];
        for (int i = 0; i < rows_; ++i)
            for (int j = 0; j < columns_; ++j) {
                // Cells are stored row by row, eight values each: row 2, column 3 starts at (2 *
                // 12 + 3) * 8 = 216.
                const int16_t* o = &offsets_[size_t(i * columns_ + j) * 8];
                const float sx = float(x + j * cw), sy = float(y + i * ch), z = float(depth);
                int su = u + j * cw, suw = cw;
                // Mirroring walks the texture from its right edge with a negative width. For a
                // 96-pixel picture, column 0 samples from u + 96 to u + 88 while its screen
                // position stays the same.
                if (flip & 1) {
                    su = u + w - j * cw;
                    suw = -cw;
                }
                const float sv = float(v + i * ch);
                // bottom-left, bottom-right, top-left, top-right
                const float px[4] = {sx, sx + cw, sx, sx + cw};
                const float py[4] = {sy + ch, sy + ch, sy, sy};
                const float tu[4] = {float(su), float(su + suw), float(su), float(su + suw)};
                const float tv[4] = {sv + ch, sv + ch, sv, sv};
                // Offsets move only the vertices, not the texture coordinates, which is what bends
                // the picture. The corner order must match the one GfxProgrammedWave writes and
                // the triangle strip expects.
                for (int k = 0; k < 4; ++k) {
                    vertices[3 * k] = px[k] + o[2 * k];
                    vertices[3 * k + 1] = py[k] + o[2 * k + 1];
                    vertices[3 * k + 2] = z;
                    texcoords[2 * k] = tu[k] / texW;
                    texcoords[2 * k + 1] = tv[k] / texH;
                }
                glVertexPointer(3, GL_FLOAT, 0, vertices);
                glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
                glColorPointer(4, GL_FLOAT, 0, colours);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // The current colour is undefined after drawing with a colour array, so it is set back to
        // white.
        glColor4f(1, 1, 1, 1);
    }
};

// Effect 18: the monster wavers, then fades away.
class cBattlePrgEffect_0x12 : public cBattlePrgEffect {
public:
    cBattlePrgEffect_0x12(int key, int work) : cBattlePrgEffect(18, key, work, true) {}

    bool Update() override {
        switch (state_) {
        case 0:
            // Waits here, step after step, until the monster's picture has pixels to copy.
            if (HasPixels(keySlot_)) {
                GfxCopyTextureSlot(workSlot_, keySlot_);
                GfxEnsureBattleSlotTexture(workSlot_);
                std::memcpy(colour_, kOpaqueWhite, 4);
                state_ = 1;
                counter_ = 0;
            }
            break;
        case 1: {
            // Grows on every other step. The state lasts 32 steps, counters 0 to 31, so amplitude
            // and speed both leave it at 16.
            if (counter_ % 2 == 0) {
                ++amplitude_;
                ++speed_;
            }
            const int before = counter_++;
            if (before > 30) {
                state_ = 2;
                counter_ = 0;
            }
            Wave(amplitude_, speed_);
            break;
        }
        case 2:
            ++amplitude_;
            ++speed_;
            {
                int alpha = colour_[3] - 8;
                // Alpha falls 255, 247, ... and on the 31st step reaches 7, which is forced to 0.
                // Testing against 8 stops it before it could go negative and wrap in the byte.
                if (alpha <= 8) {
                    alpha = 0;
                    state_ = 3;
                }
                colour_[3] = static_cast<uint8_t>(alpha);
            }
            Wave(amplitude_, speed_);
            break;
        default:
            break;
        }
        return true;
    }

    int Draw(int key, int depth, int flip) override {
        if (key < kFirstMonsterSlot || key > kLastMonsterSlot) return 0;
        int x = 0, y = 0;
        MonsterPosition(keySlot_, &x, &y);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // With x at 200, a slot width of 128 and a mesh extent of 96, the mirrored picture starts
        // at 168.
        if ((flip & 1) && GfxHasSlotMesh(keySlot_)) {
            // Mirrored pictures are anchored at the right end of their covered part.
            x -= GfxGetTextureSlot(keySlot_)->width;
            x += GfxGetSlotMeshExtent(keySlot_)[0];
        }
        GridDraw(workSlot_, x, y, colour_, depth, flip);
        // Reports the key as drawn even while the work slot is empty or alpha is 0.
        return 1;
    }

    void View(ProgrammedEffectView* out) const override {
        cBattlePrgEffect::View(out);
        out->state = state_;
        out->counter = counter_;
        out->amplitude = amplitude_;
        out->speed = speed_;
        std::memcpy(out->colour, colour_, 4);
    }

private:
    static constexpr uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};
    uint8_t colour_[4] = {};
    int state_ = 0, counter_ = 0, amplitude_ = 0, speed_ = 0;
};

// Effect 128: hides the background while the game's display has BG0 switched on.
class cBattlePrgEffect_0x80 : public cBattlePrgEffect {
public:
    cBattlePrgEffect_0x80() : cBattlePrgEffect(128, -1, -1, false) {}
    bool Update() override { return true; }
    // Read afresh on every query, so the veto follows the register without any help from Update.
    int VetoBackground() override { return EmuDisplayShadow::Read16(kShadowDispcnt) & 1; }
};

// Effect 196: the monster glows white and vanishes, steered by cues 173 and 174.
class cBattlePrgEffect_0xC4 : public cBattlePrgEffect {
public:
    cBattlePrgEffect_0xC4(int key, int work) : cBattlePrgEffect(196, key, work, true) {}

    bool Update() override {
        switch (state_) {
        case 0:
            drawPicture_ = true;
            if (HasPixels(keySlot_)) {
                GfxCopyTextureSlot(workSlot_, keySlot_);
                // Whitening comes before the texture is requested, so that a texture built at that
                // point already has the white shape.
                MakeSilhouette(workSlot_);
                GfxEnsureBattleSlotTexture(workSlot_);
            }
            subState_ = 0;
            counter_ = 0;
            state_ = 1;
            break;
        case 1:
            // The picture stays unbent until this cue arrives. Cues are not consumed by the test,
            // so one posted earlier also counts.
            if (GfxHasEffectCue(kCueGlowStart)) {
                drawGlow_ = true;
                std::memset(colour_, 0, 4);
                subState_ = 0;
                counter_ = 0;
                state_ = 2;
            }
            break;
        case 2:
            StepGlow();
            break;
        case 3:
            // StepGlow left both pictures switched off, so the monster stays hidden for as long as
            // the cue is in the list. Without it, the next state begins on this step.
            if (GfxHasEffectCue(kCueHoldGlow)) break;
            drawPicture_ = drawGlow_ = true;
            phase_ = 0;
            // The last state does not call Wave, so leftover offsets would freeze the picture in a
            // bent shape.
            std::fill(offsets_.begin(), offsets_.end(), int16_t{0});
            std::memset(colour_, 255, 4);
            state_ = 4;
            break;
        case 4: {
            int alpha = colour_[3] - 8;
            // The glow fades out over the unbent picture: 255 drops by 8 and is forced to 0 on the
            // 31st step.
            if (alpha <= 8) alpha = 0;
            SetColourFromAlpha(alpha);
            break;
        }
        default:
            break;
        }
        return true;
    }

    int Draw(int key, int depth, int flip) override {
        if (key < kFirstMonsterSlot || key > kLastMonsterSlot) return 0;
        int x = 0, y = 0;
        MonsterPosition(keySlot_, &x, &y);
        glEnable(GL_BLEND);
        if (drawPicture_) {
            static constexpr uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            GridDraw(keySlot_, x, y, kOpaqueWhite, depth, flip);
        }
        // Drawn after the picture and with the same offsets, so the glow lies on top and bends
        // with it.
        if (drawGlow_ && HasPixels(workSlot_)) {
            // Additive blending does not weigh the source by its alpha; the glow's strength comes
            // from its colour channels alone.
            glBlendFunc(GL_ONE, GL_ONE);
            GridDraw(workSlot_, x, y, colour_, depth, flip);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return 1;
    }

    void View(ProgrammedEffectView* out) const override {
        cBattlePrgEffect::View(out);
        out->state = state_;
        out->subState = subState_;
        out->counter = counter_;
        out->amplitude = amplitude_;
        out->speed = speed_;
        std::memcpy(out->colour, colour_, 4);
        out->drawPicture = drawPicture_;
        out->drawGlow = drawGlow_;
    }

private:
    // All four channels move together because the additive draw takes its brightness from red,
    // green and blue, while alpha is what the next step reads back.
    void SetColourFromAlpha(int alpha) {
        colour_[0] = colour_[1] = colour_[2] = colour_[3] = static_cast<uint8_t>(alpha);
    }

    // Waves for 91 steps with the glow at 0, bringing amplitude and speed to 23. Then the glow
    // rises by 16 a step and is set to 255 on the 15th, when 240 passes the limit. The last part
    // hides the picture at once and lowers the glow from 255 to 0 in another 15 steps before
    // moving to state 3.
    void StepGlow() {
        int alpha = colour_[3];
        switch (subState_) {
        case 0:
            if (counter_ % 4 == 0) {
                ++amplitude_;
                ++speed_;
            }
            if (++counter_ > 90) subState_ = 1;
            break;
        case 1:
            ++speed_;
            alpha += 16;
            if (alpha >= 239) {
                alpha = 255;
                subState_ = 2;
            }
            break;
        default:
            drawPicture_ = false;
            alpha -= 16;
            if (alpha <= 16) {
                alpha = 0;
                drawGlow_ = false;
                state_ = 3;
            }
            break;
        }
        Wave(amplitude_, speed_);
        SetColourFromAlpha(alpha);
    }

    // Opaque parts white, transparent parts stay transparent (alpha kept).
    static void MakeSilhouette(int slot) {
        TextureSlot* s = GfxGetTextureSlot(slot);
        if (!s || !s->pixels) return;
        auto whiten = [](uint8_t* entry) {
            // Transparent entries must become black, not just keep alpha 0: the additive draw
            // would show any colour left in them.
            const uint8_t v = entry[3] ? 255 : 0;
            entry[0] = entry[1] = entry[2] = v;
        };
        if (s->kind == kSlotKindTgaRgba) {
            // The count is capped by the block size, so dimensions larger than the stored pixels
            // cannot lead past the block.
            const size_t count = std::min<size_t>(size_t{s->width} * s->height, s->blockSize / 4);
            for (size_t i = 0; i < count; ++i) whiten(s->pixels + 4 * i);
            return;
        }
        if (s->workingPalette)
            for (int i = 0; i < 256; ++i) whiten(s->workingPalette + 4 * i);
        if (s->kind == kSlotKindExpanded) {
            const size_t count = std::min<size_t>(size_t{s->width} * s->height, s->blockSize / 4);
            for (size_t i = 0; i < count; ++i) whiten(s->pixels + 4 * i);
        } else {
            // Here the block begins with its palette; whitening the entries recolours every pixel
            // that refers to them, and the indices stay untouched.
            for (int i = 0; i < s->paletteBytes / 4; ++i) whiten(s->pixels + 4 * i);
        }
    }

    uint8_t colour_[4] = {};
    int state_ = 0, subState_ = 0, counter_ = 0, amplitude_ = 0, speed_ = 0;
    bool drawPicture_ = true, drawGlow_ = false;
};

// Effect 288: once cue 192 arrived, no frame is skipped while it lives.
class cBattlePrgEffect_0x120 : public cBattlePrgEffect {
public:
    cBattlePrgEffect_0x120() : cBattlePrgEffect(288, -1, -1, false) {}
    bool Update() override {
        // Moves at most one state per step, so the cue is noticed on the second step at the
        // earliest and pacing is reset from the third.
        if (state_ == 0)
            state_ = 1;
        else if (state_ == 1 && GfxHasEffectCue(kCueHoldFrames))
            state_ = 2;
        else if (state_ == 2)
            AppResetFramePacing();
        return true;
    }
    void View(ProgrammedEffectView* out) const override {
        cBattlePrgEffect::View(out);
        out->state = state_;
    }

private:
    int state_ = 0;
};

// Owns the running effects. Effects 128, 196 and 288 always take holder 0, while effect 18 may
// fill any of the six.
std::unique_ptr<cBattlePrgEffect> g_holders[kHolders];

}  // namespace

// Shifts corners sideways only, one sine value per grid line. With amplitude 10 and phase 0, the
// first row has top 0 and bottom 7, and the second row starts with top 7, so neighbouring rows
// share an edge and no gaps open. Null offsets skip the writing but still advance the phase.
int GfxProgrammedWave(int16_t* offsets, int columns, int rows, int amplitude, int phase, int speed) {
    int p = phase;
    while (p > 360) p -= 360;
    while (p < 0) p += 360;
    const int start = p;
    int q = p + kWaveRowStep;
    if (q > 360) q -= 360;
    for (int i = 0; i < rows && offsets; ++i) {
        const int16_t bottom = static_cast<int16_t>(static_cast<int>(amplitude * SinDegrees(q)));
        const int16_t top = static_cast<int16_t>(static_cast<int>(amplitude * SinDegrees(p)));
        for (int j = 0; j < columns; ++j) {
            int16_t* o = offsets + size_t(i * columns + j) * 8;
            const int16_t xs[4] = {bottom, bottom, top, top};
            for (int k = 0; k < 4; ++k) {
                o[2 * k] = xs[k];
                o[2 * k + 1] = 0;
            }
        }
        p = q;
        q += kWaveRowStep;
        if (q > 360) q -= 360;
    }
    // The sum may exceed 360; the loops at the top bring it back into range on the next call.
    return start + speed;
}

bool GfxViewProgrammedEffect(int index, ProgrammedEffectView* out) {
    if (index < 0 || index >= kHolders || !g_holders[index] || !out) return false;
    g_holders[index]->View(out);
    return true;
}

extern "C" {

void GfxStartProgrammedEffect(int effect) {
    switch (effect) {
    case 128:
        // Destroys the old effect first. Assignment alone would build the new one and only then
        // release the old one's work slot.
        g_holders[0].reset();
        g_holders[0] = std::make_unique<cBattlePrgEffect_0x80>();
        break;
    case 196:
        g_holders[0].reset();
        g_holders[0] = std::make_unique<cBattlePrgEffect_0xC4>(kFirstMonsterSlot, kFirstWorkSlot);
        break;
    case 288:
        g_holders[0].reset();
        g_holders[0] = std::make_unique<cBattlePrgEffect_0x120>();
        break;
    case 18: {
        // Mask 5 starts holders 0 and 2, on picture slots 4 and 6. Bits above the sixth are
        // ignored, and holders whose bit is clear keep their current effect.
        const uint16_t mask = wram::kEffectMonsterMask.Get();
        for (int i = 0; i < kHolders; ++i)
            if (mask & (1u << i)) {
                g_holders[i].reset();
                g_holders[i] = std::make_unique<cBattlePrgEffect_0x12>(kFirstMonsterSlot + i, kFirstWorkSlot + i);
            }
        break;
    }
    default:
        break;
    }
}

void GfxDeleteProgrammedEffect(int index) {
    if (index < 0) {
        for (auto& h : g_holders) h.reset();
        return;
    }
    // Only six holders exist.
    if (index < kHolders) g_holders[index].reset();
}

void GfxStepProgrammedEffects() {
    for (auto& h : g_holders)
        if (h && !h->Update()) h.reset();
}

// Every holder with a matching slot gets to draw, and the result is 1 if at least one reports
// drawing. Effects without a slot carry -1, so monster keys pass them by.
int GfxDrawProgrammedEffects(int key, int depth, int flip) {
    int drawn = 0;
    for (auto& h : g_holders)
        if (h && h->keySlot_ == key && h->Draw(key, depth, flip)) drawn = 1;
    return drawn;
}

int GfxIsBackgroundVetoed() {
    for (auto& h : g_holders)
        if (h && h->VetoBackground()) return 1;
    return 0;
}

void GfxPostEffectCue(int value) {
    // Stored modulo 256 after the shift: both 45 and 301 become cue 173.
    g_cues[g_cueLength] = static_cast<uint8_t>(value - 128);
    g_cueLength = (g_cueLength + 1) & 0xFF;
}

// Compares with the stored, shifted values, so callers ask for 173 rather than the number that was
// posted. The cue stays in the list.
int GfxHasEffectCue(int cue) {
    for (int i = 0; i < g_cueLength; ++i)
        if (g_cues[i] == cue) return 1;
    return 0;
}

void GfxClearEffectCues() { g_cueLength = 0; }

int GfxGetProgrammedEffectNumber(int index) {
    // An empty holder and an index out of range both answer -1.
    if (index < 0 || index >= kHolders || !g_holders[index]) return -1;
    return g_holders[index]->effect_;
}

}  // extern "C"
