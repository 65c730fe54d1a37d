/*
 * Turns one entry of a placed shape into a drawer primitive and keeps it in step with the object
 * tree. Init fixes the kind, builds the primitive from a picture or from four vertices, and then
 * creates the message or registers with the parent object where the kind needs it. Later changes
 * of text, alignment or picture set dirty bits, and Update turns the dirty state into drawer
 * commands and clears the bits. Corners pass through two matrices: the entry's own gives
 * localCorners in twips, and the world matrix gives screenCorners in pixels.
 */
#include "ui/flb_shape.h"

#include <cmath>
#include <cstring>

#include "ui/flb_layout.h"
#include "ui/mes_mgr.h"

namespace {

constexpr float kUv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

// Round half away from zero, saturating.
int RoundHalfAway(float value) {
    // NaN fails both range tests below, so without this line it would reach lround, whose result
    // for it is unspecified.
    if (std::isnan(value)) return 0;
    // As a float this constant is 2147483648, the first value that no longer fits an int; the next
    // lower float is 2147483520, which converts normally.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(std::lround(value));
}

uint8_t Clamp255(int32_t value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// r1 carries y into x and r0 carries x into y, so swapping them would turn a rotation the other
// way.
void MapPoint(const FlbMatrix& m, float x, float y, float* outX, float* outY) {
    *outX = m.sx * x + m.r1 * y + static_cast<float>(m.tx);
    *outY = m.r0 * x + m.sy * y + static_cast<float>(m.ty);
}

// The two enumerations are not interchangeable: record kinds have an extra text kind at 2, so from
// the scissor on they are one higher than the kind codes (kTap is 3, kFlbRecordTap is 4). An
// unknown code gives -1, which makes Init fail.
int32_t RecordKindFor(int32_t kindCode) {
    switch (kindCode) {
    case CFlbPlayer::kPlain: return kFlbRecordPlain;
    case CFlbPlayer::kMes: return kFlbRecordLabel;
    case CFlbPlayer::kScissor: return kFlbRecordScissor;
    case CFlbPlayer::kTap: return kFlbRecordTap;
    case CFlbPlayer::kNull: return kFlbRecordNull;
    case CFlbPlayer::kCommon: return kFlbRecordCommon;
    case CFlbPlayer::kArea: return kFlbRecordArea;
    }
    return -1;
}

// Init compares this with the kind of the parent object. Kinds that do not register with an anchor
// object give -1.
int32_t ObjectKindFor(int32_t recordKind) {
    switch (recordKind) {
    case kFlbRecordTap: return kFlbKindTap;
    case kFlbRecordNull: return kFlbKindNull;
    case kFlbRecordCommon: return kFlbKindCommon;
    case kFlbRecordArea: return kFlbKindArea;
    }
    return -1;
}

// The index is the FlbAnchor value, so the order must match that enumeration. The centre has no
// code of its own: its slot is null and is skipped in the search.
constexpr const char* kAnchorCodes[9] = {"LT_", "CT_", "RT_", "LC_", nullptr, "RC_", "LB_", "CB_", "RB_"};

// The anchor code of a name's fifth to seventh characters, or -1.
int32_t AnchorCode(const char* name) {
    // Seven characters must exist before the comparison at offset 4. "MES_RT_title" gives 2, while
    // "MES_RT" is too short and gives -1.
    if (name == nullptr || strnlen(name, 7) < 7) return -1;
    for (int i = 0; i < 9; ++i) {
        if (kAnchorCodes[i] != nullptr && std::strncmp(name + 4, kAnchorCodes[i], 3) == 0) return i;
    }
    return -1;
}

}  // namespace

size_t FlbMesLabelStart(const char* name) {
    if (name == nullptr) return 0;
    // The anchor field is three characters ending in '_' whether or not it names a corner:
    // "MES_CC_" (centred) is followed by its label like "MES_LC_" is.
    size_t start = strnlen(name, 7) == 7 && name[6] == '_' ? 7 : 4;
    // A name shorter than the prefix answers its own length, so that name + result never passes
    // the terminator: "ME" gives 2.
    size_t length = strnlen(name, start);
    return length < start ? length : start;
}

CFlbShapeRecord::CFlbShapeRecord() = default;

// Gives back what the record holds: its primitive, its message and its registration. The anchor
// object's pointer is cleared only while it still names this record, because a later record under
// the same object may have taken it over. A non-null anchorOwner is dereferenced here, so it must
// still be alive.
CFlbShapeRecord::~CFlbShapeRecord() {
    CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr;
    if (primitive >= 0 && drawer != nullptr) drawer->RemovePrimitive(primitive);
    if (message >= 0) UiMesDestroy(message);
    if (anchorOwner != nullptr && anchorOwner->record == this) anchorOwner->record = nullptr;
}

int CFlbShapeRecord::Init(int depthValue, const FlbShapeEntryData* entryData, CFlbShape* shape, CFlb* layout,
                          int32_t kindCode, const char* name) {
    kind = RecordKindFor(kindCode);
    if (kind < 0) return -1;
    if (kind == kFlbRecordLabel) {
        // The instance name first: the label and the anchor come from it.
        std::strncpy(instanceName, name ? name : "", sizeof instanceName - 1);
        instanceName[sizeof instanceName - 1] = '\0';
        // The anchor code is optional: "MES_LC_h_cha_mes_Ins0000" has one, "MES_title_Ins0000"
        // does not, and then the label part begins right after "MES_".
        labelStart_ = FlbMesLabelStart(instanceName);
        DeriveLabel();
    }
    // From here on a failure can leave the record partly set up. A primitive already made stays in
    // the primitive field, and the destructor removes it.
    if (entryData == nullptr) return -1;
    Bind(depthValue, shape, layout);
    entry = entryData;
    int made;
    if (entry->fillKind == 1) {
        made = MakePicturePrimitive();
    } else if (entry->fillKind == 0) {
        made = MakeQuadPrimitive();
    } else {
        return -1;
    }
    if (made < 0) return -1;

    switch (kind) {
    case kFlbRecordPlain:
        break;
    case kFlbRecordTap:
    case kFlbRecordNull:
    case kFlbRecordCommon:
    case kFlbRecordArea: {
        auto* anchorObject = shape ? dynamic_cast<CFlbAnchorObject*>(shape->parent) : nullptr;
        if (anchorObject == nullptr || anchorObject->kind != ObjectKindFor(kind)) return -1;
        anchorObject->record = this;  // the last record made under it wins
        anchorOwner = anchorObject;
        // A picture fill has just set the texture slot; these kinds keep the primitive and the
        // corners but not the texture.
        textureSlot = -1;
        break;
    }
    case kFlbRecordScissor:
        textureSlot = -1;
        break;
    case kFlbRecordLabel:
        textureSlot = -1;
        message = -1;
        // Init still succeeds: the record keeps its box with message at -1 and the centred anchor,
        // and a later SetLabel or SetText can give it a message.
        if (UiMesCheckLabel(label) != 0) break;  // unknown label: no message
        ReplaceMessage(UiMesCreateByLabel(label));
        // The label still carries its "MES_" and anchor prefix, since DeriveLabel cuts only the
        // tail, so the anchor can be read from it.
        anchor = NameAnchor(label);
        RefreshSize();
        break;
    }
    return 0;
}

int CFlbShapeRecord::MakePicturePrimitive() {
    CFlbData* data = owner ? owner->GetData() : nullptr;
    CFlbImageData* image = data ? data->FindImage(entry->pictureId) : nullptr;
    CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr;
    // A picture that did not load leaves the shape without a size or a texture: the
    // record cannot be made.
    if (image == nullptr || drawer == nullptr) return -1;
    textureSlot = image->textureSlot;
    CornersFromSize(image->width, image->height);
    primitive = drawer->NewPrimitiveId(textureSlot, kUv);
    return primitive < 0 ? -1 : 0;
}

int CFlbShapeRecord::MakeQuadPrimitive() {
    CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr;
    if (drawer == nullptr) return -1;
    for (int i = 0; i < 4; ++i) {
        MapPoint(entry->matrix, static_cast<float>(entry->vertices[2 * i]), static_cast<float>(entry->vertices[2 * i + 1]),
                 &localCorners[2 * i], &localCorners[2 * i + 1]);
    }
    primitive = drawer->NewPrimitiveId(-1, kUv);
    return primitive < 0 ? -1 : 0;
}

// Corners go round the rectangle from the origin, so corner 2 (indices 4 and 5) lies opposite
// corner 0; Update relies on this for the text box. A 100 x 50 picture with a scale of 20 and tx
// 200 gives (200, 0), (2200, 0), (2200, 1000), (200, 1000).
void CFlbShapeRecord::CornersFromSize(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float points[8] = {0.0f, 0.0f, w, 0.0f, w, h, 0.0f, h};
    for (int i = 0; i < 4; ++i) {
        MapPoint(entry->matrix, points[2 * i], points[2 * i + 1], &localCorners[2 * i], &localCorners[2 * i + 1]);
    }
}

// Twenty twips make a pixel. With an identity world matrix a local corner of (2200, 1000) becomes
// (110, 50).
void CFlbShapeRecord::ScreenCorners() {
    const FlbMatrix& m = world.matrix;
    for (int i = 0; i < 4; ++i) {
        float x = localCorners[2 * i], y = localCorners[2 * i + 1];
        screenCorners[2 * i] = (m.sx * x + m.r1 * y + static_cast<float>(m.tx)) / 20.0f;
        screenCorners[2 * i + 1] = (m.r0 * x + m.sy * y + static_cast<float>(m.ty)) / 20.0f;
    }
}

void CFlbShapeRecord::ShapeColour(uint32_t* colour, uint32_t* add) const {
    const FlbColourTransform& c = world.colour;
    // A multiplier of 256 leaves the channel unchanged: 128 on a channel of 200 gives 100, and 512
    // gives 400, which is clamped to 255. The product is taken in 32 bits and clamped before it is
    // narrowed, so it cannot wrap round.
    uint8_t red = Clamp255(int32_t{c.mul[0]} * entry->red / 256);
    uint8_t green = Clamp255(int32_t{c.mul[1]} * entry->green / 256);
    uint8_t blue = Clamp255(int32_t{c.mul[2]} * entry->blue / 256);
    uint8_t alpha = Clamp255(int32_t{c.mul[3]} * entry->alpha / 256);
    // Without the alpha flag the record is opaque, whatever the entry's alpha and the multiplier
    // say.
    if (alphaFlag == 0) alpha = 255;
    *colour = uint32_t{alpha} | uint32_t{red} << 8 | uint32_t{green} << 16 | uint32_t{blue} << 24;
    *add = uint32_t{Clamp255(c.add[3])} | uint32_t{Clamp255(c.add[0])} << 8 | uint32_t{Clamp255(c.add[1])} << 16 |
           uint32_t{Clamp255(c.add[2])} << 24;
}

void CFlbShapeRecord::Update() {
    ComputeWorld();
    // This range test depends on the enum values 3 to 7 staying together. The runtime picture
    // kinds lie above it, so a NULL_ record starts drawing as soon as its kind changes.
    if (kind >= kFlbRecordScissor && kind <= kFlbRecordArea) {
        // Clip, tap and anchor rectangles: corners only, nothing drawn.
        ScreenCorners();
        dirty = 0;
        return;
    }
    CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr;
    if (drawer == nullptr) {
        dirty = 0;
        return;
    }
    // Changes made while hidden are not queued, yet their bits are cleared at the end of the step.
    // Setting all bits on the first visible step makes up for them, so this must come before any
    // bit is tested.
    if (world.visible && hiddenQueued_) {
        dirty |= kFlbDirtyAll;
        hiddenQueued_ = false;
    }
    if (world.visible) {
        if (dirty & kFlbDirtyColour) {
            uint32_t colour, add;
            ShapeColour(&colour, &add);
            drawer->QueueColour(primitive, textureSlot, colour, add);
        }
        if (dirty & kFlbDirtyMatrix) {
            ScreenCorners();
            if (kind == kFlbRecordPlain || kind == kFlbRecordPicture || kind == kFlbRecordPictureSized) {
                drawer->QueueCorners(primitive, textureSlot, screenCorners);
            } else if ((kind == kFlbRecordLabel || kind == kFlbRecordText) && message >= 0) {
                int x = RoundHalfAway(screenCorners[0]);
                int y = RoundHalfAway(screenCorners[1]);
                // The box size is the difference between opposite corners, rounded separately from
                // the position: corners at 10.4 and 110.6 give x 10 and width 100.
                int w = RoundHalfAway(screenCorners[4] - screenCorners[0]);
                int h = RoundHalfAway(screenCorners[5] - screenCorners[1]);
                int tx = 0, ty = 0;
                AnchorPosition(&tx, &ty, anchor, x, y, w, h, messageWidth, messageHeight);
                drawer->QueueText(primitive, textureSlot, message, tx, ty);
                if (kind == kFlbRecordLabel && textFollowsColour && (dirty & kFlbDirtyColour)) {
                    uint32_t colour, add;
                    ShapeColour(&colour, &add);
                    // Reorders the bytes from alpha in the lowest byte to alpha in the highest, as
                    // the message colour is passed: 0x30201080 becomes 0x80102030.
                    uint32_t argb = (colour & 0xFF) << 24 | ((colour >> 8) & 0xFF) << 16 |
                                    ((colour >> 16) & 0xFF) << 8 | ((colour >> 24) & 0xFF);
                    SetTextColour(argb);
                }
            }
        }
    }
    // Stands outside the visible branches because a hide must be queued too.
    if (dirty & kFlbDirtyVisible) {
        drawer->QueueVisible(primitive, textureSlot, world.visible);
        if (!world.visible) hiddenQueued_ = true;
    }
    if (world.visible) {
        if (dirty & kFlbDirtyDepthPath) {
            int16_t path[8];
            DepthPath(path);
            drawer->QueueDepthPath(primitive, textureSlot, path);
        }
        if (dirty & kFlbDirtyBlend) drawer->QueueBlend(primitive, textureSlot, world.blend);
        if (dirty & kFlbDirtyClipHandle) drawer->QueueClipHandle(primitive, textureSlot, world.clipHandle);
        if (dirty & kFlbDirtyClipped) drawer->QueueClipped(primitive, textureSlot, world.clipped);
    }
    dirty = 0;
}

// ---------------------------------------------------------------------------- texts

int32_t CFlbShapeRecord::AnchorFromName(const char* name) const {
    int32_t code = AnchorCode(name);
    return code >= 0 ? code : kFlbAnchorCentre;
}

// Codes run row by row, column + 3 * row. With x 10, width 100 and a text 31 wide, the centre is
// 50 + 10 - 15 = 45 and the right edge 10 + 100 - 31 = 79. A text wider than its box sticks out on
// both sides when centred. An unknown code leaves the outputs untouched, and either output may be
// null.
void CFlbShapeRecord::AnchorPosition(int* outX, int* outY, int code, int x, int y, int w, int h, int tw,
                                     int th) const {
    int cx = w / 2 + x - tw / 2;
    int right = x + w - tw;
    int cy = h / 2 + y - th / 2;
    int bottom = y + h - th;
    int px, py;
    switch (code) {
    case 0: px = x; py = y; break;
    case 1: px = cx; py = y; break;
    case 2: px = right; py = y; break;
    case 3: px = x; py = cy; break;
    case 4: px = cx; py = cy; break;
    case 5: px = right; py = cy; break;
    case 6: px = x; py = bottom; break;
    case 7: px = cx; py = bottom; break;
    case 8: px = right; py = bottom; break;
    default: return;
    }
    if (outX) *outX = px;
    if (outY) *outY = py;
}

// "MES_LC_h_cha_mes_Ins0000" becomes "MES_LC_h_cha_mes". The cut is at the first "_Ins", so a
// label containing that sequence itself is shortened there.
void CFlbShapeRecord::DeriveLabel() {
    std::strncpy(label, instanceName, sizeof label - 1);
    label[sizeof label - 1] = '\0';
    if (char* cut = std::strstr(label, "_Ins")) *cut = '\0';
}

// Replaces the label part of the instance name (after "MES_" and its anchor code).
bool CFlbShapeRecord::ReplaceLabelPart(const char* text, bool* unchanged) {
    *unchanged = false;
    if (text == nullptr) return false;
    size_t length = std::strlen(text);
    // The limit keeps prefix, text and terminator inside instanceName; a longer text is refused
    // with the name unchanged.
    if (length > kMaxText) return false;
    size_t nameLength = strnlen(instanceName, sizeof instanceName);
    char* part = instanceName + (nameLength < labelStart_ ? nameLength : labelStart_);
    // After Init the part still ends in its "_Ins" suffix, so setting the original label again
    // counts as a change the first time. Once replaced, the suffix is gone and equal texts match.
    if (std::strcmp(part, text) == 0) {
        *unchanged = true;
        return true;
    }
    std::memcpy(part, text, length + 1);  // at most 7 + 120 + 1, which fits in 128
    return true;
}

int32_t CFlbShapeRecord::NameAnchor(const char* name) const {
    // Without an anchor code the replaced text follows "MES_" directly: its first
    // characters are not an anchor.
    return labelStart_ == 7 ? AnchorFromName(name) : kFlbAnchorCentre;
}

// Takes ownership of the handle. The caller has already created the new message when the old one
// is destroyed, and any failed creation is stored as -1, the value the other methods test for.
void CFlbShapeRecord::ReplaceMessage(int handle) {
    if (message >= 0) UiMesDestroy(message);
    message = handle >= 0 ? handle : -1;
    // The new message must reach the drawer even when nothing moves.
    dirty |= kFlbDirtyMatrix;
}

// Update places the text with this cached size, so it has to be called after each ReplaceMessage.
// Without a message the size is zero.
void CFlbShapeRecord::RefreshSize() {
    int w = 0, h = 0;
    if (message >= 0) UiMesGetSize(message, &w, &h);
    messageWidth = w;
    messageHeight = h;
}

// The order matters: the label is derived from the changed instance name, and the message and
// anchor from that label. An unchanged text keeps the current message, and false means a null or
// too long text that changed nothing.
bool CFlbShapeRecord::SetLabel(const char* text) {
    bool unchanged;
    if (!ReplaceLabelPart(text, &unchanged)) return false;
    if (unchanged) return true;
    kind = kFlbRecordLabel;
    DeriveLabel();
    ReplaceMessage(UiMesCreateByLabel(label));
    anchor = NameAnchor(label);
    RefreshSize();
    return true;
}

bool CFlbShapeRecord::SetText(const char* text) {
    bool unchanged;
    if (!ReplaceLabelPart(text, &unchanged)) return false;
    if (unchanged) return true;
    kind = kFlbRecordText;
    // The label is not derived again here, so the message is made from the last label together
    // with the literal text. With the text kind, Update no longer recolours the message from the
    // shape colour.
    ReplaceMessage(UiMesCreateByLabelText(label, text));
    anchor = NameAnchor(instanceName);
    RefreshSize();
    return true;
}

// Leaves the instance name and label alone and makes a new message on every call. The answer is
// true even when no message could be created.
bool CFlbShapeRecord::SetLabelValue(int value) {
    kind = kFlbRecordText;
    ReplaceMessage(UiMesCreateByLabelValue(label, value));
    anchor = NameAnchor(instanceName);
    RefreshSize();
    return true;
}

bool CFlbShapeRecord::SetTextColour(uint32_t colour) {
    return message >= 0 && UiMesSetColour(message, static_cast<int>(colour)) == 0;
}

// Arguments go to the current message. SetLabel, SetText and SetLabelValue may replace it and do
// not push them again, so push arguments after setting the text.
bool CFlbShapeRecord::PushTextArg(const char* text) { return message >= 0 && UiMesPushTextArg(message, text) == 0; }

bool CFlbShapeRecord::PushMessageArg(int id) { return message >= 0 && UiMesPushMessageArg(message, id) == 0; }

bool CFlbShapeRecord::ClearTextArgs() { return message >= 0 && UiMesClearArgs(message) == 0; }

// The code is not checked: outside 0 to 8, Update queues the text at 0, 0. The next replacement of
// the message takes the anchor from the name again.
bool CFlbShapeRecord::SetAlign(int code) {
    anchor = code;
    dirty |= kFlbDirtyMatrix;  // the text moves in its box
    return true;
}

// ---------------------------------------------------------------------------- runtime pictures

int CFlbShapeRecord::SetPictureRgba(const uint8_t* pixels, int width, int height) {
    // A record made into a sized picture is refused here, and the other way round, so the two
    // rings are never mixed in one record.
    if (kind != kFlbRecordNull && kind != kFlbRecordPicture) return -1;
    auto image = std::make_unique<CFlbImageData>();
    // A picture that cannot become a texture changes nothing: an anchor record must not
    // start drawing its bare quad.
    if (image->LoadRgba(pixels, width, height) < 0) return -1;
    kind = kFlbRecordPicture;
    textureSlot = image->textureSlot;
    // The slot at pictureIndex is always empty before the store. Advancing and then clearing the
    // next slot drops the oldest picture, so the new one and up to 28 before it stay loaded: the
    // picture of the first call is released by the thirtieth.
    pictures[pictureIndex] = std::move(image);
    pictureIndex = (pictureIndex + 1) % kPictureRing;
    pictures[pictureIndex].reset();
    CornersFromSize(width, height);
    // The primitive was made in Init without this texture, so it is pointed at the new slot
    // directly.
    if (CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr) drawer->SetPrimitiveTexture(primitive, textureSlot);
    // The record now draws: its whole state goes to the drawer at the next update.
    dirty |= kFlbDirtyAll;
    return 0;
}

int CFlbShapeRecord::SetPictureRgbaSized(const uint8_t* pixels, int width, int height, int64_t byteLength) {
    if (kind != kFlbRecordNull && kind != kFlbRecordPictureSized) return -1;
    auto image = std::make_unique<CFlbImageData>();
    if (image->LoadRgbaSized(pixels, width, height, byteLength) < 0) return -1;
    kind = kFlbRecordPictureSized;
    textureSlot = image->textureSlot;
    // Same scheme with three slots: the current picture and the one before it stay loaded, and the
    // third call releases the first picture.
    sizedPictures[sizedPictureIndex] = std::move(image);
    sizedPictureIndex = (sizedPictureIndex + 1) % kSizedPictureRing;
    sizedPictures[sizedPictureIndex].reset();
    CornersFromSize(width, height);
    if (CFlbDrawer* drawer = owner ? owner->GetDrawer() : nullptr) drawer->SetPrimitiveTexture(primitive, textureSlot);
    dirty |= kFlbDirtyAll;
    return 0;
}
