// Perspective floor picture and mosaic transition.
#include "render/mosaic.h"

#include <GL/glew.h>

#include <algorithm>

#include "machine/machine_hooks.h"
#include "render/picture.h"
#include "render/picture_upload.h"
#include "render/texture_slots.h"

namespace {

// ---- perspective floor picture -------------------------------------------------------------

class cMode7SmartPhone {
public:
    // texture_ holds a GL name only once loaded_ is set, while deleting a null picture_ does
    // nothing. The GL context must still be current here.
    virtual ~cMode7SmartPhone() {
        if (loaded_) glDeleteTextures(1, &texture_);
        delete picture_;
    }
    cPng* picture_ = nullptr;
    uint8_t loaded_ = 0;
    GLuint texture_ = 0;
};

cMode7SmartPhone* g_floor = nullptr;

// The getters go through this one check, so a holder without a finished load looks the same to
// them as no holder.
const cPng* LoadedFloorPicture() { return g_floor && g_floor->loaded_ ? g_floor->picture_ : nullptr; }

// GL's default minification filter expects mipmaps; the linear one also works with a single level.
// Clamping keeps the opposite edge from bleeding in when the picture is scaled. It acts on the
// texture bound at the time.
void SetLinearClamp() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A new texture holding the picture as RGBA.
GLuint UploadNewTexture(const cBaseTexture* picture) {
    // The caller owns the returned name. Texture 0 is bound on return, so bind the name again
    // before drawing with it.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetLinearClamp();
    GfxUploadPictureRgba(picture);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// ---- mosaic transition -------------------------------------------------------------------

constexpr int kMosaicSlot = 159;
constexpr int kNoPicture = -1;
constexpr const char* kMosaicPng0 = "Graphic/Event/mosaic_effect_0.png";
constexpr const char* kMosaicPng3 = "Graphic/Event/mosaic_effect_3.png";
// Indexed by picture number. Entries 0 and 3 are null because those pictures are PNGs kept in a
// PictureHolder rather than in the slot.
constexpr const char* kMosaicSlotPictures[5] = {
    nullptr, "Graphic/Event/mosaic_effect_1.bmp.gz", "Graphic/Event/mosaic_effect_2.bmp.gz", nullptr,
    "Graphic/Event/mosaic_effect_4.bmp.gz",
};

// Event keys and maps of the picture-choice table.
enum : uint32_t {
    // Compared with the complete 32-bit key: the bytes 66 76 04 00, lowest first, make kKeyRising.
    kKeyRising = 0x47666,
    kKeyTwoStep = 0x3B1BC,
    kKeyWhiteOut = 0x4801A,
    kKeyFlash341 = 0x341CA,
    kKeyFlash367 = 0x3675F,
    kKeyFlash46D = 0x46D24,
    kKeyFlash3AB = 0x3ABA6,
    kKeyFlash30C = 0x30C76,
    kKeyFlash310 = 0x310E0,
    kKeyFlash30F = 0x30F8D,
};

// Owns a picture together with its texture; a non-null picture is the sign that the texture exists
// too. A plain copy would share both, and dropping each copy would free them twice.
struct PictureHolder {
    cPng* picture = nullptr;
    GLuint texture = 0;
    // Clears both fields, so a second call does nothing.
    void Drop() {
        if (picture) glDeleteTextures(1, &texture);
        delete picture;
        picture = nullptr;
        texture = 0;
    }
};

// A load fills this through Choice, each update changes colour, angle, scale and alpha by one
// step, and the draw only reads it. The two holders outlive a single step and are freed through
// Drop.
struct MosaicState {
    // Set once a picture is ready; while it is set, further loads return at once.
    uint8_t armed = 0;
    uint8_t state = 0;
    uint8_t colour[4] = {};
    float angle = 0, scale = 0, alpha = 0;
    // framesLeft counts down, while totalFrames stays fixed as the divisor of the step sizes. They
    // may differ, for example when a hold comes first.
    int32_t framesLeft = 0, totalFrames = 0;
    uint32_t eventKey = 0;
    uint16_t mapNumber = 0;
    // Loads since the last key or table reset; it lets the same event choose another picture each
    // time.
    int32_t loadCount = 0;
    // State 5 reads holdFrames as a fixed length, but states 7 and 8 count it down to 0.
    int32_t holdFrames = 0, switchFrame = 0;
    int32_t picture = kNoPicture;
    PictureHolder stepFlash;  // picture 3
    PictureHolder event;      // picture 0
};
MosaicState g_mosaic;

// ---- the picture choice ---------------------------------------------------------------------

// One outcome of the table: the picture (or none), and what it sets. Fields left at
// their "unset" value keep the state's current value.
struct Choice {
    // A default Choice has no picture, yet its angle and scale are still applied: 0 and 1.0.
    int picture = kNoPicture;
    int state = -1;
    int framesLeft = -1, totalFrames = -1;
    int hold = -1, switchFrame = -1;
    float alpha = -1;
    float scale = 1.0f;
    bool setAngle = true, setScale = true;
    bool resetCount = false;
};

Choice Frames(Choice c, int n) {
    c.framesLeft = c.totalFrames = n;
    return c;
}
Choice Pick(int picture, int state, int frames) {
    Choice c;
    c.picture = picture;
    c.state = state;
    // A negative frame count leaves both frame fields unset, for rows that set them separately or
    // keep the old ones.
    return frames >= 0 ? Frames(c, frames) : c;
}
Choice None() { return Choice{}; }
Choice Reset(Choice c) {
    // The next load then counts as number 1 again, which restarts the event's sequence.
    c.resetCount = true;
    return c;
}
Choice Scaled(Choice c, float scale) {
    c.scale = scale;
    return c;
}
Choice WithAlpha(Choice c, float alpha) {
    c.alpha = alpha;
    return c;
}

// The first matching row decides. S state, A event key, M map number, K load count
// (already incremented).
Choice ChoosePicture(int S, uint32_t A, int M, int K) {
    // States 7, 8 and 1 are set by the caller and win over event and map; the -1 leaves that state
    // in place. The 240 frames are 120 of hold and then 120 of brightening.
    if (S == 7) {
        Choice c = Reset(Pick(2, -1, -1));
        c.framesLeft = 240, c.totalFrames = 120, c.hold = 120;
        return c;
    }
    if (S == 8) {
        // Here 60 frames of hold and 120 of brightening make 180.
        Choice c = Reset(Pick(2, -1, -1));
        c.framesLeft = 180, c.totalFrames = 120, c.hold = 60;
        return c;
    }
    // Over 12 steps alpha goes from 0.3 to about 0.6 and scale from 1 to about 2.
    if (S == 1) return WithAlpha(Pick(3, -1, 12), 0.3f);
    if (A == kKeyRising) {
        // Loads 1 and 2 show the picture, 3 shows nothing, and 4 shows nothing but restarts the
        // count.
        if (K <= 2) return WithAlpha(Pick(0, 2, 120), 0.0f);
        return K == 4 ? Reset(None()) : None();
    }
    if (A == kKeyTwoStep) {
        // Load 1 fades picture 0 in, load 2 picks nothing, and load 3 brightens picture 1 and
        // restarts the count.
        if (K == 1) return WithAlpha(Pick(0, 2, 60), 0.0f);
        if (K == 3) return Reset(Pick(1, 3, 180));
        return None();
    }
    if (A == kKeyWhiteOut || M == 195) {
        Choice c = Reset(Pick(1, 3, -1));
        // The step is 255 / 120 = 2, so full white takes 128 steps; 120 frames would end at 240,
        // while 150 get there.
        c.framesLeft = 150, c.totalFrames = 120;
        return c;
    }
    if (A == kKeyFlash341) return Reset(Pick(2, 6, 120));
    if (M == 351) return Reset(Pick(2, 6, 60));
    if (A == kKeyFlash367 || M == 154) return Reset(Pick(1, 3, 60));
    if (M == 189) {
        // One load that both brightens and darkens: 60 frames up to the switch at 120 left, a hold
        // down to 102 left, then the darkening. The second load only darkens, starting from scale
        // 3.
        if (K == 1) {
            Choice c = Pick(1, 5, 180);
            c.hold = 18, c.switchFrame = 120;
            return c;
        }
        return Reset(Scaled(Pick(1, 4, 60), 3.0f));
    }
    if (M == 349 || M == 343) {
        // Five loads in a fixed order: fade in, brighten, darken, brighten, darken, after which
        // the count restarts. A count outside 1 to 5 keeps the current state, timing and scale.
        switch (K) {
            case 1: return WithAlpha(Pick(0, 2, 60), 0.0f);
            case 2: return Pick(1, 3, 60);
            case 3: return Scaled(Pick(1, 4, 120), 3.0f);
            case 4: return Pick(1, 3, 180);
            case 5: return Reset(Scaled(Pick(1, 4, 120), 3.0f));
            default: {
                Choice c = Pick(1, -1, -1);
                c.setScale = false;
                return c;
            }
        }
    }
    if (A == kKeyFlash46D || M == 317 || M == 143) {
        // Works as a pair: the first load brightens to white, the second darkens from scale 3 and
        // restarts.
        if (K == 1) return Pick(1, 3, 120);
        return Reset(Scaled(Pick(1, 4, 120), 3.0f));
    }
    if (M == 146 || M == 320) {
        if (K == 1) return Pick(1, 3, 120);
        if (K == 2) return Reset(Scaled(Pick(1, 4, 120), 3.0f));
        return Pick(1, -1, 120);
    }
    // The key test leaves maps 319 and 126 to the kKeyFlash3AB row further down when that event is
    // running, so the order of these rows matters.
    if (A != kKeyFlash3AB && (M == 319 || M == 126)) {
        // Map 126 resets at its first load and so finds count 1 again next time; map 319 counts on
        // to the rows for 5 and 8.
        if (K == 1) return M == 319 ? Pick(1, 3, 120) : Reset(Pick(2, 6, 120));
        if (K == 5) return Pick(2, 6, 120);
        if (K == 8) return Reset(Pick(2, 6, 120));
        return Frames(None(), 120);
    }
    if (M == 125) return Reset(Pick(2, 6, 120));
    if (A == kKeyFlash3AB) {
        // Four short flashes of 30 frames, two with picture 4 and two with picture 1, come before
        // the long brightening and darkening of loads 5 and 6.
        if (K <= 2) return Pick(4, 6, 30);
        if (K == 3 || K == 4) return Pick(1, 6, 30);
        if (K == 5) return Pick(1, 3, 120);
        if (K == 6) return Reset(Scaled(Pick(1, 4, 120), 3.0f));
        return Frames(None(), 120);
    }
    if (M == 182) return Reset(Pick(1, 3, 120));
    if (A == kKeyFlash30C) {
        Choice c = Reset(Pick(2, 6, -1));
        // Ends halfway through the ramp: 60 steps of 2 stop the colour at 120.
        c.framesLeft = 60, c.totalFrames = 120;
        return c;
    }
    if (A == kKeyFlash310) return K == 1 ? Pick(2, 6, 120) : Reset(None());
    if (A == kKeyFlash30F) return Reset(Pick(2, 6, 120));
    // Nothing chosen: only the frames are cleared.
    Choice c = Frames(None(), 0);
    c.setAngle = c.setScale = false;
    return c;
}

// Runs before the picture is loaded, so state and timing change even if that load then fails.
// Negative fields are skipped, but the picture number is written every time, none included.
void Apply(const Choice& c) {
    MosaicState& m = g_mosaic;
    if (c.state >= 0) m.state = static_cast<uint8_t>(c.state);
    if (c.framesLeft >= 0) m.framesLeft = c.framesLeft;
    if (c.totalFrames >= 0) m.totalFrames = c.totalFrames;
    if (c.hold >= 0) m.holdFrames = c.hold;
    if (c.switchFrame >= 0) m.switchFrame = c.switchFrame;
    if (c.alpha >= 0) m.alpha = c.alpha;
    if (c.setAngle) m.angle = 0.0f;
    if (c.setScale) m.scale = c.scale;
    if (c.resetCount) m.loadCount = 0;
    m.picture = c.picture;
}

void SetColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* c = g_mosaic.colour;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}

// R, G and B move by delta, saturating at 0 and 255.
void StepColour(int delta) {
    // The sum is an int, so it can pass 255 or fall below 0 before the clamp. Alpha, the fourth
    // byte, is left alone.
    for (int i = 0; i < 3; ++i) g_mosaic.colour[i] = static_cast<uint8_t>(std::clamp(g_mosaic.colour[i] + delta, 0, 255));
}

void TurnAngle(float degrees) {
    g_mosaic.angle += degrees;
    // One subtraction is enough, as the steps used are 90 degrees at most and the angle starts
    // below 360.
    if (g_mosaic.angle >= 360.0f) g_mosaic.angle -= 360.0f;
}

// The brightening step of states 3 and 6 (and 7, 8 after their hold).
void Brighten(int total, float b) {
    // Integer division: 120 frames give steps of 2, 60 give 4, and more than 255 would give 0. The
    // caller has checked that total is positive.
    StepColour(255 / total);
    TurnAngle(b);
    g_mosaic.scale += 1.1f * 2.0f / static_cast<float>(total);
}

// One step of the state; false when a divisor of the step is 0 or less.
bool StepState(int L, int T) {
    MosaicState& m = g_mosaic;
    // A quarter turn whenever the frames left are a multiple of 15, so the picture jumps round
    // instead of spinning smoothly.
    const float b = L % 15 == 0 ? 90.0f : 0.0f;
    const float t = static_cast<float>(T);
    switch (m.state) {
        case 1:
            if (T <= 0) return false;
            m.alpha += 0.3f / t;
            m.scale += 1.0f / t;
            return true;
        case 2:
            if (T <= 0) return false;
            // Alpha rises over the first 80 percent and falls over the rest. With 120 frames it
            // gains 0.5 / 96 a step until about 24 are left, then loses 0.5 / 24 a step, peaking
            // near 0.5.
            if (static_cast<float>(L) >= 0.2f * t)
                m.alpha = std::min(1.0f, m.alpha + 0.5f / (0.8f * t));
            else
                m.alpha = std::max(0.0f, m.alpha - 0.5f / (0.2f * t));
            TurnAngle(6.0f);
            m.scale += 2.0f / t;
            return true;
        case 3:
        case 6:
            if (T <= 0) return false;
            Brighten(T, b);
            return true;
        case 4:
            if (T <= 0) return false;
            // Mirrors the brightening: colour falls from white while scale goes from 3 towards 1.
            StepColour(-(255 / T));
            TurnAngle(b);
            m.scale -= 2.0f / t;
            return true;
        case 5: {
            const int W = m.switchFrame, H = m.holdFrames;
            // Both divisors are checked before anything changes, so a rejected step leaves the
            // state as it was.
            if (T - W <= 0 || W - H <= 0) return false;
            // The switch frame jumps to full white and scale 3, whatever the rounded steps before
            // it reached, and the darkening starts from there.
            if (L == W) {
                m.scale = 3.0f;
                m.angle = 0.0f;
                SetColour(255, 255, 255, m.colour[3]);
            }
            // Between W and W - H neither branch runs, which is the hold: with 120 and 18, that is
            // 120 down to 102 frames left.
            if (L > W) {
                StepColour(255 / (T - W));
                m.scale += 1.1f * 2.0f / static_cast<float>(T - W);
            } else if (L < W - H) {
                StepColour(-(255 / (W - H)));
                m.scale -= 2.0f / static_cast<float>(W - H);
            }
            TurnAngle(b);
            return true;
        }
        case 7:
        case 8:
            // During the hold nothing grows, turns or brightens, but the caller still counts
            // framesLeft down; that is why it includes the hold.
            if (m.holdFrames > 0) {
                --m.holdFrames;
                return true;
            }
            if (T <= 0) return false;
            Brighten(T, b);
            return true;
        default:
            return true;
    }
}

// The quad of a w x h picture centred on the screen, under the effect's transform.
void DrawCentredQuad(float w, float h, float z, const float* tex, const float* colours) {
    // The quad is built around the origin so that it turns and scales about its own centre. GL
    // applies the calls below in reverse: scale, rotate, then move to the screen centre.
    const float x0 = -w / 2, y0 = -h / 2, x1 = w / 2, y1 = h / 2;
    // Strip order, the y1 edge first; the texture coordinates passed in must follow the same
    // corner order.
    const float vert[12] = {x0, y1, z, x1, y1, z, x0, y0, z, x1, y0, z};
    glPushMatrix();
    glTranslatef(240.0f, 160.0f, 0.0f);
    glRotatef(g_mosaic.angle, 0.0f, 0.0f, 1.0f);
    glScalef(g_mosaic.scale, g_mosaic.scale, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vert);
    glTexCoordPointer(2, GL_FLOAT, 0, tex);
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colours);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left enabled, the array would override glColor4f in later draws.
    if (colours) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

void DrawHeldPicture(const PictureHolder& held, bool additive) {
    if (!held.picture) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, held.texture);
    SetLinearClamp();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    // Additive blending can only lighten the frame; the other mode covers it in proportion to
    // alpha.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, g_mosaic.alpha);
    static const float kWhole[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    DrawCentredQuad(static_cast<float>(held.picture->GetWidth(0)), static_cast<float>(held.picture->GetHeight(0)),
                    220.0f, kWhole, nullptr);
}

void DrawSlotPicture() {
    TextureSlot* s = GfxGetTextureSlot(kMosaicSlot);
    // A zero size would divide by zero in the texture coordinates below.
    if (!s || (s->kind != kSlotKindBmp8 && s->kind != kSlotKindExpanded) || !s->pixels || s->width == 0 ||
        s->height == 0)
        return;
    // Both kinds go up as RGBA: the paletted picture through its palette, the expanded
    // one as it stands.
    if (s->texture == -1) GfxUploadTextureSlot(kMosaicSlot);
    // The upload may have produced no texture; drawing is then skipped for this frame and tried
    // again at the next.
    if (s->texture == -1) return;
    const float w = s->width, h = s->height;
    const float u0 = s->sourceX / w, v0 = s->sourceY / h;
    const float u1 = (s->sourceX + s->drawWidth) / w, v1 = (s->sourceY + s->drawHeight) / h;
    const float tex[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
    const float z = g_mosaic.state >= 7 ? 100.0f : 220.0f;

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
    SetLinearClamp();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    // Without destination alpha bits this first pass leaves the frame as it is.
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawCentredQuad(w, h, z, tex, nullptr);
    // The second pass adds the texture times the effect colour. Black adds nothing, so the picture
    // emerges from the frame as the colour steps up.
    glBlendFunc(GL_ONE, GL_ONE);
    float colours[16];
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i < 4; ++i) colours[4 * corner + i] = g_mosaic.colour[i] / 255.0f;
    DrawCentredQuad(w, h, z, tex, colours);
}

}  // namespace

