// Placed objects of a layout. Every character a timeline places (a shape, a sprite, a
// button, or a sprite whose instance name marks it as text field, clip region, tap area,
// anchor or area) becomes one CFlbObject of a fixed kind. Each carries three parameter
// blocks (what the timeline says, what the program overrides, and the world values that
// result) and dirty bits; once a step it combines its blocks with its parent's world
// values and its drawable records send only what changed to the layout's drawer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/flb_data.h"

class CFlb;
class CFlbPlayer;
class CFlbShapeRecord;

// The layout an object belongs to.
class CFlbBase {
public:
    CFlbBase() = default;
    CFlbBase(const CFlbBase&) = delete;
    CFlbBase& operator=(const CFlbBase&) = delete;
    virtual ~CFlbBase() = default;

    CFlb* owner = nullptr;
};

enum FlbDirtyFlags : uint32_t {
    kFlbDirtyMatrix = 0x01,
    kFlbDirtyColour = 0x02,
    kFlbDirtyVisible = 0x04,
    kFlbDirtyDepthPath = 0x08,
    kFlbDirtyBlend = 0x10,
    kFlbDirtyClipHandle = 0x20,
    kFlbDirtyClipped = 0x40,
    kFlbDirtyAll = 0x7F,
};

struct FlbParamBlock {
    FlbColourTransform colour;
    FlbMatrix matrix;
    uint8_t visible;
    uint32_t clipHandle;  // a clip-rectangle primitive of the drawer, 0 none
    uint8_t blend;
    uint8_t clipped;
};

// The parameter blocks shared by objects, the layout root and shape records.
class CFlbBaseParam : public CFlbBase {
public:
    CFlbBaseParam();

    // owner := layout, parent := parent, depth := depth, dirty |= depth path.
    int Bind(int depth, CFlbBaseParam* parent, CFlb* layout);
    // Timeline and world blocks to their reset values; every dirty bit set.
    void ResetParams();

    // World values from the timeline and override blocks and the parent's world values,
    // for the parts whose dirty bits are set (the parent's bits are ORed in first).
    void ComputeWorld();
    void ComputeMatrix();
    void ComputeColour();
    void ComputeVisible();
    static FlbColourTransform ComposeColour(const FlbColourTransform& a, const FlbColourTransform& b);

    // Setters: each marks its dirty bit; values take effect at the next update.
    void SetPosition(float x, float y);  // pixels
    void SetScale(float sx, float sy);
    void SetAlpha(int alpha);
    void SetColour(int red, int green, int blue, int alpha);
    void SetVisible(int visible);
    void SetDepth(int depth);
    void SetMatrix(const FlbMatrix& matrix);
    void SetColourTransform(const FlbColourTransform& colour);
    void SetLocalVisible(int visible);
    void SetBlend(int blend);
    void SetClipHandle(uint32_t handle);
    void SetClipped(int clipped);

    // Depths from the layout root down to this one, root first, at most the last 8,
    // zero-filled.
    void DepthPath(int16_t path[8]) const;

    CFlbBaseParam* parent = nullptr;
    int16_t depth = 0;
    uint32_t dirty = 0;
    FlbParamBlock timeline;
    FlbParamBlock overrides;
    FlbParamBlock world;
    float overrideScaleX = 1.0f;
    float overrideScaleY = 1.0f;
    // While 0 the alpha multipliers are forced to 255 and the drawn alpha is 255.
    uint8_t alphaFlag = 1;
};

enum FlbObjectKind : int32_t {
    kFlbKindShape = 0,
    kFlbKindSprite = 1,
    kFlbKindButton = 2,
    kFlbKindMes = 3,
    kFlbKindScissor = 4,
    kFlbKindTap = 5,
    kFlbKindNull = 6,
    kFlbKindCommon = 7,
    kFlbKindArea = 8,
};

class CFlbObject : public CFlbBaseParam {
public:
    explicit CFlbObject(int32_t kind) : kind(kind) {}
    ~CFlbObject() override;

    virtual void Update();
    virtual void ResetTransform();
    virtual void Activate();
    virtual void Deactivate();
    virtual void SetPaused(bool paused);
    virtual void SetPausedTree(bool paused);
    virtual void GotoFrame(int frame);
    virtual void SeekFrame(int frame);
    virtual void SetNextFrame(int frame);
    virtual int16_t GetCurrentFrame();
    virtual int16_t GetFrameCount();
    virtual void SetPlaySpeed(float speed);
    virtual CFlbPlayer* GetPlayer();
    virtual uint32_t GetNameKey();
    virtual void SetNameKey(uint32_t key);
    virtual uint32_t GetInstanceKey();
    virtual void SetInstanceKey(uint32_t key);

    // Bind; fails (-1) without an owning timeline; the object starts hidden.
    int Init(int depth, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout);
    // True: Activate, then shown. False: hidden, one Update so the drawer learns it at
    // once, then Deactivate.
    void SetShown(bool shown);
    // Keeps the name and enters (key, object index) in the layout's name table.
    void SetInstanceName(const char* name, uint32_t key);
    // Gives the object a clip-rectangle primitive named by its depth path and makes the
    // owning timeline clip every object below `clipDepth`.
    void SetupClip(uint16_t clipDepth);

