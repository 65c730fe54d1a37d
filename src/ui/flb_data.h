// The in-memory form of one flb file: a manager per section (pictures, shapes, sprites,
// buttons) whose records the layout's objects share, and the root timeline. Pictures
// become texture slots of the texture manager as they are read. Everything kept is
// copied out of the file image, which may be released after loading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/flb_format.h"

// Base of the records of every section.
class CFlbDataObject {
public:
    CFlbDataObject() = default;
    CFlbDataObject(const CFlbDataObject&) = delete;
    CFlbDataObject& operator=(const CFlbDataObject&) = delete;
    virtual ~CFlbDataObject() = default;
    // Reads the record from its bytes (to the end of the file image): 0, -1 when the
    // record is refused (its slot stays empty), kFlbDamaged when it runs past the file.
    virtual int Load(FlbSpan record) = 0;

    uint32_t id = 0;
};

// One picture and its texture slot.
class CFlbImageData : public CFlbDataObject {
public:
    ~CFlbImageData() override;
    int Load(FlbSpan record) override;
    // Pictures made at run time from pixels in the order red, green, blue, alpha; the key
    // of the texture is the SHA-1 of height x width x 4 bytes, or of `byteLength` bytes.
    virtual int LoadRgba(const uint8_t* pixels, int width, int height);
    virtual int LoadRgbaSized(const uint8_t* pixels, int width, int height, int64_t byteLength);

    uint16_t width = 0;
    uint16_t height = 0;
    int32_t textureSlot = -1;
};

// One drawable quad of a shape, in memory form.
struct FlbShapeEntryData {
    uint32_t fillKind;  // 0 quad from its vertices, 1 picture
    uint16_t pictureId;
    uint8_t alpha, red, green, blue;
    FlbMatrix matrix;
    int32_t vertices[8];  // x0, y0, ... in twips
};

class CFlbShapeData : public CFlbDataObject {
public:
    int Load(FlbSpan record) override;
    std::vector<FlbShapeEntryData> entries;
};

// One parsed action.
struct FlbAction {
    uint8_t code;
    uint16_t frame;          // 0x81
    const char* url;         // 0x83; null for an empty field
    const char* target;      // 0x83; null for an empty field
};

struct FlbParsedActionList {
    uint8_t count = 0;  // at most 64 kept
    FlbAction actions[kFlbMaxActions];
};

// Parsed action lists and the strings they own.
class CFlbDoActionData {
public:
    // Parses one list, appends it and stores its index: the bytes the list occupies
    // (every action and the 4-byte end record), -1 for a null output, kFlbDamaged when
    // the list runs past the file.
    int Parse(FlbSpan list, uint16_t* index);
    // The list, or null when bit 15 of the index is set or it is out of range.
    const FlbParsedActionList* GetList(uint32_t index) const;
    size_t Count() const { return lists_.size(); }
    void Clear();

private:
    const char* Keep(const uint8_t* field);

    std::vector<FlbParsedActionList> lists_;
    std::vector<std::unique_ptr<char[]>> strings_;
};

struct FlbNameRecord {
    std::string name;  // at most 127 characters
    uint32_t key;      // as stored: CRC-32 of the name from the file's name seed
};

struct FlbPlacement {
    uint16_t flags;
    uint16_t character;  // bit 15 in a frame-by-depth entry: nothing at this depth
    uint16_t depth;
    uint16_t clipDepth;
    uint16_t matrixIndex;
    uint16_t colourIndex;
    const char* name;  // null without a name
    uint32_t nameKey;  // stored key, 0 without a name
    uint8_t blend;
};

struct FlbScissorGroup {
    uint32_t startKey;
    uint32_t endKey;
    std::vector<uint32_t> members;  // CRC-32 of the member names from FlbFixedNameSeed
};

// A timeline: the root one of a file or a sprite's.
class CFlbAnimData {
public:
    CFlbAnimData() = default;
    CFlbAnimData(const CFlbAnimData&) = delete;
    CFlbAnimData& operator=(const CFlbAnimData&) = delete;
    virtual ~CFlbAnimData() = default;

    // 0, -1 for more than 9 sub-blocks, kFlbDamaged when something runs past the file.
    int Load(FlbSpan block);

    // Each null for an index out of range.
    const std::vector<uint32_t>* GetFrameTags(int frame) const;
    const FlbMatrix* GetMatrix(uint32_t index) const;
    const FlbColourTransform* GetColourTransform(uint32_t index) const;
    const FlbPlacement* GetPlacement(uint32_t index) const;
    const uint16_t* GetRemoval(uint32_t index) const;
    // The placement that describes `depth` in `frame` as a jump straight there sees it.
    const FlbPlacement* GetPlacementAt(int frame, int depth) const;
    bool FindScissorGroup(const char* name, uint32_t* startKey, uint32_t* endKey) const;
    const CFlbDoActionData& Actions() const { return actions; }

    int16_t frameCount = 0;
    int16_t depthCount = 0;
    std::vector<FlbColourTransform> colours;
    std::vector<FlbMatrix> matrices;
    std::vector<FlbNameRecord> names;
    std::vector<FlbPlacement> placements;
    std::vector<uint16_t> removals;
    CFlbDoActionData actions;
    std::vector<std::vector<uint32_t>> frameTags;  // per frame, at most 256 tags
    std::vector<uint16_t> depthTable;
    std::vector<FlbScissorGroup> scissorGroups;

private:
    void Clear();
    int LoadSubBlock(uint32_t position, FlbSpan sub);
    void BuildScissorGroups();
};

