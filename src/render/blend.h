// Blend layers and the fade manager.
//
// A blend layer is a rectangle of one colour laid over the frame with one of four blend
// types; it stands in for the handheld's colour maths and brightness. The fade manager
// runs one fade to or from a flat colour and draws it as the last layer of the frame.
// The blend manager keeps the additive and subtractive colour entries that events add
// and remove, and merges each run of one type into one layer.
#pragma once

#include <cstdint>
#include <vector>

// One colour layer: colour in 0..1 and a blend type.
class cBlend {
public:
    enum Type : int32_t { kAlpha = 0, kAdditive = 1, kSubtractive = 2, kMultiplicative = 3 };

    cBlend() = default;
    virtual ~cBlend() = default;

    void Set(int32_t type, float r, float g, float b, float a);

    // The whole standard state for a layer at a depth, then Render; afterwards depth
    // function less-or-equal and colour opaque white.
    virtual void DrawRect(float x, float y, float w, float h, float z, uint32_t depthFunc);
    // DrawRect over the whole virtual screen.
    virtual void DrawAtDepth(float z, uint32_t depthFunc);
    // Over the whole screen at depth 0 without the depth test.
    virtual void DrawScreen();
    // Draws the rectangle (truncated to integers) with this layer's blend type; a
    // negative width means the whole 480 x 320 screen. Any other type draws nothing.
    virtual void Render(float x, float y, float w, float h, float z);

    float r = 0, g = 0, b = 0, a = 0;
    int32_t type = 0;
};

// An entry of the blend manager: a layer with the 256-halfword line table its event
// gave (zeros when none), carried with the entry.
class cBlendSmartPhone : public cBlend {
public:
    cBlendSmartPhone() = default;
    ~cBlendSmartPhone() override = default;

    uint16_t table[256] = {};
};

// The event blend entries and the layers merged from them.
class cBlendMgrSmartPhone {
public:
    static constexpr int kRoom = 64;

    cBlendMgrSmartPhone();
    virtual ~cBlendMgrSmartPhone();

    // Removes every entry and every merged layer.
    virtual void Clear();
    // DrawScreen of each merged layer in order.
    virtual void DrawAll();

    // Appends an entry (the 512-byte table copied, zeros for null), then rebuilds.
    void Add(int32_t type, float r, float g, float b, float a, const uint16_t* table);
    // Removes the last added entry of this type and rebuilds; false when there is none.
    bool Remove(int32_t type);
    // Merges runs of entries of one type into one layer each, channels clamped to 1.
    void Rebuild();

    const std::vector<cBlendSmartPhone*>& Entries() const { return entries_; }
    const std::vector<cBlend*>& Merged() const { return merged_; }

private:
    void ClearMerged();

    std::vector<cBlendSmartPhone*> entries_;
    std::vector<cBlend*> merged_;
    int32_t room_ = kRoom;
};

// The single screen fade.
class cFadeMgr {
public:
    cFadeMgr() = default;
    virtual ~cFadeMgr() = default;

    // Once a host frame: advances the fade and sets the layer's alpha.
    virtual void Update();
    // Once a drawn frame: draws the layer and counts the frames drawn at the last step.
    virtual void Draw();

    // direction 0 fades in (colour to clear), 1 fades out (clear to colour); frames
    // of 0 or less count as 1.
    void StartFade(int32_t direction, float r, float g, float b, int32_t frames);
    // A constant overlay: a one-frame fade already at its end.
    void SetColor(float r, float g, float b, float a);
    // The last step has been drawn on two frames.
    bool IsFinished() const { return finishCounter == 2; }
    bool IsActive() const { return active != 0; }

    float targetR = 0, targetG = 0, targetB = 0, targetA = 0;
    cBlend blend;
    int32_t direction = 0;
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
    uint8_t active = 0;
    int32_t finishCounter = 0;
};

// Process-wide objects. Each Create makes only what does not exist yet.
void GfxCreateFadeObjects();     // brightness overlay blend and the fade manager
void GfxDestroyFadeManager();    // deletes the fade manager
cFadeMgr* GfxGetFadeManager();   // null when it does not exist
cBlend* GfxGetOverlayBlend();    // the brightness overlay; null when it does not exist

// Blend manager and the second shared blend; creating also zeroes the palette save
// buffer of the port bridges.
void EmuCreateBlendManager();
void EmuDestroyBlendManager();
cBlendMgrSmartPhone* EmuGetBlendManager();
cBlend* EmuGetSharedBlend();

// A 5-bit colour step.
inline constexpr float kBlendColourStep = 1.0f / 31.0f;

extern "C" {
// Event entries; the flags choose which channels get one colour step. table is a
// 256-halfword line table or null. Nothing happens without the blend manager.
void EmuAddAdditiveBlend(int r, int g, int b, const uint16_t* table);
void EmuAddSubtractiveBlend(int r, int g, int b, const uint16_t* table);
void EmuRemoveAdditiveBlend();
void EmuRemoveSubtractiveBlend();
}
