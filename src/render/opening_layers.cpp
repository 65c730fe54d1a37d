// Opening layers: the snow scene and the sprite layer.
#include "render/opening_layers.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "store/buttons.h"
#include "store/display.h"
#include "machine/memory_map.h"
#include "render/fade_controls.h"
#include "render/picture.h"
#include "render/picture_upload.h"
#include "wram/render.h"

namespace {

// Draws two opening scenes, a sprite layer and a snow scene, each held by one object between its
// create and destroy, and turns taps into presses of the A key. Sprites are collected by add
// calls, sorted and animated by the update, then drawn and discarded by the draw, so one frame
// needs that order. An armour's position and animation frame are fixed when it is added, before
// that frame's update. The snow keeps no list: its update moves layer 0, and the draw places the
// copies around it. A failed picture load stops the drawing but not the updates.
GLuint NewTexture(GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint UploadPicture(const cBaseTexture* picture) {
    const GLuint texture = NewTexture(GL_LINEAR);
    GfxUploadPictureRgba(picture);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

float Width(const cBaseTexture* p) { return static_cast<float>(p->GetWidth(0)); }
float Height(const cBaseTexture* p) { return static_cast<float>(p->GetHeight(0)); }

// ---- opening sprites -------------------------------------------------------------------------

constexpr int kArmours = 3;
constexpr int kFootsteps = 2 * kArmours;
constexpr size_t kSpriteCapacity = 128;

struct Rect {
    float u, v, w, h;
};
// One walk cycle of eight frames within the body picture; some rectangles serve twice.
constexpr Rect kArmourFrames[8] = {
    {0, 0, 96, 96},  {96, 0, 96, 96},  {0, 96, 96, 96}, {0, 192, 96, 96},
    {96, 96, 96, 96}, {0, 96, 96, 96}, {96, 0, 96, 96}, {96, 192, 96, 96},
};
constexpr int kFrameDurations[8] = {5, 5, 3, 3, 5, 5, 3, 3};  // frames shown = duration + 1
constexpr Rect kTiles[4] = {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}, {48, 0, 16, 16}};
struct Path {
    float x0, y0, x1, y1;
};
// Start and end point of each armour's walk: the first goes from y 272 to 248 and is at 260
// halfway.
constexpr Path kPaths[kArmours] = {{186, 272, 186, 248}, {122, 172, 122, 144}, {218, 204, 218, 180}};
// Different starting frames keep the three armours from walking in step.
constexpr int kFirstFrames[kArmours] = {0, 3, 6};
constexpr int kArmourCharacters[kArmours] = {68, 80, 92};
constexpr int kWalkFrames = 32;

struct FootRow {
    float x, y, widthFactor, heightFactor, alpha;
};
// Three key points of a puff under a foot. Stage 0 blends row 0 into row 1 and stage 1 blends row
// 1 into row 2, where alpha reaches 0.
constexpr FootRow kLeftFoot[3] = {{29, 85, 0.3f, 0.3f, 0.5f}, {17, 66, 1.0f, 1.0f, 1.0f}, {7, 73, 2.0f, 1.2f, 0.0f}};
constexpr FootRow kRightFoot[3] = {{56, 85, 0.3f, 0.3f, 0.5f}, {44, 66, 1.0f, 1.0f, 1.0f}, {32, 73, 2.0f, 1.2f, 0.0f}};
// A puff lives 5 + 15 = 20 updates.
constexpr int kStageDurations[2] = {5, 15};


// The layer passes through these once and in this order; the counter starts again at 0 when
// brightening begins.
enum : int { kWalking = 0, kBrightening = 1, kFadeDone = 2 };
constexpr int kBrightLevels = 16;

struct Footstep {
    int32_t kind = -1;  // -1 none, 0 left, 1 right
    int32_t stage = 0;
    int32_t counter = 0;
};

enum Picture { kBody, kTilesPicture, kPuff, kUnderlay, kPictureCount };
constexpr const char* kSpritePictures[kPictureCount] = {
    "Graphic/Opening/armour_suit_op2.png",
    "Graphic/Opening/snow.png",
    "Graphic/Opening/armour_suit_op3.png",
    "Graphic/Opening/armour_suit_op4.png",
};

class cOpeningOamSmartPhone {
public:
    // Reserved up front so that adding sprites in a normal frame does not allocate.
    cOpeningOamSmartPhone() { sprites_.reserve(kSpriteCapacity); }
    virtual ~cOpeningOamSmartPhone() {
        for (GLuint& t : textures_)
            if (t != 0) glDeleteTextures(1, &t);
        for (cPng*& p : pictures_) delete p;
    }

    void Load() {
        // A missing picture ends the load with loaded_ still 0. Those already read stay in the
        // array, and the destructor frees them.
        for (int i = 0; i < kPictureCount; ++i) {
            pictures_[i] = GfxLoadPng(kSpritePictures[i]);
            if (!pictures_[i]) return;
        }
        if (!GfxPictureToRgba(pictures_[kBody], bodyRgba_)) return;
        // Brighten writes into this buffer by index, so it must have its full size before the
        // first call.
        bright_.resize(bodyRgba_.size());
        textures_[kBody] = NewTexture(GL_NEAREST);
        // Level 0 gives the new texture its first content: black, with the picture's own alpha.
        Brighten(0);
        for (int i : {kTilesPicture, kPuff, kUnderlay}) textures_[i] = UploadPicture(pictures_[i]);
        loaded_ = 1;
    }

    // The body picture with its opaque pixels at level n of 16 and the others black.
    void Brighten(int level) {
        // 0.0625 is 1/16, so level 8 turns a byte of 200 into 100 and level 16 restores the
        // original.
        const float factor = static_cast<float>(level) * 0.0625f;
        for (size_t i = 0; i + 3 < bodyRgba_.size(); i += 4) {
            const uint8_t a = bodyRgba_[i + 3];
            // Scaled from the untouched copy, not from the last result, so rounding does not build
            // up. A pixel with alpha below 255 stays black at every level.
            for (int c = 0; c < 3; ++c)
                bright_[i + c] = a == 255 ? static_cast<uint8_t>(static_cast<float>(bodyRgba_[i + c]) * factor) : 0;
            bright_[i + 3] = a;
        }
        glBindTexture(GL_TEXTURE_2D, textures_[kBody]);
        // Rows are tightly packed, so no padding between them may be assumed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(pictures_[kBody]->GetWidth(0)),
                     static_cast<GLsizei>(pictures_[kBody]->GetHeight(0)), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bright_.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    cPng* pictures_[kPictureCount] = {};
    GLuint textures_[kPictureCount] = {};
    uint8_t loaded_ = 0;
    std::vector<uint8_t> bodyRgba_;
    std::vector<uint8_t> bright_;
    std::vector<OpeningSpriteRecord> sprites_;
    int32_t firstSeen_[kArmours] = {-1, -1, -1};
    int32_t frame_[kArmours] = {};
    int32_t frameCounter_[kArmours] = {};
    // Marks armours already listed this frame; cleared again by the draw.
    uint8_t added_[kArmours] = {};
    // Two per armour, at 2 * armour + side: the left foot of armour 1 is entry 2.
    Footstep footsteps_[kFootsteps];
    int32_t fadeState_ = kWalking;
    int32_t fadeCounter_ = 0;
    int32_t level_ = 0;
};

cOpeningOamSmartPhone* g_sprites = nullptr;

int Priority(const OpeningSpriteRecord& r) { return (r.attribute >> 12) & 3; }

// Stable, in place and without allocation (the list holds at most a few dozen records).
void SortSprites(std::vector<OpeningSpriteRecord>& list) {
    // An insertion sort that puts higher priority numbers first, so that they are drawn first and
    // end up underneath; within one priority the lower order comes first. Full ties keep the order
    // in which they were added.
    for (size_t i = 1; i < list.size(); ++i) {
        // A copy, because the shifting below overwrites this place in the list.
        const OpeningSpriteRecord r = list[i];
        size_t j = i;
        while (j > 0) {
            const OpeningSpriteRecord& p = list[j - 1];
            const bool before = Priority(r) > Priority(p) || (Priority(r) == Priority(p) && r.order < p.order);
            if (!before) break;
            list[j] = p;
            --j;
        }
        list[j] = r;
    }
}

void DrawArmour(const cOpeningOamSmartPhone& o, const OpeningSpriteRecord& r) {
    const float W = Width(o.pictures_[kBody]), H = Height(o.pictures_[kBody]);
    // Drawn before the body so that it lies beneath. It starts 16 rows lower both on screen and in
    // the texture, which keeps it lined up with the body.
    GfxDrawTexturedQuad(static_cast<int>(o.textures_[kUnderlay]), r.x + 15, r.y + 1, 64, 96, 96, r.u / W,
                        (r.v + 16) / H, r.width / W, r.height / H, 1.0f);
    GfxDrawTexturedQuad(static_cast<int>(o.textures_[kBody]), r.x + 15, r.y - 15, 64, 96, 96, r.u / W, r.v / H,
                        r.width / W, r.height / H, 1.0f);
    const float pw = Width(o.pictures_[kPuff]), ph = Height(o.pictures_[kPuff]);
    for (int side = 0; side < 2; ++side) {
        const Footstep& f = o.footsteps_[2 * r.kind + side];
        if (f.kind < 0) continue;
        const FootRow* rows = side == 0 ? kLeftFoot : kRightFoot;
        // How far the puff is through its stage. With counter 2 of 5, t is 0.4 and the left foot's
        // x is 29 + (17 - 29) * 0.4 = 24.2.
        const float t = static_cast<float>(f.counter) / static_cast<float>(kStageDurations[f.stage]);
        const FootRow& a = rows[f.stage];
        const FootRow& b = rows[f.stage + 1];
        const float px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
        const float wf = a.widthFactor + (b.widthFactor - a.widthFactor) * t;
        const float hf = a.heightFactor + (b.heightFactor - a.heightFactor) * t;
        const float alpha = a.alpha + (b.alpha - a.alpha) * t;
        // The right foot uses the same picture mirrored: u starts at 1 and runs backwards.
        GfxDrawTexturedQuad(static_cast<int>(o.textures_[kPuff]), r.x + px + 15, r.y + py - 15, 64, pw * wf, ph * hf,
                            side == 0 ? 0.0f : 1.0f, 0.0f, side == 0 ? 1.0f : -1.0f, 1.0f, alpha);
    }
}

void DrawTile(const cOpeningOamSmartPhone& o, const OpeningSpriteRecord& r) {
    const float tw = Width(o.pictures_[kTilesPicture]), th = Height(o.pictures_[kTilesPicture]);
    const bool hflip = (r.attribute & 0x4000) != 0, vflip = (r.attribute & 0x8000) != 0;
    // A flipped tile starts at its far edge with a negative width: the one at u 16 begins at 32
    // and runs back to 16.
    const float u = (r.u + (hflip ? r.width : 0)) / tw, du = (hflip ? -r.width : r.width) / tw;
    const float v = (r.v + (vflip ? r.height : 0)) / th, dv = (vflip ? -r.height : r.height) / th;
    GfxDrawTexturedQuad(static_cast<int>(o.textures_[kTilesPicture]), r.x, r.y, 128, 12.8f, 12.8f, u, v, du, dv, 0.8f);
}

// ---- snow scene ---------------------------------------------------------------------------

constexpr int kSnowLayers = 6;
enum SnowPicture { kSnow00, kSnow01, kTown, kSnowPictureCount };
constexpr const char* kSnowPictures[kSnowPictureCount] = {
    "Graphic/Opening/Demo_Opning_Snow_00.png",
    "Graphic/Opening/Demo_Opning_Snow_01.png",
    "Graphic/Opening/Demo_Opening_Town.png",
};
constexpr uint32_t kTownScroll = 0x0400001A;  // the game's background 2 vertical scroll

struct SnowLayer {
    int32_t layer, picture, counter;
    float x, y, depth, alpha;
};
// Offsets of the copies 1..3 from layer 0: together they tile the screen as it moves.
constexpr float kCopyOffsets[4][2] = {{0, 0}, {0, -319}, {-479, 0}, {-479, -319}};

class cOpeningSnowSmartPhone {
public:
    virtual ~cOpeningSnowSmartPhone() {
        for (GLuint& t : textures_)
            if (t != 0) glDeleteTextures(1, &t);
        for (cPng*& p : pictures_) delete p;
    }
    void Load() {
        for (int i = 0; i < kSnowPictureCount; ++i) {
            pictures_[i] = GfxLoadPng(kSnowPictures[i]);
            if (!pictures_[i]) return;
        }
        // One texture for each layer, not each picture: the layers that share a snow picture
        // upload it separately.
        for (int l = 0; l < kSnowLayers; ++l) textures_[l] = UploadPicture(pictures_[layers_[l].picture]);
        loaded_ = 1;
    }
    cPng* pictures_[kSnowPictureCount] = {};
    GLuint textures_[kSnowLayers] = {};
    uint8_t loaded_ = 0;
    // Each layer number must equal its index, as textures are looked up by that number.
    SnowLayer layers_[kSnowLayers] = {
        {0, kSnow01, 0, 0, 0, 0.1f, 1.0f}, {1, kSnow01, 0, 0, 0, 0.2f, 1.0f}, {2, kSnow01, 0, 0, 0, 0.3f, 1.0f},
        {3, kSnow01, 0, 0, 0, 0.4f, 1.0f}, {4, kSnow00, 0, 0, -16, 0.5f, 1.0f}, {5, kTown, 0, 0, 0, 0.6f, 1.0f},
    };
};

cOpeningSnowSmartPhone* g_snow = nullptr;

bool SnowReady() {
    // Besides the test, this sets the GL state that the snow draws rely on, so each of them calls
    // it first.
    if (!g_snow || !g_snow->loaded_) return false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    return true;
}

void DrawSnowLayer(const SnowLayer& l, float w, float h) {
    GfxDrawTexturedQuad(static_cast<int>(g_snow->textures_[l.layer]), l.x, l.y, l.depth, w, h, 0, 0, 1, 1, l.alpha);
}

// ---- tap switch and the opening flag -------------------------------------------------------

struct TapSwitch {
    uint8_t enabled = 0;
    int32_t previous = 0;
};
TapSwitch g_tap;
uint8_t g_openingFromTitle = 0;

constexpr uint16_t kKeyA = 0x0001;

// A cleared bit in the key register means pressed, and the other keys keep their bits.
void PressA() { EmuMapWrite16(kKeyInputAddress, EmuMapRead16(kKeyInputAddress) & ~kKeyA); }

}  // namespace

extern "C" {

// ---- opening sprites -------------------------------------------------------------------------

void GfxCreateOpeningSprites() {
    if (g_sprites) return;
    g_sprites = new cOpeningOamSmartPhone();
    g_sprites->Load();
}

void GfxAddOpeningSprite(int position, int attribute, int order, int character) {
    if (!g_sprites) return;
    cOpeningOamSmartPhone& o = *g_sprites;
    OpeningSpriteRecord r{};
    r.order = order & 0xFFFF;
    r.attribute = static_cast<uint16_t>(attribute);
    const int index = attribute & 0x1FF;
    if (index >= 134 && index <= 137) {
        // Tiles 134 to 137 become kinds 3 to 6. Kinds 0 to 2 are armours, which is how the draw
        // tells them apart.
        r.kind = index - 131;
        const uint16_t mirror = EmuMapRead16(wram::kOpeningTileMirrorBits.address + (static_cast<uint32_t>(r.order) >> 8));
        // The low byte is x and the next one y, both doubled: position 0x2010 gives x 32 and y 64.
        r.x = static_cast<float>(2 * (position & 0xFF));
        if ((mirror >> (r.order & 7)) & 1) r.x = -r.x;
        r.y = static_cast<float>(2 * ((position >> 8) & 0xFF));
        const Rect& t = kTiles[index - 134];
        r.u = t.u, r.v = t.v, r.width = t.w, r.height = t.h;
    } else {
        int armour = -1;
        for (int a = 0; a < kArmours; ++a)
            if (character == kArmourCharacters[a]) armour = a;
        // Any other character is ignored, as is a second sprite of an armour already added this
        // frame.
        if (armour < 0 || o.added_[armour]) return;
        o.added_[armour] = 1;
        // Only the first appearance sets the starting frame; later ones must not restart the walk.
        if (o.firstSeen_[armour] == -1) {
            o.firstSeen_[armour] = 0;
            o.frame_[armour] = kFirstFrames[armour];
        }
        const Path& p = kPaths[armour];
        // Stays 1 once the walk is over, which holds the armour at its end point while it
        // brightens.
        float t = 1.0f;
        if (o.fadeState_ == kWalking && o.fadeCounter_ < kWalkFrames)
            t = static_cast<float>(o.fadeCounter_) / static_cast<float>(kWalkFrames);
        r.kind = armour;
        r.x = p.x0 + (p.x1 - p.x0) * t;
        r.y = p.y0 + (p.y1 - p.y0) * t;
        const Rect& f = kArmourFrames[o.frame_[armour]];
        r.u = f.u, r.v = f.v, r.width = f.w, r.height = f.h;
    }
    o.sprites_.push_back(r);
}

void GfxUpdateOpeningSprites() {
    if (!g_sprites) return;
    cOpeningOamSmartPhone& o = *g_sprites;
    SortSprites(o.sprites_);
    for (int a = 0; a < kArmours; ++a) {
        if (++o.frameCounter_[a] <= kFrameDurations[o.frame_[a]]) continue;
        o.frameCounter_[a] = 0;
        o.frame_[a] = (o.frame_[a] + 1) % 8;
        // Frame 0 starts the left foot's puff and frame 4 the right one's. A full cycle takes 40
        // updates and a puff 20, so it is gone before the same foot comes round again.
        if (o.frame_[a] == 0 || o.frame_[a] == 4) {
            const int side = o.frame_[a] == 0 ? 0 : 1;
            o.footsteps_[2 * a + side] = {side, 0, 0};
        }
    }
    for (Footstep& f : o.footsteps_) {
        if (f.kind < 0) continue;
        if (++f.counter < kStageDurations[f.stage]) continue;
        f.counter = 0;
        // After stage 1 the entry goes back to kind -1. This also keeps the row and duration
        // lookups within their tables.
        if (++f.stage > 1) f = Footstep{};
    }
    if (o.fadeState_ == kWalking) {
        if (++o.fadeCounter_ > kWalkFrames) {
            o.fadeState_ = kBrightening;
            o.fadeCounter_ = 0;
        }
    } else if (o.fadeState_ == kBrightening) {
        // Nine updates for each level, so the 16 levels take 144.
        if (++o.fadeCounter_ > 8) {
            o.fadeCounter_ = 0;
            ++o.level_;
            // Without loaded pictures there is no texture to refill, yet the level still advances
            // and the fade completes.
            if (o.loaded_) o.Brighten(o.level_);
            if (o.level_ >= kBrightLevels) o.fadeState_ = kFadeDone;
        }
    }
}

void GfxDrawOpeningSprites() {
    if (!g_sprites) return;
    cOpeningOamSmartPhone& o = *g_sprites;
    if (o.loaded_) {
        // Without the depth test the sorted order of the list alone decides what lies on top.
        glDisable(GL_DEPTH_TEST);
        for (const OpeningSpriteRecord& r : o.sprites_) {
            if (r.kind < kArmours)
                DrawArmour(o, r);
            else
                DrawTile(o, r);
        }
        glEnable(GL_DEPTH_TEST);
    }
    // Emptied whether or not anything was drawn, so that a layer whose pictures never
    // loaded does not collect the game's sprites frame after frame.
    o.sprites_.clear();
    for (uint8_t& added : o.added_) added = 0;
}

void GfxDestroyOpeningSprites() {
    delete g_sprites;
    g_sprites = nullptr;
}

// ---- snow scene ---------------------------------------------------------------------------

void GfxCreateOpeningSnow() {
    if (g_snow) return;
    g_snow = new cOpeningSnowSmartPhone();
    g_snow->Load();
}

void GfxUpdateOpeningSnow() {
    if (!g_snow) return;
    for (SnowLayer& l : g_snow->layers_) {
        ++l.counter;
        if (l.layer != 4 && l.counter >= 60) l.counter = 0;
    }
    SnowLayer& first = g_snow->layers_[0];
    const float c = static_cast<float>(first.counter);
    // One pass of 480 by 320 points takes 60 updates: counter 15 gives x 120 and y 80. Truncating
    // keeps the layer on whole points.
    first.x = std::trunc(c / 60.0f * 480.0f);
    first.y = std::trunc(c / 60.0f * 320.0f);
    // Rises from 0.3 to 0.6 at counter 30 and falls back towards 0.3, so the wrap to 0 causes no
    // jump in brightness.
    first.alpha = first.counter < 30 ? 0.3f + 0.3f * c / 30.0f : 0.6f - 0.3f * (c - 30.0f) / 30.0f;
    for (int l = 1; l <= 3; ++l) g_snow->layers_[l].alpha = first.alpha;
}

void GfxDrawOpeningTown() {
    if (!SnowReady()) return;
    const cPng* town = g_snow->pictures_[kTown];
    // Read at each draw, so the town follows the game's own scrolling. A scroll of 32 shows the
    // picture from its top, and 96 starts a quarter of the way down.
    const float V = static_cast<float>(EmuMapRead16(kTownScroll));
    const SnowLayer& l = g_snow->layers_[5];
    GfxDrawTexturedQuad(static_cast<int>(g_snow->textures_[5]), 0, 0, l.depth, Width(town), 96, 0, (V - 32) / 256, 1,
                        96 / Height(town), 1.0f);
}

void GfxDrawOpeningSnowBack() {
    if (!SnowReady()) return;
    const cPng* p = g_snow->pictures_[kSnow00];
    const SnowLayer& l = g_snow->layers_[4];
    GfxDrawTexturedQuad(static_cast<int>(g_snow->textures_[4]), 0, -16, l.depth, Width(p) / 2, Height(p) / 2, 0, 0, 1,
                        1, 1.0f);
}

void GfxDrawOpeningSnowFront() {
    if (!SnowReady()) return;
    const cPng* p = g_snow->pictures_[kSnow01];
    SnowLayer* layers = g_snow->layers_;
    for (int l = 0; l < 4; ++l) {
        if (l > 0) {
            // Copies are placed here and not in the update, from layer 0's current position: at x
            // 120, y 80 the third lies at -359, -239.
            layers[l].x = layers[0].x + kCopyOffsets[l][0];
            layers[l].y = layers[0].y + kCopyOffsets[l][1];
        }
        DrawSnowLayer(layers[l], Width(p) / 2, Height(p) / 2);
    }
}

void GfxDestroyOpeningSnow() {
    delete g_snow;
    g_snow = nullptr;
}

// ---- tap switch and the opening flag -------------------------------------------------------

void GfxEnableTapToAdvance() {
    g_tap.enabled = 1;
    // Forgets the last touch state, so that a finger already down before this call does not count
    // as a tap.
    g_tap.previous = 0;
}

void GfxDisableTapToAdvance() { g_tap.enabled = 0; }

void GfxApplyTapToAdvance() {
    if (!g_tap.enabled) return;
    int x = 0, y = 0;
    const int state = AppGetTouchRelease(0, &x, &y);
    const bool wasDown = g_tap.previous == kAppTouchStateDown || g_tap.previous == kAppTouchStateMove;
    // A release counts when it is reported directly, or when a touch that was down or moving is
    // simply gone at the next call.
    if ((state & kAppTouchStateUp) != 0 || (wasDown && state == kAppTouchStateNone)) PressA();
    const ButtonState* buttons = AppGetButtonState();
    if (buttons && (buttons->released & 1) != 0) {
        PressA();
        AppSetKeyInputMode(1);
    }
    // Stored on every call while enabled, because the next one compares against it.
    g_tap.previous = state;
}

void GfxSetOpeningFromTitle() { g_openingFromTitle = 1; }
void GfxClearOpeningFromTitle() { g_openingFromTitle = 0; }
int GfxIsOpeningFromTitle() { return g_openingFromTitle; }

}  // extern "C"

OpeningSpritesView GfxGetOpeningSpritesView() {
    OpeningSpritesView v{};
    if (!g_sprites) return v;
    const cOpeningOamSmartPhone& o = *g_sprites;
    v.exists = true;
    v.loaded = o.loaded_ != 0;
    v.recordCount = static_cast<int>(o.sprites_.size());
    // Points into the live list, so the view is good only until the next add, update, draw or
    // destroy.
    v.records = o.sprites_.data();
    for (int a = 0; a < kArmours; ++a) {
        v.frame[a] = o.frame_[a];
        v.frameCounter[a] = o.frameCounter_[a];
    }
    for (int f = 0; f < kFootsteps; ++f) {
        v.footstepKind[f] = o.footsteps_[f].kind;
        v.footstepStage[f] = o.footsteps_[f].stage;
        v.footstepCounter[f] = o.footsteps_[f].counter;
    }
    v.fadeState = o.fadeState_;
    v.fadeCounter = o.fadeCounter_;
    v.level = o.level_;
    v.bodyTexture = static_cast<int>(o.textures_[kBody]);
    return v;
}

bool GfxGetOpeningSnowLayer(int layer, OpeningSnowLayerView* out) {
    if (!g_snow || layer < 0 || layer >= kSnowLayers || !out) return false;
    const SnowLayer& l = g_snow->layers_[layer];
    *out = {l.counter, l.x, l.y, l.depth, l.alpha};
    return true;
}
