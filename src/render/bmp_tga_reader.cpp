// Byte-level readers of 8-bit BMP and uncompressed TGA files, shared by cTga and the
// texture slots. The header checks run before anything is decoded, so the decoders
// may trust the ranges they are handed.
#include <cstring>
#include <string>

#include "render/picture.h"

namespace {

constexpr size_t kBmpHeaderSize = 54;  // file header 14 + info header 40
constexpr size_t kTgaHeaderSize = 18;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool Refuse(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Header fields common to both TGA kinds, and the checks they share.
bool ParseTgaCommon(const uint8_t* file, size_t size, GfxTgaInfo* out, std::string* error) {
    if (file == nullptr || size < kTgaHeaderSize) return Refuse(error, "TGA file shorter than its 18-byte header");
    GfxTgaInfo info;
    info.idLength = file[0];
    info.colourMapType = file[1];
    info.imageType = file[2];
    info.colourMapFirst = Le16(file + 3);
    info.colourMapLength = Le16(file + 5);
    info.colourMapEntryBits = file[7];
    info.width = Le16(file + 12);
    info.height = Le16(file + 14);
    info.pixelBits = file[16];
    info.colourMapOffset = kTgaHeaderSize + info.idLength;
    if (info.imageType == 9 || info.imageType == 10 || info.imageType == 11)
        return Refuse(error, "run-length encoded TGA pictures are not supported");
    if (info.width == 0 || info.height == 0) return Refuse(error, "TGA picture has no pixels");
    *out = info;
    return true;
}

}  // namespace

// ---- BMP ---------------------------------------------------------------------------------

bool GfxParseBmp8(const uint8_t* file, size_t size, GfxBmp8Info* out, std::string* error) {
    if (file == nullptr || size < kBmpHeaderSize) return Refuse(error, "BMP file shorter than its 54-byte header");
    if (file[0] != 'B' || file[1] != 'M') return Refuse(error, "not a BMP file");
    const uint32_t dataOffset = Le32(file + 10);
    const uint32_t infoSize = Le32(file + 14);
    const int32_t width = static_cast<int32_t>(Le32(file + 18));
    const int32_t height = static_cast<int32_t>(Le32(file + 22));
    const uint16_t bits = Le16(file + 28);
    const uint32_t compression = Le32(file + 30);
    if (infoSize != 40)
        return Refuse(error, "unsupported BMP info header of " + std::to_string(infoSize) + " bytes (40 expected)");
    if (bits != 8)
        return Refuse(error, "only 8-bit BMP pictures are supported (this one has " + std::to_string(bits) +
                                 " bits per pixel)");
    if (compression != 0) return Refuse(error, "compressed BMP pictures are not supported");
    if (height < 0) return Refuse(error, "top-down BMP pictures are not supported");
    if (width <= 0 || height == 0) return Refuse(error, "BMP picture has no pixels");
    if (width > 0xFFFF || height > 0xFFFF) return Refuse(error, "BMP picture larger than 65535 pixels");
    if (dataOffset < kBmpHeaderSize || dataOffset - kBmpHeaderSize > 0xFFFF)
        return Refuse(error, "BMP pixel data offset " + std::to_string(dataOffset) + " is out of range");

    GfxBmp8Info info;
    info.width = static_cast<uint16_t>(width);
    info.height = static_cast<uint16_t>(height);
    info.dataOffset = dataOffset;
    info.paletteBytes = static_cast<uint16_t>(dataOffset - kBmpHeaderSize);
    info.rowStride = (info.width + 3u) & ~3u;
    // The last row needs only its pixels, not its padding.
    const uint64_t end = uint64_t{dataOffset} + uint64_t{info.rowStride} * (info.height - 1u) + info.width;
    if (end > size)
        return Refuse(error, "BMP rows run past the end of the file (" + std::to_string(end) + " bytes needed, " +
                                 std::to_string(size) + " present)");
    *out = info;
    return true;
}

void GfxDecodeBmp8(const uint8_t* file, const GfxBmp8Info& info, uint8_t* block) {
    const uint32_t entries = info.paletteBytes / 4u;
    std::memset(block, 0, info.paletteBytes);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* bgrx = file + kBmpHeaderSize + 4 * i;
        block[4 * i + 0] = bgrx[2];
        block[4 * i + 1] = bgrx[1];
        block[4 * i + 2] = bgrx[0];
        block[4 * i + 3] = 255;
    }
    uint8_t* rows = block + info.paletteBytes;
    for (uint32_t y = 0; y < info.height; ++y) {
        const uint8_t* source = file + info.dataOffset + size_t{info.rowStride} * y;
        std::memcpy(rows + size_t{info.height - 1u - y} * info.width, source, info.width);
    }
}

// ---- TGA ---------------------------------------------------------------------------------

