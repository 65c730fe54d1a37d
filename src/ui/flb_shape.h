// CFlbShapeRecord: the drawable unit of a layout, one per entry of a placed shape. It
// owns one primitive of the layout's drawer, works out its four corners in screen pixels
// each step and queues drawing commands for what changed. Under a MES_ object it draws a
// message of the message manager placed in its box by an anchor; under SCISSOR_, TAP_,
// NULL_, COMMON_ and AREA_ objects it draws nothing and only keeps its screen corners,
// which screens use as clip, tap and anchor rectangles. A NULL_ record can be turned
// into a picture made at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/flb_object.h"

enum FlbRecordKind : int32_t {
    kFlbRecordPlain = 0,
    kFlbRecordLabel = 1,      // MES_: a message by label
    kFlbRecordText = 2,       // MES_: a literal text or a value
    kFlbRecordScissor = 3,
    kFlbRecordTap = 4,
    kFlbRecordNull = 5,
    kFlbRecordCommon = 6,
    kFlbRecordArea = 7,
    kFlbRecordPicture = 8,       // runtime picture
    kFlbRecordPictureSized = 9,  // runtime picture with an explicit byte length
};

// Anchor codes of a text in its box.
enum FlbAnchor : int32_t {
    kFlbAnchorLeftTop = 0,
    kFlbAnchorCentreTop = 1,
    kFlbAnchorRightTop = 2,
    kFlbAnchorLeftCentre = 3,
    kFlbAnchorCentre = 4,
    kFlbAnchorRightCentre = 5,
    kFlbAnchorLeftBottom = 6,
    kFlbAnchorCentreBottom = 7,
    kFlbAnchorRightBottom = 8,
};

// Where the label begins in a text field's name: "MES_" + a three-character anchor field
// ending in '_' + label (the field names a corner, "LT_" ... "RB_", or anything else such
// as "CC_" for centred), or "MES_" + label when the name has no anchor field (then the
// text is centred). Answers 7 or 4, never more than the name's length. The message texts
// look labels up by the same rule.
size_t FlbMesLabelStart(const char* name);

class CFlbShapeRecord : public CFlbBaseParam {
public:
    static constexpr int kPictureRing = 30;
    static constexpr int kSizedPictureRing = 3;
    static constexpr size_t kMaxText = 120;

    CFlbShapeRecord();
    ~CFlbShapeRecord() override;

    // Initialises by the kind code of the timeline that creates the shape (plain, MES_,
    // SCISSOR_, TAP_, NULL_, COMMON_, AREA_); `instanceName` is the MES_ owner's name.
    int Init(int depth, const FlbShapeEntryData* entry, CFlbShape* shape, CFlb* layout, int32_t kindCode,
             const char* instanceName);

    virtual const float* GetCorners() const { return localCorners; }
    virtual const FlbShapeEntryData* GetSource() const { return entry; }
    virtual bool SetLabel(const char* text);
    virtual bool SetTextColour(uint32_t colour);
    virtual bool SetText(const char* text);
    virtual bool SetLabelValue(int value);
    virtual bool PushTextArg(const char* text);
    virtual bool PushMessageArg(int id);
    virtual bool ClearTextArgs();
    virtual bool SetAlign(int code);
    virtual int32_t GetKind() const { return kind; }
    virtual int32_t AnchorFromName(const char* name) const;
    virtual void AnchorPosition(int* outX, int* outY, int code, int boxX, int boxY, int boxW, int boxH,
                                int textW, int textH) const;

    void Update();
    void ScreenCorners();
    // Multiplied colour and additions, each packed alpha, red, green, blue from the low byte.
    void ShapeColour(uint32_t* colour, uint32_t* add) const;

    // Runtime pictures of a NULL_ record from level 0 (RGBA pixels) of a renderer picture
    // (cBaseTexture): 0 (also for a null picture, which changes nothing), or -1 for another
    // kind of record or a picture that cannot become a texture.
    template <class Picture>
    int SetPicture(Picture* picture) {
        if (picture == nullptr) return 0;
        // Level 0 is read as width x height RGBA pixels: a smaller level (RGB, paletted)
        // would be read past its end.
        const int64_t needed = int64_t{picture->GetWidth(0)} * int64_t{picture->GetHeight(0)} * 4;
        if (picture->GetData(0) == nullptr || static_cast<int64_t>(picture->GetSize(0)) < needed) return -1;
        return SetPictureRgba(static_cast<const uint8_t*>(static_cast<const void*>(picture->GetData(0))),
                              static_cast<int>(picture->GetWidth(0)),
                              static_cast<int>(picture->GetHeight(0)));
    }
    template <class Picture>
    int SetPictureSized(Picture* picture) {
        if (picture == nullptr) return 0;
        return SetPictureRgbaSized(static_cast<const uint8_t*>(static_cast<const void*>(picture->GetData(0))),
                                   static_cast<int>(picture->GetWidth(0)),
                                   static_cast<int>(picture->GetHeight(0)),
                                   static_cast<int64_t>(picture->GetSize(0)));
    }
    int SetPictureRgba(const uint8_t* pixels, int width, int height);
    int SetPictureRgbaSized(const uint8_t* pixels, int width, int height, int64_t byteLength);

    const FlbShapeEntryData* entry = nullptr;
    int32_t textureSlot = -1;
    int32_t primitive = -1;
    int32_t message = -1;
    float localCorners[8] = {};   // twips
    float screenCorners[8] = {};  // pixels
    int32_t kind = kFlbRecordPlain;
    // The owning MES_ object's name; the text after "MES_" and its anchor code (when it
    // has one) is the label part that SetLabel and SetText replace.
    char instanceName[128] = {};
    char label[128] = {};
    int32_t messageWidth = 0;
    int32_t messageHeight = 0;
    int32_t anchor = kFlbAnchorCentre;
    std::unique_ptr<CFlbImageData> pictures[kPictureRing];
    int pictureIndex = 0;
    std::unique_ptr<CFlbImageData> sizedPictures[kSizedPictureRing];
    int sizedPictureIndex = 0;
    uint8_t textFollowsColour = 0;
    // The TAP_, NULL_, COMMON_ or AREA_ object this record registered with, if any.
    CFlbAnchorObject* anchorOwner = nullptr;

private:
    int MakePicturePrimitive();
    int MakeQuadPrimitive();
    void CornersFromSize(int width, int height);
    bool ReplaceLabelPart(const char* text, bool* unchanged);
    void DeriveLabel();
    void ReplaceMessage(int handle);
    void RefreshSize();
    // The anchor a text takes from a name: the name's anchor code, or centred for a
    // name made without one.
    int32_t NameAnchor(const char* name) const;

    // Where the label part of the instance name starts: after "MES_" and the anchor code,
    // or right after "MES_" when the name has no anchor code, so that no part of such a
    // name's label is kept when it is replaced.
    size_t labelStart_ = 7;
    // A hide was queued: the drawer has let the primitive go, so the next show queues the
    // whole state again (a primitive made anew starts white, at sort key 0, unclipped).
    bool hiddenQueued_ = false;
};
