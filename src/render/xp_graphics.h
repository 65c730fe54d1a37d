// The XP layer: the thin fixed-function OpenGL layer under the layout drawer. A frame
// object owns the graphics state (the UI manager is the frame); primitives are quads of
// four vertices with colours, texture coordinates, a texture and a blend mode; textures
// hold one GL texture each. Also the two random-number functions the renderer and the
// battle command interface use. Main thread, with the GL context current.
#pragma once

#include <cstdint>
#include <memory>

namespace XP {

class xpGraphics {
public:
    // Clear colour opaque black.
    xpGraphics();
    virtual ~xpGraphics();

    // 0 blending off; 1 source alpha over one minus source alpha; 2 and 3 source alpha
    // plus one (additive); other values change nothing.
    static void SetBlend(int mode);

    float clearColour[4];
    int32_t width = 0;   // as SetupGraphics records them
    int32_t height = 0;
    float scale = 1.0f;
};

class xpFrame {
public:
    // Becomes the process-wide current frame.
    xpFrame();
    // Clears the current frame (when it is this one) and deletes the graphics object.
    virtual ~xpFrame();
    xpFrame(const xpFrame&) = delete;
    xpFrame& operator=(const xpFrame&) = delete;

    // A new graphics object recording the host's view width less its x offset, height
    // less its y offset, and the scale (nothing reads the first two).
    virtual void SetupGraphics(float scale);
    virtual void Update() { OnUpdate(); }
    virtual void Finish() {}
    virtual void OnUpdate() {}
    virtual void OnDraw() {}
    virtual void Step() {
        Update();
        OnDraw();
    }

    xpGraphics* Graphics() const { return graphics_.get(); }
    // The current frame, or null.
    static xpFrame* Current();

private:
    std::unique_ptr<xpGraphics> graphics_;
};

// A GL texture.
class xpTexture {
public:
    xpTexture() = default;
    // Deletes the GL texture when it has one.
    virtual ~xpTexture();
    xpTexture(const xpTexture&) = delete;
    xpTexture& operator=(const xpTexture&) = delete;

    // Uploads width x height 4-byte pixels (type 0) as a new GL texture; with `swap`
    // each pixel's bytes alpha, red, green, blue become red, green, blue, alpha. -1 when
    // the texture has a GL name already or a size is not positive.
    int Upload(const uint8_t* pixels, int width, int height, int type, bool swap);
    // Enables 2-D texturing and binds it with modulate, linear filters and edge clamping
    // (nothing without a GL name).
    void Bind() const;

    uint32_t name = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;
    int32_t pixelType = 0;
};

class xpNode {
public:
    xpNode() = default;
    virtual ~xpNode();
    xpNode(const xpNode&) = delete;
    xpNode& operator=(const xpNode&) = delete;

    // Renders the children in list order.
    virtual void Render();
    // Appends `node` (taken from another parent first); a child of this node stays put.
    virtual void AddChild(xpNode* node);
    // Unlinks a child of this node; its parent and next sibling become null.
    virtual void RemoveChild(xpNode* node);
    virtual void RemoveAllChildren();

    xpNode* parent = nullptr;
    xpNode* firstChild = nullptr;
    xpNode* nextSibling = nullptr;
};

class xpRenderNode : public xpNode {
public:
    // Draws the children in list order.
    virtual void Draw();
};

// One quad: vertex arrays, texture and blend mode, drawn as one triangle strip.
class xpPrimitive : public xpTexture, public xpRenderNode {
public:
    xpPrimitive() = default;
    // -1 when count is not positive or the arrays exist already.
    int Allocate(int count);
    void SetPosition(int index, float x, float y, float z);
    const float* GetPosition(int index) const;
    // The word's bytes from the least significant up: red, green, blue, alpha.
    void SetColour(int index, uint32_t colour);
    const uint8_t* GetColour(int index) const;
    void SetTexCoord(int index, float u, float v);
    void SetTexture(xpTexture* texture) { texture_ = texture; }
    xpTexture* GetTexture() const { return texture_; }
    void SetBlendMode(int mode) { blendMode_ = mode; }
    int GetBlendMode() const { return blendMode_; }
    void ClearArrays();
    void Draw() override;

private:
    int count_ = 0;
    xpTexture* texture_ = nullptr;
    std::unique_ptr<float[]> positions_;
    std::unique_ptr<uint8_t[]> colours_;
    std::unique_ptr<float[]> texCoords_;
    int blendMode_ = 1;
};

}  // namespace XP

extern "C" {
// a + (b - a + 1) x r / 0x7FFF over our own 15-bit generator, kept within [a, b]; the
// generator's value itself for (0, 0x7FFF); a when a > b.
int UiRandomRange(int a, int b);
float UiRandomFloat(float a, float b);
// Restarts the 15-bit generator (it starts from the C library's rand() otherwise).
void UiRandomSeed(uint32_t seed);
}
