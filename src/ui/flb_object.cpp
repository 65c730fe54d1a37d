/*
 * Combines each placed object's parameters with its parent's and passes the result down the tree.
 * Setters write the timeline or override block and mark a dirty bit, and ComputeWorld redoes the
 * marked parts. The Update methods of shapes, timeline objects and buttons keep one order: own
 * world values, then the children, which read them and the dirty bits, then dirty back to 0. Init
 * has a fixed order too, since content created during a timeline's start copies names and keys
 * from the object above it.
 */
#include "ui/flb_object.h"

#include <cmath>
#include <cstring>

#include "ui/crc_sha.h"
#include "ui/flb_layout.h"

namespace {

// Writes neutral values: composing a block with them changes nothing. Colour multipliers count in
// 1/256, so 256 is 1.0, and flags 0 tells ApplyMatrix there is no 2x2 part.
void ResetBlock(FlbParamBlock& block) {
    for (int i = 0; i < 4; ++i) {
        block.colour.mul[i] = 256;
        block.colour.add[i] = 0;
    }
    block.matrix = FlbMatrix{0, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0};
    block.visible = 1;
    block.clipHandle = 0;
    block.blend = 0;
    block.clipped = 0;
}

// Float to int32, truncating toward zero; out-of-range values saturate and NaN gives 0.
int32_t Trunc(float value) {
    if (std::isnan(value)) return 0;
    // As a float this constant is 2147483648, one past INT32_MAX, and the next float below is
    // 2147483520. The test therefore catches every value whose cast would be undefined at the
    // upper end.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Applies `local` below `world`: the translation turned by the world's 2x2 part when the
// world has one, the flags ORed, and the 2x2 parts multiplied when the local one is there.
void ApplyMatrix(FlbMatrix& w, const FlbMatrix& l) {
    int32_t dx, dy;
    // Either of the two low flag bits means a 2x2 part. With w.sx = 2 and l.tx = 100 the local
    // offset becomes 200. The translation has to be worked out before the 2x2 values of w are
    // replaced below.
    if (w.flags & 3) {
        float ltx = static_cast<float>(l.tx);
        float lty = static_cast<float>(l.ty);
        float fx = w.sx * ltx + w.r1 * lty;
        float fy = w.r0 * ltx + w.sy * lty;
        dx = Trunc(fx);
        dy = Trunc(fy);
    } else {
        dx = l.tx;
        dy = l.ty;
    }
    w.tx = WrapAdd(w.tx, dx);
    w.ty = WrapAdd(w.ty, dy);
    w.flags |= l.flags;
    if (l.flags & 3) {
        // All four products read the old w, so they go to locals first. They read it even when w
        // had no 2x2 flag, which means an unflagged matrix has to hold identity values there.
        float sx = w.sx * l.sx + w.r1 * l.r0;
        float r1 = w.sx * l.r1 + w.r1 * l.sy;
        float r0 = w.r0 * l.sx + w.sy * l.r0;
        float sy = w.r0 * l.r1 + w.sy * l.sy;
        w.sx = sx;
        w.r1 = r1;
        w.r0 = r0;
        w.sy = sy;
    }
}

// 0 stands for no name. Other names get the seeded CRC that CFlb::FindTextRecord searches for.
uint32_t FixedKey(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    return UiCrc32Seeded(FlbFixedNameSeed, name, std::strlen(name));
}

}  // namespace

// ---------------------------------------------------------------------------- parameters

CFlbBaseParam::CFlbBaseParam() {
    ResetBlock(timeline);
    ResetBlock(overrides);
    ResetBlock(world);
    dirty = kFlbDirtyAll;
}

int CFlbBaseParam::Bind(int depthValue, CFlbBaseParam* parentParam, CFlb* layout) {
    owner = layout;
    parent = parentParam;
    depth = static_cast<int16_t>(depthValue);
    dirty |= kFlbDirtyDepthPath;
    return 0;
}

// The override block stays, so positions, scales and colours set by the program survive a
// timeline's reset.
void CFlbBaseParam::ResetParams() {
    ResetBlock(timeline);
    ResetBlock(world);
    dirty = kFlbDirtyAll;
}

void CFlbBaseParam::ComputeWorld() {
    // The parent must have computed its world values and must not have cleared its dirty bits yet;
    // its changes reach this object only through this line.
    if (parent != nullptr) dirty |= parent->dirty;
    if (dirty & kFlbDirtyMatrix) ComputeMatrix();
    if (dirty & kFlbDirtyColour) ComputeColour();
    if (dirty & kFlbDirtyVisible) ComputeVisible();
    if (dirty & kFlbDirtyClipHandle) {
        world.clipHandle = timeline.clipHandle != 0 ? timeline.clipHandle : (parent ? parent->world.clipHandle : 0);
    }
    if (dirty & kFlbDirtyBlend) {
        world.blend = timeline.blend != 0 ? timeline.blend : (parent ? parent->world.blend : 0);
    }
    if (dirty & kFlbDirtyClipped) {
        world.clipped = timeline.clipped != 0 ? timeline.clipped : (parent && parent->world.clipped ? 1 : 0);
    }
}

// The order is parent, timeline, overrides. Overrides come last, so their translation is measured
// in the already scaled space: SetPosition(10, 0) stores 200 twips, which under a scale of 2 moves
// the object 400 twips, or 20 pixels.
void CFlbBaseParam::ComputeMatrix() {
    FlbMatrix w;
    if (parent != nullptr) {
        w = parent->world.matrix;
        ApplyMatrix(w, timeline.matrix);
    } else {
        w = timeline.matrix;
    }
    // A 0 on either axis keeps the override's earlier 2x2 part. The default scale of 1 passes the
    // test, so flag bit 1 normally ends up in world.matrix, where UpdateBounds looks for it.
    if (overrideScaleX != 0.0f && overrideScaleY != 0.0f) {
        overrides.matrix.flags |= 1;
        overrides.matrix.sx = overrideScaleX;
        overrides.matrix.sy = overrideScaleY;
        overrides.matrix.r0 = 0.0f;
        overrides.matrix.r1 = 0.0f;
    }
    ApplyMatrix(w, overrides.matrix);
    world.matrix = w;
}

FlbColourTransform CFlbBaseParam::ComposeColour(const FlbColourTransform& a, const FlbColourTransform& b) {
    FlbColourTransform c;
    for (int i = 0; i < 4; ++i) {
        // Multipliers are in 1/256: 128 with 128 gives 16384 / 256 = 64, and 256 leaves the other
        // factor unchanged. Offsets are added as they are, not scaled by the multipliers.
        c.mul[i] = static_cast<int16_t>(int32_t{a.mul[i]} * int32_t{b.mul[i]} / 256);
        c.add[i] = static_cast<int16_t>(a.add[i] + b.add[i]);
    }
    return c;
}

void CFlbBaseParam::ComputeColour() {
    FlbColourTransform w;
    if (parent != nullptr) {
        w = parent->world.colour;
        // With alphaFlag at 0 the 255 is written into the timeline and override blocks themselves,
        // so their earlier alpha is lost, and the parent's fade is dropped from w below. The last
        // composition gives 255 * 255 / 256 = 254.
        if (alphaFlag == 0) timeline.colour.mul[3] = 255;
        w = ComposeColour(w, timeline.colour);
    } else {
        w = timeline.colour;
    }
    if (alphaFlag == 0) {
        w.mul[3] = 255;
        overrides.colour.mul[3] = 255;
    }
    world.colour = ComposeColour(w, overrides.colour);
}

void CFlbBaseParam::ComputeVisible() {
    uint8_t v;
    if (parent != nullptr) {
        v = (timeline.visible != 0 && parent->world.visible != 0) ? 1 : 0;
    } else {
        v = timeline.visible;
    }
    // A bitwise AND, so the override counts by its lowest bit: callers hide with 0 and show with
    // 1, while 2 would give 0.
    world.visible = v & overrides.visible;
}

// This setter and those down to SetVisible write the override block or the override scale. Pixels
// become twips at 20 each and the fraction is cut: 1.53 gives 30.6, stored as 30.
void CFlbBaseParam::SetPosition(float x, float y) {
    overrides.matrix.tx = Trunc(x * 20.0f);
    overrides.matrix.ty = Trunc(y * 20.0f);
    dirty |= kFlbDirtyMatrix;
}

void CFlbBaseParam::SetScale(float sx, float sy) {
    overrideScaleX = sx;
    overrideScaleY = sy;
    dirty |= kFlbDirtyMatrix;
}

void CFlbBaseParam::SetAlpha(int alpha) {
    overrides.colour.mul[3] = static_cast<int16_t>(alpha);
    dirty |= kFlbDirtyColour;
}

void CFlbBaseParam::SetColour(int red, int green, int blue, int alpha) {
    overrides.colour.mul[0] = static_cast<int16_t>(red);
    overrides.colour.mul[1] = static_cast<int16_t>(green);
    overrides.colour.mul[2] = static_cast<int16_t>(blue);
    overrides.colour.mul[3] = static_cast<int16_t>(alpha);
    dirty |= kFlbDirtyColour;
}

void CFlbBaseParam::SetVisible(int visible) {
    overrides.visible = static_cast<uint8_t>(visible);
    dirty |= kFlbDirtyVisible;
}

void CFlbBaseParam::SetDepth(int depthValue) {
    depth = static_cast<int16_t>(depthValue);
    dirty |= kFlbDirtyDepthPath;
}

// This and the setters below it write the timeline block, which ResetParams clears; the program's
// own values are kept apart from them.
void CFlbBaseParam::SetMatrix(const FlbMatrix& matrix) {
    timeline.matrix = matrix;
    dirty |= kFlbDirtyMatrix;
}

void CFlbBaseParam::SetColourTransform(const FlbColourTransform& colour) {
    timeline.colour = colour;
    dirty |= kFlbDirtyColour;
}

void CFlbBaseParam::SetLocalVisible(int visible) {
    timeline.visible = static_cast<uint8_t>(visible);
    dirty |= kFlbDirtyVisible;
}

void CFlbBaseParam::SetBlend(int blend) {
    timeline.blend = static_cast<uint8_t>(blend);
    dirty |= kFlbDirtyBlend;
}

void CFlbBaseParam::SetClipHandle(uint32_t handle) {
    timeline.clipHandle = handle;
    dirty |= kFlbDirtyClipHandle;
}

void CFlbBaseParam::SetClipped(int clipped) {
    timeline.clipped = static_cast<uint8_t>(clipped);
    dirty |= kFlbDirtyClipped;
}

void CFlbBaseParam::DepthPath(int16_t path[8]) const {
    int16_t chain[64];
    int n = 0;
    // For a depth of 5 inside 3 inside a root of 0 the chain is 5, 3, 0 and the path becomes 0, 3,
    // 5 followed by zeros.
    for (const CFlbBaseParam* p = this; p != nullptr && n < 64; p = p->parent) chain[n++] = p->depth;
    // chain holds this one first; keep the 8 nearest to it, root first.
    int keep = n < 8 ? n : 8;
    for (int i = 0; i < 8; ++i) path[i] = 0;
    for (int i = 0; i < keep; ++i) path[i] = chain[keep - 1 - i];
}

// ---------------------------------------------------------------------------- objects

CFlbObject::~CFlbObject() {
    if (clipPrimitive != 0 && owner != nullptr && owner->GetDrawer() != nullptr) {
        owner->GetDrawer()->RemovePrimitiveRef(clipPrimitive);
    }
}

void CFlbObject::Update() {}
void CFlbObject::ResetTransform() {}
void CFlbObject::Activate() { SetLocalVisible(1); }
void CFlbObject::Deactivate() { SetLocalVisible(0); }
void CFlbObject::SetPaused(bool) {}
void CFlbObject::SetPausedTree(bool) {}
void CFlbObject::GotoFrame(int) {}
void CFlbObject::SeekFrame(int) {}
void CFlbObject::SetNextFrame(int) {}
int16_t CFlbObject::GetCurrentFrame() { return 0; }
int16_t CFlbObject::GetFrameCount() { return 0; }
void CFlbObject::SetPlaySpeed(float) {}
CFlbPlayer* CFlbObject::GetPlayer() { return nullptr; }
uint32_t CFlbObject::GetNameKey() { return nameKey; }
void CFlbObject::SetNameKey(uint32_t key) { nameKey = key; }
uint32_t CFlbObject::GetInstanceKey() { return instanceKey; }
void CFlbObject::SetInstanceKey(uint32_t key) { instanceKey = key; }

int CFlbObject::Init(int depthValue, CFlbBaseParam* parentParam, CFlbPlayer* timelinePlayer, CFlb* layout) {
    Bind(depthValue, parentParam, layout);
    if (timelinePlayer == nullptr) return -1;
    owningTimeline = timelinePlayer;
    SetLocalVisible(0);  // hidden until its timeline shows it
    return 0;
}

void CFlbObject::SetShown(bool shown) {
    if (shown) {
        // For timeline kinds Activate rewinds the nested player, so showing one starts it again.
        Activate();
        SetVisible(1);
    } else {
        SetVisible(0);
        Update();
        Deactivate();
    }
}

void CFlbObject::SetInstanceName(const char* name, uint32_t key) {
    instanceName = name ? name : "";
    if (owner != nullptr) owner->GetObjectManager().AddName(objectIndex, name, key);
}

void CFlbObject::SetupClip(uint16_t clipDepth) {
    // The primitive is created once and reused by later calls. Its path is built like DepthPath's,
    // with clipDepth in place of this object's own depth: clipDepth 9 under a parent at 3 and a
    // root at 0 gives 0, 3, 9.
    if (clipPrimitive == 0) {
        int16_t chain[64];
        int n = 0;
        chain[n++] = static_cast<int16_t>(clipDepth);
        for (const CFlbBaseParam* p = parent; p != nullptr && n < 64; p = p->parent) chain[n++] = p->depth;
        int16_t path[8] = {};
        int keep = n < 8 ? n : 8;
        for (int i = 0; i < keep; ++i) path[i] = chain[keep - 1 - i];
        CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr;
        if (drawer == nullptr) return;
        uint32_t handle = drawer->AddRectPrimitive(path);
        // Returning here leaves clipPrimitive at 0 and the timeline's clipDepth unchanged, so a
        // later call tries again.
        if (handle == 0) return;
        clipPrimitive = handle;
    }
    if (owningTimeline != nullptr) owningTimeline->clipDepth = clipDepth;
    SetClipHandle(clipPrimitive);
}

// ---------------------------------------------------------------------------- shapes

CFlbShape::CFlbShape() : CFlbObject(kFlbKindShape) {}

CFlbShape::~CFlbShape() = default;

int CFlbShape::Init(int depthValue, CFlbShapeData* shapeData, CFlbBaseParam* parentParam,
                    CFlbPlayer* timelinePlayer, CFlb* layout, const char*) {
    if (CFlbObject::Init(depthValue, parentParam, timelinePlayer, layout) < 0) return -1;
    if (shapeData == nullptr || parentParam == nullptr) return -1;
    data = shapeData;
    if (auto* parentObject = dynamic_cast<CFlbObject*>(parentParam)) {
        // Copied once, so the parent's name key must be set before this shape is made if text
        // lookups are to find it. A parent that is the layout or a button record leaves the key at
        // 0.
        if (parentObject->IsTimelineKind()) instanceKey = parentObject->GetNameKey();
    }
    records.reserve(shapeData->entries.size());
    for (size_t i = 0; i < shapeData->entries.size(); ++i) {
        auto record = std::make_unique<CFlbShapeRecord>();
        if (record->Init(static_cast<uint8_t>(i + 1), &shapeData->entries[i], this, layout, timelinePlayer->kindCode,
                         timelinePlayer->instanceName.c_str()) < 0) {
            return -1;
        }
        records.push_back(std::move(record));
    }
    return 0;
}

void CFlbShape::Update() {
    ComputeWorld();
    for (auto& record : records) record->Update();
    dirty = 0;
}

void CFlbShape::ResetTransform() {
    ResetParams();
    for (auto& record : records) record->ResetParams();
}

// ---------------------------------------------------------------------------- timeline kinds

CFlbTimelineObject::CFlbTimelineObject(int32_t kindValue)
    : CFlbObject(kindValue), player(std::make_unique<CFlbPlayer>()) {}

CFlbTimelineObject::~CFlbTimelineObject() = default;

int CFlbTimelineObject::InitTimeline(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam,
                                     CFlbPlayer* timelinePlayer, CFlb* layout, const char* name, int kindCode,
                                     bool nameKeyFirst, bool mustStart) {
    if (CFlbObject::Init(depthValue, parentParam, timelinePlayer, layout) < 0) return -1;
    if (spriteData == nullptr) return -1;
    data = spriteData;
    // Order matters, because shapes created by Start copy nameKey. Sprites and text fields set it
    // first so their shapes carry it; scissors and the anchor kinds set it afterwards.
    if (nameKeyFirst) nameKey = FixedKey(name);
    // At most 127 characters are kept, and before Start, because shape records are given the name
    // held by the player.
    if (kind == kFlbKindMes && name != nullptr) player->instanceName.assign(name, strnlen(name, 127));
    int started = player->Start(&spriteData->anim, this, layout, nullptr, kindCode);
    if (started < 0 && mustStart) return -1;
    if (!nameKeyFirst) nameKey = FixedKey(name);
    return 0;
}

void CFlbTimelineObject::Update() {
    ComputeWorld();
    player->Update();
    dirty = 0;
}

void CFlbTimelineObject::ResetTransform() { ResetParams(); }

void CFlbTimelineObject::Activate() {
    SetLocalVisible(1);
    player->Rewind();
}

void CFlbTimelineObject::Deactivate() {
    SetLocalVisible(0);
    player->flags &= ~CFlbPlayer::kActive;
}

void CFlbTimelineObject::SetPaused(bool paused) { player->SetPaused(paused); }
void CFlbTimelineObject::SetPausedTree(bool paused) { player->SetPausedTree(paused); }
void CFlbTimelineObject::GotoFrame(int frame) { player->GotoFrame(frame); }
void CFlbTimelineObject::SeekFrame(int frame) { player->SeekFrame(frame); }
void CFlbTimelineObject::SetNextFrame(int frame) { player->SetNextFrame(frame); }
int16_t CFlbTimelineObject::GetCurrentFrame() { return player->nextFrame; }
int16_t CFlbTimelineObject::GetFrameCount() { return player->frameCount; }
void CFlbTimelineObject::SetPlaySpeed(float speed) { player->speed = speed; }
CFlbPlayer* CFlbTimelineObject::GetPlayer() { return player.get(); }

int CFlbSprite::Init(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam,
                     CFlbPlayer* timelinePlayer, CFlb* layout, const char* name) {
    // An empty sprite is valid: a start that fails is ignored.
    return InitTimeline(depthValue, spriteData, parentParam, timelinePlayer, layout, name, CFlbPlayer::kPlain, true,
                        false);
}

int CFlbMes::Init(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam, CFlbPlayer* timelinePlayer,
                  CFlb* layout, const char* name) {
    // A text field is looked up by the hash of its name, so one without a name is refused.
    if (name == nullptr) return -1;
    return InitTimeline(depthValue, spriteData, parentParam, timelinePlayer, layout, name, CFlbPlayer::kMes, true,
                        true);
}

int CFlbScissor::Init(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam,
                      CFlbPlayer* timelinePlayer, CFlb* layout, const char* name) {
    return InitTimeline(depthValue, spriteData, parentParam, timelinePlayer, layout, name, CFlbPlayer::kScissor,
                        false, true);
}

int CFlbAnchorObject::Init(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam,
                           CFlbPlayer* timelinePlayer, CFlb* layout, const char* name) {
    int code = kind == kFlbKindTap      ? CFlbPlayer::kTap
               : kind == kFlbKindNull   ? CFlbPlayer::kNull
               : kind == kFlbKindCommon ? CFlbPlayer::kCommon
                                        : CFlbPlayer::kArea;
    // The name key is set only after the start, so content shapes get instance key 0.
    return InitTimeline(depthValue, spriteData, parentParam, timelinePlayer, layout, name, code, false, true);
}

void CFlbTap::SeekFrame(int) {}

int CFlbArea::Init(int depthValue, CFlbSpriteData* spriteData, CFlbBaseParam* parentParam,
                   CFlbPlayer* timelinePlayer, CFlb* layout, const char* name) {
    if (CFlbAnchorObject::Init(depthValue, spriteData, parentParam, timelinePlayer, layout, name) < 0) return -1;
    // 13 is the length of the prefix, so AREA_POS_TYPE_2 matches and AREA_POS does not.
    positionType = (name != nullptr && std::strncmp(name, "AREA_POS_TYPE", 13) == 0) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------------------- buttons

int CFlbButtonRecord::Init(int depthValue, const FlbButtonStateData& stateData, CFlbButton* button,
                           CFlbPlayer* timelinePlayer, CFlb* layout) {
    Bind(depthValue, button, layout);
    state = stateData;
    if (layout == nullptr) return -1;
    // The child gets this record as its parent, so it inherits the state's matrix and visibility.
    // state must be filled first, as its character and depth are passed on here.
    childIndex = layout->GetObjectManager().CreateObject(state.character, state.depth, this, timelinePlayer, layout,
                                                         nullptr);
    if (childIndex < 0) return -1;
    up = state.flags & 1;
    Apply();
    return 0;
}

CFlbObject* CFlbButtonRecord::Child() const {
    return owner ? owner->GetObjectManager().GetObject(childIndex) : nullptr;
}

void CFlbButtonRecord::Apply() {
    SetMatrix(state.matrix);
    SetLocalVisible(up);
    if (CFlbObject* child = Child()) {
        if (up) {
            child->Activate();
        } else {
            child->Deactivate();
        }
    }
}

void CFlbButtonRecord::Reset() {
    // ResetParams and the child's reset both turn visibility back on and drop the matrix, so Apply
    // has to come last to restore the state's matrix and hide what is not up.
    ResetParams();
    if (CFlbObject* child = Child()) child->ResetTransform();
    Apply();
}

CFlbButton::CFlbButton() : CFlbObject(kFlbKindButton) {}

CFlbButton::~CFlbButton() = default;

int CFlbButton::Init(int depthValue, CFlbButtonData* buttonData, CFlbBaseParam* parentParam,
                     CFlbPlayer* timelinePlayer, CFlb* layout, const char*) {
    if (CFlbObject::Init(depthValue, parentParam, timelinePlayer, layout) < 0) return -1;
    if (buttonData == nullptr) return -1;
    data = buttonData;
    for (size_t i = 0; i < buttonData->states.size(); ++i) {
        const FlbButtonStateData& state = buttonData->states[i];
        if (state.flags == 8) continue;  // hit-test only
        auto record = std::make_unique<CFlbButtonRecord>();
        CFlbButtonRecord* raw = record.get();
        // Stored before its Init because the child made there has the record as its parent; on
        // failure the record then lives on with the button. Depths count skipped states too: the
        // third state gets 3 even if the second was skipped.
        records.push_back(std::move(record));
        if (raw->Init(static_cast<uint8_t>(i + 1), state, this, owningTimeline, layout) < 0) return -1;
    }
    return 0;
}

void CFlbButton::UpdateBounds() {
    int32_t l = data->left, r = data->right, t = data->top, b = data->bottom;
    const FlbMatrix& m = world.matrix;
    // Only scale and translation count here. Left 100 with sx 2 and tx 400 gives (400 + 200) / 20
    // = 30 pixels; a negative sx makes left greater than right.
    if (m.flags & 1) {
        l = Trunc(static_cast<float>(l) * m.sx);
        r = Trunc(static_cast<float>(r) * m.sx);
        t = Trunc(static_cast<float>(t) * m.sy);
        b = Trunc(static_cast<float>(b) * m.sy);
    }
    left = static_cast<int16_t>(WrapAdd(m.tx, l) / 20);
    right = static_cast<int16_t>(WrapAdd(m.tx, r) / 20);
    top = static_cast<int16_t>(WrapAdd(m.ty, t) / 20);
    bottom = static_cast<int16_t>(WrapAdd(m.ty, b) / 20);
}

void CFlbButton::Update() {
    ComputeWorld();
    // Tested after ComputeWorld has merged in the parent's bits and before they are cleared, so
    // the bounds follow a moving parent as well.
    if (dirty & kFlbDirtyMatrix) UpdateBounds();
    for (auto& record : records) {
        record->ComputeWorld();
        // The child reads the record's world values and dirty bits, so it runs between computing
        // and clearing them.
        if (CFlbObject* child = record->Child()) child->Update();
        record->dirty = 0;
    }
    dirty = 0;
}

void CFlbButton::ResetTransform() {
    ResetParams();
    for (auto& record : records) record->Reset();
}
