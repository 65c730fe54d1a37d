/*
 * Draws trees of quads through OpenGL client arrays and yields pseudo-random numbers from one
 * generator. Nodes form linked lists, so Draw on a parent reaches its children in the order they
 * were added; each primitive then sets blending, binds the texture it points at and submits its
 * arrays. Child and texture pointers are borrowed: nothing here deletes what they point to. The
 * current frame and the random state are plain globals without locks, so callers must stay on one
 * thread.
 */
#include "render/xp_graphics.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/display.h"

namespace XP {

namespace {
xpFrame* g_currentFrame = nullptr;
}

xpGraphics::xpGraphics() : clearColour{0.0f, 0.0f, 0.0f, 1.0f} {}

xpGraphics::~xpGraphics() = default;

void xpGraphics::SetBlend(int mode) {
    switch (mode) {
    case 0: glDisable(GL_BLEND); break;
    case 1:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
    case 3:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default: break;
    }
}

xpFrame::xpFrame() { g_currentFrame = this; }

xpFrame::~xpFrame() {
    // The newest frame is the current one, so an older frame that dies later must not clear its
    // registration. When the newest dies, the current frame becomes null and does not go back to
    // an older one.
    if (g_currentFrame == this) g_currentFrame = nullptr;
}

xpFrame* xpFrame::Current() { return g_currentFrame; }

void xpFrame::SetupGraphics(float scale) {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    AppGetViewport(&x0, &y0, &w, &h);
    graphics_ = std::make_unique<xpGraphics>();
    graphics_->width = w - x0;
    graphics_->height = h - y0;
    graphics_->scale = scale;
}

// ---------------------------------------------------------------------------- textures

namespace {
// The filter and wrap calls act on the bound texture, so bind first. The linear minifying filter
// matters because only level 0 is uploaded; GL's default filter expects mipmaps and would leave
// the texture incomplete.
void SetTextureParameters() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

xpTexture::~xpTexture() {
    if (name != 0) {
        GLuint n = name;
        glDeleteTextures(1, &n);
    }
}

int xpTexture::Upload(const uint8_t* pixels, int w, int h, int type, bool swap) {
    if (name != 0 || w <= 0 || h <= 0 || pixels == nullptr) return -1;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<uint8_t> buffer(pixels, pixels + count * 4);
    if (swap) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = &buffer[i * 4];
            // Alpha is saved first because the shift overwrites byte 0: 80 10 20 30 becomes 10 20
            // 30 80.
            const uint8_t a = p[0];
            p[0] = p[1];
            p[1] = p[2];
            p[2] = p[3];
            p[3] = a;
        }
    }
    GLuint n = 0;
    glGenTextures(1, &n);
    glBindTexture(GL_TEXTURE_2D, n);
    SetTextureParameters();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are tightly packed 4-byte pixels, which alignment 4 always fits. Under an alignment of
    // 8, a 3-pixel row of 12 bytes would be read as 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    name = n;
    width = w;
    height = h;
    bytesPerPixel = 4;
    pixelType = type;
    return 0;
}

void xpTexture::Bind() const {
    if (name == 0) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    SetTextureParameters();
}

// ---------------------------------------------------------------------------- nodes

xpNode::~xpNode() = default;

void xpNode::Render() {
    for (xpNode* child = firstChild; child != nullptr; child = child->nextSibling) child->Render();
}

void xpNode::AddChild(xpNode* node) {
    if (node == nullptr || node->parent == this) return;
    // A node has a single nextSibling, so it can sit in one list at a time and must leave its old
    // parent before it is linked here.
    if (node->parent != nullptr) node->parent->RemoveChild(node);
    node->nextSibling = nullptr;
    if (firstChild == nullptr) {
        firstChild = node;
    } else {
        xpNode* last = firstChild;
        while (last->nextSibling != nullptr) last = last->nextSibling;
        last->nextSibling = node;
    }
    node->parent = this;
}

void xpNode::RemoveChild(xpNode* node) {
    if (node == nullptr || node->parent != this) return;
    if (firstChild == node) {
        firstChild = node->nextSibling;
    } else {
        for (xpNode* p = firstChild; p != nullptr; p = p->nextSibling) {
            if (p->nextSibling == node) {
                p->nextSibling = node->nextSibling;
                break;
            }
        }
    }
    node->parent = nullptr;
    node->nextSibling = nullptr;
}

void xpNode::RemoveAllChildren() {
    while (firstChild != nullptr) RemoveChild(firstChild);
}