extern "C" {

// ---- perspective floor picture -------------------------------------------------------------

void GfxCreateMode7Floor() {
    if (!g_floor) g_floor = new cMode7SmartPhone();
}

void GfxLoadMode7FloorTexture(const char* path) {
    // A loaded holder keeps its picture; showing another takes a destroy and a new create first.
    if (!g_floor || g_floor->loaded_ || !path) return;
    delete g_floor->picture_;
    g_floor->picture_ = new cPng(false);
    if (g_floor->picture_->Load(path) != 0) {
        delete g_floor->picture_;
        g_floor->picture_ = nullptr;
        return;
    }
    g_floor->texture_ = UploadNewTexture(g_floor->picture_);
    // Set last, so the getters never report a picture whose texture is not there yet.
    g_floor->loaded_ = 1;
}

void GfxDestroyMode7Floor() {
    delete g_floor;
    g_floor = nullptr;
}

const uint8_t* GfxGetMode7FloorPixels() {
    const cPng* p = LoadedFloorPicture();
    return p ? p->GetData(0) : nullptr;
}
int GfxGetMode7FloorWidth() {
    const cPng* p = LoadedFloorPicture();
    return p ? static_cast<int>(p->GetWidth(0)) : 0;
}
int GfxGetMode7FloorHeight() {
    const cPng* p = LoadedFloorPicture();
    return p ? static_cast<int>(p->GetHeight(0)) : 0;
}
int GfxGetMode7FloorTexture() { return LoadedFloorPicture() ? static_cast<int>(g_floor->texture_) : 0; }
int GfxHasMode7Floor() { return g_floor ? 1 : 0; }

// ---- mosaic transition -------------------------------------------------------------------

void GfxSetMosaicEventKey(const uint8_t* key) {
    g_mosaic.eventKey = key ? uint32_t{key[0]} | uint32_t{key[1]} << 8 | uint32_t{key[2]} << 16 | uint32_t{key[3]} << 24
                            : 0;
    // The armed flag is not touched: a running transition keeps counting down, but with state 0 it
    // neither changes nor draws.
    g_mosaic.loadCount = 0;
    g_mosaic.state = 0;
}

void GfxSetMosaicMapNumber(int mapNumber) { g_mosaic.mapNumber = static_cast<uint16_t>(mapNumber); }

void GfxSetMosaicState(int state) { g_mosaic.state = static_cast<uint8_t>(state); }

void GfxLoadMosaicEffect() {
    MosaicState& m = g_mosaic;
    if (m.armed) return;
    // Counted before the lookup, so the first load after a new key is number 1. A load refused
    // while armed is not counted.
    ++m.loadCount;
    const Choice choice = ChoosePicture(m.state, m.eventKey, m.mapNumber, m.loadCount);
    Apply(choice);
    if (choice.picture == kNoPicture) return;

    if (choice.picture == 0) {
        // Picture 0 is read afresh at each load, so the old one has to be freed first.
        m.event.Drop();
        if (cPng* p = GfxLoadPng(kMosaicPng0)) {
            m.event.picture = p;
            m.event.texture = UploadNewTexture(p);
            m.armed = 1;
        }
    } else if (choice.picture == 3) {
        // Picture 3 is kept from one load to the next and only armed again; ending the effect does
        // not drop it.
        if (m.stepFlash.picture) {
            m.armed = 1;
        } else if (cPng* p = GfxLoadPng(kMosaicPng3)) {
            m.stepFlash.picture = p;
            m.stepFlash.texture = UploadNewTexture(p);
            m.armed = 1;
        }
    } else if (GfxSetTextureSlotSource(kMosaicSlot, kMosaicSlotPictures[choice.picture], kSlotKindBmp8) != 0) {
        GfxLoadTextureSlot(kMosaicSlot);
        TextureSlot* s = GfxGetTextureSlot(kMosaicSlot);
        // A picture that fails to load leaves the effect unarmed.
        if (s && s->pixels) {
            // The source rectangle's size is set to the full picture, which the texture
            // coordinates of the draw depend on.
            s->drawWidth = static_cast<int16_t>(s->width);
            s->drawHeight = static_cast<int16_t>(s->height);
            m.armed = 1;
        }
    }

    // Fading and darkening start from white, brightening from black. State 1 draws with alpha only
    // and keeps the old colour.
    if (m.state == 2 || m.state == 4)
        SetColour(255, 255, 255, 255);
    else if (m.state == 3 || (m.state >= 5 && m.state <= 8))
        SetColour(0, 0, 0, 255);
}

void GfxUpdateMosaicEffect() {
    MosaicState& m = g_mosaic;
    if (!m.armed) return;
    const int L = m.framesLeft, T = m.totalFrames;
    // A divisor of 0 or less would make the step meaningless: the effect ends instead.
    if (!StepState(L, T)) {
        GfxEndMosaicEffect();
        return;
    }
    // Counted after the step, so a load with 60 frames gets 60 steps, the last with one frame
    // left.
    if (--m.framesLeft <= 0) GfxEndMosaicEffect();
}

void GfxDrawMosaicEffect() {
    const MosaicState& m = g_mosaic;
    if (!m.armed || m.state < 1 || m.state > 8) return;
    if (m.state == 1)
        DrawHeldPicture(m.stepFlash, true);
    else if (m.state == 2)
        DrawHeldPicture(m.event, false);
    else
        DrawSlotPicture();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // After a draw with a colour array the current GL colour is undefined, so later drawing needs
    // it set again.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GfxReleaseStepFlashPicture() {
    // The state is the only test, so this also drops a picture kept from an earlier load that has
    // already ended.
    if (g_mosaic.state != 1) return;
    g_mosaic.armed = 0;
    g_mosaic.stepFlash.Drop();
}

void GfxEndMosaicEffect() {
    if (!g_mosaic.armed) return;
    GfxReleaseTextureSlot(kMosaicSlot);
    g_mosaic.armed = 0;
    g_mosaic.event.Drop();
}

}  // extern "C"

