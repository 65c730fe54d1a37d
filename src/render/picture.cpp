// Decoded pictures: the base record, the TGA, PVR and PKM readers and the loading
// wrappers. The PNG reader is in png_reader.cpp, the byte-level BMP and TGA readers in
// bmp_tga_reader.cpp.
#include "render/picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "render/texture_slots.h"

namespace {

// The TGA and PVR loads here set this on failure and leave it alone on success, so it tells
// something only after a load has failed.
std::string g_lastPictureError;

// Builds the value byte by byte, so neither the alignment of p nor the host's byte order matters.
// The bytes 50 56 52 03 (hex) give 0x03525650, the value of cPvr::kMagic.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Reads a whole data file for a reader; null with a message when it cannot.
uint8_t* ReadPictureFile(const char* path, uint32_t* size, std::string* error) {
    if (path == nullptr) {
        *error = "no file name";
        return nullptr;
    }
    // The buffer passes to the caller, who must release it with std::free: cTga does so after
    // decoding, while cPvr hands it on to LoadFromBuffer.
    uint8_t* file = GfxReadWholeFile(path, nullptr, size);
    if (file == nullptr) *error = "cannot open or read the file";
    return file;
}

// Takes over the new picture and deletes it when the load answers non-zero. The object's own error
// text goes with it, which is why Fail also copies the message to the module-wide string.
template <class T>
T* LoadWith(T* picture, int (T::*load)(const char*), const char* path) {
    if ((picture->*load)(path) == 0) return picture;
    delete picture;
    return nullptr;
}

}  // namespace

const std::string& GfxLastPictureError() { return g_lastPictureError; }

void GfxSetLastPictureError(const std::string& message) {
    g_lastPictureError = message;
    // Each fault is named once: a missing picture that a screen asks for in every frame
    // would otherwise fill the log (and the disk behind it) frame after frame.
    static std::set<std::string> said;
    // The message includes the path when it comes from Fail, so the same fault in two files is
    // printed twice, but a repeat for one file is not.
    if (!message.empty() && said.insert(message).second) std::fprintf(stderr, "[picture] %s\n", message.c_str());
}

// ---- cBaseTexture ------------------------------------------------------------------------

cBaseTexture::cBaseTexture(bool referenceCounted) : referenceCounted_(referenceCounted) {}

cBaseTexture::~cBaseTexture() = default;

// A level from 0 to 3 that no reader filled also gives null, because unused entries are kept
// zeroed.
uint8_t* cBaseTexture::GetData(int level) const {
    return level >= 0 && level < kMaxLevels ? data_[level] : nullptr;
}
uint32_t cBaseTexture::GetSize(int level) const { return level >= 0 && level < kMaxLevels ? size_[level] : 0; }
uint32_t cBaseTexture::GetWidth(int level) const { return level >= 0 && level < kMaxLevels ? width_[level] : 0; }
uint32_t cBaseTexture::GetHeight(int level) const {
    return level >= 0 && level < kMaxLevels ? height_[level] : 0;
}

void cBaseTexture::AddRef() {
    if (referenceCounted_) ++refCount_;
}

void cBaseTexture::Release() {
    // The count stops at 0, and reaching 0 does not delete the picture; that is left to whoever
    // holds it.
    if (referenceCounted_ && refCount_ > 0) --refCount_;
}

int cBaseTexture::Fail(const char* path, const std::string& message) {
    error_ = message;
    // The object keeps the bare message, while the shared string gets the path in front of it.
    GfxSetLastPictureError(std::string(path ? path : "(no name)") + ": " + message);
    return 1;
}

void cBaseTexture::FreeOwnedLevels() {
    // Valid only where each entry is null or the start of its own allocation. cPvr must use
    // ClearLevels instead, since its entries point inside one file buffer.
    for (int i = 0; i < kMaxLevels; ++i) std::free(data_[i]);
    ClearLevels();
}

void cBaseTexture::ClearLevels() {
    for (int i = 0; i < kMaxLevels; ++i) {
        data_[i] = nullptr;
        size_[i] = width_[i] = height_[i] = 0;
    }
    levelCount_ = 0;
}

// ---- cTga --------------------------------------------------------------------------------

cTga::~cTga() { FreeOwnedLevels(); }

int cTga::Load(const char* path) { return LoadFile(path, &cTga::LoadFromMemory); }

int cTga::LoadRgba(const char* path) { return LoadFile(path, &cTga::LoadRgbaFromMemory); }