void xpRenderNode::Draw() {
    for (xpNode* child = firstChild; child != nullptr; child = child->nextSibling) {
        if (auto* node = dynamic_cast<xpRenderNode*>(child)) node->Draw();
    }
}

// ---------------------------------------------------------------------------- primitives

int xpPrimitive::Allocate(int count) {
    if (count <= 0 || count_ > 0) return -1;
    positions_ = std::make_unique<float[]>(static_cast<size_t>(count) * 3);
    colours_ = std::make_unique<uint8_t[]>(static_cast<size_t>(count) * 4);
    texCoords_ = std::make_unique<float[]>(static_cast<size_t>(count) * 2);
    // Set before ClearArrays, which does nothing while the count is 0.
    count_ = count;
    ClearArrays();
    return 0;
}

void xpPrimitive::SetPosition(int index, float x, float y, float z) {
    if (index < 0 || index >= count_) return;
    positions_[index * 3] = x;
    positions_[index * 3 + 1] = y;
    positions_[index * 3 + 2] = z;
}

const float* xpPrimitive::GetPosition(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return &positions_[index * 3];
}

void xpPrimitive::SetColour(int index, uint32_t colour) {
    if (index < 0 || index >= count_) return;
    // For 0x80FF4020 the stored bytes are 20, 40, FF, 80, whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) colours_[index * 4 + i] = static_cast<uint8_t>(colour >> (8 * i));
}

const uint8_t* xpPrimitive::GetColour(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return &colours_[index * 4];
}

void xpPrimitive::SetTexCoord(int index, float u, float v) {
    if (index < 0 || index >= count_) return;
    texCoords_[index * 2] = u;
    texCoords_[index * 2 + 1] = v;
}

// Zeroed colours include alpha, so under blend modes 1 to 3 a vertex adds nothing to the picture
// until SetColour gives it some.
void xpPrimitive::ClearArrays() {
    if (count_ <= 0) return;
    std::memset(positions_.get(), 0, sizeof(float) * 3 * count_);
    std::memset(colours_.get(), 0, 4 * static_cast<size_t>(count_));
    std::memset(texCoords_.get(), 0, sizeof(float) * 2 * count_);
}

void xpPrimitive::Draw() {
    if (count_ <= 0) return;
    xpGraphics::SetBlend(blendMode_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.get());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.get());
    if (texture_ != nullptr) {
        texture_->Bind();
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.get());
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Texturing is left on whichever branch ran, so an untextured quad does not switch it off for
    // later drawing.
    glEnable(GL_TEXTURE_2D);
}

}  // namespace XP

// ---------------------------------------------------------------------------- random numbers

namespace {
uint32_t g_randomState = 0;
bool g_randomSeeded = false;

// The classic 15-bit linear congruential generator: 0 to 0x7FFF.
uint32_t NextRandom() {
    if (!g_randomSeeded) {
        // The host seeds the C library's generator from the clock at start-up.
        g_randomState = static_cast<uint32_t>(std::rand());
        g_randomSeeded = true;
    }
    // Unsigned arithmetic wraps modulo 2^32, as the generator needs. The low bits of such a
    // generator repeat quickly, so bits 16 to 30 are returned: seed 1 gives state 1103527590 and
    // the value 16838.
    g_randomState = g_randomState * 1103515245u + 12345u;
    return (g_randomState >> 16) & 0x7FFF;
}
}  // namespace

extern "C" {

void UiRandomSeed(uint32_t seed) {
    g_randomState = seed;
    // Without this flag the next number drawn would replace the seed with rand().
    g_randomSeeded = true;
}

int UiRandomRange(int a, int b) {
    // Drawn before the range checks, so the sequence advances by one even when a > b.
    const uint32_t r = NextRandom();
    if (a == 0 && b == 0x7FFF) return static_cast<int>(r);
    if (a > b) return a;
    // Widened to 64 bits because b - a + 1 can exceed an int. For 1 to 6 the span is 6: r = 16384
    // gives step 3 and the result 4, while r = 32767 gives step 6 and so 7, which is cut back to
    // 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a + 1);
    const uint64_t step = span * r / 0x7FFF;
    // r = 0x7FFF would land one past b.
    const int64_t value = static_cast<int64_t>(a) + static_cast<int64_t>(step);
    return static_cast<int>(value > b ? b : value);
}

float UiRandomFloat(float a, float b) {
    // Both ends can come out: r = 0 gives a and r = 32767 gives b, apart from rounding. With a > b
    // the value still falls between the two.
    return a + (b - a) * static_cast<float>(NextRandom()) / 32767.0f;
}
}