bool GfxParseTgaColourMapped(const uint8_t* file, size_t size, GfxTgaInfo* out, std::string* error) {
    GfxTgaInfo info;
    if (!ParseTgaCommon(file, size, &info, error)) return false;
    if (info.imageType != 1 || info.colourMapType != 1)
        return Refuse(error, "not an uncompressed colour-mapped TGA picture (image type " +
                                 std::to_string(info.imageType) + ", colour-map type " +
                                 std::to_string(info.colourMapType) + ")");
    if (info.colourMapFirst != 0) return Refuse(error, "TGA colour map does not start at index 0");
    if (info.colourMapLength == 0 || info.colourMapLength > 256)
        return Refuse(error, "TGA colour map of " + std::to_string(info.colourMapLength) +
                                 " entries (1 to 256 supported)");
    if (info.colourMapEntryBits != 24 && info.colourMapEntryBits != 32)
        return Refuse(error, "TGA colour-map entries of " + std::to_string(info.colourMapEntryBits) +
                                 " bits are not supported (24 or 32)");
    if (info.pixelBits != 8) return Refuse(error, "colour-mapped TGA picture without 8-bit indices");
    const uint64_t mapBytes = uint64_t{info.colourMapLength} * (info.colourMapEntryBits / 8u);
    const uint64_t pixelOffset = info.colourMapOffset + mapBytes;
    const uint64_t end = pixelOffset + uint64_t{info.width} * info.height;
    if (end > size)
        return Refuse(error, "TGA colour map or pixels run past the end of the file (" + std::to_string(end) +
                                 " bytes needed, " + std::to_string(size) + " present)");
    info.pixelOffset = static_cast<uint32_t>(pixelOffset);
    *out = info;
    return true;
}

bool GfxParseTgaTrueColour(const uint8_t* file, size_t size, GfxTgaInfo* out, std::string* error) {
    GfxTgaInfo info;
    if (!ParseTgaCommon(file, size, &info, error)) return false;
    if (info.imageType != 2)
        return Refuse(error, "not an uncompressed true-colour TGA picture (image type " +
                                 std::to_string(info.imageType) + ")");
    if (info.pixelBits != 24 && info.pixelBits != 32)
        return Refuse(error, "true-colour TGA pictures of " + std::to_string(info.pixelBits) +
                                 " bits per pixel are not supported (24 or 32)");
    // A colour map in front of true-colour pixels is skipped.
    const uint64_t mapBytes =
        info.colourMapType == 1 ? uint64_t{info.colourMapLength} * ((info.colourMapEntryBits + 7u) / 8u) : 0;
    const uint64_t pixelOffset = info.colourMapOffset + mapBytes;
    const uint64_t end = pixelOffset + uint64_t{info.width} * info.height * (info.pixelBits / 8u);
    if (end > size)
        return Refuse(error, "TGA pixels run past the end of the file (" + std::to_string(end) + " bytes needed, " +
                                 std::to_string(size) + " present)");
    info.pixelOffset = static_cast<uint32_t>(pixelOffset);
    *out = info;
    return true;
}

void GfxDecodeTgaColourMap(const uint8_t* file, const GfxTgaInfo& info, uint8_t* rgba) {
    const uint32_t step = info.colourMapEntryBits / 8u;
    for (uint32_t i = 0; i < info.colourMapLength; ++i) {
        const uint8_t* bgr = file + info.colourMapOffset + step * i;
        rgba[4 * i + 0] = bgr[2];
        rgba[4 * i + 1] = bgr[1];
        rgba[4 * i + 2] = bgr[0];
        rgba[4 * i + 3] = step == 4 ? bgr[3] : 255;
    }
}

// The game's pictures are read with their rows bottom-up and left to right whatever the
// origin bits of the descriptor say, so a file that tags another origin is not turned.
void GfxDecodeTgaIndices(const uint8_t* file, const GfxTgaInfo& info, uint8_t* indices) {
    for (uint32_t y = 0; y < info.height; ++y) {
        const uint32_t row = info.height - 1u - y;
        std::memcpy(indices + size_t{row} * info.width, file + info.pixelOffset + size_t{y} * info.width, info.width);
    }
}

void GfxDecodeTgaTrueColour(const uint8_t* file, const GfxTgaInfo& info, uint8_t* rgba) {
    const uint32_t step = info.pixelBits / 8u;
    for (uint32_t y = 0; y < info.height; ++y) {
        const uint32_t row = info.height - 1u - y;
        const uint8_t* source = file + info.pixelOffset + size_t{y} * info.width * step;
        uint8_t* dest = rgba + size_t{row} * info.width * 4;
        for (uint32_t x = 0; x < info.width; ++x, source += step, dest += 4) {
            dest[0] = source[2];
            dest[1] = source[1];
            dest[2] = source[0];
            dest[3] = step == 4 ? source[3] : 255;
        }
    }
}
