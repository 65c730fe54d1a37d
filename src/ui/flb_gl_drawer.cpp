/*
 * Turns queued layout commands into quads, draws them with OpenGL and keeps the textures they use.
 * Flush passes each command to Apply, which takes records from the shared pool through GetOrCreate
 * or gives them back. Render then walks the drawer's list, by id or by depth path, and DrawQuad
 * derives each quad's z and depth state from the mask level reached so far. The pool, the id
 * counter and the root mask level are common to all drawers, so UiPrimitivePoolInit has to run
 * before the first Flush, and a change shows only once Flush has run before Render.
 */
#include "ui/flb_gl_drawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "store/display.h"
#include "store/run_state.h"
#include "render/gl_palette.h"
#include "ui/mes_mgr.h"

namespace {

// The pool: its records and the free list, taken from and returned to its end.
std::unique_ptr<UiPrimitive[]> g_pool;
// Points into g_pool, so it has to be emptied whenever the pool is freed.
std::vector<UiPrimitive*> g_free;

// The root of every render's mask levels; reset once a host frame.
UiMaskLevel g_rootLevel;

// Ids of every drawer's primitives.
int32_t g_nextPrimitiveId = 0;

// Four (u, v) pairs in triangle-strip order, matching the vertex order Apply gives the positions.
constexpr float kDefaultUv[8] = {0, 0, 1, 0, 0, 1, 1, 1};

// Clip shapes and their content are drawn at z = 255 - a step counter, which runs up
// one for each mask level a render enters; past 254 levels the depths would leave the
// 0 to 255 range of the projection and the quads would vanish. Deeper levels share the
// last depth instead.
constexpr int32_t kDeepestStep = 254;

// Step 2 gives z 253 and step 254 gives 1; step 300 is held at 254 and also gives 1.
float StepZ(int32_t step) { return 255.0f - static_cast<float>(std::min(step, kDeepestStep)); }

int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

// A handle is the pool index plus 1, which leaves 0 free for "none": 1 is the first record, 4096
// the last. Only the range is checked, not who holds the record, so RemovePrimitiveRef compares
// the result with its own list.
UiPrimitive* FromHandle(uint32_t handle) {
    if (!g_pool || handle == 0 || handle > static_cast<uint32_t>(kUiPrimitivePoolSize)) return nullptr;
    return &g_pool[handle - 1];
}

uint32_t HandleOf(const UiPrimitive* primitive) { return static_cast<uint32_t>(primitive - g_pool.get()) + 1; }

void ReturnToPool(UiPrimitive* primitive) {
    // During the quit path the pool may be going away: leave it alone.
    if (AppRunningFlag == 0 || !g_pool) return;
    // Reset comes before the push because GetOrCreate relies on free records being in their
    // default state and sets only id, texture coordinates, texture and live itself.
    primitive->Reset();
    g_free.push_back(primitive);
}

// Null when no manager is registered, when it is of another class, or when the slot is out of
// range or free. The cast from void* holds because xpFlbTexManager stores xpTexture pointers in
// its slots.
XP::xpTexture* TextureOfSlot(int32_t slot) {
    auto* manager = dynamic_cast<xpFlbTexManager*>(CFlbTexManager::Instance());
    return manager ? static_cast<XP::xpTexture*>(manager->GetTexture(slot)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------- primitives

void UiPrimitive::Reset() {
    // The id is left as it was; GetOrCreate writes a new one when the record is taken again.
    std::memset(sortKey, 0, sizeof sortKey);
    colour = 0xFFFFFFFF;
    live = 0;
    depthTest = 0;
    mask = nullptr;
    depthValue = 0;
    previous = nullptr;
    kind = kUiPrimitiveQuad;
    std::memset(rect, 0, sizeof rect);
    for (int i = 0; i < 4; ++i) {
        quad.SetPosition(i, 0, 0, 0);
        quad.SetTexCoord(i, kDefaultUv[2 * i], kDefaultUv[2 * i + 1]);
        quad.SetColour(i, 0xFFFFFFFF);
    }
    quad.SetBlendMode(1);
    quad.SetTexture(nullptr);
}

// Has to run after each change of colour or mask, since the vertex alpha depends on both. The
// queued word 0x332211FF (alpha FF, red 11, green 22, blue 33) becomes 0xFF332211, or 0x00332211
// for a clip shape.
void UiPrimitive::RecomputeColours() {
    // The queued word holds alpha in its lowest byte: turned into red, green, blue, alpha.
    // Clip shapes and dead primitives get alpha 0.
    const uint32_t word = live != 0 && mask == nullptr ? (colour >> 8) | (colour << 24) : colour >> 8;
    for (int i = 0; i < 4; ++i) quad.SetColour(i, word);
}

extern "C" {

void UiPrimitivePoolInit() {
    if (g_pool) return;
    g_pool = std::make_unique<UiPrimitive[]>(kUiPrimitivePoolSize);
    g_free.clear();
    // Room for the whole pool, so returning a primitive never reallocates.
    g_free.reserve(kUiPrimitivePoolSize);
    // Taken from the end: the first record goes first.
    for (int i = kUiPrimitivePoolSize - 1; i >= 0; --i) {
        // Allocated before Reset, which writes vertices 0 to 3.
        g_pool[i].quad.Allocate(4);
        g_pool[i].Reset();
        g_free.push_back(&g_pool[i]);
    }
}

void UiPrimitivePoolFree() {
    g_free.clear();
    g_free.shrink_to_fit();
    g_pool.reset();
}

int UiPrimitivePoolAvailable() { return g_pool ? static_cast<int>(g_free.size()) : 0; }

// The null previous pointer marks the root: DrawQuad reads it as "no clip shape entered yet".
void UiResetMaskDepth() {
    g_rootLevel.depthValue = 0;
    g_rootLevel.previous = nullptr;
}
}

// ---------------------------------------------------------------------------- drawer

xpFlbDrawer::xpFlbDrawer(int capacity) {
    list_.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    order_.reserve(list_.capacity());
    queue_.reserve(128);
}

xpFlbDrawer::~xpFlbDrawer() {
    for (UiPrimitive* primitive : list_) ReturnToPool(primitive);
    list_.clear();
}

// The index of the first primitive whose id is not below the given one, which is also where a new
// one must be inserted to keep list_ sorted. With ids 3, 7, 9, asking for 7 gives 1, 8 gives 2 and
// 10 gives 3, the list size.
size_t xpFlbDrawer::LowerBound(int32_t id) const {
    auto it = std::lower_bound(list_.begin(), list_.end(), id,
                               [](const UiPrimitive* p, int32_t value) { return p->id < value; });
    return static_cast<size_t>(it - list_.begin());
}

UiPrimitive* xpFlbDrawer::Find(int32_t id) const {
    size_t at = LowerBound(id);
    return at < list_.size() && list_[at]->id == id ? list_[at] : nullptr;
}

// The texture slot counts only when the primitive is created; an existing one keeps its texture.
// Returns null when the id is new and the pool is empty, so callers must check.
UiPrimitive* xpFlbDrawer::GetOrCreate(int32_t id, int32_t textureSlot) {
    size_t at = LowerBound(id);
    if (at < list_.size() && list_[at]->id == id) return list_[at];
    if (g_free.empty()) return nullptr;
    UiPrimitive* primitive = g_free.back();
    g_free.pop_back();
    primitive->id = id;
    for (int i = 0; i < 4; ++i) primitive->quad.SetTexCoord(i, kDefaultUv[2 * i], kDefaultUv[2 * i + 1]);
    if (textureSlot >= 0) primitive->quad.SetTexture(TextureOfSlot(textureSlot));
    primitive->live = 1;
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(at), primitive);
    return primitive;
}

int32_t xpFlbDrawer::NewPrimitiveId(int32_t, const float*) { return g_nextPrimitiveId++; }

void xpFlbDrawer::RemovePrimitive(int32_t id) {
    if (id == -1) return;
    size_t at = LowerBound(id);
    if (at >= list_.size() || list_[at]->id != id) return;
    UiPrimitive* primitive = list_[at];
    // Taken out of the list before it goes back to the pool, because another drawer may pick the
    // record up next.
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(at));
    ReturnToPool(primitive);
}

uint32_t xpFlbDrawer::AddRectPrimitive(const int16_t depthPath[8]) {
    // Draws its id from the same counter as NewPrimitiveId, so mask levels and quads never share
    // an id by way of this counter.
    UiPrimitive* primitive = GetOrCreate(g_nextPrimitiveId++, -1);
    if (primitive == nullptr) return 0;
    primitive->kind = kUiPrimitiveMaskLevel;
    std::memcpy(primitive->sortKey, depthPath, sizeof primitive->sortKey);
    // Only a starting value: DrawQuad overwrites it with the render's step counter when the level
    // is entered.
    primitive->depthValue = 1;
    return HandleOf(primitive);
}

void xpFlbDrawer::RemovePrimitiveRef(uint32_t handle) {
    if (UiPrimitive* primitive = FromHandle(handle)) {
        // Only one of this drawer's primitives.
        if (Find(primitive->id) == primitive) RemovePrimitive(primitive->id);
    }
}

void xpFlbDrawer::SetPrimitiveTexture(int32_t id, int32_t textureSlot) {
    UiPrimitive* primitive = GetOrCreate(id, textureSlot);
    // Needed even after GetOrCreate, which sets no texture on a primitive that already exists.
    // Slot -1 leads to a null texture here.
    if (primitive != nullptr) primitive->quad.SetTexture(TextureOfSlot(textureSlot));
}

void xpFlbDrawer::DrawTexts() {
    for (UiPrimitive* primitive : list_) {
        if (primitive->kind == kUiPrimitiveMessage) UiMesDraw(primitive->rect[0]);
    }
}

void xpFlbDrawer::Flush() {
    // Order matters: a later command overrides an earlier one for the same primitive, and one that
    // follows a hide takes a fresh record from the pool.
    for (const FlbDrawCommand& command : queue_) Apply(command);
    ClearQueue();
}

void xpFlbDrawer::Apply(const FlbDrawCommand& c) {
    // Visibility is membership in list_: hiding returns the record to the pool and loses its
    // state, so corners, colour and the rest must be queued again after showing.
    if (c.code == FlbDrawCommand::kVisible) {
        if (c.visible != 0) {
            GetOrCreate(c.primitive, c.textureSlot);
        } else {
            RemovePrimitive(c.primitive);
        }
        return;
    }
    UiPrimitive* p = GetOrCreate(c.primitive, c.textureSlot);
    if (p == nullptr) return;  // the pool is empty: the command is dropped
    switch (c.code) {
    case FlbDrawCommand::kCorners: {
        // Corners in drawing order; vertices in triangle-strip order.
        static constexpr int kCorner[4] = {0, 1, 3, 2};
        // Vertex 2 takes corner 3, that is corners[6] and corners[7]. The z of 0 is provisional;
        // DrawQuad sets the real one at each render.
        for (int v = 0; v < 4; ++v) p->quad.SetPosition(v, c.corners[2 * kCorner[v]], c.corners[2 * kCorner[v] + 1], 0);
        p->kind = kUiPrimitiveQuad;
        break;
    }
    case FlbDrawCommand::kColour:
        p->colour = c.colour.colour;
        p->RecomputeColours();
        break;
    case FlbDrawCommand::kClipHandle:
        // Handle 0 gives null and turns a clip shape back into an ordinary quad, whose alpha the
        // recompute then restores.
        p->mask = FromHandle(c.clipHandle);
        p->RecomputeColours();
        break;
    case FlbDrawCommand::kClipped: p->depthTest = c.clipped; break;
    // Values other than 0, 1, 8 and 9 leave the quad's blend mode unchanged.
    case FlbDrawCommand::kBlend:
        if (c.blend == 0 || c.blend == 1) p->quad.SetBlendMode(1);
        if (c.blend == 8) p->quad.SetBlendMode(2);
        if (c.blend == 9) p->quad.SetBlendMode(3);
        break;
    case FlbDrawCommand::kDepthPath: std::memcpy(p->sortKey, c.depthPath, sizeof p->sortKey); break;
    case FlbDrawCommand::kText:
        p->kind = kUiPrimitiveMessage;
        p->rect[0] = c.text.message;
        p->rect[1] = c.text.x;
        p->rect[2] = c.text.y;
        p->rect[3] = c.text.one;
        break;
    case FlbDrawCommand::kScissor:
        p->kind = kUiPrimitiveScissor;
        // Corners 0 and 2 are opposite ends of the box. Both ends are rounded before subtracting,
        // so boxes that share an edge still meet: x from 10.4 to 20.6 gives left 10 and width 21 -
        // 10 = 11. The size turns negative when corner 2 lies left of or above corner 0, which
        // Render handles.
        p->rect[0] = RoundHalfAway(c.corners[0]);
        p->rect[1] = RoundHalfAway(c.corners[1]);
        p->rect[2] = RoundHalfAway(c.corners[4]) - RoundHalfAway(c.corners[0]);
        p->rect[3] = RoundHalfAway(c.corners[5]) - RoundHalfAway(c.corners[1]);
        break;
    default: break;
    }
}

void xpFlbDrawer::Render() {
    // Clip shapes are drawn with alpha 0, and an alpha test could discard their fragments before
    // they reach the depth buffer.
    glDisable(GL_ALPHA_TEST);
    // A render leaves the scissor test on and the depth buffer holding its clip shapes;
    // the next screen's render must not be clipped by that box or pass the depth test
    // inside those shapes, so each render starts unclipped and, when it has clip shapes
    // of its own, with a clear depth buffer.
    glDisable(GL_SCISSOR_TEST);
    const bool masks = std::any_of(list_.begin(), list_.end(),
                                   [](const UiPrimitive* p) { return p->kind == kUiPrimitiveMaskLevel; });
    if (clearDepth != 0 || masks) {
        // glClear obeys the depth mask, which DrawQuad may have left at GL_FALSE.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    current_ = &g_rootLevel;
    // With the root at 0 the first clip level gets step 2; each further level entered takes the
    // next step.
    counter_ = g_rootLevel.depthValue + 2;

    const std::vector<UiPrimitive*>* order = &list_;
    // Sorts a copy, because LowerBound needs list_ itself to stay in id order. Without depthSort,
    // primitives are drawn in ascending id order.
    if (depthSort != 0) {
        // Ascending sort keys; equal keys keep their id order.
        order_.assign(list_.begin(), list_.end());
        std::sort(order_.begin(), order_.end(), [](const UiPrimitive* a, const UiPrimitive* b) {
            // Compares the paths from the root down, so the first differing depth decides: 1, 2, 9
            // comes before 1, 3, 0. The id settles ties because std::sort is not stable.
            for (int i = 0; i < 8; ++i) {
                if (a->sortKey[i] != b->sortKey[i]) return a->sortKey[i] < b->sortKey[i];
            }
            return a->id < b->id;
        });
        order = &order_;
    }

    int x0 = 0, y0 = 0, w = 0, h = 0;
    for (UiPrimitive* p : *order) {
        switch (p->kind) {
        case kUiPrimitiveQuad: DrawQuad(*p); break;
        case kUiPrimitiveMessage: UiMesDrawAt(p->rect[0], p->rect[1], p->rect[2], p->rect[3]); break;
        case kUiPrimitiveScissor: {
            AppGetViewport(&x0, &y0, &w, &h);
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects a negative size with an error and would keep the previous box. The
            // box set here holds for whatever is drawn after it, until the next scissor primitive.
            if (p->rect[2] < 0 || p->rect[3] < 0) {
                glScissor(x0, y0, 0, 0);  // a box turned inside out clips everything
                break;
            }
            const float fw = static_cast<float>(w), fh = static_cast<float>(h);
            // Scales from the 480 x 320 virtual screen to the viewport. In a 960 x 640 viewport, a
            // box at (10, 20) of 100 x 50 becomes 200 wide and 100 high, with its left edge at x0
            // + 20.
            const int boxW = static_cast<int>(std::ceil(static_cast<float>(p->rect[2]) * fw / 480.0f));
            const int boxH = static_cast<int>(std::ceil(static_cast<float>(p->rect[3]) * fh / 320.0f));
            const int boxX = x0 + static_cast<int>(std::ceil(static_cast<float>(p->rect[0]) * fw / 480.0f));
            // OpenGL counts y from the bottom, so the top edge is flipped and the height taken
            // off: 640 - 40 - 100 = 500, plus y0.
            const int boxY = static_cast<int>(std::ceil(fh - static_cast<float>(p->rect[1]) * fh / 320.0f)) - boxH + y0;
            glScissor(boxX, boxY, boxW, boxH);
            break;
        }
        // Mask levels draw nothing themselves; they take effect through the quads whose mask
        // points at them.
        default: break;
        }
    }
}

// A quad with a mask is a clip shape that writes its depth; one without is content, which may be
// tested against those depths. Since current_ and counter_ carry over from quad to quad, the
// result depends on drawing order: a clip shape must come before the content it clips.
void xpFlbDrawer::DrawQuad(UiPrimitive& p) {
    if (p.live == 0) return;
    float z;
    if (p.mask != nullptr) {
        // Successive shapes with the same mask share one level and depth, so together they form
        // one clip area. Coming back to a mask after another was entered starts it afresh with a
        // new step.
        if (p.mask != current_) {
            p.mask->previous = current_;
            p.mask->depthValue = counter_;
            ++counter_;
            current_ = p.mask;
        }
        if (current_->previous == nullptr) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            // The shape writes its depth whatever is stored there already.
            glDepthFunc(GL_ALWAYS);
        }
        z = StepZ(current_->depthValue);
    } else {
        // Puts content 0.1 from the depth of the current clip shape: after a first shape at step 2
        // (z 253) the counter is 3, so content gets 252 + 1.1 = 253.1.
        z = StepZ(counter_) + 1.1f;
        // Clipping needs both the clipped flag and a level entered in this render. Depth writes
        // are off so that content leaves the shape's depths intact for the content that follows.
        if (p.depthTest != 0 && current_->previous != nullptr) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_GEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    for (int v = 0; v < 4; ++v) {
        const float* at = p.quad.GetPosition(v);
        p.quad.SetPosition(v, at[0], at[1], z);
    }
    p.quad.Draw();
}

// ---------------------------------------------------------------------------- textures

xpFlbTexManager::xpFlbTexManager() = default;

// The slots own their textures, which are deleted here whatever their use counts.
xpFlbTexManager::~xpFlbTexManager() {
    for (Slot& slot : slots_) {
        delete slot.texture;
        slot.texture = nullptr;
    }
}

int32_t xpFlbTexManager::AcquireTexture(const FlbTextureDesc& desc, const uint8_t key[20], int fromFile) {
    if (key == nullptr) return -1;
    // All slots are searched for the key before a free one is chosen; otherwise a free slot ahead
    // of the match would lead to a second copy of the same picture.
    for (int i = 0; i < kSlots; ++i) {
        // Free slots hold zero keys, which are no picture's.
        if (slots_[i].texture != nullptr && std::memcmp(slots_[i].key, key, 20) == 0) {
            ++slots_[i].uses;
            return i;
        }
    }
    int free = -1;
    for (int i = 0; i < kSlots && free < 0; ++i) {
        if (slots_[i].texture == nullptr) free = i;
    }
    if (free < 0) return -1;

    // The bytes must cover the picture at its format before anything is read.
    const uint64_t w = desc.width, h = desc.height;
    const uint8_t* upload = desc.pixels;
    bool swap = fromFile != 0;
    // Declared outside the switch because upload points into it until the Upload call.
    std::vector<uint8_t> rgba;
    switch (desc.format) {
    case 0:
        // The product is formed in 64 bits: 65535 x 65535 x 4 does not fit in 32.
        if (desc.bytes < w * h * 4) return -1;
        break;
    case 1:
    case 2: {
        // Bytes a row, with an odd 4-bit width rounded up: 5 pixels take 3 bytes, the last low
        // nibble unused.
        const uint64_t pitch = desc.format == 1 ? (w + 1) / 2 : w;
        if (desc.palette == nullptr || desc.bytes < pitch * h) return -1;
        rgba.resize(w * h * 4);
        std::vector<uint8_t> indices(w);
        // Works a row at a time, first spreading the indexes to one byte a pixel; the 4-bit byte
        // 0xA3 gives 10, then 3.
        for (uint64_t y = 0; y < h; ++y) {
            const uint8_t* row = desc.pixels + y * pitch;
            for (uint64_t x = 0; x < w; ++x) {
                // 4-bit rows: the even pixel in the high nibble.
                indices[x] = desc.format == 2 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
            }
            GfxExpandPalette8(desc.palette, indices.data(), w, rgba.data() + y * w * 4);
        }
        upload = rgba.data();
        swap = false;  // the palettes hold red, green, blue, alpha
        break;
    }
    default: return -1;
    }
    if (upload == nullptr) return -1;
    auto texture = std::make_unique<XP::xpTexture>();
    // On failure the unique_ptr deletes the texture and the slot is still free, as it is filled
    // only after the upload succeeds.
    if (texture->Upload(upload, desc.width, desc.height, 0, swap) != 0) return -1;
    Slot& slot = slots_[free];
    std::memcpy(slot.key, key, 20);
    slot.uses = 1;
    slot.texture = texture.release();
    return free;
}

void xpFlbTexManager::ReleaseTexture(int32_t index) {
    if (index < 0 || index >= kSlots) return;
    Slot& slot = slots_[index];
    // With two uses, the first release only counts down and the second deletes the texture and
    // empties the slot. Releasing a free slot leaves it free, since deleting null does nothing and
    // the count goes back to 0.
    if (--slot.uses <= 0) {
        delete slot.texture;
        slot = Slot{};
    }
}

// A free slot gives null as well, since its texture pointer is null.
void* xpFlbTexManager::GetTexture(int32_t index) {
    if (index < 0 || index >= kSlots) return nullptr;
    return slots_[index].texture;
}

int xpFlbTexManager::UseCount(int32_t index) const {
    return index < 0 || index >= kSlots ? 0 : slots_[index].uses;
}