class CFlbSpriteData : public CFlbDataObject {
public:
    int Load(FlbSpan record) override;
    CFlbAnimData anim;
};

struct FlbButtonStateData {
    uint8_t flags;  // bit 0 shown in the up state; 8 alone: hit-test only
    uint16_t character;
    uint16_t depth;
    FlbColourTransform colour;
    FlbMatrix matrix;
};

struct FlbButtonCondition {
    uint16_t word;
    uint8_t byte;
    uint16_t listIndex;  // into the button's own action store
};

class CFlbButtonData : public CFlbDataObject {
public:
    int Load(FlbSpan record) override;

    int16_t left = 0, right = 0, top = 0, bottom = 0;  // twips
    std::vector<FlbButtonStateData> states;
    std::vector<FlbButtonCondition> conditions;  // kept, never run
    CFlbDoActionData actions;
};

// Base of the four section managers: one record pointer per item of the section, null
// where the item was refused.
class CFlbDataManager {
public:
    CFlbDataManager() = default;
    CFlbDataManager(const CFlbDataManager&) = delete;
    CFlbDataManager& operator=(const CFlbDataManager&) = delete;
    virtual CFlbDataObject* CreateRecord() = 0;
    virtual void ReserveRecords(uint32_t count) = 0;
    // Bytes one record takes before it is read.
    virtual size_t RecordBytes() const = 0;
    virtual ~CFlbDataManager() = default;

    // Reads a section's offset table and its records: 0, -1 for a null section,
    // kFlbDamaged when the table or a record runs past the file or the layout would grow
    // too large. Items at one offset share one record, read once.
    int LoadSection(FlbSpan section);
    // The first record with the id, by linear search; null when none.
    CFlbDataObject* FindRecord(uint32_t id) const;
    size_t Count() const { return records_.size(); }
    CFlbDataObject* Record(size_t i) const { return i < records_.size() ? records_[i] : nullptr; }

protected:
    std::vector<CFlbDataObject*> records_;
};

// Managers that make all records of their section in one block.
template <class RecordType>
class CFlbBlockManager : public CFlbDataManager {
public:
    CFlbDataObject* CreateRecord() override {
        if (used_ >= blockSize_) return nullptr;
        return &block_[used_++];
    }
    void ReserveRecords(uint32_t count) override {
        block_.reset();
        block_ = std::make_unique<RecordType[]>(count);
        blockSize_ = count;
        used_ = 0;
    }
    size_t RecordBytes() const override { return sizeof(RecordType); }

private:
    std::unique_ptr<RecordType[]> block_;
    uint32_t blockSize_ = 0;
    uint32_t used_ = 0;
};

class CFlbImageManager : public CFlbBlockManager<CFlbImageData> {};
class CFlbShapeManager : public CFlbBlockManager<CFlbShapeData> {};
class CFlbSpriteManager : public CFlbBlockManager<CFlbSpriteData> {};

// Makes each button record on its own.
class CFlbButtonManager : public CFlbDataManager {
public:
    CFlbDataObject* CreateRecord() override;
    void ReserveRecords(uint32_t count) override {}
    size_t RecordBytes() const override { return sizeof(CFlbButtonData) + sizeof(std::unique_ptr<CFlbButtonData>); }

private:
    std::vector<std::unique_ptr<CFlbButtonData>> made_;
};

class CFlbData {
public:
    CFlbData() = default;
    CFlbData(const CFlbData&) = delete;
    CFlbData& operator=(const CFlbData&) = delete;
    virtual ~CFlbData() = default;

    // Checks the header, keeps the name seed and reads sections 0 to 4; 0 or -1. Every
    // offset, count and size is checked against `size`; Error() tells why a file was refused.
    int Load(const uint8_t* image, size_t size);

    // CRC-32 of the name (no terminator) from the file's name seed; 0 for null or empty.
    uint32_t HashName(const char* name) const;
    // The same over a byte range; 0 for null or a length of 0 or less.
    uint32_t HashBytes(const void* bytes, int64_t length) const;

    CFlbImageData* FindImage(uint32_t id) const { return static_cast<CFlbImageData*>(images.FindRecord(id)); }
    CFlbShapeData* FindShape(uint32_t id) const { return static_cast<CFlbShapeData*>(shapes.FindRecord(id)); }
    CFlbSpriteData* FindSprite(uint32_t id) const { return static_cast<CFlbSpriteData*>(sprites.FindRecord(id)); }
    CFlbButtonData* FindButton(uint32_t id) const { return static_cast<CFlbButtonData*>(buttons.FindRecord(id)); }
    const std::string& Error() const { return error_; }

    uint32_t nameSeed = 0;
    // Destroyed in reverse: timeline, buttons, sprites, shapes, pictures.
    CFlbImageManager images;
    CFlbShapeManager shapes;
    CFlbSpriteManager sprites;
    CFlbButtonManager buttons;
    CFlbAnimData root;

private:
    std::string error_;
};