MosaicView GfxGetMosaicView() {
    const MosaicState& m = g_mosaic;
    MosaicView v{};
    v.armed = m.armed;
    v.state = m.state;
    std::copy(m.colour, m.colour + 4, v.colour);
    v.angle = m.angle, v.scale = m.scale, v.alpha = m.alpha;
    v.framesLeft = m.framesLeft, v.totalFrames = m.totalFrames;
    v.loadCount = m.loadCount, v.holdFrames = m.holdFrames, v.switchFrame = m.switchFrame;
    v.picture = m.picture;
    v.stepFlashHeld = m.stepFlash.picture != nullptr;
    v.eventPictureHeld = m.event.picture != nullptr;
    v.eventKey = m.eventKey;
    return v;
}

void GfxResetMosaicEffect() {
    // Forces the end past its early return, so that slot and event picture are released even when
    // no transition was running.
    g_mosaic.armed = 1;
    GfxEndMosaicEffect();
    g_mosaic.stepFlash.Drop();
    const MosaicState fresh;
    g_mosaic.armed = fresh.armed;
    g_mosaic.state = fresh.state;
    std::copy(fresh.colour, fresh.colour + 4, g_mosaic.colour);
    g_mosaic.angle = g_mosaic.scale = g_mosaic.alpha = 0;
    g_mosaic.framesLeft = g_mosaic.totalFrames = 0;
    g_mosaic.eventKey = 0;
    g_mosaic.mapNumber = 0;
    g_mosaic.loadCount = 0;
    g_mosaic.holdFrames = g_mosaic.switchFrame = 0;
    g_mosaic.picture = kNoPicture;
}
