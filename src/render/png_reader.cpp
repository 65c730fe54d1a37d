// cPng: PNG pictures through libpng, fed from the file bytes in memory.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "render/picture.h"
#include "render/texture_slots.h"

namespace {

// Pictures of the game are far smaller; the limit keeps a hostile header from asking
// for gigabytes before the first row is read.
constexpr png_uint_32 kMaxPngSide = 8192;

// One instance lives in LoadFromMemory's frame and serves libpng as both its read pointer and its
// error pointer. The rule position <= size holds throughout.
struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t position;
    char message[160];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the remaining bytes cannot wrap, because position never passes size.
    // png_error does not return, so a short file never reaches the copy.
    if (count > source->size - source->position) png_error(png, "file ends early");
    std::memcpy(out, source->bytes + source->position, count);
    source->position += count;
}

// The text is copied, cut to 159 characters if longer, so that it outlives the jump back to
// LoadFromMemory. libpng requires that an error handler never returns, hence the longjmp.
void OnPngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Empty on purpose: without a handler libpng prints its warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

cPng::~cPng() { FreeOwnedLevels(); }

int cPng::Load(const char* path) {
    uint32_t size = 0;
    uint8_t* file = path ? GfxReadWholeFile(path, nullptr, &size) : nullptr;
    if (file == nullptr) {
        FreeOwnedLevels();
        return Fail(path, "cannot open or read the file");
    }
    const int result = LoadFromMemory(file, size, path);
    // The decoded level has its own allocation, so the file bytes can go whether or not loading
    // succeeded.
    std::free(file);
    return result;
}

int cPng::LoadFromMemory(const uint8_t* bytes, size_t size, const char* path) {
    // Old levels and fields are dropped before the first check, so a failed load does not leave
    // the previous picture behind.
    FreeOwnedLevels();
    internalFormat_ = -1;
    format_ = type_ = 0;
    bitDepth_ = interlace_ = paletteCount_ = transCount_ = 0;
    transRed_ = transGreen_ = transBlue_ = transGrey_ = 0;
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return Fail(path, "not a PNG file");

    PngSource source{bytes, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnPngError, OnPngWarning);
    if (png == nullptr) return Fail(path, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Fail(path, "out of memory");
    }
    // Everything the error path must free lives in these, not in C++ objects.
    uint8_t* volatile level = nullptr;
    // Both pointers are volatile because they change after setjmp; ordinary locals changed there
    // have indeterminate values once longjmp returns.
    png_bytep* volatile rows = nullptr;

    // Every png_error below lands here. data_[0] takes over the level only after the last libpng
    // call, so the buffer freed here is not yet owned by the picture.
    if (setjmp(png_jmpbuf(png))) {
        std::free(level);
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        ClearLevels();
        internalFormat_ = -1;
        return Fail(path, std::string("damaged PNG file: ") + source.message);
    }

    // Must precede png_read_info, which applies the limits. The largest level is then 8192 x 8192
    // x 4 = 268435456 bytes, which fits the 32-bit size_.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    bitDepth_ = bitDepth;
    interlace_ = interlace;

    png_bytep trans = nullptr;
    int transCount = 0;
    png_color_16p transColour = nullptr;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &trans, &transCount, &transColour);
    transCount_ = transCount;
    if (transColour) {
        transRed_ = transColour->red;
        transGreen_ = transColour->green;
        transBlue_ = transColour->blue;
        transGrey_ = transColour->gray;
    }

    size_t bytesPerPixel = 0;
    size_t levelOffset = 0;
    switch (colourType) {
        case PNG_COLOR_TYPE_PALETTE: {
            png_colorp palette = nullptr;
            int paletteCount = 0;
            png_get_PLTE(png, info, &palette, &paletteCount);
            paletteCount_ = paletteCount;
            // Spreads 1, 2 and 4-bit indices to one byte each, as the paletted layout needs.
            if (bitDepth < 8) png_set_packing(png);
            bytesPerPixel = 1;
            levelOffset = kPicturePaletteBytes;
            // Zeroed memory leaves entries beyond the file's palette as transparent black.
            level = static_cast<uint8_t*>(std::calloc(kPicturePaletteBytes + size_t{width} * height, 1));
            if (level == nullptr) png_error(png, "out of memory");
            for (int i = 0; i < paletteCount && i < 256; ++i) {
                level[4 * i + 0] = palette[i].red;
                level[4 * i + 1] = palette[i].green;
                level[4 * i + 2] = palette[i].blue;
                // The transparency list may be shorter than the palette; entries past its end are
                // opaque.
                level[4 * i + 3] = i < transCount && trans ? trans[i] : 255;
            }
            internalFormat_ = kGlColorIndex8Ext;
            format_ = kGlRgba;
            break;
        }
        case PNG_COLOR_TYPE_RGB:
            bytesPerPixel = 3;
            internalFormat_ = format_ = kGlRgb;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            bytesPerPixel = 4;
            internalFormat_ = format_ = kGlRgba;
            break;
        default:
            // Grey and grey-alpha pictures have no layout here. Answering success without
            // pixels would leave callers with a picture that draws nothing, so they fail.
            png_destroy_read_struct(&png, &info, nullptr);
            // No level was allocated on this path, so only the libpng structures had to be
            // released.
            internalFormat_ = -1;
            format_ = type_ = 0;
            return Fail(path, std::string(colourType == PNG_COLOR_TYPE_GRAY ? "grey" : "grey-alpha") +
                                  " PNG pictures are not supported (palette, RGB and RGBA are)");
    }
    type_ = kGlUnsignedByte;
    // Transformations must be set before png_read_update_info, or the row size checked below would
    // not include them.
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t rowBytes = size_t{width} * bytesPerPixel;
    // Guards the row pointers: a 100-pixel RGB row must be 300 bytes, and a 16-bit row left
    // unreduced would be 600 and overrun the buffer.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    // Paletted pictures already have their buffer, with the palette in front of the pixels.
    if (level == nullptr) {
        level = static_cast<uint8_t*>(std::malloc(rowBytes * height));
        if (level == nullptr) png_error(png, "out of memory");
    }
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (rows == nullptr) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = level + levelOffset + rowBytes * y;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);

    if (colourType == PNG_COLOR_TYPE_RGB) {
        // Stored blue, green, red.
        uint8_t* p = level;
        // The format stays kGlRgb, which LayoutOf in picture_upload.cpp reads as this blue-first
        // order.
        for (size_t i = 0, n = size_t{width} * height; i < n; ++i, p += 3) std::swap(p[0], p[2]);
    }
    data_[0] = level;
    size_[0] = static_cast<uint32_t>(levelOffset + rowBytes * height);
    width_[0] = width;
    height_[0] = height;
    levelCount_ = 1;
    error_.clear();
    return 0;
}
