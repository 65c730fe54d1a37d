// The flb layout file: byte layouts, codes and a bounded reader over a file image.
//
// A file is one compiled layout (pictures, shapes, nested animated sprites, buttons and
// the root timeline) in fixed little-endian records. Positions are in twips, 20 to a
// pixel of the 480 x 320 virtual screen. Tag and action codes are those of the vector
// animation format the layouts were converted from.
//
// Header: "FLBD", "0101", u32 base, u32 section count, u32 name seed, then one u32 offset
// per section (section i at base + offset[i]): 0 pictures, 1 shapes, 2 sprites,
// 3 buttons, 4 the root timeline; later sections are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr uint32_t kFlbMagic = 0x44424C46;    // "FLBD"
inline constexpr uint32_t kFlbVersion = 0x31303130;  // "0101"
inline constexpr size_t kFlbHeaderSize = 20;         // before the section offsets

enum FlbSection : uint32_t {
    kFlbSectionPictures = 0,
    kFlbSectionShapes = 1,
    kFlbSectionSprites = 2,
    kFlbSectionButtons = 3,
    kFlbSectionTimeline = 4,
};

// Frame tag codes.
enum FlbTagCode : uint16_t {
    kFlbTagShowFrame = 1,
    kFlbTagDoAction = 12,
    kFlbTagPlaceObject2 = 26,
    kFlbTagRemoveObject2 = 28,
    kFlbTagPlaceObject3 = 70,
};

// Action codes.
enum FlbActionCode : uint8_t {
    kFlbActionEnd = 0x00,
    kFlbActionPlay = 0x06,
    kFlbActionStop = 0x07,
    kFlbActionGotoFrame = 0x81,
    kFlbActionGetUrl = 0x83,
};

// Placement flags.
enum FlbPlaceFlag : uint16_t {
    kFlbPlaceCharacter = 0x0002,
    kFlbPlaceMatrix = 0x0004,
    kFlbPlaceColour = 0x0008,
    kFlbPlaceName = 0x0020,
    kFlbPlaceClipDepth = 0x0040,
    kFlbPlaceBlend = 0x0200,
};

// Record sizes in the file.
inline constexpr size_t kFlbImageHeaderSize = 28;
inline constexpr size_t kFlbShapeEntrySize = 68;
inline constexpr size_t kFlbMatrixSize = 28;
inline constexpr size_t kFlbColourSize = 16;
inline constexpr size_t kFlbNameRecordSize = 132;
inline constexpr size_t kFlbNameFieldSize = 128;
inline constexpr size_t kFlbPlacementSize = 16;
inline constexpr size_t kFlbButtonStateSize = 50;
inline constexpr size_t kFlbUrlActionSize = 129;  // code, then two 64-byte string fields
inline constexpr size_t kFlbUrlFieldSize = 64;
inline constexpr uint32_t kFlbMaxSubBlocks = 9;
inline constexpr uint32_t kFlbMaxFrameTags = 256;
inline constexpr uint32_t kFlbMaxActions = 64;

// Placement matrix: a point (x, y) maps to (sx x + r1 y + tx, r0 x + sy y + ty).
struct FlbMatrix {
    uint8_t flags;  // bit 0 scale present, bit 1 rotation/skew present
    float sx;
    float sy;
    float r0;  // x contribution to y
    float r1;  // y contribution to x
    int32_t tx;  // twips
    int32_t ty;
};

// Colour multipliers (256 = 1.0) and additions, each red, green, blue, alpha.
struct FlbColourTransform {
    int16_t mul[4];
    int16_t add[4];
};

// A view of the bytes from some place of a file image to its end. Every read is preceded
// by a Has() check of the bytes it needs; nothing is read past `size`.
struct FlbSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;

    bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    // The bytes from `offset` on; an empty view when the offset lies past the end.
    FlbSpan From(uint64_t offset) const {
        if (offset > size) return FlbSpan{data + size, 0};
        return FlbSpan{data + offset, size - static_cast<size_t>(offset)};
    }

    uint8_t U8(size_t o) const { return data[o]; }
    uint16_t U16(size_t o) const { return static_cast<uint16_t>(data[o] | data[o + 1] << 8); }
    uint32_t U32(size_t o) const {
        return uint32_t{data[o]} | uint32_t{data[o + 1]} << 8 | uint32_t{data[o + 2]} << 16 |
               uint32_t{data[o + 3]} << 24;
    }
    int16_t I16(size_t o) const { return static_cast<int16_t>(U16(o)); }
    int32_t I32(size_t o) const { return static_cast<int32_t>(U32(o)); }
    float F32(size_t o) const {
        uint32_t bits = U32(o);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A matrix of 28 bytes at `o` (the caller checked Has(o, 28)); only the low byte of
    // the flags word is kept.
    FlbMatrix Matrix(size_t o) const {
        return FlbMatrix{static_cast<uint8_t>(U32(o)), F32(o + 4), F32(o + 8), F32(o + 12), F32(o + 16),
                         I32(o + 20), I32(o + 24)};
    }
    FlbColourTransform Colour(size_t o) const {
        FlbColourTransform c;
        for (int i = 0; i < 4; ++i) {
            c.mul[i] = I16(o + 2 * i);
            c.add[i] = I16(o + 8 + 2 * i);
        }
        return c;
    }
};

// Results of the record and section readers besides 0 and -1: the bytes a record or a
// table claims run past the end of the file image, which rejects the whole file.
inline constexpr int kFlbDamaged = -2;
