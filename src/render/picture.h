// Decoded pictures and their file readers.
//
// cBaseTexture holds a picture in host memory ready for an OpenGL upload: up to four
// mip levels (data, byte size, width, height each) plus the internal format, format and
// type to upload it with. cPng, cTga, cPvr and cPkm fill it from data files (read whole
// through GfxReadWholeFile, so ".gz" names are inflated). The uploads are the callers'.
//
// Paletted pictures (internal format kGlColorIndex8Ext) keep level 0 as a 1024-byte
// palette of 256 R, G, B, A entries followed by width x height index bytes, top row
// first. Desktop GL cannot take that layout directly: upload it with
// GfxUploadPalette8Texture (render/gl_palette.h).
//
// The lower half of this header is the byte-level layer shared with the texture slots:
// header checks of 8-bit BMP and TGA files and the decoders behind them. Every size,
// count and offset is checked against the file before use; a file that fails a check
// gives false and a message naming what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// OpenGL enumerants used in the picture formats (kept here so that callers of the
// readers need not include GL headers).
inline constexpr int32_t kGlRgb = 0x1907;
inline constexpr int32_t kGlRgba = 0x1908;
inline constexpr int32_t kGlUnsignedByte = 0x1401;
inline constexpr int32_t kGlUnsignedShort4444 = 0x8033;
inline constexpr int32_t kGlColorIndex8Ext = 0x80E5;
inline constexpr int32_t kGlPalette8Rgba8Oes = 0x8B96;

// Bytes of the palette in front of the indices of a paletted picture.
inline constexpr uint32_t kPicturePaletteBytes = 1024;

class cBaseTexture {
public:
    static constexpr int kMaxLevels = 4;

    explicit cBaseTexture(bool referenceCounted);
    cBaseTexture(const cBaseTexture&) = delete;
    cBaseTexture& operator=(const cBaseTexture&) = delete;
    virtual ~cBaseTexture();

    // 0 on success, 1 on failure (GetError() then says why).
    virtual int Load(const char* path) = 0;

    // Level accessors; null / 0 for a level outside 0..3.
    uint8_t* GetData(int level) const;
    uint32_t GetSize(int level) const;
    uint32_t GetWidth(int level) const;
    uint32_t GetHeight(int level) const;

    int32_t GetLevelCount() const { return levelCount_; }
    int32_t GetInternalFormat() const { return internalFormat_; }  // -1 until a reader sets it
    int32_t GetFormat() const { return format_; }
    int32_t GetType() const { return type_; }

    // Reference counting, effective only for pictures made reference counted.
    void AddRef();
    void Release();
    bool IsReferenced() const { return refCount_ != 0; }
    int32_t GetRefCount() const { return refCount_; }
    bool IsReferenceCounted() const { return referenceCounted_; }

    // Why the last Load failed (empty after a success).
    const std::string& GetError() const { return error_; }

protected:
    // Records a failure: keeps the message, logs it with the path to stderr, answers 1.
    int Fail(const char* path, const std::string& message);
    // Frees level buffers that this object allocated with std::malloc.
    void FreeOwnedLevels();
    void ClearLevels();

    uint8_t* data_[kMaxLevels] = {};
    uint32_t size_[kMaxLevels] = {};
    uint32_t width_[kMaxLevels] = {};
    uint32_t height_[kMaxLevels] = {};
    int32_t levelCount_ = 0;
    int32_t internalFormat_ = -1;
    int32_t format_ = 0;
    int32_t type_ = 0;
    int32_t refCount_ = 0;
    const bool referenceCounted_;
    std::string error_;
};

// PNG through libpng. Palette pictures stay 8-bit indices with a 256-entry palette
// (entries beyond the file's palette are 0, alpha from the tRNS chunk); RGB pictures
// are stored blue, green, red (format kGlRgb: upload them as GL_BGR, or swap back);
// RGBA in file order. Grey and grey-alpha pictures fail to load with a message. Bit
// depths below 8 (palette) and 16 (RGB, RGBA) and interlaced files are converted by
// libpng to the layouts above.
class cPng : public cBaseTexture {
public:
    explicit cPng(bool referenceCounted = false) : cBaseTexture(referenceCounted) {}
    ~cPng() override;
    int Load(const char* path) override;

    int32_t GetBitDepth() const { return bitDepth_; }
    int32_t GetPaletteCount() const { return paletteCount_; }
    int32_t GetTransparentCount() const { return transCount_; }

    // Decodes PNG bytes already in memory (Load reads the file and calls this).
    int LoadFromMemory(const uint8_t* bytes, size_t size, const char* pathForMessages);

private:
    int32_t bitDepth_ = 0;
    int32_t interlace_ = 0;
    int32_t paletteCount_ = 0;
    int32_t transCount_ = 0;
    uint16_t transRed_ = 0, transGreen_ = 0, transBlue_ = 0, transGrey_ = 0;
};