int cTga::LoadFile(const char* path, int (cTga::*fromMemory)(const uint8_t*, size_t, const char*)) {
    uint32_t size = 0;
    std::string error;
    uint8_t* file = ReadPictureFile(path, &size, &error);
    if (file == nullptr) {
        // Drops the previous picture even though nothing was decoded, so a failed reload never
        // leaves old pixels behind.
        FreeOwnedLevels();
        return Fail(path, error);
    }
    const int result = (this->*fromMemory)(file, size, path);
    // The decoders copy what they need into buffers of their own, so the file can go whatever the
    // result was.
    std::free(file);
    return result;
}

int cTga::LoadFromMemory(const uint8_t* bytes, size_t size, const char* path) {
    FreeOwnedLevels();
    GfxTgaInfo info;
    std::string error;
    if (!GfxParseTgaColourMapped(bytes, size, &info, &error)) return Fail(path, error);

    // Widening first keeps the product unsigned: the largest case, 65535 x 65535 = 4294836225,
    // still fits 32 bits, even with the 1024 palette bytes added below.
    const uint32_t pixels = uint32_t{info.width} * info.height;
    // Zeroed memory matters for short colour maps: 16 entries fill 64 bytes, and the other 960
    // palette bytes stay 0.
    auto* level = static_cast<uint8_t*>(std::calloc(kPicturePaletteBytes + pixels, 1));
    if (level == nullptr) return Fail(path, "out of memory");
    GfxDecodeTgaColourMap(bytes, info, level);  // at most 256 entries: inside the palette
    GfxDecodeTgaIndices(bytes, info, level + kPicturePaletteBytes);

    data_[0] = level;
    size_[0] = kPicturePaletteBytes + pixels;
    width_[0] = info.width;
    height_[0] = info.height;
    levelCount_ = 1;
    internalFormat_ = kGlColorIndex8Ext;
    format_ = 0;
    type_ = 0;
    usedWidth_ = info.width;
    usedHeight_ = info.height;
    error_.clear();
    return 0;
}

int cTga::LoadRgbaFromMemory(const uint8_t* bytes, size_t size, const char* path) {
    FreeOwnedLevels();
    GfxTgaInfo info;
    std::string error;
    if (!GfxParseTgaColourMapped(bytes, size, &info, &error)) return Fail(path, error);

    const uint32_t pixels = uint32_t{info.width} * info.height;
    auto* level = static_cast<uint8_t*>(std::malloc(size_t{pixels} * 4));
    auto* indices = static_cast<uint8_t*>(std::malloc(pixels));
    // One of the two allocations may have succeeded; freeing both is fine because std::free
    // ignores null.
    if (level == nullptr || indices == nullptr) {
        std::free(level);
        std::free(indices);
        return Fail(path, "out of memory");
    }
    // 256 colours, so that an index beyond a short colour map reads transparent black.
    uint8_t colours[256 * 4] = {};
    GfxDecodeTgaColourMap(bytes, info, colours);
    // The parser admits 1 to 256 entries, so this neither goes below 0 nor passes 255. With 16
    // entries it is 15, and bytes 60 to 63 are cleared; that has to follow the colour-map
    // decoding, which would otherwise write the colour back.
    const uint32_t transparent = info.colourMapLength - 1u;
    std::memset(colours + 4 * transparent, 0, 4);
    GfxDecodeTgaIndices(bytes, info, indices);

    uint32_t largestColumn = 0, largestRow = 0;
    for (uint32_t y = 0; y < info.height; ++y) {
        for (uint32_t x = 0; x < info.width; ++x) {
            const uint8_t index = indices[y * info.width + x];
            std::memcpy(level + 4 * (size_t{y} * info.width + x), colours + 4 * index, 4);
            // Compares the index, not the alpha. With a 16-entry map, index 20 draws transparent
            // black yet still counts towards the used extent; only index 15 does not.
            if (index != transparent) {
                if (x > largestColumn) largestColumn = x;
                if (y > largestRow) largestRow = y;
            }
        }
    }
    std::free(indices);

    data_[0] = level;
    size_[0] = pixels * 4;
    width_[0] = info.width;
    height_[0] = info.height;
    levelCount_ = 1;
    internalFormat_ = kGlRgba;
    format_ = kGlRgba;
    type_ = kGlUnsignedByte;
    // A largest index of 0 measures 0, so opaque pixels only in column 0 give width 0.
    usedWidth_ = static_cast<uint16_t>(largestColumn ? largestColumn + 1 : 0);
    // A largest column of 99 and a largest row of 39 measure 100 x 40.
    usedHeight_ = static_cast<uint16_t>(largestRow ? largestRow + 1 : 0);
    error_.clear();
    return 0;
}

// ---- cPvr --------------------------------------------------------------------------------

cPvr::~cPvr() {
    // This one call releases the pixels of every level, as they all lie inside the file buffer.
    std::free(file_);
    ClearLevels();
}

