// Battle background drawers: each paints one picture of a texture slot into a screen
// rectangle, as one quad, as a scrolling quad, or cut into strips whose source window
// follows two sine waves (raster drawers); a raster copy can be blended over the land.
#pragma once

#include <cstdint>
#include <vector>

struct BattleBgRect {
    float x, y, w, h;    // destination, virtual-screen points
    float u, v, uw, vh;  // source, picture pixels
};

// type 0..3 (anything else draws a plain quad); phases and steps in degrees.
struct BattleBgRasterParams {
    int32_t type;
    int32_t phaseA, phaseB;
    int32_t speedA, speedB;
    int32_t countA, countB;
    int32_t stepA, stepB;
    int32_t amplitudeA, amplitudeB;
};

class BattleBgDrawer {
public:
    BattleBgDrawer(const BattleBgRect& rect, int slot);
    virtual ~BattleBgDrawer();
    virtual void Update();
    virtual void Draw();
    // Called with the slot's texture bound.
    virtual void SetDrawState();

    int slot_ = 2;
    uint8_t drawThroughSlot_ = 0;
    uint8_t visible_ = 1;
    BattleBgRect rect_{};

protected:
    void DrawQuad(const BattleBgRect& r);
    void DrawTriangles(const float* vertices, const float* texcoords, int count);
    float* vertices_ = nullptr;
    float* texcoords_ = nullptr;
    int capacity_ = 0;  // strips the buffers hold
};

class BattleBgLasterDrawer : public BattleBgDrawer {
public:
    BattleBgLasterDrawer(const BattleBgRect& rect, const BattleBgRasterParams& params, int slot);
    void Update() override;
    void Draw() override;
    // Writes the strips into the buffers (grown when needed) and answers their vertex
    // count; 0 when nothing is to be drawn as strips.
    int BuildStrips();
    const float* Vertices() const { return vertices_; }
    const float* Texcoords() const { return texcoords_; }

    BattleBgRasterParams params_{};
};

class BattleBgEffectTransLaster : public BattleBgLasterDrawer {
public:
    BattleBgEffectTransLaster(const BattleBgRect& rect, const BattleBgRasterParams& params, int slot, int blendMode);
    void Update() override;
    void Draw() override;
    void SetDrawState() override;

    int blendMode_ = 0;  // non-zero half-transparent, 0 additive
};

class BattleBgScrollDrawer : public BattleBgDrawer {
public:
    BattleBgScrollDrawer(const BattleBgRect& rect, float speedX, float speedY, int wrapWidth, int wrapHeight, int slot);
    void Update() override;
    void Draw() override;

    BattleBgRect scroll_{};
    float speedX_ = 0, speedY_ = 0;
    int wrapWidth_ = 0, wrapHeight_ = 0;
};

// The GL texture of a slot, made from its pixels when it has none yet (paletted kinds
// through the working palette, RGBA kinds as they stand). False when there is nothing.
bool GfxEnsureBattleSlotTexture(int slot);

// Pull-in of background quad texture coordinates on every edge, so that linear filtering
// does not bleed in from outside the source rectangle.
inline constexpr float kBattleBgTexelInset = 7.0f / 16384.0f;
inline constexpr float kBattleBgDepth = 5.0f;