// Uncompressed colour-mapped TGA (image type 1, colour-map type 1, first colour-map
// index 0, 24- or 32-bit colour-map entries, at most 256 of them, 8-bit indices).
// Load keeps it paletted; LoadRgba expands it to RGBA with the last colour-map entry
// transparent black and measures the used extent.
class cTga : public cBaseTexture {
public:
    explicit cTga(bool referenceCounted = false) : cBaseTexture(referenceCounted) {}
    ~cTga() override;
    int Load(const char* path) override;
    virtual int LoadRgba(const char* path);

    int LoadFromMemory(const uint8_t* bytes, size_t size, const char* pathForMessages);
    int LoadRgbaFromMemory(const uint8_t* bytes, size_t size, const char* pathForMessages);

    uint16_t GetUsedWidth() const { return usedWidth_; }
    uint16_t GetUsedHeight() const { return usedHeight_; }

private:
    // Reads the file whole and hands it to one of the two memory loaders.
    int LoadFile(const char* path, int (cTga::*fromMemory)(const uint8_t*, size_t, const char*));

    uint16_t usedWidth_ = 0;
    uint16_t usedHeight_ = 0;
};

// Version-3 PVR holding 16-bit RGBA 4444 texels. The whole file stays in memory and the
// levels point into it.
class cPvr : public cBaseTexture {
public:
    explicit cPvr(bool referenceCounted = false) : cBaseTexture(referenceCounted) {}
    ~cPvr() override;
    int Load(const char* path) override;
    // Takes ownership of a std::malloc'ed file buffer (freed here even on failure).
    int LoadFromBuffer(uint8_t* file, size_t size, const char* pathForMessages);

    static constexpr uint32_t kMagic = 0x03525650;        // 'P' 'V' 'R' 3
    static constexpr uint32_t kLegacyMagic = 0x21525650;  // 'P' 'V' 'R' '!'
    static constexpr size_t kHeaderSize = 52;

private:
    uint8_t* file_ = nullptr;
    size_t fileSize_ = 0;
};

// PKM pictures are not supported: Load always fails.
class cPkm : public cBaseTexture {
public:
    explicit cPkm(bool referenceCounted = false) : cBaseTexture(referenceCounted) {}
    ~cPkm() override;
    int Load(const char* path) override;

private:
    uint8_t* file_ = nullptr;
};

// Create a reader that is not reference counted and load path with it: the loaded
// picture, or null (the reader deleted; GfxLastPictureError() says why).
cPng* GfxLoadPng(const char* path);
cTga* GfxLoadTga(const char* path);      // paletted
cTga* GfxLoadTgaRgba(const char* path);  // expanded to RGBA
cPvr* GfxLoadPvr(const char* path);
cPkm* GfxLoadPkm(const char* path);

// The message of the last failed picture load or slot load on this thread's module
// state (pictures load on the main thread only).
const std::string& GfxLastPictureError();
void GfxSetLastPictureError(const std::string& message);

// ---- byte-level readers shared with the texture slots ------------------------------------

// An uncompressed 8-bit BMP with a 40-byte info header, bottom-up rows padded to 4 bytes.
struct GfxBmp8Info {
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t dataOffset = 0;     // file offset of the first (bottom) row
    uint16_t paletteBytes = 0;   // dataOffset - 54: the colour table in front of the rows
    uint32_t rowStride = 0;      // width rounded up to 4
};
// Checks the header and that the colour table and every row lie inside the file.
bool GfxParseBmp8(const uint8_t* file, size_t size, GfxBmp8Info* out, std::string* error);
// Writes paletteBytes / 4 colour-table entries (B, G, R, x in the file) to `block` as
// R, G, B, 255, zeroes the rest of the first paletteBytes bytes, then the rows top row
// first (width bytes each). `block` holds paletteBytes + width x height bytes.
void GfxDecodeBmp8(const uint8_t* file, const GfxBmp8Info& info, uint8_t* block);

// An uncompressed TGA header as the readers use it.
struct GfxTgaInfo {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t colourMapFirst = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelBits = 0;
    uint32_t colourMapOffset = 0;  // 18 + idLength
    uint32_t pixelOffset = 0;      // after the colour map
};
// Colour-mapped: image type 1, colour-map type 1, first index 0, 1 to 256 entries of
// 24 or 32 bits, 8-bit indices; colour map and pixels inside the file.
bool GfxParseTgaColourMapped(const uint8_t* file, size_t size, GfxTgaInfo* out, std::string* error);
// True colour: image type 2, 24 or 32 bits per pixel, pixels inside the file.
bool GfxParseTgaTrueColour(const uint8_t* file, size_t size, GfxTgaInfo* out, std::string* error);
// Colour map entry i as R, G, B, A (A 255 for 24-bit entries) into `rgba` (4 x length bytes).
void GfxDecodeTgaColourMap(const uint8_t* file, const GfxTgaInfo& info, uint8_t* rgba);
// Index rows into `indices` (width x height bytes): the first file row becomes the last.
void GfxDecodeTgaIndices(const uint8_t* file, const GfxTgaInfo& info, uint8_t* indices);
// True-colour pixels as R, G, B, A (A 255 for 24 bits), the first file row as the last
// picture row (width x height x 4).
void GfxDecodeTgaTrueColour(const uint8_t* file, const GfxTgaInfo& info, uint8_t* rgba);