    // Sprites and the sprite-like kinds that carry a nested timeline.
    bool IsTimelineKind() const { return kind != kFlbKindShape && kind != kFlbKindButton; }

    const int32_t kind;
    int32_t objectIndex = -1;
    CFlbPlayer* owningTimeline = nullptr;
    uint32_t clipPrimitive = 0;
    std::string instanceName;
    uint32_t nameKey = 0;      // CRC-32 of the instance name from FlbFixedNameSeed
    uint32_t instanceKey = 0;  // a shape's: the name key of the timeline object owning it
};

// A placed shape: one drawable record per shape entry.
class CFlbShape : public CFlbObject {
public:
    CFlbShape();
    ~CFlbShape() override;
    int Init(int depth, CFlbShapeData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);
    void Update() override;
    void ResetTransform() override;

    CFlbShapeData* data = nullptr;
    std::vector<std::unique_ptr<CFlbShapeRecord>> records;
};

// Base of the kinds with a nested timeline.
class CFlbTimelineObject : public CFlbObject {
public:
    explicit CFlbTimelineObject(int32_t kind);
    ~CFlbTimelineObject() override;

    void Update() override;
    void ResetTransform() override;
    void Activate() override;
    void Deactivate() override;
    void SetPaused(bool paused) override;
    void SetPausedTree(bool paused) override;
    void GotoFrame(int frame) override;
    void SeekFrame(int frame) override;
    void SetNextFrame(int frame) override;
    int16_t GetCurrentFrame() override;
    int16_t GetFrameCount() override;
    void SetPlaySpeed(float speed) override;
    CFlbPlayer* GetPlayer() override;

    CFlbSpriteData* data = nullptr;
    std::unique_ptr<CFlbPlayer> player;

protected:
    // Init, checks the data and starts the nested timeline with the kind code.
    int InitTimeline(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline,
                     CFlb* layout, const char* name, int kindCode, bool nameKeyFirst, bool mustStart);
};

class CFlbSprite : public CFlbTimelineObject {
public:
    CFlbSprite() : CFlbTimelineObject(kFlbKindSprite) {}
    int Init(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);
};

// MES_: a text field.
class CFlbMes : public CFlbTimelineObject {
public:
    CFlbMes() : CFlbTimelineObject(kFlbKindMes) {}
    int Init(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);
};

// SCISSOR_: a clip region.
class CFlbScissor : public CFlbTimelineObject {
public:
    CFlbScissor() : CFlbTimelineObject(kFlbKindScissor) {}
    int Init(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);
};

// Base of TAP_, NULL_, COMMON_ and AREA_: each keeps the last content record made
// under it, whose screen corners give its rectangle.
class CFlbAnchorObject : public CFlbTimelineObject {
public:
    using CFlbTimelineObject::CFlbTimelineObject;
    int Init(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);

    CFlbShapeRecord* record = nullptr;
};

class CFlbTap : public CFlbAnchorObject {
public:
    CFlbTap() : CFlbAnchorObject(kFlbKindTap) {}
    void SeekFrame(int frame) override;  // a tap area is not moved by seeks
};

class CFlbNull : public CFlbAnchorObject {
public:
    CFlbNull() : CFlbAnchorObject(kFlbKindNull) {}
};

class CFlbCommon : public CFlbAnchorObject {
public:
    CFlbCommon() : CFlbAnchorObject(kFlbKindCommon) {}
};

class CFlbArea : public CFlbAnchorObject {
public:
    CFlbArea() : CFlbAnchorObject(kFlbKindArea) {}
    int Init(int depth, CFlbSpriteData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);

    uint8_t positionType = 0;  // 1 when the instance name begins "AREA_POS_TYPE"
};

class CFlbButton;

// One button state that is not hit-test only, with the child object it shows.
class CFlbButtonRecord : public CFlbBaseParam {
public:
    int Init(int depth, const FlbButtonStateData& state, CFlbButton* button, CFlbPlayer* timeline, CFlb* layout);
    // Timeline matrix := the state's, visible := up; the child is activated when up.
    void Apply();
    void Reset();
    CFlbObject* Child() const;

    int32_t childIndex = -1;
    FlbButtonStateData state{};
    uint8_t up = 0;
};

class CFlbButton : public CFlbObject {
public:
    CFlbButton();
    ~CFlbButton() override;
    int Init(int depth, CFlbButtonData* data, CFlbBaseParam* parent, CFlbPlayer* owningTimeline, CFlb* layout,
             const char* name);
    void Update() override;
    void ResetTransform() override;
    // Bounds in pixels from the definition's twips and the world matrix.
    void UpdateBounds();

    CFlbButtonData* data = nullptr;
    std::vector<std::unique_ptr<CFlbButtonRecord>> records;
    int16_t left = 0, right = 0, top = 0, bottom = 0;
};