int cPvr::Load(const char* path) {
    uint32_t size = 0;
    std::string error;
    uint8_t* file = ReadPictureFile(path, &size, &error);
    if (file == nullptr) {
        std::free(file_);
        file_ = nullptr;
        fileSize_ = 0;
        ClearLevels();
        return Fail(path, error);
    }
    // Ownership of the buffer moves here, so it must not be freed after the call.
    return LoadFromBuffer(file, size, path);
}

int cPvr::LoadFromBuffer(uint8_t* file, size_t size, const char* path) {
    // The old file is released before the new one is checked, so the buffer passed in must not be
    // the one this object already holds.
    std::free(file_);
    file_ = nullptr;
    fileSize_ = 0;
    ClearLevels();
    // Every rejection goes through here, because the buffer already belongs to this object but is
    // not yet in file_, where the destructor would find it.
    auto fail = [&](const std::string& message) {
        std::free(file);
        return Fail(path, message);
    };
    if (file == nullptr) return fail("no file data");
    if (size < kHeaderSize) return fail("PVR file shorter than its 52-byte header");
    if (Le32(file) != kMagic) return fail("not a version-3 PVR file");
    // The same four bytes are read as the mip count below, so a legacy file has to be turned away
    // first.
    if (Le32(file + 44) == kLegacyMagic) return fail("legacy PVR header");
    if (std::memcmp(file + 8, "rgba", 4) != 0 || Le32(file + 12) != 0)
        return fail("unsupported PVR pixel format (only 16-bit RGBA 4444 is read)");

    // Height comes before width in the header.
    uint32_t height = Le32(file + 24);
    uint32_t width = Le32(file + 28);
    const uint32_t mipCount = Le32(file + 44);
    const uint32_t metadataSize = Le32(file + 48);
    // Summed in 64 bits, since a metadata size near the 32-bit limit would otherwise wrap to a
    // small offset and pass the check below.
    uint64_t offset = kHeaderSize + uint64_t{metadataSize};
    if (offset > size) return fail("PVR metadata runs past the end of the file");

    // Levels past the fourth are ignored: a file with six keeps its first four.
    const uint32_t levels = mipCount < static_cast<uint32_t>(kMaxLevels) ? mipCount : kMaxLevels;
    int count = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        const uint64_t bytes = uint64_t{width} * height * 2;
        // Ends the chain at the first level under 32 bytes. From 16 x 16 the sizes are 512, 128
        // and 32 bytes, then 2 x 2 needs 8 and stops it, leaving three levels. A side halved to 0
        // stops it too.
        if (bytes < 32) break;
        if (offset + bytes > size) {
            // Earlier levels already point into the buffer that fail is about to free, so they are
            // cleared first.
            ClearLevels();
            return fail("PVR level " + std::to_string(i) + " (" + std::to_string(width) + " x " +
                        std::to_string(height) + ") runs past the end of the file");
        }
        data_[i] = file + offset;
        size_[i] = static_cast<uint32_t>(bytes);
        width_[i] = width;
        height_[i] = height;
        ++count;
        offset += bytes;
        width /= 2;
        height /= 2;
    }
    // The object keeps the buffer only once every level has passed its check; from here the
    // destructor or the next load frees it.
    file_ = file;
    fileSize_ = size;
    levelCount_ = count;
    internalFormat_ = kGlRgba;
    format_ = kGlRgba;
    type_ = kGlUnsignedShort4444;
    error_.clear();
    return 0;
}

// ---- cPkm --------------------------------------------------------------------------------

cPkm::~cPkm() { std::free(file_); }

// The path is used only for the message and no file is opened, so GfxLoadPkm answers null for
// every path.
int cPkm::Load(const char* path) { return Fail(path, "PKM pictures are not supported"); }

// ---- loading wrappers --------------------------------------------------------------------

cPng* GfxLoadPng(const char* path) { return LoadWith<cPng>(new cPng(false), &cPng::Load, path); }
// Passing false turns AddRef and Release into no-ops, so the caller owns the returned picture and
// has to delete it.
cTga* GfxLoadTga(const char* path) { return LoadWith<cTga>(new cTga(false), &cTga::Load, path); }
cTga* GfxLoadTgaRgba(const char* path) { return LoadWith<cTga>(new cTga(false), &cTga::LoadRgba, path); }
cPvr* GfxLoadPvr(const char* path) { return LoadWith<cPvr>(new cPvr(false), &cPvr::Load, path); }
cPkm* GfxLoadPkm(const char* path) { return LoadWith<cPkm>(new cPkm(false), &cPkm::Load, path); }
